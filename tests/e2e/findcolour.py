#!/usr/bin/python3
"""Ctrl+U in the viewer's main window, then a colour search in the overview
that opens, as a user does it; waits, pinging the overview, until the colour
shows in its picture (the one palette that holds it was read and found).

    findcolour.py MAIN_WINDOW OVERVIEW_CAPTION RRGGBB [TIMEOUT]

prints the seconds from Ctrl+U to the colour on the screen and the longest
ping in milliseconds; fails when the colour does not show within TIMEOUT
seconds (default 30) or a ping is not answered within 10 s."""
import subprocess
import sys
import time

from Xlib import X, display

from xping import Pinger


def xdotool(*arguments):
    return subprocess.run(["xdotool", *arguments], check=True, capture_output=True,
                          text=True).stdout


def find_window(caption, timeout):
    end = time.perf_counter() + timeout
    while time.perf_counter() < end:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{caption}$"],
                               capture_output=True, text=True).stdout.split()
        if found:
            return int(found[0])
        time.sleep(0.02)
    raise RuntimeError(f"no window '{caption}'")


def shows(window, colour):
    """Whether a pixel of the window's picture has the colour (RRGGBB)."""
    geometry = window.get_geometry()
    image = window.get_image(0, 0, geometry.width, geometry.height, X.ZPixmap, 0xFFFFFFFF)
    red, green, blue = bytes.fromhex(colour)
    # 24-bit pixels of four bytes, blue first: a match counts only at a
    # pixel's start (across two pixels, white before black reads as blue).
    data, target = image.data, bytes([blue, green, red])
    at = data.find(target)
    while at >= 0:
        if at % 4 == 0:
            return True
        at = data.find(target, at + 1)
    return False


def find(main, caption, colour, timeout=30.0):
    d = display.Display()
    start = time.perf_counter()
    xdotool("windowfocus", "--sync", str(main), "key", "ctrl+u")
    overview = d.create_resource_object("window", find_window(caption, timeout))
    xdotool("windowfocus", "--sync", str(overview.id), "key", "ctrl+f")
    xdotool("type", "--delay", "1", "#" + colour)
    pinger = Pinger(d, overview)
    longest = 0.0
    while not shows(overview, colour):
        if time.perf_counter() - start > timeout:
            raise RuntimeError(f"#{colour} not found within {timeout:.0f} s")
        longest = max(longest, pinger.ping(10.0))
        # A breath between looks: grabbing the picture without one would
        # keep the machine's cores from the program and its storage.
        time.sleep(0.02)
    return time.perf_counter() - start, longest


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    timeout = float(sys.argv[4]) if len(sys.argv) > 4 else 30.0
    try:
        seconds, longest = find(int(sys.argv[1], 0), sys.argv[2], sys.argv[3], timeout)
    except (RuntimeError, subprocess.CalledProcessError) as error:
        sys.exit(f"findcolour: {error}")
    print(f"{seconds:.2f} {longest * 1000:.1f}")


if __name__ == "__main__":
    main()
