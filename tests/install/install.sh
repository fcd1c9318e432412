#!/usr/bin/env bash
# Installs the build into a fresh prefix (with a blank in its path), checks
# what it put there, starts the installed program through its launcher in
# Xvfb, lets it save its settings, and uninstalls again.
set -euo pipefail
build="$1"
source_dir="$(cd "$(dirname "$0")/../.." && pwd)"
app_id=de.brelvoria.TintaroStudioViewer

source "$source_dir/tests/e2e/harness.sh"

export HOME="$work/home"
prefix="$HOME/.local mit Blank"
mkdir -p "$HOME"
# Another program's menu entry in a subfolder, which the desktop's cache
# lists as vendor-other.desktop: the uninstall keeps it there.
mkdir -p "$prefix/share/applications/vendor"
printf '[Desktop Entry]\nType=Application\nName=Other\nExec=other %%f\nMimeType=text/x-other;\n' \
  > "$prefix/share/applications/vendor/other.desktop"
# A prefix outside the home folder is as good: the viewer keeps its
# settings in the user's configuration folder where it cannot write its own.
HOME=/nonexistent cmake --install "$build" --prefix "$work/system" >"$work/system.log" 2>&1
grep -q "Warning" "$work/system.log" && fail "warned about a system prefix: $(cat "$work/system.log")"
# There it is an install for all users: its mark beside the program sends
# everyone's settings, root's too, to their own configuration folder.
[ -f "$work/system/lib/tintaroviewer/tintaroviewer.system-install" ] ||
  fail "no mark of an install for all users in a system prefix"
said="$(HOME="$work/root-home" XDG_CONFIG_HOME= "$work/system/bin/tintaroviewer" --help)"
case "$said" in
  *"Einstellungen: $work/root-home/.config/tintaroviewer/tintaroviewer.ini") ;;
  *) fail "settings of an install for all users, as $(id -un): $said" ;;
esac
# The install that the uninstall at the end takes back (its manifest).
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "install"; }

[ -x "$prefix/lib/tintaroviewer/tintaroviewer" ] || fail "program not in lib/tintaroviewer"
[ -e "$prefix/lib/tintaroviewer/tintaroviewer.system-install" ] &&
  fail "an install in the home folder is marked as one for all users"
# No library search in whatever folder the program starts from: a run path,
# if there is one, names no empty entry (the current folder).
for program in "$build/tintaroviewer" "$prefix/lib/tintaroviewer/tintaroviewer"; do
  runpath="$(readelf -d "$program" | sed -n 's/.*(R\(UN\)\?PATH).*\[\(.*\)\]/\2/p')"
  case ":$runpath:" in
    "::" ) [ -z "$(readelf -d "$program" | grep -E 'R(UN)?PATH')" ] || fail "$program has an empty run path" ;;
    *::* ) fail "$program searches the current folder: run path [$runpath]" ;;
  esac
done
[ "$(readlink "$prefix/bin/tintaroviewer")" = "../lib/tintaroviewer/tintaroviewer" ] || fail "launcher is no relative link"
desktop="$prefix/share/applications/$app_id.desktop"
desktop-file-validate "$desktop" || fail "desktop entry"
grep -qx "Exec=\"$prefix/bin/tintaroviewer\" %f" "$desktop" || fail "Exec names the launcher: $(grep Exec "$desktop")"
grep -qx "MimeType=application/x-tintaro-palette;application/x-gimp-palette;application/x-adobe-swatch-exchange;application/x-adobe-color-swatch;application/x-adobe-color-table;application/x-jasc-palette;application/x-riff-palette;application/x-adobe-color-book;application/x-libreoffice-color-table;application/x-scribus-colors;application/x-coreldraw-palette+xml;application/x-coreldraw-palette;application/x-krita-palette;application/x-sk1-palette;application/x-xara-palette;application/x-sketch-palette;application/x-kde-colors;" "$desktop" ||
  fail "MimeType in the desktop entry: $(grep MimeType "$desktop")"
# The launcher's right-click offers the overview.
grep -qx "Actions=Uebersicht;" "$desktop" || fail "no actions in the desktop entry"
grep -qx "Exec=\"$prefix/bin/tintaroviewer\" --overview" "$desktop" ||
  fail "the overview's action: $(grep Exec "$desktop")"
[ -f "$prefix/share/icons/hicolor/scalable/mimetypes/application-x-tintaro-palette.svg" ] || fail "no icon for the type"
# The desktop knows palette files by name, in any letter case; a file of
# another name is no palette to it, whatever it holds (the viewer lists and
# opens only .qvp files).
filetype() { XDG_DATA_HOME="$prefix/share" XDG_DATA_DIRS=/usr/share xdg-mime query filetype "$1"; }
mkdir -p "$work/typed"
printf '[Palette]\r\nFarbeGes1=1\r\n' > "$work/typed/Herbst.qvp"
printf '[Palette]\r\n' > "$work/typed/WINTER.QVP"
printf '; ohne Endung\r\n[Palette]\r\nFarbeGes1=1\r\n' > "$work/typed/ohne-endung"
for file in Herbst.qvp WINTER.QVP; do
  [ "$(filetype "$work/typed/$file")" = "application/x-tintaro-palette" ] ||
    fail "type of $file: $(filetype "$work/typed/$file")"
done
[ "$(filetype "$work/typed/ohne-endung")" = "application/x-tintaro-palette" ] &&
  fail "a file without .qvp is typed as a palette"
# Palettes of other programs: by name where the ending is theirs alone, by
# content for .pal and .skp; ordinary text, XML and style sheets stay what
# they are whatever their ending.
printf 'GIMP Palette\nName: Herbst\n255 0 0 Rot\n' > "$work/typed/Herbst.gpl"
printf 'ASEF\0\1\0\0\0\0\0\0' > "$work/typed/Marke.ase"
printf 'JASC-PAL\r\n0100\r\n1\r\n255 0 0\r\n' > "$work/typed/Pixel.pal"
printf 'RIFF\20\0\0\0PAL data\10\0\0\0\0\3\1\0\377\0\0\0' > "$work/typed/Windows.pal"
printf 'Einkauf: Milch\n' > "$work/typed/Liste.pal"
printf 'ff0000\n' > "$work/typed/Farben.hex"
printf 'Notiz\n' > "$work/typed/notiz.txt"
printf '8BCB\0\1\0\0' > "$work/typed/Buch.acb"
printf '<?xml version="1.0"?>\n<project name="x"/>\n' > "$work/typed/build.xml"
printf 'Einkauf: Milch, Brot\n' > "$work/typed/Einkauf.txt"
printf ':root { --rot: #f00; }\nbody { color: var(--rot); }\n' > "$work/typed/site.css"
printf '##sK1 palette\npalette_end()\n' > "$work/typed/Druck.skp"
for typed in Herbst.gpl=application/x-gimp-palette Marke.ase=application/x-adobe-swatch-exchange \
  Pixel.pal=application/x-jasc-palette Windows.pal=application/x-riff-palette \
  notiz.txt=text/plain Einkauf.txt=text/plain build.xml=application/xml site.css=text/css \
  Buch.acb=application/x-adobe-color-book Druck.skp=application/x-sk1-palette; do
  [ "$(filetype "$work/typed/${typed%%=*}")" = "${typed#*=}" ] ||
    fail "type of ${typed%%=*}: $(filetype "$work/typed/${typed%%=*}")"
done
for text in Liste.pal Farben.hex; do
  case "$(filetype "$work/typed/$text")" in
    application/x-jasc-palette | application/x-riff-palette | application/x-*palette*)
      fail "$text is typed as a palette" ;;
  esac
done
grep -q "application/x-adobe-swatch-exchange=$app_id.desktop" "$prefix/share/applications/mimeinfo.cache" ||
  fail "the desktop database does not offer the viewer for ASE palettes"
grep -q "application/x-tintaro-palette=$app_id.desktop" "$prefix/share/applications/mimeinfo.cache" ||
  fail "the desktop database does not offer the viewer for palettes"
grep -q "inode/directory" "$desktop" && fail "the viewer claims folders"
appstreamcli validate --no-net "$prefix/share/metainfo/$app_id.metainfo.xml" || fail "metainfo"
[ -f "$prefix/share/icons/hicolor/scalable/apps/$app_id.svg" ] || fail "scalable icon"
for size in 16 24 32 48 64 128 256; do
  png="$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
  /usr/bin/python3 - "$png" "$size" <<'EOS' || fail "icon $size"
import struct, sys
data = open(sys.argv[1], "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n" and data[12:16] == b"IHDR", "no PNG"
width, height = struct.unpack(">II", data[16:24])
assert (width, height) == (int(sys.argv[2]),) * 2, (width, height)
EOS
done

# Start through the launcher with a stored folder, select a palette, quit:
# the save goes beside the real program file, not into bin/.
mkdir -p "$work/Farben"
printf '[Palette]\r\nFarbeGes1=1\r\nFarbe1=255\r\n' > "$work/Farben/Alpha.qvp"
settings="$prefix/lib/tintaroviewer/tintaroviewer.ini"
printf '[Data]\r\nVerzeichnis=%s\r\n' "$work/Farben" > "$settings"
start_xvfb
XDG_RUNTIME_DIR="$work" "$prefix/bin/tintaroviewer" >"$work/viewer.log" 2>&1 &
viewer_pid=$!
wid=$(find_window "$caption")
class="$(xprop -id "$wid" WM_CLASS | sed 's/.*, "\(.*\)"$/\1/')"
grep -qx "StartupWMClass=$class" "$desktop" || fail "StartupWMClass does not match the window's class $class"
xdotool windowfocus --sync "$wid"
xdotool key --window "$wid" Down
sleep 0.3
# The window may be gone before the key is released.
xdotool key --window "$wid" ctrl+q 2>/dev/null || true
for _ in $(seq 100); do kill -0 "$viewer_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$viewer_pid" 2>/dev/null && fail "the viewer did not close"
viewer_pid=""
grep -q "QVP=" "$settings" || fail "settings not saved beside the program: $(cat "$settings")"
[ ! -e "$prefix/bin/tintaroviewer.ini" ] || fail "settings saved in bin/"

cmake --build "$build" --target uninstall >"$work/uninstall.log" 2>&1 || { cat "$work/uninstall.log"; fail "uninstall"; }
[ "$(filetype "$work/typed/Herbst.qvp")" = "application/x-tintaro-palette" ] &&
  fail "the type is still known after the uninstall"
grep -q "text/x-other=vendor-other.desktop" "$prefix/share/applications/mimeinfo.cache" ||
  fail "the uninstall took the other program's entry out of the desktop's cache"
left="$(cd "$prefix" && find . \( -type f -o -type l \) | sort | tr '\n' ' ')"
[ "$left" = "./lib/tintaroviewer/tintaroviewer.ini ./share/applications/mimeinfo.cache ./share/applications/vendor/other.desktop " ] ||
  fail "left after uninstall: $left"
# With the other entry gone too, a cache that lists nothing goes.
rm "$prefix/share/applications/vendor/other.desktop"
cmake --build "$build" --target uninstall >"$work/uninstall.log" 2>&1 || { cat "$work/uninstall.log"; fail "uninstall again"; }
left="$(cd "$prefix" && find . \( -type f -o -type l \) | sort)"
[ "$left" = "./lib/tintaroviewer/tintaroviewer.ini" ] || fail "left after the second uninstall: $left"
echo "install: 1 passed, 0 failed"
