"""Measures the viewer against its yardsticks and prints one table.

Start-up is the time from starting the process to its window being mapped,
seen as the X server's MapNotify; peak memory is the process's VmHWM at that
moment. Each figure is the median of interleaved runs.
"""
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from Xlib import X, display

build = sys.argv[1]
runs = 11


def make_folder(root):
    folder = os.path.join(root, "Farben")
    os.mkdir(folder)
    palette = b"[Palette]\r\nFarbeGes1=1\r\nFarbe1=255\r\n"
    for i in range(100000):
        name = f"f{i:06d}.{'txt' if i % 2 else 'qvp'}"
        with open(os.path.join(folder, name), "wb") as f:
            f.write(palette)
    return folder


def start_and_measure(command, cwd):
    d = display.Display()
    root = d.screen().root
    root.change_attributes(event_mask=X.SubstructureNotifyMask)
    d.sync()
    env = dict(os.environ, XDG_RUNTIME_DIR=cwd)
    started = time.perf_counter()
    process = subprocess.Popen(command, cwd=cwd, env=env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    while True:
        event = d.next_event()
        if event.type == X.MapNotify:
            elapsed = time.perf_counter() - started
            break
    with open(f"/proc/{process.pid}/status") as status:
        peak_kb = next(int(line.split()[1]) for line in status if line.startswith("VmHWM"))
    process.kill()
    process.wait()
    d.close()
    return elapsed, peak_kb / 1024


def main():
    work = tempfile.mkdtemp()
    try:
        folder = make_folder(work)
        setups = {}
        for name, settings in (("empty", None), ("listed", folder)):
            place = os.path.join(work, name)
            os.mkdir(place)
            shutil.copy(os.path.join(build, "tintaroviewer"), place)
            if settings:
                with open(os.path.join(place, "tintaroviewer.ini"), "wb") as f:
                    f.write(b"[Data]\r\nVerzeichnis=" + settings.encode() + b"\r\n")
            setups[name] = [os.path.join(place, "tintaroviewer")]
        bare = os.path.abspath(os.path.join(build, "bench", "barewindow"))
        setups["bare"] = [bare]
        setups["text"] = [bare, "--text"]
        setups["floor"] = [os.path.abspath(os.path.join(build, "bench", "floor"))]

        results = {name: [] for name in setups}
        for _ in range(runs):
            for name, command in setups.items():
                results[name].append(start_and_measure(command, os.path.dirname(command[0])))
        start = {n: statistics.median(r[0] for r in rs) * 1000 for n, rs in results.items()}
        memory = {n: statistics.median(r[1] for r in rs) for n, rs in results.items()}

        out = subprocess.run(
            [os.path.join(build, "bench", "bm_viewer"), "--benchmark_format=json",
             "--benchmark_repetitions=5", "--benchmark_report_aggregates_only=true"],
            env=dict(os.environ, BENCH_FOLDER=folder, QT_QPA_PLATFORM="offscreen", XDG_RUNTIME_DIR=work),
            check=True, capture_output=True, text=True).stdout
        bench = {}
        for b in json.loads(out)["benchmarks"]:
            if b.get("aggregate_name") == "median":
                bench[b["run_name"]] = b
        unit = {"ns": 1e-6, "us": 1e-3, "ms": 1.0}

        def ms(name):
            b = bench[name]
            return b["real_time"] * unit[b["time_unit"]]

        bare_read = ms("BM_BareDirectoryRead")
        listing_share = start["listed"] - start["empty"]
        rows = [
            ("start-up, empty settings", f"{start['empty']:.1f} ms", f"floor {start['floor']:.1f} ms",
             start["empty"] / start["floor"], "<= 1.15"),
            ("start-up, empty settings", f"{start['empty']:.1f} ms", f"bare window {start['bare']:.1f} ms",
             start["empty"] / start["bare"], ""),
            ("start-up, empty settings", f"{start['empty']:.1f} ms", f"bare window with text {start['text']:.1f} ms",
             start["empty"] / start["text"], ""),
            ("start-up listing share, 100,000 entries", f"{listing_share:.1f} ms",
             f"bare directory read {bare_read:.1f} ms", listing_share / bare_read, "<= 2.5"),
            ("listing in process (Verzeichnisladen)", f"{ms('BM_Verzeichnisladen'):.1f} ms",
             f"bare directory read {bare_read:.1f} ms", ms("BM_Verzeichnisladen") / bare_read, "<= 2.5"),
            ("directory search alone", f"{ms('BM_DirectorySearch'):.1f} ms",
             f"bare directory read {bare_read:.1f} ms", ms("BM_DirectorySearch") / bare_read, ""),
            ("re-list of 100,000 entries after one added file", f"{ms('BM_RelistAfterOneFile'):.1f} ms",
             f"bare directory read {bare_read:.1f} ms", ms("BM_RelistAfterOneFile") / bare_read, "<= 1.5"),
            ("longest pause of the window, 10,000 files created",
             f"{bench['BM_BurstLongestPause/iterations:3']['longest_pause_ms']:.1f} ms", "", None, "<= 50 ms"),
            ("one 16-slot preview with repaint, median", f"{ms('BM_PreviewWithRepaint'):.3f} ms", "", None, "< 0.5 ms"),
            ("arrowing through 1,000 palettes, slowest step",
             f"{bench['BM_ArrowThrough1000/iterations:3']['slowest_step_ms']:.2f} ms", "", None, "<= 16 ms"),
            ("one integer read", f"{ms('BM_IntegerRead') * 1000:.1f} us", "", None, ""),
            ("peak memory, 50,000 palettes listed", f"{memory['listed']:.1f} MB",
             f"bare window {memory['bare']:.1f} MB", None,
             f"+{memory['listed'] - memory['bare']:.1f} MB (<= +15 MB)"),
            ("peak memory, empty settings", f"{memory['empty']:.1f} MB", f"bare window {memory['bare']:.1f} MB",
             None, f"+{memory['empty'] - memory['bare']:.1f} MB"),
        ]
        print(f"| figure | viewer | yardstick | ratio | target |")
        print(f"|---|---|---|---|---|")
        for figure, value, yardstick, ratio, target in rows:
            shown = f"{ratio:.2f}" if ratio is not None else ""
            print(f"| {figure} | {value} | {yardstick} | {shown} | {target} |")
    finally:
        shutil.rmtree(work, ignore_errors=True)


main()
