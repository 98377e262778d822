#!/usr/bin/env bash
# Set-up and run: installs the packages, builds, starts the local server on
# 127.0.0.1 and then Velmora. Arguments go to Velmora (for example VLQ for
# the campus edition). The server started here stops when Velmora ends.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh

PROGRAM_FOLDER=build/program
# The port of the build's default server address (VELMORA_DEFAULT_SERVER),
# which every server root of the program points at.
PORT=8750

listening() { (exec 3<>"/dev/tcp/127.0.0.1/$PORT") 2>/dev/null; }

server_pid=
stop_server() {
  if [ -n "$server_pid" ]; then
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
}
trap stop_server EXIT

if listening; then
  echo "run.sh: a server already listens on 127.0.0.1:$PORT; Velmora uses it."
else
  "$PROGRAM_FOLDER/velmora-server" --demo --port "$PORT" &
  server_pid=$!
  for _ in $(seq 100); do
    listening && break
    kill -0 "$server_pid" 2>/dev/null || { echo "run.sh: the local server did not start" >&2; exit 1; }
    sleep 0.1
  done
  listening || { echo "run.sh: the local server does not answer on port $PORT" >&2; exit 1; }
fi

# Velmora places its own windows on X11. A machine without any display (a
# fresh server, a container) gets a virtual one, so the command still works;
# see the README for how to look at it.
status=0
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run.sh: no display found; Velmora runs on a virtual X display (xvfb-run)."
  xvfb-run -a -s "-screen 0 1280x800x24" "$PROGRAM_FOLDER/velmora" "$@" || status=$?
else
  "$PROGRAM_FOLDER/velmora" "$@" || status=$?
fi
exit "$status"
