#!/usr/bin/env bash
# The overview of the real program under a window manager: started with
# --overview it opens beside the main window, not over it; five folders
# chosen in a row while it is open and reading leave the program running
# with the overview on the last; its place is the same in the next runs,
# also after it was moved and the program ended from it.
set -euo pipefail
program="$1"
source "$(dirname "$0")/harness.sh"
wm_pid=""
extra_cleanup() { [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true; }
start_xvfb 1280x1024x24

export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$HOME" "$XDG_CONFIG_HOME"
mkdir -m 700 "$XDG_RUNTIME_DIR"
openbox --sm-disable >"$work/wm.log" 2>&1 &
wm_pid=$!
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' || fail "the window manager did not start"

# Five folders: three of many palettes, so that each is still being read
# when the next is chosen.
mkdir -p "$work/app"
cp "$program" "$work/app/tintaroviewer"
for folder in F1 F2 F3 F4 F5; do
  mkdir -p "$work/$folder"
  count=3
  case "$folder" in F1|F3|F5) count=400 ;; esac
  for i in $(seq "$count"); do
    printf '[Palette]\r\nFarbeGes1=1\r\nFarbe1=%d\r\n' "$((i * 977))" > "$work/$folder/P$i.qvp"
  done
done
printf '[Data]\r\nVerzeichnis=%s\r\n' "$work/F1" > "$work/app/tintaroviewer.ini"

frame_of() { # window -> x y width height of its frame on the screen
  local x y w h left right top bottom
  eval "$(xdotool getwindowgeometry --shell "$1" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
  read -r left right top bottom <<<"$(xprop -id "$1" _NET_FRAME_EXTENTS | grep -o '[0-9]\+' | tr '\n' ' ')"
  echo "$((X - left)) $((Y - top)) $((WIDTH + left + right)) $((HEIGHT + top + bottom))"
}
start_viewer() {
  cd "$work"
  "$work/app/tintaroviewer" --overview >>"$work/viewer.log" 2>&1 &
  viewer_pid=$!
  main=$(find_window "$caption")
  overview=$(find_window "Übersicht – $1")
}
stop_viewer() { end_viewer "$main"; }

start_viewer F1
for _ in $(seq 50); do xprop -id "$overview" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '=' && break; sleep 0.1; done
read -r mx my mw mh <<<"$(frame_of "$main")"
read -r ox oy ow oh <<<"$(frame_of "$overview")"
echo "main $mx,$my ${mw}x$mh; overview $ox,$oy ${ow}x$oh"
if [ $((ox + ow)) -gt "$mx" ] && [ "$ox" -lt $((mx + mw)) ] && [ $((oy + oh)) -gt "$my" ] && [ "$oy" -lt $((my + mh)) ]; then
  fail "the overview lies over the main window"
fi
[ "$ox" -ge 0 ] && [ "$oy" -ge 0 ] && [ $((ox + ow)) -le 1280 ] && [ $((oy + oh)) -le 1024 ] ||
  fail "the overview is not on the screen"

# Five folders in a row, each typed into the folder chooser, while the
# overview is open and still reading.
for folder in F2 F3 F4 F5 F1; do
  xdotool windowfocus --sync "$main" key ctrl+o
  chooser=$(find_window 'Ordner suchen')
  xdotool windowfocus --sync "$chooser" key alt+o ctrl+a
  xdotool type --delay 2 "$work/$folder"
  xdotool key Return
  find_window "Übersicht – $folder" >/dev/null
  kill -0 "$viewer_pid" 2>/dev/null || fail "the program ended after $folder was chosen"
done
xdotool windowfocus --sync "$overview" key Escape
for _ in $(seq 50); do xwininfo -id "$overview" 2>/dev/null | grep -q IsViewable || break; sleep 0.1; done
stop_viewer

# The place written is the place restored, run after run; the second run
# moves it and ends the program from the overview with Ctrl+Q.
for run in 1 2 3; do
  start_viewer F1
  for _ in $(seq 50); do xprop -id "$overview" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '=' && break; sleep 0.1; done
  read -r x y w h <<<"$(frame_of "$overview")"
  [ "$x $y $w $h" = "$ox $oy $ow $oh" ] || fail "run $run: the overview at $x,$y ${w}x$h, not $ox,$oy ${ow}x$oh"
  if [ "$run" = 2 ]; then
    xdotool windowmove --sync "$overview" 40 60
    for _ in $(seq 50); do read -r x y w h <<<"$(frame_of "$overview")"; [ "$x $y" != "$ox $oy" ] && break; sleep 0.1; done
    read -r ox oy ow oh <<<"$(frame_of "$overview")"
    echo "moved to $ox,$oy ${ow}x$oh"
    end_viewer "$overview" # from the overview
    continue
  fi
  xdotool windowfocus --sync "$overview" key ctrl+w
  for _ in $(seq 50); do xwininfo -id "$overview" 2>/dev/null | grep -q IsViewable || break; sleep 0.1; done
  stop_viewer
done
grep -q '^Fenster=' "$work/app/tintaroviewer.ini" || fail "no place in the settings: $(cat "$work/app/tintaroviewer.ini")"

# A place kept as tall as the screen (its inner size, as kept): opened
# again, the frame with its title bar fits the screen whole.
sed -i 's/^Fenster=.*/Fenster=0,0,600,1024\r/' "$work/app/tintaroviewer.ini"
start_viewer F1
for _ in $(seq 50); do xprop -id "$overview" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '=' && break; sleep 0.1; done
# From the window's absolute place and the frame's extents (xdotool's
# place of a framed window is off by the frame). Fitted again once framed.
fits() {
  local left right top bottom inner_top inner_height
  read -r left right top bottom <<<"$(xprop -id "$overview" _NET_FRAME_EXTENTS | grep -o '[0-9]\+' | tr '\n' ' ')"
  inner_top=$(xwininfo -id "$overview" | awk '/Absolute upper-left Y/ {print $4}')
  inner_height=$(xwininfo -id "$overview" | awk '/Height:/ {print $2}')
  echo "frame from $((inner_top - top)) to $((inner_top + inner_height + bottom))"
  [ $((inner_top - top)) -ge 0 ] && [ $((inner_top + inner_height + bottom)) -le 1024 ]
}
for _ in $(seq 50); do fits >/dev/null && break; sleep 0.1; done
fits || fail "the overview kept as tall as the screen lies past it"
stop_viewer
echo "overview: 1 passed, 0 failed"
