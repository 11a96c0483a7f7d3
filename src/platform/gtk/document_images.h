#pragma once

#include <webkit2/webkit2.h>

namespace quillview {

// Where the page asks for a picture beside a document: this prefix, then the
// picture's absolute path, percent-encoded.
inline constexpr char kDocumentImagePath[] = "/.image/";

// Answers a request for a picture under kDocumentImagePath. The file is read
// on a worker thread, so that nothing the path names can hold the window;
// anything that is not a picture answers an error, which shows the image's
// alternative text.
void serve_document_image(WebKitURISchemeRequest* request, const char* request_path);

}  // namespace quillview
