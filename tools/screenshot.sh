#!/usr/bin/env bash
# Remakes docs/screenshot.png: the built viewer in Xvfb with four palettes
# listed and the first one selected, and docs/overview.png: its overview
# searching a colour, and docs/colourcheck.png: the colour check of a
# traffic light as deuteranopes see it (arg: the program, default
# build/tintaroviewer); then docs/duplicates.png and docs/compare.png: the
# overview finding near-copies, and one set beside its original;
# docs/formats.png: the overview with palettes of other programs' formats;
# last docs/collection.png: the overview of a tree and a further folder.
set -euo pipefail
cd "$(dirname "$0")/.."
program="$(realpath "${1:-build/tintaroviewer}")"
source tests/e2e/harness.sh
start_xvfb 1920x1080x24 # room for the overview at its first size beside the window

mkdir -p "$work/app" "$work/Farben"
cp "$program" "$work/app/tintaroviewer"
palette() { # name, then 16 colours as RRGGBB
  local name="$1" slot=1 text='[Palette]\r\n'
  shift
  for rgb in "$@"; do
    text+="FarbeGes$slot=1\r\nFarbe$slot=\$00${rgb:4:2}${rgb:2:2}${rgb:0:2}\r\n"
    slot=$((slot + 1))
  done
  printf "$text" > "$work/Farben/$name"
}
palette Abendrot.qvp E53935 FB8C00 FBC02D 8BC34A 43A047 26A69A 26C6DA FFEB3B \
  FFB300 FF8F00 F4511E E53935 D81B60 8E24AA 5E35B1 1E88E5
palette Herbstlaub.QVP 8D6E63 A1887F BF360C E65100 F57F17 FFB300 827717 558B2F \
  33691E 5D4037 4E342E 3E2723 795548 D84315 FF6F00 FFA000
palette Meeresgrund.qvp 01579B 0277BD 0288D1 039BE5 03A9F4 29B6F6 4FC3F7 81D4FA \
  006064 00838F 0097A7 00ACC1 00BCD4 26C6DA 4DD0E1 80DEEA
palette Pastell.qvp F8BBD0 E1BEE7 D1C4E9 C5CAE9 BBDEFB B3E5FC B2EBF2 B2DFDB \
  C8E6C9 DCEDC8 F0F4C3 FFF9C4 FFECB3 FFE0B2 FFCCBC D7CCC8
printf '[Data]\r\nVerzeichnis=%s\r\n' "$work/Farben" > "$work/app/tintaroviewer.ini"
XDG_RUNTIME_DIR="$work" QT_QPA_PLATFORMTHEME= "$work/app/tintaroviewer" >/dev/null 2>&1 &
viewer_pid=$!
wid=$(find_window "$caption")
xdotool mousemove --window "$wid" 60 57 click 1
sleep 1
import -window "$wid" -depth 8 docs/screenshot.png
echo "docs/screenshot.png remade"

xdotool windowfocus --sync "$wid" key ctrl+u
overview=$(find_window "Übersicht – Farben")
xdotool windowfocus --sync "$overview" type '#1E88E5'
sleep 1
import -window "$overview" -depth 8 docs/overview.png
echo "docs/overview.png remade"

# A traffic light joins the folder, and is judged from the overview.
palette Ampel.qvp DC322F E6AA14 3C963C
sleep 2 # the folder followed
xdotool windowfocus --sync "$overview" key ctrl+a type 'Ampel'
sleep 1
xdotool windowfocus --sync "$overview" key ctrl+k
check=$(find_window "Farbprüfung – Ampel")
xdotool windowfocus --sync "$check" key ctrl+3
xdotool windowsize --sync "$check" 640 520
sleep 1
import -window "$check" -depth 8 docs/colourcheck.png
echo "docs/colourcheck.png remade"

# A reordered and nudged copy of the first palette joins: "Doppelte finden"
# shows it with its original, and "Vergleichen mit…" sets it beside the
# main window's palette.
xdotool windowfocus --sync "$check" key Escape
palette 'Abendrot Kopie.qvp' 1F89E4 5D36B2 8F25A9 D91C5F E43A34 F5521D FF9001 FFB401 \
  FFEA3C 27C7D9 27A59B 44A146 8AC44B FBBF2E FA8D01 E43A36
palette 'Meeresgrund alt.qvp' 01589B 0278BD 0289D1 039AE5 04A9F4 29B7F6 4FC4F7 81D5FA \
  006164 00848F 0098A7 00ADC1 00BDD4 26C7DA 4DD1E1 80DFEA
sleep 2 # the folder followed
xdotool windowfocus --sync "$overview" key ctrl+a BackSpace alt+d
sleep 2
import -window "$overview" -depth 8 docs/duplicates.png
echo "docs/duplicates.png remade"
xdotool windowfocus --sync "$overview" key alt+d ctrl+f type 'Kopie'
sleep 1
xdotool windowfocus --sync "$overview" key ctrl+shift+k
compare=$(find_window "Vergleich – Abendrot und Abendrot Kopie")
xdotool windowsize --sync "$compare" 560 520
sleep 1
import -window "$compare" -depth 8 docs/compare.png
echo "docs/compare.png remade"

# Palettes of other programs join the folder: GIMP, JASC, a hex list, an
# Adobe colour table of 32 colours and an Adobe Swatch Exchange file.
xdotool windowfocus --sync "$compare" key Escape
printf 'GIMP Palette\nName: Wald\n 27  94  32\tTanne\n 85 139  47\tMoos\n139 195  74\tFarn\n197 225 165\tLichtung\n 62  39  35\tRinde\n' \
  > "$work/Farben/Wald.gpl"
printf 'JASC-PAL\r\n0100\r\n4\r\n15 56 15\r\n48 98 48\r\n139 172 15\r\n155 188 15\r\n' > "$work/Farben/Handheld.pal"
printf '264653\n2a9d8f\ne9c46a\nf4a261\ne76f51\n' > "$work/Farben/Küste.hex"
/usr/bin/python3 - "$work/Farben" <<'PY'
import colorsys, struct, sys
folder = sys.argv[1]
table = bytearray(768)
for i in range(32):
    r, g, b = colorsys.hsv_to_rgb(i / 32, 0.75, 0.95)
    table[3 * i:3 * i + 3] = bytes((int(r * 255), int(g * 255), int(b * 255)))
open(f"{folder}/Regenbogen.act", "wb").write(bytes(table) + struct.pack(">HH", 32, 0xFFFF))
def block(name, rgb):
    text = (name + "\0").encode("utf-16-be")
    body = struct.pack(">H", len(text) // 2) + text + b"RGB " + struct.pack(">fffH", *rgb, 0)
    return struct.pack(">HI", 1, len(body)) + body
colours = [("Markenblau", (0.0, 0.28, 0.67)), ("Signalrot", (0.89, 0.0, 0.16)),
           ("Weiß", (1.0, 1.0, 1.0)), ("Anthrazit", (0.2, 0.22, 0.24))]
blocks = b"".join(block(n, c) for n, c in colours)
open(f"{folder}/Marke.ase", "wb").write(b"ASEF" + struct.pack(">HHI", 1, 0, len(colours)) + blocks)
PY
sleep 2 # the folder followed
xdotool windowfocus --sync "$overview" key ctrl+a BackSpace ctrl+1
xdotool windowsize --sync "$overview" 620 560
sleep 1
import -window "$overview" -depth 8 docs/formats.png
echo "docs/formats.png remade"

# The whole collection: subfolders of the folder and a further folder, as
# "Ordner der Sammlung…" keeps it.
mkdir -p "$work/Farben/Kunden/Bäckerei Korn" "$work/Farben/Kunden/Stadtwerke" "$work/Zweiter Ort/Herbst 2026"
printf 'GIMP Palette\nName: Korn\n222 184 135\tWeizen\n139  90  43\tKruste\n245 222 179\tMehl\n 92  64  51\tRoggen\n' \
  > "$work/Farben/Kunden/Bäckerei Korn/Hausfarben.gpl"
palette 'Kunden/Stadtwerke/Netz.qvp' 005A9C 00A0E1 F39200 FFFFFF 3C3C3B
printf 'GIMP Palette\nName: Laub\n178  34  34\tAhorn\n218 165  32\tBirke\n107 142  35\tMoos\n139  69  19\tEiche\n' \
  > "$work/Zweiter Ort/Herbst 2026/Laub.gpl"
kill "$viewer_pid"; wait "$viewer_pid" 2>/dev/null || true
printf '[Sammlung]\r\nOrdner1=%s\r\n' "$work/Zweiter Ort" >> "$work/app/tintaroviewer.ini"
XDG_RUNTIME_DIR="$work" QT_QPA_PLATFORMTHEME= "$work/app/tintaroviewer" --overview >/dev/null 2>&1 &
viewer_pid=$!
overview=$(find_window "Übersicht – Farben")
xdotool windowsize --sync "$overview" 620 600
sleep 2
import -window "$overview" -depth 8 docs/collection.png
echo "docs/collection.png remade"
