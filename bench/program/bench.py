#!/usr/bin/env python3
"""Measures the real Veltrane program on a virtual X display, beside the peer clipboard manager
copyq run the same way, or on a headless Wayland compositor: start-up until the first capture,
memory, CPU while idle, the delay from a clipboard change to the slot and the history, and how many
of a fast series of changes arrive.

Nothing is built here: the program and the clipboard driver come from a release build, see
README.md beside this file.
"""

import argparse
import json
import os
import random
import select
import shlex
import shutil
import signal
import sqlite3
import statistics
import subprocess
import sys
import tempfile
import time

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TICKS = os.sysconf("SC_CLK_TCK")


def log(message):
    print(message, file=sys.stderr, flush=True)


def wait_for(condition, timeout, period=0.0005):
    """Calls `condition` until it returns something true; returns that, or None on timeout."""
    deadline = time.monotonic() + timeout
    while True:
        result = condition()
        if result:
            return result
        if time.monotonic() > deadline:
            return None
        time.sleep(period)


def read_bytes(path):
    try:
        with open(path, "rb") as file:
            return file.read()
    except OSError:
        return None


def realistic_text(marker, size, rng):
    """`marker` on the first line, then lines of words up to `size` bytes."""
    words = ["clipboard", "entry", "the", "of", "copied", "release", "a", "text", "window",
             "list", "line", "value", "table", "history", "Veltrane", "files", "and", "to"]
    lines = [marker]
    length = len(marker)
    while length < size:
        line = " ".join(rng.choice(words) for _ in range(rng.randint(4, 14)))
        lines.append(line)
        length += len(line) + 1
    return "\n".join(lines)[:size]


# --- processes ---------------------------------------------------------------------------------

def process_table():
    """{pid: (parent pid, command name)} of every process."""
    table = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        stat = read_bytes(f"/proc/{entry}/stat")
        if not stat:
            continue
        text = stat.decode(errors="replace")
        name = text[text.index("(") + 1:text.rindex(")")]
        fields = text[text.rindex(")") + 2:].split()
        table[int(entry)] = (int(fields[1]), name)
    return table


def descendants(root):
    table = process_table()
    found, frontier = [], [root]
    while frontier:
        parent = frontier.pop()
        for pid, (ppid, _) in table.items():
            if ppid == parent:
                found.append((pid, table[pid][1]))
                frontier.append(pid)
    return found


def memory_kb(pids):
    """(PSS, RSS) in KiB summed over `pids`."""
    pss = rss = 0
    for pid in pids:
        rollup = read_bytes(f"/proc/{pid}/smaps_rollup") or b""
        for line in rollup.decode().splitlines():
            key, _, value = line.partition(":")
            if key == "Pss":
                pss += int(value.split()[0])
            elif key == "Rss":
                rss += int(value.split()[0])
    return pss, rss


def cpu_and_switches(pids):
    """(CPU seconds user+system, voluntary context switches of every thread) over `pids`."""
    ticks = switches = 0
    for pid in pids:
        stat = read_bytes(f"/proc/{pid}/stat")
        if stat:
            fields = stat.decode(errors="replace").rsplit(")", 1)[1].split()
            ticks += int(fields[11]) + int(fields[12])
        try:
            threads = os.listdir(f"/proc/{pid}/task")
        except OSError:
            continue
        for thread in threads:
            status = read_bytes(f"/proc/{pid}/task/{thread}/status") or b""
            for line in status.decode().splitlines():
                if line.startswith("voluntary_ctxt_switches:"):
                    switches += int(line.split()[1])
    return ticks / TICKS, switches


# --- the desktops ------------------------------------------------------------------------------

def start_tray_host(env, command=lambda argv: argv):
    """trayer on the X display of `env`, once it owns the tray's selection."""
    trayer = subprocess.Popen(
        command(["trayer", "--edge", "top", "--align", "right", "--widthtype", "pixel",
                 "--width", "200", "--height", "32", "--SetDockType", "false",
                 "--SetPartialStrut", "false"]),
        env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    # The tray host has to own its selection before a program looks for it.
    wait_for(lambda: subprocess.run(
        command(["xdotool", "search", "--class", "trayer"]), env=env,
        capture_output=True).stdout, 10, 0.05)
    return trayer


def end_processes(processes, leftovers=()):
    """Ends `processes` (Popen objects), then any of the pids `leftovers` still running."""
    for process in processes:
        process.terminate()
        try:
            process.wait(5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
    for pid in leftovers:
        if wait_for(lambda: not os.path.exists(f"/proc/{pid}"), 5, 0.05) is None:
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass


class X11Desktop:
    """A private Xvfb with a tray host, shared by the programs measured one after the other."""

    name = "X11"

    def __init__(self):
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1920x1080x24", "-nolisten",
             "tcp"], pass_fds=(write_end,), stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        while not number.endswith(b"\n"):
            ready, _, _ = select.select([read_end], [], [], 10)
            chunk = os.read(read_end, 16) if ready else b""
            if not chunk:
                self.xvfb.kill()
                raise RuntimeError("Xvfb did not start")
            number += chunk
        os.close(read_end)
        # What a program needs in its environment to be on this desktop.
        self.env = {"DISPLAY": ":" + number.decode().strip()}
        self.trayer = start_tray_host(dict(os.environ, **self.env))

    @staticmethod
    def command(argv):
        """`argv` as the desktop's user runs it."""
        return argv

    def hand_over(self, path):
        """Gives `path` and everything below it to the desktop's user."""

    def close(self):
        end_processes([self.trayer, self.xvfb])


class WaylandDesktop:
    """A headless sway with XWayland and a tray host on XWayland, shared like X11Desktop.

    sway refuses to run as root: run as root, every program of the desktop runs as the
    unprivileged user SESSION_USER, and the folders it uses are handed to that user."""

    name = "Wayland"
    SESSION_USER = 65534

    def __init__(self):
        self.as_root = os.geteuid() == 0
        self.root = tempfile.mkdtemp(prefix="veltrane-bench-sway-")
        os.chmod(self.root, 0o755)
        for folder in ("home", "runtime"):
            os.mkdir(os.path.join(self.root, folder), 0o700)
        runtime = os.path.join(self.root, "runtime")
        config = os.path.join(self.root, "sway.conf")
        with open(config, "w") as file:
            file.write("xwayland enable\noutput HEADLESS-1 resolution 1920x1080\n")
        self.hand_over(self.root)
        base = {
            "PATH": os.environ.get("PATH", "/usr/local/bin:/usr/bin:/bin"),
            "LANG": "C.UTF-8",
            "HOME": os.path.join(self.root, "home"),
            "XDG_RUNTIME_DIR": runtime,
            # No desktop services: nothing starts a bus behind the benchmark's back.
            "DBUS_SESSION_BUS_ADDRESS": f"unix:path={runtime}/no-bus",
        }
        with open(os.path.join(self.root, "sway.log"), "wb") as sway_log:
            self.sway = subprocess.Popen(
                self.command(["sway", "-c", config]),
                env=dict(base, WLR_BACKENDS="headless", WLR_RENDERER="pixman",
                         WLR_LIBINPUT_NO_DEVICES="1"),
                stdout=subprocess.DEVNULL, stderr=sway_log)
        self.trayer = None
        try:
            # sway makes its sockets once it is ready for clients.
            sockets = wait_for(lambda: self._sockets(runtime), 30, 0.05)
            if sockets is None:
                raise RuntimeError(f"sway did not start: see {self.root}/sway.log")
            wayland_display, sway_socket = sockets
            # XWayland's display is known to the programs sway starts.
            display_file = os.path.join(runtime, "display")
            subprocess.run(self.command(["swaymsg", "exec", 'printf %s "$DISPLAY" > '
                                         + shlex.quote(display_file)]),
                           env=dict(base, SWAYSOCK=sway_socket), capture_output=True, check=True)
            display = wait_for(lambda: read_bytes(display_file), 10, 0.05)
            if not display:
                raise RuntimeError("sway told no XWayland display")
            self.env = {"WAYLAND_DISPLAY": wayland_display, "DISPLAY": display.decode()}
            # Started before the programs, so that none of them waits for XWayland to start.
            self.trayer = start_tray_host(dict(base, **self.env), self.command)
        except BaseException:
            self.close()
            raise

    @staticmethod
    def _sockets(runtime):
        names = os.listdir(runtime)
        displays = [n for n in names if n.startswith("wayland-") and not n.endswith(".lock")]
        ipc = [n for n in names if n.startswith("sway-ipc.") and n.endswith(".sock")]
        if not displays or not ipc:
            return None
        return os.path.join(runtime, displays[0]), os.path.join(runtime, ipc[0])

    def command(self, argv):
        """`argv` as the desktop's user runs it; it ends with the benchmark."""
        if not self.as_root:
            return ["setpriv", "--pdeathsig", "KILL", "--"] + argv
        user = str(self.SESSION_USER)
        return ["setpriv", f"--reuid={user}", f"--regid={user}", "--clear-groups",
                "--pdeathsig", "KILL", "--"] + argv

    def hand_over(self, path):
        """Gives `path` and everything below it to the desktop's user."""
        if not self.as_root:
            return
        user = self.SESSION_USER
        os.chown(path, user, user)
        for folder, folders, files in os.walk(path):
            for name in folders + files:
                os.chown(os.path.join(folder, name), user, user, follow_symlinks=False)

    def close(self):
        # XWayland and whatever else sway started end with it, or are ended here.
        started = [pid for pid, _ in descendants(self.sway.pid)]
        end_processes([p for p in (self.trayer, self.sway) if p is not None], started)
        shutil.rmtree(self.root, ignore_errors=True)


class Sandbox:
    """A fresh user for one run: HOME, the XDG folders and a temporary folder."""

    def __init__(self, name, desktop):
        self.desktop = desktop
        self.root = tempfile.mkdtemp(prefix=f"veltrane-bench-{name}-")
        for folder in ("home", "data", "config", "cache", "runtime", "tmp", "prog"):
            os.mkdir(self.path(folder), 0o700)
        self.env = {
            "PATH": os.environ.get("PATH", "/usr/local/bin:/usr/bin:/bin"),
            "LANG": "C.UTF-8",
            **desktop.env,
            "HOME": self.path("home"),
            "XDG_DATA_HOME": self.path("data"),
            "XDG_CONFIG_HOME": self.path("config"),
            "XDG_CACHE_HOME": self.path("cache"),
            "XDG_RUNTIME_DIR": self.path("runtime"),
            "TMPDIR": self.path("tmp"),
        }

    def path(self, relative):
        return os.path.join(self.root, relative)

    def remove(self):
        shutil.rmtree(self.root, ignore_errors=True)


class Driver:
    """The clipboard driver's `serve` mode: offers texts and reports when they are read."""

    def __init__(self, binary, sandbox):
        self.binary = binary
        self.sandbox = sandbox
        self.process = subprocess.Popen(
            sandbox.desktop.command([binary, "serve"]), env=sandbox.env, stdin=subprocess.PIPE,
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, bufsize=0)
        self.pending = b""
        self.first_read_ns = None
        # When the entry offered last was first read by another program.
        self.read_ns = None

    def offer(self, text):
        """Offers `text`; returns the CLOCK_MONOTONIC time it took the clipboard, in ns."""
        if "\n" in text:
            # A command is one line: texts of several lines go through a file.
            path = self.sandbox.path("tmp/offered.txt")
            with open(path, "w") as file:
                file.write(text)
            return self.offer_file(path)
        self.drain()
        self.process.stdin.write(b"text " + text.encode() + b"\n")
        return self._owned()

    def offer_file(self, path):
        self.drain()
        self.process.stdin.write(b"file " + path.encode() + b"\n")
        return self._owned()

    def _owned(self):
        while True:
            word, value = self._next_line(30)
            if word == "owned":
                # A read reported before this line was of an earlier entry.
                self.read_ns = None
                return value
            if word != "read":
                raise RuntimeError(f"the clipboard driver says: {word} {value}")

    def _next_line(self, timeout):
        while b"\n" not in self.pending:
            ready, _, _ = select.select([self.process.stdout], [], [], timeout)
            chunk = os.read(self.process.stdout.fileno(), 4096) if ready else b""
            if not chunk:
                raise RuntimeError("the clipboard driver stopped answering")
            self.pending += chunk
        line, self.pending = self.pending.split(b"\n", 1)
        word, _, value = line.decode().partition(" ")
        if word == "read":
            self.read_ns = int(value)
            if self.first_read_ns is None:
                self.first_read_ns = self.read_ns
        return word, (int(value) if value.isdigit() else value)

    def drain(self):
        """Takes in what the driver printed so far without waiting."""
        while True:
            # Lines an earlier read took in along with the one it waited for.
            while b"\n" in self.pending:
                self._next_line(0)
            if not select.select([self.process.stdout], [], [], 0)[0]:
                return
            chunk = os.read(self.process.stdout.fileno(), 4096)
            if not chunk:
                return
            self.pending += chunk

    def series(self, prefix, count, interval_ms):
        """Runs a `series` of its own; returns (offered, read)."""
        result = subprocess.run(
            self.sandbox.desktop.command([self.binary, "series", prefix, str(count),
                                          str(interval_ms)]),
            env=self.sandbox.env, capture_output=True, text=True, check=True)
        words = result.stdout.split()
        return int(words[1]), int(words[3])

    def close(self):
        self.process.stdin.close()
        try:
            self.process.wait(5)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


# --- the programs ------------------------------------------------------------------------------

class Manager:
    """A clipboard manager run under dbus-run-session in a sandbox."""

    name = ""
    # Whether the latest captures are kept in files of their own, apart from the history.
    has_slots = True

    def __init__(self, sandbox):
        self.sandbox = sandbox
        self.session = None

    def command(self):
        raise NotImplementedError

    def start(self):
        self.session = subprocess.Popen(
            self.sandbox.desktop.command(["dbus-run-session", "--"] + self.command()),
            env=self.sandbox.env,
            stdout=subprocess.DEVNULL, stderr=open(self.sandbox.path("manager.log"), "wb"),
            start_new_session=True)

    def pids(self):
        """The manager's own processes: the session's, without its bus."""
        return [pid for pid, name in descendants(self.session.pid) if name != "dbus-daemon"]

    def stop(self):
        pids = self.pids()
        for pid in pids:
            try:
                os.kill(pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
        try:
            self.session.wait(10)
        except subprocess.TimeoutExpired:
            os.killpg(self.session.pid, signal.SIGKILL)
            self.session.wait()
        # A helper process may outlive the session it was started in.
        for pid in pids:
            if wait_for(lambda: not os.path.exists(f"/proc/{pid}"), 5, 0.05) is None:
                os.kill(pid, signal.SIGKILL)

    def has_captured(self, text):
        """Whether `text` has been captured: Veltrane's newest slot, copyq's saved list."""
        raise NotImplementedError

    def has_newest_line(self, start):
        """Whether the newest capture's first line starts with `start`."""
        raise NotImplementedError

    def in_history(self, text):
        """Whether `text` is in the history: Veltrane's database; copyq has no other store."""
        raise NotImplementedError

    def count_in_history(self, prefix):
        raise NotImplementedError


class Veltrane(Manager):
    name = "Veltrane"

    def __init__(self, sandbox, binary):
        super().__init__(sandbox)
        # The program writes the file naming its data folder beside itself: a private copy.
        self.program = sandbox.path("prog/veltrane")
        shutil.copy2(binary, self.program)
        self.data = sandbox.path("data/Quorrin Programs/Veltrane")
        os.makedirs(self.data, 0o700)
        # English; no wait before a capture; no update checks.
        with open(os.path.join(self.data, "options"), "wb") as file:
            file.write(b"0\r\n")
        with open(os.path.join(self.data, "option"), "wb") as file:
            file.write(b"[ololo]\r\n11=0\r\n\r\n[update]\r\nserver=\r\n")
        self.database = None

    def command(self):
        return [self.program]

    def has_captured(self, text):
        return self.newest() == text

    def has_newest_line(self, start):
        return (self.newest() or "").split("\n", 1)[0].startswith(start)

    def newest(self):
        used = (read_bytes(os.path.join(self.data, "id")) or b"").strip()
        # Record 0 is the entry being captured, not yet a slot.
        if not used.isdigit() or int(used) < 1:
            return None
        record = read_bytes(os.path.join(self.data, f"cp.r.{int(used)}"))
        if not record:
            return None
        # Line 1 is the kind, line 2 the time label; the text ends with the last line break.
        second = record.find(b"\r\n", record.find(b"\r\n") + 2)
        if second < 0:
            return None
        return record[second + 2:-2].replace(b"\r\n", b"\n").decode(errors="replace")

    def _query(self, sql, parameters=()):
        if self.database is None:
            path = os.path.join(self.data, "history")
            if not os.path.exists(path):
                return []
            self.database = sqlite3.connect(f"file:{path}?mode=ro", uri=True, timeout=5)
        try:
            return self.database.execute(sql, parameters).fetchall()
        except sqlite3.OperationalError:
            # No table yet, or the writer holds the file for a moment.
            return []

    def in_history(self, text):
        return bool(self._query("SELECT 1 FROM History WHERE id = (SELECT MAX(id) FROM History) "
                                "AND Bufer = ?", (text,)))

    def count_in_history(self, prefix):
        rows = self._query("SELECT COUNT(DISTINCT Bufer) FROM History WHERE Bufer LIKE ?",
                           (prefix + "%",))
        return rows[0][0] if rows else 0

    def stop(self):
        if self.database is not None:
            self.database.close()
        super().stop()


class CopyQ(Manager):
    name = "copyq"
    has_slots = False

    def __init__(self, sandbox):
        super().__init__(sandbox)
        config = sandbox.path("config/copyq")
        os.makedirs(config)
        # As close to Veltrane as it goes: the clipboard only (no primary selection, which
        # Veltrane does not watch), English, no popup, no clipboard synchronisation, a list as
        # long as Veltrane's default history, saved as soon as an item is added.
        with open(os.path.join(config, "copyq.conf"), "w") as file:
            file.write("[Options]\n"
                       "language=en\n"
                       "maxitems=1000\n"
                       "check_clipboard=true\n"
                       "check_selection=false\n"
                       "copy_clipboard=false\n"
                       "copy_selection=false\n"
                       "run_selection=false\n"
                       "item_popup_interval=0\n"
                       "clipboard_notification_lines=0\n"
                       "autostart=false\n"
                       "save_delay_ms_on_item_added=0\n")
        # The tab files, and the folder where copyq keeps the data of large items.
        self.stores = [config, sandbox.path("data/copyq/copyq/items")]

    def command(self):
        return ["copyq"]

    def client(self, *arguments, timeout=60):
        result = subprocess.run(["copyq"] + list(arguments), env=self.sandbox.env,
                                capture_output=True, timeout=timeout)
        return result.stdout.decode(errors="replace") if result.returncode == 0 else None

    def saved(self, needle):
        for store in self.stores:
            for folder, _, names in os.walk(store):
                for name in names:
                    if needle in (read_bytes(os.path.join(folder, name)) or b""):
                        return True
        return False

    def has_newest_line(self, start):
        return self.saved(start.encode())

    def in_history(self, text):
        return self.saved(text.encode())

    def count_in_history(self, prefix):
        script = ("var seen = {}; var n = 0;"
                  "for (var i = 0; i < size(); ++i) {"
                  f"  var t = str(read(i)); if (t.indexOf({json.dumps(prefix)}) === 0"
                  "      && !seen[t]) { seen[t] = true; ++n; } }"
                  "print(n)")
        answer = self.client("eval", script)
        return int(answer) if answer and answer.strip().isdigit() else 0


# --- the measurements --------------------------------------------------------------------------

class Run:
    def __init__(self, manager, driver, options, rng):
        self.manager = manager
        self.driver = driver
        self.options = options
        self.rng = rng
        self.results = {}

    def record(self, key, value):
        self.results[key] = value
        log(f"  {key}: {value}")

    def memory(self, key):
        pss, rss = memory_kb(self.manager.pids())
        self.record(f"{key} PSS (KiB)", pss)
        self.record(f"{key} RSS (KiB)", rss)

    def settle(self):
        time.sleep(self.options.settle)

    def capture(self, text, timeout=60):
        """Offers `text` and waits until it is the newest capture; True when it arrived."""
        self.driver.offer(text)
        return self.wait_newest(text, timeout)

    def wait_newest(self, text, timeout):
        first_line = text.split("\n", 1)[0]
        return bool(wait_for(lambda: self.manager.has_newest_line(first_line), timeout, 0.02))

    def startup(self):
        """From the process start until a first clipboard change has been captured."""
        started = time.monotonic_ns()
        self.manager.start()
        offered = 0
        captured_ns = None
        while captured_ns is None and time.monotonic_ns() - started < 60e9:
            self.driver.offer(f"start-{offered}")
            offered += 1
            time.sleep(self.options.start_offer_ms / 1000)
            self.driver.drain()
            # Once the manager reads the clipboard, the changes stop until it has stored it or
            # shown that it will not.
            wait = 1 if self.driver.read_ns is not None else 0
            if wait_for(lambda: self.manager.has_newest_line("start-"), wait, 0.0005):
                captured_ns = time.monotonic_ns()
        if captured_ns is None:
            self.record("start until first capture (ms)", "none in 60 s")
            return
        self.record("start until first capture (ms)", round((captured_ns - started) / 1e6, 1))
        if self.driver.first_read_ns is not None:
            self.record("start until first clipboard read (ms)",
                        round((self.driver.first_read_ns - started) / 1e6, 1))

    def idle(self):
        self.settle()
        self.memory("idle after start")
        pids = self.manager.pids()
        cpu_before, switches_before = cpu_and_switches(pids)
        time.sleep(self.options.idle_seconds)
        cpu_after, switches_after = cpu_and_switches(pids)
        self.record(f"CPU over {self.options.idle_seconds} s idle (ms)",
                    round((cpu_after - cpu_before) * 1000))
        self.record(f"voluntary context switches over {self.options.idle_seconds} s idle",
                    switches_after - switches_before)

    def latency(self):
        stages = ["read", "slot", "history"] if self.manager.has_slots else ["read", "history"]
        delays = {stage: [] for stage in stages}
        missed = dict.fromkeys(stages, 0)
        for n in range(self.options.latency_changes):
            text = f"latency-{n} " + realistic_text("", 300, self.rng).replace("\n", " ")
            owned = self.driver.offer(text)
            seen = {}
            checks = {"history": self.manager.in_history}
            if self.manager.has_slots:
                checks["slot"] = self.manager.has_captured
            deadline = time.monotonic() + 10
            while len(seen) < len(checks) and time.monotonic() < deadline:
                for name, check in checks.items():
                    if name not in seen and check(text):
                        seen[name] = time.monotonic_ns()
                time.sleep(0.0005)
            self.driver.drain()
            if self.driver.read_ns is not None:
                seen["read"] = self.driver.read_ns
            for stage in stages:
                if stage in seen:
                    delays[stage].append((seen[stage] - owned) / 1e6)
                else:
                    missed[stage] += 1
            # Changes a user makes come apart, not back to back.
            time.sleep(0.1)
        changes = self.options.latency_changes
        for stage in stages:
            name = "clipboard read" if stage == "read" else stage
            if delays[stage]:
                self.record(f"change to {name} (ms) median",
                            round(statistics.median(delays[stage]), 1))
                self.record(f"change to {name} (ms) max", round(max(delays[stage]), 1))
            self.record(f"changes of {changes} 0.1 s apart never reaching the {name}",
                        missed[stage])

    def twelve_slots(self):
        arrived = 0
        for n in range(12):
            size = self.rng.randint(2 * 1024, 50 * 1024)
            arrived += self.capture(realistic_text(f"slot-{n}", size, self.rng))
        self.record("twelve slot texts captured", arrived)
        self.settle()
        self.memory("idle with twelve full slots")

    def fast_series(self):
        prefix = f"series{self.options.series_interval_ms}ms"
        offered, read = self.driver.series(prefix, self.options.series,
                                           self.options.series_interval_ms)
        count = wait_for_stable(lambda: self.manager.count_in_history(prefix + " "))
        self.record(f"{offered} changes {self.options.series_interval_ms} ms apart: "
                    "read by the manager", read)
        self.record(f"{offered} changes {self.options.series_interval_ms} ms apart: "
                    "in the history", count)

    def many_captures(self):
        started = time.monotonic()
        offered, read = self.driver.series("many", self.options.captures, 0)
        self.record(f"{offered} captures: read by the manager", read)
        self.record(f"{offered} captures: seconds", round(time.monotonic() - started, 1))
        self.record(f"{offered} captures: the last one stored",
                    int(self.wait_newest(f"many {offered - 1}", 120)))
        # Within the history limit each capture is a row of its own: the captures taken, not
        # only read.
        self.record(f"{offered} captures: in the history",
                    wait_for_stable(lambda: self.manager.count_in_history("many ")))
        self.settle()
        self.memory(f"after {offered} captures")

    def big_text(self):
        before, before_rss = memory_kb(self.manager.pids())
        path = self.manager.sandbox.path("tmp/big.txt")
        with open(path, "w") as file:
            file.write(realistic_text("big-text", 10 * 1024 * 1024, self.rng))
        self.driver.offer_file(path)
        arrived = self.wait_newest("big-text", 120)
        self.record("10 MB text captured", int(arrived))
        self.settle()
        after, after_rss = memory_kb(self.manager.pids())
        self.record("growth after a 10 MB text PSS (KiB)", after - before)
        self.record("growth after a 10 MB text RSS (KiB)", after_rss - before_rss)


def wait_for_stable(count, quiet=3.0, timeout=60):
    """Asks `count` until its answer has not changed for `quiet` seconds."""
    last, since = count(), time.monotonic()
    deadline = since + timeout
    while time.monotonic() < deadline:
        time.sleep(0.5)
        now = count()
        if now != last:
            last, since = now, time.monotonic()
        elif time.monotonic() - since >= quiet:
            break
    return last


def measure(manager, options, rng):
    log(f"{manager.name}:")
    driver = Driver(options.driver, manager.sandbox)
    run = Run(manager, driver, options, rng)
    try:
        run.startup()
        run.idle()
        run.latency()
        run.twelve_slots()
        run.fast_series()
        run.many_captures()
        run.big_text()
    finally:
        driver.close()
        manager.stop()
    return run.results


def print_table(names, results):
    keys = []
    for name in names:
        keys += [key for key in results[name] if key not in keys]
    width = max(len(key) for key in keys)
    columns = [max(len(name), 10) for name in names]
    print(f"{'metric':<{width}}  " + "  ".join(f"{n:>{c}}" for n, c in zip(names, columns)))
    for key in keys:
        cells = [str(results[name].get(key, "-")) for name in names]
        print(f"{key:<{width}}  " + "  ".join(f"{v:>{c}}" for v, c in zip(cells, columns)))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("program", nargs="?",
                        default=os.path.join(REPO, "build/release/veltrane"),
                        help="the Veltrane program file (default: build/release/veltrane)")
    parser.add_argument("--desktop", choices=["x11", "wayland"], default="x11",
                        help="a virtual X display (the default), or a headless sway with "
                        "XWayland; copyq is compared on X11 only")
    parser.add_argument("--driver", help="the clipboard driver (default: "
                        "bench/veltrane_clipboard_driver, on Wayland "
                        "bench/veltrane_wayland_clipboard_driver, in the program's build folder)")
    parser.add_argument("--json", help="also write the results to this file")
    parser.add_argument("--idle-seconds", type=float, default=60)
    parser.add_argument("--captures", type=int, default=10000)
    parser.add_argument("--latency-changes", type=int, default=50)
    parser.add_argument("--series", type=int, default=200)
    parser.add_argument("--series-interval-ms", type=int, default=20)
    parser.add_argument("--settle", type=float, default=3,
                        help="seconds of quiet before memory is read")
    parser.add_argument("--start-offer-ms", type=float, default=5,
                        help="milliseconds between the texts offered during the start")
    parser.add_argument("--only", choices=["veltrane", "copyq"],
                        help="measure one program alone")
    parser.add_argument("--keep", action="store_true", help="keep the sandboxes for a look")
    options = parser.parse_args()
    options.program = os.path.abspath(options.program)
    if options.driver is None:
        driver = {"x11": "veltrane_clipboard_driver",
                  "wayland": "veltrane_wayland_clipboard_driver"}[options.desktop]
        options.driver = os.path.join(os.path.dirname(options.program), "bench", driver)
    options.driver = os.path.abspath(options.driver)
    for path in (options.program, options.driver):
        if not os.access(path, os.X_OK):
            parser.error(f"{path} is not a program; build it first (see README.md)")

    desktop = WaylandDesktop() if options.desktop == "wayland" else X11Desktop()
    log(f"On {desktop.name}:")
    results = {}
    try:
        runs = [("veltrane", lambda box: Veltrane(box, options.program)),
                ("copyq", CopyQ)]
        for key, make in runs:
            if options.only and options.only != key:
                continue
            if key == "copyq" and options.desktop != "x11":
                log("copyq is compared on X11 only: skipped")
                continue
            if key == "copyq" and shutil.which("copyq") is None:
                log("copyq is not installed (bash scripts/install-deps.sh bench): skipped")
                continue
            sandbox = Sandbox(key, desktop)
            try:
                manager = make(sandbox)
                desktop.hand_over(sandbox.root)
                # The same texts for every program.
                results[manager.name] = measure(manager, options, random.Random(7))
            finally:
                if options.keep:
                    log(f"  sandbox kept: {sandbox.root}")
                else:
                    sandbox.remove()
    finally:
        desktop.close()

    names = list(results)
    print(f"On {desktop.name}" + ("; copyq is compared on X11 only" if desktop.name != "X11"
                                  else ""))
    print_table(names, results)
    if options.json:
        with open(options.json, "w") as file:
            json.dump({"settings": {k: v for k, v in vars(options).items()
                                    if k not in ("json", "keep")},
                       "results": results}, file, indent=2)
            file.write("\n")


if __name__ == "__main__":
    main()
