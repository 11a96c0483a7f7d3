/*
 * Sets an environment default; the final 0 keeps existing values.
 */
#include "platform/gtk/web_script_engine.h"

#include <cstdlib>

namespace quillview {

void choose_script_tiers() { setenv("JSC_useFTLJIT", "0", 0); }

}  // namespace quillview
