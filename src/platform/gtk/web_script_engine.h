#pragma once

namespace quillview {

// Chooses how the web processes' script engine compiles, before any web view
// exists (they inherit the environment). A large document is parsed by
// several short-lived workers at once, and each compiles the parser anew in
// its own engine: the engine's highest optimizing tier cost them more time
// compiling than its faster code saved, and the memory of its compilations
// on top. A value the user has set stands.
void choose_script_tiers();

}  // namespace quillview
