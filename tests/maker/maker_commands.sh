#!/bin/sh
# Runs tvkMaker's commands on small files and checks output and exit statuses.
set -u
maker=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fails=0
expect() { # expect STATUS DESCRIPTION COMMAND...
    want=$1; what=$2; shift 2
    "$@" >"$dir/out" 2>"$dir/err"
    got=$?
    if [ "$got" != "$want" ]; then
        echo "FAIL: $what: exit $got, wanted $want"; cat "$dir/err"; fails=$((fails + 1))
    fi
}
contains() { # contains FILE TEXT DESCRIPTION
    if ! grep -qF -- "$2" "$1"; then
        echo "FAIL: $3: '$2' missing"; cat "$1"; fails=$((fails + 1))
    fi
}

expect 0 "help" "$maker" --help
contains "$dir/out" "check-student" "help lists the commands"
expect 2 "no command" "$maker"
expect 2 "unknown command" "$maker" frobnicate
expect 2 "pack without files" "$maker" pack only-one
expect 2 "unpack with a bad option" "$maker" unpack --zap x
expect 1 "pack of a missing file" "$maker" pack "$dir/none.txt" "$dir/x"

# A set written as CR LF lines packs, checks and unpacks to the same bytes.
printf '<_tvk_CDataConfigSet m_strName="Deutsch \303\244" m_strSourceTextFileName="de" >\r\n<_tvk_CDataKeyboard m_strKeyboardNr="00000407" >\r\n<_tvk_CDataKey m_strMainChar="a" m_chShiftChar="A" m_nFingerType="0" ></_tvk_CDataKey>\r\n<_tvk_CDataKey m_strMainChar="Windows" ></_tvk_CDataKey>\r\n<_tvk_CDataKey m_strMainChar="Shift" m_nFingerType="9" ></_tvk_CDataKey>\r\n</_tvk_CDataKeyboard>\r\n<_tvk_CDataAbcdKeyboard ><Key_Sequence key="\303\242" sequence="^a"></Key_Sequence></_tvk_CDataAbcdKeyboard>\r\n<_tvk_CDataTextTranslation ><translation id="1" text="Zeigefinger %%s"></translation></_tvk_CDataTextTranslation>\r\n</_tvk_CDataConfigSet>\r\n' >"$dir/set.txt"
expect 0 "pack" "$maker" pack "$dir/set.txt" "$dir/de.config_set_a"
expect 0 "check-config" "$maker" check-config "$dir/de.config_set_a"
contains "$dir/out" "Configuration set: Deutsch ä" "set name"
contains "$dir/out" "3 keys" "key count"
contains "$dir/out" "Shift right: key 2" "special key"
contains "$dir/out" "Windows 1: key 1" "windows key"
contains "$dir/out" "â = ^a" "sequence"
contains "$dir/out" "0 [id 1]: Zeigefinger %s" "text"
expect 0 "unpack" "$maker" unpack "$dir/de.config_set_a" "$dir/back.txt"
cmp -s "$dir/set.txt" "$dir/back.txt" || { echo "FAIL: unpack differs"; fails=$((fails + 1)); }

expect 1 "check-config of a text file" "$maker" check-config "$dir/set.txt"
contains "$dir/err" "file format failed" "loader's error"
printf '<_tvk_CDataConfigSet m_strName="x"\r\nm_strDescription="y" >\r\n' >"$dir/split.txt"
"$maker" pack "$dir/split.txt" "$dir/split.config_set_a" >/dev/null
expect 1 "check-config of a broken set" "$maker" check-config "$dir/split.config_set_a"
contains "$dir/err" "XML_Parse failed" "parse error"

printf '<_tvk_CDataUserInfo m_strUserName="anna" m_strPassword="pw" m_tmAccountCreation="03/02/2006 09:05:07" >\r\n<_tvk_CDataSettings m_nSoundVolume="33" >\r\n</_tvk_CDataSettings>\r\n<_tvk_CDataLessons m_strLessonsName="Deutsch - Standard" >\r\n<_tvk_CDataOneLessonResults m_nLesson="0" m_nTry="1" >\r\n<_tvk_CDataLessonResults m_fTypingSpeed="120.5" ><m_strOriginalText>ab\ncd</m_strOriginalText></_tvk_CDataLessonResults>\r\n</_tvk_CDataOneLessonResults>\r\n<_tvk_CDataLessonParameters m_nLessonNumber="1" >\r\n<m_arrstrNewCharacters char="f"></m_arrstrNewCharacters></_tvk_CDataLessonParameters>\r\n</_tvk_CDataLessons>\r\n</_tvk_CDataUserInfo>\r\n' >"$dir/anna.txt"
expect 0 "pack student" "$maker" pack "$dir/anna.txt" "$dir/anna.student_a"
expect 0 "check-student" "$maker" check-student "$dir/anna.student_a"
contains "$dir/out" "Student: anna" "student head"
contains "$dir/out" "in the clear" "clear password noticed"
contains "$dir/out" "m_nSoundVolume=\"33\"" "settings"
contains "$dir/out" "[0] Deutsch - Standard" "series"
contains "$dir/out" "lesson 1: type 0" "lesson"
contains "$dir/out" "120.5 spm" "try"
contains "$dir/out" "5 characters" "text with a line break"
expect 1 "check-student of a missing file" "$maker" check-student "$dir/none.student_a"

if [ "$fails" -eq 0 ]; then echo "tvkMaker: all checks passed"; exit 0; fi
echo "$fails checks failed"; exit 1
