"""What a screen reader reads of the running loader, through the accessibility bus.

Run by accessibility_bus.sh on an X server and a session bus of its own: starts the loader on a
sample collection, reads its tree (names, roles, relations) and drives it by keys, checking the
events a screen reader acts on: the focus on the selected game with its details and warning, and
the focus of a text box told before its caret moves; then, in eight fresh starts, what is typed
at full speed right after Tab reaches the boxes whole.
"""
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, Gio, GLib  # noqa: E402

loader, games = sys.argv[1], sys.argv[2]
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAILED: " + what, file=sys.stderr)


def wait_for(predicate, seconds=30):
    """Runs the main loop until predicate holds; a bound, never a guess of how long things take."""
    deadline = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while not predicate():
        if time.monotonic() > deadline:
            return False
        while context.pending():
            context.iteration(False)
        time.sleep(0.02)
    return True


def find(node, role, name, depth=0):
    if node is None or depth > 30:
        return None
    if node.get_role() == role and node.get_name() == name:
        return node
    for i in range(node.get_child_count()):
        found = find(node.get_child_at_index(i), role, name, depth + 1)
        if found:
            return found
    return None


def labels(node):
    for relation in node.get_relation_set():
        if relation.get_relation_type() == Atspi.RelationType.LABELLED_BY:
            return [relation.get_target(i).get_name() for i in range(relation.get_n_targets())]
    return []


# A screen reader tells the toolkits that it listens, as Orca does.
bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
              GLib.Variant("(ssv)", ("org.a11y.Status", "ScreenReaderEnabled", GLib.Variant("b", True))),
              None, Gio.DBusCallFlags.NONE, 10000, None)
Atspi.init()

events = []


def heard(event):
    source = event.source
    try:
        description = source.get_description()
    except GLib.Error:
        description = ""
    events.append((event.type, event.detail1, source.get_role(), source.get_name(), description))


listener = Atspi.EventListener.new(heard)
for kind in ("object:state-changed:focused", "object:text-caret-moved", "object:text-selection-changed"):
    listener.register(kind)

desktop = Atspi.get_desktop(0)


def application(pid=None):
    """The loader's application on the bus: the one whose process is pid where it is given, so
    that a loader still ending is never taken for the one just started."""
    for i in range(desktop.get_child_count()):
        child = desktop.get_child_at_index(i)
        try:
            if child is not None and child.get_name() == "yakroload" and pid in (None, child.get_process_id()):
                return child
        except GLib.Error:
            pass
    return None


def start_loader():
    """The loader, once its games list is on the bus. A client's connection to the X server fails
    now and then while the machine is busy: a loader that could not connect is started again,
    three times at most."""
    for _ in range(3):
        errors = open(games + "/../loader.err", "w+")
        started = subprocess.Popen([loader], cwd=games + "/..", stderr=errors)
        wait_for(lambda: started.poll() is not None or
                 (application(started.pid) and find(application(started.pid), Atspi.Role.LIST, "Games")))
        errors.seek(0)
        if started.poll() is None or "could not connect to display" not in errors.read():
            return started
    return started


process = start_loader()
try:
    check(application() and find(application(), Atspi.Role.LIST, "Games"),
          "the loader's games list appears on the accessibility bus")
    app = application()
    if app is None:
        sys.exit(1)

    # The tree a screen reader reads.
    games_list = find(app, Atspi.Role.LIST, "Games")
    check(games_list and games_list.get_child_count() == 8, "the games list holds the 8 files")
    combo = find(app, Atspi.Role.COMBO_BOX, "SNES (*.smc,*.sfc,*.swc,*.fig,*.1,*.058,*. )")
    check(combo and labels(combo) == ["File type"], "the file type combo box is labelled File type")
    check(combo and combo.get_description() == "SNES (*.smc,*.sfc,*.swc,*.fig,*.1,*.058,*. )",
          "the combo box's description is its current text")
    mode = find(app, Atspi.Role.RADIO_BUTTON, "ModeX")
    check(mode and labels(mode) == [], "a radio button has no label of its own beside its caption")
    group = mode.get_parent().get_parent() if mode else None
    check(group and group.get_role() == Atspi.Role.PANEL and group.get_name() == "Video Mode",
          "a radio button's group is the panel named by the box's title")
    check(group and group.get_child_count() == 1 and group.get_child_at_index(0).get_name() != "Video Mode",
          "the group's panel is not taken for layout only (its one child is named apart from it)")
    for name in ("SRAM", "PATCH1", "PATCH2", "PAR1", "PAR2", "PAR3", "Extra Settings", "Games Location"):
        check(find(app, Atspi.Role.TEXT, name) is not None, "a text box named " + name)

    window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^YAKRO Loader$"],
                            capture_output=True, text=True, timeout=30).stdout.split()[0]
    subprocess.run(["xdotool", "windowfocus", "--sync", window], timeout=30, check=True)

    def press(*keys):
        del events[:]
        for key in keys:
            subprocess.run(["xdotool", "key", "--clearmodifiers", key], timeout=30, check=True)

    def focused(role, name):
        return [e for e in events if e[0] == "object:state-changed:focused" and e[1] == 1
                and e[2] == role and e[3] == name]

    # At start-up the list takes the focus, then the entry it outlines, selected or not.
    check(wait_for(lambda: focused(Atspi.Role.LIST_ITEM, "alpha.sfc"), 10),
          "at start-up the games list's current entry takes the focus")

    # A game selected: its item takes the focus, described by the details and the warning.
    press("End")
    check(wait_for(lambda: focused(Atspi.Role.LIST_ITEM, "zulu.smc")), "the selected game takes the focus")
    description = (focused(Atspi.Role.LIST_ITEM, "zulu.smc") or [(None,) * 5])[0][4]
    check(description.startswith("Title: ") and "Rom Type: " in description and "Backup RAM: " in description,
          "the selected game is described by its details with their captions: " + repr(description))
    check("** WARNING ** Probably not SNES" in description,
          "the warning is told with the game it is about: " + repr(description))

    # Back to the list: the list, then the selected game, take the focus, the game last.
    press("Tab")
    check(wait_for(lambda: focused(Atspi.Role.COMBO_BOX, combo.get_name())), "Tab leaves the list")
    press("shift+Tab")
    check(wait_for(lambda: focused(Atspi.Role.LIST_ITEM, "zulu.smc")),
          "arriving at the list, its selected game takes the focus")
    last_focus = [e for e in events if e[0] == "object:state-changed:focused" and e[1] == 1][-1:]
    check(last_focus and last_focus[0][3] == "zulu.smc", "the selected game is the last to take the focus")

    # Tab to the SRAM box: its focus is told before its caret moves or its text is selected.
    for _ in range(30):
        press("Tab")
        if wait_for(lambda: [e for e in events if e[0] == "object:state-changed:focused" and e[1] == 1], 10) \
                and focused(Atspi.Role.TEXT, "SRAM"):
            break
    wait_for(lambda: [e for e in events if e[0] != "object:state-changed:focused" and e[3] == "SRAM"], 5)
    sram = [e for e in events if e[3] == "SRAM"]
    check(sram and sram[0][0] == "object:state-changed:focused" and sram[0][1] == 1,
          "the SRAM box tells of its focus before anything else: " + repr([e[0] for e in sram]))

    # A click on a game, the focus elsewhere: the game takes the focus, described by its details.
    del events[:]
    hilda = next(games_list.get_child_at_index(i) for i in range(games_list.get_child_count())
                 if games_list.get_child_at_index(i).get_name() == "hilda.sfc")
    box = hilda.get_extents(Atspi.CoordType.SCREEN)
    subprocess.run(["xdotool", "mousemove", "--sync", str(box.x + box.width // 2), str(box.y + box.height // 2),
                    "click", "1"], timeout=30, check=True)
    check(wait_for(lambda: focused(Atspi.Role.LIST_ITEM, "hilda.sfc")), "a clicked game takes the focus")
    description = (focused(Atspi.Role.LIST_ITEM, "hilda.sfc") or [(None,) * 5])[0][4]
    check(description.startswith("Title: HILDA. ") and "Backup RAM: Saved File Exists" in description,
          "a clicked game is described by its details: " + repr(description))

    press("Escape")
    process.wait(timeout=30)
finally:
    if process.poll() is None:
        process.kill()
        process.wait()


def text_of(box):
    return Atspi.Text.get_text(box, 0, Atspi.Text.get_character_count(box)) if box is not None else None


# Typing at full speed right after Tab, with a screen reader listening, reaches each box whole and
# in order, in each of eight fresh starts.
for start in range(8):
    process = start_loader()
    try:
        app = application(process.pid)
        if app is None:
            check(False, "the loader starts again (start %d)" % start)
            break
        window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid", str(process.pid),
                                 "--name", "^YAKRO Loader$"], capture_output=True, text=True, timeout=30).stdout.split()[0]
        subprocess.run(["xdotool", "windowfocus", "--sync", window], timeout=30, check=True)
        sram = find(app, Atspi.Role.TEXT, "SRAM")
        box = sram.get_extents(Atspi.CoordType.SCREEN)
        # No --sync: the pointer stands where the last start left it, and --sync waits for a move.
        subprocess.run(["xdotool", "mousemove", str(box.x + box.width // 2), str(box.y + box.height // 2),
                        "click", "1"], timeout=30, check=True)
        subprocess.run(["xdotool", "key", "Tab", "type", "--delay", "0", "q1wertyuiop"], timeout=30, check=True)
        subprocess.run(["xdotool", "key", "Tab", "type", "--delay", "0", "zxcvbnm,./"], timeout=30, check=True)
        patch1, patch2 = find(app, Atspi.Role.TEXT, "PATCH1"), find(app, Atspi.Role.TEXT, "PATCH2")
        wait_for(lambda: text_of(patch2) == "zxcvbnm,./", 10)
        check(text_of(patch1) == "q1wertyuiop", "start %d: PATCH1 holds what was typed: %r" % (start, text_of(patch1)))
        check(text_of(patch2) == "zxcvbnm,./", "start %d: PATCH2 holds what was typed: %r" % (start, text_of(patch2)))
        subprocess.run(["xdotool", "key", "Escape"], timeout=30, check=True)
        process.wait(timeout=30)
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()

if failures:
    sys.exit(1)
print("the accessibility tree and events are as a screen reader needs them")
