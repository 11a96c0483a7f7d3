/*
 * Checks the built-in welcome text and the code that puts it on disk. The text tests cover its
 * encoding, line endings, special characters and section layout, splitting it into lines where
 * position matters. The file tests run against scratch folders and cover a missing file, an entry
 * already in place and folders that cannot be written. The last test needs no disk: it feeds the
 * directory result into the path function and compares both with a table.
 */
#include "core/welcome.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/unicode_text.h"
#include "scratch_folder.h"

namespace {

using quillview::ensure_welcome_file;
using quillview::kWelcomeFileName;
using quillview::welcome_directory;
using quillview::welcome_file_path;
using quillview::welcome_text;
using quillview::test_support::read_bytes;
using quillview::test_support::ScratchFolder;

// Splits at CR LF and keeps empty lines, but drops whatever follows the last CR LF: "a\r\n\r\nb"
// gives "a" and "". Text that ends in CR LF therefore yields one entry for each line ending.
std::vector<std::string> lines_of(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    if (end == std::string_view::npos) break;
    lines.emplace_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

TEST(WelcomeText, IsCrLfTextOf225LinesWithoutByteOrderMark) {
  const std::string_view text = welcome_text();
  EXPECT_TRUE(quillview::is_valid_utf8(text));
  EXPECT_FALSE(text.starts_with("\xEF\xBB\xBF"));
  EXPECT_TRUE(text.ends_with("\r\n"));
  // Both directions are checked, so after this loop each CR and each LF belongs to a pair and
  // counting LF alone counts the lines.
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      ASSERT_TRUE(i + 1 < text.size() && text[i + 1] == '\n') << "lone CR at byte " << i;
    }
    if (text[i] == '\n') {
      ASSERT_TRUE(i > 0 && text[i - 1] == '\r') << "lone LF at byte " << i;
    }
  }
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 225);

  const std::vector<std::string> lines = lines_of(text);
  // Has to be an ASSERT, since front() and back() on an empty vector would be undefined.
  ASSERT_EQ(lines.size(), 225u);
  EXPECT_EQ(lines.front(), "# Selamat Datang di **quillview** \U0001F389");
  EXPECT_EQ(lines.back(), "Selamat membaca! \U0001F680");
}

TEST(WelcomeText, HoldsEveryNonAsciiCharacterItQuotes) {
  const std::string_view text = welcome_text();
  const struct {
    const char* label;
    std::string_view utf8;
  } characters[] = {
      {"party popper", "\U0001F389"},    {"page", "\U0001F4C4"},  {"folder", "\U0001F4C1"},
      {"magnifier", "\U0001F50D"},       {"clock", "\U0001F550"}, {"cross mark", "\u274C"},
      {"rocket", "\U0001F680"},          {"em dash", "\u2014"},   {"arrow", "\u2192"},
      {"multiplication sign", "\u00D7"},
  };
  for (const auto& character : characters) {
    EXPECT_NE(text.find(character.utf8), std::string_view::npos) << character.label;
  }
}

TEST(WelcomeText, SectionsFollowInOrderBetweenThematicBreaks) {
  const std::vector<std::string> lines = lines_of(welcome_text());
  const std::vector<std::string> sections = {
      "## 1. Heading",
      "## 2. Teks Format",
      "## 3. Blockquote",
      "## 4. Daftar (List)",
      "## 5. Tabel",
      "## 6. Link",
      "## 7. Gambar",
      "## 8. Code Block",
      "## 9. Horizontal Rule",
      "## 10. Footnote",
      "## 11. Definition List",
      "## 12. Highlight",
      "## 13. Subscript & Superscript",
      "## 14. Emoji",
      "**Itu dia berbagai gaya penulisan Markdown yang didukung oleh quillview.**",
      "## Navigasi",
      "## Tentang quillview",
  };
  std::size_t previous = 0;
  for (const std::string& section : sections) {
    SCOPED_TRACE(section);
    // Finds the first line equal to the whole section text, so a heading with extra trailing
    // characters does not match.
    const auto found = std::find(lines.begin(), lines.end(), section);
    ASSERT_NE(found, lines.end());
    const auto index = static_cast<std::size_t>(found - lines.begin());
    EXPECT_GT(index, previous);
    previous = index;
    ASSERT_GE(index, 3u);
    EXPECT_EQ(lines[index - 3], "");
    EXPECT_EQ(lines[index - 2], "---");
    EXPECT_EQ(lines[index - 1], "");
    // The closing bold sentence is listed as a section but is no heading, so the blank line after
    // it is not required.
    if (section.starts_with("## ")) {
      EXPECT_EQ(lines[index + 1], "");
    }
  }
  // Seventeen section breaks and the sample rule of the horizontal-rule section.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "---"), 18);
  // Opening and closing fences both start with the three backticks, so each code block counts
  // twice.
  EXPECT_EQ(
      std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("```"); }),
      10);
  EXPECT_EQ(lines[1], "");
}

TEST(WelcomeFile, MissingFileIsWrittenByteForByte) {
  ScratchFolder folder;
  ensure_welcome_file(folder.path());
  EXPECT_EQ(read_bytes(folder.at(kWelcomeFileName)), welcome_text());
}

TEST(WelcomeFile, ExistingEntryIsNeverOverwritten) {
  ScratchFolder folder;
  const std::string edited = "# Catatan saya\n";
  folder.write(kWelcomeFileName, edited);
  ensure_welcome_file(folder.path());
  EXPECT_EQ(read_bytes(folder.at(kWelcomeFileName)), edited);

  ScratchFolder other;
  // A folder bearing the file's name shows that any existing entry counts, not just a regular
  // file.
  other.make_folder(kWelcomeFileName);
  ensure_welcome_file(other.path());
  struct stat info {};
  ASSERT_EQ(::stat(other.at(kWelcomeFileName).c_str(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
}

TEST(WelcomeFile, UnwritableFolderIsSilentlySkipped) {
  ScratchFolder folder;
  // A folder that does not exist fails the same way for every user.
  ensure_welcome_file(folder.at("absent"));
  EXPECT_FALSE(std::filesystem::exists(folder.at("absent")));

  // The skip leaves the test here, after the absent-folder check has already run.
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders, so no denial can be provoked";
  // Mode 0555 removes write permission but keeps search permission, so the existence check below
  // can still look inside. The ScratchFolder destructor gives the owner full rights again before
  // deleting.
  ASSERT_EQ(::chmod(folder.path().c_str(), 0555), 0);
  ensure_welcome_file(folder.path());
  EXPECT_FALSE(std::filesystem::exists(folder.at(kWelcomeFileName)));
}

TEST(WelcomeLocation, DirectoryAndPathCases) {
  // An unknown and an empty executable directory both become ".". A directory that already ends in
  // a slash gets no second one, so "/" leads to "/SELAMAT_DATANG.md" and not to
  // "//SELAMAT_DATANG.md".
  const struct {
    std::optional<std::string> executable_directory;
    std::string directory;
    std::string path;
  } cases[] = {
      {std::nullopt, ".", "./SELAMAT_DATANG.md"},
      {"", ".", "./SELAMAT_DATANG.md"},
      {"/opt/quillview", "/opt/quillview", "/opt/quillview/SELAMAT_DATANG.md"},
      {"/opt/quillview/", "/opt/quillview/", "/opt/quillview/SELAMAT_DATANG.md"},
      {"/", "/", "/SELAMAT_DATANG.md"},
      {"bin", "bin", "bin/SELAMAT_DATANG.md"},
      {"/home/ani/Unduhan/qv ä", "/home/ani/Unduhan/qv ä", "/home/ani/Unduhan/qv ä/SELAMAT_DATANG.md"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.executable_directory.value_or("(unknown)"));
    EXPECT_EQ(welcome_directory(c.executable_directory), c.directory);
    EXPECT_EQ(welcome_file_path(welcome_directory(c.executable_directory)), c.path);
  }
}

}  // namespace
