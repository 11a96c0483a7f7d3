#!/usr/bin/python3
"""Gives every character of a text that the display's keymap cannot type a
key of its own, on a keycode that has no symbols. xdotool types such a
character by binding a spare keycode for that keystroke only and unbinding it
straight after; a program that looks the keycode up after that finds nothing
there and drops the character (GTK's file chooser does, now and then). With a
key that stays bound, xdotool never changes the keymap while it types.

The bindings are left in place: the display belongs to the test run, and
typing the same character again then needs no change at all."""

import sys

from Xlib import display


def keysym_of(character: str) -> int:
    code = ord(character)
    # Latin-1 keysyms equal their code points; the rest use the Unicode range.
    return code if code <= 0xFF else 0x01000000 | code


def main(text: str) -> int:
    screen = display.Display()
    first = screen.display.info.min_keycode
    last = screen.display.info.max_keycode
    mapping = screen.get_keyboard_mapping(first, last - first + 1)
    bound = {keysym for row in mapping for keysym in row}
    free = [first + index for index, row in enumerate(mapping) if not any(row)]
    # Control characters are typed as keys such as Return, which every keymap has.
    for character in dict.fromkeys(c for c in text if c.isprintable()):
        keysym = keysym_of(character)
        if keysym in bound:
            continue
        if not free:
            print(f"no free keycode left for {character!r}", file=sys.stderr)
            return 1
        screen.change_keyboard_mapping(free.pop(), [(keysym,)])
        bound.add(keysym)
    screen.sync()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
