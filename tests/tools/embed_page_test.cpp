// Runs against a source that embed_page generated at build time from the
// fixture folder, so it checks the tool's real output: every file present
// under its request path, with the right content type, and decompressing
// to the original bytes.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "core/page_files.h"

namespace {

// Reads in binary mode so that no line ending is translated. A missing fixture comes back as an
// empty string, which the caller has to rule out itself.
std::string read_fixture(std::string_view relative) {
  std::ifstream in(std::filesystem::path(EMBED_FIXTURE_DIR) / relative, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Finds an entry by exact path and returns null when there is none, so callers check the result
// before using it.
const quillview::PageFile* stored(std::string_view path) {
  const auto files = quillview::embedded_page_files();
  const auto found =
      std::find_if(files.begin(), files.end(), [&](const auto& file) { return file.path == path; });
  return found == files.end() ? nullptr : &*found;
}

struct StoredFileCase {
  std::string_view path;
  std::string_view content_type;
  std::string_view fixture;
};

// Both tests rely on this table: the first looks up each row, the second takes its length as the
// full number of stored files. A file added to the fixture folder needs a row here.
constexpr StoredFileCase kStoredFiles[] = {
    {"/index.html", "text/html", "index.html"},
    {"/assets/app.js", "text/javascript", "assets/app.js"},
    {"/assets/style.css", "text/css", "assets/style.css"},
    {"/assets/mark.svg", "image/svg+xml", "assets/mark.svg"},
    {"/assets/notes.bin", "application/octet-stream", "assets/notes.bin"},
};

TEST(EmbedPage, StoresEachFileUnderItsRequestPathWithItsTypeAndBytes) {
  for (const auto& expected : kStoredFiles) {
    SCOPED_TRACE(std::string(expected.path));
    const quillview::PageFile* file = stored(expected.path);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->content_type, expected.content_type);
    const auto bytes = quillview::decompress_page_file(*file);
    ASSERT_TRUE(bytes.has_value());
    const std::string original = read_fixture(expected.fixture);
    // Without this, an unreadable fixture would match a stored file that decompresses to nothing.
    ASSERT_FALSE(original.empty());
    EXPECT_EQ(*bytes, original);
  }
}

TEST(EmbedPage, StoresNothingButTheFolderFilesInPathOrder) {
  const auto files = quillview::embedded_page_files();
  // The rows have distinct paths and the other test finds each of them, so an equal count leaves
  // no room for an extra file.
  EXPECT_EQ(files.size(), std::size(kStoredFiles));
  // The order is that of the path text and not of the table: "/assets/app.js" comes before
  // "/index.html", although the table starts with the latter.
  EXPECT_TRUE(std::is_sorted(files.begin(), files.end(),
                             [](const auto& a, const auto& b) { return a.path < b.path; }));
}

}  // namespace
