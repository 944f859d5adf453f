#!/usr/bin/python3
"""Drives the game's window on an X server as a player's mouse and window
manager would: waits for the window, drags the pointer across it with the left
button held, resizes it as a dragged frame would, prints the colour the window
shows at a point, and asks the window to close as its close button does (the
WM_DELETE_WINDOW message).

Usage: window_driver.py wait | drag X0 Y0 X1 Y1 | resize WIDTH HEIGHT |
       colour X Y | close
Positions are fractions of the window's width and height from its top left;
sizes are pixels; a colour is printed as "R G B". The X display is $DISPLAY.
"""

import sys
import time

from Xlib import X, display, protocol
from Xlib.ext import xtest

TITLE = "Lipstick"


def find_window(d, timeout=30.0):
    """The game's top-level window, once it is mapped."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        for child in d.screen().root.query_tree().children:
            try:
                if child.get_wm_name() == TITLE and child.get_attributes().map_state == X.IsViewable:
                    return child
            except Exception:  # a window that went away while we looked
                continue
        time.sleep(0.1)
    sys.exit(f"window_driver: no mapped window named {TITLE!r} within {timeout} s")


def at(window, fx, fy):
    """The root position of a point given as fractions of the window."""
    g = window.get_geometry()
    origin = window.translate_coords(window.query_tree().root, 0, 0)
    return int(-origin.x + fx * g.width), int(-origin.y + fy * g.height)


def drag(d, window, x0, y0, x1, y1, steps=40, hold_seconds=1.6):
    sx, sy = at(window, x0, y0)
    ex, ey = at(window, x1, y1)
    xtest.fake_input(d, X.MotionNotify, x=sx, y=sy)
    d.sync()
    time.sleep(0.2)
    xtest.fake_input(d, X.ButtonPress, 1)
    d.sync()
    for i in range(1, steps + 1):
        t = i / steps
        xtest.fake_input(d, X.MotionNotify, x=int(sx + (ex - sx) * t), y=int(sy + (ey - sy) * t))
        d.sync()
        time.sleep(0.02)
    # Held on the plate long enough for the stroke to count.
    time.sleep(hold_seconds)
    xtest.fake_input(d, X.ButtonRelease, 1)
    d.sync()


def resize(d, window, width, height):
    window.configure(width=width, height=height)
    d.sync()


def colour(d, window, fx, fy):
    g = window.get_geometry()
    x, y = min(g.width - 1, int(fx * g.width)), min(g.height - 1, int(fy * g.height))
    image = window.get_image(x, y, 1, 1, X.ZPixmap, 0xFFFFFFFF)
    # A 24-bit visual's pixel as the server sends it: blue, green, red, padding.
    blue, green, red = image.data[0], image.data[1], image.data[2]
    print(red, green, blue)


def close(d, window):
    protocols = d.intern_atom("WM_PROTOCOLS")
    delete = d.intern_atom("WM_DELETE_WINDOW")
    event = protocol.event.ClientMessage(window=window, client_type=protocols, data=(32, [delete, X.CurrentTime, 0, 0, 0]))
    window.send_event(event, event_mask=X.NoEventMask)
    d.sync()


def main():
    d = display.Display()
    window = find_window(d)
    command = sys.argv[1] if len(sys.argv) > 1 else "wait"
    if command == "drag":
        drag(d, window, *map(float, sys.argv[2:6]))
    elif command == "resize":
        resize(d, window, *map(int, sys.argv[2:4]))
    elif command == "colour":
        colour(d, window, *map(float, sys.argv[2:4]))
    elif command == "close":
        close(d, window)
    elif command != "wait":
        sys.exit(f"window_driver: unknown command {command!r}")


if __name__ == "__main__":
    main()
