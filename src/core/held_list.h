#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace quillview {

// A long list of texts (a large folder's paths) is held like a long text and
// fetched by the page, which takes it in piece by piece as it arrives rather
// than parsing one message of megabytes in a single go. The held form is each
// text followed by a NUL, a character that no file name contains.
//
// The held form of `value`, when it is a list of texts long enough to be
// better fetched than sent; nullopt for anything else, and for a list with a
// NUL inside a text, which could not be told apart from the next one.
std::optional<std::string> held_list_text(const nlohmann::json& value);

}  // namespace quillview
