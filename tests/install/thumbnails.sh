#!/usr/bin/env bash
# The thumbnailer as the desktop runs it: installed into a fresh prefix (a
# blank in its path), its entry's Exec run inside a sandbox like the one
# GNOME Files gives every thumbnailer (bubblewrap: /usr read-only, nothing
# of the home folder, no display, no network, no environment, a private /tmp
# holding a copy of the file), and once through a real thumbnail service
# (tumbler, asked over D-Bus on a private session bus). Each step runs under
# a deadline.
set -euo pipefail
build="$1"
source_dir="$(cd "$(dirname "$0")/../.." && pwd)"
source "$source_dir/tests/e2e/harness.sh"

prefix="$work/prefix mit Blank"
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "install"; }
entry="$prefix/share/thumbnailers/tintaroviewer.thumbnailer"
program="$prefix/lib/tintaroviewer/tintaroviewer-thumbnailer"
[ -x "$program" ] || fail "the thumbnailer is not installed beside the viewer"
grep -qx '\[Thumbnailer Entry\]' "$entry" || fail "no thumbnailer entry"
grep -qx "TryExec=$program" "$entry" || fail "TryExec: $(grep TryExec "$entry")"
grep -qx 'MimeType=application/x-tintaro-palette;application/x-gimp-palette;application/x-adobe-swatch-exchange;application/x-adobe-color-swatch;application/x-adobe-color-table;application/x-jasc-palette;application/x-riff-palette;application/x-adobe-color-book;application/x-libreoffice-color-table;application/x-scribus-colors;application/x-coreldraw-palette+xml;application/x-coreldraw-palette;application/x-krita-palette;application/x-sk1-palette;application/x-xara-palette;application/x-sketch-palette;application/x-kde-colors;' "$entry" || fail "MimeType: $(grep MimeType "$entry")"

# A palette: slot 1 red, slot 16 blue.
mkdir -p "$work/Farben"
printf '[Palette]\r\nFarbeGes1=1\r\nFarbe1=255\r\nFarbeGes16=1\r\nFarbe16=16711680\r\n' > "$work/Farben/Herbst.qvp"
# Another program's palette: its colours in rows, red first.
printf 'GIMP Palette\nName: Herbst\n255 0 0 Rot\n0 0 255 Blau\n' > "$work/Farben/Herbst.gpl"
pixel_of() { # png x y -> #RRGGBB (with alpha: #RRGGBBAA)
  convert "$1" -crop "1x1+$2+$3" -depth 8 txt:- | grep -o '#[0-9A-F]\{6,8\}' | head -1
}

# The entry's Exec with its fields filled, as GNOME Files fills them.
exec_line="$(sed -n 's/^Exec=//p' "$entry")"
mapfile -t command < <(/usr/bin/python3 - "$exec_line" <<'PY'
import shlex, sys
for word in shlex.split(sys.argv[1]):
    print({"%s": "256", "%i": "/tmp/gnome-desktop-file-to-thumbnail.qvp",
           "%o": "/tmp/gnome-desktop-thumbnailer.png"}.get(word, word))
PY
)
[ "${command[0]}" = "$program" ] || fail "Exec names ${command[0]}"

if [ -x /usr/bin/bwrap ] && bwrap --ro-bind / / true 2>/dev/null; then
  sandbox_tmp="$work/sandbox-tmp"
  mkdir -p "$sandbox_tmp"
  cp "$work/Farben/Herbst.qvp" "$sandbox_tmp/gnome-desktop-file-to-thumbnail.qvp"
  # The package installs into /usr; this prefix stands in for it, read-only.
  # (The prefix lies under /tmp here: bound after the private /tmp.)
  timeout 20 bwrap --ro-bind /usr /usr --ro-bind /etc/ld.so.cache /etc/ld.so.cache \
    --symlink usr/bin /bin --symlink usr/lib /lib --symlink usr/lib64 /lib64 --symlink usr/sbin /sbin \
    --proc /proc --dev /dev --bind "$sandbox_tmp" /tmp --ro-bind "$prefix" "$prefix" \
    --unshare-all --clearenv --die-with-parent \
    "${command[@]}" || fail "the thumbnailer failed in the sandbox"
  picture="$sandbox_tmp/gnome-desktop-thumbnailer.png"
  [ "$(identify -format '%wx%h' "$picture")" = "256x256" ] || fail "sandboxed picture's size"
  [ "$(pixel_of "$picture" 32 32)" = "#FF0000FF" ] || fail "sandboxed picture: slot 1 is $(pixel_of "$picture" 32 32)"
  [ "$(pixel_of "$picture" 224 224)" = "#0000FFFF" ] || fail "sandboxed picture: slot 16 is $(pixel_of "$picture" 224 224)"
  [ "$(pixel_of "$picture" 96 32)" = "#00000000" ] || fail "sandboxed picture: slot 2 is not transparent"
else
  echo "SKIP (sandbox): bubblewrap cannot make a sandbox here"
fi

# A real thumbnail service: tumbler on a private session bus finds the
# entry and the palette type under the prefix, and makes the picture.
tumblerd="$(ls /usr/lib/*/tumbler-1/tumblerd 2>/dev/null | head -1 || true)"
[ -n "$tumblerd" ] || fail "tumbler is not installed"
export XDG_DATA_HOME="$prefix/share" XDG_DATA_DIRS=/usr/share XDG_CACHE_HOME="$work/cache"
export HOME="$work/home" XDG_CONFIG_HOME="$work/config"
mkdir -p "$HOME" "$XDG_CONFIG_HOME"
update-mime-database "$prefix/share/mime" >/dev/null 2>&1 || true
uri_of() { echo "file://$(/usr/bin/python3 -c 'import sys, urllib.parse; print(urllib.parse.quote(sys.argv[1]))' "$1")"; }
uri="$(uri_of "$work/Farben/Herbst.qvp")"
gimp_uri="$(uri_of "$work/Farben/Herbst.gpl")"
expected="$XDG_CACHE_HOME/thumbnails/normal/$(printf '%s' "$uri" | md5sum | cut -d' ' -f1).png"
gimp_expected="$XDG_CACHE_HOME/thumbnails/normal/$(printf '%s' "$gimp_uri" | md5sum | cut -d' ' -f1).png"
# The service is asked once it owns its name (before, gdbus cannot read its
# interface, guesses the arguments' types and the bus may start a second
# copy), with every argument typed; each wait polls under the step's own
# deadline, and a name that never comes fails as such.
status=0
timeout 120 dbus-run-session -- bash -c '
  "$1" >"$4/tumbler.log" 2>&1 &
  tumbler=$!
  until gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
      --method org.freedesktop.DBus.NameHasOwner org.freedesktop.thumbnails.Thumbnailer1 2>/dev/null |
      grep -q true; do
    kill -0 $tumbler 2>/dev/null || { echo "tumbler ended before it took its name" >&2; exit 3; }
    [ "$SECONDS" -lt 90 ] || { echo "tumbler never took its name on the bus" >&2; exit 3; }
    sleep 0.1
  done
  gdbus call --session --dest org.freedesktop.thumbnails.Thumbnailer1 \
    --object-path /org/freedesktop/thumbnails/Thumbnailer1 \
    --method org.freedesktop.thumbnails.Thumbnailer1.Queue \
    "@as [\"$2\", \"$5\"]" "@as [\"application/x-tintaro-palette\", \"application/x-gimp-palette\"]" \
    "\"normal\"" "\"foreground\"" "uint32 0" >/dev/null ||
    { echo "tumbler refused the request" >&2; exit 3; }
  until { [ -s "$3" ] && [ -s "$6" ]; } || [ "$SECONDS" -ge 110 ]; do sleep 0.1; done
  kill $tumbler 2>/dev/null || true
' tumbler "$tumblerd" "$uri" "$expected" "$work" "$gimp_uri" "$gimp_expected" || status=$?
[ "$status" -ne 3 ] || { cat "$work/tumbler.log" 2>/dev/null; fail "tumbler could not be asked (see above)"; }
[ -s "$expected" ] || { cat "$work/tumbler.log" 2>/dev/null; fail "tumbler made no thumbnail at $expected"; }
# Normal size is 128 a side: slot 1 at 16,16.
[ "$(pixel_of "$expected" 16 16)" = "#FF0000FF" ] || fail "tumbler's thumbnail: slot 1 is $(pixel_of "$expected" 16 16)"
[ -s "$gimp_expected" ] || { cat "$work/tumbler.log" 2>/dev/null; fail "tumbler made no thumbnail of the GIMP palette"; }
[ "$(pixel_of "$gimp_expected" 16 16)" = "#FF0000FF" ] || fail "the GIMP palette's thumbnail: its first colour is $(pixel_of "$gimp_expected" 16 16)"
[ "$(pixel_of "$gimp_expected" 80 16)" = "#0000FFFF" ] || fail "the GIMP palette's thumbnail: its second colour is $(pixel_of "$gimp_expected" 80 16)"
echo "thumbnails: passed"
