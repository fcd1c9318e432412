#!/usr/bin/env bash
# Builds the viewer and runs every test: the suite, the suite again under
# AddressSanitizer and UndefinedBehaviorSanitizer, the Debian package (built
# from this tree, lintian, its contents, installed and purged again where
# this runs as root), and the fuzz targets.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/packages.sh
bash tools/deps.sh "${BUILD_PACKAGES[@]}" "${RUN_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${KIO_PACKAGES[@]}"
jobs="$(nproc)"

echo "== build and test"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTINTARO_WERROR=ON >/dev/null
cmake --build build -j"$jobs"
(cd build && ctest --output-on-failure -j"$jobs")

echo "== sanitizers"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DTINTARO_WERROR=ON -DTINTARO_SANITIZE=ON \
  -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build-asan -j"$jobs"
(cd build-asan && ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --output-on-failure -j"$jobs")

echo "== Debian package"
bash tools/build-deb.sh
bash tests/package/check.sh \
  "../tintaro-studio-viewer_$(dpkg-parsechangelog -S Version)_$(dpkg-architecture -q DEB_HOST_ARCH).deb" \
  build/tests/kio/tst_kiothumbnail

if [ -d fuzz ] && [ -f fuzz/CMakeLists.txt ]; then
  echo "== fuzzing"
  bash tools/run-fuzz.sh "${FUZZ_SECONDS:-480}"
fi
