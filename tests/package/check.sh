#!/usr/bin/env bash
# Checks the built packages (the viewer's, given, and KDE's thumbnail plugin
# beside it): their file lists and control fields; then, where this runs as
# root on a machine of its own (CI), installs both, uses the installed
# viewer and thumbnailer as an unprivileged user, has KIO find the plugin
# where it looks and draw a palette with it (the plugin's test program, the
# second argument, with no plugin path of its own), runs the viewer as root
# (nothing written under /usr: root's settings go to its configuration
# folder too), purges both and checks that nothing of them is left in /usr.
set -euo pipefail
deb="$(realpath "$1")"
kio_deb="$(dirname "$deb")/$(basename "$deb" | sed 's/^tintaro-studio-viewer_/tintaro-studio-viewer-kio_/')"
[ -f "$kio_deb" ] || { echo "FAIL: no $kio_deb beside $deb" >&2; exit 1; }
kio_test="${2:+$(realpath "$2")}"
plugin=./usr/lib/$(dpkg-architecture -q DEB_HOST_MULTIARCH)/qt5/plugins/kf5/thumbcreator/tintaropalettethumbnail.so
fail() { echo "FAIL: $*" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

files="$(dpkg-deb -c "$deb" | awk '{print $6}')"
for path in ./usr/lib/tintaroviewer/tintaroviewer ./usr/lib/tintaroviewer/tintaroviewer-thumbnailer \
  ./usr/lib/tintaroviewer/tintaroviewer.system-install \
  ./usr/share/applications/de.brelvoria.TintaroStudioViewer.desktop \
  ./usr/share/mime/packages/de.brelvoria.TintaroStudioViewer.xml \
  ./usr/share/metainfo/de.brelvoria.TintaroStudioViewer.metainfo.xml \
  ./usr/share/thumbnailers/tintaroviewer.thumbnailer \
  ./usr/share/icons/hicolor/scalable/apps/de.brelvoria.TintaroStudioViewer.svg \
  ./usr/share/icons/hicolor/scalable/mimetypes/application-x-tintaro-palette.svg \
  ./usr/share/man/man1/tintaroviewer.1.gz ./usr/share/man/man1/tintaroviewer-thumbnailer.1.gz \
  ./usr/share/doc/tintaro-studio-viewer/copyright ./usr/share/doc/tintaro-studio-viewer/changelog.gz; do
  grep -qx "$path" <<<"$files" || fail "the package lacks $path"
done
dpkg-deb -c "$deb" | grep -q '\./usr/bin/tintaroviewer -> \.\./lib/tintaroviewer/tintaroviewer' ||
  fail "no /usr/bin/tintaroviewer link"
# No generated caches (the system's triggers make them), no settings file.
grep -E 'mime\.cache|mimeinfo\.cache|icon-theme\.cache|/mime/(application|globs|magic)|\.ini$' <<<"$files" &&
  fail "the package ships generated caches or a settings file"
[ "$(dpkg-deb -f "$deb" Package)" = tintaro-studio-viewer ] || fail "Package field"
[ "$(dpkg-deb -f "$deb" Section)" = graphics ] || fail "Section field"
depends="$(dpkg-deb -f "$deb" Depends)"
for needed in libqt6core6 libqt6widgets6 qt6-qpa-plugins libqt6svg6 qt6-translations-l10n; do
  grep -q "$needed" <<<"$depends" || fail "Depends lacks $needed: $depends"
done
grep -q "Installed-Size" <<<"$(dpkg-deb -f "$deb")" || fail "no Installed-Size"
# KDE's thumbnail plugin: in Qt 5's plugin folder, where KIO looks; with the
# viewer's package (the palettes' type) and KIO's thumbnail worker.
kio_files="$(dpkg-deb -c "$kio_deb" | awk '{print $6}')"
grep -qx "$plugin" <<<"$kio_files" || fail "the plugin's package lacks $plugin"
grep -q '/usr/lib/tintaroviewer\|/usr/share/thumbnailers' <<<"$kio_files" &&
  fail "the plugin's package holds the viewer's files"
[ "$(dpkg-deb -f "$kio_deb" Package)" = tintaro-studio-viewer-kio ] || fail "the plugin's Package field"
kio_depends="$(dpkg-deb -f "$kio_deb" Depends)"
for needed in "tintaro-studio-viewer (= $(dpkg-deb -f "$deb" Version))" libkf5kiogui5 kio-extras; do
  grep -qF "$needed" <<<"$kio_depends" || fail "the plugin's Depends lack $needed: $kio_depends"
done
thumbnailer_exec="$(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/thumbnailers/tintaroviewer.thumbnailer | sed -n 's/^Exec=//p')"
[ "$thumbnailer_exec" = "/usr/lib/tintaroviewer/tintaroviewer-thumbnailer -s %s %i %o" ] ||
  fail "the thumbnailer's Exec: $thumbnailer_exec"

if [ "$(id -u)" != 0 ] || [ -e /usr/lib/tintaroviewer ]; then
  echo "SKIP (install): needs root and a machine without the viewer in /usr"
  echo "package: checked"
  exit 0
fi
cleanup() {
  DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq tintaro-studio-viewer-kio tintaro-studio-viewer >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
dpkg -i "$deb" "$kio_deb" >/dev/null || fail "dpkg -i"
[ -f "${plugin#.}" ] || fail "the plugin is not at ${plugin#.}"
if [ -n "$kio_test" ]; then
  # KIO finds the installed plugin on its own: no plugin path given.
  (cd "$work" && env -u QT_PLUGIN_PATH QT_QPA_PLATFORM=offscreen timeout 120 \
    "$kio_test" listed "samePicture:one colour, 128" >"$work/kio.log" 2>&1) ||
    { cat "$work/kio.log" >&2; fail "KIO does not draw palettes with the installed plugin"; }
else
  echo "SKIP (KIO): no plugin test program given"
fi
chmod 755 "$work"
mkdir -p "$work/home" && chown 65534:65534 "$work/home"
said="$(HOME="$work/home" XDG_CONFIG_HOME= QT_QPA_PLATFORM=offscreen \
  timeout 20 setpriv --reuid=65534 --regid=65534 --clear-groups tintaroviewer --help)"
grep -qx "Einstellungen: $work/home/.config/tintaroviewer/tintaroviewer.ini" <<<"$said" ||
  fail "the installed viewer's settings: $said"
printf '[Palette]\r\nFarbeGes1=1\r\nFarbe1=255\r\n' > "$work/p.qvp"
timeout 20 setpriv --reuid=65534 --regid=65534 --clear-groups \
  /usr/lib/tintaroviewer/tintaroviewer-thumbnailer -s 128 "$work/p.qvp" "$work/home/p.png" ||
  fail "the installed thumbnailer"
[ -s "$work/home/p.png" ] || fail "no picture from the installed thumbnailer"
# Root opens a palette with the installed viewer and ends it with Ctrl+Q,
# which saves the settings: into root's configuration folder, nothing
# under /usr.
cat > "$work/as-root.sh" <<'SCRIPT'
set -euo pipefail
HOME="$1" XDG_CONFIG_HOME= tintaroviewer "$2" >/dev/null 2>&1 &
pid=$!
window=""
for _ in $(seq 200); do
  window="$(xdotool search --onlyvisible --name '^Brelvoria Tintaro Studio Viewer' 2>/dev/null | head -n1 || true)"
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { kill "$pid"; exit 2; }
sleep 1
xdotool windowfocus --sync "$window" key ctrl+q
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
wait "$pid"
SCRIPT
mkdir -p "$work/root-home"
touch "$work/before-root"
timeout 120 xvfb-run -a bash "$work/as-root.sh" "$work/root-home" "$work/p.qvp" ||
  fail "root's run of the installed viewer"
[ -f "$work/root-home/.config/tintaroviewer/tintaroviewer.ini" ] ||
  fail "root's settings are not in its configuration folder"
written="$(find /usr -xdev -newer "$work/before-root" -print 2>/dev/null | head -n 20)"
[ -z "$written" ] || fail "root's run wrote under /usr: $written"
DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq tintaro-studio-viewer-kio tintaro-studio-viewer >/dev/null ||
  fail "purge"
for path in "${plugin#.}" /usr/lib/tintaroviewer /usr/bin/tintaroviewer /usr/share/thumbnailers/tintaroviewer.thumbnailer \
  /usr/share/applications/de.brelvoria.TintaroStudioViewer.desktop /usr/share/mime/packages/de.brelvoria.TintaroStudioViewer.xml \
  /usr/share/doc/tintaro-studio-viewer; do
  [ ! -e "$path" ] && [ ! -L "$path" ] || fail "$path is left after the purge"
done
dpkg -s tintaro-studio-viewer >/dev/null 2>&1 && fail "the package is still known after the purge"
dpkg -s tintaro-studio-viewer-kio >/dev/null 2>&1 && fail "the plugin's package is still known after the purge"
echo "package: checked, installed, used and purged"
