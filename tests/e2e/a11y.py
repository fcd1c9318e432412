"""Reads the viewer's AT-SPI tree as a screen reader does and checks it."""
import subprocess
import sys
import time

import pyatspi

viewer_pid = int(sys.argv[1])
caption = "Brelvoria Tintaro Studio Viewer Version 1.0.3"
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what, file=sys.stderr)


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        try:
            if app is not None and app.get_process_id() == viewer_pid:
                return app
        except Exception:
            pass
    return None


def frame():
    app = application()
    if app is None:
        return None
    for i in range(app.childCount):
        child = app.getChildAtIndex(i)
        if child is not None and child.getRoleName() == "frame" and child.name == caption:
            return child
    return None


def wait_for(read, what, seconds=30):
    deadline = time.time() + seconds
    while time.time() < deadline:
        try:
            value = read()
            if value:
                return value
        except Exception:
            pass
        time.sleep(0.2)
    print("FAIL: waited in vain for", what, file=sys.stderr)
    sys.exit(1)


def walk(node, found):
    found.append(node)
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            walk(child, found)
    return found


def text_of(node):
    try:
        return node.queryText().getText(0, -1)
    except Exception:
        return ""


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def tree():
    return walk(wait_for(frame, "the window"), [])


def slots(nodes):
    return {n.name: n for n in nodes if n.name.startswith("Farbe ")}


def status_texts(nodes):
    bar = [n for n in nodes if n.getRoleName() == "status bar"]
    check(len(bar) == 1, "one status bar")
    if not bar:
        return []
    return [bar[0].getChildAtIndex(i).name for i in range(bar[0].childCount)]


nodes = tree()
print("| element | role | name | description |")
print("|---|---|---|---|")
for n in nodes:
    if n.name or n.description:
        print(f"| | {n.getRoleName()} | {n.name} | {n.description} |")

buttons = [n.name for n in nodes if n.getRoleName() == "push button" and n.name != "OK"]
check(buttons == ["Verzeichnis öffnen", "In Brelvoria Tintaro Studio öffnen", "Hilfe",
                  "Programm beenden"], f"toolbar buttons named by their hints: {buttons}")
check(not [n for n in nodes if n.getRoleName() == "push button" and not n.name],
      "no unnamed push buttons (separators)")
check(len([n for n in nodes if n.getRoleName() == "separator"]) == 3, "three separators")
lists = [n for n in nodes if n.getRoleName() in ("list", "list box", "table")]
check(any(n.name == "Farbschemata" for n in lists), "the list is named Farbschemata")
items = [n.name for n in nodes if n.getRoleName() in ("list item", "table cell")]
check(items == ["Alpha.qvp", "beta.qvp"], f"list items: {items}")
check(any(n.name == "Hilfe" and n.getRoleName() == "text" for n in nodes), "the memo is named Hilfe")
check(status_texts(nodes) == ["  2 Einträge", "  Bitte Farbschema wählen..."],
      f"status texts at start: {status_texts(nodes)}")
found = slots(nodes)
check(sorted(found) == sorted(f"Farbe {i}" for i in range(1, 17)), f"16 slots: {sorted(found)}")
check(len([n for n in nodes if n.getRoleName() == "filler" and not n.name]) < 10,
      "the 80 shapes are not shown one by one")
check(not any(showing(s) for s in found.values()), "every slot is covered at start")

# Select the first palette by keyboard.
window = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{caption}$"],
                        capture_output=True, text=True).stdout.split()
check(bool(window), "the X window")
if window:
    subprocess.run(["xdotool", "windowfocus", "--sync", window[0]], check=False)
    subprocess.run(["xdotool", "key", "--window", window[0], "Down"], check=False)


def selected():
    nodes = tree()
    texts = status_texts(nodes)
    return nodes if texts[1:] == ["  Alpha.qvp"] else None


nodes = wait_for(selected, "the selected palette's name in the status bar")
found = slots(nodes)
check(found["Farbe 1"].description == "Rot 255, Grün 0, Blau 0 (#FF0000)",
      f"slot 1 tells red: {found['Farbe 1'].description}")
check(found["Farbe 2"].description == "Rot 86, Grün 52, Blau 18 (#563412)",
      f"slot 2 tells its colour: {found['Farbe 2'].description}")
check(showing(found["Farbe 1"]) and showing(found["Farbe 2"]), "slots 1 and 2 are shown")
check(not showing(found["Farbe 3"]) or found["Farbe 3"].description == "leer", "slot 3 is empty")
check(status_texts(nodes)[0] == "  2 Einträge", "the count stays")
sys.exit(1 if failures else 0)
