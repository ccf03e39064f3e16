#!/usr/bin/env bash
# Runs the program in a real terminal (tmux), answers its prompts line by line as a learner
# would, and checks what the screen shows: the legible Japanese banner, a whole pass with a slip,
# a Japanese character and an arrow key, the exit; the lesson list and a lesson opened by number.
# Usage: terminal_test.sh PATH-TO-grammar-typing
set -euo pipefail
program=$1
if ! command -v tmux > /dev/null; then
  if [ -n "${GT_REQUIRE_TOOLS:-}" ]; then echo "tmux is not installed" >&2; exit 1; fi
  echo "skipped: tmux is not installed (apt-get install tmux)"
  exit 77
fi
export LANG=C.UTF-8 LC_ALL=C.UTF-8
socket="gt-terminal-test-$$"
session=pass
status_file=$(mktemp)
cleanup() { tmux -L "$socket" kill-server 2>/dev/null || true; rm -f "$status_file"; }
trap cleanup EXIT

tmux -L "$socket" -f /dev/null new-session -d -s "$session" -x 200 -y 50 \
  "'$program'; echo \"exit=\$?\" > '$status_file'; sleep 30"

screen() { tmux -L "$socket" capture-pane -p -t "$session"; }
# Waits until the screen shows the text; fails after about five seconds.
wait_for() {
  for _ in $(seq 50); do
    if screen | grep -qF -- "$1"; then return 0; fi
    sleep 0.1
  done
  echo "terminal never showed: $1" >&2
  screen >&2
  exit 1
}
type_line() { tmux -L "$socket" send-keys -t "$session" -l "$1"; tmux -L "$socket" send-keys -t "$session" Enter; }

wait_for "タイピングをはじめます。"
wait_for "日本語入力(0)、英語入力(1)、日本語英語共用入力(2)の入力"
type_line 0
wait_for "外部文章(i)"
type_line b
wait_for "準備がよければ何かにキーを押してください"
type_line ""
type_line x
wait_for "彼女は月の光を楽しむために電灯を消した。"
wait_for "kanojohatukinohikariwotanoshimutamenidenntouwokeshita."
type_line "kanojohatukinohikariwotanoshimutamenidenntouwokesita."  # "si" for "shi"
type_line "q"
wait_for "q miss"
# The input method left on, then the Left arrow: each one keystroke, one miss, shown legibly.
tmux -L "$socket" send-keys -t "$session" -l "か"
tmux -L "$socket" send-keys -t "$session" Left Enter
wait_for "か miss"
wait_for "全角文字です。日本語入力をオフにして、半角で入力してください。"
wait_for "^[[D miss"
# The row to type is the last line of romaji on the screen; once typed, the next one is the first
# such line that differs from it (the typed line's echo is the same text).
typed=""
for _ in 1 2 3; do
  for _ in $(seq 50); do
    row=$(screen | grep -E '^[a-z0-9.,()[\-]+$' | tail -n 1)
    [ -n "$row" ] && [ "$row" != "$typed" ] && break
    sleep 0.1
  done
  type_line "$row"
  typed=$row
done
wait_for "誤入力数3誤入力数0もう一度、練習しますか？(Y/N)"
type_line n
for _ in $(seq 50); do [ -s "$status_file" ] && break; sleep 0.1; done
grep -qx "exit=0" "$status_file" || { echo "exit status: $(cat "$status_file")" >&2; exit 1; }

# The lesson list as a terminal shows it: numbered, with Japanese labels, two columns of 39 within
# 78 display columns; a lesson's number at the prompt opens it.
tmux -L "$socket" kill-server 2>/dev/null || true
socket="gt-terminal-test-list-$$"
: > "$status_file"
tmux -L "$socket" -f /dev/null new-session -d -s "$session" -x 200 -y 50 \
  "'$program'; echo \"exit=\$?\" > '$status_file'; sleep 30"
wait_for "日本語入力(0)、英語入力(1)、日本語英語共用入力(2)の入力"
type_line 3
wait_for "外部文章(i)"
type_line i
wait_for "準備がよければ何かにキーを押してください"
type_line x
wait_for "ファイル名を入れて下さい。:"
wait_for " passive 受動態"
entries=0
while IFS= read -r line; do
  entries=$((entries + 1))
  width=$(printf '%s' "$line" | wc -L)
  [ "$width" -le 78 ] || { echo "wider than 78 columns: $line" >&2; exit 1; }
  right=$(sed -E 's/^ ?[0-9]+ [a-z0-9-]+ [^ ]+ +//' <<< "$line")
  if [ "$right" != "$line" ]; then
    entries=$((entries + 1))
    left_width=$((width - $(printf '%s' "$right" | wc -L)))
    # A number of one digit is filled out with a blank, which the sed above took.
    if [[ $right =~ ^[0-9][0-9] ]]; then want=39; else want=40; fi
    [ "$left_width" -eq "$want" ] || { echo "second column not at 39: $line" >&2; exit 1; }
  fi
done < <(screen | grep -E '^ ?[0-9]+ [a-z0-9-]+ ')
[ "$entries" -ge 20 ] || { echo "only $entries lessons listed" >&2; screen >&2; exit 1; }
number=$(screen | grep -oE '[0-9]+ passive 受動態' | cut -d' ' -f1)
type_line "$number"
wait_for "この部屋は毎日掃除される。"
wait_for "もう一度、練習しますか？(Y/N)"
type_line n
for _ in $(seq 50); do [ -s "$status_file" ] && break; sleep 0.1; done
grep -qx "exit=0" "$status_file" || { echo "exit status: $(cat "$status_file")" >&2; exit 1; }

# Live practice under a shell's job control: Ctrl-Z hands the terminal back before the program
# stops, fg gives it keys again, Ctrl-C hands it back before the program ends.
# A server of its own: a new session on one still shutting down would find it gone.
tmux -L "$socket" kill-server 2>/dev/null || true
socket="gt-terminal-test-live-$$"
settings=$(mktemp -d)
trap 'cleanup; rm -rf "$settings"' EXIT
export XDG_DATA_HOME="$settings/data"  # live practice keeps the learner's record: not in the home
tmux -L "$socket" -f /dev/null new-session -d -s "$session" -x 200 -y 50 "bash --norc --noprofile -i"
command() { tmux -L "$socket" send-keys -t "$session" -l "$1"; tmux -L "$socket" send-keys -t "$session" Enter; }
same_settings() {
  for _ in $(seq 50); do [ -s "$settings/$1" ] && break; sleep 0.1; done
  cmp -s "$settings/before" "$settings/$1" ||
    { echo "terminal settings $1 differ: $(cat "$settings/before") / $(cat "$settings/$1")" >&2; exit 1; }
}
command "stty -g > '$settings/before'; '$program' --live"
wait_for "日本語入力(0)、英語入力(1)、日本語英語共用入力(2)の入力"
tmux -L "$socket" send-keys -t "$session" 0
wait_for "外部文章(i)"
tmux -L "$socket" send-keys -t "$session" C-z
wait_for "Stopped"
command "stty -g > '$settings/stopped'; fg"
same_settings stopped
tmux -L "$socket" send-keys -t "$session" b  # no Enter: keys again after fg
wait_for "準備がよければ何かにキーを押してください"
tmux -L "$socket" send-keys -t "$session" C-c
command "stty -g > '$settings/after'"
same_settings after
echo "terminal test passed"
