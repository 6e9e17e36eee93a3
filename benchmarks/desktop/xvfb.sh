# shellcheck shell=bash disable=SC2034 # sets variables for the script that sources it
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

# xvfb_session NAME: a work folder /tmp/glimmoto-NAME-XXXXXX in $work and an X server of our own
# (start_xvfb) in it, both gone when the script exits; exits 2 when Xvfb is missing.
xvfb_session() {
  command -v Xvfb >/dev/null || { echo "Xvfb is missing: run scripts/install-deps.sh" >&2; exit 2; }
  work=$(mktemp -d "/tmp/glimmoto-$1-XXXXXX")
  xvfb_pid=
  trap xvfb_cleanup EXIT
  start_xvfb "$work" || exit 1
}
xvfb_cleanup() {
  if [[ -n $xvfb_pid ]]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
