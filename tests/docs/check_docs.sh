#!/usr/bin/env bash
# Checks that the design page names only things that exist: every code-formatted path, every
# `./dev` subcommand, every preset and every `torlune` switch it mentions.
set -uo pipefail
root="${1:-$(cd "$(dirname "$0")/../.." && pwd)}"
page="$root/docs/architecture.md"
[ -f "$page" ] || { echo "missing: docs/architecture.md"; exit 1; }

fail=0
bad() { echo "docs/architecture.md names $1"; fail=1; }

# Code spans, one a line (fenced blocks hold only the diagram, which names no paths).
spans="$(grep -v '^```' "$page" | grep -o '`[^`]*`' | tr -d '`' | sort -u)"

dev_cmds="$(sed -n 's/^  \([a-z-]*\))[ ].*/\1/p; s/^  \([a-z-]*\))$/\1/p' "$root/dev" | sort -u)"

while IFS= read -r s; do
  [ -z "$s" ] && continue
  case "$s" in
    *'<'*|*'*'*) continue ;;  # a pattern, not a path
  esac
  if [[ "$s" == ./dev* || "$s" == *" ./dev "* ]]; then
    preset="$(sed -n 's/^TORLUNE_PRESET=\([a-z]*\) .*/\1/p' <<<"$s")"
    if [ -n "$preset" ] && ! grep -q "\"name\": \"$preset\"" "$root/CMakePresets.json"; then
      bad "an unknown preset: $s"
    fi
    sub="$(sed -n 's/.*\.\/dev \([a-z-]*\).*/\1/p' <<<"$s")"
    if [ -n "$sub" ] && ! grep -qx "$sub" <<<"$dev_cmds"; then bad "an unknown ./dev command: $s"; fi
    continue
  fi
  if [[ "$s" == torlune\ --* ]]; then
    for sw in $(grep -o -- '--[a-z-]*' <<<"$s"); do
      grep -q -- "\"$sw" "$root/src/app/command_line.cpp" || bad "an unknown switch $sw in: $s"
    done
    continue
  fi
  if [[ "$s" =~ ^(src|tests|bench|fuzz|assets|docs)/ || "$s" =~ ^[A-Za-z_./-]+\.(hpp|cpp|md|txt|json)$ ]]; then
    [[ "$s" =~ ^[A-Za-z0-9_./-]+$ ]] || continue
    [ -e "$root/$s" ] || bad "a path that does not exist: $s"
  fi
done <<<"$spans"

grep -q 'docs/architecture.md' "$root/README.md" || bad "nothing: the README does not link it"
[ "$fail" -eq 0 ] && echo "docs: every named path and command exists"
exit "$fail"
