/*
 * Counts the processors in the calling thread's affinity mask, falls back to the online count, and
 * gives 1 when neither is positive.
 */
#include "platform/posix/processor_count.h"

#include <sched.h>
#include <unistd.h>

namespace quillview::os {

unsigned usable_processor_count() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
    const int count = CPU_COUNT(&allowed);
    if (count > 0) return static_cast<unsigned>(count);
  }
  const long online = sysconf(_SC_NPROCESSORS_ONLN);
  return online > 0 ? static_cast<unsigned>(online) : 1;
}

}  // namespace quillview::os
