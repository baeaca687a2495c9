#!/usr/bin/env bash
# Runs a test command on a display of its own: a fresh Xvfb server picks a free display
# number itself (-displayfd), so parallel tests never race for one, and Qt draws through
# the real X platform (xcb), where selections, clipped captions and pressed buttons show.
set -euo pipefail
fifo=$(mktemp -u)
mkfifo "$fifo"
Xvfb -displayfd 4 -screen 0 1280x1024x24 -nolisten tcp 4>"$fifo" 2>/dev/null &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -f "$fifo"' EXIT
read -r display <"$fifo"
export DISPLAY=":$display" QT_QPA_PLATFORM=xcb
"$@"
