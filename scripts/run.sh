#!/usr/bin/env bash
# Set-up and run: installs the packages, builds what the run needs (the
# program, the updater, the local server and the files of the program
# folder; the tests are built by scripts/test.sh), starts the local server on
# 127.0.0.1 and then Velmora, pointed at that server. Arguments go to Velmora
# (for example VLQ for the campus edition). The server started here stops
# once every program of the run has ended: Velmora, an updater it started and
# the Velmora that the updater starts again.
#
# Velmora talks only to a server of this user: the one started here, on port
# 8750 when it is free and on another free port when another program holds
# 8750, or a Velmora server of this user that already listens on 8750 (it
# answers the reachability page). Records, passwords and the pages whose
# links Velmora obeys never go to another user's program.
#
# Started with sudo, the run builds, serves and runs Velmora as the user who
# called sudo, with that user's data; root is used only to install packages.
# Started as root without sudo, Velmora runs as its own account `velmora`.
#
# The run prints the display Velmora is on and its Xauthority file: a
# screenshot from another shell is
#   DISPLAY=<display> XAUTHORITY=<file> import -window root shot.png
#
# VELMORA_ACCOUNT=<account number> gives the desktop edition an account: it
# is written as `Pno` into the user's own settings (~/.config/Orvanta/
# Velmora.conf), which Velmora reads while its setup.set names no account.
# Nothing is written for the other users of the machine.
# VELMORA_DRY_RUN=1 prints the user, the data folder and the commands of the
# run, and does nothing; VELMORA_DRY_RUN_UID=<uid> then stands for the
# caller's user id and VELMORA_DRY_RUN_PORT=<port> for the server's port
# (tests; see scripts/install-deps.sh for its own).
set -euo pipefail
cd "$(dirname "$0")/.."

DRY_RUN="${VELMORA_DRY_RUN:-}"
PROGRAM_FOLDER=build/program
SERVER=build/program/velmora-server
# The port the run's server takes when it is free (the port of the build's
# default server address, VELMORA_DEFAULT_SERVER).
PORT=8750
# The user's own settings, below the user's configuration folder; Velmora
# reads them before the machine's (/etc/xdg/Orvanta/Velmora.conf).
USER_SETTINGS=Orvanta/Velmora.conf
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
if [ -n "$DRY_RUN" ] && [ -n "${VELMORA_DRY_RUN_PORT:-}" ]; then PORT="$VELMORA_DRY_RUN_PORT"; fi

account="${VELMORA_ACCOUNT:-}"
# An account number is digits, written with dashes or blanks at most.
if [ -n "$account" ] && ! [[ "$account" =~ ^[0-9][0-9\ -]*$ ]]; then
  echo "run.sh: VELMORA_ACCOUNT must be an account number (digits), not '$account'" >&2
  exit 2
fi

# Who builds: the caller, or under sudo the user who called it, so that the
# checkout's build stays that user's.
build_user=
if [ "$caller_uid" -eq 0 ] && [ -n "${SUDO_USER:-}" ] && [ "$SUDO_USER" != root ]; then
  build_user="$SUDO_USER"
fi
as_builder=()
if [ -n "$build_user" ]; then
  build_home="$(getent passwd "$build_user" | cut -d: -f6 || true)"
  as_builder=(runuser -u "$build_user" -- env -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u XDG_CACHE_HOME
    HOME="${build_home:-/nonexistent}")
fi
# The checks below run as the builder too (root may write anything).
as_builder_check=()
if [ "$(id -u)" -eq 0 ]; then as_builder_check=("${as_builder[@]}"); fi

# A build folder that the builder cannot write (left by a run as root, for
# example), or a checkout where it cannot make one, would end the build in a
# wall of "Permission denied" or a bare CMake error.
if [ -d build ]; then
  foreign="$("${as_builder_check[@]}" find build ! -writable -print -quit 2>/dev/null || true)"
  if [ -n "$foreign" ]; then
    {
      echo "run.sh: the build folder $(pwd)/build is not this user's to write:" \
        "$(pwd)/$foreign belongs to $(stat -c %U "$foreign" 2>/dev/null || echo 'another user')" \
        "(left by a run as that user)."
      echo "run.sh: remove it as its owner (for example as root: rm -rf $(pwd)/build)" \
        "or use a checkout of your own, then run bash scripts/run.sh again."
    } >&2
    exit 1
  fi
elif ! "${as_builder_check[@]}" test -w . 2>/dev/null; then
  {
    echo "run.sh: the checkout $(pwd) is not this user's to write: its build folder" \
      "cannot be made there ($(pwd) belongs to $(stat -c %U . 2>/dev/null || echo 'another user'))."
    echo "run.sh: ask its owner to build it (bash scripts/run.sh as that user)" \
      "or use a checkout of your own (git clone $(pwd) ~/velmora)," \
      "then run bash scripts/run.sh again."
  } >&2
  exit 1
fi

# Installs what is missing, or stops with the command an administrator runs.
bash scripts/install-deps.sh
step "${as_builder[@]}" bash scripts/build.sh --target "${BUILD_TARGETS[@]}"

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

as_user=()
if [ "$caller_uid" -eq 0 ]; then as_user=(runuser -u "$user" -- env "${user_env[@]}"); fi

# write_account <settings file> <account>: Pno becomes the account in the
# general section of the file, private to its user; every other line stays.
write_account() {
  local file="$1" account="$2" old=/dev/null
  umask 077
  mkdir -p "$(dirname "$file")"
  [ -f "$file" ] && old="$file"
  awk -v pno="$account" '
    BEGIN { general = 1 }
    /^\[/ { general = ($0 == "[General]"); if (general) next }
    general { if ($0 !~ /^Pno=/) kept = kept $0 "\n"; next }
    { rest = rest $0 "\n" }
    END { printf "[General]\nPno=%s\n%s%s", pno, kept, rest }' "$old" >"$file.new"
  mv "$file.new" "$file"
}

if [ -n "$account" ]; then
  # Velmora's user reads its own configuration folder: XDG_CONFIG_HOME when
  # the caller set one for itself, else ~/.config.
  config_home="$user_home/.config"
  if [ "$caller_uid" -ne 0 ] && [ -n "${XDG_CONFIG_HOME:-}" ]; then config_home="$XDG_CONFIG_HOME"; fi
  settings_file="$config_home/$USER_SETTINGS"
  say "the desktop edition's account is $account (Pno in $settings_file, the settings of" \
      "'$user' alone); Velmora takes it while its setup.set names no account."
  if [ -n "$DRY_RUN" ]; then
    say "would write Pno=$account into $settings_file"
  else
    # Written as the user (root's run writes as the account it runs).
    "${as_user[@]}" bash -c "$(declare -f write_account); write_account \"\$@\"" \
      write-account "$settings_file" "$account"
  fi
  setup_file="$base_folder/velmora/setup.set"
  named="$(sed -n 's/^Pno=\([^\r]*\).*/\1/p' "$setup_file" 2>/dev/null | head -1 || true)"
  if [ -n "$named" ] && [ "$named" != 0 ] && [ "$named" != "$account" ]; then
    say "note: $setup_file already names the account $named, which Velmora keeps."
  fi
fi

# Velmora, then every program that carries this run's mark: the updater that
# Velmora may start and the Velmora that the updater starts again. Runs as the
# user, inside the display; its exit code is Velmora's.
# shellcheck disable=SC2016
run_and_wait='
  mark=$1; shift
  if [ -n "${DISPLAY:-}" ]; then
    xauthority="${XAUTHORITY:-$HOME/.Xauthority}"
    echo "run.sh: Velmora'"'"'s display is $DISPLAY, its Xauthority file $xauthority; a screenshot:"
    echo "    DISPLAY=$DISPLAY XAUTHORITY=$xauthority import -window root shot.png"
  fi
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
server_output=
clean_up() {
  if [ -n "$server_pid" ]; then
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
  if [ -n "$server_output" ]; then rm -rf "$(dirname "$server_output")"; fi
}
trap clean_up EXIT

# The user ids of the programs that listen on a TCP port of this machine.
listener_owners() {
  local port
  port="$(printf '%04X' "$1")"
  awk -v port="$port" 'FNR > 1 && $4 == "0A" { n = split($2, a, ":"); if (a[n] == port) print $8 }' \
    /proc/net/tcp /proc/net/tcp6 2>/dev/null | sort -u
}

# The client key of this build, which the run's server and Velmora share.
client_key() {
  local key
  key="$(sed -n 's/^VELMORA_CLIENT_KEY:STRING=//p' build/CMakeCache.txt 2>/dev/null || true)"
  [ -n "$key" ] ||
    key="$(sed -n 's/^set(VELMORA_CLIENT_KEY "\([^"]*\)".*/\1/p' CMakeLists.txt || true)"
  printf '%s' "$key"
}

# answers_as_velmora <port>: true when what listens on 127.0.0.1:<port>
# answers the reachability page as a Velmora server does ("ONLINE"...).
answers_as_velmora() {
  local body reply
  body="key=$(client_key)"
  # shellcheck disable=SC2016
  reply="$(timeout 10 bash -c '
    exec 3<>"/dev/tcp/127.0.0.1/$1" || exit 1
    printf "POST /p_getconn.asp HTTP/1.0\r\nHost: 127.0.0.1:%s\r\n" "$1" >&3
    printf "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: %s\r\n\r\n%s" \
      "${#2}" "$2" >&3
    cat <&3' answer "$1" "$body" 2>/dev/null | tr -d '\r' || true)"
  # The page's text follows the headers and the blank line after them.
  [[ "$reply" == *$'\n\n'ONLINE* ]]
}

# The server runs as the user Velmora runs as under sudo (with that user's
# store); as root without sudo, and as anyone else, as the caller.
as_server=()

# start_server <port>: the run's own server on 127.0.0.1 (port 0: a free one);
# its root in $server_root once it has said so in its first lines.
start_server() {
  server_output="$(mktemp -d)/server.out"
  # The file is there before the server writes to it, so it can be read from
  # the start.
  : >"$server_output"
  "${as_server[@]}" "$SERVER" --demo --port "$1" >"$server_output" &
  server_pid=$!
  server_root=
  for _ in $(seq 300); do
    server_root="$(sed -n 's|^velmora-server listening on \(http://[^ ]*/\) .*|\1|p' "$server_output")"
    [ -z "$server_root" ] || break
    kill -0 "$server_pid" 2>/dev/null || break
    sleep 0.1
  done
  cat "$server_output"
  if [ -z "$server_root" ]; then
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
    server_pid=
    return 1
  fi
}

# Whose server Velmora may use: the user's that Velmora runs as under sudo,
# else the caller's (root's server is a service of the machine to Velmora's
# own account).
server_uid="$caller_uid"
if [ -n "$build_user" ]; then
  server_uid="$(id -u "$user" 2>/dev/null || echo "$caller_uid")"
  as_server=("${as_user[@]}")
fi
server_root="http://127.0.0.1:$PORT/"
owners="$(listener_owners "$PORT")"
if [ -n "$owners" ] && [ "$owners" = "$server_uid" ] && answers_as_velmora "$PORT"; then
  say "a Velmora server of this user already listens on 127.0.0.1:$PORT; Velmora uses it."
else
  port="$PORT"
  if [ -n "$owners" ] && [ "$owners" = "$server_uid" ]; then
    say "127.0.0.1:$PORT is taken by a program of this user that does not answer as a Velmora" \
        "server; Velmora gets a server of its own on a free port."
    port=0
  elif [ -n "$owners" ]; then
    say "127.0.0.1:$PORT is taken by a program of another user (uid $(echo $owners));" \
        "Velmora gets a server of its own on a free port."
    port=0
  fi
  if [ -n "$DRY_RUN" ]; then
    step "${as_server[@]}" "$SERVER" --demo --port "$port"
    [ "$port" -ne 0 ] || server_root="http://127.0.0.1:<free port>/"
  elif ! start_server "$port" && ! { [ "$port" -ne 0 ] && start_server 0; }; then
    echo "run.sh: the local server did not start" >&2
    exit 1
  fi
fi
say "Velmora's server is $server_root"

# Velmora places its own windows on X11. A machine without any display (a
# fresh server, a container) gets a virtual one, so the command still works;
# the README tells how to look at it.
display=()
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  say "no display found; Velmora runs on a virtual X display (xvfb-run)."
  display=(xvfb-run -a -s "-screen 0 1920x1080x24")
fi
# Velmora is pointed at the run's server: every server root and the web
# site's root.
velmora=(env VELMORA_SERVER_ROOT="$server_root" "$PROGRAM_FOLDER/velmora")
if [ -n "$DRY_RUN" ]; then
  if [ ${#display[@]} -eq 0 ] && [ -n "${DISPLAY:-}" ]; then
    say "Velmora's display is $DISPLAY, its Xauthority file ${XAUTHORITY:-$user_home/.Xauthority}."
  fi
  step "${as_user[@]}" "${display[@]}" "${velmora[@]}" "$@"
  exit 0
fi
status=0
"${as_user[@]}" "${display[@]}" bash -c "$run_and_wait" run "$mark" "${velmora[@]}" "$@" ||
  status=$?
exit "$status"
