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
run_folder=
clean_up() {
  if [ -n "$server_pid" ]; then
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
  if [ -n "$run_folder" ]; then rm -rf "$run_folder"; fi
}
trap clean_up EXIT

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

# The browser engine's sandbox refuses root, and Velmora keeps the sandbox on:
# as root, Velmora runs as the user who called sudo, or else as `nobody`
# with the program folder installed where that user can read it and a
# scratch data folder that is removed afterwards.
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  user="${SUDO_USER:-}"
  # The user's own settings of these folders stay with root.
  user_env=(-u TMP -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u XDG_RUNTIME_DIR)
  if [ -z "$user" ] || [ "$user" = root ]; then
    user=nobody
    run_folder=$(mktemp -d /tmp/velmora-run.XXXXXX)
    chmod 755 "$run_folder"
    cmake --install build --prefix "$run_folder/program" >/dev/null
    PROGRAM_FOLDER="$run_folder/program"
    home="$run_folder/data"
    mkdir -m 700 "$home"
    chown "$user" "$home"
    user_env+=(HOME="$home" XDG_RUNTIME_DIR="$home")
    echo "run.sh: Velmora does not run as root; it runs as '$user' with its data in $home" \
         "(removed when it ends)."
  else
    user_env+=(HOME="$(getent passwd "$user" | cut -d: -f6)")
    echo "run.sh: Velmora does not run as root; it runs as '$user'."
  fi
  as_user=(runuser -u "$user" -- env "${user_env[@]}")
fi

# Velmora places its own windows on X11. A machine without any display (a
# fresh server, a container) gets a virtual one, so the command still works;
# the README tells how to look at it.
status=0
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run.sh: no display found; Velmora runs on a virtual X display (xvfb-run)."
  "${as_user[@]}" xvfb-run -a -s "-screen 0 1280x800x24" "$PROGRAM_FOLDER/velmora" "$@" \
    || status=$?
else
  "${as_user[@]}" "$PROGRAM_FOLDER/velmora" "$@" || status=$?
fi
exit "$status"
