#!/usr/bin/env bash
# Checks the inside of the screens library: the files at the top of src/screens/ (the registry and
# the start-up wiring) may include any area; an area folder includes only itself, the kit and
# common; the kit includes only itself and common; common includes only itself. One line per
# include that breaks the rule, and a failing status when there is one.
#   check_screen_includes.sh [repository root]
set -uo pipefail
root="${1:-$(cd "$(dirname "$0")/../.." && pwd)}"
screens="$root/src/screens"
[ -d "$screens" ] || { echo "missing: src/screens"; exit 1; }

# What a folder of src/screens/ may include besides itself.
allowed_below() {
  case "$1" in
    common) echo "" ;;
    kit) echo "common" ;;
    *) echo "kit common" ;;
  esac
}

fail=0
count=0
while IFS= read -r -d '' file; do
  rel="${file#"$screens"/}"
  [[ "$rel" == */* ]] || continue  # a top file: the wiring above the areas
  from="${rel%%/*}"
  allowed=" $from $(allowed_below "$from") "
  while IFS=: read -r line target; do
    [ -z "$target" ] && continue
    if [[ "$target" == */* ]]; then to="${target%%/*}"; else to="(top) $target"; fi
    [[ "$allowed" == *" $to "* ]] && continue
    echo "src/screens/$rel:$line: $from includes screens/$target"
    count=$((count + 1))
    fail=1
  done < <(grep -n -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]screens/' "$file" |
           sed -E 's/^([0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]screens\/([^">]*)[">].*/\1:\2/')
done < <(find "$screens" -type f \( -name '*.hpp' -o -name '*.cpp' -o -name '*.h' -o -name '*.inc' \) -print0 | sort -z)

if [ "$fail" -eq 0 ]; then
  echo "screens: no area includes another area"
else
  echo "screens: $count includes cross from one area to another"
fi
exit "$fail"
