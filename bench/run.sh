#!/usr/bin/env bash
# Builds the benchmarks in release mode and prints one table of the viewer's
# figures beside their yardsticks, all measured in this one run.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/packages.sh
bash tools/deps.sh "${BUILD_PACKAGES[@]}" "${RUN_PACKAGES[@]}" "${BENCH_PACKAGES[@]}" xvfb python3-xlib
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DTINTARO_BENCH=ON >/dev/null
cmake --build build-bench -j"$(nproc)" --target tintaroviewer bm_viewer barewindow >/dev/null

display_number=$(( 150 + $$ % 50 ))
Xvfb ":$display_number" -screen 0 1280x1024x24 -ac -noreset -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null || true' EXIT
for _ in $(seq 100); do [ -S "/tmp/.X11-unix/X$display_number" ] && break; sleep 0.1; done
DISPLAY=":$display_number" /usr/bin/python3 bench/measure.py build-bench "$@"
