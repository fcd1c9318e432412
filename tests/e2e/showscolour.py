#!/usr/bin/python3
"""Waits until a window's picture holds a colour, or, with --absent, checks
that it holds none of it now.

    showscolour.py WINDOW RRGGBB [TIMEOUT] [--absent]

fails when the colour does not show within TIMEOUT seconds (default 10)."""
import sys
import time

from Xlib import display

from findcolour import shows


def main():
    arguments = [a for a in sys.argv[1:] if not a.startswith("--")]
    if len(arguments) < 2:
        sys.exit(__doc__)
    window = display.Display().create_resource_object("window", int(arguments[0], 0))
    colour = arguments[1]
    if "--absent" in sys.argv:
        if shows(window, colour):
            sys.exit(f"showscolour: #{colour} shows")
        return
    end = time.perf_counter() + (float(arguments[2]) if len(arguments) > 2 else 10.0)
    while not shows(window, colour):
        if time.perf_counter() > end:
            sys.exit(f"showscolour: #{colour} does not show")
        time.sleep(0.05)


if __name__ == "__main__":
    main()
