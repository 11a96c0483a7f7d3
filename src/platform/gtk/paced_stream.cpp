/*
 * Hands out bytes held in memory as a GInputStream whose asynchronous reads leave the main loop
 * time to draw. Both read paths go through copy_next, which advances one shared offset, so each
 * continues where the other stopped. The asynchronous path also counts what it delivers and, once
 * a burst is full, leaves the completion of that read to a timer. Offset and counter have no lock.
 */
#include "platform/gtk/paced_stream.h"

#include <algorithm>
#include <cstring>

namespace {

// Measured with a 20 MB text: with these, no frame of the page waits longer
// than about 160 ms while the text arrives, and it arrives no later.
constexpr gsize kBurstBytes = 512 * 1024;
constexpr guint kPauseMs = 10;

struct PacedStream {
  GInputStream parent;
  GBytes* bytes;
  gsize offset;
  // Counts asynchronous reads only; synchronous ones neither add to it nor pause.
  gsize since_pause;
};

struct PacedStreamClass {
  GInputStreamClass parent_class;
};

G_DEFINE_TYPE(PacedStream, paced_stream, G_TYPE_INPUT_STREAM)

PacedStream* as_paced(GInputStream* stream) { return reinterpret_cast<PacedStream*>(stream); }

gsize copy_next(PacedStream* self, void* buffer, gsize count) {
  gsize size = 0;
  const auto* data = static_cast<const char*>(g_bytes_get_data(self->bytes, &size));
  // At the end this gives 0, which stream readers take as the end: 20 bytes read 8 at a time come
  // as 8, 8, 4, then 0. Empty bytes may have a null data pointer, hence the check before the copy.
  const gsize taken = std::min(count, size - self->offset);
  if (taken > 0) std::memcpy(buffer, data + self->offset, taken);
  self->offset += taken;
  return taken;
}

gssize paced_stream_read(GInputStream* stream, void* buffer, gsize count, GCancellable*, GError**) {
  return static_cast<gssize>(copy_next(as_paced(stream), buffer, count));
}

// Carries the task's reference to the timer. The bytes are already in the caller's buffer, so only
// their count waits.
struct DelayedRead {
  GTask* task;
  gssize taken;
};

gboolean finish_delayed_read(gpointer data) {
  auto* read = static_cast<DelayedRead*>(data);
  g_task_return_int(read->task, read->taken);
  g_object_unref(read->task);
  delete read;
  return G_SOURCE_REMOVE;
}

void paced_stream_read_async(GInputStream* stream, void* buffer, gsize count, int, GCancellable* cancellable,
                             GAsyncReadyCallback callback, gpointer user_data) {
  GTask* task = g_task_new(stream, cancellable, callback, user_data);
  g_task_set_source_tag(task, reinterpret_cast<gpointer>(paced_stream_read_async));
  // A task returned in the iteration that made it completes from an idle
  // source of the task's priority: that is where the loop gets to draw.
  g_task_set_priority(task, G_PRIORITY_DEFAULT_IDLE);
  GError* error = nullptr;
  if (g_cancellable_set_error_if_cancelled(cancellable, &error)) {
    g_task_return_error(task, error);
    g_object_unref(task);
    return;
  }
  PacedStream* self = as_paced(stream);
  const auto taken = static_cast<gssize>(copy_next(self, buffer, count));
  self->since_pause += static_cast<gsize>(taken);
  // With reads of 8 KB, the 64th brings the count to 524288 and completes 10 ms later. The read
  // that reports the end adds 0 to a count below the limit, so it is never held back.
  if (self->since_pause >= kBurstBytes) {
    self->since_pause = 0;
    g_timeout_add(kPauseMs, finish_delayed_read, new DelayedRead{task, taken});
    return;
  }
  g_task_return_int(task, taken);
  g_object_unref(task);
}

gssize paced_stream_read_finish(GInputStream*, GAsyncResult* result, GError** error) {
  return g_task_propagate_int(G_TASK(result), error);
}

void paced_stream_finalize(GObject* object) {
  g_bytes_unref(reinterpret_cast<PacedStream*>(object)->bytes);
  G_OBJECT_CLASS(paced_stream_parent_class)->finalize(object);
}

void paced_stream_class_init(PacedStreamClass* klass) {
  G_OBJECT_CLASS(klass)->finalize = paced_stream_finalize;
  GInputStreamClass* stream_class = G_INPUT_STREAM_CLASS(klass);
  stream_class->read_fn = paced_stream_read;
  stream_class->read_async = paced_stream_read_async;
  stream_class->read_finish = paced_stream_read_finish;
}

void paced_stream_init(PacedStream* self) {
  self->bytes = nullptr;
  self->offset = 0;
  self->since_pause = 0;
}

}  // namespace

namespace quillview {

GInputStream* paced_stream_new(GBytes* bytes) {
  auto* stream = static_cast<PacedStream*>(g_object_new(paced_stream_get_type(), nullptr));
  stream->bytes = g_bytes_ref(bytes);
  return G_INPUT_STREAM(stream);
}

}  // namespace quillview
