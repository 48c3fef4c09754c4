#!/usr/bin/env bash
# web/deps_progress.sh under the same shell options as web/deps.sh: a library whose build prints
# nothing for longer than a tick, one whose log shows ninja's steps, one that fails, and a script
# killed outright while a library builds.
#   deps_progress_test.sh <path of web/deps_progress.sh>
set -euo pipefail
lib="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Each case runs in a script of its own, as deps.sh does, so an errexit inside ends only it.
run_case() {
  local name="$1" body="$2"
  mkdir -p "$tmp/$name/logs" "$tmp/$name/prefix"
  cat >"$tmp/$name/run.sh" <<CASE
set -euo pipefail
TICK=0.1 TOTAL=3 LOGS="$tmp/$name/logs" PREFIX="$tmp/$name/prefix"
. "$lib"
$body
echo reached-the-end
CASE
  bash "$tmp/$name/run.sh" >"$tmp/$name/out" 2>"$tmp/$name/err"
}

# 1. Silent for several ticks, no log at all at first, then a log without any [n/m] line.
run_case silent 'begin_pkg quiet; sleep 0.35; echo "configuring" >"$LOGS/quiet.log"; sleep 0.35; stamp quiet' ||
  fail "a silent library ended the script: $(cat "$tmp/silent/err")"
grep -q reached-the-end "$tmp/silent/out" || fail "the script stopped after a silent library"
[ -f "$tmp/silent/prefix/.built-quiet" ] || fail "no stamp for the silent library"
grep -q 'quiet starting' "$tmp/silent/err" || fail "no progress line before the log existed: $(cat "$tmp/silent/err")"
grep -q 'quiet 1 log lines' "$tmp/silent/err" || fail "no line count for a log without steps: $(cat "$tmp/silent/err")"
grep -q 'quiet built in' "$tmp/silent/err" || fail "no closing line"
[ ! -s "$tmp/silent/out" ] || [ "$(cat "$tmp/silent/out")" = reached-the-end ] || fail "progress went to standard output"

# 2. A build that prints ninja's steps reports the last one; two libraries in a row count up.
run_case steps 'begin_pkg a; printf "[1/9] cc x\n[7/9] cc y\n" >"$LOGS/a.log"; sleep 0.35; stamp a; begin_pkg b; stamp b' ||
  fail "a library with steps ended the script: $(cat "$tmp/steps/err")"
grep -q 'a \[7/9\]' "$tmp/steps/err" || fail "the last step was not shown: $(cat "$tmp/steps/err")"
grep -q 'building b (2 of 3' "$tmp/steps/err" || fail "the count did not go on"
[ -f "$tmp/steps/prefix/.built-b" ] || fail "no stamp for the second library"

# 3. A failed library names itself, shows its log's end, exits 1 and leaves no stamp.
if run_case broken 'begin_pkg bad; printf "line one\nerror: no compiler\n" >"$LOGS/bad.log"; false || fail_pkg bad; stamp bad'; then
  fail "a failed library was taken for built"
fi
grep -q 'building bad failed' "$tmp/broken/err" || fail "the failed library was not named"
grep -q 'error: no compiler' "$tmp/broken/err" || fail "the end of its log was not shown"
[ ! -f "$tmp/broken/prefix/.built-bad" ] || fail "a failed library left a stamp"
# 4. A script killed outright while a library builds (no trap runs): its ticker ends by itself and
# never held the script's lock, so the next run can take it.
run_case killed 'exec 9>"'"$tmp"'/lock"; flock 9; begin_pkg slow; kill -9 $$' && fail "the killed script went on"
flock -w 5 "$tmp/lock" true || fail "the lock stayed taken after its script was killed"

# No ticker outlives its script.
sleep 0.3
! pgrep -f "$tmp/" >/dev/null || fail "a ticker outlived its script"
echo "deps progress: 4 passed, 0 failed"
