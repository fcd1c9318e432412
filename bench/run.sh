#!/usr/bin/env bash
# Builds the benchmarks in release mode and prints one table of the viewer's
# figures beside their yardsticks, all measured in this one run.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/packages.sh
bash tools/deps.sh "${BUILD_PACKAGES[@]}" "${RUN_PACKAGES[@]}" "${BENCH_PACKAGES[@]}" "${KIO_PACKAGES[@]}" xvfb python3-xlib \
  xdotool fuse3 python3-fusepy libgdk-pixbuf2.0-bin
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DTINTARO_BENCH=ON >/dev/null
cmake --build build-bench -j"$(nproc)" --target tintaroviewer tintaroviewer-thumbnailer bm_viewer barewindow floor bm_kiothumbnail \
  >/dev/null

source tests/e2e/harness.sh
start_xvfb
table="$(mktemp)"
trap 'rm -f "$table"' EXIT
/usr/bin/python3 bench/measure.py build-bench "$@" | tee "$table"
# The figures on slow storage need a FUSE folder: root and /dev/fuse.
if [ "$(id -u)" = 0 ] && [ -c /dev/fuse ]; then
  /usr/bin/python3 bench/slowstorage.py build-bench/tintaroviewer | tee -a "$table"
else
  echo "(no figures on slow storage: they need root and /dev/fuse)"
fi
# The table's rows replace those between the marks of docs/benchmarks.md.
/usr/bin/python3 - docs/benchmarks.md "$table" <<'EOF'
import sys
page, table = sys.argv[1], sys.argv[2]
rows = [line for line in open(table, encoding="utf-8") if line.startswith("|")]
lines = open(page, encoding="utf-8").readlines()
start = next(i for i, line in enumerate(lines) if line.startswith("<!-- bench/run.sh writes"))
end = next(i for i, line in enumerate(lines) if line.startswith("<!-- end of the table"))
open(page, "w", encoding="utf-8").writelines(lines[: start + 1] + rows + lines[end:])
EOF
echo "(written into docs/benchmarks.md)"
