#!/usr/bin/env bash
# The console writes of varneli.exe under wine, counted from wine's relay
# trace (every call of the program into kernel32): WriteConsoleOutputW,
# FillConsoleOutput* and WriteConsoleW for a first frame, a Down that moves
# the highlight and a PgDn, and the looks for pending input
# (GetNumberOfConsoleInputEvents). The relay trace slows the program many
# times over, so a look that waits for a millisecond to pass counts more
# often than without it: the input looks are an upper bound.
#
#   bench/wine_console_writes.sh [build-win/src/varneli.exe]
#
# Runs in tmux, in a scratch wine prefix copied from build-win/wine-prefix
# (scripts/test-windows makes it) and a scratch folder with a 40-record
# table; exits 1 when a figure is over its limit.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
exe=${1:-$top/build-win/src/varneli.exe}
work=$(mktemp -d)
session="varneli-wine-writes-$$"
trap 'tmux kill-session -t "$session" 2>/dev/null || true; rm -rf "$work"' EXIT
cp -r "$top/build-win/wine-prefix" "$work/prefix"
mkdir "$work/table"
"$top/build-test/tools/make-sample-table" --records 40 "$work/table" >/dev/null
log="$work/relay.log"
tmux new-session -d -s "$session" -x 81 -y 26 -c "$work/table" \
  "WINEPREFIX=$work/prefix WINEDEBUG=+relay WINEDLLOVERRIDES='mscoree,mshtml=' wine '$exe' 2>'$log'; sleep 5"
shown() { tmux capture-pane -p -t "$session" | grep -q "$1"; }
for _ in $(seq 1 120); do shown "Mod_1" && break; sleep 0.5; done
sleep 2
writes() { grep -c -E 'Call KERNEL32\.(WriteConsoleOutputW|FillConsoleOutput(Character|Attribute)W?|WriteConsoleW)\(' "$log" || true; }
looks() { grep -c 'Call KERNEL32.GetNumberOfConsoleInputEvents(' "$log" || true; }
failed=0
report() {  # report what writes looks limit
  printf '  %-34s %4d console writes (limit %d)  %4d input looks\n' "$1" "$2" "$4" "$3"
  [ "$2" -le "$4" ] || failed=1
}
w=$(writes) l=$(looks)
echo "varneli.exe under wine, 26 x 81 console, counted from the relay trace"
report "first frame" "$w" "$l" 2
step() {  # step "what" key limit
  local w0 l0; w0=$(writes) l0=$(looks)
  tmux send-keys -t "$session" "$2"
  sleep 2
  report "$1" $(( $(writes) - w0 )) $(( $(looks) - l0 )) "$3"
}
step "Up, highlight one row higher" Up 2
step "Down, highlight one row lower" Down 2
tmux send-keys -t "$session" C-PgUp; sleep 2
step "PgDn from the first record" PgDn 2
tmux send-keys -t "$session" Escape; sleep 1
exit "$failed"
