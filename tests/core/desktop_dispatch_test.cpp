// The desktop's commands as the page calls them through the bridge.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/desktop_session.h"
#include "core/dispatch.h"
#include "recording_reply.h"

namespace {

using nlohmann::json;
using quillview::test_support::RecordingReply;

// Writes down what the session asks of the shell. stop_watching and settle_at do nothing because
// no test here looks at them.
class DesktopShellStub : public quillview::DesktopShell {
 public:
  void start_watching(const std::string& path) override { watched.push_back(path); }
  void stop_watching(const std::string&) override {}
  void settle_at(quillview::SteadyTime) override {}
  void set_zoom_level(double level) override { zoom = level; }
  void toggle_full_screen() override { ++toggles; }
  void print_error_line(const std::string& line) override { lines.push_back(line); }

  std::vector<std::string> watched, lines;
  // Empty until a level is set, so a test can tell that no call came.
  std::optional<double> zoom;
  int toggles = 0;
};

// Has a session to offer, which is what the desktop commands need from a host. The other services
// are inert, except that exit_app must throw because a [[noreturn]] function may not return.
class HostWithDesktop : public quillview::HostServices {
 public:
  std::optional<std::string> executable_directory() override { return std::nullopt; }
  [[noreturn]] void exit_app() override { throw std::logic_error("not called"); }
  void choose_path(const quillview::FileDialogOptions&, quillview::ReplyPtr) override {}
  void run_in_background(std::function<void()>, std::function<void()>) override {}
  void open_with_system(const std::string&, quillview::ReplyPtr) override {}
  quillview::DesktopSession* desktop_session() override { return &session; }

  // Must stay above session: members are built in order of declaration, and the session is built
  // from the shell.
  DesktopShellStub shell;
  quillview::DesktopSession session{shell};
};

// Hands back the reply itself, not a copy of its answers, so that a test can look again after a
// command that was left waiting gets its answer.
std::shared_ptr<RecordingReply> call(HostWithDesktop& host, std::string_view name, std::string_view args) {
  auto reply = std::make_shared<RecordingReply>();
  quillview::dispatch(host, name, args, reply);
  return reply;
}

TEST(DesktopDispatch, CommandsReachTheSessionAndAnswerNull) {
  HostWithDesktop host;
  // Comparing the whole list shows that the command answered exactly once, with null.
  EXPECT_EQ(call(host, "watch_documents", R"({"paths":["/a.md"]})")->resolved, std::vector<json>{nullptr});
  EXPECT_EQ(host.shell.watched, std::vector<std::string>{"/a.md"});
  EXPECT_EQ(call(host, "set_zoom_level", R"({"level":1.5})")->resolved, std::vector<json>{nullptr});
  EXPECT_EQ(host.shell.zoom, 1.5);
  call(host, "toggle_full_screen", "{}");
  EXPECT_EQ(host.shell.toggles, 1);
  call(host, "report_open_failure", R"({"path":"/a.md","error":"gone"})");
  EXPECT_EQ(host.shell.lines, std::vector<std::string>{"quillview: /a.md: gone"});
}

TEST(DesktopDispatch, TakingEventsWaitsUntilThereAreSome) {
  HostWithDesktop host;
  const auto reply = call(host, "take_host_events", "{}");
  EXPECT_TRUE(reply->resolved.empty());
  // The call made above is still waiting, so these documents go straight into its reply with no
  // second call.
  host.session.open_documents({"/b.md"});
  EXPECT_EQ(reply->resolved, std::vector<json>{json::parse(R"([{"open":"/b.md"}])")});
}

TEST(DesktopDispatch, MalformedArgumentsAreRefusedBeforeTheSessionSeesThem) {
  struct Case {
    const char* name;
    const char* args;
    const char* error;
  };
  for (
      const Case& c : {
          Case{
              "watch_documents", R"({"paths":"/a.md"})",
              "invalid args `paths` for command `watch_documents`: invalid type: expected a list of strings"},
          Case{
              "watch_documents", R"({"paths":["/a.md",3]})",
              "invalid args `paths` for command `watch_documents`: invalid type: expected a list of strings"},
          Case{"set_zoom_level", R"({"level":"2"})",
               "invalid args `level` for command `set_zoom_level`: invalid type: expected a number"},
          Case{"report_open_failure", R"({"path":"/a.md"})",
               "invalid args `error` for command `report_open_failure`: command report_open_failure missing "
               "required key error"},
      }) {
    // A new host for each case keeps one case's records out of the next one's checks.
    HostWithDesktop host;
    const auto reply = call(host, c.name, c.args);
    EXPECT_EQ(reply->rejected, std::vector<std::string>{c.error}) << c.name << " " << c.args;
    // The second case has a good path ahead of the number 3, so an empty list here shows that all
    // paths are checked before the first one is watched.
    EXPECT_TRUE(host.shell.watched.empty());
    EXPECT_FALSE(host.shell.zoom.has_value());
    EXPECT_TRUE(host.shell.lines.empty());
  }
}

}  // namespace
