#!/usr/bin/env bash
# The sample table of a package as a new user tries it: copied into a
# folder of one's own, the program started there in a 25 x 80 terminal
# (tmux) shows the sample's first screen (sample_first_screen.txt, compared
# whole), ESC ends it with exit code 0, and the copy is byte for byte the
# sample still.
#
#   check_sample.sh VARNELI ITENS.dbf
set -uo pipefail
program=$(realpath "${1:?usage: check_sample.sh VARNELI ITENS.dbf}")
sample=$(realpath "${2:?usage: check_sample.sh VARNELI ITENS.dbf}")
expected="$(dirname "$0")/sample_first_screen.txt"
work=$(mktemp -d)
socket="$work/tmux"
trap 'tmux -S "$socket" kill-server 2>/dev/null; rm -rf "$work"' EXIT
mkdir "$work/mine"
cp "$sample" "$work/mine/ITENS.dbf"

# tmux runs the command with the user's shell, which for a system user
# such as nobody is one that runs nothing.
SHELL=/bin/sh tmux -S "$socket" -f /dev/null new-session -d -x 80 -y 25 -c "$work/mine" \
  "env TERM=tmux-256color LC_ALL=C.UTF-8 '$program'; echo \$? >'$work/exit'; sleep 60"
screen() { tmux -S "$socket" capture-pane -p -t 0; }
for _ in $(seq 100); do
  [ "$(screen | tail -n 1)" = "$(tail -n 1 "$expected")" ] && break
  sleep 0.1
done
if ! diff -u "$expected" <(screen); then
  echo "the first screen on the sample is not the expected one (above)"
  exit 1
fi
tmux -S "$socket" send-keys Escape
for _ in $(seq 100); do [ -s "$work/exit" ] && break; sleep 0.1; done
code=$(cat "$work/exit" 2>/dev/null)
[ "$code" = 0 ] || { echo "ESC ended the program with exit code '${code}', not 0"; exit 1; }
cmp "$sample" "$work/mine/ITENS.dbf" || { echo "the copy of the sample was changed"; exit 1; }
