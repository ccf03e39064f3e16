#!/usr/bin/env bash
# Live practice on a real terminal that takes the ANSI control sequences (tmux, 80×24), typed at
# one key at a time as a learner would, and the screen read back: keys a prompt does not take,
# one slip for a dropped letter and the row typed on, the row on one line with the Japanese in
# view, the input method left on, Ctrl-S mid-row, Ctrl-Z and fg under an interactive shell (the
# sentence and the row drawn again, the stop not counted beyond ten seconds), a row longer than
# the terminal scrolled sideways without wrapping, also after a resize, and the terminal handed
# back as it was.
# Usage: live_screen_test.sh PATH-TO-grammar-typing
set -euo pipefail
program=$1
session=live
socket_prefix=gt-live-screen-test
source "$(dirname "$0")/tmux_screen.sh"
work=$(mktemp -d)
export XDG_DATA_HOME="$work/data"  # live practice keeps the learner's record: not in the home
cleanup() {
  stop_shells
  rm -rf "$work"
}
trap cleanup EXIT

# Keys that come together, as a burst of fast typing does.
burst() { tmux -L "$socket" send-keys -t "$session" -l "$1"; }
# A key name (Enter, Escape, C-s) as such.
key() { tmux -L "$socket" send-keys -t "$session" "$1"; sleep 0.05; }
now() { date +%s.%N; }

# ---- A pass over key b, a slip in each of its four sentences, as a learner makes them.
start_shell
command "stty -g > '$work/before'; TERM=xterm-256color '$program' --live --log '$work/log.tsv'"
wait_for "日本語入力(0)、英語入力(1)、日本語英語共用入力(2)の入力"
# Keys the prompts do not take: each answered with the keys they do, the prompt again.
slowly 5
wait_for "0、1、2 のどれかのキーを押してください。"
key Escape
key Up
[ "$(screen | grep -cF '0、1、2 のどれかのキーを押してください。')" = 3 ] || fail "three keys refused at the mode prompt"
slowly 0
wait_for "外部文章(i)"
slowly z
wait_for "0～9、a～i のどれかのキーを押してください。"
slowly B  # a category key in upper case is its key
wait_for "準備がよければ何かにキーを押してください"
key Enter
wait_for "彼女は月の光を楽しむために電灯を消した。"
started=$(now)
# A dropped letter, the row typed on regardless: one slip, no line added, the Japanese in view.
slowly "kanojohatukinohikari"
slowly "otanoshimutamenidenntou"
screen | grep -qF "miss" && fail "a wrong key added a miss line"
[ "$(line_at -1)" = "彼女は月の光を楽しむために電灯を消した。" ] || fail "the Japanese went out of view"
[ "$(row_line)" = "kanojohatukinohikariuwotanoshimutamenidenntouwokeshita." ] ||
  fail "the row line after the slip: $(row_line)"
burst "wotanoshimutamenidenntouwokeshita."
wait_for "子どもたちにも読めるように、彼は易しい英語で本を書いた。"
# The input method left on: a word of full-width letters is one slip, and the hint comes once,
# on a line of its own above the row.
slowly "kodomo"
tmux -L "$socket" send-keys -t "$session" -l "ｔａｔｈｉ"
wait_for "全角文字です。日本語入力をオフにして、半角で入力してください。"
burst "tathinimoyomeruyouni,karehayasashiieigodehonnwokaita."
wait_for "列車に乗り遅れないように、彼は急いで駅へ向かった。"
# Ctrl-S is a key like any other: a slip, and the row goes on.
slowly "ressyani"
key C-s
burst "noriokurenaiyouni,karehaisoideekihemukatta."
wait_for "彼女は留学するためにお金をためている。"
# Ctrl-Z and fg under the shell: the sentence and the row as typed come back, and the stop counts
# ten seconds at the most.
slowly "kanojoharyuu"
stopped=$(now)
key C-z
wait_for "Stopped"
sleep 12
command "fg"
continued=$(now)
for _ in $(seq 50); do [ "$(row_line)" = "kanojoharyuugakusurutameniokanewotameteiru." ] && break; sleep 0.1; done
[ "$(row_line)" = "kanojoharyuugakusurutameniokanewotameteiru." ] || fail "the row is not drawn again after fg"
[ "$(line_at -1)" = "彼女は留学するためにお金をためている。" ] || fail "the sentence is not drawn again after fg"
slowly "Qgaku"
burst "surutameniokanewotameteiru."
ended=$(now)
wait_for "誤入力数4誤入力数0もう一度、練習しますか？(Y/N/M＝間違えた文だけ)"
# 4 sentences, each on its own lines: the screen scrolled, and no line wrapped.
screen | grep -qF "時間 0分" || fail "the figures line"
sleep 0.5
slowly n
wait_for_shell
command "stty -g > '$work/after'"
for _ in $(seq 50); do [ -s "$work/after" ] && break; sleep 0.1; done
cmp -s "$work/before" "$work/after" || fail "the terminal is not handed back as it was"
# The time in the log, in tenths: the keys' own time, and the stop as ten seconds.
seconds=$(tail -n 1 "$work/log.tsv" | cut -f9)
awk -v s="$seconds" -v a="$started" -v b="$stopped" -v c="$continued" -v d="$ended" \
  'BEGIN { typing = (b - a) + (d - c); exit !(s >= 10 && s <= typing + 10.5) }' ||
  fail "the pass took $seconds s, the keys $(awk -v a="$started" -v b="$stopped" -v c="$continued" -v d="$ended" 'BEGIN { print (b - a) + (d - c) }') s and the stop 12 s"

# ---- A row longer than the terminal: a window of it, scrolled sideways, never wrapped.
long=""
for _ in $(seq 5); do long+="kakikukekosasisuseso"; done
long=${long:0:99}
printf '%s\n' "長い文です。" "; romaji" "$long" "; English" "A long one." > "$work/long.txt"
command "TERM=xterm '$program' --live"
wait_for "日本語入力(0)、英語入力(1)、日本語英語共用入力(2)の入力"
slowly 0i
wait_for "準備がよければ何かにキーを押してください"
key Enter
wait_for "ファイル名を入れて下さい。:"
command "$work/long.txt"
wait_for "長い文です。"
check_window() {
  local columns=$1 line below
  line=$(row_line)
  below=$(screen | sed -n "$(($(cursor | cut -d' ' -f2) + 2))p")
  [ "${#line}" -le $((columns - 1)) ] || fail "the row line is ${#line} columns wide on $columns"
  [ -z "$below" ] || fail "the row line wrapped: $below"
  [[ "$long" == *"$line"* ]] || fail "the row line is no part of the row: $line"
}
slowly "${long:0:10}"
burst "${long:10:60}"
sleep 0.2
check_window 80
[[ "$(row_line)" == *"${long:70:19}"* ]] || fail "the row ahead of the cursor is out of view"
tmux -L "$socket" resize-window -t "$session" -x 60 -y 24
sleep 0.2
slowly "${long:70:5}"
check_window 60
burst "${long:75}"
wait_for "もう一度、練習しますか？(Y/N)"
sleep 0.5
slowly n
wait_for_shell
echo "live screen test passed"
