"""The viewer with its palette folder on slow storage, as an outsider sees
it: a FUSE folder (tests/e2e/slowfs.py) whose every request waits, pauses
timed by pinging the window (tests/e2e/xping.py). Needs root and /dev/fuse.

    slowstorage.py PROGRAM [RUNS]

prints table rows: start-up to the first full picture with 300 palettes at
20 ms per request and a listing without entry types, against the empty
start (medians of interleaved runs); the longest pause while that folder is
listed; while arrowing through 300 palettes at 50 ms per request; and while
a read hangs for 4 s."""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

from measure import start_and_measure, start_with_window  # puts tests/e2e on the path
from findcolour import find  # noqa: E402
from xping import Pinger  # noqa: E402

here = os.path.dirname(os.path.abspath(__file__))
slowfs = os.path.join(here, "..", "tests", "e2e", "slowfs.py")


def mount(work, name, delay, types, last=None, tree=False):
    source = os.path.join(work, name + "-source")
    mountpoint = os.path.join(work, name)
    control = os.path.join(work, name + "-control")
    for folder in (source, mountpoint, control):
        os.mkdir(folder)
    if tree:
        # 1,000 palettes in 100 folders, two levels below the top; the
        # last of them holds the colour searched for.
        for i in range(1000):
            folder = os.path.join(source, f"d{i // 100}", f"e{i // 10 % 10}")
            os.makedirs(folder, exist_ok=True)
            colour = 0x34AB12 if i == 999 else (255 if i % 2 else 16711680)
            with open(os.path.join(folder, f"p{i % 10}.qvp"), "wb") as f:
                f.write(b"[Palette]\r\nFarbeGes1=1\r\nFarbe1=%d\r\n" % colour)
    for i in range(0 if tree else 300):
        colour = 255 if i % 2 else 16711680
        with open(os.path.join(source, f"p{i:03d}.qvp"), "wb") as f:
            if i == 299 and last is not None:
                f.write(last)
            else:
                f.write(b"[Palette]\r\nFarbeGes1=1\r\nFarbe1=%d\r\nFarbeGes2=1\r\nFarbe2=65280\r\n" % colour)
    command = ["/usr/bin/python3", slowfs, source, mountpoint, control, str(delay)]
    server = subprocess.Popen(command + ([] if types else ["--no-types"]),
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    deadline = time.time() + 20
    while not os.path.ismount(mountpoint):
        if time.time() > deadline:
            raise RuntimeError("the FUSE folder was not mounted")
        time.sleep(0.05)
    return mountpoint, control, server


def tree_floor(mountpoint, readers=24):
    """The share's own floor for a tree: each folder listed (entry types as
    the share gives them), each palette opened, read whole and closed, by as
    many readers at once as the viewer's pool has at most."""
    from concurrent.futures import ThreadPoolExecutor
    start = time.perf_counter()
    with ThreadPoolExecutor(readers) as pool:
        def read(path):
            with open(path, "rb") as f:
                f.read()

        def walk(folder):
            reads, below = [], []
            with os.scandir(folder) as entries:
                for entry in entries:
                    if entry.is_dir(follow_symlinks=False):
                        below.append(pool.submit(walk, entry.path))
                    elif entry.name.endswith(".qvp"):
                        reads.append(pool.submit(read, entry.path))
            return reads + [f for b in below for f in b.result()]

        for future in walk(mountpoint):
            future.result()
    return time.perf_counter() - start


def unmount(mountpoint, control, server):
    for hold in ("hold-list", "hold-read"):
        if os.path.exists(os.path.join(control, hold)):
            os.unlink(os.path.join(control, hold))
    # Lazily: a program still at work in it lets go when it ends.
    subprocess.run(["fusermount3", "-uz", mountpoint], stderr=subprocess.DEVNULL)
    try:
        server.wait(timeout=30)
    except subprocess.TimeoutExpired:
        server.kill()


def place(work, program, name, folder):
    where = os.path.join(work, "app-" + name)
    os.mkdir(where)
    shutil.copy(program, where)
    if folder:
        with open(os.path.join(where, "tintaroviewer.ini"), "wb") as f:
            f.write(b"[Data]\r\nVerzeichnis=" + folder.encode() + b"\r\n")
    return [os.path.join(where, os.path.basename(program))]


def xdotool(*arguments):
    subprocess.run(["xdotool", *arguments], check=True, stdout=subprocess.DEVNULL)


def end(process, d):
    process.kill()
    d.close()
    try:
        process.wait(timeout=30)
    except subprocess.TimeoutExpired:
        pass  # a thread of it waits on the storage; it goes with the unmount


def main():
    program = os.path.abspath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 21
    work = tempfile.mkdtemp()
    mounts = []
    started = []
    try:
        slow = mount(work, "slow", 0.02, types=False)
        mounts.append(slow)
        empty = place(work, program, "empty", None)
        listed = place(work, program, "slow", slow[0])

        firsts = {"empty": [], "slow": []}
        for _ in range(runs):
            for name, command in (("empty", empty), ("slow", listed)):
                firsts[name].append(start_and_measure(command, os.path.dirname(command[0]))[1])
        ratios = [s / e for s, e in zip(firsts["slow"], firsts["empty"])]
        first_slow = statistics.median(firsts["slow"]) * 1000
        first_empty = statistics.median(firsts["empty"]) * 1000

        # The whole listing: 300 names, each a request of its own.
        process, d, window = start_with_window(listed, os.path.dirname(listed[0]))
        started.append(process)
        listing_pause = Pinger(d, window).longest(8.0, timeout=60) * 1000
        end(process, d)

        arrows = mount(work, "arrows", 0.05, types=True)
        mounts.append(arrows)
        command = place(work, program, "arrows", arrows[0])
        process, d, window = start_with_window(command, os.path.dirname(command[0]))
        started.append(process)
        pinger = Pinger(d, window)
        pinger.longest(3.0, timeout=60)  # listed
        xdotool("mousemove", "--window", str(window.id), "150", "57", "click", "1")
        pinger.longest(1.0, timeout=60)
        done = threading.Event()

        def arrow():
            for _ in range(30):
                xdotool("key", "--clearmodifiers", "Down")
                time.sleep(0.15)
            done.set()

        presser = threading.Thread(target=arrow)
        presser.start()
        arrow_pause = 0.0
        while not done.is_set():
            arrow_pause = max(arrow_pause, pinger.ping(timeout=60))
        presser.join()
        arrow_pause *= 1000

        # A server that stops answering for 4 s, then comes back.
        hold = os.path.join(arrows[1], "hold-read")
        open(hold, "w").close()
        threading.Timer(4.0, os.unlink, [hold]).start()
        xdotool("key", "--clearmodifiers", "Down")
        hung = pinger.longest(5.0, timeout=60) * 1000
        end(process, d)

        # The overview's colour search on a share with entry types: the one
        # palette holding #12AB34 is the last read. Twice: on a fresh mount,
        # where the test server (libfuse 2, no parallel directory operations)
        # looks up each name once at a time, and again with the names known,
        # as shares that look up in parallel answer.
        share = mount(work, "share", 0.02, types=True,
                      last=b"[Palette]\r\nFarbeGes1=1\r\nFarbe1=%d\r\n" % 0x34AB12)
        mounts.append(share)
        command = place(work, program, "share", share[0])
        overview = {}
        for run in ("fresh", "known"):
            process, d, window = start_with_window(command, os.path.dirname(command[0]))
            started.append(process)
            Pinger(d, window).longest(1.0, timeout=60)  # listed
            overview[run] = find(window.id, "Übersicht – share", "12AB34", timeout=120)
            end(process, d)

        # A tree on the share: the overview from Ctrl+U until the last
        # palette's colour is found, against the share's own floor for the
        # same walk and reads, measured on the same mount right after.
        tree = mount(work, "tree", 0.02, types=True, tree=True)
        mounts.append(tree)
        command = place(work, program, "tree", tree[0])
        process, d, window = start_with_window(command, os.path.dirname(command[0]))
        started.append(process)
        Pinger(d, window).longest(1.0, timeout=60)  # listed
        tree_found = find(window.id, "Übersicht – tree", "12AB34", timeout=600)
        end(process, d)
        floor = tree_floor(tree[0])

        rows = [
            ("start-up to the first full picture, 300 palettes at 20 ms per request, no entry types",
             f"{first_slow:.1f} ms", f"empty start {first_empty:.1f} ms", statistics.median(ratios),
             f"<= 1.2 (runs {min(ratios):.2f}-{max(ratios):.2f})"),
            ("longest pause of the window while that folder is listed", f"{listing_pause:.1f} ms", "", None,
             "<= 50 ms"),
            ("longest pause of the window, arrowing through 300 palettes at 50 ms per request",
             f"{arrow_pause:.1f} ms", "", None, "<= 50 ms"),
            ("longest pause of the window while a read hangs for 4 s", f"{hung:.1f} ms", "", None, "<= 50 ms"),
            ("overview on a share (20 ms per request, entry types), 300 palettes: Ctrl+U to the last "
             "palette's colour found, fresh mount", f"{overview['fresh'][0]:.2f} s", "", None,
             "<= 3 s (test server's serial look-ups: >= 6 s)"),
            ("the same, names looked up before", f"{overview['known'][0]:.2f} s", "", None, "<= 3 s"),
            ("longest pause of the overview meanwhile",
             f"{max(overview['fresh'][1], overview['known'][1]) * 1000:.1f} ms", "", None, "<= 50 ms"),
            ("overview of a tree on that share, 1,000 palettes in 100 folders: Ctrl+U to the last "
             "palette's colour found", f"{tree_found[0]:.2f} s",
             f"the share's floor (walked and read by 24 readers) {floor:.2f} s", tree_found[0] / floor,
             "<= 1.2"),
            ("the same: longest pause of the overview while it fills", f"{tree_found[1] * 1000:.1f} ms",
             "", None, "<= 50 ms"),
        ]
        for figure, value, yardstick, ratio, target in rows:
            shown = f"{ratio:.2f}" if ratio is not None else ""
            print(f"| {figure} | {value} | {yardstick} | {shown} | {target} |")
    finally:
        for process in started:
            process.kill()
        for m in mounts:
            unmount(*m)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
