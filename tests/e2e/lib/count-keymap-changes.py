#!/usr/bin/python3
"""Counts the keymap changes that the X display announces (MappingNotify).
Prints "ready" once connected; then, for every line read from standard input,
the number of changes since the previous line (or "ready"). Ends when its
input closes. Its connection also keeps a display that has no other client
from resetting, and with it the keymap, meanwhile."""

import select
import sys

from Xlib import X, display


def main() -> int:
    screen = display.Display()
    screen.sync()
    print("ready", flush=True)
    changes = 0
    while True:
        readable, _, _ = select.select([sys.stdin], [], [], 0.05)
        line = sys.stdin.readline() if readable else None
        # Every client gets MappingNotify without asking for it; the round
        # trip makes sure that those already sent have arrived.
        screen.get_input_focus()
        while screen.pending_events():
            if screen.next_event().type == X.MappingNotify:
                changes += 1
        if line == "":
            return 0
        if line is not None:
            print(changes, flush=True)
            changes = 0


if __name__ == "__main__":
    sys.exit(main())
