#!/usr/bin/python3
"""How long a window takes to answer, seen from outside its process: sends
it WM_PROTOCOLS client messages carrying _NET_WM_PING, one after another,
and times each answer (the toolkit answers on its event loop, so a ping not
answered is a pause still going on).

    xping.py WINDOW [SECONDS] [TIMEOUT]

pings the window (an X window id) for SECONDS (default: once), prints the
longest answer in milliseconds, and fails when a ping is not answered within
TIMEOUT seconds (default 10)."""
import select
import sys
import time

from Xlib import X, display
from Xlib.protocol import event as xevent


class Pinger:
    def __init__(self, d, window):
        self.d = d
        self.window = d.create_resource_object("window", window) if isinstance(window, int) else window
        # The answer goes to the root window with the StructureNotify mask.
        d.screen().root.change_attributes(event_mask=X.StructureNotifyMask)
        self.protocols = d.intern_atom("WM_PROTOCOLS")
        self.ping_atom = d.intern_atom("_NET_WM_PING")
        self.serial = 0
        d.sync()

    def ping(self, timeout=10.0):
        """Seconds until the window answered one ping."""
        self.serial += 1
        message = xevent.ClientMessage(window=self.window, client_type=self.protocols,
                                       data=(32, [self.ping_atom, self.serial, self.window.id, 0, 0]))
        sent = time.perf_counter()
        self.window.send_event(message, event_mask=X.NoEventMask)
        self.d.flush()
        while True:
            while self.d.pending_events():
                e = self.d.next_event()
                if (e.type == X.ClientMessage and e.client_type == self.protocols
                        and e.data[1][1] == self.serial):
                    return time.perf_counter() - sent
            if time.perf_counter() - sent > timeout:
                raise RuntimeError("the window did not answer a ping")
            select.select([self.d.fileno()], [], [], 0.01)

    def longest(self, seconds, timeout=10.0):
        """The longest answer while pinging for that long (at least once)."""
        end = time.perf_counter() + seconds
        longest = self.ping(timeout)
        while time.perf_counter() < end:
            longest = max(longest, self.ping(timeout))
        return longest


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    window = int(sys.argv[1], 0)
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 0.0
    timeout = float(sys.argv[3]) if len(sys.argv) > 3 else 10.0
    try:
        print(f"{Pinger(display.Display(), window).longest(seconds, timeout) * 1000:.1f}")
    except RuntimeError as error:
        sys.exit(f"xping: {error}")


if __name__ == "__main__":
    main()
