/*
 * Drives a DesktopSession from both sides: the tests play the desktop that reports documents, file
 * changes and page loads, and take() plays the page that asks for events. Queued events answer the
 * next call at once, and a call that finds none waits for later ones. FakeShell records what the
 * session asks for in return. Times are passed in as arguments, so no test sleeps.
 */
#include "core/desktop_session.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "recording_reply.h"

namespace {

using nlohmann::json;
using quillview::DesktopSession;
using quillview::SteadyTime;
using quillview::test_support::RecordingReply;
using namespace std::chrono_literals;

// Records calls without acting on them. The optional fields stay empty until their first call,
// which tells no call from a call with some value.
class FakeShell : public quillview::DesktopShell {
 public:
  void start_watching(const std::string& path) override { started.push_back(path); }
  void stop_watching(const std::string& path) override { stopped.push_back(path); }
  void settle_at(SteadyTime when) override { settle_time = when; }
  void set_zoom_level(double level) override { zoom = level; }
  void toggle_full_screen() override { ++full_screen_toggles; }
  void print_error_line(const std::string& line) override { error_lines.push_back(line); }

  std::vector<std::string> started, stopped, error_lines;
  std::optional<SteadyTime> settle_time;
  std::optional<double> zoom;
  int full_screen_toggles = 0;
};

class DesktopSessionTest : public ::testing::Test {
 protected:
  // The events the page gets when it next asks, or nothing while it waits.
  std::optional<json> take() {
    auto reply = std::make_shared<RecordingReply>();
    session.take_events(reply);
    // Kept even when nothing came, so that a test can see later whether the waiting call was
    // answered or refused.
    last_reply = reply;
    if (reply->resolved.empty()) return std::nullopt;
    return reply->resolved.front();
  }

  // Declared before session, which is built from it.
  FakeShell shell;
  DesktopSession session{shell};
  std::shared_ptr<RecordingReply> last_reply;
  const SteadyTime start{};
};

TEST_F(DesktopSessionTest, DocumentsNamedTogetherReachThePageInOneAnswerInTheirOrder) {
  session.open_documents({"/a.md", "/b.md"});
  session.list_folder("/notes");
  EXPECT_EQ(take(), json::parse(R"([{"open":"/a.md"},{"open":"/b.md"},{"folder":"/notes"}])"));
  EXPECT_EQ(take(), std::nullopt) << "nothing is answered twice";
}

TEST_F(DesktopSessionTest, AWaitingCallIsAnsweredWhenEventsComeAndAnOlderOneIsRefused) {
  EXPECT_EQ(take(), std::nullopt);
  // The next take() replaces last_reply, so the first call's reply has to be saved here.
  auto older = last_reply;
  EXPECT_EQ(take(), std::nullopt);
  ASSERT_EQ(older->rejected.size(), 1u) << "a page that is gone must not get events";
  session.select_document_text();
  EXPECT_EQ(last_reply->resolved, std::vector<json>{json::parse(R"([{"select_document":true}])")});
}

TEST_F(DesktopSessionTest, OnlyTheOpenDocumentsAreWatchedAndAClosedOneIsLetGo) {
  // The path named twice starts one watch: the shell sees /a.md and /b.md once each.
  session.watch_documents({"/a.md", "/b.md", "/a.md"});
  EXPECT_EQ(shell.started, (std::vector<std::string>{"/a.md", "/b.md"}));
  session.watch_documents({"/b.md", "/c.md"});
  EXPECT_EQ(shell.stopped, std::vector<std::string>{"/a.md"});
  EXPECT_EQ(shell.started.back(), "/c.md");
  // Two watches from the first list and one for /c.md make three; /b.md is in both lists and keeps
  // its watch.
  EXPECT_EQ(shell.started.size(), 3u) << "a document watched already is not watched twice";
}

TEST_F(DesktopSessionTest, ABurstOfChangesIsToldOnceItHasSettled) {
  session.watch_documents({"/a.md"});
  session.file_changed("/a.md", start);
  session.file_changed("/a.md", start + 100ms);
  session.file_changed("/other.md", start + 100ms);
  ASSERT_TRUE(shell.settle_time.has_value());
  // The second change moves the deadline: it counts from start + 100ms, not from start.
  EXPECT_EQ(*shell.settle_time, start + 100ms + DesktopSession::kSettleTime);

  // One millisecond early, so the change is held back. The take() that follows leaves a call
  // waiting, and the second settle answers that call through last_reply.
  session.settle(start + 100ms + DesktopSession::kSettleTime - 1ms);
  EXPECT_EQ(take(), std::nullopt) << "not settled yet";
  session.settle(start + 100ms + DesktopSession::kSettleTime);
  EXPECT_EQ(last_reply->resolved, std::vector<json>{json::parse(R"([{"changed":"/a.md"}])")})
      << "one change, and none for a file that is not open";
}

TEST_F(DesktopSessionTest, AChangeOfADocumentClosedMeanwhileIsNotTold) {
  session.watch_documents({"/a.md"});
  session.file_changed("/a.md", start);
  // Closes the document while its change is still pending, before settle can report it.
  session.watch_documents({});
  session.settle(start + 1s);
  EXPECT_EQ(take(), std::nullopt);
}

TEST_F(DesktopSessionTest, ANewPageGetsTheDocumentsTheLastOneHadOpenBeforeAnythingElse) {
  session.watch_documents({"/welcome.md", "/a.md"});
  EXPECT_EQ(take(), std::nullopt);
  auto lost_page = last_reply;
  // Refuses the old page's waiting call and queues the documents it had open, which is why
  // /later.md, opened afterwards, comes last in the answer.
  session.page_loading();
  session.open_documents({"/later.md"});
  EXPECT_EQ(lost_page->rejected.size(), 1u);
  EXPECT_EQ(take(), json::parse(R"([{"open":"/welcome.md"},{"open":"/a.md"},{"open":"/later.md"}])"));
  // The old watches were let go as well, and no watch_documents call has followed to renew them.
  EXPECT_EQ(shell.stopped, (std::vector<std::string>{"/welcome.md", "/a.md"}));

  // With nothing watched since the last load, this one has no documents to queue.
  session.page_loading();
  EXPECT_EQ(take(), std::nullopt) << "the first load has nothing to bring back";
}

TEST_F(DesktopSessionTest, APageLostAgainStartsAfreshWhenTheDocumentsAreForgotten) {
  session.watch_documents({"/huge.md"});
  // Has to come before page_loading, which would otherwise queue /huge.md for the new page.
  session.forget_open_documents();
  session.page_loading();
  EXPECT_EQ(take(), std::nullopt);
}

TEST_F(DesktopSessionTest, ZoomIsKeptWithinTheLevelsTheViewCanShow) {
  // 1.25 passes unchanged, 0.01 is raised to the smallest level and 40 is lowered to the largest.
  for (const auto& [asked, applied] : std::vector<std::pair<double, double>>{
           {1.25, 1.25}, {0.01, DesktopSession::kSmallestZoom}, {40.0, DesktopSession::kLargestZoom}}) {
    session.set_zoom_level(asked);
    EXPECT_EQ(shell.zoom, applied) << asked;
  }
}

TEST(OpenFailureLine, NamesTheFileAndTheErrorWithoutControlCharacters) {
  EXPECT_EQ(quillview::open_failure_line("/a b.md", "No such file or directory (os error 2)"),
            "quillview: /a b.md: No such file or directory (os error 2)");
  // EF BF BD is U+FFFD in UTF-8, and each control character becomes one. Only the escape byte
  // goes; the [2J after it stays as plain text.
  EXPECT_EQ(quillview::open_failure_line("/x\x1b[2J\n.md", "bad\r"),
            "quillview: /x\xEF\xBF\xBD[2J\xEF\xBF\xBD.md: bad\xEF\xBF\xBD");
  // The literals are split because a hex escape takes in all hex digits that follow, so 31 would
  // join \x9B. The two bytes C2 9B are one character, U+009B, and give one replacement.
  EXPECT_EQ(quillview::open_failure_line("/\xC2\x9B"
                                         "31m\xC3\xA9.md",
                                         "e"),
            "quillview: /\xEF\xBF\xBD"
            "31m\xC3\xA9.md: e")
      << "a C1 control goes, a letter stays";
}

}  // namespace
