"""Starts openbox on an X display and returns once it has framed a window of its own.

openbox announces itself (_NET_SUPPORTING_WM_CHECK) before it reliably takes new windows: a
program that maps its window in that gap can stay unshown for good. So the start maps a
throwaway window and waits until openbox has framed and shown it; only then is the desktop
ready for the program under test.

The Python test desktops import start(); shell scripts run this file, which starts openbox,
prints its process id and exits, leaving openbox running:
    python3 window_manager.py [--log FILE]
On failure it says why, with openbox's own output, and exits with 1.
"""

import ctypes
import os
import subprocess
import sys
import tempfile
import time

FRAME_TIMEOUT = 20  # seconds for openbox to frame the throwaway window
IS_VIEWABLE = 2  # XWindowAttributes.map_state of a window shown on the screen


class WindowManagerError(RuntimeError):
    pass


class _WindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int),
                ("height", ctypes.c_int), ("border_width", ctypes.c_int), ("depth", ctypes.c_int),
                ("visual", ctypes.c_void_p), ("root", ctypes.c_ulong), ("class_", ctypes.c_int),
                ("bit_gravity", ctypes.c_int), ("win_gravity", ctypes.c_int),
                ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int),
                ("colormap", ctypes.c_ulong), ("map_installed", ctypes.c_int),
                ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


def _xlib():
    x = ctypes.CDLL("libX11.so.6")
    display, window = ctypes.c_void_p, ctypes.c_ulong
    x.XOpenDisplay.restype = display
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XDefaultRootWindow.restype = window
    x.XDefaultRootWindow.argtypes = [display]
    x.XCreateSimpleWindow.restype = window
    x.XCreateSimpleWindow.argtypes = [display, window, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                      ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_ulong]
    x.XStoreName.argtypes = [display, window, ctypes.c_char_p]
    x.XMapWindow.argtypes = [display, window]
    x.XSync.argtypes = [display, ctypes.c_int]
    x.XQueryTree.argtypes = [display, window, ctypes.POINTER(window), ctypes.POINTER(window),
                             ctypes.POINTER(ctypes.c_void_p), ctypes.POINTER(ctypes.c_uint)]
    x.XGetWindowAttributes.argtypes = [display, window, ctypes.POINTER(_WindowAttributes)]
    x.XFree.argtypes = [ctypes.c_void_p]
    x.XDestroyWindow.argtypes = [display, window]
    x.XCloseDisplay.argtypes = [display]
    return x


def _framed(x, display, window, root):
    """Whether openbox has put window into a frame of its own and shown it."""
    root_out, parent = ctypes.c_ulong(), ctypes.c_ulong()
    children, count = ctypes.c_void_p(), ctypes.c_uint()
    if not x.XQueryTree(display, window, ctypes.byref(root_out), ctypes.byref(parent),
                        ctypes.byref(children), ctypes.byref(count)):
        return False
    if children:
        x.XFree(children)
    attributes = _WindowAttributes()
    if not x.XGetWindowAttributes(display, window, ctypes.byref(attributes)):
        return False
    return parent.value != root and attributes.map_state == IS_VIEWABLE


def _tail(path):
    with open(path, "rb") as log:
        return log.read()[-2000:].decode(errors="replace").strip() or "(no output)"


def start(env, log_path, timeout=FRAME_TIMEOUT):
    """Starts openbox on env's DISPLAY with its standard error in log_path and returns its
    Popen once it has framed a throwaway window. Raises WindowManagerError, carrying openbox's
    output, when openbox ends or frames nothing in time; openbox is then ended."""
    # The server gives its core keyboard the synthetic keyboard's map at the first synthetic
    # key. A window manager already running then takes its key grabs off and puts them back,
    # and a shortcut pressed meanwhile reaches the program instead. One key now, before the
    # window manager starts, makes that change while nobody holds a grab.
    subprocess.run(["xdotool", "key", "shift"], env=env, check=True, timeout=10,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    with open(log_path, "wb") as log:
        wm = subprocess.Popen(["openbox", "--sm-disable"], env=env, stdin=subprocess.DEVNULL,
                              stdout=subprocess.DEVNULL, stderr=log)
    try:
        _wait_for_frame(wm, env["DISPLAY"], timeout)
    except WindowManagerError as e:
        if wm.poll() is None:
            wm.kill()
            wm.wait()
        raise WindowManagerError(f"{e}: {_tail(log_path)}") from None
    return wm


def _wait_for_frame(wm, display_name, timeout):
    x = _xlib()
    display = x.XOpenDisplay(display_name.encode())
    if not display:
        raise WindowManagerError(f"cannot open display {display_name}")
    try:
        root = x.XDefaultRootWindow(display)
        probe = x.XCreateSimpleWindow(display, root, 0, 0, 16, 16, 0, 0, 0)
        x.XStoreName(display, probe, b"window manager probe")
        x.XMapWindow(display, probe)
        x.XSync(display, 0)
        deadline = time.monotonic() + timeout
        while not _framed(x, display, probe, root):
            if wm.poll() is not None:
                raise WindowManagerError(f"openbox ended with status {wm.returncode}")
            if time.monotonic() >= deadline:
                raise WindowManagerError(f"openbox framed no window within {timeout} s")
            time.sleep(0.02)
        x.XDestroyWindow(display, probe)
        x.XSync(display, 0)
    finally:
        x.XCloseDisplay(display)


def main(arguments):
    if arguments and (len(arguments) != 2 or arguments[0] != "--log"):
        print("usage: window_manager.py [--log FILE]", file=sys.stderr)
        return 2
    if "DISPLAY" not in os.environ:
        print("window_manager.py: DISPLAY is not set", file=sys.stderr)
        return 1
    if arguments:
        log_path, temporary = arguments[1], False
    else:
        handle, log_path = tempfile.mkstemp(prefix="openbox-", suffix=".log")
        os.close(handle)
        temporary = True
    try:
        wm = start(dict(os.environ), log_path)
    except WindowManagerError as e:
        print(f"window_manager.py: {e}", file=sys.stderr)
        return 1
    finally:
        # openbox keeps the file open; its later output is of no use to anybody.
        if temporary:
            os.unlink(log_path)
    print(wm.pid)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
