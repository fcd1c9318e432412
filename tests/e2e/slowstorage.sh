#!/usr/bin/env bash
# The real program with its palette folder on slow storage (FUSE, every
# request 20 ms, no entry types in the listing): the window shows and
# answers while the listing is held, shows the palettes after it; it answers
# while a palette's read is held and shows the palette once it is released;
# and it ends while a read hangs, its settings saved.
set -euo pipefail
program="$1"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/harness.sh"
python=/usr/bin/python3

mkdir -p "$work/app" "$work/source" "$work/control"
cp "$program" "$work/app/tintaroviewer"
printf '[Palette]\r\nFarbeGes1=1\r\nFarbe1=16711680\r\n' > "$work/source/a-blau.qvp"
for i in $(seq -w 1 30); do
  printf '[Palette]\r\nFarbeGes1=1\r\nFarbe1=255\r\n' > "$work/source/p$i.qvp"
done
# The server holds every listing and every read until told otherwise.
touch "$work/control/hold-list" "$work/control/hold-read"
mount_slowfs 0.02 --no-types
start_xvfb
printf '[Data]\r\nVerzeichnis=%s\r\n' "$work/Farben" > "$work/app/tintaroviewer.ini"

cd "$work"
start_viewer
wid=$(find_window "$caption") # while the listing is held
timeout 20 "$python" "$here/xping.py" "$wid" 0.5 5 >/dev/null ||
  fail "the window does not answer while its folder is listed"
background=$(pixel 150 70)

rm "$work/control/hold-list"
# The entries come: a click on the first row selects it once it is there.
selected=""
for _ in $(seq 100); do
  click 150 57
  [ "$(pixel 150 57)" != "$background" ] && { selected=yes; break; }
  sleep 0.1
done
[ -n "$selected" ] || fail "the palettes never came into the list"
# (A click that came before the rows only gave the list the focus, and its
# first row is then merely current: Home selects it in any case.)
xdotool windowfocus --sync "$wid" key Home

# Its read is held: the grid stays covered, and the window answers.
slot1_core="267 87"
timeout 20 "$python" "$here/xping.py" "$wid" 0.5 5 >/dev/null ||
  fail "the window does not answer while a palette is read"
[ "$(pixel $slot1_core)" != '#0000FF' ] || fail "a palette shown before it was read"
rm "$work/control/hold-read"
expect_pixel $slot1_core '#0000FF' "slot 1 core once the read is released"

# A path typed into the folder chooser while the share stops answering to
# the names looked up in it: the chooser answers at every keystroke (its
# look at the typed path waits beside the window's thread), and Escape
# closes it.
touch "$work/control/hold-stat"
xdotool windowfocus --sync "$wid" key ctrl+o
chooser=$(find_window "Ordner suchen")
xdotool windowfocus --sync "$chooser" key alt+o ctrl+a
xdotool type --delay 30 "$work/Farben/Unterordner/Neu" &
typing=$!
timeout 20 "$python" "$here/xping.py" "$chooser" 1 5 >/dev/null ||
  fail "the folder chooser does not answer while a typed path of the share is looked at"
wait "$typing"
timeout 20 "$python" "$here/xping.py" "$chooser" 0.2 5 >/dev/null ||
  fail "the folder chooser does not answer after a typed path of the share"
xdotool windowfocus --sync "$chooser" key Escape
for _ in $(seq 100); do xwininfo -id "$chooser" 2>/dev/null | grep -q IsViewable || break; sleep 0.1; done
rm "$work/control/hold-stat"
# A read that hangs for good: the program still ends, and saves. (A thread
# whose request the server has taken waits for its answer in the kernel,
# beyond any signal; the window and the program's own thread are gone.)
touch "$work/control/hold-read"
click 150 70
sleep 0.5
xdotool windowfocus --sync "$wid" key ctrl+q
ended() { [ ! -e "/proc/$viewer_pid" ] || grep -q '^State:.*Z' "/proc/$viewer_pid/status"; }
for _ in $(seq 100); do ended && break; sleep 0.1; done
ended || fail "the program did not end while a read hangs"
! xwininfo -id "$wid" >/dev/null 2>&1 || fail "the window stays while a read hangs"
grep -q "Verzeichnis=$work/Farben" "$work/app/tintaroviewer.ini" || fail "the settings were not saved"
rm "$work/control/hold-read" # the server answers: the last thread ends too
for _ in $(seq 100); do [ -e "/proc/$viewer_pid" ] || break; sleep 0.1; done
viewer_pid=""
echo "slow storage: passed"
