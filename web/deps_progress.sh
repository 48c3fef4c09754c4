# Progress lines and stamps of web/deps.sh, sourced by it (and by its test). Every line goes to
# standard error: standard output carries only the prefix that deps.sh prints last.
#   TICK      seconds between two progress lines of one library (default 30)
#   PREFIX    where each built library leaves its stamp (.built-<name>)
#   LOGS      where each library's log is written (<name>.log)
#   TOTAL     how many libraries there are, for "3 of 10"

TICK="${TICK:-30}"
COUNT=0
STARTED=0
TICKER=""
CURRENT=""

# How far a library's build is: its build's own last "[done/total]" step, else its log's lines.
# Never fails: a log without such a line, or no log yet, is a normal state.
progress_of() {
  local log="$1" step=""
  if [ -f "$log" ]; then
    step="$(grep -o '^\[[0-9]*/[0-9]*\]' "$log" 2>/dev/null | tail -n 1 || true)"
    [ -n "$step" ] || step="$(wc -l <"$log" 2>/dev/null || echo 0) log lines"
  else
    step="starting"
  fi
  printf '%s\n' "$step"
}

# A line when a library starts ("3 of 10"), then one every TICK seconds while it builds. The
# ticker runs without errexit: nothing it reads can end it before the library is done. It ends
# with its script, even one killed outright (which runs no trap), and never holds deps.sh's
# lock (descriptor 9): a ticker left behind would keep every later run waiting.
begin_pkg() {
  COUNT=$((COUNT + 1))
  STARTED=$SECONDS
  CURRENT="$1"
  echo "web deps: building $1 ($COUNT of ${TOTAL:-?}; log $LOGS/$1.log)" >&2
  local started=$SECONDS script=$$
  ( set +e +o pipefail
    trap - EXIT
    exec 9>&-
    while sleep "$TICK" && kill -0 "$script" 2>/dev/null; do
      echo "web deps:   $1 $(progress_of "$LOGS/$1.log"), $((SECONDS - started)) s" >&2
    done ) </dev/null >/dev/null &
  TICKER=$!
}

stop_ticker() {
  if [ -n "$TICKER" ]; then
    kill "$TICKER" 2>/dev/null || true
    wait "$TICKER" 2>/dev/null || true
  fi
  TICKER=""
  return 0
}

# A library is done: the ticker stops, its stamp is left, so a later run goes on from there.
stamp() {
  stop_ticker
  touch "$PREFIX/.built-$1"
  CURRENT=""
  echo "web deps:   $1 built in $((SECONDS - STARTED)) s" >&2
}

# A library failed: it names itself and shows the end of its log, then the script stops.
fail_pkg() {
  local pkg="$1"
  stop_ticker
  {
    echo "web deps: building $pkg failed; the last lines of $LOGS/$pkg.log:"
    tail -n 40 "$LOGS/$pkg.log" 2>/dev/null | sed 's/^/  | /'
  } >&2
  exit 1
}
