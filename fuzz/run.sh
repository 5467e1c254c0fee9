#!/usr/bin/env bash
# Runs each fuzz target for FUZZ_SECONDS on its corpus (fuzz/corpus/<name>), FUZZ_PARALLEL at a
# time, then merges what it found into the corpus, kept minimal (-merge=1). Findings (crashes,
# hangs, leaks) are written to fuzz/crashes/<name>/. Prints one line per target.
#   fuzz/run.sh BIN_DIR [name...]
set -uo pipefail

bin=${1:?usage: fuzz/run.sh BIN_DIR [name...]}
shift
here=$(cd "$(dirname "$0")" && pwd)
seconds=${FUZZ_SECONDS:-60}
parallel=${FUZZ_PARALLEL:-1}
work=$(cd "$bin/.." && pwd)/fuzz-work

names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for program in "$bin"/fuzz_*; do names+=("$(basename "$program" | sed 's/^fuzz_//')"); done
fi

# Inputs larger than this seldom find more and make each run slow; the layouts and the title
# seed need room for a whole shipped file.
max_len() {
  case $1 in
    layouts | title_seed) echo 16384 ;;
    *) echo 4096 ;;
  esac
}

dictionary() {
  case $1 in
    http_layer) echo "-dict=$here/dict/http.dict" ;;
    record_files | content_tables) echo "" ;;
    *) echo "-dict=$here/dict/json.dict" ;;
  esac
}

run_one() {
  local name=$1 program="$bin/fuzz_$1" corpus="$here/corpus/$1" crashes="$here/crashes/$1/"
  local scratch="$work/$1" log="$work/$1.log" merged="$work/$1.merged"
  mkdir -p "$corpus" "$crashes" "$scratch"
  rm -rf "$merged" && mkdir -p "$merged"
  local started=$(date +%s)
  # shellcheck disable=SC2046
  "$program" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=4096 -max_len="$(max_len "$name")" \
    -print_final_stats=1 -artifact_prefix="$crashes" $(dictionary "$name") "$scratch" "$corpus" >"$log" 2>&1
  local status=$?
  local ran=$(($(date +%s) - started))
  local runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  # The corpus again, minimal: every input that reaches code no other does, from the saved ones
  # and the new (branch coverage only, so it stays at a few hundred small files).
  "$program" -merge=1 -use_counters=0 -use_cmp=0 -max_len="$(max_len "$name")" -artifact_prefix="$crashes" \
    "$merged" "$corpus" "$scratch" \
    >"$log.merge" 2>&1 &&
    rm -rf "$corpus" && mv "$merged" "$corpus" && rm -rf "$scratch"
  local findings=$(find "$crashes" -type f | wc -l)
  local verdict="no finding"
  [ "$status" -ne 0 ] && verdict="FINDING (see $log)"
  printf '%-16s %5ss %10s runs  corpus %4s files  %s; %s file(s) in fuzz/crashes/%s\n' \
    "$name" "$ran" "${runs:-?}" "$(find "$corpus" -type f | wc -l)" "$verdict" "$findings" "$name"
}
export -f run_one max_len dictionary
export bin here seconds work

mkdir -p "$work"
printf '%s\n' "${names[@]}" | xargs -P "$parallel" -I{} bash -c 'run_one "$@"' _ {}
