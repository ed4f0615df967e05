#!/usr/bin/env bash
# Usage: PackageTest.sh SOURCE_DIR WORK_DIR MAKE_STUDENT
# Builds the Debian package from a copy of SOURCE_DIR in WORK_DIR, checks its files, menu entry,
# metadata, that no binary holds a path of the build, and lintian's verdict, installs it, starts
# the tutor under Xvfb with a fresh HOME, registers a student in that HOME's data folder, removes
# and purges the package and checks that the record is still there. Exit 77: skipped (neither
# root nor password-less sudo).
set -euo pipefail

src=$1
work=$2
make_student=$3

if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
  sudo=(sudo -n)
else
  echo "SKIPPED: the package test installs and removes the package tastino; run it as root or with password-less sudo."
  exit 77
fi

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

# Only what this script starts is ended by it.
pids=()
home=""
cleanup() {
  local pid
  for pid in "${pids[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  [ -n "$home" ] && rm -rf "$home"
}
trap cleanup EXIT

apt=("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -y -q -o DPkg::Lock::Timeout=600)

# --- Build -----------------------------------------------------------------------------------
# A copy of the sources at a fixed place, so that a compiler cache finds its earlier work.
rm -rf "$work"
mkdir -p "$work/src"
tar -C "$src" --exclude=./.git --exclude='./build' --exclude='./build-*' --exclude='./obj-*' \
    --exclude=./debian/tastino --exclude=./debian/.debhelper --exclude=./debian/tmp -cf - . |
  tar -C "$work/src" -xf -
start=$SECONDS
(cd "$work/src" &&
  DEB_BUILD_OPTIONS="nocheck noautodbgsym parallel=$(nproc)" dpkg-buildpackage -us -uc -b) \
  >"$work/build.log" 2>&1 || { tail -n 60 "$work/build.log"; fail "dpkg-buildpackage"; }
echo "Package built in $((SECONDS - start)) s."

version=$(dpkg-parsechangelog -l "$src/debian/changelog" -S Version)
deb="$work/tastino_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || fail "no $deb"

# --- Files -----------------------------------------------------------------------------------
id=example.tastino.Tastino
klasse_id=example.tastino.Klasse
listing=$(dpkg-deb -c "$deb" | awk '{ print $6 ($7 == "->" ? " -> " $8 : "") }')
expected=(
  "./usr/bin/tastino -> ../lib/tastino/Tastino"
  "./usr/bin/tastino-klasse -> ../lib/tastino/tvkKlasse"
  ./usr/bin/tvkMaker
  ./usr/lib/tastino/Tastino
  ./usr/lib/tastino/tvkKlasse
  ./usr/lib/tastino/libtastino_results.so
  ./usr/lib/tastino/libtastino_sound_alsa.so
  ./usr/share/tastino/config/0407.config_set_a
  ./usr/share/tastino/help/mainframe.html
  ./usr/share/tastino/help/klasse.html
  ./usr/share/tastino/image/standard.images
  ./usr/share/tastino/sound/standard.sound
  ./usr/share/tastino/metronome/standard.metronome
  ./usr/share/tastino/icons/hicolor/48x48/apps/tastino.png
  "./usr/share/tastino/datafolder.conf -> /etc/tastino/datafolder.conf"
  ./etc/tastino/datafolder.conf
  ./usr/share/applications/$id.desktop
  ./usr/share/applications/$klasse_id.desktop
  ./usr/share/metainfo/$id.metainfo.xml
  ./usr/share/icons/hicolor/48x48/apps/$id.png
  ./usr/share/icons/hicolor/256x256/apps/$id.png
  ./usr/share/man/man1/tastino.1.gz
  ./usr/share/man/man1/tastino-klasse.1.gz
  ./usr/share/man/man1/tvkMaker.1.gz
  ./usr/share/doc/tastino/copyright
)
for entry in "${expected[@]}"; do
  grep -qxF -- "$entry" <<<"$listing" || fail "the package lacks $entry"
done
# Nothing that the tutor writes, nothing of the portable installation, no program in share.
forbidden='^\./usr/share/tastino/(students|log)/|^\./usr/share/tastino/(Tastino|tvkKlasse)$|^\./(home|root|tmp)/|tvkInstall|tvkUnInstall'
if grep -E -- "$forbidden" <<<"$listing"; then
  fail "the package holds what it must not"
fi

# --- Menu entry, metadata, lintian -----------------------------------------------------------
tree="$work/tree"
dpkg-deb -x "$deb" "$tree"
for entry in $id $klasse_id; do
  desktop-file-validate "$tree/usr/share/applications/$entry.desktop" || fail "desktop-file-validate $entry"
done
appstreamcli validate --no-net "$tree/usr/share/metainfo/$id.metainfo.xml" || fail "appstreamcli validate"

# --- No folder of the build in an installed binary ----------------------------------------------
# The programs look for their modules beside the executable; a folder of the build compiled into
# them would be a place any user could fill (the build ran in $work/src, its objects below it).
binaries=()
while IFS= read -r -d '' file; do
  [ "$(head -c 4 "$file" | od -An -c | tr -d ' ')" = '177ELF' ] && binaries+=("$file")
done < <(find "$tree" -type f -print0)
[ "${#binaries[@]}" -ge 5 ] || fail "only ${#binaries[@]} binaries in the package"
for file in "${binaries[@]}"; do
  found=$(strings -a "$file" | grep -F -e "$work" -e "$src" -e obj-x86_64-linux-gnu | head -n 5) || true
  [ -z "$found" ] || fail "${file#"$tree"} holds a path of the build: $found"
done
echo "No build path in the ${#binaries[@]} binaries of the package."
lintian --fail-on error --tag-display-limit 0 "$deb" || fail "lintian reports errors"

# --- Install, start -----------------------------------------------------------------------------
if dpkg-query -W -f='${Status}' tastino 2>/dev/null | grep -q 'install ok installed'; then
  echo "Note: a package tastino was installed before; it is replaced and removed by this test."
fi
(cd "$work" && "${apt[@]}" install "./$(basename "$deb")") || fail "apt-get install"
[ -x /usr/bin/tastino ] && [ -x /usr/bin/tastino-klasse ] || fail "/usr/bin/tastino or tastino-klasse after installing"

home=$(mktemp -d)
data="$home/.local/share/tastino/"
runtime="$home/runtime"
mkdir -m 700 "$runtime"
display_file="$home/display"
Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$display_file" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do
  [ -s "$display_file" ] && break
  sleep 0.1
done
[ -s "$display_file" ] || fail "Xvfb did not start"
display=":$(cat "$display_file")"

env -u XDG_DATA_HOME -u TASTINO_DATA_DIR -u QT_QPA_PLATFORM HOME="$home" DISPLAY="$display" \
  XDG_RUNTIME_DIR="$runtime" TASTINO_SOUND_DEVICE=null tastino >"$home/tastino.out" 2>&1 &
tastino_pid=$!
pids+=("$tastino_pid")
log="$data/log/application.log"
line="RunTastino data folder $data (the user's data folder)"
for _ in $(seq 300); do
  grep -qF -- "$line" "$log" 2>/dev/null && break
  kill -0 "$tastino_pid" 2>/dev/null || break
  sleep 0.1
done
grep -qF -- "$line" "$log" 2>/dev/null || { cat "$home/tastino.out" "$log" 2>/dev/null; fail "no log line '$line'"; }
[ "$(stat -c %a "$data/students")" = 700 ] || fail "$data/students is not private"
# The tutor ends on SIGTERM.
kill -TERM "$tastino_pid"
wait "$tastino_pid" || fail "tastino did not end cleanly on SIGTERM"

# --- A student in that data folder ------------------------------------------------------------
record=$(env -u XDG_DATA_HOME -u TASTINO_DATA_DIR HOME="$home" "$make_student" /usr/share/tastino/ anna)
case "$record" in
  "$data"students/anna_Anna_Lang*.student_a) ;;
  *) fail "the record is at '$record', not in ${data}students/" ;;
esac
[ -f "$record" ] || fail "no record $record"
before=$(sha256sum "$record")

# --- Remove, purge ----------------------------------------------------------------------------
"${apt[@]}" remove tastino || fail "apt-get remove"
[ "$(sha256sum "$record")" = "$before" ] || fail "removing the package changed $record"
"${apt[@]}" purge tastino || fail "apt-get purge"
[ "$(sha256sum "$record")" = "$before" ] || fail "purging the package changed $record"
[ ! -e /usr/share/tastino ] && [ ! -e /etc/tastino ] || fail "purging left /usr/share/tastino or /etc/tastino"
echo "Package test passed."
