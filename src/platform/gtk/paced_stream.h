#pragma once

#include <gio/gio.h>

namespace quillview {

// A stream over bytes held in memory, for long answers served to the web view.
// The web view reads an answer 8 KB at a time, each read a message to the web
// process. A plain memory stream answers every read at once, so a text of
// many megabytes floods both main loops and the page paints no frame until
// its last byte is in (600 ms and more for 20 MB). This stream completes its
// reads at idle priority, so the window's own loop draws between them, and
// pauses briefly after each half megabyte, so that the page gets its frames
// while the text comes in. Takes its own reference to `bytes`.
GInputStream* paced_stream_new(GBytes* bytes);

}  // namespace quillview
