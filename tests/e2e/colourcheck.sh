#!/usr/bin/env bash
# The colour check of the real program: a palette with pure red shown, Ctrl+K
# opens the check, and Ctrl+3 (deuteranopia) turns the red swatch into the
# colour the model gives for it, #A39000, in the window's pixels. Then an
# Adobe Swatch Exchange file given on the command line: the overview opens
# on its row, and Ctrl+K there checks its colours.
set -euo pipefail
program="$1"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/harness.sh"
python=/usr/bin/python3
start_xvfb

install_viewer "$program"
printf '[Palette]\r\nFarbeGes1=1\r\nFarbe1=255\r\nFarbeGes2=1\r\nFarbe2=16777215\r\n' > "$work/Farben/Rot.qvp"

cd "$work"
start_viewer
wid=$(find_window "$caption")
click 60 57
expect_pixel 267 87 '#FF0000' "the palette shown"
xdotool windowfocus --sync "$wid" key ctrl+k
check=$(find_window "Farbprüfung – Rot")
timeout 20 "$python" "$here/showscolour.py" "$check" FF0000 10 || fail "red not shown in the check"
timeout 20 "$python" "$here/showscolour.py" "$check" A39000 --absent || fail "deuteranopia's red before it was chosen"
xdotool windowfocus --sync "$check" key ctrl+3
timeout 20 "$python" "$here/showscolour.py" "$check" A39000 10 ||
  fail "red as deuteranopia sees it (#A39000) not shown after Ctrl+3"
end_viewer "$wid"

# "Herbst.ase": one block, the colour "A" as RGB 0, 0, 1 (blue), a global colour.
printf 'ASEF\0\1\0\0\0\0\0\1\0\1\0\0\0\30\0\2\0A\0\0RGB \0\0\0\0\0\0\0\0\77\200\0\0\0\0' \
  > "$work/Farben/Herbst.ase"
start_viewer "$work/Farben/Herbst.ase"
overview=$(find_window "Übersicht – Farben")
xdotool windowfocus --sync "$overview" key ctrl+k
check=$(find_window "Farbprüfung – Herbst")
xdotool windowfocus --sync "$check" key ctrl+1 # the vision chosen last is kept: normal again
timeout 20 "$python" "$here/showscolour.py" "$check" 0000FF 10 || fail "the ASE palette's blue not in its check"
end_viewer "$overview"
echo "colour check: passed"
