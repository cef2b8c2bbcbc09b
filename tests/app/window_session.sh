# Sourced by the window scripts: a virtual X server of its own for one game run, stopped (with the
# game) when the script ends, and helpers that read the game's log. Expects `script`, `program` and
# `work` to be set; leaves DISPLAY pointing at the server and `game` for the game's process id.
mkdir -p "$work/data"

Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
game=
finish() {
  [ -n "$game" ] && kill -TERM "$game" 2>/dev/null && wait "$game"
  kill "$xvfb" 2>/dev/null
  wait "$xvfb" 2>/dev/null
}
trap finish EXIT
fail() { echo "$script: $*"; exit 1; }

for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "the virtual X server did not start"
export DISPLAY=":$(head -n1 "$work/display")"

# Waits until the game's log has a line with the text (at most 30 s).
wait_log() {
  for _ in $(seq 300); do grep -q "$1" "$work/game.log" && return 0; sleep 0.1; done
  fail "no '$1' in the game's log"
}
# The log lines with the text, counted.
count_log() { grep -c "$1" "$work/game.log"; }

# The game's window, focused; fails when none opens within 30 s.
game_window() {
  window=$(timeout 30 xdotool search --sync --name '^Axestorm$' | head -n1)
  [ -n "$window" ] || fail "no game window"
  xdotool windowfocus --sync "$window" 2>/dev/null || true
}

# Ends the game as a window manager would and checks that it exits cleanly.
end_game() {
  kill -TERM "$game"
  wait "$game"
  local status=$?
  game=
  [ "$status" -eq 0 ] || fail "the game ended with $status"
  echo "$script: done"
}
