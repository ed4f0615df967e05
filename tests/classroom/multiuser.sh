#!/usr/bin/env bash
# A class folder on a local file system used by separate Unix users, as a school's computer has
# them: the administrator sets the folder up with tastino-klasse --einrichten, the teacher sets
# the password, two students (each with another umask) log in and save; neither can replace the
# other's record or the teacher's password, and a password file a student could write is refused
# by the overview's check. Throw-away users and a group are made with useradd and removed again.
# Usage: multiuser.sh TVKKLASSE CLASSROOM_USER
# Exit 77: skipped (not root, or no useradd).
set -uo pipefail

klasse_bin=$1
user_bin=$2

if [ "$(id -u)" -ne 0 ] || ! command -v useradd >/dev/null || ! command -v runuser >/dev/null; then
  echo "SKIPPED: the multi-user test makes throw-away Unix users; run it as root."
  exit 77
fi

tag="tk$$"
group="${tag}k"
s1="${tag}a"
s2="${tag}b"
teacher="${tag}l"
base=""
failures=0

cleanup() {
  local u
  for u in "$s1" "$s2" "$teacher"; do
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
for u in "$s1" "$s2" "$teacher"; do
  useradd --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin -g "$group" "$u" ||
    { echo "FAILED: useradd $u"; exit 1; }
done

base=$(mktemp -d /tmp/tastino-klasse.XXXXXX)
chmod 0755 "$base"
# The programs where every user may run them.
install -m 0755 "$klasse_bin" "$base/tvkKlasse"
install -m 0755 "$user_bin" "$base/classroom_user"
folder="$base/schule/7a"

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

# --- The teacher sets the password; the students cannot ----------------------------------------
printf 'Tafel-42\nTafel-42\n' | as "$teacher" 022 "$base/tvkKlasse" --lehrerpasswort "$folder" >/dev/null ||
  fail "the teacher cannot set the password"
[ "$(as "$teacher" 022 "$base/classroom_user" state "$folder")" = set ] || fail "the teacher's password is not set"
printf 'mein-pw\nmein-pw\n' | as "$s2" 022 "$base/tvkKlasse" --lehrerpasswort "$folder" >/dev/null 2>&1 &&
  fail "a student set the teacher password with the command"
as "$s2" 022 "$base/classroom_user" setpw "$folder" mein-pw 2>/dev/null && fail "a student wrote the teacher password"
as "$s2" 022 rm -f "$folder/teacher/teacher.password" 2>/dev/null
as "$s2" 022 touch "$folder/teacher.password" 2>/dev/null && fail "a student put a password file into the class folder"
as "$teacher" 022 "$base/classroom_user" check "$folder" Tafel-42 || fail "the teacher's password is refused"
as "$teacher" 022 "$base/classroom_user" check "$folder" mein-pw && fail "a student's password opens the overview"

# --- Two students log in and save, each with another umask --------------------------------------
rec1=$(as "$s1" 077 "$base/classroom_user" save "$folder" anna) || fail "anna cannot save"
rec2=$(as "$s2" 022 "$base/classroom_user" save "$folder" ben) || fail "ben cannot save"
as "$s1" 077 "$base/classroom_user" save "$folder" anna >/dev/null || fail "anna cannot save a second time"
[ -f "$rec1" ] && [ -f "$rec2" ] || fail "records missing: $rec1 $rec2"
[ "$(stat -c %U "$rec1")" = "$s1" ] || fail "anna's record is not anna's"
# Saved under umask 077, the record is still readable for the teacher and the classmates.
as "$teacher" 022 cat "$rec1" >/dev/null || fail "the teacher cannot read anna's record ($(stat -c %a "$rec1"))"
as "$s2" 022 cat "$rec1" >/dev/null || fail "ben cannot read anna's record for the log-in list"
for u in "$s1" "$s2"; do
  grep -q "classroom_user saved" "$folder/log/application.PC-$u.$u.log" 2>/dev/null ||
    fail "the log of $u is missing: $(ls "$folder/log")"
done

# --- Neither can replace the other's record ----------------------------------------------------
sum=$(sha256sum <"$rec1")
as "$s2" 022 bash -c "echo x > '$rec1'" 2>/dev/null && fail "ben overwrote anna's record"
as "$s2" 022 bash -c "echo x > '$folder/students/decoy' && mv -f '$folder/students/decoy' '$rec1'" 2>/dev/null &&
  fail "ben replaced anna's record"
as "$s2" 022 rm -f "$rec1" 2>/dev/null
[ -f "$rec1" ] && [ "$(sha256sum <"$rec1")" = "$sum" ] || fail "anna's record was changed by ben"
as "$s1" 022 rm -f "$rec2" 2>/dev/null
[ -f "$rec2" ] || fail "anna removed ben's record"

# --- A password file a student could write is refused --------------------------------------------
chmod 0777 "$folder/teacher" # the administrator's mistake
rm -f "$folder/teacher/teacher.password"
as "$s2" 022 "$base/classroom_user" setpw "$folder" mein-pw || fail "the open teacher folder took no file"
state=$(as "$teacher" 022 "$base/classroom_user" state "$folder")
case $state in untrusted:*) ;; *) fail "the overview's check took a student-set password: $state" ;; esac
as "$teacher" 022 "$base/classroom_user" check "$folder" mein-pw && fail "a student-set password opens the overview"

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "The class folder keeps its students and its teacher apart."
