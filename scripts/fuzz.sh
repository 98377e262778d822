#!/usr/bin/env bash
# Runs the fuzz targets of the checking build (build-fuzz, made by
# scripts/sanitizers.sh) side by side, each for the given number of seconds,
# from its seed corpus tests/fuzz/corpus/<target>. What a run adds to the
# corpus is kept in build-fuzz/fuzz-corpus/<target> and read again next time;
# an input that breaks a target is saved there as crash-* (or leak-*, timeout-*).
#   bash scripts/fuzz.sh [seconds] [target...]    (default: 20 s, every target)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
shift || true
fuzz_dir=build-fuzz/tests/fuzz
if [ $# -gt 0 ]; then
  targets=("$@")
else
  mapfile -t targets < <(find "$fuzz_dir" -maxdepth 1 -type f -executable -name 'fuzz_*' -printf '%f\n' | sort)
fi
work=build-fuzz/fuzz-corpus
mkdir -p "$work"
# The targets' scratch files, in memory where the system has it.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
  scratch=$(mktemp -d /dev/shm/velmora-fuzz.XXXXXX)
else
  scratch=$(mktemp -d)
fi
trap 'rm -rf "$scratch"' EXIT
export VELMORA_FUZZ_SCRATCH=$scratch
# CI starts every target from a fixed seed, so that a finding there can be run
# again the same way; elsewhere each run draws its own. FUZZ_SEED chooses one
# (0: draw one).
seed=${FUZZ_SEED:-}
if [ -z "$seed" ] && [ -n "${CI:-}" ]; then seed=1; fi
seed_option=()
if [ -n "$seed" ]; then seed_option=(-seed="$seed"); fi
pids=()
for target in "${targets[@]}"; do
  mkdir -p "$work/$target"
  (
    cd "$work/$target"
    # -fork would hide a crash's output; one process per target, side by side.
    "../../tests/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      "${seed_option[@]}" -print_final_stats=1 . "../../../tests/fuzz/corpus/$target" \
      >"../$target.log" 2>&1
  ) &
  pids+=($!)
done
failed=0
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  if wait "${pids[$i]}"; then result=ok; else result=FAILED; failed=1; fi
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work/$target.log" | grep -o '[0-9]*$' || echo "?")
  printf '%-28s %-6s %12s executions\n' "$target" "$result" "$runs"
  if [ "$result" = FAILED ]; then
    grep -E 'ERROR|fuzz property failed|SUMMARY|Test unit written' "$work/$target.log" | head -20
  fi
done
exit $failed
