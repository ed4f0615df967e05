#!/usr/bin/env bash
# Runs scripts/check-layers over small made-up trees: each case is a list of
# "file:included file" lines (an empty include makes just the file), the expected exit
# status and a text the check must print.
set -uo pipefail
check=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failed=0

run_case() { # name, expected status, expected text, then the files
    local name=$1 want=$2 text=$3
    shift 3
    local tree=$tmp/$name entry file inc
    mkdir -p "$tree"
    for entry in "$@"; do
        file=${entry%%:*}
        inc=${entry#*:}
        mkdir -p "$tree/$(dirname "$file")"
        touch "$tree/$file"
        [ -n "$inc" ] && printf '#include "%s"\n' "$inc" >>"$tree/$file"
    done
    local out status
    out=$(bash "$check" "$tree" 2>&1)
    status=$?
    if [ "$status" -ne "$want" ] || ! grep -qF -- "$text" <<<"$out"; then
        echo "FAIL $name: status $status (want $want), output:"
        echo "$out"
        failed=1
    else
        echo "ok   $name"
    fi
}

run_case downward 0 "all pointing down" \
    "common/Log.h:" "data/Record.h:common/Log.h" "app/ui/Frame.cpp:data/Record.h" \
    "tests/core/test.cpp:app/ui/Frame.cpp" "tests/core/test.cpp:../shared/Files.h" "tests/shared/Files.h:"
run_case upward 1 "data/Record.h:1: includes app/Engine.h" \
    "app/Engine.h:" "data/Record.h:app/Engine.h"
run_case side_by_side 1 "app and views are side by side" \
    "views/View.h:" "app/Engine.h:views/View.h"
run_case into_tests 1 "nothing below the top may include tests/shared" \
    "tests/shared/Files.h:" "app/Engine.h:tests/shared/Files.h"
run_case unknown_folder 1 'folder "newstuff" (newstuff/Thing.h) is in no layer' \
    "newstuff/Thing.h:" "common/Log.h:"
run_case mutual_pair 1 "views/ui/Page and views/ui/Sheet include each other" \
    "views/ui/Sheet.h:" "views/ui/Page.h:" "views/ui/Sheet.cpp:views/ui/Page.h" "views/ui/Page.cpp:views/ui/Sheet.h"
run_case accepted_pair 0 "all pointing down" \
    "wizard/tvkFramePage.h:" "wizard/tvkFrameSheet.h:" \
    "wizard/tvkFramePage.cpp:wizard/tvkFrameSheet.h" "wizard/tvkFrameSheet.cpp:wizard/tvkFramePage.h"
exit $failed
