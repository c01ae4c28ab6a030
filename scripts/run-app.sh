#!/usr/bin/env bash
# Plays the app locally: starts the stand-in game server in demo mode on a free port, then the app
# against it, in a window (headless when there is no display). The server stops when the app exits.
# Usage: scripts/run-app.sh <karuvel binary> [app options...]
set -euo pipefail
app=$1; shift
root=$(cd "$(dirname "$0")/.." && pwd)

# The server exits when its stdin closes: the pipe from this shell's coprocess is that stdin.
coproc SERVER { exec node "$root/tests/standin-server/server.js" --demo --exit-on-stdin-close; }
server_pid=$SERVER_PID
server_in=${SERVER[1]}
stop_server() {
    exec {server_in}>&- 2>/dev/null || true
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
}
trap stop_server EXIT

port=""
while IFS= read -r -t 20 line <&"${SERVER[0]}"; do
    if [[ $line =~ ^LISTENING\ ([0-9]+)$ ]]; then port=${BASH_REMATCH[1]}; break; fi
done
if [[ -z $port ]]; then
    echo "run-app: the stand-in server did not start" >&2
    exit 1
fi
echo "run-app: stand-in server on port $port"

mode=()
if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
    echo "run-app: no display, running headless"
    mode=(--headless)
fi
"$app" "${mode[@]}" --server-url "http://127.0.0.1:$port" "$@"
