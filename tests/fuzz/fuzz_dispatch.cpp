// The command bridge with any command name and any arguments. Input: the
// command name up to the first LF, then the arguments' JSON text. Every call
// is answered exactly once, and only the command named reaches the host.
// Paths of the file commands are confined to a private sandbox folder first.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/dispatch.h"
#include "core/opener_policy.h"
#include "core/welcome.h"
#include "fuzz_check.h"
#include "recording_reply.h"
#include "sandbox_folder.h"
#include "utf8_oracle.h"

namespace {

using nlohmann::json;
using quillview::FileDialogOptions;
using quillview::ReplyPtr;
using quillview::test_support::ExitRequested;
using quillview::test_support::RecordingReply;

class RecordingHost : public quillview::HostServices {
 public:
  std::optional<std::string> executable_directory() override { return "/opt/quillview"; }

  [[noreturn]] void exit_app() override {
    ++exit_calls;
    throw ExitRequested();
  }

  void choose_path(const FileDialogOptions&, ReplyPtr reply) override {
    ++dialog_calls;
    reply->resolve(nullptr);
  }

  void run_in_background(std::function<void()> work, std::function<void()> finish) override {
    work();
    finish();
  }

  void open_with_system(const std::string& address, ReplyPtr reply) override {
    opened.push_back(address);
    reply->resolve(nullptr);
  }

  int exit_calls = 0;
  int dialog_calls = 0;
  std::vector<std::string> opened;
};

const quillview::fuzz::SandboxFolder& sandbox() {
  static const quillview::fuzz::SandboxFolder folder;
  return folder;
}

bool touches_files(std::string_view command) {
  return command == "read_md_file" || command == "get_file_list";
}

// The bridge parses the same text the same way, so arguments that do not
// parse here, or have no text `path`, are refused there before any file work.
std::string confined_arguments(std::string_view command, std::string_view args_json) {
  if (!touches_files(command)) return std::string(args_json);
  json args = json::parse(args_json, nullptr, /*allow_exceptions=*/false);
  if (args.is_discarded() || !args.is_object()) return std::string(args_json);
  const auto path = args.find("path");
  if (path == args.end() || !path->is_string()) return std::string(args_json);
  *path = sandbox().confine(path->get<std::string>());
  return args.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Answers travel back to the page as JSON, so they must serialise as they are.
bool serialises(const json& value) {
  try {
    (void)value.dump();
    return true;
  } catch (const json::exception&) {
    return false;
  }
}

void check_answer(std::string_view command, const json& value) {
  FUZZ_REQUIRE(serialises(value));
  if (command == "read_md_file") {
    FUZZ_REQUIRE(value.is_string());
    FUZZ_REQUIRE(quillview::fuzz::is_well_formed_utf8(value.get<std::string>()));
  } else if (command == "get_file_list") {
    FUZZ_REQUIRE(value.is_array());
    for (const json& path : value) {
      FUZZ_REQUIRE(path.is_string() && path.get<std::string>().starts_with(sandbox().root() + "/"));
    }
  } else if (command == "get_sample_path") {
    FUZZ_REQUIRE(value == quillview::welcome_file_path("/opt/quillview"));
  } else {
    FUZZ_REQUIRE(value.is_null());
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  (void)sandbox();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t line_end = input.find('\n');
  const std::string_view command = input.substr(0, line_end);
  const std::string_view raw_args = line_end == std::string_view::npos ? "{}" : input.substr(line_end + 1);
  const std::string args = confined_arguments(command, raw_args);

  RecordingHost host;
  auto reply = std::make_shared<RecordingReply>();
  quillview::dispatch(host, command, args, reply);

  FUZZ_REQUIRE(reply->resolved.size() + reply->rejected.size() == 1);
  if (!reply->resolved.empty()) check_answer(command, reply->resolved[0]);
  // Refusals quote the command and its arguments; with a text name they stay text.
  if (quillview::fuzz::is_well_formed_utf8(command)) {
    for (const std::string& error : reply->rejected)
      FUZZ_REQUIRE(quillview::fuzz::is_well_formed_utf8(error));
  }
  FUZZ_REQUIRE(host.exit_calls == 0 || command == "exit_app");
  FUZZ_REQUIRE(host.dialog_calls == 0 || command == "dialog_open");
  FUZZ_REQUIRE(host.opened.empty() || command == "opener_open");
  for (const std::string& address : host.opened) FUZZ_REQUIRE(quillview::is_admitted_address(address));
  return 0;
}
