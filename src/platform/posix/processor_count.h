#pragma once

namespace quillview::os {

// How many processors this process may run on: its affinity mask where the
// system has one, so that a program confined to some of the machine's cores
// does not plan for all of them. At least 1.
unsigned usable_processor_count();

}  // namespace quillview::os
