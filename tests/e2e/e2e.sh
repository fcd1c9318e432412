#!/usr/bin/env bash
# The real program in a real X server without a window manager: start with a
# settings file, see the window, its list and a palette's colours, the help
# panel, the hand-off to a stand-in editor, and the exit with the saved file.
set -euo pipefail
program="$1"
source "$(dirname "$0")/harness.sh"
start_xvfb

# The program copy, its settings file, a palette folder whose path holds a
# blank, and a stand-in editor that records its arguments one per line.
mkdir -p "$work/app" "$work/Farben mit Blank"
cp "$program" "$work/app/tintaroviewer"
palettes="$work/Farben mit Blank"
printf '[Palette]\r\nFarbeGes1=1\r\nFarbe1=255\r\nFarbeGes2=1\r\nFarbe2=$00FF0000\r\n' > "$palettes/Alpha.qvp"
printf '[Palette]\r\nFarbeGes3=1\r\nFarbe3=65280\r\n' > "$palettes/beta.QVP"
printf 'kein Farbschema\n' > "$palettes/notes.txt"
cat > "$work/editor.sh" <<EOS
#!/bin/sh
for argument in "\$@"; do printf '%s\n' "\$argument"; done > "$work/editor-args.txt"
EOS
chmod +x "$work/editor.sh"
# No editor path yet: the first hand-off asks for it.
printf '[Data]\r\nVerzeichnis=%s\r\n' "$palettes" > "$work/app/tintaroviewer.ini"
settings=$(printf '[Data]\r\nVerzeichnis=%s\r\nQVP=%s\r\n' "$palettes" "$work/editor.sh")

cd "$work"
start_viewer

wid=$(find_window "$caption")

geometry=$(xwininfo -id "$wid" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w "x" h}')
[ "$geometry" = "564x404" ] || fail "client area is $geometry"
hints=$(xprop -id "$wid" WM_NORMAL_HINTS)
echo "$hints" | grep -q 'program specified minimum size: 564 by 404' || fail "no fixed minimum size"
echo "$hints" | grep -q 'program specified maximum size: 564 by 404' || fail "no fixed maximum size"


# The grid is covered at start; the first entry's palette shows on a click.
slot1_core="267 87"
not_pixel $slot1_core '#FF0000' "covered grid at start"
click 60 57
expect_pixel $slot1_core '#FF0000' "slot 1 core"
expect_pixel 231 51 '#C00000' "slot 1 outer ring"
expect_pixel 230 50 '#000000' "slot 1 outline"
expect_pixel 347 87 '#0000FF' "slot 2 core"

# Help shows the panel over the grid; OK hides it again.
click 93 15
not_pixel $slot1_core '#FF0000' "help panel over the grid"
click 266 357
expect_pixel $slot1_core '#FF0000' "grid after OK"

# The first hand-off asks for the editor: the message, then the file dialog,
# into whose name field the stand-in editor's path is typed.
click 54 15
message=$(find_window 'Tintaro Studio Viewer')
xdotool windowfocus --sync "$message" key Return
dialog=$(find_window 'Bitte geben Sie den Pfad zu Tintaro Studio an')
xdotool windowfocus --sync "$dialog" key ctrl+a
xdotool type --delay 5 "$work/editor.sh"
xdotool key Return
for _ in $(seq 50); do [ -s "$work/editor-args.txt" ] && break; sleep 0.1; done
[ -s "$work/editor-args.txt" ] || fail "the editor was not started"
[ "$(cat "$work/editor-args.txt")" = "$palettes/Alpha.qvp" ] ||
  fail "editor arguments: $(cat "$work/editor-args.txt")"

if [ -n "${E2E_SCREENSHOT:-}" ]; then
  import -window "$wid" -depth 8 "$E2E_SCREENSHOT"
fi

# Another program saves the shown palette as careful editors do (a new file
# renamed over the old one): the grid follows without any input.
printf '[Palette]\r\nFarbeGes1=1\r\nFarbe1=65280\r\n' > "$palettes/.Alpha.tmp"
mv "$palettes/.Alpha.tmp" "$palettes/Alpha.qvp"
expect_pixel $slot1_core '#00FF00' "slot 1 core after the palette was saved elsewhere"
not_pixel 347 87 '#0000FF' "slot 2, no longer in the saved palette"

# An editor that saves by deleting the old file and renaming the new one into
# its place (as Wine's ReplaceFile does), slowly: the list marks no other
# entry meanwhile, and marks the palette again with its new colours.
highlight=$(pixel 150 57)
[ "$highlight" != "$(pixel 150 70)" ] || fail "the selected row is not highlighted"
printf '[Palette]\r\nFarbeGes1=1\r\nFarbe1=16711680\r\n' > "$palettes/Alpha.tmp"
rm "$palettes/Alpha.qvp"
expect_pixel 150 57 "$(pixel 150 70)" "the selected palette's row while its file is gone"
not_pixel 150 57 "$highlight" "another row marked while the palette is gone"
mv "$palettes/Alpha.tmp" "$palettes/Alpha.qvp"
expect_pixel $slot1_core '#0000FF' "slot 1 core after the delete-and-rename save"
expect_pixel 150 57 "$highlight" "the saved palette's row marked again"
[ "$(pixel 150 70)" != "$highlight" ] || fail "the next row is marked after the save"
printf '[Palette]\r\nFarbeGes1=1\r\nFarbe1=65280\r\n' > "$palettes/.Alpha.tmp"
mv "$palettes/.Alpha.tmp" "$palettes/Alpha.qvp"
expect_pixel $slot1_core '#00FF00' "slot 1 core after the second save"

# The shown palette's values go to the clipboard as text, and into a GIMP
# palette through the export dialog.
xdotool windowfocus --sync "$wid" key ctrl+c
copied=""
for _ in $(seq 50); do
  copied="$(timeout 5 xclip -o -selection clipboard 2>/dev/null || true)"
  [ "$copied" = "$(printf '#00FF00\tFarbe 1')" ] && break
  sleep 0.1
done
[ "$copied" = "$(printf '#00FF00\tFarbe 1')" ] || fail "clipboard: $copied"
xdotool windowfocus --sync "$wid" key ctrl+shift+s
export_dialog=$(find_window 'Exportieren als')
xdotool windowfocus --sync "$export_dialog" key ctrl+a
xdotool type --delay 5 "$work/Alpha-Export"
xdotool key Return
for _ in $(seq 50); do [ -s "$work/Alpha-Export.gpl" ] && break; sleep 0.1; done
[ "$(cat "$work/Alpha-Export.gpl" 2>/dev/null)" = "$(printf 'GIMP Palette\nName: Alpha\nColumns: 4\n  0 255   0\tFarbe 1')" ] ||
  fail "exported palette: $(od -c "$work/Alpha-Export.gpl" 2>/dev/null | head)"

# A second hand-off starts the editor without asking.
rm "$work/editor-args.txt"
click 54 15
for _ in $(seq 50); do [ -s "$work/editor-args.txt" ] && break; sleep 0.1; done
[ "$(cat "$work/editor-args.txt" 2>/dev/null)" = "$palettes/Alpha.qvp" ] || fail "second hand-off"

# The exit button ends the program and saves the settings.
click 132 15
status=0
for _ in $(seq 100); do kill -0 "$viewer_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$viewer_pid" 2>/dev/null && fail "the program did not end"
wait "$viewer_pid" || status=$?
viewer_pid=""
[ "$status" -eq 0 ] || fail "exit status $status"
# The folder and the editor as they were, and the export's type and folder kept after them.
kept=$(printf '[Data]\r\nVerzeichnis=%s\r\nQVP=%s\r\n[Export]\r\nTyp=gpl\r\nOrdner=%s\r\n' "$palettes" "$work/editor.sh" "$work")
[ "$(cat "$work/app/tintaroviewer.ini")" = "$kept" ] ||
  fail "settings file: $(od -c "$work/app/tintaroviewer.ini" | head)"
# Started with a palette's path, as "Open with" in a file manager does: its
# folder is listed and its colours shown at once.
XDG_RUNTIME_DIR="$work" "$work/app/tintaroviewer" "$palettes/beta.QVP" >"$work/viewer2.log" 2>&1 &
viewer_pid=$!
wid=$(find_window "$caption")
expect_pixel 427 87 '#00FF00' "slot 3 core of the palette given on the command line"
# The overview: Ctrl+U, a name typed into its search field, Enter: the main
# window shows that palette; Escape closes the overview.
xdotool windowfocus --sync "$wid" key ctrl+u
overview=$(find_window "Übersicht – Farben mit Blank")
xdotool windowmove --sync "$overview" 0 0 # off the main window's grid
xdotool windowfocus --sync "$overview" type --delay 5 "alp"
xdotool key Return
expect_pixel $slot1_core '#00FF00' "slot 1 core of the palette chosen in the overview"
not_pixel 427 87 '#00FF00' "slot 3 covered: the chosen palette has none"
xdotool windowfocus --sync "$overview" key Escape
for _ in $(seq 50); do xwininfo -id "$overview" 2>/dev/null | grep -q IsViewable || break; sleep 0.1; done
! xwininfo -id "$overview" 2>/dev/null | grep -q IsViewable || fail "Escape did not close the overview"
kill "$viewer_pid"
wait "$viewer_pid" 2>/dev/null || true
viewer_pid=""
echo "e2e: 1 passed, 0 failed"
