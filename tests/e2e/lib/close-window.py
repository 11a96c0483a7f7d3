#!/usr/bin/python3
"""Asks one X window to close, the way a window manager does for the title
bar's close button: a WM_DELETE_WINDOW client message. Fails when the window
does not take part in that protocol, since the request would then be lost."""

import sys

from Xlib import X, display
from Xlib.protocol import event


def main(window_id: int) -> int:
    screen = display.Display()
    window = screen.create_resource_object("window", window_id)
    protocols = screen.intern_atom("WM_PROTOCOLS")
    delete = screen.intern_atom("WM_DELETE_WINDOW")
    if delete not in (window.get_wm_protocols() or []):
        print(f"window {window_id:#x} does not accept WM_DELETE_WINDOW", file=sys.stderr)
        return 1
    message = event.ClientMessage(
        window=window, client_type=protocols, data=(32, [delete, X.CurrentTime, 0, 0, 0])
    )
    window.send_event(message, event_mask=X.NoEventMask)
    screen.sync()
    return 0


if __name__ == "__main__":
    sys.exit(main(int(sys.argv[1], 0)))
