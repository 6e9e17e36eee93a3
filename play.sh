#!/usr/bin/env bash
# Builds Glimmoto and starts it: a window where there is a display, otherwise the autoplay bot
# plays off screen and saves pictures. Extra arguments go to the game (./play.sh --help).
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps.sh

# --web [--port N]: build the page and serve it on this machine only.
if [[ "${1:-}" == "--web" ]]; then
  shift
  port=8080
  while (($#)); do
    case $1 in
      --port) port=${2:?--port needs a number}; shift 2 ;;
      --port=*) port=${1#--port=}; shift ;;
      *) echo "play.sh --web: unknown option $1 (only --port N)" >&2; exit 2 ;;
    esac
  done
  [[ $port =~ ^[0-9]+$ ]] && ((port > 0 && port < 65536)) || { echo "play.sh --web: bad port $port" >&2; exit 2; }
  ./scripts/web/build.sh
  echo "Open http://127.0.0.1:${port}/ in a browser to play (Ctrl-C stops the server)."
  exec node scripts/web/serve.mjs build/web/web "$port" 127.0.0.1
fi

./scripts/build-game.sh

game=./build/release/bin/glimmoto

play_headless() {
  local shots="${XDG_DATA_HOME:-$HOME/.local/share}/glimmoto/screenshots"
  [[ "${XDG_DATA_HOME:-/}" == /* ]] || shots="$HOME/.local/share/glimmoto/screenshots"
  echo "$1: the bot plays headless, pictures go to $shots"
  shift
  local status=0
  # Ten minutes of game time at most, whatever the bot does.
  "$game" --headless --frames 36000 --screenshots "$shots" "$@" || status=$?
  echo "Screenshots of the run: $shots"
  exit $status
}

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  play_headless "No display found (DISPLAY and WAYLAND_DISPLAY are empty)" "$@"
fi
status=0
"$game" "$@" || status=$?
# 1: no display the game could open a window on (a stale DISPLAY, say); it said why.
if ((status == 1)); then
  play_headless "No usable display" "$@"
fi
exit $status
