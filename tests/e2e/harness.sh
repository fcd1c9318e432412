# Sourced by the scripts that drive the real program: a scratch folder that
# goes at exit, the viewer and the X server ended then, fail(), a private
# Xvfb, and the viewer's window found by its caption and process.
work="$(mktemp -d)"
xvfb_pid=""
viewer_pid=""
caption='Brelvoria Tintaro Studio Viewer Version 1.0.3'
cleanup() {
  extra_cleanup
  [ -n "$viewer_pid" ] && kill "$viewer_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
# No session bus of the desktop's, and none started on the fly for the X
# display (it would outlive the test); the accessibility test brings its own.
export DBUS_SESSION_BUS_ADDRESS=disabled:
fail() { echo "FAIL: $*" >&2; cat "$work/viewer.log" >&2 2>/dev/null; exit 1; }

# Xvfb on a display number that the server itself picks (-displayfd).
start_xvfb() {
  local size="${1:-1280x1024x24}" fifo="$work/displayfd" number
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 "$size" -ac -noreset -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  xvfb_pid=$!
  # The server writes its display number once it accepts clients.
  number="$(timeout 20 head -n1 <"$fifo" || true)"
  rm -f "$fifo"
  [ -n "$number" ] || fail "Xvfb did not start"
  export DISPLAY=":$number"
}

find_window() { # exact caption -> a visible window of the viewer's process
  local found=""
  for _ in $(seq 100); do
    for candidate in $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null || true); do
      [ "$(xdotool getwindowpid "$candidate" 2>/dev/null)" = "$viewer_pid" ] && found="$candidate"
    done
    [ -n "$found" ] && { echo "$found"; return 0; }
    sleep 0.1
  done
  fail "no window '$1'"
}

# The pixels of the window "$wid", and clicks into it.
pixel() { # x y -> #RRGGBB of the window's current picture
  import -window "$wid" -depth 8 ppm:- 2>/dev/null |
    convert ppm:- -crop "1x1+$1+$2" -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}' | head -1
}
expect_pixel() { # x y colour what
  local seen=""
  for _ in $(seq 50); do
    seen=$(pixel "$1" "$2")
    [ "$seen" = "$3" ] && return 0
    sleep 0.1
  done
  fail "$4: pixel $1,$2 is $seen, not $3"
}
not_pixel() {
  local seen=""
  for _ in $(seq 50); do
    seen=$(pixel "$1" "$2")
    [ "$seen" != "$3" ] && return 0
    sleep 0.1
  done
  fail "$4: pixel $1,$2 stays $3"
}
click() { xdotool mousemove --window "$wid" "$1" "$2" click 1; }

# A folder on slow storage (tests/e2e/slowfs.py) at $work/Farben, served
# from $work/source and steered through $work/control: skipped (77) where
# FUSE cannot be had; unmounted, with any hold lifted, at the end.
harness_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
fs_pid=""
mount_slowfs() { # delay [--no-types]
  if [ ! -c /dev/fuse ] || [ "$(id -u)" != 0 ] || ! /usr/bin/python3 -c "import fusepy" 2>/dev/null; then
    echo "SKIP: a FUSE folder needs /dev/fuse, root and python3-fusepy"
    exit 77
  fi
  mkdir -p "$work/source" "$work/Farben" "$work/control"
  /usr/bin/python3 "$harness_dir/slowfs.py" "$work/source" "$work/Farben" "$work/control" "$@" \
    >"$work/slowfs.log" 2>&1 &
  fs_pid=$!
  for _ in $(seq 100); do mountpoint -q "$work/Farben" && break; sleep 0.1; done
  mountpoint -q "$work/Farben" || fail "the FUSE folder was not mounted"
}
unmount_slowfs() {
  [ -n "$fs_pid" ] || return 0
  rm -f "$work/control/hold-list" "$work/control/hold-read" "$work/control/hold-stat"
  fusermount3 -u "$work/Farben" 2>/dev/null || umount -l "$work/Farben" 2>/dev/null || true
  kill "$fs_pid" 2>/dev/null || true
}
extra_cleanup() { unmount_slowfs; } # a script that starts more redefines it

# A copy of the program in a folder of its own ($work/app), its settings
# file beside it naming the palette folder $work/Farben, made empty.
install_viewer() {
  mkdir -p "$work/app" "$work/Farben"
  cp "$1" "$work/app/tintaroviewer"
  printf '[Data]\r\nVerzeichnis=%s\r\n' "$work/Farben" > "$work/app/tintaroviewer.ini"
}

# Starts that copy with the arguments given, in the background, its output
# in $work/viewer.log; viewer_pid names it.
start_viewer() {
  XDG_RUNTIME_DIR="$work" "$work/app/tintaroviewer" "$@" >"$work/viewer.log" 2>&1 &
  viewer_pid=$!
}

# Ctrl+Q in that window; the program ends, with 0, within ten seconds.
end_viewer() {
  xdotool windowfocus --sync "$1" key ctrl+q
  for _ in $(seq 100); do kill -0 "$viewer_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$viewer_pid" 2>/dev/null && fail "Ctrl+Q did not end the program"
  wait "$viewer_pid" || fail "the program ended with $?"
  viewer_pid=""
}
