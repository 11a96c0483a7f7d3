/*
 * Checks the text or the exact error text that read_md_file answers for regular files, special
 * files, badly encoded bytes and files over a length limit. Each ReadCase prepares something in a
 * ScratchFolder and gives its path; the read then runs on a thread of its own under a deadline,
 * because opening some special files can block. Further tests cover a file without read permission
 * and the limit on length, and these call the command directly. Alternative 0 of the Outcome is
 * the text and alternative 1 the error.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <thread>

#include "core/commands.h"
#include "scratch_folder.h"

namespace {

using quillview::Outcome;
using quillview::read_md_file;
using quillview::test_support::ScratchFolder;

constexpr std::string_view kNotRegularFile = "not a regular file: FIFOs, sockets and devices cannot be read";
constexpr std::string_view kInvalidUtf8 = "stream did not contain valid UTF-8";

struct ReadCase {
  std::string name;
  // Prepares what the command reads and answers its path.
  std::function<std::string(const ScratchFolder&)> prepare;
  // Picks the alternative that must come back: index 0 when true, index 1 when false.
  bool succeeds;
  std::string expected;  // the text, or the error text
};

// Names the case instead of dumping its bytes in test listings.
void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }

// Nothing ever opens this FIFO for writing, so a plain blocking open for reading would wait
// forever; that is the hang the deadline catches.
std::string make_fifo(const ScratchFolder& folder) {
  const std::string path = folder.at("pipe.md");
  if (::mkfifo(path.c_str(), 0644) != 0) throw std::runtime_error("mkfifo failed");
  return path;
}

std::string make_socket(const ScratchFolder& folder) {
  const std::string path = folder.at("socket.md");
  // Zeroed first because copy() below writes no ending NUL of its own.
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // Equal size is refused as well, since the path would fill the array and leave no room for the
  // NUL.
  if (path.size() >= sizeof address.sun_path) throw std::runtime_error("scratch path too long for a socket");
  path.copy(address.sun_path, path.size());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  // bind creates the socket file, which remains after the descriptor is closed. If socket()
  // failed, bind fails on the -1 and the check below reports it.
  const int bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  ::close(fd);
  if (bound != 0) throw std::runtime_error("bind failed");
  return path;
}

// Gives the same text on each call, as the case table calls it once for the file and once for the
// expectation. It stops at the first line that takes it to 7 bytes past 1 MiB or more.
std::string large_text() {
  std::string text;
  for (int i = 0; text.size() < 1024 * 1024 + 7; ++i) text += "Baris " + std::to_string(i) + " — é\r\n";
  return text;
}

// Captures the bytes by value, because the returned function runs later, when the test has made
// its folder and the parameter is long gone.
auto file_with(std::string bytes) {
  return [bytes](const ScratchFolder& folder) { return folder.write("doc.md", bytes); };
}

// Special files must answer at once; a hang here is the fault under test, so
// the call runs on a thread that is abandoned if it never returns.
Outcome<std::string> read_with_deadline(const std::string& path) {
  std::promise<Outcome<std::string>> promise;
  auto future = promise.get_future();
  // The detached thread owns its path and promise, so it refers to nothing on this stack. The
  // lambda is mutable because set_value changes the promise.
  std::thread([path, promise = std::move(promise)]() mutable {
    promise.set_value(read_md_file(path));
  }).detach();
  if (future.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
    ADD_FAILURE() << "read_md_file blocked on " << path;
    // Ends the whole process at once, without destructors and without the remaining tests. Going
    // on would block in future.get(), since the stuck thread never sets a value.
    std::_Exit(1);
  }
  return future.get();
}

class ReadMdFileTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadMdFileTest, AnswersTextOrError) {
  const ReadCase& c = GetParam();
  ScratchFolder folder;
  // The preparation runs on the test's own thread; only the read is under the deadline.
  const Outcome<std::string> outcome = read_with_deadline(c.prepare(folder));
  ASSERT_EQ(outcome.index(), c.succeeds ? 0u : 1u)
      << "answered: " << std::visit([](auto& s) { return s; }, outcome);
  // Only the chosen side is evaluated, so std::get never asks for the alternative that is not
  // there.
  EXPECT_EQ(c.succeeds ? std::get<0>(outcome) : std::get<1>(outcome), c.expected);
}

// Texts must come back byte for byte, with byte order mark, CR and NUL kept, while one ill-formed
// sequence fails the whole file. The FIFO and the device get the command's own message, but a
// socket cannot be opened at all, so its case expects the system's error 6, ENXIO. Strings with a
// NUL inside are given an explicit length, or they would end at it.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadMdFileTest,
    ::testing::Values(
        ReadCase{"MissingFile", [](const ScratchFolder& f) { return f.at("absent.md"); }, false,
                 "No such file or directory (os error 2)"},
        ReadCase{"Directory", [](const ScratchFolder& f) { return f.make_folder("folder.md"); }, false,
                 "Is a directory (os error 21)"},
        ReadCase{"ParentIsAFile",
                 [](const ScratchFolder& f) { return f.write("plain.md", "x") + "/inner.md"; }, false,
                 "Not a directory (os error 20)"},
        ReadCase{"EmptyFile", file_with(""), true, ""},
        ReadCase{"ByteOrderMarkKept", file_with("\xEF\xBB\xBF# Judul\n"), true, "\xEF\xBB\xBF# Judul\n"},
        ReadCase{"CrLfKept", file_with("a\r\nb\r\n\r\n"), true, "a\r\nb\r\n\r\n"},
        ReadCase{"LoneCrKept", file_with("a\rb"), true, "a\rb"},
        ReadCase{"NulBytesKept", file_with(std::string("a\0b", 3)), true, std::string("a\0b", 3)},
        ReadCase{"NonAsciiKept", file_with("Ä 例 🎉 \U0010FFFF"), true, "Ä 例 🎉 \U0010FFFF"},
        ReadCase{"LargeFileWhole", file_with(large_text()), true, large_text()},
        ReadCase{"Utf16Text", file_with(std::string("\xFF\xFE#\0 \0T\0", 8)), false,
                 std::string(kInvalidUtf8)},
        ReadCase{"Latin1Byte", file_with("caf\xE9"), false, std::string(kInvalidUtf8)},
        ReadCase{"LoneContinuationByte", file_with("a\x80"), false, std::string(kInvalidUtf8)},
        ReadCase{"OverlongEncoding", file_with("\xC0\xAF"), false, std::string(kInvalidUtf8)},
        ReadCase{"EncodedSurrogate", file_with("\xED\xA0\x80"), false, std::string(kInvalidUtf8)},
        ReadCase{"BeyondU10FFFF", file_with("\xF4\x90\x80\x80"), false, std::string(kInvalidUtf8)},
        ReadCase{"TruncatedAtEnd", file_with("abc\xE2\x82"), false, std::string(kInvalidUtf8)},
        ReadCase{"SymlinkToFile",
                 [](const ScratchFolder& f) {
                   const std::string target = f.write("target.md", "via link");
                   const std::string link = f.at("link.md");
                   // The case expects the target's text, so the link must be followed and not
                   // refused as something other than a regular file.
                   if (::symlink(target.c_str(), link.c_str()) != 0)
                     throw std::runtime_error("symlink failed");
                   return link;
                 },
                 true, "via link"},
        ReadCase{"Fifo", make_fifo, false, std::string(kNotRegularFile)},
        ReadCase{"CharacterDevice", [](const ScratchFolder&) { return std::string("/dev/null"); }, false,
                 std::string(kNotRegularFile)},
        ReadCase{"UnixSocket", make_socket, false, "No such device or address (os error 6)"}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return info.param.name; });

TEST(ReadMdFilePermissions, UnreadableFileAnswersPermissionDenied) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads files whatever their mode, so no denial can be provoked";
  ScratchFolder folder;
  const std::string path = folder.write("secret.md", "x");
  // Done after the write, and mode 0 takes the right to read from the owner as well.
  ASSERT_EQ(::chmod(path.c_str(), 0), 0);
  const Outcome<std::string> outcome = read_md_file(path);
  ASSERT_EQ(outcome.index(), 1u);
  EXPECT_EQ(std::get<1>(outcome), "Permission denied (os error 13)");
}

// A document the page could never hold is refused by its length before a
// byte is read or reserved; a sparse file makes that length cheap here.
TEST(ReadMdFileLength, LongerThanThePageCanHoldAnswersOutOfMemoryAtOnce) {
  ScratchFolder folder;
  const std::string path = folder.write("huge.md", "");
  // Sets the length to one byte above the limit. truncate does not create files, so the empty one
  // has to be written first.
  ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(quillview::kLongestPageText) + 1), 0);
  const auto started = std::chrono::steady_clock::now();
  const Outcome<std::string> outcome = read_md_file(path);
  ASSERT_EQ(outcome.index(), 1u);
  EXPECT_EQ(std::get<1>(outcome), "out of memory");
  // Measured with the steady clock, which changes to the system time do not affect.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(200));
}

struct LengthCase {
  std::string name;
  std::string path_or_bytes;  // bytes to write, or a file of the system when `system_file`
  bool system_file;
  // The largest number of bytes admitted, passed to the command in place of its default limit.
  std::size_t longest_text;
  bool succeeds;
};

// gtest finds this through argument-dependent lookup, so it has to stay in the same namespace as
// LengthCase.
void PrintTo(const LengthCase& c, std::ostream* out) { *out << c.name; }

class ReadMdFileLengthTest : public ::testing::TestWithParam<LengthCase> {};

TEST_P(ReadMdFileLengthTest, CountsBytesAgainstTheLongestText) {
  const LengthCase& c = GetParam();
  ScratchFolder folder;
  const std::string path = c.system_file ? c.path_or_bytes : folder.write("doc.md", c.path_or_bytes);
  const Outcome<std::string> outcome = read_md_file(path, c.longest_text);
  ASSERT_EQ(outcome.index(), c.succeeds ? 0u : 1u)
      << "answered: " << std::visit([](auto& s) { return s; }, outcome);
  // The text of a system file is not compared, because the process status can differ from one read
  // to the next; for those cases only the outcome counts.
  if (!c.succeeds) {
    EXPECT_EQ(std::get<1>(outcome), "out of memory");
  } else if (!c.system_file) {
    EXPECT_EQ(std::get<0>(outcome), c.path_or_bytes);
  }
}

// The limit is inclusive and counts bytes, not characters: ten bytes pass a limit of 10 and eleven
// do not, and two characters of two bytes each fail at 3 but pass at 4. An empty file passes even
// a limit of 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadMdFileLengthTest,
    ::testing::Values(LengthCase{"ExactlyTheLongest", "0123456789", false, 10, true},
                      LengthCase{"OneByteOver", "0123456789a", false, 10, false},
                      LengthCase{"EmptyWithNoRoom", "", false, 0, true},
                      LengthCase{"MultiByteCharactersCountAsBytes", "\xC3\xA9\xC3\xA9", false, 3, false},
                      LengthCase{"MultiByteCharactersThatFit", "\xC3\xA9\xC3\xA9", false, 4, true},
                      // Its length says 0 but the read finds more, as with a
                      // file that grows while it is read.
                      LengthCase{"LongerThanItsLengthSaid", "/proc/self/status", true, 16, false},
                      LengthCase{"LongerThanItsLengthSaidButFits", "/proc/self/status", true, 1 << 20, true}),
    [](const ::testing::TestParamInfo<LengthCase>& info) { return info.param.name; });

}  // namespace
