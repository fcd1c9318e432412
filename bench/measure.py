"""Measures the viewer against its yardsticks and prints one table.

Start-up is measured from starting the process, as an outsider sees it, to
two moments: the window being mapped (the X server's MapNotify), and the
first full picture. The X Damage extension reports every drawing on the
screen; the first full picture is the last drawing after the mapping that is
followed by 150 ms without any drawing. Every program starts the same way:
from a folder of its own, with the same environment. Peak memory is the
process's VmHWM once the picture is complete. Each figure is the median of
interleaved runs, with the spread of the runs (lowest to highest).
"""
import json
import urllib.parse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

import select

from Xlib import X, display
from Xlib.ext import damage

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from xping import Pinger  # noqa: E402

runs = 51
quiet = 0.150  # seconds without drawing that end the first picture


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
    """Mapping time, first-full-picture time (seconds) and peak memory (MB)."""
    d = display.Display()
    root = d.screen().root
    root.change_attributes(event_mask=X.SubstructureNotifyMask)
    d.damage_query_version()
    # Every drawing anywhere on the screen, as it happens.
    root.damage_create(damage.DamageReportRawRectangles)
    d.sync()
    env = dict(os.environ, XDG_RUNTIME_DIR=cwd)
    started = time.perf_counter()
    process = subprocess.Popen(command, cwd=cwd, env=env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    mapped = None
    drawn = None
    while True:
        while d.pending_events():
            event = d.next_event()
            now = time.perf_counter()
            if event.type == X.MapNotify and mapped is None:
                mapped = now
            elif type(event).__name__ == "DamageNotify" and mapped is not None:
                drawn = now
        now = time.perf_counter()
        if drawn is not None and now - drawn >= quiet:
            break
        if now - started > 20:
            raise RuntimeError(f"no full picture from {command}")
        wait = quiet - (now - drawn) if drawn is not None else 0.5
        select.select([d.fileno()], [], [], max(wait, 0.001))
    with open(f"/proc/{process.pid}/status") as status:
        peak_kb = next(int(line.split()[1]) for line in status if line.startswith("VmHWM"))
    process.kill()
    process.wait()
    d.close()
    return mapped - started, drawn - started, peak_kb / 1024


def start_with_window(command, cwd, env=None):
    """Starts the program; its process, a display connection and its window
    once mapped."""
    d = display.Display()
    root = d.screen().root
    root.change_attributes(event_mask=X.SubstructureNotifyMask)
    d.sync()
    env = dict(os.environ, XDG_RUNTIME_DIR=cwd, **(env or {}))
    process = subprocess.Popen(command, cwd=cwd, env=env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    deadline = time.perf_counter() + 60
    while True:
        if time.perf_counter() > deadline:
            raise RuntimeError("the viewer's window never mapped")
        select.select([d.fileno()], [], [], 0.5)
        while d.pending_events():
            e = d.next_event()
            if e.type == X.MapNotify:
                return process, d, e.window


def longest_pause_in_burst(command, cwd, folder, created=250, runs=5):
    """The longest time the viewer's window takes to answer a _NET_WM_PING
    while palettes are created in its listed folder (milliseconds), the
    highest of some runs. Pings go one after another; an unanswered ping is a
    pause still going on."""
    import threading
    longest = 0.0
    for run in range(runs):
        process, d, window = start_with_window(command, cwd)
        pinger = Pinger(d, window)
        pinger.longest(2.0)  # settled after the start: the watch in place, its reading done
        names = [os.path.join(folder, f"burst{run}-{i:04d}.qvp") for i in range(created)]
        done = threading.Event()

        def burst():
            for name in names:
                with open(name, "wb") as f:
                    f.write(b"[Palette]\r\nFarbeGes1=1\r\nFarbe1=255\r\n")
            done.set()

        writer = threading.Thread(target=burst)
        writer.start()
        ended = None
        while ended is None or time.perf_counter() - ended < 1.0:
            longest = max(longest, pinger.ping())
            if ended is None and done.is_set():
                ended = time.perf_counter()
        writer.join()
        process.kill()
        process.wait()
        d.close()
        for name in names:
            os.unlink(name)
    return longest * 1000


def thumbnail_figures(build, work, runs=51):
    """One 256 px thumbnail, the whole process: the thumbnailer on a palette
    against gdk-pixbuf-thumbnailer (the desktop's own) on a small PNG, median
    milliseconds of interleaved runs and the ratios' spread; and the
    thumbnailer's peak memory (MB)."""
    palette = os.path.join(work, "thumb.qvp")
    with open(palette, "wb") as f:
        f.write(b"[Palette]\r\n" + b"".join(
            b"FarbeGes%d=1\r\nFarbe%d=%d\r\n" % (i, i, i * 0x0F0D0B) for i in range(1, 17)))
    thumbnailer = os.path.join(build, "tintaroviewer-thumbnailer")
    picture = os.path.join(work, "small.png")
    subprocess.run([thumbnailer, "-s", "64", palette, picture], check=True)
    ours, theirs = [], []
    for _ in range(runs):
        for command, times in (([thumbnailer, "-s", "256", palette, os.path.join(work, "o.png")], ours),
                               (["gdk-pixbuf-thumbnailer", "-s", "256", picture,
                                 os.path.join(work, "g.png")], theirs)):
            started = time.perf_counter()
            subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            times.append(time.perf_counter() - started)
    ratios = [o / t for o, t in zip(ours, theirs)]
    measured = subprocess.run(["/usr/bin/time", "-f", "%M", thumbnailer, "-s", "256", palette,
                               os.path.join(work, "o.png")], check=True, capture_output=True, text=True)
    peak = int(measured.stderr.strip().splitlines()[-1]) / 1024
    return (statistics.median(ours) * 1000, statistics.median(theirs) * 1000, statistics.median(ratios),
            min(ratios), max(ratios), peak)


def main():
    build = sys.argv[1]
    work = tempfile.mkdtemp()
    try:
        folder = make_folder(work)
        setups = {}
        # The listed folder with 5,000 of its palettes marked as favourites.
        favourites = (b"[Favoriten]\r\nOrdner=1\r\nOrdner1=" +
                      urllib.parse.quote(folder, safe="/").encode() + b"\r\nAnzahl1=5000\r\n" +
                      b"".join(b"Name1.%d=f%06d.qvp\r\n" % (k + 1, 2 * k) for k in range(5000)))
        for name, settings, more in (("empty", None, b""), ("listed", folder, b""),
                                     ("favourites", folder, favourites)):
            place = os.path.join(work, name)
            os.mkdir(place)
            shutil.copy(os.path.join(build, "tintaroviewer"), place)
            if settings:
                with open(os.path.join(place, "tintaroviewer.ini"), "wb") as f:
                    f.write(b"[Data]\r\nVerzeichnis=" + settings.encode() + b"\r\n" + more)
            setups[name] = [os.path.join(place, "tintaroviewer")]
        # The yardsticks start from a folder of their own too.
        for name, program, arguments in (("bare", "barewindow", []), ("text", "barewindow", ["--text"]),
                                         ("floor", "floor", [])):
            place = os.path.join(work, name)
            os.makedirs(place, exist_ok=True)
            shutil.copy(os.path.join(build, "bench", program), place)
            setups[name] = [os.path.join(place, program)] + arguments

        results = {name: [] for name in setups}
        for _ in range(runs):
            for name, command in setups.items():
                results[name].append(start_and_measure(command, os.path.dirname(command[0])))
        start = {n: statistics.median(r[0] for r in rs) * 1000 for n, rs in results.items()}
        frame = {n: statistics.median(r[1] for r in rs) * 1000 for n, rs in results.items()}
        memory = {n: statistics.median(r[2] for r in rs) for n, rs in results.items()}
        # The runs were interleaved: the ratio of each run's pair.
        frame_ratios = [v[1] / f[1] for v, f in zip(results["empty"], results["floor"])]
        map_ratios = [v[0] / f[0] for v, f in zip(results["empty"], results["floor"])]
        favourite_ratios = [v[1] / f[1] for v, f in zip(results["favourites"], results["listed"])]

        thumb_ours, thumb_theirs, thumb_ratio, thumb_low, thumb_high, thumb_peak = \
            thumbnail_figures(build, work)
        kio_program = os.path.join(build, "bench", "bm_kiothumbnail")
        kio = None
        if os.path.exists(kio_program):
            kio = json.loads(subprocess.run([kio_program], check=True, capture_output=True,
                                            text=True).stdout)
        burst_pause = longest_pause_in_burst(setups["listed"], os.path.dirname(setups["listed"][0]),
                                             folder)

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
        # What listing adds to the first picture (the mapping moves with
        # whatever needs the fonts first, the list's rows among them).
        listing_share = frame["listed"] - frame["empty"]
        def spread(ratios):
            return f"{min(ratios):.2f}-{max(ratios):.2f}"

        rows = [
            ("start-up to the first full picture, empty settings", f"{frame['empty']:.1f} ms",
             f"floor {frame['floor']:.1f} ms", statistics.median(frame_ratios),
             f"<= 1.05 (runs {spread(frame_ratios)})"),
            ("start-up to the window mapped, empty settings", f"{start['empty']:.1f} ms",
             f"floor {start['floor']:.1f} ms", statistics.median(map_ratios),
             f"<= 1.15 (runs {spread(map_ratios)})"),
            ("start-up, empty settings", f"{start['empty']:.1f} ms", f"bare window {start['bare']:.1f} ms",
             start["empty"] / start["bare"], ""),
            ("start-up, empty settings", f"{start['empty']:.1f} ms", f"bare window with text {start['text']:.1f} ms",
             start["empty"] / start["text"], ""),
            ("start-up to the first full picture, empty settings", f"{frame['empty']:.1f} ms",
             f"bare window with text {frame['text']:.1f} ms", frame["empty"] / frame["text"], ""),
            ("start-up listing share to the first full picture, 100,000 entries", f"{listing_share:.1f} ms",
             f"bare directory read {bare_read:.1f} ms", listing_share / bare_read, "<= 2.5"),
            ("listing in process (Verzeichnisladen)", f"{ms('BM_Verzeichnisladen'):.1f} ms",
             f"bare directory read {bare_read:.1f} ms", ms("BM_Verzeichnisladen") / bare_read, "<= 2.5"),
            ("directory search alone, the editor's ending", f"{ms('BM_DirectorySearch'):.1f} ms",
             f"bare directory read {bare_read:.1f} ms", ms("BM_DirectorySearch") / bare_read, ""),
            ("the listing as the window asks for it (the editor's and the other formats' endings; 100,000 names "
             "taken), each right after a bare read",
             f"{bench['BM_PaletteListing/iterations:21']['listing_ms']:.1f} ms",
             f"bare directory read {bench['BM_PaletteListing/iterations:21']['bare_ms']:.1f} ms",
             bench['BM_PaletteListing/iterations:21']['ratio'], "<= 1.2 (median of the pairs)"),
            ("list update in 100,000 entries after one added file", f"{ms('BM_RelistAfterOneFile'):.1f} ms",
             f"bare directory read {bare_read:.1f} ms", ms("BM_RelistAfterOneFile") / bare_read, "<= 1.5"),
            ("longest pause of the window, 10,000 files created",
             f"{bench['BM_BurstLongestPause/iterations:3']['longest_pause_ms']:.1f} ms", "", None, "<= 50 ms"),
            ("longest pause of the window (pinged from outside), 250 palettes created in 100,000 entries",
             f"{burst_pause:.1f} ms", "", None, "<= 50 ms"),
            ("one 16-slot preview with repaint, median", f"{ms('BM_PreviewWithRepaint'):.3f} ms", "", None, "< 0.5 ms"),
            ("arrowing through 1,000 palettes, slowest step",
             f"{bench['BM_ArrowThrough1000/iterations:3']['slowest_step_ms']:.2f} ms", "", None, "<= 16 ms"),
            ("overview of 10,000 palettes: Ctrl+U to its first full picture (in process)",
             f"{bench['BM_Overview10000/iterations:3']['first_picture_ms']:.1f} ms", "", None, "<= 150 ms"),
            ("overview of 10,000 palettes: longest pause while it fills",
             f"{bench['BM_Overview10000/iterations:3']['longest_pause_ms']:.1f} ms", "", None, "<= 50 ms"),
            ("overview of 10,000 palettes: all read, from its first picture (event loop idle)",
             f"{bench['BM_Overview10000/iterations:3']['reading_ms']:.0f} ms",
             f"bare serial reads {ms('BM_BareReads10000'):.0f} ms",
             bench['BM_Overview10000/iterations:3']['reading_ms'] / ms('BM_BareReads10000'), "<= 1.0"),
            ("overview of 10,000 palettes of mixed formats (the editor's and eleven others, LibreOffice, Scribus and Krita among them, 4 to 256 colours): all read",
             f"{bench['BM_OverviewMixed10000/iterations:3']['reading_ms']:.0f} ms",
             f"bare serial reads {bench['BM_OverviewMixed10000/iterations:3']['bare_ms']:.0f} ms",
             bench['BM_OverviewMixed10000/iterations:3']['ratio'], "<= 1.2"),
            ("the same: the window's thread's own time (CPU) while they are read",
             f"{bench['BM_OverviewMixed10000/iterations:3']['window_thread_ms']:.0f} ms", "", None, ""),
            ("the same files read and parsed one after another, without the window; their colours' sort values",
             f"{bench['BM_OverviewMixed10000/iterations:3']['serial_looks_ms']:.0f} ms; "
             f"{bench['BM_OverviewMixed10000/iterations:3']['serial_derived_ms']:.0f} ms",
             f"bare serial reads {bench['BM_OverviewMixed10000/iterations:3']['bare_ms']:.0f} ms", None, ""),
            ("the overview's pool of readers alone, 10,000 palettes",
             f"{ms('BM_ReadPool10000'):.0f} ms", f"bare serial reads {ms('BM_BareReads10000'):.0f} ms",
             ms("BM_ReadPool10000") / ms("BM_BareReads10000"), ""),
            *[(f"the {name} reader alone, a file of 16 colours" if name != "bare table"
               else "the bare table reader alone, a file of 256 colours (it has no count)",
               f"{ms(f'BM_ForeignReader10000/{i}') / 10:.2f} us",
               f"bare open, read, close {bench[f'BM_ForeignReader10000/{i}']['bare_ms'] / 10:.2f} us",
               ms(f'BM_ForeignReader10000/{i}') / bench[f'BM_ForeignReader10000/{i}']['bare_ms'],
               "<= 2.0" if name not in ("LibreOffice", "Scribus", "Krita", "CorelDRAW XML") else "report")
              for i, name in enumerate(["ASE", "ACO", "JASC", "hex list", "Paint.NET", "LibreOffice",
                                        "Scribus", "Krita", "colour book", "CorelDRAW binary", "Xara",
                                        "CorelDRAW XML", "sK1", "Sketch (JSON)", "KDE", "Skencil",
                                        "Windows theme", "style sheet", "bare table"])],
            ("the palette reader alone, one palette after another",
             f"{ms('BM_ReadPalettes10000') / 10:.2f} us a palette",
             f"bare open, read, close {ms('BM_BareReads10000') / 10:.2f} us",
             ms("BM_ReadPalettes10000") / ms("BM_BareReads10000"), "<= 2.0"),
            ("sort \"Unterscheidbarkeit\" of 10,000 palettes of 16: smallest CIEDE2000 under one vision, one core",
             f"{ms('BM_JudgeForSort10000'):.0f} ms", "", None, "<= 100 ms"),
            ("the same under all 5 forms, with the AA pairs (every vision's sort at once), one core",
             f"{ms('BM_JudgeMetrics10000'):.0f} ms", "", None, ""),
            ("colour check of 16 colours: Ctrl+K to its first full picture with suggestions (in process)",
             f"{bench['BM_ColourCheckFirstPicture/iterations:5']['first_picture_ms']:.1f} ms", "", None,
             "<= 100 ms"),
            ("overview of 10,000 palettes: a colour search with its repaint",
             f"{bench['BM_Overview10000/iterations:3']['colour_search_ms']:.1f} ms", "", None, "<= 100 ms"),
            ("overview of 10,000 palettes: a sort by each key with its repaint, slowest",
             f"{bench['BM_Overview10000/iterations:3']['slowest_sort_ms']:.1f} ms", "", None, "<= 50 ms"),
            ("overview of 10,000 palettes: \"Ähnliche zuerst\" with its repaint (every distance anew)",
             f"{bench['BM_Overview10000/iterations:3']['alike_sort_ms']:.1f} ms", "", None, "<= 50 ms"),
            ("\"Doppelte finden\" over 10,000 palettes with 500 near-copies, one core",
             f"{ms('BM_FindDuplicates10000'):.0f} ms (found {bench['BM_FindDuplicates10000']['found_share'] * 100:.0f} %, "
             f"{bench['BM_FindDuplicates10000']['false_groups']:.0f} false groups)", "", None,
             "<= 150 ms, 100 %, none"),
            ("\"Doppelte finden\" over 10,000 related palettes (one family of nudged variants): longest pause",
             f"{bench['BM_DuplicatesRelated10000/iterations:2']['longest_pause_ms']:.1f} ms", "", None, "<= 50 ms"),
            ("the same: the groups in",
             f"{bench['BM_DuplicatesRelated10000/iterations:2']['groups_ms']:.0f} ms", "", None, "<= 300 ms"),
            ("\"Doppelte finden\" over 216 palettes, 90 of them copies of 36 palettes of 752 to 1,816 colours: the groups in",
             f"{bench['BM_DuplicatesLong216/iterations:3']['groups_ms']:.0f} ms "
             f"({bench['BM_DuplicatesLong216/iterations:3']['groups']:.0f} groups)", "", None, "<= 1000 ms"),
            ("the same: longest pause",
             f"{bench['BM_DuplicatesLong216/iterations:3']['longest_pause_ms']:.1f} ms", "", None, "<= 50 ms"),
            ("\"Doppelte finden\" with two copies of a palette of 65,536 colours: the groups in; memory above the rows",
             f"{bench['BM_DuplicatesTwo65536/iterations:3']['groups_ms']:.0f} ms "
             f"({bench['BM_DuplicatesTwo65536/iterations:3']['groups']:.0f} group); "
             f"+{bench['BM_DuplicatesTwo65536/iterations:3']['memory_mb']:.1f} MB", "", None, "1 group, <= +256 MB"),
            ("sort \"Unterscheidbarkeit\" of 1,000 palettes, one of 65,536 colours of one lightness: the window's thread",
             f"{bench['BM_SortDistinguishable65536/iterations:3']['sort_ms']:.1f} ms", "", None, "<= 50 ms"),
            ("the check's plan of suggestions for a grey ramp of 256 (7,825 pairs), beside the window",
             f"{bench['BM_CheckPlanGreyRamp256/iterations:3']['plan_ms']:.0f} ms", "", None, "<= 1000 ms"),
            ("the same: the check window's longest pause until the plan is in",
             f"{bench['BM_CheckPlanGreyRamp256/iterations:3']['longest_pause_ms']:.1f} ms", "", None, "<= 50 ms"),
            *[(f"the check on 256 colours spread over the cube, judged for {size}: first full picture; the plan beside the window",
               f"{bench[f'BM_Check256BySize/{arg}/iterations:3']['first_picture_ms']:.1f} ms; "
               f"{bench[f'BM_Check256BySize/{arg}/iterations:3']['plan_ms']:.0f} ms "
               f"(longest pause {bench[f'BM_Check256BySize/{arg}/iterations:3']['longest_pause_ms']:.1f} ms)",
               "", None, "<= 100 ms; <= 1000 ms")
              for arg, size in ((0, "areas"), (1, "lines"), (2, "points"))],
            ("\"Ähnlichkeit zu …\" over 10,000 palettes of 4 to 40 colours against one of 8: the window's thread",
             f"{bench['BM_AlikeUnequalCounts10000/iterations:3']['sort_ms']:.1f} ms", "", None, "<= 100 ms"),
            ("overview of 100,000 unread palettes: a scroll step, slowest",
             f"{bench['BM_OverviewScrollStep100000/iterations:50']['slowest_step_ms']:.2f} ms", "", None, "<= 2 ms"),
            ("start-up to the first full picture, 100,000 entries listed, 5,000 favourites",
             f"{frame['favourites']:.1f} ms", f"without favourites {frame['listed']:.1f} ms",
             statistics.median(favourite_ratios), f"<= 1.1 (runs {spread(favourite_ratios)})"),
            ("overview open on 100,000 palettes: longest pause while 16 files arrive",
             f"{bench['BM_OverviewBurst100000/iterations:3']['longest_pause_ms']:.1f} ms", "", None, "<= 50 ms"),
            ("overview of 10,000 palettes: memory they add, all read",
             f"+{bench['BM_Overview10000/iterations:3']['memory_mb']:.1f} MB", "", None, "<= +20 MB"),
            ("overview of a tree of 10,000 palettes in 1,000 folders, up to 4 deep, from opening to all listed and read",
             f"{bench['BM_OverviewTree10000/iterations:3']['reading_ms']:.0f} ms "
             f"(all listed at {bench['BM_OverviewTree10000/iterations:3']['listed_ms']:.0f} ms)",
             f"bare recursive walk and read {bench['BM_OverviewTree10000/iterations:3']['bare_walk_ms']:.0f} ms",
             bench['BM_OverviewTree10000/iterations:3']['ratio'], "<= 1.2"),
            ("the same: longest pause while it fills",
             f"{bench['BM_OverviewTree10000/iterations:3']['longest_pause_ms']:.1f} ms", "", None, "<= 50 ms"),
            ("overview of 100,000 palettes in 10,000 folders (4 deep), all listed and read: memory they add",
             f"+{bench['BM_OverviewTreeMemory100000/iterations:1']['memory_mb']:.0f} MB "
             f"(in {bench['BM_OverviewTreeMemory100000/iterations:1']['reading_ms']:.0f} ms)", "", None, ""),
            ("one 256 px thumbnail, whole process", f"{thumb_ours:.1f} ms",
             f"gdk-pixbuf-thumbnailer {thumb_theirs:.1f} ms", thumb_ratio,
             f"<= 1.0 (runs {thumb_low:.2f}-{thumb_high:.2f})"),
            ("peak memory, one thumbnail", f"{thumb_peak:.1f} MB", "", None, ""),
            ("one 256 px thumbnail through KDE's plugin, in process",
             f"{kio['median_ms']:.2f} ms (slowest {kio['slowest_ms']:.2f} ms)" if kio else "not built",
             "", None, "<= 10 ms"),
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


if __name__ == "__main__":
    main()
