#!/usr/bin/env bash
# The screen include checker on small trees: each case writes one file holding one include into a
# fresh tree of src/screens/ and expects the checker to pass or to fail naming that include.
set -uo pipefail
checker="$(cd "$(dirname "$0")" && pwd)/check_screen_includes.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

failures=0
# file under src/screens/ | its include line | expected: pass or fail
cases=(
  'heroes/hero_page.cpp|#include "screens/heroes/hero_page.hpp"|pass'
  'items/forge_page.cpp|#include "screens/kit/page_style.hpp"|pass'
  'items/forge_page.cpp|#include "screens/common/page_frame.hpp"|pass'
  'screen_registry.cpp|#include "screens/items/forge_page.hpp"|pass'
  'kit/item_icon.cpp|#include "screens/common/panel_center.hpp"|pass'
  'items/forge_page.cpp|// #include "screens/heroes/hero_page.hpp"|pass'
  'items/forge_page.cpp|#include "screens/heroes/hero_page.hpp"|fail'
  'items/deep/forge_part.cpp|#include "screens/heroes/hero_page.hpp"|fail'
  'items/forge_page.hpp|  #  include <screens/heroes/hero_page.hpp>|fail'
  'kit/item_icon.cpp|#include "screens/heroes/hero_controls.hpp"|fail'
  'common/settings_window.cpp|#include "screens/kit/page_style.hpp"|fail'
  'common/settings_window.cpp|#include "screens/lobby/main_lobby.hpp"|fail'
  'lobby/main_lobby.cpp|#include "screens/screen_registry.hpp"|fail'
)

n=0
for row in "${cases[@]}"; do
  IFS='|' read -r file line want <<<"$row"
  n=$((n + 1))
  root="$work/$n"
  mkdir -p "$root/src/screens/$(dirname "$file")"
  printf '#pragma once\n%s\n' "$line" >"$root/src/screens/$file"
  out="$(bash "$checker" "$root" 2>&1)"
  status=$?
  if [ "$want" = pass ] && [ "$status" -ne 0 ]; then
    echo "FAIL: $file with '$line' should pass, got: $out"
    failures=$((failures + 1))
  elif [ "$want" = fail ]; then
    if [ "$status" -eq 0 ]; then
      echo "FAIL: $file with '$line' should fail, got: $out"
      failures=$((failures + 1))
    elif ! grep -q "^src/screens/$file:2: " <<<"$out"; then
      echo "FAIL: $file with '$line' failed without naming the file and line: $out"
      failures=$((failures + 1))
    fi
  fi
done

# A tree that breaks the rule twice reports both and counts them.
root="$work/two"
mkdir -p "$root/src/screens/shops" "$root/src/screens/guild"
printf '#include "screens/heroes/hero_page.hpp"\n#include "screens/items/items_page.hpp"\n' >"$root/src/screens/shops/clover_shop.cpp"
printf '#include "screens/guild/guild_window.hpp"\n' >"$root/src/screens/guild/guild_pages.cpp"
out="$(bash "$checker" "$root" 2>&1)"
if [ "$(grep -c '^src/screens/' <<<"$out")" -ne 2 ] || ! grep -q '2 includes cross' <<<"$out"; then
  echo "FAIL: two crossing includes should be reported and counted, got: $out"
  failures=$((failures + 1))
fi

[ "$failures" -eq 0 ] && echo "screen include checker: $n cases and the count hold"
exit "$failures"
