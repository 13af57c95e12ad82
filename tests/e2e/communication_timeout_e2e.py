#!/usr/bin/python3
"""End to end: the real program on a virtual X server, driven by the X server's synthetic keys and
clicks (xdotool), the way a user drives it.

The path: the start's connect question answered with Enter, Connect clicked in the communication
dialog (a modal panel) with an instrument that never answers, the time-out message that follows
closed with Enter, a second Connect and its message closed with Space, the dialog closed with
Escape, then the main window's close and the exit question answered with Enter: the program ends
by itself with status 0. Every step has a deadline; the whole run is bounded.

Usage: communication_timeout_e2e.py <vkdoran executable>
Needs Xvfb and xdotool; a window is told apart by its title.
"""
import ctypes
import os
import shutil
import subprocess
import sys
import tempfile
import time

STEP_SECONDS = 10  # a window or an answer is due within this
TIMEOUT_SECONDS = 60  # the instrument's time-out message, after the speed search
MAIN_TITLE = "^VK-DORAN version 6.3$"

# The communication dialog (panel 4 of vkdoran.uir) inside the main window's client area, and its
# Connect button (control 2) inside the dialog's client area.
DIALOG_TOP, DIALOG_LEFT = 60, 120
CONNECT_TOP, CONNECT_LEFT, CONNECT_HEIGHT, CONNECT_WIDTH = 30, 320, 28, 90


class Failure(Exception):
    pass


def config_text(home):
    """A vkdoran.ini whose first start is done: English, RS-232 on ASRL5, the window at 30, 10."""
    lines = ["1 1", home]
    lines += ["16711680", "65280", "255", "16711935", "153", "12632256", "65535", "16763904",
              "12632256", "255"]
    lines += ["1 0", "1", "GPIB::1", "ASRL5", "TCPIP0::255.255.255.255::23::SOCKET", "USB"]
    lines += ["30", "10", "720", "1000", "0", "0 0"]
    lines += ["0"] * 252
    lines += ["***"] + [""] * 8
    return "\n".join(lines) + "\n"


def start_xvfb():
    """A private X server on a free display number; returns (process, display name). It does not
    reset when its last client leaves: each xdotool call is a client, and a program still starting
    could otherwise meet a server in the middle of its reset and fail to connect."""
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
         "-noreset"],
        pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    deadline = time.monotonic() + STEP_SECONDS
    with os.fdopen(read_end, "rb") as pipe:
        while not number.endswith(b"\n") and time.monotonic() < deadline:
            chunk = pipe.read(1)
            if not chunk:
                break
            number += chunk
    if not number.strip():
        xvfb.kill()
        raise Failure("Xvfb did not start")
    return xvfb, ":" + number.decode().strip()


class Desktop:
    def __init__(self, display, program):
        self.display = display
        self.program = program
        self.env = dict(os.environ, DISPLAY=display)

    def xdotool(self, *args):
        r = subprocess.run(["xdotool", *args], env=self.env, capture_output=True, text=True,
                           timeout=STEP_SECONDS)
        return r.stdout.split()

    def windows(self, title):
        return self.xdotool("search", "--onlyvisible", "--name", title)

    def wait_until(self, done, failure, seconds=STEP_SECONDS):
        """What done() gives once it is true, asked every 0.1 s while the program runs."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            self.check_alive()
            result = done()
            if result:
                return result
            time.sleep(0.1)
        raise Failure(failure)

    def wait_window(self, title, seconds=STEP_SECONDS):
        found = self.wait_until(lambda: self.windows(title),
                                f"no window titled {title} within {seconds} s", seconds)
        return found[0]

    def wait_gone(self, title, why):
        self.wait_until(lambda: not self.windows(title),
                        f"the window titled {title} is still there: {why}")

    def check_alive(self):
        if self.program.poll() is not None:
            raise Failure(f"the program ended early with status {self.program.returncode}")

    def key(self, name, window=None):
        """Types a key; into the given window once it holds the keyboard focus. A new window is
        seen mapped before the program has given it the focus: a key typed then goes elsewhere.
        Without a window the key goes where the focus is, or to the window under the pointer."""
        if window:
            self.wait_until(lambda: self.xdotool("getwindowfocus", "-f") == [window],
                            f"the window {window} did not take the keyboard focus for {name}")
        self.xdotool("key", "--clearmodifiers", name)

    def click(self, x, y):
        self.xdotool("mousemove", str(x), str(y))
        time.sleep(0.2)
        self.xdotool("click", "1")

    def origin(self, window):
        out = self.xdotool("getwindowgeometry", "--shell", window)
        fields = dict(item.split("=", 1) for item in out if "=" in item)
        return int(fields["X"]), int(fields["Y"])

    def close_window(self, window):
        """What a window manager does on the close button: WM_DELETE_WINDOW to the window."""
        x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XInternAtom.restype = ctypes.c_ulong
        x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                   ctypes.c_void_p]
        x11.XFlush.argtypes = [ctypes.c_void_p]
        x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

        class ClientMessage(ctypes.Structure):
            _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                        ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                        ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                        ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]

        class Event(ctypes.Union):
            _fields_ = [("message", ClientMessage), ("pad", ctypes.c_long * 24)]

        dpy = x11.XOpenDisplay(self.display.encode())
        if not dpy:
            raise Failure("cannot open the display")
        try:
            ev = Event()
            ev.message.type = 33  # ClientMessage
            ev.message.window = int(window)
            ev.message.message_type = x11.XInternAtom(dpy, b"WM_PROTOCOLS", 0)
            ev.message.format = 32
            ev.message.data[0] = x11.XInternAtom(dpy, b"WM_DELETE_WINDOW", 0)
            x11.XSendEvent(dpy, int(window), 0, 0, ctypes.byref(ev))
            x11.XFlush(dpy)
        finally:
            x11.XCloseDisplay(dpy)


def run(executable):
    for tool in ("Xvfb", "xdotool"):
        if not shutil.which(tool):
            raise Failure(f"{tool} is not installed")
    xvfb, display = start_xvfb()
    master, slave = os.openpty()  # the instrument's end stays silent
    program = None
    try:
        with tempfile.TemporaryDirectory() as home:
            with open(os.path.join(home, "vkdoran.ini"), "w") as f:
                f.write(config_text(home))
            env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb", VKDORAN_HOME=home,
                       VKDORAN_ASRL_PORTS="5=" + os.ttyname(slave))
            env.pop("VKDORAN_PROMPT_LOG", None)
            env.pop("WAYLAND_DISPLAY", None)
            program = subprocess.Popen([executable], env=env, cwd=home)
            desk = Desktop(display, program)

            # The connect question at start: Enter answers Yes and opens the dialog.
            question = desk.wait_window("^Communication$", STEP_SECONDS * 2)
            desk.key("Return", question)
            desk.wait_gone("^Communication$", "Enter did not answer the connect question")
            main = desk.wait_window(MAIN_TITLE)
            x, y = desk.origin(main)
            connect = (x + DIALOG_LEFT + CONNECT_LEFT + CONNECT_WIDTH // 2,
                       y + DIALOG_TOP + CONNECT_TOP + CONNECT_HEIGHT // 2)

            # Connect with a silent instrument: the time-out message over the modal dialog.
            time.sleep(0.5)
            desk.click(*connect)
            message = desk.wait_window("^Error", TIMEOUT_SECONDS)
            time.sleep(0.3)
            desk.key("Return", message)
            desk.wait_gone("^Error", "Enter did not close the message shown over the dialog")

            # The dialog takes input again: a second attempt, its message closed with Space.
            desk.click(*connect)
            message = desk.wait_window("^Error", TIMEOUT_SECONDS)
            time.sleep(0.3)
            desk.key("space", message)
            desk.wait_gone("^Error", "Space did not close the message shown over the dialog")

            # Escape closes the dialog; the main window's close asks the exit question. With the
            # message gone the focus is back on the root window: the key goes to the main window,
            # under the pointer since the click on Connect.
            desk.key("Escape")
            time.sleep(0.3)
            desk.close_window(main)
            question = desk.wait_window("^Quit$")
            time.sleep(0.3)
            desk.key("Return", question)
            try:
                status = program.wait(STEP_SECONDS)
            except subprocess.TimeoutExpired:
                raise Failure("the program did not end after Yes to the exit question")
            if status != 0:
                raise Failure(f"the program ended with status {status}")
    finally:
        if program and program.poll() is None:
            program.kill()
            program.wait()
        os.close(master)
        os.close(slave)
        xvfb.kill()
        xvfb.wait()


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    try:
        run(sys.argv[1])
    except Failure as e:
        print(f"FAIL: {e}", file=sys.stderr)
        return 1
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
