#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer and runs them from the seed
# corpus for a bounded time in all (seconds, first argument), shared evenly
# among the targets; any crash fails.
set -euo pipefail
cd "$(dirname "$0")/.."
budget="${1:-480}"
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTINTARO_FUZZ=ON \
  -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build-fuzz -j"$(nproc)" >/dev/null
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
targets=(fuzz_inifile_read fuzz_intparse fuzz_inifile_write fuzz_palette_read fuzz_ase fuzz_aco
  fuzz_act_riff fuzz_palette_text fuzz_acb fuzz_cpl fuzz_jcw fuzz_xml fuzz_zip fuzz_json)
seconds=$(( budget / ${#targets[@]} ))
[ "$seconds" -ge 1 ] || seconds=1
for target in "${targets[@]}"; do
  seeds="fuzz/corpus/${target#fuzz_}"
  dict=()
  [ -f "fuzz/${target#fuzz_}.dict" ] && dict=(-dict="$PWD/fuzz/${target#fuzz_}.dict")
  mkdir -p "$scratch/$target"
  cp -r "$seeds/." "$scratch/$target/"
  echo "-- $target for ${seconds}s"
  status=0
  (cd "$scratch" && "$OLDPWD/build-fuzz/fuzz/$target" -max_total_time="$seconds" -rss_limit_mb=2048 \
     -max_len=8192 "${dict[@]}" -print_final_stats=1 -artifact_prefix="$OLDPWD/build-fuzz/$target-" \
     "$scratch/$target") >"$scratch/$target.log" 2>&1 || status=$?
  grep -E 'stat::number_of_executed_units|ERROR|SUMMARY|deadly|Test unit written' "$scratch/$target.log" || true
  if [ "$status" -ne 0 ]; then
    tail -40 "$scratch/$target.log"
    echo "FAIL: $target (a crashing input is in build-fuzz/)"
    exit 1
  fi
done
echo "fuzzing: ${#targets[@]} passed, 0 failed"
