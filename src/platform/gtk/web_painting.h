#pragma once

#include <webkit2/webkit2.h>

namespace quillview {

enum class WebPainting {
  // A GPU is there, or the user has chosen: the engine's own choice stands.
  engine_choice,
  // No GPU: paint on the processor and put the frames together there too.
  processor_only,
};

// Chooses how the web view paints, before any web view exists. Without a GPU
// that the program can reach, the engine's GPU painting runs on a software
// OpenGL driver that competes with the page for the processor and compiles
// each new kind of drawing on first use (the first drop-down shadow held the
// window for up to a second); painting on the processor is far quicker there.
WebPainting choose_web_painting();

// Applies the choice to the view before it loads anything. Without a GPU the
// engine would still put its layers together through the software OpenGL
// driver, whose threads took up to half a core while a long document came in
// or was scrolled through, and whose buffers added to every process's memory.
void apply_web_painting(WebKitWebView* web_view, WebPainting painting);

}  // namespace quillview
