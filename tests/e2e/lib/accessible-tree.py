#!/usr/bin/python3
"""Prints, as a JSON list, the accessible objects of the program whose process
id is given, as the desktop's accessibility interface (AT-SPI) shows them to
a screen reader: role, name, the states and object attributes that tell what a
control is and how it stands. The page's objects live in the web process and
are reached through the window's tree, as a screen reader reaches them."""

import json
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

STATES = {
    Atspi.StateType.CHECKED: "checked",
    Atspi.StateType.EXPANDED: "expanded",
    Atspi.StateType.FOCUSABLE: "focusable",
    Atspi.StateType.FOCUSED: "focused",
    Atspi.StateType.MODAL: "modal",
    Atspi.StateType.SELECTED: "selected",
    Atspi.StateType.SENSITIVE: "sensitive",
}
ATTRIBUTES = ("container-live", "level", "live", "xml-roles", "current", "haspopup")
MAX_OBJECTS = 20_000
# Roles whose text is what they announce (a live status has no name of its own).
TEXT_ROLES = {"status bar"}


def text_of(node):
    text = node.get_text_iface()
    return text.get_text(0, text.get_character_count()) if text else ""


def describe(node):
    states = node.get_state_set()
    try:
        attributes = node.get_attributes() or {}
    except Exception:
        attributes = {}
    role = node.get_role_name()
    entry = {
        "role": role,
        "name": node.get_name() or "",
        "states": sorted(label for state, label in STATES.items() if states.contains(state)),
        "attributes": {key: attributes[key] for key in ATTRIBUTES if key in attributes},
    }
    if role in TEXT_ROLES:
        entry["text"] = text_of(node)
    return entry


def walk(node, out, depth=0):
    if node is None or len(out) >= MAX_OBJECTS or depth > 200:
        return
    try:
        out.append(describe(node))
        children = [node.get_child_at_index(i) for i in range(node.get_child_count())]
    except Exception:
        return  # gone while being read
    for child in children:
        walk(child, out, depth + 1)


def main():
    pid = int(sys.argv[1])
    desktop = Atspi.get_desktop(0)
    out = []
    for index in range(desktop.get_child_count()):
        application = desktop.get_child_at_index(index)
        if application is not None and application.get_process_id() == pid:
            walk(application, out)
    print(json.dumps(out, ensure_ascii=False))


main()
