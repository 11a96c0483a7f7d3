#!/usr/bin/python3
"""A small window that offers the files named on its command line for
dragging, as a file manager does (text/uri-list). It shows at the given
position and prints "ready" once it is on screen; a test then drags from
its middle with the pointer."""

import sys

import gi

gi.require_version("Gtk", "3.0")
from gi.repository import GLib, Gio, Gtk  # noqa: E402

URI_LIST = 0


def main(x: int, y: int, paths: list[str]) -> int:
    uris = [Gio.File.new_for_path(path).get_uri() for path in paths]
    window = Gtk.Window(title="drag source")
    window.set_default_size(160, 120)
    window.move(x, y)
    box = Gtk.EventBox()
    box.add(Gtk.Label(label="drag me"))
    box.drag_source_set(
        gi.repository.Gdk.ModifierType.BUTTON1_MASK, [], gi.repository.Gdk.DragAction.COPY
    )
    box.drag_source_add_uri_targets()

    def on_get(_widget, _context, data, _info, _time):
        data.set_uris(uris)

    box.connect("drag-data-get", on_get)
    window.add(box)
    window.connect("destroy", Gtk.main_quit)
    window.show_all()
    GLib.timeout_add(300, lambda: print("ready", flush=True) and False)
    Gtk.main()
    return 0


if __name__ == "__main__":
    sys.exit(main(int(sys.argv[1]), int(sys.argv[2]), sys.argv[3:]))
