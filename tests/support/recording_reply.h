#pragma once

// Test doubles shared by the bridge's unit tests and its fuzzer.

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/host_services.h"

namespace quillview::test_support {

// Keeps every answer so a test can check that exactly one arrived.
class RecordingReply : public Reply {
 public:
  void resolve(nlohmann::json value) override { resolved.push_back(std::move(value)); }
  void reject(const std::string& error_text) override { rejected.push_back(error_text); }

  std::vector<nlohmann::json> resolved;
  std::vector<std::string> rejected;
};

// exit_app must not return; a fake host leaves by this exception instead of
// ending the test process.
struct ExitRequested : std::runtime_error {
  ExitRequested() : std::runtime_error("exit requested") {}
};

}  // namespace quillview::test_support
