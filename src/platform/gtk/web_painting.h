#pragma once

namespace quillview {

// Chooses how the web view paints, before any web view exists. Without a GPU
// that the program can reach, the engine's GPU painting runs on a software
// OpenGL driver that competes with the page for the processor and compiles
// each new kind of drawing on first use (the first drop-down shadow held the
// window for up to a second); painting on the processor is far quicker there.
// With a GPU, or when the user has chosen, the engine's own choice stands.
void choose_web_painting();

}  // namespace quillview
