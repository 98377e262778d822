#!/usr/bin/env bash
# Runs scripts/run.sh in its dry run for each way it can be called and checks
# what it says it would do. Usage: RunScriptTest.sh <path of run.sh>
# <path of velmora-server> (a real listener for the port cases)
set -uo pipefail
RUN_SH="$1"
SERVER="$2"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
failures=0

# dry_run <environment assignments...> -- <arguments>: the output (and error
# output) of the dry run; its exit code in $code.
dry_run() {
  local assignments=()
  while [ $# -gt 0 ] && [ "$1" != -- ]; do assignments+=("$1"); shift; done
  shift
  output="$(env -u SUDO_USER -u VELMORA_ACCOUNT -u DISPLAY -u WAYLAND_DISPLAY -u TMP \
    -u XDG_DATA_HOME -u XDG_CONFIG_HOME VELMORA_DRY_RUN=1 "${assignments[@]}" bash "$RUN_SH" "$@" 2>&1)"
  code=$?
}
expect() {  # expect <case> <fixed text that the output holds>
  if ! grep -qF -- "$2" <<<"$output"; then
    echo "FAIL [$1]: expected: $2"; echo "$output" | sed 's/^/    /'; failures=$((failures + 1))
  fi
}
expect_not() {  # expect_not <case> <fixed text that the output does not hold>
  if grep -qF -- "$2" <<<"$output"; then
    echo "FAIL [$1]: unexpected: $2"; echo "$output" | sed 's/^/    /'; failures=$((failures + 1))
  fi
}

velmora_home="$(getent passwd velmora | cut -d: -f6)"
velmora_home="${velmora_home:-/var/lib/velmora}"
nobody_home="$(getent passwd nobody | cut -d: -f6)"

# Root without sudo: Velmora's own account, whose data stays.
dry_run VELMORA_DRY_RUN_UID=0 --
expect "root" "Velmora runs as 'velmora'; the learner's data lives in $velmora_home/.local/share/velmora (kept when Velmora ends)."
expect "root" "install_program $velmora_home/program"
expect "root" "runuser -u velmora -- env -u TMP -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u XDG_RUNTIME_DIR HOME=$velmora_home xvfb-run"
expect_not "root" "removed"
if ! getent passwd velmora >/dev/null; then expect "root" "useradd --system --user-group --create-home --home-dir /var/lib/velmora"; fi

# A copy of the scripts in a checkout of its own, with no build folder yet:
# copy_checkout <folder>.
copy_checkout() {
  mkdir -p "$1/scripts"
  cp "$(dirname "$RUN_SH")"/{run.sh,install-deps.sh} "$1/scripts/"
}

# Root through sudo: the user who called sudo builds, serves and runs
# Velmora, with that user's data. As root the checkout is that user's (the
# usual case: the learner's own clone).
sudo_run_sh="$RUN_SH"
if [ "$(id -u)" -eq 0 ]; then
  copy_checkout "$scratch/nobody-checkout"
  chmod a+rx "$scratch" && chown -R nobody: "$scratch/nobody-checkout"
  sudo_run_sh="$scratch/nobody-checkout/scripts/run.sh"
fi
output="$(env -u VELMORA_ACCOUNT -u DISPLAY -u WAYLAND_DISPLAY -u TMP -u XDG_DATA_HOME \
  -u XDG_CONFIG_HOME VELMORA_DRY_RUN=1 VELMORA_DRY_RUN_UID=0 SUDO_USER=nobody \
  bash "$sudo_run_sh" 2>&1)"
expect "sudo" "Velmora runs as 'nobody'; the learner's data lives in $nobody_home/.local/share/velmora"
expect "sudo" "would run: runuser -u nobody -- env -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u XDG_CACHE_HOME HOME=$nobody_home bash scripts/build.sh"
expect "sudo" "would run: runuser -u nobody -- env -u TMP -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u XDG_RUNTIME_DIR HOME=$nobody_home build/program/velmora-server --demo"
expect "sudo" "runuser -u nobody --"
expect_not "sudo" "useradd"

# One's own account: the data under a private TMP, else under XDG_DATA_HOME.
mkdir -m 700 "$scratch/tmp" && mkdir -m 777 "$scratch/shared"
dry_run VELMORA_DRY_RUN_UID=1000 TMP="$scratch/tmp" XDG_DATA_HOME="$scratch/data" --
expect "own, private TMP" "the learner's data lives in $(realpath "$scratch/tmp")/velmora"
expect_not "own, private TMP" "runuser"
dry_run VELMORA_DRY_RUN_UID=1000 TMP="$scratch/shared" XDG_DATA_HOME="$scratch/data" --
expect "own, shared TMP" "the learner's data lives in $scratch/data/velmora"

# The run builds the programs and the program folder, not the tests; the
# arguments go to Velmora; with a display there is no virtual one.
dry_run VELMORA_DRY_RUN_UID=1000 DISPLAY=:5 -- VLQ
expect "build" "would run: bash scripts/build.sh --target velmora updater velmora-server vm_program_folder"
expect "build" "build/program/velmora VLQ"
expect_not "build" "xvfb-run"

# An account for the desktop edition goes into the settings of the user
# Velmora runs as, never into the machine's, and needs no sudo.
dry_run VELMORA_DRY_RUN_UID=0 VELMORA_ACCOUNT=12345678 --
expect "account, root" "would write Pno=12345678 into $velmora_home/.config/Orvanta/Velmora.conf"
expect_not "account, root" "/etc/xdg"
dry_run VELMORA_DRY_RUN_UID=1000 VELMORA_DRY_RUN_NO_SUDO=1 VELMORA_ACCOUNT=12345678 \
  XDG_CONFIG_HOME="$scratch/config" --
expect "account, no sudo" "would write Pno=12345678 into $scratch/config/Orvanta/Velmora.conf"
for machine_wide in "/etc/xdg" "sudo"; do expect_not "account, no sudo" "$machine_wide"; done
[ "$code" -eq 0 ] || { echo "FAIL [account, no sudo]: exit code $code"; failures=$((failures + 1)); }
for wrong in "1;rm -rf /" "abc" $'1\nuserPW=x'; do
  dry_run VELMORA_DRY_RUN_UID=0 VELMORA_ACCOUNT="$wrong" --
  [ "$code" -eq 2 ] || { echo "FAIL [account '$wrong']: exit code $code, expected 2"; failures=$((failures + 1)); }
  expect_not "account '$wrong'" "would write"
done

# A package missing on a machine where this user has no sudo: the run stops
# before building, with the packages and the command an administrator runs.
dry_run VELMORA_DRY_RUN_UID=1000 VELMORA_DRY_RUN_NO_SUDO=1 VELMORA_DRY_RUN_MISSING="xvfb" --
expect "missing package, no sudo" "these packages are missing: xvfb"
expect "missing package, no sudo" "bash $(cd "$(dirname "$RUN_SH")" && pwd)/install-deps.sh"
expect_not "missing package, no sudo" "scripts/build.sh"
[ "$code" -eq 1 ] || { echo "FAIL [missing package, no sudo]: exit code $code"; failures=$((failures + 1)); }
dry_run VELMORA_DRY_RUN_UID=0 VELMORA_DRY_RUN_NO_SUDO=1 VELMORA_DRY_RUN_MISSING="xvfb" --
expect "missing package, root" "would install: xvfb"

# refused_as_other <case> <checkout> <expected texts...>: the checkout's
# run.sh, run by a user who may not write there, stops before it installs or
# builds (exit code 1) and says each expected text. Root stands for such a
# user by running the copy as nobody; another user makes the checkout's
# build folder (or the checkout) read-only.
refused_as_other() {
  local name="$1" folder="$2" as_other=()
  shift 2
  if [ "$(id -u)" -eq 0 ]; then
    chmod -R a+rX "$scratch" && as_other=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  elif [ -d "$folder/build/startup" ]; then
    chmod a-w "$folder/build/startup"
  else
    chmod a-w "$folder"
  fi
  output="$(env -u DISPLAY -u TMP -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME="$scratch" \
    VELMORA_DRY_RUN=1 "${as_other[@]}" bash "$folder/scripts/run.sh" 2>&1)"
  code=$?
  for text in "$@"; do expect "$name" "$text"; done
  expect_not "$name" "would run"
  [ "$code" -eq 1 ] || { echo "FAIL [$name]: exit code $code"; failures=$((failures + 1)); }
  chmod -R u+w "$folder"
}

# A build folder this user cannot write (left by a run as root in the same
# checkout): the run says what to do.
checkout="$scratch/checkout"
copy_checkout "$checkout"
mkdir -p "$checkout/build/startup"
echo "# cache" >"$checkout/build/startup/CMakeCache.txt"
refused_as_other "build folder of another user" "$checkout" \
  "the build folder $checkout/build is not this user's to write" "rm -rf $checkout/build"

# A checkout this user cannot write, with no build folder yet: the same
# advice.
readonly_checkout="$scratch/readonly-checkout"
copy_checkout "$readonly_checkout"
refused_as_other "checkout of another user" "$readonly_checkout" \
  "the checkout $readonly_checkout is not this user's to write" "use a checkout of your own"

# The display Velmora is on, for a screenshot from another shell.
dry_run VELMORA_DRY_RUN_UID=1000 DISPLAY=:5 XAUTHORITY=/tmp/x.auth --
expect "display" "Velmora's display is :5, its Xauthority file /tmp/x.auth."

# The port: a listener of another user there is never used (the run gets a
# server of its own on a free port, and Velmora is pointed at it); one of
# the user's own is. The listener is a real server on 127.0.0.1.
# start_listener <name> <server arguments...>: a real server on a free port
# of 127.0.0.1, its port in $port (empty when it did not start); it ends
# with the test.
listeners=()
trap 'kill "${listeners[@]}" 2>/dev/null; rm -rf "$scratch"' EXIT
start_listener() {
  local out="$scratch/$1.out"
  shift
  "$SERVER" --port 0 "$@" >"$out" &
  listeners+=($!)
  port=
  for _ in $(seq 600); do
    port="$(sed -n 's|^velmora-server listening on http://127.0.0.1:\([0-9]*\)/.*|\1|p' "$out")"
    if [ -n "$port" ] || ! kill -0 "${listeners[-1]}" 2>/dev/null; then break; fi
    sleep 0.1
  done
}
start_listener listener --data "$scratch/listener.sqlite"
if [ -z "$port" ]; then
  echo "FAIL [port]: the listener did not start"; failures=$((failures + 1))
else
  me="$(id -u)"
  dry_run VELMORA_DRY_RUN_UID=$((me + 1)) VELMORA_DRY_RUN_PORT="$port" DISPLAY=:5 --
  expect "another user's listener" "127.0.0.1:$port is taken by a program of another user (uid $me)"
  expect "another user's listener" "would run: build/program/velmora-server --demo --port 0"
  expect "another user's listener" "env VELMORA_SERVER_ROOT=http://127.0.0.1:\<free\ port\>/ build/program/velmora"
  expect_not "another user's listener" "Velmora uses it"
  expect_not "another user's listener" "VELMORA_SERVER_ROOT=http://127.0.0.1:$port/"
  dry_run VELMORA_DRY_RUN_UID="$me" VELMORA_DRY_RUN_PORT="$port" DISPLAY=:5 --
  expect "own listener" "a Velmora server of this user already listens on 127.0.0.1:$port; Velmora uses it."
  expect "own listener" "env VELMORA_SERVER_ROOT=http://127.0.0.1:$port/ "
  expect_not "own listener" "velmora-server --demo"
fi

# A program of the user's own on the port that is no Velmora server (here:
# one that does not answer the reachability page for this build's key):
# never used, the run gets a server of its own.
start_listener other --key not-this-build --data "$scratch/other.sqlite"
if [ -z "$port" ]; then
  echo "FAIL [own listener, not Velmora]: the listener did not start"; failures=$((failures + 1))
else
  dry_run VELMORA_DRY_RUN_UID="$(id -u)" VELMORA_DRY_RUN_PORT="$port" DISPLAY=:5 --
  expect "own listener, not Velmora" "127.0.0.1:$port is taken by a program of this user that does not answer as a Velmora server"
  expect "own listener, not Velmora" "would run: build/program/velmora-server --demo --port 0"
  expect_not "own listener, not Velmora" "VELMORA_SERVER_ROOT=http://127.0.0.1:$port/"
fi

[ "$failures" -eq 0 ] && echo "run.sh dry runs: all cases pass"
exit $((failures > 0))
