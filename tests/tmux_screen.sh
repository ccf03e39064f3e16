# What the terminal tests share, sourced by them: tmux (skipped without it, unless the run asks
# for every tool), a shell in a terminal of 80x24 that takes the ANSI control sequences, keys typed
# at it, and its screen read back. The sourcing test sets `session`, `socket_prefix` and, where a
# pause should follow typed keys, `pause_after_keys`; its EXIT trap calls stop_shells.
if ! command -v tmux > /dev/null; then
  if [ -n "${GT_REQUIRE_TOOLS:-}" ]; then echo "tmux is not installed" >&2; exit 1; fi
  echo "skipped: tmux is not installed (apt-get install tmux)"
  exit 77
fi
export LANG=C.UTF-8 LC_ALL=C.UTF-8
starts=0
socket=""

# An interactive shell in a fresh terminal (a server of its own each time: a new session on one
# still shutting down would find it gone).
start_shell() {
  starts=$((starts + 1))
  socket="$socket_prefix-$$-$starts"
  tmux -L "$socket" -f /dev/null new-session -d -s "$session" -x 80 -y 24 \
    "env PS1='$ ' bash --norc --noprofile -i"
  tmux -L "$socket" set-option -t "$session" status off > /dev/null
}
stop_shells() {
  for n in $(seq 1 "$starts"); do tmux -L "$socket_prefix-$$-$n" kill-server 2>/dev/null || true; done
}
screen() { tmux -L "$socket" capture-pane -p -t "$session"; }
# The screen with its attributes, as control sequences (ESC written as \e).
looks() { tmux -L "$socket" capture-pane -p -e -t "$session" | sed 's/\x1b/\\e/g'; }
cursor() { tmux -L "$socket" display-message -p -t "$session" '#{cursor_x} #{cursor_y}'; }
fail() { echo "$1" >&2; screen >&2; exit 1; }
# Waits until the screen shows the text; fails after about five seconds.
wait_for() {
  for _ in $(seq 50); do
    if screen | grep -qF -- "$1"; then return 0; fi
    sleep 0.1
  done
  fail "terminal never showed: $1"
}
# Each key on its own, a little apart, as fingers type.
slowly() {
  local text=$1 k
  for ((k = 0; k < ${#text}; k++)); do
    tmux -L "$socket" send-keys -t "$session" -l "${text:k:1}"
    sleep 0.02
  done
  sleep "${pause_after_keys:-0}"
}
command() { tmux -L "$socket" send-keys -t "$session" -l "$1"; tmux -L "$socket" send-keys -t "$session" Enter; }
# The screen line that shows the row being typed, the one the cursor is on, and the lines next to
# it.
line_at() { screen | sed -n "$(($(cursor | cut -d' ' -f2) + 1 + $1))p"; }
row_line() { line_at 0; }
# Waits for the shell's prompt, alone on the cursor's line: the program has ended.
wait_for_shell() {
  for _ in $(seq 50); do
    [ "$(row_line)" = "\$" ] && return 0
    sleep 0.1
  done
  fail "the shell's prompt never came back"
}
