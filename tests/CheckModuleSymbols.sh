#!/bin/bash
# Usage: CheckModuleSymbols.sh MODULE PROGRAM TAG
# Every symbol MODULE leaves undefined must be found at load time: defined by one of the
# libraries MODULE names itself, or exported by PROGRAM, the executable that loads it. (The
# programs load their modules with lazy binding, so a function that is not found would only
# show when it is first called.) MODULE exports its interface tag, the function TAG.
set -o pipefail
module=$1
program=$2
tag=$3
defined() { nm -D --defined-only "$1" | awk 'NF == 3 {sub(/@.*/, "", $3); print $3}'; }
provided=$({
    defined "$program"
    ldd "$module" | awk '$2 == "=>" && $3 ~ /^\// {print $3} $1 ~ /^\// {print $1}' | while read -r lib; do defined "$lib"; done
} | sort -u) || exit 2
missing=$(nm -D --undefined-only "$module" | awk '$1 == "U" {sub(/@.*/, "", $2); print $2}' | sort -u |
          comm -23 - <(echo "$provided")) || exit 2
if ! nm -D --defined-only "$module" | awk '{print $3}' | grep -x -- "$tag" >/dev/null; then
    echo "$module does not export its interface tag $tag"
    exit 1
fi
if [ -n "$missing" ]; then
    echo "not found for $module:"
    echo "$missing"
    exit 1
fi
echo "every undefined symbol of $module is found"
