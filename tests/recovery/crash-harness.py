#!/usr/bin/env python3
"""Crash harness of the recovery journal: the real orvanta-host on a real X display.

For each seed, a random session of edits (typing, Enter, Backspace, Delete, paste, Replace
All, undo, redo, block indent, with caret moves and selections between them) is made of
real key strokes (xdotool). A reference host that is never killed runs the whole session
and, after every editing key, writes its text through the host's test route
(--dump-text-key): the text after each edit. Then, for each kill point k, a fresh host runs
the session up to edit k, is left idle for more than a second, goes on with the next edits
and is killed with SIGKILL at a random moment within a second. A host started again on the
file recovers the journal (the question's default answer), and its text must be the
reference text after edit k or after one of the edits it was making when it was killed:
every edit made more than a second before the kill is back, byte for byte.

    tests/recovery/crash-harness.py --host build/bin/orvanta-host --seeds 40 --kills 5
    tests/recovery/crash-harness.py --host build/bin/orvanta-host --big --seeds 6 --kills 5

Prints one line per kill point and a summary; the exit status is 0 when every recovered
document was byte-equal.
"""

import argparse
import hashlib
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
from concurrent.futures import ThreadPoolExecutor

DUMP_KEY, SYNC_KEY = "ctrl+alt+shift+F12", "ctrl+alt+shift+F11"


def small_text():
    lines = []
    for i in range(60):
        lines.append(f"int alpha_{i} = {i};  /* line {i} of the sample */")
        if i % 7 == 0:
            lines += ["void step(void)", "{", "    return;", "}"]
    return ("\n".join(lines) + "\n").encode()


def big_text(size):
    head = small_text()
    line = b"    counter = counter * 31 + 7; /* filler line of the big document */\n"
    return head + line * ((size - len(head)) // len(line) + 1)


class Display:
    """An Xvfb display of its own: the server picks a free number itself."""

    def __init__(self):
        read, write = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
            pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as numbers:
            number = numbers.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        self.name = f":{number}"

    def stop(self):
        self.process.terminate()
        self.process.wait()


class Host:
    """One orvanta-host on a file, with a fresh settings and data folder given."""

    def __init__(self, program, path, display, home, big):
        self.display = display
        self.dumps = os.path.join(home, "dumps")
        os.makedirs(self.dumps, exist_ok=True)
        self.count = self.syncs = 0
        self.slow = 8.0 if big else 1.0
        environment = dict(os.environ, DISPLAY=display.name, QT_QPA_PLATFORM="xcb",
                           XDG_CONFIG_HOME=os.path.join(home, "config"),
                           XDG_DATA_HOME=os.path.join(home, "data"))
        self.log = os.path.join(home, f"host-{time.time_ns()}.log")
        with open(self.log, "ab") as log:
            self.process = subprocess.Popen([program, "--dump-text-key", self.dumps, path], env=environment,
                                            stdout=log, stderr=log)

    def xdotool(self, *arguments):
        result = subprocess.run(["xdotool", *arguments], env=dict(os.environ, DISPLAY=self.display.name),
                                stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        return result.stdout.split()

    def alive(self):
        return self.process.poll() is None

    def failure(self, what):
        """The error of a host that did not do what it should, with how it ended."""
        state = "still running" if self.alive() else f"ended with {self.process.returncode}"
        windows = [" ".join(self.xdotool("getwindowname", w)) for w in self.xdotool("search", "--onlyvisible", "--name", ".")]
        display = "up" if self.display.process.poll() is None else "down"
        with open(self.log, "rb") as log:
            said = [line for line in log.read().decode(errors="replace").splitlines() if "XDG_RUNTIME_DIR" not in line]
        return RuntimeError(f"{what} (host {state}, windows {windows}, said {said[-6:]}, display {display})")

    def window(self, name, timeout):
        """The id of the visible window of that name, once it shows; None after the timeout."""
        end = time.time() + timeout
        while time.time() < end and self.alive():
            found = self.xdotool("search", "--onlyvisible", "--name", name)
            if found:
                return found[-1]
            time.sleep(0.05)
        return None

    def focus(self, window):
        if window:
            self.xdotool("windowfocus", "--sync", window)

    def focus_main(self):
        self.focus(self.window(" - Orvanta", 10))

    def key(self, *keys):
        self.xdotool("key", "--delay", "15", *keys)

    def type(self, text):
        self.xdotool("type", "--delay", "15", text)

    def sync(self):
        """Waits until the host has handled every key sent so far."""
        self.key(SYNC_KEY)
        self.syncs += 1
        self.wait_for(os.path.join(self.dumps, f"sync-{self.syncs}"))

    def wait_for(self, path):
        end = time.time() + 30 * self.slow
        while not os.path.exists(path):
            if time.time() > end or not self.alive():
                raise RuntimeError("the host did not answer")
            time.sleep(0.01)

    def dump(self):
        """The text after every key sent so far."""
        self.key(DUMP_KEY)
        self.count += 1
        path = os.path.join(self.dumps, f"dump-{self.count}")
        self.wait_for(path)
        with open(path, "rb") as file:
            text = file.read()
        os.unlink(path)
        return text

    def kill(self):
        if self.alive():
            self.process.send_signal(signal.SIGKILL)
        self.process.wait()


def session(seed, length):
    """The actions of a session: (keys to send, whether the last key edits)."""
    chance = random.Random(seed)
    actions = []
    prompt_on = [True]  # the replace dialog's "prompt on replace", as the session leaves it

    def replace_all(host):
        host.sync()
        host.key("ctrl+h")
        dialog = host.window("Replace Text", 10 * host.slow)
        if not dialog:
            return
        host.focus(dialog)
        host.key("ctrl+a")
        host.type("alpha")
        host.key("Tab", "ctrl+a")
        host.type("alpha" + chance_letters.pop(0))
        host.key("Tab", "Tab", "Tab", "Tab")  # case, whole words, expressions, prompt
        if prompt_on[0]:
            host.key("space")
            prompt_on[0] = False
        host.key(*["Tab"] * REPLACE_ALL_TABS, "space")
        host.sync()
        host.focus_main()  # without a window manager the focus does not go back by itself
        host.sync()

    chance_letters = [chance.choice("xyz") for _ in range(length)]
    moves = ["Up", "Down", "Left", "Right", "Home", "End", "ctrl+Home", "ctrl+End", "Down Down Down", "ctrl+Right"]
    for _ in range(length):
        roll = chance.random()
        if roll < 0.30:
            actions.append((["type", chance.choice("abcdefgh ;(){}")], True))
        elif roll < 0.38:
            actions.append((["key", "Return"], True))
        elif roll < 0.46:
            actions.append((["key", chance.choice(["BackSpace", "Delete"])], True))
        elif roll < 0.60:
            actions.append((["key", *chance.choice(moves).split()], False))
        elif roll < 0.68:
            count = chance.randint(1, 12)
            actions.append((["key", *["shift+Right"] * count, "ctrl+c", chance.choice(moves), "ctrl+v"], True))
        elif roll < 0.76:
            actions.append((["key", "ctrl+z"], True))
        elif roll < 0.82:
            actions.append((["key", "ctrl+y"], True))
        elif roll < 0.90:
            actions.append((["key", "shift+Down", "shift+Down", chance.choice(["ctrl+i", "ctrl+shift+i"])], True))
        elif roll < 0.95:
            actions.append((replace_all, True))
        else:
            actions.append((["key", "ctrl+Home", "Down"], False))
    return actions


REPLACE_ALL_TABS = 5  # from "prompt on replace" to the Replace All button


def perform(host, action):
    """Sends the action's keys; its editing key only once the host has handled the keys
    before it (the host's menu keys are enabled by the state those keys leave)."""
    keys, edits = action
    if callable(keys):
        keys(host)
        return
    kind, *keys = keys
    if len(keys) > 1:
        host.key(*keys[:-1])
    if edits:
        host.sync()
    if kind == "type":
        host.type(keys[-1])
    else:
        host.key(keys[-1])


def fresh_home(root, name):
    home = os.path.join(root, name)
    shutil.rmtree(home, ignore_errors=True)
    os.makedirs(os.path.join(home, "config"))
    os.makedirs(os.path.join(home, "data"))
    return home


def launch(program, path, display, home, big):
    """A host that connected to the display: Xvfb now and then refuses a connection, which
    tells nothing of the journal, so a host that ends for it is started once more."""
    for attempt in range(3):
        host = Host(program, path, display, home, big)
        time.sleep(0.3)
        with open(host.log, "rb") as log:
            refused = b"could not connect to display" in log.read()
        if not refused or attempt == 2:
            return host
        host.kill()
        print(f"the host could not connect to {display.name}: started again", flush=True)


def start(program, path, display, home, big):
    host = launch(program, path, display, home, big)
    # the title names the file once its document is open
    window = host.window(os.path.basename(path) + " - Orvanta", 60 if big else 20)
    if not window:
        error = host.failure("the host showed no window")
        host.kill()
        raise error
    host.focus(window)
    host.xdotool("mousemove", "--window", window, "400", "300")
    return host


def recover(host, name):
    """Answers the recovery question with its default (Recover) once the file opens; whether
    it asked."""
    end = time.time() + 60 * host.slow
    asked = False
    while time.time() < end and host.alive():
        question = host.xdotool("search", "--onlyvisible", "--name", "Recover Unsaved Changes")
        if question:
            host.focus(question[-1])
            host.key("Return")
            asked = True
            time.sleep(0.2)
            continue
        window = host.xdotool("search", "--onlyvisible", "--name", name + " - Orvanta")
        if window:
            host.focus(window[-1])
            return asked
        time.sleep(0.05)
    raise host.failure("the host did not open the file again")


def reference_texts(program, path, display, root, seed, length, big):
    """The hash of the text before the session and after each of its actions."""
    home = fresh_home(root, "reference")
    host = start(program, path, display, home, big)
    try:
        texts = [host.dump()]
        for action in session(seed, length):
            perform(host, action)
            texts.append(host.dump() if action[1] else texts[-1])
        if not big:  # kept whole to show where a session went another way
            SMALL_TEXTS[seed] = texts
        return [hashlib.sha256(text).hexdigest() for text in texts]
    finally:
        host.kill()


def kill_point(program, base, display, root, seed, length, k, big, chance):
    """Runs the session to action k, idles, goes on and is killed; answers (ok, note)."""
    path = os.path.join(root, "document.c" if not big else "big.c")
    shutil.copyfile(base, path)
    actions = session(seed, length)
    reference = REFERENCES[(seed, big)]
    home = fresh_home(root, "run")
    host = start(program, path, display, home, big)
    try:
        for action in actions[:k]:
            perform(host, action)
            time.sleep(chance.uniform(0, 0.03))
        before = host.dump()
        if hashlib.sha256(before).hexdigest() != reference[k]:
            return None, ("the session's text differs from the reference before the kill (not a recovery fault)"
                          + first_difference(SMALL_TEXTS.get(seed, [None] * (k + 1))[k], before))
        time.sleep(1.2 if not big else 1.5)
        delay = chance.uniform(0, 1.0)
        killer = threading.Timer(delay, host.kill)
        killer.start()
        last = k
        for index in range(k, len(actions)):
            if not host.alive():
                break
            last = index + 1
            try:
                perform(host, actions[index])
            except RuntimeError:
                if host.alive():
                    raise
        killer.join()
    finally:
        host.kill()
    host = launch(program, path, display, os.path.join(root, "run"), big)
    try:
        asked = recover(host, os.path.basename(path))
        recovered = hashlib.sha256(host.dump()).hexdigest()
    finally:
        host.kill()
    accepted = reference[k:last + 1]
    return recovered in accepted, f"actions {k}..{last}, killed {delay:.2f}s after the pause, asked={asked}"


REFERENCES = {}
SMALL_TEXTS = {}


def first_difference(expected, made):
    """Where two texts part, as a note; empty without the expected text."""
    if expected is None:
        return ""
    for number, (want, got) in enumerate(zip(expected.splitlines(), made.splitlines()), 1):
        if want != got:
            return f": line {number} is {got!r}, the reference's {want!r}"
    return f": {len(made)} bytes, the reference's {len(expected)}"


def worker(program, base, big, length, jobs, results, lock):
    try:
        run_worker(program, base, big, length, jobs, results, lock)
    except Exception as error:  # told, and its kill points count as not run
        print(f"a worker stopped: {error!r}", flush=True)


def run_worker(program, base, big, length, jobs, results, lock):
    display = Display()
    root = tempfile.mkdtemp(prefix="crash-harness-")
    try:
        for seed, kills in jobs:
            try:
                REFERENCES[(seed, big)] = reference_texts(program, base, display, root, seed, length, big)
            except RuntimeError as error:
                with lock:
                    results.append((seed, None, None, f"reference failed: {error}"))
                continue
            chance = random.Random(seed * 7919 + 1)
            for k in sorted(chance.sample(range(1, length), kills)):
                # A point that could not be run (a host that did not start, a session that
                # went another way than the reference's) is tried once more.
                for attempt in range(2):
                    try:
                        ok, note = kill_point(program, base, display, root, seed, length, k, big, chance)
                    except RuntimeError as error:
                        ok, note = None, f"run failed: {error}"
                    if ok is not None:
                        break
                    if attempt == 0:
                        print(f"seed {seed} kill after action {k}: tried again ({note})", flush=True)
                with lock:
                    results.append((seed, k, ok, note))
                    verdict = {True: "byte-equal", False: "DIFFERENT", None: "not run"}[ok]
                    print(f"seed {seed} kill after action {k}: {verdict} ({note})", flush=True)
    finally:
        display.stop()
        shutil.rmtree(root, ignore_errors=True)


def main():
    options = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    options.add_argument("--host", required=True)
    options.add_argument("--seeds", type=int, default=4)
    options.add_argument("--first-seed", type=int, default=1)
    options.add_argument("--kills", type=int, default=3, help="kill points per seed")
    options.add_argument("--length", type=int, default=30, help="actions per session")
    options.add_argument("--big", action="store_true", help="a document of 100 MB instead of a small one")
    options.add_argument("--jobs", type=int, default=2, help="displays run side by side")
    arguments = options.parse_args()

    folder = tempfile.mkdtemp(prefix="crash-harness-base-")
    base = os.path.join(folder, "base.c")
    with open(base, "wb") as file:
        file.write(big_text(100 * 1024 * 1024) if arguments.big else small_text())
    seeds = [(arguments.first_seed + i, arguments.kills) for i in range(arguments.seeds)]
    results, lock = [], threading.Lock()
    jobs = [seeds[i::arguments.jobs] for i in range(arguments.jobs)]
    with ThreadPoolExecutor(arguments.jobs) as pool:
        for share in jobs:
            pool.submit(worker, os.path.abspath(arguments.host), base, arguments.big, arguments.length,
                        share, results, lock)
    shutil.rmtree(folder, ignore_errors=True)
    run = [r for r in results if r[2] is not None]
    equal = [r for r in run if r[2]]
    planned = arguments.seeds * arguments.kills
    print(f"kill points run: {len(run)}, recovered byte-equal: {len(equal)}, not run: {planned - len(run)}")
    return 0 if len(equal) == planned else 1


if __name__ == "__main__":
    sys.exit(main())
