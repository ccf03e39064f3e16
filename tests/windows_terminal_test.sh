#!/usr/bin/env bash
# Runs the Windows program under Wine in a real terminal (tmux), where Wine makes a console, and
# checks what the screen shows as a learner would see it: the banner, the category list and a
# sentence legible; a kanji typed in a drill shown as itself with the input-method hint, and a
# character code page 932 cannot hold as 〓; a lesson whose path code page 932 cannot hold
# opened, typed at the prompt; its row typed with a slip, a line at a time, in live practice
# started by grammar-typing-live.cmd where the console takes the ANSI control sequences (the row
# on one line, no miss line), recall practice started by grammar-typing-recall.cmd (the English
# not shown before it is typed, a slip's hint after the wrong key), and live with standard output
# a file (the miss line and the rest).
# (Wine's terminal console passes Ctrl-Z on to no program, so the in-process console tests press
# it instead.)
# Usage: windows_terminal_test.sh EMULATOR PATH-TO-grammar-typing.exe
set -euo pipefail
emulator=$1
program=$2
if ! command -v tmux > /dev/null; then
  if [ -n "${GT_REQUIRE_TOOLS:-}" ]; then echo "tmux is not installed" >&2; exit 1; fi
  echo "skipped: tmux is not installed (apt-get install tmux)"
  exit 77
fi
export LANG=C.UTF-8 LC_ALL=C.UTF-8
# Each start has a tmux server of its own: a new session on a server still shutting down after
# kill-server would find it gone ("server exited unexpectedly").
starts=0
socket="gt-windows-terminal-test-$$-$starts"
session=pass
work=$(mktemp -d)
cleanup() {
  for n in $(seq 0 "$starts"); do tmux -L "gt-windows-terminal-test-$$-$n" kill-server 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# A lesson in a folder whose name code page 932 cannot hold, as C:\Users\José\ would be.
mkdir "$work/José"
printf '%s\n' '彼は医者です。' '; romaji' 'karehaisyadesu.' '; English' 'He is a doctor.' \
  > "$work/José/lesson.txt"
lesson="Z:${work//\//\\}\\José\\lesson.txt"  # Wine's drive Z: is the root

# Starts a command in a fresh terminal wide enough that no line wraps: Wine's console counts a
# Japanese character as one column where the terminal shows two.
start_command() {
  tmux -L "$socket" kill-server 2>/dev/null || true
  starts=$((starts + 1))
  socket="gt-windows-terminal-test-$$-$starts"
  rm -f "$work/status"
  tmux -L "$socket" -f /dev/null new-session -d -s "$session" -x 200 -y 50 \
    "$1; echo \"exit=\$?\" > '$work/status'; sleep 60"
}
start() { start_command "$(printf '%q ' "$emulator" "$program" "$@")"; }
screen() { tmux -L "$socket" capture-pane -p -t "$session"; }
# Waits until the screen shows the text; fails after about `tenths` tenths of a second (Wine
# takes its time to start).
wait_for() {
  local tenths=${2:-100}
  for _ in $(seq "$tenths"); do
    if screen | grep -qF -- "$1"; then return 0; fi
    sleep 0.1
  done
  echo "terminal never showed: $1" >&2
  screen >&2
  exit 1
}
keys() { tmux -L "$socket" send-keys -t "$session" -l "$1"; }
type_line() { keys "$1"; tmux -L "$socket" send-keys -t "$session" Enter; }
ended_cleanly() {
  for _ in $(seq 100); do [ -s "$work/status" ] && break; sleep 0.1; done
  grep -qx "exit=0" "$work/status" || { echo "exit status: $(cat "$work/status" 2>/dev/null)" >&2; exit 1; }
}

# A line at a time: a category's sentences with a kanji and an é typed, then typed right.
start
wait_for "タイピングをはじめます。" 600
wait_for "日本語入力(0)、英語入力(1)、日本語英語共用入力(2)の入力"
type_line 0
wait_for "文法の分野を選択してください？"
wait_for "主語(0),代名詞(1),動詞(2),比較文(3),不定詞(4),時間文(5),譲歩文(6),条件文(7),述語(8),関係詞(9)結果文(a)"
wait_for "否定文(h),外部文章(i)"
type_line b
wait_for "準備がよければ何かにキーを押してください"
type_line x
wait_for "彼女は月の光を楽しむために電灯を消した。"
wait_for "kanojohatukinohikariwotanoshimutamenidenntouwokeshita."
type_line "彼"
wait_for "彼 miss"
wait_for "全角文字です。日本語入力をオフにして、半角で入力してください。"
type_line "é"
wait_for "〓 miss"
# The row to type is the last line of romaji on the screen; once typed, the next one is the first
# such line that differs from it (the typed line's echo is the same text).
typed=""
for _ in 1 2 3 4; do
  for _ in $(seq 100); do
    row=$(screen | grep -E '^[a-z0-9.,()[\-]+$' | tail -n 1)
    [ -n "$row" ] && [ "$row" != "$typed" ] && break
    sleep 0.1
  done
  type_line "$row"
  typed=$row
done
wait_for "誤入力数2誤入力数0もう一度、練習しますか？(Y/N)"
type_line n
ended_cleanly

# A lesson named by a path with é in it, its row typed with a slip. Every run logs to a file with
# a Japanese name, which the command line gives as UTF-16, and the log has the path as it was
# typed; live practice keeps the learner's record, named here so that it is not in Wine's own
# profile.
log="Z:${work//\//\\}\\記録.tsv"
record="Z:${work//\//\\}\\学習記録.tsv"
recall_record="Z:${work//\//\\}\\想起記録.tsv"
lesson_prompts() {
  wait_for "日本語入力(0)、英語入力(1)、日本語英語共用入力(2)の入力" 600
  if [ "$1" = live ]; then keys 0; else type_line 0; fi
  wait_for "外部文章(i)"
  if [ "$1" = live ]; then keys i; else type_line i; fi
  wait_for "準備がよければ何かにキーを押してください"
  if [ "$1" = live ]; then keys x; else type_line x; fi
  wait_for "ファイル名を入れて下さい。:"
  type_line "$lesson"
  wait_for "彼は医者です。"
  wait_for "karehaisyadesu."
}

# A line at a time.
start --log "$log"
lesson_prompts line
type_line "karehqaisyadesu."
wait_for "q miss"
wait_for "誤入力数1誤入力数0もう一度、練習しますか？(Y/N)"
type_line n
ended_cleanly

# Live practice by double-click, grammar-typing-live.cmd, in a console that takes the ANSI control
# sequences: keys taken as they are pressed, the slip shown in the row's own line and counted
# once, no miss line. The command file passes on what follows it.
start_command "$(printf '%q ' "$emulator" cmd /c "$(dirname "$program")/grammar-typing-live.cmd" \
  --log "$log" --record "$record")"
lesson_prompts live
keys "karehqq"
wait_for "karehqaisyadesu."
screen | grep -qF "miss" && { echo "a miss line in the console that redraws" >&2; screen >&2; exit 1; }
keys "aisyadesu."
wait_for "誤入力数1誤入力数0もう一度、練習しますか？(Y/N/M＝間違えた文だけ)"
sleep 0.5
keys n
ended_cleanly

# Recall practice by double-click, grammar-typing-recall.cmd: the English never on the screen
# before it is typed, its line empty (and the Japanese above it kept); a slip shows the rest of the
# word after the wrong key; when complete, the row itself; the recall figures; the record's line
# for the sentence, recalled.
start_command "$(printf '%q ' "$emulator" cmd /c "$(dirname "$program")/grammar-typing-recall.cmd" \
  --record "$recall_record")"
wait_for "日本語入力(0)、英語入力(1)、日本語英語共用入力(2)の入力" 600
keys 1
wait_for "外部文章(i)"
keys i
wait_for "準備がよければ何かにキーを押してください"
keys x
wait_for "ファイル名を入れて下さい。:"
type_line "$lesson"
wait_for "彼は医者です。"
sleep 0.5
screen | grep -qF "He is" && { echo "the English shown before it is typed" >&2; screen >&2; exit 1; }
# A key at a time, as fingers type: Wine's console draws several redraws in one write wrongly.
slowly() {
  local k
  for ((k = 0; k < ${#1}; k++)); do keys "${1:k:1}"; sleep 0.05; done
}
slowly "He is a dx"
wait_for "He is a dxoctor."
screen | grep -qF "miss" && { echo "a miss line in the console that redraws" >&2; screen >&2; exit 1; }
slowly "octor."
wait_for "想起 0/1文　ヒント 1語　ミス 1　時間 0分"
screen | grep -qxF "彼は医者です。" || { echo "the Japanese went" >&2; screen >&2; exit 1; }
screen | grep -qxF "He is a doctor." || { echo "the row after it is typed" >&2; screen >&2; exit 1; }
wait_for "誤入力数0誤入力数1もう一度、練習しますか？(Y/N/M＝間違えた文だけ)"
sleep 0.5
keys n
ended_cleanly

# Live practice with standard output a file, which takes no control sequences: the miss line and
# the rest, as lines.
start_command "$(printf '%q ' "$emulator" "$program" --live --log "$log" --record "$record") > '$work/out'"
shown() { iconv -f CP932 -t UTF-8 "$work/out" 2> /dev/null; }
wait_in_file() {
  for _ in $(seq 600); do
    if shown | grep -qF -- "$1"; then return 0; fi
    sleep 0.1
  done
  echo "the output never showed: $1" >&2
  shown >&2
  exit 1
}
wait_in_file "日本語入力(0)、英語入力(1)、日本語英語共用入力(2)の入力"
keys 0
wait_in_file "外部文章(i)"
keys i
wait_in_file "準備がよければ何かにキーを押してください"
keys x
wait_in_file "ファイル名を入れて下さい。:"
type_line "$lesson"
wait_in_file "karehaisyadesu."
keys "karehqq"
# Each wrong key its miss line and the rest; the two one slip.
for _ in $(seq 100); do [ "$(shown | grep -c 'q miss')" = 2 ] && break; sleep 0.1; done
[ "$(shown | grep -c 'q miss')" = 2 ] || { echo "two miss lines expected" >&2; shown >&2; exit 1; }
keys "aisyadesu."
wait_in_file "誤入力数1誤入力数0もう一度、練習しますか？(Y/N/M＝間違えた文だけ)"
sleep 0.5
keys n
ended_cleanly
header=$'date\tmode\tcategory\tpass\tsentences\tromaji_misses\tenglish_misses\tkeys\tseconds\tkeys_per_minute\taccuracy'
[ "$(head -n 1 "$work/記録.tsv")" = $'\xEF\xBB\xBF'"$header" ] ||
  { echo "the log does not begin with a byte-order mark and its header:" >&2; cat -A "$work/記録.tsv" >&2; exit 1; }
[ "$(grep -cF $'\t0\ti '"$lesson"$'\twhole\t1\t1\t0\t15\t' "$work/記録.tsv")" = 3 ] ||
  { echo "the log does not name the lesson as typed, once a run:" >&2; cat "$work/記録.tsv" >&2; exit 1; }
[ "$(head -c 23 "$work/学習記録.tsv")" = $'\xEF\xBB\xBF'$'date\tpass_start\tpass' ] ||
  { echo "the record does not begin with a byte-order mark and its header:" >&2; cat -A "$work/学習記録.tsv" >&2; exit 1; }
[ "$(grep -cF $'\tlesson.txt\t1\t彼は医者です。\t' "$work/学習記録.tsv")" = 2 ] &&
  [ "$(grep -cF $'\t'"$lesson" "$work/学習記録.tsv")" = 2 ] ||
  { echo "the record has no line a live run for the sentence, with the lesson's full path:" >&2; cat "$work/学習記録.tsv" >&2; exit 1; }
[ "$(grep -cF $'\twhole\t1\trecall\tlive\tlesson.txt\t1\t彼は医者です。\t' "$work/想起記録.tsv")" = 1 ] ||
  { echo "the record has no line for the sentence recalled:" >&2; cat "$work/想起記録.tsv" >&2; exit 1; }
echo "Windows terminal test passed"
