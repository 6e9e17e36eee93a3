# Sourced by the desktop timing scripts. start_xvfb DIR starts an X server of our own on a free
# display number (its number written to DIR/display), sets xvfb_pid for the caller's cleanup and
# xvfb_display to ":N"; fails when the server does not come up.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$1/display" >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do [[ -s $1/display ]] && break; sleep 0.1; done
  [[ -s $1/display ]] || { echo "Xvfb did not start" >&2; return 1; }
  xvfb_display=":$(head -1 "$1/display")"
}
