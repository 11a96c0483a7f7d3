#!/usr/bin/python3
"""Prints, as a JSON list, the labels of the entries of the menu that the
program with the given process id shows now, as the desktop's accessibility
service reads them (a screen reader sees the same); an empty list when it
shows none."""

import json
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

MENU_ROLES = {Atspi.Role.MENU, Atspi.Role.POPUP_MENU}


def shown_entries(node, depth=0):
    if node is None or depth > 12:
        return []
    try:
        role = node.get_role()
        showing = node.get_state_set().contains(Atspi.StateType.SHOWING)
    except gi.repository.GLib.Error:
        return []
    if role in MENU_ROLES and showing:
        entries = []
        for index in range(node.get_child_count()):
            child = node.get_child_at_index(index)
            if child.get_role() in (Atspi.Role.MENU_ITEM, Atspi.Role.CHECK_MENU_ITEM):
                entries.append(child.get_name())
        if entries:
            return entries
    for index in range(node.get_child_count()):
        found = shown_entries(node.get_child_at_index(index), depth + 1)
        if found:
            return found
    return []


def main(pid: int) -> int:
    desktop = Atspi.get_desktop(0)
    for index in range(desktop.get_child_count()):
        application = desktop.get_child_at_index(index)
        if application is not None and application.get_process_id() == pid:
            print(json.dumps(shown_entries(application)))
            return 0
    print("[]")
    return 0


if __name__ == "__main__":
    sys.exit(main(int(sys.argv[1])))
