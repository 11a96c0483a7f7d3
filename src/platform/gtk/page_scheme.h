#pragma once

#include <webkit2/webkit2.h>

#include "core/held_answers.h"

namespace quillview {

// Where the page fetches a held answer: this prefix, then its token.
inline constexpr char kHeldAnswerPath[] = "/.answer/";

// Long bridge answers waiting to be fetched under kHeldAnswerPath.
HeldAnswers& held_answers();

// Serves the page stored in the executable under quillview://app/ and gives
// that scheme what module scripts, fetch and local storage need: a secure,
// CORS-enabled origin.
void register_page_scheme(WebKitWebContext* context);

}  // namespace quillview
