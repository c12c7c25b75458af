"""End-to-end harness: drives the built program as a person does.

Each scenario is a script named scenario_<name>.py in this folder; CMake turns every such script
into its own ctest test `e2e.<name>` (label `e2e`). A scenario runs on its own X display, so ctest
runs them in parallel. What a session brings up, all private to the scenario:

  - Xvfb on a free display (-displayfd) and openbox as the window manager, so focus and activation
    behave as on a desktop;
  - a private D-Bus session bus and the AT-SPI accessibility bus on it;
  - a private HOME and XDG folders (settings, data, cache, runtime) under the scenario's work folder,
    with the status bar turned on;
  - the program, started with QT_QPA_PLATFORM=xcb and QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1, its stderr
    kept in a file.

Without the bridge (`--without-bridge`; CMake runs the scenarios listed in tests/e2e/CMakeLists.txt
this way too, as e2e.<name>.without_bridge): no accessibility bus runs, the program starts with the
accessibility variables unset and finds no bus address (neither on the session bus nor on the root
window), so no bridge holds its keys and hands them on late, as for most people. The scenario then
sees what a person without a screen reader sees: `s.bridge` is False, the accessibility tree is not
there (App.root fails), and checks read the clipboard (s.clipboard_names, s.wait_for_copy), files on disk, windows
as the window manager lists them (s.client_windows, s.active_window, s.owner_of, app.top_windows,
app.wait_for_window) and screenshots (s.screen()); s.initial_left_pane(mode, folder) stores the view and folder a
new window's left pane opens in. A scenario reads `s.bridge` where the two ways differ.

The scenario finds controls the way a screen reader does (pyatspi: roles, names, states, screen
extents) and acts only through real input (xdotool: keys, clicks, drags with several small moves).
It checks the disk as well as the screen. It never sleeps for a fixed time: `wait_for` polls a
condition until a deadline (generous, since CI runs the sanitizer build on two loaded cores).

Writing a scenario:

    #!/usr/bin/python3
    import harness
    from harness import check, known_fault

    def fixture(root):                     # root: a pathlib.Path inside the private HOME
        (root / "docs").mkdir()
        (root / "docs" / "a.txt").write_text("a")

    def scenario(s):                       # s: harness.Session
        # A file given on the command line is shown selected in its folder, in the left pane.
        app = s.start_program([s.fixture / "docs" / "a.txt"])
        left = app.pane("left")
        left.wait_for_rows(["a.txt"])       # exactly these rows, in any order
        s.key("ctrl+shift+n")
        ...
        check((s.fixture / "docs" / "a.txt").exists(), "a.txt still on disk")

    if __name__ == "__main__":
        harness.main(scenario, fixture)

The pieces (see each one's docstring):

  - Session `s`: start_program, start_with_destination(file, folder) (file selected on the
    left, folder in the right pane's list view), start_in_deep_columns() (make_deep_tree's L1a
    clicked in the left pane's column view), wait_for(condition, what), key("ctrl+z"), type_text, click,
    double_click, drag(source, destination, modifiers=("ctrl",)), context_menu(target) and
    choose_popup_item(menu, title), focused(), run_tool(["getfattr", ...]). Targets are
    accessibles, (x, y) points, or locators.
  - App: main_window(), window_title(), pane("left" | "right" | "bottom"), choose_menu_item("Edit",
    "Undo Rename"), busy_for(seconds) (the program held still, as on a loaded machine), open_menu("Edit") and open_menu_by_keys("alt+e", "Edit") (the open menu's
    popup), open_submenu(popup, "Saved Workspaces"), menu_item_titles("Edit") [(title without keys,
    enabled)], shortcut("ctrl+c", "Edit", "Copy") (keys once their menu item is enabled), toolbar_button("List"),
    sidebar_row("Documents"), search_field(), window_named("Settings"), wait_for_alert_button("Keep Both"),
    choose_combo_item, workspace_tabs(), wait_until_idle() (no file operation runs), quit_and_wait(),
    check_one_acting_pane() after each step that clicks or types (it also runs check_selection_record:
    the status bar's count of the selection, which every command reads, against the rows the pane with
    the keys draws selected; the harness shows the status bar unless the scenario wrote settings).
  - Pane: names(), row(name), at(name) (a locator for clicks and drags: it waits until no file
    operation runs and finds the row when the action runs, since panes reload as operations end),
    select(name) (selects one row and activates the pane without ever clicking the row that is
    already the one selected, which would start a rename), selected_names(),
    wait_for_rows, wait_for_selection, editor() / editor_text() (the inline rename field),
    view_kind(), set_view("List" | "Icons" | "Columns"), columns(), selected_in_column(i),
    keys_in_columns(), go_to_folder(path), show_folder_in_list_view(path), activate() and wait_until_active() (keys go to the pane that
    is active when they arrive), empty_point() (a drop point in the pane's folder),
    header(title), cell(row, column), header_button(name), tabs().
  - Module: check, check_equal, known_fault, find / find_all with by_role / by_name, labelled(root,
    "Return key") (the control a label names), has_state, name_of, extents, text_of, shown_submenu(item).

Real input has its pace: drags move a pixel at a time at first, as a hand does, and two separate
clicks never land close in time and place (they would make a double click).

Markers for faults that are known and not mended yet, per check and greppable by their key:

    known_fault("redo-after-new-folder", lambda: s.wait_for(..., timeout=KNOWN_FAULT_TIMEOUT),
                "Redo is offered after undo")

runs the check; while the fault shows, the check's failure is reported as expected and the call
returns False (the scenario then skips what depends on it). When the check passes, the scenario
still runs to its end but fails with "known fault ... no longer shows: remove its marker", so the
fix and the marker's removal land together.

Exit codes: 0 passed, 1 failed, 77 skipped (the machine lacks Xvfb, openbox, xdotool, the AT-SPI
bus or pyatspi, or the display or a bus did not start; ctest reports SKIP). With
VELLUMARCH_E2E_REQUIRED=1 (as CI sets it) a scenario that cannot start fails instead. A program
that ended during the scenario without the scenario ending it (quit_and_wait, or kill() on
purpose), or that ends with a non-zero status, fails the scenario. On failure the harness saves a screenshot, the accessibility
tree and the program's stderr in the scenario's artifact folder (in the build tree) and prints
their paths.

Run one scenario by hand:  ctest -R e2e.browse --output-on-failure   (from the build folder), or
    /usr/bin/python3 tests/e2e/scenario_browse.py --program build/src/vellumarch --artifacts /tmp/a
"""

import argparse
import ctypes
import json
import os
import pathlib
import plistlib
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import traceback

SKIP = 77
# Set to 1 (as CI does) to make a scenario that cannot start fail instead of skipping.
REQUIRED_VARIABLE = "VELLUMARCH_E2E_REQUIRED"
DEFAULT_TIMEOUT = 25.0
# How long a check marked as a known fault waits: while the fault shows, every such wait runs out,
# and once it is mended the marker goes and the check waits the usual time.
KNOWN_FAULT_TIMEOUT = 6.0
POLL_INTERVAL = 0.1
SCREEN_SIZE = (1400, 900)

_LIBC = ctypes.CDLL(None, use_errno=True)
_PR_SET_PDEATHSIG = 1


def _die_with_parent():
    # A child outliving a harness that ctest killed at its timeout would hold a display and a bus.
    _LIBC.prctl(_PR_SET_PDEATHSIG, signal.SIGKILL)


class _RegistryPaused:
    def __init__(self, session):
        self.session = session
        self.pid = None

    def __enter__(self):
        self.pid = self.session._registry_pid()
        log("the registry pauses")
        os.kill(self.pid, signal.SIGSTOP)
        return self

    def __exit__(self, *exc):
        os.kill(self.pid, signal.SIGCONT)
        log("the registry goes on")
        return False


class Failure(Exception):
    """A check of the scenario did not hold."""


class Skip(Exception):
    """The machine lacks a facility the scenario needs."""


def log(message):
    print(f"[{time.strftime('%H:%M:%S')}] {message}", flush=True)


def check(condition, message):
    if not condition:
        raise Failure(message)


def check_equal(actual, expected, message):
    if actual != expected:
        raise Failure(f"{message}: expected {expected!r}, got {actual!r}")


_known_fault_log = []


def known_fault(key, check_function, description):
    """Runs a check that fails today because of the known fault `key`.

    Returns True when the check passed (the fault no longer shows; the scenario then fails at its
    end until the marker is removed) and False while the fault still shows.
    """
    try:
        check_function()
    except (Failure, AssertionError) as error:
        if not any(logged == key for logged, _, _ in _known_fault_log):
            log(f"known fault '{key}' still shows: {description} ({error})")
        _known_fault_log.append((key, False, description))
        return False
    log(f"known fault '{key}' did not show: {description}")
    _known_fault_log.append((key, True, description))
    return True


# --------------------------------------------------------------------------------------------
# Processes


def make_deep_tree(root):
    """deep/L1a/L2/L3 holding file0.txt and file1.txt, and deep/L1b holding other.txt: a chain of
    columns four folders deep, with a second folder beside its first."""
    deepest = root / "deep" / "L1a" / "L2" / "L3"
    deepest.mkdir(parents=True)
    for name in ("file0.txt", "file1.txt"):
        (deepest / name).write_text(name)
    (root / "deep" / "L1b").mkdir()
    (root / "deep" / "L1b" / "other.txt").write_text("other")


def _require_tool(name):
    path = shutil.which(name)
    if not path:
        raise Skip(f"{name} is not installed (scripts/install-deps installs it)")
    return path


def _read_line_from_fd(fd, deadline, what):
    buffer = b""
    while time.monotonic() < deadline:
        import select
        ready, _, _ = select.select([fd], [], [], 0.2)
        if ready:
            chunk = os.read(fd, 4096)
            if not chunk:
                break
            buffer += chunk
            if b"\n" in buffer:
                return buffer.split(b"\n", 1)[0].decode()
    raise Skip(f"{what} did not start")


class Session:
    """One scenario's private desktop: display, window manager, buses, folders, the program."""

    def __init__(self, program, artifacts, name, screen_size=SCREEN_SIZE, bridge=True):
        self.program = program
        # Whether the program runs with the accessibility bridge and the harness reads its tree.
        self.bridge = bridge
        self.screen_size = screen_size
        self.artifacts = pathlib.Path(artifacts)
        self.name = name
        self.processes = []  # (label, Popen), stopped in reverse order
        self.apps = []
        self.work = pathlib.Path(tempfile.mkdtemp(prefix=f"vellumarch-e2e-{name}-"))
        self.home = self.work / "home"
        self.fixture = self.home / "fixture"
        self.env = {}
        self.display = None
        self._atspi = None
        self._last_click = (0.0, -100, -100)
        # Set by a pane's select() or activate(), whose click puts the keys in its view; any other
        # click, or a Tab, leaves it unknown where the keys went (check_one_acting_pane), unless
        # the last click was a primary click in a pane's file view: its point is kept, and looked
        # at only when a check asks (finding the panes costs time every click would pay).
        self.keys_expected_in_view = False
        self._primary_click_point = None
        # Set by a scenario: after every key and click the pane with the keys must act on what it
        # draws (App.check_selection_record). Off by default: the check reads every row after each
        # input, a second or more on a loaded machine, which a scenario that watches an operation
        # in progress (a copy being written, a tool being killed) cannot wait.
        self.check_record_after_input = False

    # ---- bring-up

    def start_desktop(self):
        for tool in ("Xvfb", "openbox", "xdotool", "dbus-daemon", "xprop", "import", "xclip"):
            _require_tool(tool)
        launcher = "/usr/libexec/at-spi-bus-launcher"
        if self.bridge and not os.access(launcher, os.X_OK):
            raise Skip("at-spi-bus-launcher is missing (package at-spi2-core)")
        if self.bridge:
            try:
                import gi  # noqa: F401
                gi.require_version("Atspi", "2.0")
            except (ImportError, ValueError) as error:
                raise Skip(f"the AT-SPI Python bindings are missing (python3-pyatspi): {error}")

        for sub in ("", ".config", ".local/share", ".cache", ".local/state"):
            (self.home / sub).mkdir(parents=True, exist_ok=True)
        runtime = self.work / "runtime"
        runtime.mkdir(mode=0o700)
        self.artifacts.mkdir(parents=True, exist_ok=True)

        base = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": str(self.home),
            "XDG_CONFIG_HOME": str(self.home / ".config"),
            "XDG_DATA_HOME": str(self.home / ".local/share"),
            "XDG_CACHE_HOME": str(self.home / ".cache"),
            "XDG_STATE_HOME": str(self.home / ".local/state"),
            "XDG_RUNTIME_DIR": str(runtime),
            "XDG_CONFIG_DIRS": "/etc/xdg",
            "XDG_DATA_DIRS": "/usr/local/share:/usr/share",
            "LANG": "C.UTF-8",
            "LC_ALL": "C.UTF-8",
        }
        for keep in ("ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS", "TMPDIR"):
            if keep in os.environ:
                base[keep] = os.environ[keep]
        self.env = base

        # The display: Xvfb picks a free number and writes it to the pipe.
        read_fd, write_fd = os.pipe()
        xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0",
             f"{self.screen_size[0]}x{self.screen_size[1]}x24", "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_fd,), env=self.env, stdout=subprocess.DEVNULL,
            stderr=open(self.artifacts / "xvfb.log", "wb"), preexec_fn=_die_with_parent)
        os.close(write_fd)
        self.processes.append(("Xvfb", xvfb))
        number = _read_line_from_fd(read_fd, time.monotonic() + 30, "Xvfb")
        os.close(read_fd)
        self.display = f":{number.strip()}"
        self.env["DISPLAY"] = self.display
        log(f"display {self.display}")

        # The session bus.
        read_fd, write_fd = os.pipe()
        bus = subprocess.Popen(
            ["dbus-daemon", "--session", "--nofork", "--nopidfile", f"--print-address={write_fd}"],
            pass_fds=(write_fd,), env=self.env, stdout=subprocess.DEVNULL,
            stderr=open(self.artifacts / "dbus.log", "wb"), preexec_fn=_die_with_parent)
        os.close(write_fd)
        self.processes.append(("dbus-daemon", bus))
        self.env["DBUS_SESSION_BUS_ADDRESS"] = _read_line_from_fd(read_fd, time.monotonic() + 30, "dbus-daemon").strip()
        os.close(read_fd)

        # The window manager, ready once it announces itself on the root window.
        wm = subprocess.Popen(["openbox", "--sm-disable"], env=self.env, stdout=subprocess.DEVNULL,
                              stderr=open(self.artifacts / "openbox.log", "wb"), preexec_fn=_die_with_parent)
        self.processes.append(("openbox", wm))
        self.wait_for(lambda: "window id" in self._run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"]),
                      "openbox manages the display", timeout=30)

        if not self.bridge:
            # Nothing tells the program of an accessibility bus: its launcher, which writes the
            # bus's address on the root window and registers it on the session bus, never runs.
            address = self._run(["xprop", "-root", "AT_SPI_BUS"])
            check("not found" in address or "no such atom" in address,
                  "no accessibility bus address on the root window")
            log("without the accessibility bridge")
            return

        # The accessibility bus; its launcher also starts the registry.
        atspi = subprocess.Popen([launcher, "--launch-immediately"], env=self.env, stdout=subprocess.DEVNULL,
                                 stderr=open(self.artifacts / "atspi.log", "wb"), preexec_fn=_die_with_parent)
        self.processes.append(("at-spi-bus-launcher", atspi))
        self.wait_for(self._accessibility_bus_ready, "the AT-SPI bus is up", timeout=30)

        # pyatspi reads the buses from the environment when it is first imported.
        os.environ.update({k: self.env[k] for k in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS")})
        os.environ.pop("AT_SPI_BUS_ADDRESS", None)
        try:
            import pyatspi
        except ImportError as error:
            raise Skip(f"pyatspi is missing (python3-pyatspi): {error}")
        self._atspi = pyatspi
        # Like a screen reader, learn where the keyboard focus is from focus events: an editor laid
        # over an item view (inline rename) is not a child of the view in the tree.
        self._focused = None
        pyatspi.Registry.registerEventListener(self._on_focus, "object:state-changed:focused")
        # Context menus are popups, which the tree lists under no window: they are known from the
        # event that shows them, as a screen reader knows them.
        self._popups = []
        self._shown_buttons = []
        pyatspi.Registry.registerEventListener(self._on_showing, "object:state-changed:showing")

    def _on_focus(self, event):
        if event.detail1:
            self._focused = event.source

    def _on_showing(self, event):
        try:
            if not event.detail1:
                return
            role = role_of(event.source)
            if role == "popup menu":
                self._popups.append(event.source)
            elif role == "push button":
                # Buttons on a menu's widget rows (the tag dots) hang under no menu item.
                self._shown_buttons.append(event.source)
        except Exception:  # noqa: BLE001
            pass

    def popup_menu(self, timeout=DEFAULT_TIMEOUT):
        """The popup menu that showed last and still shows (a context menu, a submenu)."""
        def showing():
            for popup in reversed(self._popups):
                try:
                    if has_state(popup, "showing"):
                        return popup
                except Exception:  # noqa: BLE001
                    continue
            return None
        return self.wait_for(showing, "a popup menu shows", timeout=timeout)

    def context_menu(self, target):
        """Opens the context menu of target (an accessible, a locator or a point) by a right click."""
        self.pump_events()
        self._popups.clear()
        self._shown_buttons.clear()
        self.click(target, button=3)
        return self.popup_menu()

    def choose_popup_item(self, popup, title, role="menu item"):
        """Clicks the enabled item of an open popup menu titled title (without its keys), or a
        callable's pick; role "push button" picks a button in the menu (the tag dots)."""
        matches = title if callable(title) else (lambda t: t == title)

        def inside_popup(candidate):
            try:
                x, y, w, h = extents(candidate)
                px, py, pw, ph = extents(popup)
                return w > 0 and px <= x and x + w <= px + pw and py <= y and y + h <= py + ph
            except Exception:  # noqa: BLE001
                return False

        def item():
            candidates = find_all(popup, lambda a: role_of(a) == role)
            candidates += [b for b in self._shown_buttons if role == "push button" and inside_popup(b)]
            for candidate in candidates:
                if matches(menu_title(candidate)) and has_state(candidate, "enabled") and extents(candidate)[2] > 0:
                    return candidate
            return None
        self.click(self.wait_for(item, f"'{title}' in the open menu"))
        self.wait_for(lambda: not has_state(popup, "showing"), "the menu closes")

    def pump_events(self):
        """Delivers the accessibility events that arrived (focus changes)."""
        if not self._atspi:
            return
        from gi.repository import GLib
        context = GLib.MainContext.default()
        for _ in range(1000):
            if not context.iteration(False):
                break

    def focused(self):
        """The accessible that last took the keyboard focus, if it is still focused."""
        self.pump_events()
        candidate = self._focused
        try:
            if candidate is not None and has_state(candidate, "focused"):
                return candidate
        except Exception:  # noqa: BLE001
            pass
        return None

    def tab_to(self, keys, arrived, what, limit=16):
        """Presses keys (Tab or shift+Tab) until arrived() holds, passing over the toolbar's buttons
        and its navigation and view controls on the way: which of them take the keys depends on the
        selection and the history of the active pane. Fails when the keys land anywhere else first."""
        for _ in range(limit):
            before = self.focused()
            self.key(keys)
            landed = self.wait_for(lambda: arrived() or _moved_to_toolbar_control(before, self.focused()),
                                   f"{keys} takes the keyboard on towards {what}")
            if arrived():
                return landed
        raise Failure(f"{keys} pressed {limit} times never reached {what}")

    def _accessibility_bus_ready(self):
        out = self._run(["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                         "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner", "string:org.a11y.Bus"])
        return "boolean true" in out

    def _run(self, argv, check_status=False, binary=False):
        result = subprocess.run(argv, env=self.env, capture_output=True, text=not binary, timeout=30)
        if check_status and result.returncode != 0:
            raise Failure(f"{' '.join(argv)} failed ({result.returncode}): {result.stderr!r}")
        return result.stdout

    def window_manager_active_window(self):
        """The (process id, title) of the client the window manager counts as focused, or None."""
        root = self._run(["xprop", "-root", "_NET_ACTIVE_WINDOW"])
        match = re.search(r"window id # (0x[0-9a-f]+)", root)
        if not match or int(match.group(1), 16) == 0:
            return None
        client = self._run(["xprop", "-id", match.group(1), "_NET_WM_PID", "_NET_WM_NAME"])
        pid = re.search(r"_NET_WM_PID\(CARDINAL\) = (\d+)", client)
        title = re.search(r'_NET_WM_NAME\(UTF8_STRING\) = "(.*)"', client)
        if not pid or not title:
            return None
        return int(pid.group(1)), title.group(1)

    def client_windows(self):
        """[(window id, process id, title)] of the windows the window manager shows, bottom to top
        (a hidden window is not listed)."""
        root = self._run(["xprop", "-root", "_NET_CLIENT_LIST_STACKING"])
        windows = []
        for ident in re.findall(r"0x[0-9a-f]+", root):
            client = self._run(["xprop", "-id", ident, "_NET_WM_PID", "_NET_WM_NAME"])
            pid = re.search(r"_NET_WM_PID\(CARDINAL\) = (\d+)", client)
            title = re.search(r'_NET_WM_NAME\(UTF8_STRING\) = "(.*)"', client)
            windows.append((int(ident, 16), int(pid.group(1)) if pid else None, title.group(1) if title else ""))
        return windows

    def active_window(self):
        """The id of the window the window manager counts as focused; None for none."""
        match = re.search(r"window id # (0x[0-9a-f]+)", self._run(["xprop", "-root", "_NET_ACTIVE_WINDOW"]))
        if not match or int(match.group(1), 16) == 0:
            return None
        return int(match.group(1), 16)

    def owner_of(self, window):
        """The window a window is transient for (WM_TRANSIENT_FOR), as the window manager reads it."""
        found = re.search(r"window id # (0x[0-9a-f]+)", self._run(["xprop", "-id", str(window), "WM_TRANSIENT_FOR"]))
        return int(found.group(1), 16) if found else None

    def run_tool(self, argv, binary=False):
        """Runs a command-line tool (getfattr, unzip…) in the scenario's environment; returns its
        output (bytes when binary)."""
        return self._run(argv, check_status=True, binary=binary)

    @property
    def atspi(self):
        return self._atspi

    def start_program(self, arguments=(), label=None, extra_env=None):
        """Starts the program with the given arguments (paths or pathlib.Paths) and returns an App."""
        index = len(self.apps)
        label = label or ("program" if index == 0 else f"program-{index + 1}")
        env = dict(self.env)
        env["QT_QPA_PLATFORM"] = "xcb"
        if self.bridge:
            env.update({"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1", "QT_ACCESSIBILITY": "1"})
        env.update(extra_env or {})
        self._show_status_bar()
        stderr_path = self.artifacts / f"{label}.stderr.txt"
        process = subprocess.Popen([self.program, *[str(a) for a in arguments]], env=env, cwd=str(self.home),
                                   stdout=subprocess.DEVNULL, stderr=open(stderr_path, "wb"),
                                   preexec_fn=_die_with_parent)
        app = App(self, process, stderr_path, label)
        self.apps.append(app)
        self.processes.append((label, process))
        log(f"started {label} (pid {process.pid})")
        app.wait_ready()
        return app

    def _show_status_bar(self):
        """The status bar shows, as the person may turn it on, unless the scenario has written
        settings of its own: its count of the selection is what check_selection_record reads."""
        settings = self.home / ".config" / "Vellumarch" / "defaults.plist"
        if not settings.exists():
            settings.parent.mkdir(parents=True, exist_ok=True)
            settings.write_bytes(plistlib.dumps({"showStatusBar": True}))

    def start_in_deep_columns(self):
        """Starts the program in the fixture's deep tree (make_deep_tree) with the left pane in the
        column view and L1a clicked in its first column, L2 listed in the column after it; returns
        (app, left pane)."""
        app = self.start_program([self.fixture / "deep" / "L1b"])
        left = app.pane("left")
        left.wait_for_selection(["L1b"])
        left.set_view("Columns")
        self.click(lambda: dict(left.columns()[0]).get("L1a") if left.columns() else None)
        self.wait_for(lambda: left.selected_in_column(0) == ["L1a"] and len(left.columns()) == 2
                      and "L2" in dict(left.columns()[1]),
                      "L1a is selected in the first column, its folder's column after it")
        return app, left

    def start_with_destination(self, selected, destination):
        """Starts the program showing `selected` selected in the left pane and shows the folder
        `destination` in the right pane's list view; returns (app, left pane, right pane)."""
        app = self.start_program([selected])
        left, right = app.pane("left"), app.pane("right")
        left.wait_for_selection([pathlib.Path(selected).name])
        right.show_folder_in_list_view(destination)
        return app, left, right

    # ---- waiting

    def wait_for(self, condition, what, timeout=DEFAULT_TIMEOUT):
        """Polls condition() until it returns something truthy, and returns that. `what` says what
        is awaited: a text, or a function that makes it, called only when the deadline passes.

        Exceptions raised while polling (an accessible object that vanished, a window not there yet)
        count as "not yet"; the last one is reported when the deadline passes.
        """
        deadline = time.monotonic() + timeout
        last_error = None
        while True:
            for app in self.apps:
                app.check_alive()
            self.pump_events()
            try:
                value = condition()
                if value:
                    return value
            except Failure as error:
                last_error = error
            except Exception as error:  # noqa: BLE001 - AT-SPI raises GLib errors of many kinds
                last_error = error
            if time.monotonic() >= deadline:
                detail = f" (last error: {last_error})" if last_error else ""
                if callable(what):
                    what = what()
                raise Failure(f"timed out after {timeout:.0f} s waiting for: {what}{detail}")
            time.sleep(POLL_INTERVAL)

    # ---- input

    def clipboard_names(self):
        """The names of the files on the clipboard (its URI list, as a paste elsewhere reads it);
        None while it holds no list of files."""
        xclip = _require_tool("xclip")
        try:
            text = self.run_tool([xclip, "-selection", "clipboard", "-t", "text/uri-list", "-out"])
        except Exception:  # noqa: BLE001 - nothing of that type on the clipboard yet
            return None
        return [line.strip().rsplit("/", 1)[-1] for line in text.splitlines()
                if line.strip() and not line.startswith("#")]

    def wait_for_copy(self, expected, what, typing=None):
        """Presses Ctrl+C until the clipboard holds the files named in expected, as a person copies
        again who sees them selected while the program had not selected them yet (a folder still
        being listed); returns once it does. typing: a name typed before each Ctrl+C to select its
        item, again until the folder's items are listed to select it among."""
        def copied():
            if typing:
                self.type_text(typing)
            self.key("ctrl+c")
            return self.wait_for(lambda: self.clipboard_names() == expected, "the copy", timeout=2)
        self.wait_for(copied, lambda: f"{what} (the clipboard holds {self.clipboard_names()})")

    def screen(self):
        """What the screen shows now, as a Screen (the pixels of a screenshot)."""
        return Screen(self._run(["import", "-window", "root", "-depth", "8", "ppm:-"], binary=True))

    def initial_left_pane(self, mode, folder):
        """Stores the settings that open the left pane of a new window in mode ("list", "icons" or
        "columns") on folder, the status bar shown: before start_program, where the toolbar's view
        control cannot be found (without the bridge)."""
        modes = {"list": 0, "icons": 1, "columns": 2}
        panes = {
            "left": {"mode": modes[mode], "directoryPath": str(folder)},
            "right": {"mode": modes["columns"], "directoryPath": str(self.home)},
            "bottom": {"isVisible": False, "mode": modes["columns"], "directoryPath": str(self.home)},
        }
        settings = self.home / ".config" / "Vellumarch" / "defaults.plist"
        settings.parent.mkdir(parents=True, exist_ok=True)
        settings.write_bytes(plistlib.dumps({"showStatusBar": True,
                                             "initialPaneSettings": json.dumps(panes).encode()}))

    def xdotool(self, *args):
        self._run(["xdotool", *[str(a) for a in args]], check_status=True)

    def key(self, *keys):
        """Presses keys in turn; each is an xdotool key name with modifiers, e.g. "ctrl+shift+z"."""
        log(f"key {' '.join(keys)}")
        if any(key.lower().endswith("tab") for key in keys):
            self.keys_expected_in_view = False
            self._primary_click_point = None
        self.xdotool("key", "--clearmodifiers", "--delay", "60", *keys)
        self._check_record_after_input()

    def keys_together(self, *keys):
        """Presses keys with no pause between them, as a held key or a moment the program was busy
        delivers them: they reach the program before it has run what the first one set going."""
        log(f"keys together {' '.join(keys)}")
        self.xdotool("key", "--clearmodifiers", "--delay", "0", *keys)

    def registry_slow(self):
        """While in this block the screen reader's registry answers nothing, as on a machine too busy
        to run it: the accessibility bridge holds each key press until its question to the
        registry times out, while the mouse is not held so. Used as `with s.registry_slow():`."""
        return _RegistryPaused(self)

    def _registry_pid(self):
        # The bus starts the registry on demand, and it runs on its own then (its parent gone):
        # it is this scenario's by the session bus it was started with.
        wanted = f"DBUS_SESSION_BUS_ADDRESS={self.env['DBUS_SESSION_BUS_ADDRESS']}".encode()
        for entry in pathlib.Path("/proc").iterdir():
            if not entry.name.isdigit():
                continue
            try:
                if b"at-spi2-registryd" in (entry / "cmdline").read_bytes() \
                        and wanted in (entry / "environ").read_bytes().split(b"\0"):
                    return int(entry.name)
            except OSError:
                continue
        raise Failure("the AT-SPI registry of this scenario's bus is not running")

    def pace(self, seconds, why):
        """The pause a person leaves between two inputs, where what is tested depends on it (a
        delayed rename that must not start). It is part of the input, never a wait for the
        program: waits for the program are wait_for's conditions."""
        log(f"pause {seconds} s: {why}")
        self.xdotool("sleep", seconds)

    def type_text(self, text):
        log(f"type {text!r}")
        self.xdotool("type", "--clearmodifiers", "--delay", "40", text)

    def move_to(self, point):
        self.xdotool("mousemove", "--sync", int(point[0]), int(point[1]))

    def click(self, target, button=1, modifiers=(), count=1):
        """Clicks the centre of an accessible (or an (x, y) point) with the given modifier keys held.

        Two separate clicks are never taken for a double click: a click close in time and place
        to the one before lands a few pixels aside, inside the target, as a person's would.
        """
        self.keys_expected_in_view = False
        if callable(target):
            target = self.wait_for(target, f"{target} to click")
        x, y = self.point_of(target)
        last_time, last_x, last_y = self._last_click
        if time.monotonic() - last_time < 1.0 and abs(x - last_x) <= 6 and abs(y - last_y) <= 6:
            shift = 8
            if not isinstance(target, tuple):
                left, _, width, _ = extents(target)
                shift = 8 if x + 8 < left + width else -8
            x += shift
        log(f"click {button}x{count} at ({x}, {y}) {'+'.join(modifiers)}")
        # A small move first, so Qt sees the pointer enter before the press.
        self.xdotool("mousemove", "--sync", x - 3, y)
        self.xdotool("mousemove", "--sync", x, y)
        for modifier in modifiers:
            self.xdotool("keydown", modifier)
        try:
            self.xdotool("click", "--repeat", count, "--delay", 90, button)
        finally:
            self._last_click = (time.monotonic(), x, y)
            for modifier in reversed(modifiers):
                self.xdotool("keyup", modifier)
        self._primary_click_point = (x, y) if button == 1 else None
        self._check_record_after_input()

    def _check_record_after_input(self):
        """Every running program's pane with the keys acts on what it draws, once the input has
        settled; a program on its way out, or showing no browser window, is passed over."""
        if not self.check_record_after_input or not self.bridge:
            return
        for app in self.apps:
            if app.expect_exit or app.process.poll() is not None or app.browser_window_now() is None:
                continue
            app.check_selection_record()

    def last_click_put_keys_in_a_view(self):
        """Whether the keys are expected in a view: after a pane's select() or activate(), or a
        primary click in a pane's file view (the column view's preview and strip included)."""
        if self.keys_expected_in_view:
            return True
        point = self._primary_click_point
        return point is not None and self._in_a_pane_file_view(*point)

    def _in_a_pane_file_view(self, x, y):
        """Whether the point lies in a pane's file view: below the top of its item views, down to
        the pane's bottom edge, across the pane (the column view's preview and strip included)."""
        for app in self.apps:
            if app.process.poll() is not None:
                continue
            lowest_top_pane_edge = None
            for position in PANE_NAMES:
                # The bottom pane shows only in three-pane mode, below the others: looked for
                # only when the point lies there.
                if position == "bottom" and (lowest_top_pane_edge is None or y < lowest_top_pane_edge):
                    continue
                pane = app.pane_for_checks(position)
                try:
                    left, top, width, height = extents(pane.accessible())
                except Exception:  # noqa: BLE001 - a pane not shown has no place
                    continue
                lowest_top_pane_edge = max(lowest_top_pane_edge or 0, top + height)
                if not (left <= x < left + width and top <= y < top + height):
                    continue
                try:
                    views = pane.views()
                except Exception:  # noqa: BLE001
                    return False
                return bool(views) and min(extents(view)[1] for view in views) <= y
        return False

    def double_click(self, target, modifiers=()):
        self.click(target, modifiers=modifiers, count=2)

    def right_click(self, target):
        self.click(target, button=3)

    def drag(self, source, destination, modifiers=(), steps=16, duration=1.0, hold=None):
        """Presses on source, moves in small steps to destination and releases there.

        The hand moves as a person's does: the steps are spread over `duration` seconds (the pace
        of the input, not a wait for the program). Modifier keys go down once the drag is under way
        (as a person presses Ctrl mid-drag, which leaves the press itself a plain one) and up after
        the release. `hold` is an optional condition to wait for (e.g. a highlight) before releasing.
        """
        x0, y0 = self.point_of(source)
        x1, y1 = self.point_of(destination)
        log(f"drag ({x0}, {y0}) -> ({x1}, {y1}) {'+'.join(modifiers)}")
        self.xdotool("mousemove", "--sync", x0 - 2, y0)
        self.xdotool("mousemove", "--sync", x0, y0)
        pace = f"{duration / (steps + 4):.3f}"
        pressed = []
        try:
            self.xdotool("mousedown", 1)
            # Past the drag distance slowly, a pixel at a time, as a hand starts a drag: Qt starts
            # it after 10 pixels, some 0.6 s after the press.
            start = []
            for i in range(1, 13):
                start += ["mousemove", "--sync", x0 + i, y0, "sleep", "0.06"]
            self.xdotool(*start)
            for modifier in modifiers:
                self.xdotool("keydown", modifier)
                pressed.append(modifier)
            # Across to the destination; Qt's drag runs its own loop, and a last small move over
            # the target lets it settle there.
            across = []
            for i in range(1, steps + 1):
                across += ["mousemove", "--sync", int(x0 + (x1 - x0) * i / steps), int(y0 + (y1 - y0) * i / steps),
                           "sleep", pace]
            across += ["mousemove", "--sync", x1 + 1, y1, "mousemove", "--sync", x1, y1]
            self.xdotool(*across)
            if hold:
                self.wait_for(hold, "the drag is over its target")
            self.xdotool("mouseup", 1)
        finally:
            for modifier in reversed(pressed):
                self.xdotool("keyup", modifier)

    def close_tab(self, pill):
        """Closes a tab by its pill's close button, which shows while the pointer is over the pill."""
        # The pointer comes in from outside the pill, so the pill sees it enter.
        x, y, w, h = extents(pill)
        self.move_to((x + w // 2, y + h + 30))
        self.move_to((x + w // 2, y + h - 2))
        self.move_to((x + w // 2, y + h // 2))

        def close_button():
            for button in find_all(pill, by_name("Close Tab", "push button")):
                if extents(button)[2] > 0:
                    return button
            return None
        self.click(self.wait_for(close_button, f"the close button of the tab '{name_of(pill)}'"))

    def point_of(self, target):
        """The centre of an accessible, an (x, y) point as it is, or the centre of what a locator
        (a callable such as Pane.at(name)) finds, found again while it vanishes under a reload."""
        if isinstance(target, tuple):
            return int(target[0]), int(target[1])
        if callable(target):
            return self.wait_for(lambda: self.point_of(target()), f"a place on the screen for {target}")
        try:
            x, y, w, h = extents(target)
        except Exception as error:  # noqa: BLE001 - a defunct object has no component any more
            raise Failure(f"the object to act on vanished ({error!r})")
        check(w > 0 and h > 0, f"{describe(target)} has no area on the screen")
        return x + w // 2, y + h // 2

    # ---- failure evidence

    def save_evidence(self):
        paths = []
        if self.display:
            shot = self.artifacts / "screenshot.png"
            try:
                self._run(["import", "-window", "root", str(shot)])
                if shot.exists():
                    paths.append(shot)
            except Exception as error:  # noqa: BLE001
                log(f"no screenshot: {error}")
        if self._atspi:
            tree = self.artifacts / "accessibility-tree.txt"
            try:
                with open(tree, "w") as out:
                    for app in self.apps:
                        root = app.accessible_or_none()
                        if root is not None:
                            dump_tree(root, out)
                paths.append(tree)
            except Exception as error:  # noqa: BLE001
                log(f"no accessibility tree: {error}")
        for app in self.apps:
            paths.append(app.stderr_path)
        return paths

    # ---- tear-down

    def stop(self):
        for label, process in reversed(self.processes):
            if process.poll() is None:
                process.send_signal(signal.SIGTERM)
                try:
                    process.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        shutil.rmtree(self.work, ignore_errors=True)


class Screen:
    """A screenshot's pixels (binary PPM, 8 bits a channel), to find what only the screen shows."""

    def __init__(self, ppm):
        magic, size, depth, self.pixels = ppm.split(b"\n", 3)
        check(magic == b"P6" and depth == b"255", "the screenshot is an 8-bit PPM image")
        self.width, self.height = (int(n) for n in size.split())

    def pixel(self, x, y):
        offset = (y * self.width + x) * 3
        return self.pixels[offset:offset + 3]

    def changed_points(self, other, box):
        """The points inside box (x, y, width, height) whose pixel differs in other."""
        x0, y0, w, h = box
        return [(x, y) for y in range(y0, y0 + h) for x in range(x0, x0 + w)
                if self.pixel(x, y) != other.pixel(x, y)]


# --------------------------------------------------------------------------------------------
# Accessibility helpers


def extents(accessible):
    import pyatspi
    box = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x, box.y, box.width, box.height


def name_of(accessible):
    try:
        return accessible.name or ""
    except Exception:  # noqa: BLE001
        return ""


def role_of(accessible):
    try:
        return accessible.getRoleName()
    except Exception:  # noqa: BLE001
        return "?"


def describe(accessible):
    return f"{role_of(accessible)} '{name_of(accessible)}'"


def has_state(accessible, state_name):
    import pyatspi
    state = getattr(pyatspi, f"STATE_{state_name.upper()}")
    return accessible.getState().contains(state)


def is_showing(accessible):
    return has_state(accessible, "showing") and has_state(accessible, "visible")


def children(accessible):
    result = []
    try:
        count = accessible.childCount
    except Exception:  # noqa: BLE001
        return result
    for i in range(count):
        try:
            child = accessible.getChildAtIndex(i)
        except Exception:  # noqa: BLE001
            child = None
        if child is not None:
            result.append(child)
    return result


_CELL_ROLES = {"table cell", "tree item", "list item"}


def find_all(root, predicate, prune=None, limit=None, showing_only=True):
    """Every descendant of root for which predicate(accessible) holds, depth first.

    `prune(accessible)` stops the walk from descending into a subtree (e.g. a big table).
    Objects that are not showing are skipped with their subtrees when showing_only is set.
    """
    found = []
    stack = [root]
    while stack:
        node = stack.pop()
        if node is not root and showing_only:
            try:
                if not has_state(node, "showing"):
                    continue
            except Exception:  # noqa: BLE001
                continue
        try:
            if node is not root and predicate(node):
                found.append(node)
                if limit and len(found) >= limit:
                    return found
        except Exception:  # noqa: BLE001
            pass
        if prune is not None and node is not root:
            try:
                if prune(node):
                    continue
            except Exception:  # noqa: BLE001
                continue
        stack.extend(reversed(children(node)))
    return found


def find(root, predicate, what, prune=None):
    found = find_all(root, predicate, prune=prune, limit=1)
    if not found:
        raise Failure(f"not found: {what}")
    return found[0]


def by_role(*roles):
    return lambda a: role_of(a) in roles


def by_name(name, *roles):
    def predicate(a):
        return name_of(a) == name and (not roles or role_of(a) in roles)
    return predicate


def text_of(accessible):
    """The text of an accessible with the text interface (a field, an editor)."""
    text = accessible.queryText()
    return text.getText(0, text.characterCount)


def labelled(root, label_text):
    """The control a label titled label_text names (its label-for relation), as screen readers pair them."""
    import pyatspi
    label = find(root, by_name(label_text, "label"), f"the label '{label_text}'")
    for relation in label.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABEL_FOR and relation.getNTargets() > 0:
            return relation.getTarget(0)
    raise Failure(f"the label '{label_text}' names no control")


# A folder's column or list of tens of thousands of rows would take the dump past the test's
# time: each node shows its first rows only.
DUMP_CHILDREN = 300


def dump_tree(root, out, depth=0, max_depth=40):
    try:
        states = []
        for state in ("showing", "focused", "selected", "enabled", "checked", "active"):
            if has_state(root, state):
                states.append(state)
        try:
            box = extents(root)
        except Exception:  # noqa: BLE001
            box = None
        out.write(f"{'  ' * depth}{describe(root)} [{' '.join(states)}] {box}\n")
    except Exception as error:  # noqa: BLE001
        out.write(f"{'  ' * depth}<gone: {error}>\n")
        return
    if depth >= max_depth:
        return
    try:
        count = root.childCount
    except Exception:  # noqa: BLE001
        return
    for i in range(min(count, DUMP_CHILDREN)):
        try:
            child = root.getChildAtIndex(i)
        except Exception:  # noqa: BLE001
            child = None
        if child is not None:
            dump_tree(child, out, depth + 1, max_depth)
    if count > DUMP_CHILDREN:
        out.write(f"{'  ' * (depth + 1)}… {count - DUMP_CHILDREN} more\n")


# --------------------------------------------------------------------------------------------
# The program


class App:
    """The running program as the accessibility tree shows it."""

    def __init__(self, session, process, stderr_path, label):
        self.session = session
        self.process = process
        self.stderr_path = stderr_path
        self.label = label
        self._root = None
        self._window = None
        self._idle_button = None
        self._status_label = None
        self.expect_exit = False

    def check_alive(self):
        if self.expect_exit:
            return
        status = self.process.poll()
        if status is not None:
            raise Failure(f"{self.label} ended unexpectedly with status {status}; see {self.stderr_path}")

    def accessible_or_none(self):
        if self._root is not None:
            return self._root
        import pyatspi
        desktop = pyatspi.Registry.getDesktop(0)
        for candidate in children(desktop):
            try:
                if candidate.get_process_id() == self.process.pid:
                    # Every query reads the program's current state, never a cached copy.
                    candidate.set_cache_mask(0)
                    self._root = candidate
                    return candidate
            except Exception:  # noqa: BLE001
                continue
        return None

    @property
    def root(self):
        check(self.session.bridge, "the accessibility tree is read only with the bridge: this run is without it")
        root = self.accessible_or_none()
        check(root is not None, f"{self.label} is not on the accessibility bus")
        return root

    def wait_ready(self):
        if not self.session.bridge:
            self.wait_for_window(lambda title: True, f"{self.label} shows a window", timeout=60)
            check(not self.session._accessibility_bus_ready(), "no accessibility bus runs for the program")
            return
        self.session.wait_for(lambda: self.accessible_or_none() is not None and self.windows(),
                              f"{self.label} shows a window on the accessibility bus", timeout=60)

    def top_windows(self):
        """[(window id, title)] of the program's windows the window manager shows, bottom to top."""
        return [(ident, title) for ident, pid, title in self.session.client_windows() if pid == self.process.pid]

    def wait_for_window(self, title, what=None, timeout=DEFAULT_TIMEOUT):
        """The id of a shown window of the program titled title (or whose title the callable title
        accepts), once the window manager shows it."""
        matches = title if callable(title) else (lambda t: t == title)

        def shown():
            return next((ident for ident, name in reversed(self.top_windows()) if matches(name)), None)
        return self.session.wait_for(shown, what or f"a window titled '{title}' shows", timeout=timeout)

    def windows(self):
        """The program's top-level windows (frames, dialogs, and plain windows Qt calls fillers)."""
        return children(self.root)

    def browser_window_now(self):
        """The browser window as main_window finds it, without waiting: None while none shows."""
        try:
            if self._window is not None and has_state(self._window, "showing"):
                return self._window
            browsers = [w for w in self.windows()
                        if has_state(w, "showing") and find_all(w, by_role("menu bar"), prune=_prune_views, limit=1)]
        except Exception:  # noqa: BLE001 - a program leaving the bus
            return None
        return browsers[0] if browsers else None

    def main_window(self):
        """The browser window: the frame that holds a menu bar (the one in front, when several do)."""
        cached = self._window
        try:
            if cached is not None and has_state(cached, "showing") and has_state(cached, "active"):
                return cached
        except Exception:  # noqa: BLE001
            pass

        def find_window():
            browsers = [w for w in self.windows()
                        if has_state(w, "showing") and find_all(w, by_role("menu bar"), prune=_prune_views, limit=1)]
            active = [w for w in browsers if has_state(w, "active")]
            return (active or browsers or [None])[0]
        self._window = self.session.wait_for(find_window, "the browser window")
        return self._window

    def busy_for(self, seconds):
        """Holds the program still for `seconds`, as a machine busy with other work does: the input
        sent meanwhile, and what the window manager did meanwhile, reach it together afterwards.
        Part of the input's pace, never a wait for the program."""
        log(f"{self.label} busy for {seconds} s")
        os.kill(self.process.pid, signal.SIGSTOP)
        try:
            self.session.xdotool("sleep", seconds)
        finally:
            os.kill(self.process.pid, signal.SIGCONT)

    def kill(self):
        """Ends the program with SIGKILL, as a crash or a power cut would, and waits for it."""
        self.expect_exit = True
        self.process.kill()
        self.process.wait(timeout=30)
        self._root = None

    def finish(self):
        """At the end of a scenario: a program still running quits cleanly; one that ended before
        must have been ended by the scenario (quit, or killed on purpose) with a clean status."""
        status = self.process.poll()
        if status is None:
            self.quit_and_wait()
            return
        check(self.expect_exit, f"{self.label} ended during the scenario with status {status}; see {self.stderr_path}")
        if status != -signal.SIGKILL:  # a kill is the scenario's own doing; the program never kills itself
            check_equal(status, 0, f"{self.label}'s exit status")

    def quit_and_wait(self, timeout=30):
        """Quits by the keys a person uses and waits for a clean exit. The keys go to the window
        that has them: right after a window closed, a busy window manager may not have handed them
        to another yet, and a key pressed then reaches no window of the program."""
        self.wait_for_active_window()
        self.expect_exit = True
        self.session.key("ctrl+q")
        deadline = time.monotonic() + timeout
        while self.process.poll() is None and time.monotonic() < deadline:
            time.sleep(POLL_INTERVAL)
        check(self.process.poll() is not None, f"{self.label} did not quit within {timeout} s")
        check_equal(self.process.returncode, 0, f"{self.label}'s exit status")
        self._root = None


    # ---- windows, menus, panes

    def pane(self, position="left"):
        """The left, right or bottom pane of the browser window."""
        return Pane(self, position)

    def pane_for_checks(self, position):
        """The same, kept between calls, so that it finds its pane in the tree once."""
        panes = self.__dict__.setdefault("_panes_for_checks", {})
        return panes.setdefault(position, Pane(self, position))

    def window_title(self):
        return name_of(self.main_window())

    def _menu_bar_item(self, title):
        window = self.main_window()
        return self.session.wait_for(
            lambda: find(window, by_name(title, "menu item"), f"menu '{title}'", prune=_prune_views),
            f"the menu bar's '{title}'")

    def open_menu(self, title):
        """Opens a menu of the menu bar by a click and returns its popup once it shows."""
        bar_item = self._menu_bar_item(title)
        self.session.click(bar_item)
        return self.session.wait_for(lambda: shown_submenu(bar_item), f"the '{title}' menu opens")

    def open_menu_by_keys(self, keys, title, registry_slow=False):
        """Opens a menu of the menu bar by its keys ("alt+f") and returns its popup once it shows;
        fails when the keys open none or another menu. registry_slow: the keys are sent while the
        screen reader's registry answers nothing (Session.registry_slow)."""
        bar_item = self._menu_bar_item(title)
        if registry_slow:
            with self.session.registry_slow():
                self.session.key(keys)
        else:
            self.session.key(keys)
        return self.session.wait_for(lambda: shown_submenu(bar_item), f"{keys} opens the '{title}' menu")

    def open_submenu(self, popup, title):
        """Clicks the item titled title of an open menu and returns its submenu once it shows."""
        item = self.session.wait_for(
            lambda: next((c for c in children(popup) if role_of(c) == "menu item" and menu_title(c) == title), None),
            f"'{title}' in the open menu")
        self.session.click(item)
        return self.session.wait_for(lambda: shown_submenu(item), f"the '{title}' submenu opens")

    def menu_items(self, popup):
        """[(title without its keys, enabled)] of an open popup menu."""
        items = []
        for child in children(popup):
            if role_of(child) == "menu item":
                items.append((menu_title(child), has_state(child, "enabled")))
        return items

    def close_menu(self, popup):
        """Closes an open menu by Escape, as a person does, and leaves the keyboard with the window."""
        self.session.key("Escape")
        self.session.wait_for(lambda: not has_state(popup, "showing"), "the menu closes")
        # The menu bar hands the keyboard back to the window once the Escape is handled.
        bar = find(self.main_window(), by_role("menu bar"), "the menu bar", prune=_prune_views)
        self.session.wait_for(lambda: not has_state(bar, "focused"),
                              "the menu bar lets the keyboard go after Escape closed its menu")

    def menu_item_enabled(self, menu, item_title):
        """Whether the menu bar's item is enabled now, read without opening the menu."""
        window = self.main_window()
        bar_item = find(window, by_name(menu, "menu item"), f"menu '{menu}'", prune=_prune_views)
        for popup in children(bar_item):
            for item in children(popup):
                if role_of(item) == "menu item" and menu_title(item) == item_title:
                    return has_state(item, "enabled")
        raise Failure(f"the {menu} menu has no item '{item_title}'")

    def shortcut(self, keys, menu, item_title):
        """Presses the keys of a menu item once the item is enabled. The program enables its
        menu items (and so their keys) a moment after the selection or the active pane changed;
        keys pressed before that do nothing, as they would for a person who is that quick."""
        self.session.wait_for(lambda: self.menu_item_enabled(menu, item_title),
                              f"{menu} ▸ {item_title} is enabled, so {keys} acts")
        self.session.key(keys)

    def menu_item_titles(self, title):
        """The items of a menu as it shows them now: opens it, reads it and closes it."""
        popup = self.open_menu(title)
        items = self.menu_items(popup)
        self.close_menu(popup)
        return items

    def choose_menu_item(self, title, item_title, timeout=DEFAULT_TIMEOUT):
        """Opens a menu of the menu bar and clicks an item once it is enabled (title without keys;
        a callable picks the item by its title)."""
        popup = self.open_menu(title)
        matches = item_title if callable(item_title) else (lambda t: t == item_title)

        def enabled_item():
            for child in children(popup):
                if role_of(child) == "menu item" and matches(menu_title(child)) and has_state(child, "enabled"):
                    return child
            return None
        try:
            item = self.session.wait_for(enabled_item, f"'{title} > {item_title}' is offered", timeout=timeout)
        except Failure:
            self.close_menu(popup)
            raise
        self.session.click(item)
        self.session.wait_for(lambda: not has_state(popup, "showing"), "the menu closes")

    def toolbar_button(self, name):
        window = self.main_window()
        return self.session.wait_for(
            lambda: find(window, lambda a: name_of(a) == name and role_of(a) in ("push button", "check box", "toggle button"),
                         f"toolbar button '{name}'", prune=_prune_views),
            f"the toolbar's '{name}'")

    def window_named(self, name, timeout=DEFAULT_TIMEOUT):
        """A showing top-level window of the program titled name."""
        def window():
            for candidate in self.windows():
                if name_of(candidate) == name and has_state(candidate, "showing"):
                    return candidate
            return None
        return self.session.wait_for(window, f"the window '{name}'", timeout=timeout)

    def wait_for_active_window(self, window=None, timeout=DEFAULT_TIMEOUT):
        """Waits until window (any window of the program, without one) is the active window both
        for the program and for the window manager, whose key bindings (alt+F4) act on the client
        it counts as focused: on a busy machine it may learn of a new focus after the program.
        Without the bridge, window is a title (or None) and the window manager alone is asked."""
        if not self.session.bridge:
            def managed_active():
                managed = self.session.window_manager_active_window()
                return managed is not None and managed[0] == self.process.pid \
                    and (window is None or managed[1] == window)
            self.session.wait_for(managed_active, f"the window '{window}' of {self.label} is active", timeout=timeout)
            return

        def active():
            candidates = [window] if window is not None else self.windows()
            if not any(has_state(w, "showing") and has_state(w, "active") for w in candidates):
                return False
            managed = self.session.window_manager_active_window()
            if managed is None or managed[0] != self.process.pid:
                return False
            return window is None or managed[1] == name_of(window)
        what = f"the window '{name_of(window)}'" if window is not None else f"a window of {self.label}"
        self.session.wait_for(active, f"{what} is active", timeout=timeout)

    def has_window(self, window):
        try:
            return has_state(window, "showing") and any(w == window for w in self.windows())
        except Exception:  # noqa: BLE001
            return False

    def choose_combo_item(self, combo, item_name):
        """Opens a combo box by a click and clicks the item named item_name in its list."""
        self.session.click(combo)

        def item():
            for candidate in find_all(combo, by_name(item_name, "list item", "menu item")):
                if extents(candidate)[2] > 0:
                    return candidate
            return None
        self.session.click(self.session.wait_for(item, f"'{item_name}' in the open list"))
        self.session.wait_for(lambda: name_of(combo) == item_name, f"the combo box shows '{item_name}'")

    def wait_for_alert_button(self, title, timeout=DEFAULT_TIMEOUT):
        """A button titled title in a question or alert window of the program, once it shows."""
        def button():
            for window in self.windows():
                if not has_state(window, "showing") or find_all(window, by_role("menu bar"), prune=_prune_views, limit=1):
                    continue
                found = find_all(window, by_name(title, "push button"), prune=_prune_views, limit=1)
                if found and extents(found[0])[2] > 0:
                    return found[0]
            return None
        return self.session.wait_for(button, f"a window with the button '{title}'", timeout=timeout)

    def workspace_tabs(self):
        """The window's workspace tab pills, left to right (none while the tab bar is hidden)."""
        window = self.main_window()
        pills = [p for p in find_all(window, by_role("page tab"), prune=_prune_views) if not _inside_pane(p)]
        return sorted(pills, key=lambda p: extents(p)[0])

    def wait_until_idle(self, timeout=DEFAULT_TIMEOUT):
        """Waits until no file operation runs: the toolbar's progress item shows its idle button
        ("No errors", or "Some items failed") instead of the progress ring."""
        def idle():
            button = self._idle_button
            try:
                if button is not None and name_of(button) in IDLE_PROGRESS_NAMES:
                    return has_state(button, "showing")
            except Exception:  # noqa: BLE001
                pass
            window = self.main_window()
            toolbar = find(window, by_role("tool bar"), "the toolbar", prune=_prune_views)
            found = find_all(toolbar, lambda a: role_of(a) == "push button" and name_of(a) in IDLE_PROGRESS_NAMES,
                             showing_only=False, limit=1)
            self._idle_button = found[0] if found else None
            return bool(found) and has_state(found[0], "showing")
        self.session.wait_for(idle, "no file operation runs (the progress item is idle)", timeout=timeout)

    def search_field(self):
        """The toolbar's search field."""
        return find(self.main_window(), by_name("Search", "text"), "the toolbar's search field",
                    prune=_prune_views)

    def sidebar(self):
        """The sidebar's outline (favourites, workspaces, locations)."""
        window = self.main_window()

        def outline():
            for tree in find_all(window, by_role("tree"), prune=_prune_views):
                if not _inside_pane(tree):
                    return tree
            return None
        return self.session.wait_for(outline, "the sidebar")

    def sidebar_row(self, name):
        sidebar = self.sidebar()
        return self.session.wait_for(lambda: find(sidebar, by_name(name, "table cell"), f"sidebar row '{name}'"),
                                     f"the sidebar's row '{name}'")

    def pane_with_keys(self):
        """"left", "right" or "bottom": the pane whose item view holds the keyboard focus; None while
        the focus is elsewhere (the sidebar, the toolbar, a pane's header or path bar). Read from
        the views' own focused state: the focus that comes back to a view after a menu closed is
        not announced again."""
        for position in PANE_NAMES:
            try:
                if any(has_state(view, "focused") for view in self.pane_for_checks(position).views()):
                    return position
            except Exception:  # noqa: BLE001 - a pane not shown (the bottom one) has no views
                continue
        node = self.session.focused()
        in_view = False
        for _ in range(60):
            if node is None:
                return None
            in_view = in_view or role_of(node) in ("tree", "list", "table", "tree table")
            for position, label in PANE_NAMES.items():
                if name_of(node) == label:
                    return position if in_view else None
            try:
                node = node.parent
            except Exception:  # noqa: BLE001
                return None
        return None

    def check_one_acting_pane(self, timeout=5, keys_in_view=None):
        """The pane whose view holds the keys is the active pane, the one the menus act on: the
        window is titled after the active pane's folder. (Where the panes show folders of the same
        name the title cannot tell them apart and the check passes.) After a click or Tab into a
        view (keys_in_view; by default, whether the last click was a pane's select() or
        activate() or another primary click in a pane's file view) a view must hold the keys;
        otherwise no view holding them passes."""
        if keys_in_view is None:
            keys_in_view = self.session.last_click_put_keys_in_a_view()

        def agree():
            position = self.pane_with_keys()
            if position is None:
                return not keys_in_view
            path = self.pane(position).path_bar()
            return bool(path) and self.window_title() == path[-1]
        what = "a view holds the keys and its pane is the active pane" if keys_in_view else "the pane with the keys is the active pane"
        self.session.wait_for(agree, f"{what} (keys in: {self.pane_with_keys()})", timeout=timeout)
        self.check_selection_record(timeout=timeout)

    def status_selection_count(self):
        """The status bar's count of the active pane's selection: N for "N of M selected", 0 for
        "M items" (nothing selected, or one folder, whose items it counts); None while the status
        bar shows no count (hidden, or the scenario turned it off)."""
        counts = self.status_counts()
        return counts[0] if counts else None

    def status_counts(self):
        """(selected, total) as the status bar shows them: (N, M) for "N of M selected", (0, M) for
        "M items"; None while it shows no count."""
        def number(text):
            return int(re.sub(r"\D", "", text))

        def counts_of(label):
            match = _STATUS_COUNT.match(name_of(label) or "")
            return (number(match.group(1)) if match.group(1) else 0, number(match.group(2))) if match else None
        try:
            # The status bar's label stays while the window does: found once, read each time.
            if self._status_label is not None and has_state(self._status_label, "showing"):
                counts = counts_of(self._status_label)
                if counts:
                    return counts
        except Exception:  # noqa: BLE001 - the label went with its window
            pass
        for label in find_all(self.main_window(), by_role("label"), prune=_prune_views):
            counts = counts_of(label)
            if counts:
                self._status_label = label
                return counts
        return None

    def check_selection_record(self, timeout=5):
        """The pane with the keys acts on what its view draws, as far as the status bar tells it
        (what every command reads): its count of the selection is the number of rows drawn selected
        there (in the column view, the deepest column's selection), and a single row drawn selected
        is a folder exactly when the bar counts that folder's items instead. A folder drawn
        selected in the column view, its column open beside it, may also stand for nothing chosen
        in it (after Right into it): either way the bar counts the rows of that column, where a
        pane that held nothing with the keys on the folder would count the folder around it.
        Passes when no view holds the keys or the status bar shows no count."""
        def agree():
            position = self.pane_with_keys()
            counts = self.status_counts()
            if position is None or counts is None:
                return True
            return self.pane_for_checks(position).selection_agrees_with_count(*counts)

        def describe():
            position = self.pane_with_keys()
            drawn = self.pane_for_checks(position).drawn_selection() if position else None
            return f"the status bar reads {self.status_counts()}, the {position} pane draws {drawn}"
        self.session.wait_for(agree, lambda: f"the pane acts on the selection it draws ({describe()})", timeout=timeout)


def _listed_counts(folder):
    """The counts of a folder's items the status bar may show: without the hidden ones (a dot name
    or a name its .hidden file lists), and with them, for a pane that shows hidden files."""
    try:
        names = [entry.name for entry in folder.iterdir()]
    except OSError:
        return ()
    try:
        listed_hidden = set((folder / ".hidden").read_text(errors="replace").splitlines())
    except OSError:
        listed_hidden = set()
    shown = [name for name in names if not name.startswith(".") and name not in listed_hidden]
    return (len(shown), len(names))


_STATUS_COUNT = re.compile(r"^\s*(?:([\d,.\u202f\u00a0]+) of |)([\d,.\u202f\u00a0]+)(?: selected| items?\b)")


def menu_title(item):
    """A menu item's title without the keys some items show after a tab."""
    return name_of(item).split("\t", 1)[0]


def shown_submenu(item):
    """The popup of a menu item (of the menu bar or a menu) while it shows, else None."""
    for child in children(item):
        if role_of(child) == "popup menu" and has_state(child, "showing"):
            return child
    return None


def _moved_to_toolbar_control(before, focused):
    """Whether the keyboard left before for a button or a segment of the window's toolbar."""
    if focused is None or role_of(focused) not in ("push button", "toggle button", "check box"):
        return False
    try:
        if before is not None and (name_of(focused), extents(focused)) == (name_of(before), extents(before)):
            return False
    except Exception:  # noqa: BLE001
        return False
    return any(role_of(node) == "tool bar" for node in _ancestors(focused, 8))


def _ancestors(accessible, limit):
    """The accessible's parents, nearest first, at most limit of them; the walk ends where a parent
    cannot be read."""
    node = accessible
    for _ in range(limit):
        try:
            node = node.parent
        except Exception:  # noqa: BLE001
            return
        if node is None:
            return
        yield node


def _inside_pane(accessible):
    return any(name_of(node) in PANE_NAMES.values() for node in _ancestors(accessible, 60))


IDLE_PROGRESS_NAMES = ("No errors", "Some items failed")

PANE_NAMES = {"left": "Left Pane", "right": "Right Pane", "bottom": "Bottom Pane"}


class Pane:
    """One pane of the browser window, found by its accessible name, in any of its views.

    Rows are the names the pane shows for its folder: the Name column of the list view, the items
    of the icon view, or the items of the last (rightmost) column of the column view.
    """

    def __init__(self, app, position):
        self.app = app
        self.session = app.session
        self.position = position
        self.label = PANE_NAMES[position]
        self._accessible = None
        self._window = None

    def accessible(self):
        window = self.app.main_window()
        cached = self._accessible
        try:
            if cached is not None and self._window is window and cached.parent is not None \
                    and has_state(cached, "showing"):
                return cached
        except Exception:  # noqa: BLE001
            pass
        self._accessible = find(window, by_name(self.label), f"the {self.label}", prune=_prune_views)
        self._window = window
        return self._accessible

    def keys_in_columns(self):
        """Whether the keyboard focus is on a list or a list item inside this pane (a column of
        the column view, or one of its rows)."""
        focused = self.session.focused()
        if focused is None or role_of(focused) not in ("list", "list item"):
            return False
        x, y, w, h = extents(focused)
        px, py, pw, ph = extents(self.accessible())
        return px <= x + w // 2 < px + pw and py <= y + h // 2 < py + ph

    def views(self):
        """The pane's showing item views: a tree (list view) or lists (icon view, column view)."""
        return find_all(self.accessible(), by_role("tree", "list", "table"), prune=_prune_views)

    def view(self):
        views = self.views()
        check(views, f"the {self.label} shows no item view")
        # The column view shows a list per column; the folder the pane is in is the last one.
        return max(views, key=lambda v: extents(v)[0])

    def view_kind(self):
        """"list", "icons" or "columns": the list view is a tree table, the icon grid a list named
        after its mode, the column view a row of unnamed lists."""
        views = self.views()
        if not views:
            return None
        if any(role_of(v) == "tree" for v in views):
            return "list"
        return "icons" if any(name_of(v) == "Icons" for v in views) else "columns"

    def columns(self):
        """The column view's columns, left to right, each as [(name, accessible)]."""
        lists = sorted((v for v in self.views() if role_of(v) == "list"), key=lambda v: extents(v)[0])
        return [[(name_of(i), i) for i in children(v) if role_of(i) in _CELL_ROLES] for v in lists]

    def selected_in_column(self, index):
        """The names drawn selected in the column view's column at index (left to right); none
        while the view has no such column."""
        columns = self.columns()
        return [n for n, i in columns[index] if has_state(i, "selected")] if len(columns) > index else []

    def row_items(self):
        """[(name, accessible)] of the rows the pane shows, top to bottom."""
        view = self.view()
        if role_of(view) in ("tree", "table"):
            table = view.queryTable()
            rows = []
            for row in range(table.nRows):
                cell = table.getAccessibleAt(row, 0)
                if cell is not None:
                    rows.append((name_of(cell), cell))
            return rows
        return [(name_of(item), item) for item in children(view) if role_of(item) in _CELL_ROLES]

    def names(self):
        return [name for name, _ in self.row_items()]

    def column_headers(self):
        """The list view's column headers, left to right, as [(title, accessible)]."""
        view = self.view()
        headers = [h for h in children(view) if role_of(h) == "table column header" and extents(h)[2] > 0]
        return [(name_of(h), h) for h in sorted(headers, key=lambda h: extents(h)[0])]

    def header(self, title):
        for name, header in self.column_headers():
            if name == title:
                return header
        raise Failure(f"the {self.label} has no column '{title}'")

    def cell(self, row_name, column_title):
        """The list view's cell of the row named row_name in the column titled column_title."""
        view = self.view()
        table = view.queryTable()
        column = None
        for index in range(table.nColumns):
            header = table.getColumnHeader(index)
            if header is not None and name_of(header) == column_title:
                column = index
        check(column is not None, f"the {self.label} has no column '{column_title}'")
        for row in range(table.nRows):
            if name_of(table.getAccessibleAt(row, 0)) == row_name:
                return table.getAccessibleAt(row, column)
        raise Failure(f"'{row_name}' is not listed in the {self.label}")

    def has_row(self, name):
        return name in self.names()

    def row(self, name, timeout=DEFAULT_TIMEOUT):
        """The accessible of the row named name, waiting for it to be listed and on screen."""
        def showing_row():
            for row_name, item in self.row_items():
                if row_name == name and has_state(item, "showing") and extents(item)[2] > 0:
                    return item
            return None
        return self.session.wait_for(showing_row, f"'{name}' listed in the {self.label}", timeout=timeout)

    def selected_names(self):
        return [name for name, item in self.row_items() if has_state(item, "selected")]

    def drawn_selection(self):
        """The names drawn selected where the pane acts: the view's selected rows; in the column
        view the selected rows of the deepest column that has any."""
        if self.view_kind() != "columns":
            return self.selected_names()
        for column in reversed(self.columns()):
            selected = [name for name, item in column if has_state(item, "selected")]
            if selected:
                return selected
        return []

    def _drawn_selection_rows(self):
        """[(accessible, index of its column or None)] drawn selected where the pane acts (see
        drawn_selection); the column index in the column view only."""
        if self.view_kind() != "columns":
            return [(item, None) for _, item in self.row_items() if has_state(item, "selected")]
        columns = self.columns()
        for index in reversed(range(len(columns))):
            selected = [item for _, item in columns[index] if has_state(item, "selected")]
            if selected:
                return [(item, index) for item in selected]
        return []

    def selection_agrees_with_count(self, selected, total):
        """Whether the rows drawn selected are what a status bar reading "selected of total" counts:
        that many rows, or, with none counted, no row or one folder, whose items the bar counts then.
        A row's kind is read where the view tells it: a folder row of the list view can be
        expanded, a folder chosen in the column view has its column open beside it; the icon view
        does not tell, and its row is looked up on disk in the folder the pane shows. A folder row
        of the list or icon view found there must have as many items as the bar counts (a pane
        that held nothing would count the folder around it); a row not found there (in a search,
        or inside an open folder of the list) is held to its kind alone, and an icon row of no
        known kind passes either way."""
        drawn = self._drawn_selection_rows()
        if len(drawn) != 1:
            return len(drawn) == (selected or 0) and not (selected == 0 and drawn)
        item, column = drawn[0]
        kind = self.view_kind()
        if kind == "columns":
            columns = self.columns()
            opened = column is not None and column + 1 < len(columns)
            if not opened:
                return selected == 1
            # The bar counts the open folder's items: the rows of its column.
            return selected == 0 and total == len(columns[column + 1])
        entry = self._entry_on_disk(name_of(item))
        if kind == "list":
            is_folder = has_state(item, "expandable")
        else:
            is_folder = entry.is_dir() if entry is not None else None
        if is_folder is None:
            return selected in (0, 1)
        if not is_folder:
            return selected == 1
        return selected == 0 and (entry is None or not entry.is_dir() or total in _listed_counts(entry))

    def folder(self):
        """The folder the pane shows, as its header's folder button tells it (the button's
        description is the folder's path); None while the header shows tabs instead."""
        pane = self.accessible()
        _, pane_y, _, _ = extents(pane)
        for button in find_all(pane, by_role("push button"), prune=_prune_views):
            if extents(button)[1] >= pane_y + 40:
                continue
            try:
                path = pathlib.Path(button.description or "")
            except Exception:  # noqa: BLE001 - the button went with a reload
                continue
            if path.is_absolute() and path.is_dir():
                return path
        return None

    def _entry_on_disk(self, name):
        """The path of the row named name in the folder the pane shows; None where the pane does
        not tell its folder or the folder holds no such entry."""
        folder = self.folder()
        if folder is None or not name or "/" in name:
            return None
        entry = folder / name
        return entry if entry.exists() or entry.is_symlink() else None

    def at(self, name):
        """A locator of the row named name, for clicks and drags: it waits until no operation runs
        and finds the row when the action runs."""
        class Locator:
            def __call__(locator):
                # A pane reloads its rows as an operation ends, and a press that lands while it
                # does loses its row: act once no operation runs.
                self.app.wait_until_idle()
                return self.row(name)

            def __repr__(locator):
                return f"'{name}' in the {self.label}"
        return Locator()

    def select(self, name):
        """Makes the pane active with the one row named name selected, by clicks. A click on the
        row that is already the only selected one would start renaming it a moment later (keys
        typed then go into the name), so such a row is first let go by a click on the empty space
        below the rows."""
        if self.selected_names() == [name]:
            self.activate()
            self.wait_for_selection([])
        self.session.click(self.at(name))
        self.session.keys_expected_in_view = True
        self.wait_for_selection([name])
        self.wait_until_active()

    def wait_for_rows(self, expected, timeout=DEFAULT_TIMEOUT):
        """Waits until the pane lists exactly the names in expected (any order)."""
        wanted = sorted(expected)
        self.session.wait_for(lambda: sorted(self.names()) == wanted,
                              f"the {self.label} lists {wanted} (it lists {self._names_or_error()})", timeout=timeout)

    def wait_for_selection(self, expected, timeout=DEFAULT_TIMEOUT):
        wanted = sorted(expected)
        self.session.wait_for(lambda: sorted(self.selected_names()) == wanted,
                              f"the {self.label} selects {wanted}", timeout=timeout)

    def _names_or_error(self):
        try:
            return self.names()
        except Exception as error:  # noqa: BLE001
            return f"<{error}>"

    def empty_point(self):
        """A point on the empty part of the pane's view, below its rows (a drop there lands in the
        pane's folder)."""
        views = sorted(self.views(), key=lambda v: extents(v)[0])
        check(views, f"the {self.label} shows no item view")
        return self._below_rows(views[-1])

    def _below_rows(self, view):
        # Below the last row, clear of the scroll bars along the view's bottom edge.
        x, y, w, h = extents(view)
        rows_bottom = y
        for item in children(view):
            if role_of(item) in _CELL_ROLES or role_of(item) == "table column header":
                ix, iy, iw, ih = extents(item)
                if ih > 0 and iy < y + h:
                    rows_bottom = max(rows_bottom, iy + ih)
        point_y = min(max(rows_bottom + 30, y + h // 2), y + h - 40)
        check(point_y > rows_bottom, f"the {self.label} has no empty space below its rows")
        return (x + min(w // 2, 120), point_y)

    def activate(self):
        """Makes the pane active by a click on the empty part of its (first) view, below its rows."""
        views = sorted(self.views(), key=lambda v: extents(v)[0])
        check(views, f"the {self.label} shows no item view")
        self.session.click(self._below_rows(views[0]))
        self.session.keys_expected_in_view = True
        self.wait_until_active()

    def wait_until_active(self, timeout=DEFAULT_TIMEOUT):
        """Waits until the window is titled after this pane's folder (the last button of its path
        bar), as it is while the pane is the active one. Keys pressed right after a click that
        activates a pane go to the pane that is active when they arrive, so a scenario waits for
        this before them (where the two panes show different folders; else it passes at once)."""
        self.session.wait_for(lambda: self.app.window_title() == self.path_bar()[-1],
                              f"the {self.label} is active (the window is titled after its folder)", timeout=timeout)

    def set_view(self, mode):
        """Shows the pane in the list, icon or column view ("List", "Icons", "Columns") by the toolbar."""
        kind = {"List": "list", "Icons": "icons", "Columns": "columns"}[mode]
        self.activate()
        self.session.click(self.app.toolbar_button(mode))
        self.session.wait_for(lambda: self.view_kind() == kind, f"the {self.label} shows the {kind} view")

    def go_to_folder(self, path):
        """Go ▸ Go to Folder… (Ctrl+Shift+G) in this pane: the typed path, then Return. The pane lists
        what the folder holds on disk afterwards."""
        self.activate()
        self.session.key("ctrl+shift+g")
        dialog = self.app.window_named("Go to Folder")
        self.session.wait_for(lambda: has_state(find(dialog, by_role("text"), "the path field"), "focused"),
                              "the Go to Folder field has the keyboard focus")
        self.session.key("ctrl+a")
        self.session.type_text(str(path))
        # The field completes inline from the recent folders; Delete drops the completed part,
        # as a person does who wants the typed path.
        self.session.key("Delete")
        field = find(dialog, by_role("text"), "the path field")
        self.session.wait_for(lambda: text_of(field) == str(path), f"the field holds {path}")
        self.session.key("Return")
        self.session.wait_for(lambda: not self.app.has_window(dialog), "the Go to Folder dialog closes")
        self.wait_for_rows([p.name for p in pathlib.Path(path).iterdir() if not p.name.startswith(".")])

    def show_folder_in_list_view(self, path):
        self.set_view("List")
        self.go_to_folder(path)

    def header_button(self, name):
        """A button of the pane's header (its folder button, the add-tab button)."""
        pane = self.accessible()
        _, pane_y, _, _ = extents(pane)
        for button in find_all(pane, by_name(name, "push button"), prune=_prune_views):
            if extents(button)[1] < pane_y + 40:
                return button
        raise Failure(f"the {self.label}'s header has no button '{name}'")

    def tabs(self):
        """The pane's tab pills, left to right (none while it has one tab)."""
        pills = find_all(self.accessible(), by_role("page tab"), prune=_prune_views)
        return sorted(pills, key=lambda p: extents(p)[0])

    def header_title(self):
        """The folder button of the pane's header (shown while the pane has one tab)."""
        header = find_all(self.accessible(), by_role("push button"), prune=_prune_views)
        return [name_of(b) for b in header]

    def path_bar(self):
        """The names of the path bar's buttons, root first."""
        pane = self.accessible()
        _, pane_y, _, pane_h = extents(pane)
        buttons = find_all(pane, by_role("push button"), prune=_prune_views)
        bottom = [b for b in buttons if extents(b)[1] > pane_y + pane_h - 40]
        return [name_of(b) for b in sorted(bottom, key=lambda b: extents(b)[0])]

    def editor(self):
        """The inline rename editor when one is open in the pane and has the keyboard focus, else None."""
        focused = self.session.focused()
        if focused is None or role_of(focused) != "text":
            return None
        x, y, w, h = extents(focused)
        px, py, pw, ph = extents(self.accessible())
        inside = px <= x + w // 2 < px + pw and py <= y + h // 2 < py + ph
        return focused if inside and w > 0 else None

    def editor_text(self):
        editor = self.editor()
        check(editor is not None, f"no name editor is open in the {self.label}")
        return text_of(editor)


def _prune_views(accessible):
    return role_of(accessible) in ("table", "tree table", "list", "tree")


# --------------------------------------------------------------------------------------------
# Entry point


def sanitizer_reports(path):
    try:
        text = pathlib.Path(path).read_text(errors="replace")
    except OSError:
        return []
    patterns = (r"ERROR: AddressSanitizer", r"runtime error:", r"ERROR: LeakSanitizer", r"SUMMARY: \w+Sanitizer")
    return [line for line in text.splitlines() if any(re.search(p, line) for p in patterns)]


def print_tail(path, what, lines=40):
    try:
        tail = pathlib.Path(path).read_text(errors="replace").splitlines()[-lines:]
    except OSError:
        return
    log(f"{what}, last {len(tail)} lines:")
    for line in tail:
        print("  " + line, flush=True)


def main(scenario, fixture=None, screen_size=SCREEN_SIZE):
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--artifacts", required=True)
    parser.add_argument("--without-bridge", action="store_true",
                        help="run the program without the accessibility bridge (see the top of harness.py)")
    options = parser.parse_args()
    name = pathlib.Path(sys.argv[0]).stem.removeprefix("scenario_")
    artifacts = pathlib.Path(options.artifacts)
    if artifacts.exists():
        shutil.rmtree(artifacts, ignore_errors=True)
    session = Session(os.path.abspath(options.program), artifacts, name, screen_size, bridge=not options.without_bridge)
    status = 0
    started = time.monotonic()
    try:
        session.start_desktop()
        session.fixture.mkdir(parents=True, exist_ok=True)
        if fixture:
            fixture(session.fixture)
        scenario(session)
        for app in session.apps:
            app.finish()
    except Skip as reason:
        session.stop()
        if os.environ.get(REQUIRED_VARIABLE) == "1":
            # CI must not turn green because no scenario could run.
            log(f"FAILED: the scenario could not start and {REQUIRED_VARIABLE}=1 forbids skipping: {reason}")
            log("FAILED in 0.0 s")
            return sys.exit(1)
        print(f"SKIPPED: {reason}", flush=True)
        return sys.exit(SKIP)
    except BaseException as error:  # noqa: BLE001
        status = 1
        if isinstance(error, Failure):
            log(f"FAILED: {error}")
        else:
            log("FAILED with an exception:")
        traceback.print_exc()
        # The artifacts may not outlive the run (CI): the program's last words go into the log,
        # first, as a slow evidence dump may meet the test's time limit.
        for app in session.apps:
            print_tail(app.stderr_path, f"{app.label}'s output")
        for path in session.save_evidence():
            print(f"evidence: {path}", flush=True)
    for app in session.apps:
        reports = sanitizer_reports(app.stderr_path)
        if reports:
            status = 1
            log(f"sanitizer reports in {app.stderr_path}:")
            for line in reports[:20]:
                print("  " + line)
    fixed = {key: description for key, passed, description in _known_fault_log if passed}
    if fixed:
        status = 1
        for key, description in fixed.items():
            log(f"known fault '{key}' no longer shows ({description}): remove its known_fault marker")
    session.stop()
    log(f"{'passed' if status == 0 else 'FAILED'} in {time.monotonic() - started:.1f} s")
    sys.exit(status)
