#!/usr/bin/env bash
# Recall practice on a real terminal that takes the ANSI control sequences (tmux, 80×24), typed at
# one key at a time as a learner would, and the screen read back with its attributes: the English
# row never on the screen before it is typed; a wrong key showing the rest of the word, dimmed, for
# one slip; Tab showing it for none; the third slip showing the whole rest; the row itself after
# it with the words given underlined; the figures line's counts; and the terminal handed back.
# Usage: recall_screen_test.sh PATH-TO-grammar-typing
set -euo pipefail
program=$1
session=recall
socket_prefix=gt-recall-screen-test
pause_after_keys=0.1  # the hint or the row drawn before the screen is read
source "$(dirname "$0")/tmux_screen.sh"
work=$(mktemp -d)
export XDG_DATA_HOME="$work/data"  # recall practice keeps the learner's record: not in the home
cleanup() {
  stop_shells
  rm -rf "$work"
}
trap cleanup EXIT

start_shell
burst() { tmux -L "$socket" send-keys -t "$session" -l "$1"; sleep 0.2; }
key() { tmux -L "$socket" send-keys -t "$session" "$1"; sleep 0.2; }
# Whether the cursor's line (with attributes) shows `text` dimmed, or underlined: an SGR sequence
# with a 2 (or a 4) among its parameters, then other sequences perhaps, then the text.
styled() {
  local code=$1 text=$2 line
  line=$(looks | sed -n "$(($(cursor | cut -d' ' -f2) + 1 + ${3:-0}))p")
  printf '%s\n' "$line" | grep -qP "\\\\e\\[([0-9;]*;)?$code(;[0-9;]*)?m(\\\\e\\[[0-9;]*m)*\\Q$text\\E"
}

command "stty -g > '$work/before'; TERM=xterm-256color '$program' --recall"
wait_for "日本語入力(0)、英語入力(1)、日本語英語共用入力(2)の入力"
slowly 1b
wait_for "準備がよければ何かにキーを押してください"
key Enter
wait_for "英文を思い出して入力してください。Tab：ヒント（ミスなし）　Esc：答えを表示"
wait_for "彼女は月の光を楽しむために電灯を消した。"
[ -z "$(row_line)" ] || fail "the English line is not empty before it is typed: $(row_line)"
# A wrong key: the rest of the word, dimmed, and nothing more of the row.
slowly "She turned off the"
slowly "x"
[ "$(row_line)" = "She turned off thex lights" ] || fail "a slip's hint: $(row_line)"
styled 2 " lights" || fail "the hint is not dimmed: $(looks | grep lights)"
screen | grep -qF "moonlight" && fail "the row shown before it is typed"
[ "$(line_at -1)" = "彼女は月の光を楽しむために電灯を消した。" ] || fail "the Japanese went out of view"
slowly " lights so as to enjoy the moonlight."
wait_for "子どもたちにも読めるように、彼は易しい英語で本を書いた。"
[ "$(line_at -3)" = "She turned off the lights so as to enjoy the moonlight." ] ||
  fail "the row after it is typed: $(line_at -3)"
styled 4 "lights" -3 || fail "the word given is not underlined: $(looks | grep moonlight)"
styled 4 "She" -3 && fail "a word recalled is underlined"
# Tab: the hint without a slip.
key Tab
[ "$(row_line)" = "He" ] || fail "Tab's hint: $(row_line)"
styled 2 "He" || fail "Tab's hint is not dimmed"
burst "He wrote a book in easy English so that even children could read it."
wait_for "列車に乗り遅れないように、彼は急いで駅へ向かった。"
# Three slips: the third shows the whole rest, plain.
slowly "He q"
[ "$(row_line)" = "He qhurried" ] || fail "the first slip: $(row_line)"
slowly "hurried to w"
[ "$(row_line)" = "He hurried to wthe" ] || fail "the second slip: $(row_line)"
slowly "the z"
[ "$(row_line)" = "He hurried to the zstation lest he should miss the train." ] ||
  fail "the third slip: $(row_line)"
styled 2 "station" && fail "the rest given is dimmed as a hint"
burst "station lest he should miss the train."
wait_for "彼女は留学するためにお金をためている。"
# Esc: the whole rest, for no slip.
key Escape
[ "$(row_line)" = "She is saving money in order to study abroad." ] || fail "Esc: $(row_line)"
burst "She is saving money in order to study abroad."
# Words given: one in the first row, one in the second, nine in the third (two hints and a rest
# of seven) and all nine of the fourth; one slip in the first row and three in the third.
wait_for "想起 0/4文　ヒント 20語　ミス 4　時間 0分"
wait_for "誤入力数0誤入力数4もう一度、練習しますか？(Y/N/M＝間違えた文だけ)"
screen | grep -qF "He [hurried]" && fail "brackets on a screen that underlines"
sleep 0.5
slowly n
wait_for_shell
command "stty -g > '$work/after'"
for _ in $(seq 50); do [ -s "$work/after" ] && break; sleep 0.1; done
cmp -s "$work/before" "$work/after" || fail "the terminal is not handed back as it was"
echo "recall screen test passed"
