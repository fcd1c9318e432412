#!/usr/bin/env bash
# A star that outlives the run: the real program shows the first palette,
# Ctrl+D stars it, Ctrl+Q ends the program; started again with the
# overview, "Nur Favoriten" (Alt+N) shows the starred palette's red and no
# longer the other one's blue.
set -euo pipefail
program="$1"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/harness.sh"
python=/usr/bin/python3
start_xvfb

install_viewer "$program"
printf '[Palette]\r\nFarbeGes1=1\r\nFarbe1=255\r\n' > "$work/Farben/A-Rot.qvp"
printf '[Palette]\r\nFarbeGes1=1\r\nFarbe1=16711680\r\n' > "$work/Farben/B-Blau.qvp"

cd "$work"
start_viewer
wid=$(find_window "$caption")
click 60 57
expect_pixel 267 87 '#FF0000' "the first palette shown"
xdotool windowfocus --sync "$wid" key ctrl+d
end_viewer "$wid"
grep -q '^\[Favoriten\]' "$work/app/tintaroviewer.ini" || fail "no favourites kept"

start_viewer --overview
overview=$(find_window "Übersicht – Farben")
timeout 20 "$python" "$here/showscolour.py" "$overview" 0000FF 10 || fail "blue not in the overview"
xdotool windowfocus --sync "$overview" key alt+n
gone=""
for _ in $(seq 100); do
  if timeout 20 "$python" "$here/showscolour.py" "$overview" 0000FF --absent 2>/dev/null; then
    gone=1
    break
  fi
  sleep 0.1
done
[ -n "$gone" ] || fail "blue still shown with Nur Favoriten"
timeout 20 "$python" "$here/showscolour.py" "$overview" FF0000 10 ||
  fail "the starred palette's red not shown after the next start"
end_viewer "$overview"
echo "favourites: passed"
