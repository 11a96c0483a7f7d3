#!/usr/bin/python3
"""Prints, as a JSON list, the names and texts that the program with the
given process id shows, as the desktop's accessibility service reads them:
the window's web page included, so what a screen reader would say."""

import json
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402


def texts_of(node, found, depth=0):
    if node is None or depth > 60 or len(found) > 5000:
        return
    try:
        name = node.get_name()
        if name:
            found.append(name)
        text = node.get_text_iface()
        if text is not None:
            content = text.get_text(0, -1)
            if content and content.strip():
                found.append(content)
        for index in range(node.get_child_count()):
            texts_of(node.get_child_at_index(index), found, depth + 1)
    except GLib.Error:
        return


def main(pid: int) -> int:
    desktop = Atspi.get_desktop(0)
    found = []
    for index in range(desktop.get_child_count()):
        application = desktop.get_child_at_index(index)
        if application is not None and application.get_process_id() == pid:
            texts_of(application, found)
    print(json.dumps(found))
    return 0


if __name__ == "__main__":
    sys.exit(main(int(sys.argv[1])))
