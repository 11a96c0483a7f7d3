#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <utility>

namespace quillview {

// Answers too long to travel well as a bridge message wait here until the
// page fetches them from the program's own address. Each is handed out once,
// under a token nobody can guess; when the page never comes for one, the
// oldest give way so that forgotten texts do not pile up.
class HeldAnswers {
 public:
  explicit HeldAnswers(std::size_t capacity = 4) : capacity_(capacity) {}

  // Keeps `text` and gives the token it can be fetched by.
  std::string hold(std::string text);

  // The text held under `token`, which is forgotten; nullopt for a token
  // that is unknown or already used.
  std::optional<std::string> take(const std::string& token);

  std::size_t size() const { return held_.size(); }

 private:
  std::size_t capacity_;
  std::deque<std::pair<std::string, std::string>> held_;
};

// Whether an answer of this many bytes is better fetched than sent.
inline constexpr std::size_t kHeldAnswerThreshold = 1024 * 1024;

}  // namespace quillview
