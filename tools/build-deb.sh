#!/usr/bin/env bash
# Builds the Debian packages from this tree (the viewer's and KDE's
# thumbnail plugin), offline once its build
# dependencies are there: installs those (mk-build-deps), runs
# dpkg-buildpackage and lintian. The .deb lands in the folder above the tree.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/packages.sh
bash tools/deps.sh "${PACKAGE_PACKAGES[@]}"
# The build dependencies from debian/control, as a package of their own
# that apt resolves (made in a scratch folder, so that the tree stays clean).
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
cp debian/control "$scratch/"
(cd "$scratch" && mk-build-deps --install --remove \
  --tool 'apt-get -y -qq --no-install-recommends' control >/dev/null)
dpkg-buildpackage -b -us -uc
version="$(dpkg-parsechangelog -S Version)"
arch="$(dpkg-architecture -q DEB_HOST_ARCH)"
lintian --fail-on error,warning "../tintaro-studio-viewer_${version}_${arch}.deb" \
  "../tintaro-studio-viewer-kio_${version}_${arch}.deb"
echo "../tintaro-studio-viewer_${version}_${arch}.deb"
