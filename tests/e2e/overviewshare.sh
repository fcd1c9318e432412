#!/usr/bin/env bash
# The overview of a folder on a share (FUSE, every request 20 ms, entry
# types in the listing, as network shares give them), 300 palettes: Ctrl+U,
# then a search for a colour that only the last palette holds, which is read
# last. It is found, and the overview answers pings all the while. Its
# subfolders are in the overview too: one whose listing hangs holds up no
# other, and comes once the server answers for it.
set -euo pipefail
program="$1"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/harness.sh"
python=/usr/bin/python3

mkdir -p "$work/app" "$work/source" "$work/control"
cp "$program" "$work/app/tintaroviewer"
for i in $(seq -w 1 299); do
  printf '[Palette]\r\nFarbeGes1=1\r\nFarbe1=%d\r\nFarbeGes2=1\r\nFarbe2=16711680\r\n' \
    "$(( (10#$i % 2) * 255 ))" > "$work/source/p$i.qvp"
done
[ "$(ls "$work/source" | wc -l)" = 299 ] || fail "the palettes were not all written"
# #12AB34, as the file holds it: blue, green, red from the top byte down.
printf '[Palette]\r\nFarbeGes1=1\r\nFarbe1=%d\r\n' $((0x34AB12)) > "$work/source/z-letzte.qvp"
# A tree beside them: #56CD78 in a subfolder that answers, #9A1B2C in one
# whose listing the server holds.
mkdir -p "$work/source/Baum/geht/tiefer" "$work/source/Baum/haengt"
printf '[Palette]\r\nFarbeGes1=1\r\nFarbe1=%d\r\n' $((0x78CD56)) > "$work/source/Baum/geht/tiefer/g.qvp"
printf '[Palette]\r\nFarbeGes1=1\r\nFarbe1=%d\r\n' $((0x2C1B9A)) > "$work/source/Baum/haengt/h.qvp"
echo /Baum/haengt > "$work/control/hold-folder"
mount_slowfs 0.02
start_xvfb
printf '[Data]\r\nVerzeichnis=%s\r\n' "$work/Farben" > "$work/app/tintaroviewer.ini"

cd "$work"
start_viewer
wid=$(find_window "$caption")
# Listed: 300 entries take 300 requests of their own at most.
timeout 60 "$python" "$here/xping.py" "$wid" 0.5 10 >/dev/null || fail "the window does not answer"
found=$(timeout 60 "$python" "$here/findcolour.py" "$wid" "Übersicht – Farben" 12AB34 30) ||
  fail "the last palette's colour was not found while the overview answered"
echo "found in ${found% *} s, longest ping ${found#* } ms"
found=$(timeout 60 "$python" "$here/findcolour.py" "$wid" "Übersicht – Farben" 56CD78 30) ||
  fail "a subfolder's palette was not found while another subfolder hangs"
echo "beside a hung subfolder: found in ${found% *} s, longest ping ${found#* } ms"
for _ in $(seq 100); do [ -e "$work/control/folder-held" ] && break; sleep 0.1; done
[ -e "$work/control/folder-held" ] || fail "the subfolder held was never listed"
rm "$work/control/hold-folder"
found=$(timeout 60 "$python" "$here/findcolour.py" "$wid" "Übersicht – Farben" 9A1B2C 30) ||
  fail "the hung subfolder's palette did not come once the server answered"
echo "overview on a share: passed"
