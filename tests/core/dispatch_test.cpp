/*
 * Calls dispatch with a command name and JSON text, then reads the outcome from a RecordingReply
 * and from what FakeHost wrote down. FakeHost takes the place of dialogs, the system opener, exit
 * and background threads. It queues background work until a test runs it, so the call helper
 * empties that queue before it returns the answer; tests that care about the time between call and
 * answer use dispatch directly. Refusals share one table, while single commands have their own
 * tests, some with real files in a ScratchFolder.
 */
#include "core/dispatch.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/welcome.h"
#include "recording_reply.h"
#include "scratch_folder.h"

namespace {

using nlohmann::json;
using quillview::FileDialogOptions;
using quillview::ReplyPtr;
using quillview::test_support::ExitRequested;
using quillview::test_support::RecordingReply;
using quillview::test_support::ScratchFolder;

// Each service either records its call or gives the answer a test has set beforehand. It does not
// override desktop_session, so desktop commands meet a host without a desktop, which one refusal
// case relies on.
class FakeHost : public quillview::HostServices {
 public:
  std::optional<std::string> executable_directory() override { return directory; }

  [[noreturn]] void exit_app() override {
    ++exit_calls;
    // The function may not return, so an exception is the way back into the test.
    throw ExitRequested();
  }

  void choose_path(const FileDialogOptions& options, ReplyPtr reply) override {
    // Thrown before the request is recorded and before the reply is used, so the answer to such a
    // call has to come from dispatch.
    if (dialog_failure) throw std::runtime_error(*dialog_failure);
    dialog_requests.push_back(options);
    reply->resolve(dialog_answer);
  }

  // Kept until the test runs it, as a real host's thread would run it later.
  void run_in_background(std::function<void()> work, std::function<void()> finish) override {
    background.push_back({std::move(work), std::move(finish)});
  }

  void open_with_system(const std::string& address, ReplyPtr reply) override {
    opened.push_back(address);
    // Answers at once with null, which is what the opener tests then expect from the command.
    reply->resolve(nullptr);
  }

  void finish_background_work() {
    // Empties the queue before running anything. Work that queues more work then adds to a fresh
    // list and not to the one being walked; it waits for the next call of this method.
    for (auto& [work, finish] : std::exchange(background, {})) {
      work();
      finish();
    }
  }

  // Pairs of the work and the step that finishes it, in the order they were queued.
  std::vector<std::pair<std::function<void()>, std::function<void()>>> background;

  // Empty stands for a host that cannot tell where its executable is.
  std::optional<std::string> directory;
  // What choose_path resolves with: a path, or null when nothing was chosen.
  json dialog_answer = nullptr;
  std::optional<std::string> dialog_failure;
  int exit_calls = 0;
  std::vector<FileDialogOptions> dialog_requests;
  std::vector<std::string> opened;
};

// Copies of what the reply held after the background work was done. Both are lists, so a second
// answer or an answer of both kinds would show.
struct Answer {
  std::vector<json> resolved;
  std::vector<std::string> rejected;
};

// Runs a command to its end. Without finish_background_work the file commands would come back with
// no answer, since they leave their reading to the host's background.
Answer call(FakeHost& host, std::string_view name, std::string_view args) {
  auto reply = std::make_shared<RecordingReply>();
  quillview::dispatch(host, name, args, reply);
  // Does nothing for commands that queued no work.
  host.finish_background_work();
  return {reply->resolved, reply->rejected};
}

struct RefusalCase {
  // Used as the test's name, so it holds only letters and digits and must differ in each case.
  std::string label;
  std::string name;
  std::string args;
  std::string error;
};

// Names the case instead of dumping its bytes in test listings.
void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.label; }

// One test per row, each with its own FakeHost.
class DispatchRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

// A refused command must give exactly one rejection with the exact text, and leave no dialog
// request, no opened address and no exit behind.
TEST_P(DispatchRefusalTest, RejectsWithoutTouchingTheHost) {
  const RefusalCase& c = GetParam();
  FakeHost host;
  const Answer answer = call(host, c.name, c.args);
  EXPECT_TRUE(answer.resolved.empty());
  // Stops the test here when there is no rejection, because the next line reads the first one.
  ASSERT_EQ(answer.rejected.size(), 1u);
  EXPECT_EQ(answer.rejected[0], c.error);
  EXPECT_TRUE(host.dialog_requests.empty());
  EXPECT_TRUE(host.opened.empty());
  EXPECT_EQ(host.exit_calls, 0);
}

// The common start of the errors about dialog options; each case adds its own ending.
const std::string kBadOptions = "invalid args `options` for command `dialog_open`: ";

// The rows go from the command name to the arguments as a whole and on to single values. Arguments
// must be a JSON object even for get_sample_path, which uses none of them, and an empty text
// counts as invalid JSON, not as no arguments. Names and schemes are compared with case, so
// Read_Md_File, Path and HTTPS are refused. The javascript row needs the json delimiter because
// its text contains a parenthesis followed by a quote, which would end a plain raw string.
INSTANTIATE_TEST_SUITE_P(
    Cases, DispatchRefusalTest,
    ::testing::Values(
        RefusalCase{"UnknownCommand", "delete_file", R"({"path":"/tmp/x"})", "unknown command: delete_file"},
        RefusalCase{"CommandNameIsCaseSensitive", "Read_Md_File", R"({"path":"a"})",
                    "unknown command: Read_Md_File"},
        RefusalCase{"EmptyCommandName", "", "{}", "unknown command: "},
        RefusalCase{"DesktopCommandOfAHostWithoutDesktop", "watch_documents", R"({"paths":[]})",
                    "command `watch_documents` needs a desktop, which this host lacks"},
        RefusalCase{
            "MissingPath", "read_md_file", "{}",
            "invalid args `path` for command `read_md_file`: command read_md_file missing required key path"},
        RefusalCase{"ArgumentNamesAreCaseSensitive", "get_file_list", R"({"Path":"/"})",
                    "invalid args `path` for command `get_file_list`: command get_file_list missing required "
                    "key path"},
        RefusalCase{"NumberPath", "read_md_file", R"({"path":5})",
                    "invalid args `path` for command `read_md_file`: invalid type: expected a string"},
        RefusalCase{"NullPath", "get_file_list", R"({"path":null})",
                    "invalid args `path` for command `get_file_list`: invalid type: expected a string"},
        RefusalCase{"ListPath", "get_file_list", R"({"path":["/tmp"]})",
                    "invalid args `path` for command `get_file_list`: invalid type: expected a string"},
        RefusalCase{"ArgsNotAnObject", "read_md_file", R"(["/tmp/a.md"])",
                    "invalid args for command `read_md_file`: expected an object of named arguments"},
        RefusalCase{"ArgsNotAnObjectEvenWhenIgnored", "get_sample_path", "null",
                    "invalid args for command `get_sample_path`: expected an object of named arguments"},
        RefusalCase{"InvalidJson", "read_md_file", R"({"path":)",
                    "invalid args for command `read_md_file`: the arguments are not valid JSON"},
        RefusalCase{"EmptyArgs", "exit_app", "",
                    "invalid args for command `exit_app`: the arguments are not valid JSON"},
        RefusalCase{"MissingOptions", "dialog_open", "{}",
                    kBadOptions + "command dialog_open missing required key options"},
        RefusalCase{"OptionsNotAnObject", "dialog_open", R"({"options":true})",
                    kBadOptions + "invalid type: expected an object"},
        RefusalCase{"MultipleNotABoolean", "dialog_open", R"({"options":{"multiple":"yes"}})",
                    kBadOptions + "invalid type for `multiple`: expected a boolean"},
        RefusalCase{"DirectoryNotABoolean", "dialog_open", R"({"options":{"directory":1}})",
                    kBadOptions + "invalid type for `directory`: expected a boolean"},
        RefusalCase{"FiltersNotAList", "dialog_open", R"({"options":{"filters":{}}})",
                    kBadOptions + "invalid type for `filters`: expected a list"},
        RefusalCase{"FilterNotAnObject", "dialog_open", R"({"options":{"filters":["md"]}})",
                    kBadOptions + "invalid type for a filter: expected an object"},
        RefusalCase{"FilterWithoutName", "dialog_open", R"({"options":{"filters":[{"extensions":["md"]}]}})",
                    kBadOptions + "a filter is missing the required key name"},
        RefusalCase{"FilterWithoutExtensions", "dialog_open",
                    R"({"options":{"filters":[{"name":"Markdown"}]}})",
                    kBadOptions + "a filter is missing the required key extensions"},
        RefusalCase{"FilterNameNotAText", "dialog_open",
                    R"({"options":{"filters":[{"name":1,"extensions":["md"]}]}})",
                    kBadOptions + "invalid type for a filter's `name`: expected a string"},
        RefusalCase{"ExtensionNotAText", "dialog_open",
                    R"({"options":{"filters":[{"name":"Markdown","extensions":["md",3]}]}})",
                    kBadOptions + "invalid type for a filter's `extensions`: expected a list of strings"},
        RefusalCase{
            "MissingUrl", "opener_open", "{}",
            "invalid args `url` for command `opener_open`: command opener_open missing required key url"},
        RefusalCase{"UrlNotAText", "opener_open", R"({"url":{}})",
                    "invalid args `url` for command `opener_open`: invalid type: expected a string"},
        RefusalCase{"RefusedAddress", "opener_open", R"json({"url":"javascript:alert(1)"})json",
                    "the address is not allowed to be opened: javascript:alert(1)"},
        RefusalCase{"RefusedCapitalisedScheme", "opener_open", R"({"url":"HTTPS://example.com"})",
                    "the address is not allowed to be opened: HTTPS://example.com"}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return info.param.label; });

TEST(Dispatch, ReadMdFileResolvesWithTheText) {
  ScratchFolder folder;
  // The byte order mark and the CRLF must come back as they are: the text is passed on without
  // trimming or line end conversion.
  const std::string path = folder.write("doc.md", "\xEF\xBB\xBF# Judul\r\n");
  FakeHost host;
  // The additional argument extra is ignored, not refused.
  const Answer answer = call(host, "read_md_file", json{{"path", path}, {"extra", 1}}.dump());
  ASSERT_EQ(answer.resolved.size(), 1u);
  EXPECT_TRUE(answer.rejected.empty());
  EXPECT_EQ(answer.resolved[0], json("\xEF\xBB\xBF# Judul\r\n"));
}

// Takes the two halves of a background job apart to see which one answers.
TEST(Dispatch, FileCommandsAnswerOnceTheirBackgroundWorkIsDone) {
  ScratchFolder folder;
  const std::string path = folder.write("doc.md", "old");
  FakeHost host;
  for (const auto& [name, path_argument] :
       {std::pair{"read_md_file", path}, {"get_file_list", folder.path()}}) {
    SCOPED_TRACE(name);
    auto reply = std::make_shared<RecordingReply>();
    // Not through the call helper, which would run the queued work before the test could look.
    quillview::dispatch(host, name, json{{"path", path_argument}}.dump(), reply);
    ASSERT_EQ(host.background.size(), 1u);
    // Takes the job out of the host, so that the next round again finds exactly one.
    auto [work, finish] = std::exchange(host.background, {})[0];
    work();
    // The work alone must leave the reply untouched; only the finishing step may answer.
    EXPECT_TRUE(reply->resolved.empty() && reply->rejected.empty());
    finish();
    EXPECT_EQ(reply->resolved.size(), 1u);
  }

  // The file is read when the work runs, not when the call came.
  auto reply = std::make_shared<RecordingReply>();
  quillview::dispatch(host, "read_md_file", json{{"path", path}}.dump(), reply);
  // Rewritten after the call but before the work runs, so an early read would answer with old.
  folder.write("doc.md", "new");
  host.finish_background_work();
  EXPECT_EQ(reply->resolved, std::vector{json("new")});
}

TEST(Dispatch, CommandFailuresRejectWithTheirText) {
  ScratchFolder folder;
  FakeHost host;
  // The UTF-16 sample is built with an explicit length of 4 because its last byte is NUL, where a
  // plain literal would end. It fails as UTF-8 at its first byte, since FF never occurs there.
  const struct {
    std::string name;
    std::string path;
    std::string error;
  } cases[] = {
      {"read_md_file", folder.at("absent.md"), "No such file or directory (os error 2)"},
      {"read_md_file", folder.write("utf16.md", std::string("\xFF\xFE#\0", 4)),
       "stream did not contain valid UTF-8"},
      {"get_file_list", folder.at("absent"), "No such file or directory (os error 2)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name + " " + c.path);
    const Answer answer = call(host, c.name, json{{"path", c.path}}.dump());
    EXPECT_TRUE(answer.resolved.empty());
    EXPECT_EQ(answer.rejected, std::vector<std::string>{c.error});
  }
}

// A.MD counts as Markdown in spite of its capitals and c.txt is left out. The answer has full
// paths, with A.MD ahead of b.md.
TEST(Dispatch, GetFileListResolvesWithSortedPaths) {
  ScratchFolder folder;
  for (const char* name : {"b.md", "A.MD", "c.txt"}) folder.write(name, "");
  FakeHost host;
  const Answer answer = call(host, "get_file_list", json{{"path", folder.path()}}.dump());
  ASSERT_EQ(answer.resolved.size(), 1u);
  EXPECT_EQ(answer.resolved[0], json::array({folder.at("A.MD"), folder.at("b.md")}));

  // A folder without matches resolves with an empty list, neither null nor a rejection.
  ScratchFolder empty;
  EXPECT_EQ(call(host, "get_file_list", json{{"path", empty.path()}}.dump()).resolved,
            std::vector{json::array()});
}

TEST(Dispatch, GetSamplePathIgnoresArgumentsAndWritesNothing) {
  ScratchFolder folder;
  // A folder with or without a final slash gives the same path, with no doubled slash, and an
  // unknown folder gives a path relative to the current one.
  const struct {
    std::optional<std::string> directory;
    std::string expected;
  } cases[] = {
      {folder.path(), folder.at("SELAMAT_DATANG.md")},
      {folder.path() + "/", folder.at("SELAMAT_DATANG.md")},
      {std::nullopt, "./SELAMAT_DATANG.md"},
  };
  for (const auto& c : cases) {
    FakeHost host;
    host.directory = c.directory;
    // The number 42 as path would be refused by read_md_file; here it is never looked at.
    const Answer answer = call(host, "get_sample_path", R"({"path":42,"anything":[1,2]})");
    EXPECT_EQ(answer.resolved, std::vector{json(c.expected)});
    EXPECT_TRUE(answer.rejected.empty());
  }
  // The path is answered although no such file exists, and asking for it must not create one.
  EXPECT_FALSE(std::filesystem::exists(folder.at("SELAMAT_DATANG.md")));
}

TEST(Dispatch, ExitAppEndsWithoutAnswer) {
  FakeHost host;
  auto reply = std::make_shared<RecordingReply>();
  // The fake's exit_app leaves by throwing ExitRequested. Dispatch has to return normally all the
  // same, since an exception that got out would fail the test.
  quillview::dispatch(host, "exit_app", R"({"ignored":true})", reply);
  EXPECT_EQ(host.exit_calls, 1);
  EXPECT_TRUE(reply->resolved.empty());
}

TEST(Dispatch, DialogOpenPassesParsedOptions) {
  FakeHost host;
  host.dialog_answer = "/home/ani/catatan.md";
  // The two raw strings join into one JSON text. The null title does no harm, and the extensions
  // keep their order and their case, so md and MD both arrive.
  const Answer answer = call(host, "dialog_open",
                             R"({"options":{"multiple":false,"title":null,"filters":[)"
                             R"({"name":"Markdown","extensions":["md","MD","markdown","MARKDOWN"]}]}})");
  EXPECT_EQ(answer.resolved, std::vector{json("/home/ani/catatan.md")});
  ASSERT_EQ(host.dialog_requests.size(), 1u);
  // A reference into dialog_requests. The second dialog call below adds to that vector and may
  // move its elements, so this must not be used after it.
  const FileDialogOptions& file = host.dialog_requests[0];
  EXPECT_FALSE(file.directory);
  EXPECT_FALSE(file.multiple);
  ASSERT_EQ(file.filters.size(), 1u);
  EXPECT_EQ(file.filters[0].name, "Markdown");
  EXPECT_EQ(file.filters[0].extensions, (std::vector<std::string>{"md", "MD", "markdown", "MARKDOWN"}));

  host.dialog_answer = nullptr;
  // A null multiple counts as false, unlike the text "yes", which is refused. Missing filters give
  // an empty list.
  const Answer folder = call(host, "dialog_open", R"({"options":{"directory":true,"multiple":null}})");
  // No choice is an ordinary answer of null, not a rejection.
  EXPECT_EQ(folder.resolved, std::vector{json(nullptr)});
  ASSERT_EQ(host.dialog_requests.size(), 2u);
  EXPECT_TRUE(host.dialog_requests[1].directory);
  EXPECT_FALSE(host.dialog_requests[1].multiple);
  EXPECT_TRUE(host.dialog_requests[1].filters.empty());
}

TEST(Dispatch, HostExceptionsBecomeRejections) {
  FakeHost host;
  // The text of the exception becomes the single rejection, word for word.
  host.dialog_failure = "no display";
  const Answer answer = call(host, "dialog_open", R"({"options":{}})");
  EXPECT_TRUE(answer.resolved.empty());
  EXPECT_EQ(answer.rejected, std::vector<std::string>{"no display"});
}

TEST(Dispatch, OpenerOpenHandsAdmittedAddressesToTheSystem) {
  // Shared by all rounds, so opened collects the three addresses in order, unchanged.
  FakeHost host;
  for (const char* url : {"https://github.com/corvexlab/quillview", "mailto:ani@example.com", "tel:0812"}) {
    const Answer answer = call(host, "opener_open", json{{"url", url}}.dump());
    EXPECT_EQ(answer.resolved, std::vector{json(nullptr)}) << url;
  }
  EXPECT_EQ(host.opened, (std::vector<std::string>{"https://github.com/corvexlab/quillview",
                                                   "mailto:ani@example.com", "tel:0812"}));
}

}  // namespace
