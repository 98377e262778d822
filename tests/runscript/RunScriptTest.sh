#!/usr/bin/env bash
# Runs scripts/run.sh in its dry run for each way it can be called and checks
# what it says it would do. Usage: RunScriptTest.sh <path of run.sh>
set -uo pipefail
RUN_SH="$1"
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
    -u XDG_DATA_HOME VELMORA_DRY_RUN=1 "${assignments[@]}" bash "$RUN_SH" "$@" 2>&1)"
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

# Root through sudo: the user who called sudo, with that user's data.
dry_run VELMORA_DRY_RUN_UID=0 SUDO_USER=nobody --
expect "sudo" "Velmora runs as 'nobody'; the learner's data lives in $nobody_home/.local/share/velmora"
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
expect "build" "would run: build/program/velmora VLQ"
expect_not "build" "xvfb-run"

# An account for the desktop edition goes where an installation puts it.
dry_run VELMORA_DRY_RUN_UID=0 VELMORA_ACCOUNT=12345678 --
expect "account" "would write Pno=12345678 into /etc/xdg/Orvanta/Velmora.conf"
for wrong in "1;rm -rf /" "abc" $'1\nuserPW=x'; do
  dry_run VELMORA_DRY_RUN_UID=0 VELMORA_ACCOUNT="$wrong" --
  [ "$code" -eq 2 ] || { echo "FAIL [account '$wrong']: exit code $code, expected 2"; failures=$((failures + 1)); }
  expect_not "account '$wrong'" "would write"
done

[ "$failures" -eq 0 ] && echo "run.sh dry runs: all cases pass"
exit $((failures > 0))
