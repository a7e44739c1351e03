"""What the soak scripts share: the real door on a socket as a BBS starts
it, the sysop's tool, and the kingdom's files read as the game keeps them."""

import os
import random
import select
import shutil
import signal
import socket
import struct
import subprocess
import time

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

PLAYER_SIZE = 136
LETTER_SIZE = 247
CONTRACT_SIZE = 158


def dorinfo(first, last, com=1):
    lines = ["THE SOAK BBS", "MERLIN", "AMBROSIUS", "COM%d" % com, "38400 BAUD,N,8,1", "0", first, last,
             "Camelot", "1", "100", "30"]
    return "".join(line + "\r\n" for line in lines)


class Door:
    """One call: the door in its own session with the caller on a socket."""

    def __init__(self, door, workdir, seed, stderr_path, args=("DI",)):
        self.caller, theirs = socket.socketpair()
        env = dict(os.environ, BM2_LINE="stdio", BM2_SEED=str(seed),
                   ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:exitcode=99",
                   UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:exitcode=98")
        self.stderr = open(stderr_path, "wb")
        self.proc = subprocess.Popen([door, *args], cwd=workdir, stdin=theirs, stdout=theirs, stderr=self.stderr,
                                     env=env, start_new_session=True)
        theirs.close()
        self.received = b""
        self.answered = 0

    def read_some(self, timeout):
        if self.caller is None:
            return False
        ready, _, _ = select.select([self.caller], [], [], timeout)
        if not ready:
            return False
        try:
            data = self.caller.recv(65536)
        except OSError:
            data = b""
        if not data:
            return False
        self.received += data
        return True

    def wait_first(self, texts, timeout=10.0):
        """Which of texts comes first after what was answered, or None."""
        until = time.monotonic() + timeout
        while True:
            found = [(self.received.find(t, self.answered), i) for i, t in enumerate(texts)]
            found = [f for f in found if f[0] >= 0]
            if found:
                at, i = min(found)
                self.answered = at + len(texts[i])
                return i
            left = until - time.monotonic()
            if left <= 0 or not self.read_some(left):
                return None

    def type(self, keys):
        try:
            self.caller.sendall(keys)
        except OSError:
            pass

    def hang_up(self):
        if self.caller is not None:
            self.caller.close()
            self.caller = None

    def exit_code(self, timeout=10.0):
        """The exit code (negative for a signal), or None while it still runs."""
        until = time.monotonic() + timeout
        while time.monotonic() < until:
            code = self.proc.poll()
            if code is not None:
                while self.read_some(0.01):
                    pass
                return code
            if not self.read_some(0.02):
                time.sleep(0.005)
        return None

    def kill(self):
        if self.proc.poll() is None:
            os.killpg(self.proc.pid, signal.SIGKILL)
        self.proc.wait()

    def close(self):
        self.kill()
        self.hang_up()
        self.stderr.close()


def enrolment(name):
    return [(b"characters in a line?  (Y/N) ", b"y"), (b"Press a Key <<*>>", b" "), (b"Press a Key <<*>>", b" "),
            (b"(Y/N)\r\n", b"y"),
            (b"a Lord or a Lady?", b"lord\r"), (b"an alias in our kingdom? (Y/N) ", b"y"),
            (b"known to thy peers.\r\n           ", name.encode() + b"\r"), (b"Your Grace? (Y/N) ", b"y"),
            (b"ANSI?  (Y/N) ", b"y")]


# What a returning caller answers on his way to Camelot's menu.
ON_THE_WAY = [(b"Press a Key <<*>>", b" "), (b"Do you give him a piece of gold?  ", b"n"),
              (b"(S)ave or (D)elete? ", b"d")]
MENU = b"Enter your selection : "


def play_to_menu(door, enrol=None):
    """Answers the way to Camelot's menu (enrolling as `enrol` first when
    given); True once the menu asks."""
    if enrol:
        for prompt, keys in enrolment(enrol):
            if door.wait_first([prompt]) is None:
                return False
            time.sleep(0.01)
            door.type(keys)
    texts = [p for p, _ in ON_THE_WAY] + [MENU]
    for _ in range(200):
        found = door.wait_first(texts)
        if found is None:
            return False
        if texts[found] == MENU:
            return True
        time.sleep(0.005)
        door.type(ON_THE_WAY[found][1])
    return False


def sysop(tool, *words):
    run = subprocess.run([tool, *words], capture_output=True, text=True)
    return run.returncode, run.stdout + run.stderr


def read(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except FileNotFoundError:
        return None


def text_field(record, offset, width):
    field = record[offset:offset + width]
    return field.split(b"\0", 1)[0]


def players(users):
    return [users[i:i + PLAYER_SIZE] for i in range(0, len(users) - PLAYER_SIZE + 1, PLAYER_SIZE)]


def set_monarch_last_date(users, date):
    """The roll with the monarch's last day set back, so that the next call turns the day."""
    out = bytearray(users)
    for i in range(0, len(users) - PLAYER_SIZE + 1, PLAYER_SIZE):
        flags = struct.unpack_from("<H", users, i + 80)[0]
        if flags & 0x0008:
            out[i + 62:i + 71] = date.encode().ljust(9, b"\0")[:8] + b"\0"
    return bytes(out)
