#!/usr/bin/env bash
# Set-up and run: installs the packages, builds what the run needs (the
# program, the updater, the local server and the files of the program
# folder; the tests are built by scripts/test.sh), starts the local server on
# 127.0.0.1 and then Velmora. Arguments go to Velmora (for example VLQ for
# the campus edition). The server started here stops once every program of
# the run has ended: Velmora, an updater it started and the Velmora that the
# updater starts again.
#
# VELMORA_ACCOUNT=<account number> gives the desktop edition an account, as
# an installation does: it is written as `Pno` into the system settings
# (SYSTEM_SETTINGS below), which Velmora reads while its setup.set names no
# account.
# VELMORA_DRY_RUN=1 prints the user, the data folder and the commands of the
# run, and does nothing; VELMORA_DRY_RUN_UID=<uid> then stands for the
# caller's user id (tests).
set -euo pipefail
cd "$(dirname "$0")/.."

DRY_RUN="${VELMORA_DRY_RUN:-}"
PROGRAM_FOLDER=build/program
SERVER=build/program/velmora-server
# The port of the build's default server address (VELMORA_DEFAULT_SERVER),
# which every server root of the program points at.
PORT=8750
# The system settings an installation writes for every learner of the machine.
SYSTEM_SETTINGS=/etc/xdg/Orvanta/Velmora.conf
# The account Velmora runs as when root starts it without sudo, with a home
# of its own that keeps the learner's data from one run to the next.
RUN_ACCOUNT=velmora
RUN_ACCOUNT_HOME=/var/lib/velmora
BUILD_TARGETS=(velmora updater velmora-server vm_program_folder)

say() { echo "run.sh: $*"; }
install_program() { cmake --install build --prefix "$1" >/dev/null; }
# A step that changes the machine: printed on a dry run, run otherwise.
step() {
  if [ -n "$DRY_RUN" ]; then
    printf 'run.sh: would run:'
    printf ' %q' "$@"
    printf '\n'
  else
    "$@"
  fi
}

caller_uid="$(id -u)"
if [ -n "$DRY_RUN" ] && [ -n "${VELMORA_DRY_RUN_UID:-}" ]; then caller_uid="$VELMORA_DRY_RUN_UID"; fi
if [ "$caller_uid" -eq 0 ]; then SUDO=(); else SUDO=(sudo); fi

account="${VELMORA_ACCOUNT:-}"
# An account number is digits, written with dashes or blanks at most.
if [ -n "$account" ] && ! [[ "$account" =~ ^[0-9][0-9\ -]*$ ]]; then
  echo "run.sh: VELMORA_ACCOUNT must be an account number (digits), not '$account'" >&2
  exit 2
fi

step bash scripts/install-deps.sh
step bash scripts/build.sh --target "${BUILD_TARGETS[@]}"

# Who runs Velmora. The browser engine's sandbox refuses root, and Velmora
# keeps the sandbox on: as root, Velmora runs as the user who called sudo,
# or else as its own account, made here when it is missing.
user="$(id -un)"
if [ "$caller_uid" != "$(id -u)" ]; then user="${USER:-$user}"; fi
user_home="${HOME:-}"
user_env=()
if [ "$caller_uid" -eq 0 ]; then
  # The caller's own settings of these folders stay with root.
  user_env=(-u TMP -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u XDG_RUNTIME_DIR)
  user="${SUDO_USER:-}"
  if [ -z "$user" ] || [ "$user" = root ]; then
    user="$RUN_ACCOUNT"
    if ! getent passwd "$user" >/dev/null; then
      say "making the account '$user' (home $RUN_ACCOUNT_HOME) to run Velmora."
      step useradd --system --user-group --create-home --home-dir "$RUN_ACCOUNT_HOME" \
        --shell /usr/sbin/nologin "$user"
    fi
  fi
  user_home="$(getent passwd "$user" | cut -d: -f6 || true)"
  [ -n "$user_home" ] || user_home="$RUN_ACCOUNT_HOME"
  if [ "$user" = "$RUN_ACCOUNT" ]; then
    # Its own copy of the program folder, which it may read and which the
    # updater may change.
    step install -d -m 700 -o "$user" -g "$(id -gn "$user" 2>/dev/null || echo "$user")" "$user_home"
    step install_program "$user_home/program"
    step chown -R "$user:" "$user_home/program"
    PROGRAM_FOLDER="$user_home/program"
  fi
  user_env+=(HOME="$user_home")
fi

# Where the learner's data lives: under $TMP when it is a folder of the user
# that nobody else may write into, else under $XDG_DATA_HOME
# (~/.local/share); Velmora keeps it in the folder velmora/ there.
private_folder() {
  [ -n "$1" ] && [ -d "$1" ] && [ ! -L "$1" ] || return 1
  [ "$(stat -c %U "$1")" = "$user" ] || return 1
  case "$(stat -c %A "$1")" in ?????w????|????????w?) return 1 ;; esac
}
if [ "$caller_uid" -ne 0 ] && private_folder "${TMP:-}"; then
  base_folder="$(realpath "$TMP")"
elif [ "$caller_uid" -ne 0 ] && [ -n "${XDG_DATA_HOME:-}" ]; then
  base_folder="$XDG_DATA_HOME"
else
  base_folder="$user_home/.local/share"
fi
say "Velmora runs as '$user'; the learner's data lives in $base_folder/velmora" \
    "(kept when Velmora ends)."

if [ -n "$account" ]; then
  say "the desktop edition's account is $account (Pno in $SYSTEM_SETTINGS);" \
      "Velmora takes it while its setup.set names no account."
  step "${SUDO[@]}" mkdir -p "$(dirname "$SYSTEM_SETTINGS")"
  if [ -n "$DRY_RUN" ]; then
    say "would write Pno=$account into $SYSTEM_SETTINGS"
  else
    settings="$(grep -v '^Pno=' "$SYSTEM_SETTINGS" 2>/dev/null || true)"
    [ -n "$settings" ] || settings="[General]"
    printf '%s\nPno=%s\n' "$settings" "$account" | "${SUDO[@]}" tee "$SYSTEM_SETTINGS" >/dev/null
  fi
  setup_file="$base_folder/velmora/setup.set"
  named="$(sed -n 's/^Pno=\([^\r]*\).*/\1/p' "$setup_file" 2>/dev/null | head -1 || true)"
  if [ -n "$named" ] && [ "$named" != 0 ] && [ "$named" != "$account" ]; then
    say "note: $setup_file already names the account $named, which Velmora keeps."
  fi
fi

as_user=()
if [ "$caller_uid" -eq 0 ]; then as_user=(runuser -u "$user" -- env "${user_env[@]}"); fi

# Velmora, then every program that carries this run's mark: the updater that
# Velmora may start and the Velmora that the updater starts again. Runs as the
# user, inside the display; its exit code is Velmora's.
# shellcheck disable=SC2016
run_and_wait='
  mark=$1; shift
  status=0
  env VELMORA_RUN_MARK="$mark" "$@" || status=$?
  marked() {
    for environ in /proc/[0-9]*/environ; do
      [ "$environ" = "/proc/$$/environ" ] && continue
      grep -qzx "VELMORA_RUN_MARK=$mark" "$environ" 2>/dev/null && return 0
    done
    return 1
  }
  while marked; do sleep 1; done
  exit "$status"'
mark="$$-$RANDOM$RANDOM"

server_pid=
clean_up() {
  if [ -n "$server_pid" ]; then
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
}
trap clean_up EXIT

listening() { (exec 3<>"/dev/tcp/127.0.0.1/$PORT") 2>/dev/null; }
if [ -n "$DRY_RUN" ]; then
  step "$SERVER" --demo --port "$PORT"
elif listening; then
  say "a server already listens on 127.0.0.1:$PORT; Velmora uses it."
else
  "$SERVER" --demo --port "$PORT" &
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
# the README tells how to look at it.
display=()
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  say "no display found; Velmora runs on a virtual X display (xvfb-run)."
  display=(xvfb-run -a -s "-screen 0 1280x800x24")
fi
if [ -n "$DRY_RUN" ]; then
  step "${as_user[@]}" "${display[@]}" "$PROGRAM_FOLDER/velmora" "$@"
  exit 0
fi
status=0
"${as_user[@]}" "${display[@]}" bash -c "$run_and_wait" run "$mark" \
  "$PROGRAM_FOLDER/velmora" "$@" || status=$?
exit "$status"
