#!/usr/bin/env bash
# A class folder on a local file system used by separate Unix users, as a school's computer has
# them: the administrator sets the folder up with tastino-klasse --einrichten, the teacher sets
# the password, two students (each with another umask) log in and save; neither can replace the
# other's record or the teacher's password, and a password file a student could write is refused
# by the overview's check. Then the rest of a class of 30, each a user of their own, logs in and
# saves, and the teacher's overview reads all 30 records. Throw-away users and a group are made with useradd and removed again.
# With "smb" the class folder is a Samba share on 127.0.0.1 made with the share block the set-up
# command prints, and every user reaches it through a mount of their own with their own Samba
# account (smbnetfs), as SMB "multiuser" mounts do: the server alone enforces the folder's modes.
# Usage: multiuser.sh TVKKLASSE CLASSROOM_USER [smb]
# Exit 77: skipped (not root, no useradd; with smb: no smbd, smbnetfs or /dev/fuse, port 445 taken).
set -uo pipefail

klasse_bin=$1
user_bin=$2
mode=${3:-local}

if [ "$(id -u)" -ne 0 ] || ! command -v useradd >/dev/null || ! command -v runuser >/dev/null; then
  echo "SKIPPED: the multi-user test makes throw-away Unix users; run it as root."
  exit 77
fi
if [ "$mode" = smb ]; then
  if ! command -v smbd >/dev/null || ! command -v smbnetfs >/dev/null || ! command -v smbpasswd >/dev/null ||
    [ ! -e /dev/fuse ]; then
    echo "SKIPPED: smbd, smbpasswd, smbnetfs or /dev/fuse missing."
    exit 77
  fi
  if (exec 3<>/dev/tcp/127.0.0.1/445) 2>/dev/null; then
    echo "SKIPPED: port 445 is in use."
    exit 77
  fi
fi

tag="tk$$"
group="${tag}k"
s1="${tag}a"
s2="${tag}b"
teacher="${tag}l"
class_size=30
others=()
for i in $(seq 3 "$class_size"); do others+=("${tag}c$i"); done
base=""
failures=0

mounts=()
smbd_pid_file=""
cleanup() {
  local u m
  for m in "${mounts[@]}"; do
    umount "$m" 2>/dev/null || umount -l "$m" 2>/dev/null || true
  done
  if [ -n "$smbd_pid_file" ] && [ -f "$smbd_pid_file" ]; then
    kill "$(cat "$smbd_pid_file")" 2>/dev/null || true
    for _ in $(seq 1 25); do
      kill -0 "$(cat "$smbd_pid_file" 2>/dev/null)" 2>/dev/null || break
      sleep 0.2
    done
  fi
  for u in "$s1" "$s2" "$teacher" "${others[@]}"; do
    userdel "$u" >/dev/null 2>&1 || true
  done
  groupdel "$group" >/dev/null 2>&1 || true
  [ -n "$base" ] && rm -rf "$base"
}
trap cleanup EXIT

fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

groupadd "$group" || { echo "FAILED: groupadd"; exit 1; }
for u in "$s1" "$s2" "$teacher" "${others[@]}"; do
  useradd --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin -g "$group" "$u" ||
    { echo "FAILED: useradd $u"; exit 1; }
done

base=$(mktemp -d /tmp/tastino-klasse.XXXXXX)
chmod 0755 "$base"
# The programs where every user may run them.
install -m 0755 "$klasse_bin" "$base/tvkKlasse"
install -m 0755 "$user_bin" "$base/classroom_user"
folder="$base/schule/7a" # as the administrator sees it (on the server)
declare -A seen              # the class folder as each user reaches it
for u in "$s1" "$s2" "$teacher" "${others[@]}"; do seen[$u]=$folder; done

as() { # as USER UMASK COMMAND...
  local who=$1 mask=$2
  shift 2
  runuser -u "$who" -- env -i PATH=/usr/bin:/bin HOME=/nonexistent LANG=C.UTF-8 \
    TASTINO_HOST_NAME="PC-$who" bash -c "umask $mask; cd /; exec \"\$@\"" bash "$@"
}

# --- The administrator sets the class folder up ----------------------------------------------
out=$("$base/tvkKlasse" --einrichten "$folder" --gruppe "$group" --lehrer "$teacher") ||
  { echo "$out"; echo "FAILED: --einrichten"; exit 1; }
for word in "create mask" "directory mask" "force group = $group" multiuser "tastino-klasse --lehrerpasswort $folder"; do
  grep -qF -- "$word" <<<"$out" || fail "the set-up's advice lacks \"$word\""
done
check_mode() { # PATH MODE OWNER GROUP
  local got
  got=$(stat -c '%a %U %G' "$1")
  [ "$got" = "$2 $3 $4" ] || fail "$1 is $got, not $2 $3 $4"
}
check_mode "$folder" 2750 root "$group"
check_mode "$folder/students" 3770 root "$group"
check_mode "$folder/log" 3770 root "$group"
check_mode "$folder/teacher" 2750 "$teacher" "$group"

# --- Over SMB: the share block the set-up printed, one account and one mount per user ----------
if [ "$mode" = smb ]; then
  state="$base/smb"
  mkdir -p "$state"/{run,lock,state,cache,private}
  chmod 0755 "$state"
  smbd_pid_file="$state/run/smbd.pid"
  {
    cat <<CONF
[global]
  server role = standalone server
  workgroup = WORKGROUP
  interfaces = 127.0.0.1
  bind interfaces only = yes
  smb ports = 445
  map to guest = Never
  passdb backend = tdbsam:$state/private/passdb.tdb
  pid directory = $state/run
  lock directory = $state/lock
  state directory = $state/state
  cache directory = $state/cache
  private dir = $state/private
  ncalrpc dir = $state/run/ncalrpc
  log file = $state/smbd.log
  log level = 1
  load printers = no
  printing = bsd
  printcap name = /dev/null
  disable spoolss = yes
  disable netbios = yes
CONF
    sed -n '/^  \[7a\]/,/^     inherit permissions/p' <<<"$out"
  } >"$state/smb.conf"
  grep -q "force group = $group" "$state/smb.conf" || { cat "$state/smb.conf"; echo "FAILED: no share block"; exit 1; }
  for u in "$s1" "$s2" "$teacher" "${others[@]}"; do
    printf 'pw-%s\npw-%s\n' "$u" "$u" | smbpasswd -c "$state/smb.conf" -s -a "$u" >/dev/null ||
      { echo "FAILED: smbpasswd $u"; exit 1; }
  done
  smbd -D -s "$state/smb.conf" || { echo "SKIPPED: smbd did not start"; exit 77; }
  for _ in $(seq 1 50); do
    (exec 3<>/dev/tcp/127.0.0.1/445) 2>/dev/null && break
    sleep 0.2
  done
  for u in "$s1" "$s2" "$teacher" "${others[@]}"; do
    home="$state/home-$u"
    mkdir -p "$home/.smb" "$state/mnt-$u"
    chmod 0755 "$state/mnt-$u"
    cp "$state/smb.conf" "$home/.smb/smb.conf"
    printf 'auth "%s" "pw-%s"\nsmbnetfs_debug 0\nsmb_debug_level 0\n' "$u" "$u" >"$home/.smb/smbnetfs.conf"
    chmod 600 "$home/.smb/smbnetfs.conf"
    HOME="$home" smbnetfs "$state/mnt-$u" -o allow_other 2>>"$state/smbnetfs.log" ||
      { echo "SKIPPED: smbnetfs did not mount"; exit 77; }
    mounts+=("$state/mnt-$u")
    seen[$u]="$state/mnt-$u/127.0.0.1/7a"
    for _ in $(seq 1 50); do
      as "$u" 022 test -d "${seen[$u]}/students" && break
      sleep 0.2
    done
    as "$u" 022 test -d "${seen[$u]}/students" || fail "$u does not reach the share"
  done
fi

# --- The teacher sets the password; the students cannot ----------------------------------------
printf 'Tafel-42\nTafel-42\n' | as "$teacher" 022 "$base/tvkKlasse" --lehrerpasswort "${seen[$teacher]}" >/dev/null ||
  fail "the teacher cannot set the password"
[ "$(as "$teacher" 022 "$base/classroom_user" state "${seen[$teacher]}")" = set ] || fail "the teacher's password is not set"
printf 'mein-pw\nmein-pw\n' | as "$s2" 022 "$base/tvkKlasse" --lehrerpasswort "${seen[$s2]}" >/dev/null 2>&1 &&
  fail "a student set the teacher password with the command"
as "$s2" 022 "$base/classroom_user" setpw "${seen[$s2]}" mein-pw 2>/dev/null && fail "a student wrote the teacher password"
as "$s2" 022 rm -f "${seen[$s2]}/teacher/teacher.password" 2>/dev/null
as "$s2" 022 touch "${seen[$s2]}/teacher.password" 2>/dev/null && fail "a student put a password file into the class folder"
[ -f "$folder/teacher/teacher.password" ] && [ ! -e "$folder/teacher.password" ] || fail "a student changed the teacher folder"
as "$teacher" 022 "$base/classroom_user" check "${seen[$teacher]}" Tafel-42 || fail "the teacher's password is refused"
as "$teacher" 022 "$base/classroom_user" check "${seen[$teacher]}" mein-pw && fail "a student's password opens the overview"

# --- Two students log in and save, each with another umask --------------------------------------
seen1=$(as "$s1" 077 "$base/classroom_user" save "${seen[$s1]}" anna) || fail "anna cannot save"
seen2=$(as "$s2" 022 "$base/classroom_user" save "${seen[$s2]}" ben) || fail "ben cannot save"
as "$s1" 077 "$base/classroom_user" save "${seen[$s1]}" anna >/dev/null || fail "anna cannot save a second time"
rec1="$folder/students/$(basename "$seen1")" # on the server
rec2="$folder/students/$(basename "$seen2")"
[ -f "$rec1" ] && [ -f "$rec2" ] || fail "records missing: $rec1 $rec2"
[ "$(stat -c %U "$rec1")" = "$s1" ] || fail "anna's record is not anna's"
# Saved under umask 077, the record is still readable for the teacher and the classmates.
as "$teacher" 022 cat "${seen[$teacher]}/students/$(basename "$rec1")" >/dev/null ||
  fail "the teacher cannot read anna's record ($(stat -c %a "$rec1"))"
as "$s2" 022 cat "${seen[$s2]}/students/$(basename "$rec1")" >/dev/null ||
  fail "ben cannot read anna's record for the log-in list"
for u in "$s1" "$s2"; do
  grep -q "classroom_user saved" "$folder/log/application.PC-$u.$u.log" 2>/dev/null ||
    fail "the log of $u is missing: $(ls "$folder/log")"
done

# --- Neither can replace the other's record ----------------------------------------------------
sum=$(sha256sum <"$rec1")
his="${seen[$s2]}/students"
as "$s2" 022 bash -c "echo x > '$his/$(basename "$rec1")'" 2>/dev/null && fail "ben overwrote anna's record"
as "$s2" 022 bash -c "echo x > '$his/decoy' && mv -f '$his/decoy' '$his/$(basename "$rec1")'" 2>/dev/null &&
  fail "ben replaced anna's record"
as "$s2" 022 rm -f "$his/$(basename "$rec1")" 2>/dev/null
[ -f "$rec1" ] && [ "$(sha256sum <"$rec1")" = "$sum" ] || fail "anna's record was changed by ben"
as "$s1" 022 rm -f "${seen[$s1]}/students/$(basename "$rec2")" 2>/dev/null
[ -f "$rec2" ] || fail "anna removed ben's record"

# --- The rest of the class logs in and saves; the overview reads all of them ---------------------
for u in "${others[@]}"; do
  as "$u" 022 "$base/classroom_user" save "${seen[$u]}" "schueler-$u" >/dev/null || fail "$u cannot save"
done
read -r total readable shared < <(as "$teacher" 022 "$base/classroom_user" class "${seen[$teacher]}")
[ "$total $readable $shared" = "$class_size $class_size 0" ] ||
  fail "the overview read $readable of $total records ($shared with a shared name), not $class_size"

# --- A decoy with anna's name takes nobody's log-in; the overview marks both records -------------
as "$s2" 022 "$base/classroom_user" plant "${seen[$s2]}" anna || fail "ben cannot write a record of his own"
as "$s1" 077 "$base/classroom_user" save "${seen[$s1]}" anna >/dev/null 2>&1 && fail "anna logged in beside the decoy"
as "$s2" 022 "$base/classroom_user" save "${seen[$s2]}" anna >/dev/null 2>&1 && fail "ben logged in as anna"
read -r total readable shared < <(as "$teacher" 022 "$base/classroom_user" class "${seen[$teacher]}")
[ "$total $shared" = "$((class_size + 1)) 2" ] || fail "the overview shows $shared of $total records with a shared name"

# --- A password file a student could write is refused --------------------------------------------
# (Locally only: an SMB client sees the modes the client makes up, not the server's; there the
# server's permissions alone keep the students out, as checked above.)
if [ "$mode" = local ]; then
  chmod 0777 "$folder/teacher" # the administrator's mistake
  rm -f "$folder/teacher/teacher.password"
  as "$s2" 022 "$base/classroom_user" setpw "$folder" mein-pw || fail "the open teacher folder took no file"
  pwstate=$(as "$teacher" 022 "$base/classroom_user" state "$folder")
  case $pwstate in untrusted:*) ;; *) fail "the overview's check took a student-set password: $pwstate" ;; esac
  as "$teacher" 022 "$base/classroom_user" check "$folder" mein-pw && fail "a student-set password opens the overview"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "The class folder keeps its students and its teacher apart."
