# The Debian packages, by use; sourced by the scripts beside it.
# pugixml, libzip and nlohmann-json: other programs' palettes in XML, ZIP
# and JSON.
BUILD_PACKAGES=(cmake g++ make qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev zlib1g-dev
  libpugixml-dev libzip-dev nlohmann-json3-dev)
# libqt6svg6: the SVG icon engine, for icons at sizes not drawn at build time;
# qt6-translations-l10n: Qt's own dialogs and buttons in German
RUN_PACKAGES=(qt6-qpa-plugins libqt6svg6 fonts-dejavu-core qt6-translations-l10n)
TEST_PACKAGES=(xvfb xdotool x11-utils imagemagick clang libclang-rt-14-dev
  dbus-daemon dbus-x11 at-spi2-core python3-pyatspi gir1.2-atspi-2.0
  desktop-file-utils appstream xclip
  shared-mime-info xdg-utils libfile-mimeinfo-perl
  fuse3 python3-fusepy python3-xlib bubblewrap tumbler dbus libglib2.0-bin
  openbox xauth)
# KDE's thumbnail plugin (KIO on Qt 5), built and tested where these are;
# kio-extras holds KIO's thumbnail worker, which loads it.
KIO_PACKAGES=(extra-cmake-modules qtbase5-dev libkf5kio-dev libkf5coreaddons-dev kio-extras)
BENCH_PACKAGES=(libbenchmark-dev time)
# The Debian package's build (tools/build-deb.sh) and its checks.
PACKAGE_PACKAGES=(dpkg-dev debhelper devscripts equivs lintian fakeroot)
