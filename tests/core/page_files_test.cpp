/*
 * Tests the lookup of a page file by request path and the unpacking of its Brotli data. PageSet
 * compresses sample texts and offers them as a span of PageFile entries, which find_page_file
 * searches and decompress_page_file restores. The lookup tests compare the path of the entry
 * found, while the others compare restored bytes or expect nullopt for damaged data. The entries
 * point into storage held elsewhere, so that storage must outlive them.
 */
#include "core/page_files.h"

#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using quillview::decompress_page_file;
using quillview::find_page_file;
using quillview::PageFile;

std::vector<std::uint8_t> compress(std::string_view text) {
  std::vector<std::uint8_t> out(BrotliEncoderMaxCompressedSize(text.size()) + 16);
  // Goes in as the room available and comes back as the number of bytes written, which is why the
  // buffer is cut to it afterwards.
  std::size_t size = out.size();
  if (!BrotliEncoderCompress(BROTLI_DEFAULT_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_TEXT, text.size(),
                             reinterpret_cast<const std::uint8_t*>(text.data()), &size, out.data())) {
    throw std::runtime_error("brotli compression failed");
  }
  out.resize(size);
  return out;
}

// Owns the compressed bytes that the PageFile views point into.
class PageSet {
 public:
  void add(std::string path, std::string_view content_type, std::string_view text) {
    storage_.push_back({std::move(path), compress(text)});
    // The entry is built from the stored path and bytes, not from the parameters, which are gone
    // after the call. The content type is not stored here, so callers pass literals.
    const auto& [stored_path, data] = storage_.back();
    files_.push_back(PageFile{stored_path, content_type, data.data(), data.size()});
  }
  std::span<const PageFile> files() const { return files_; }

 private:
  // A deque keeps its elements in place when more are added at the end. A vector would move the
  // strings as it grows, and views of short paths kept inside the string objects would dangle.
  std::deque<std::pair<std::string, std::vector<std::uint8_t>>> storage_;
  std::vector<PageFile> files_;
};

PageSet sample_page() {
  PageSet page;
  page.add("/index.html", "text/html", "<!doctype html><div id=\"root\"></div>");
  page.add("/assets/index-abc.js", "text/javascript", "console.log(1);");
  page.add("/assets/index-abc.css", "text/css", "body{margin:0}");
  page.add("/about.html", "text/html", "about");
  page.add("/guide/index.html", "text/html", "guide");
  // Returning the local moves it or builds it in place; either way the deque's elements stay where
  // they are and the entries remain valid.
  return page;
}

TEST(FindPageFile, FallsBackToHtmlThenIndexThenPageEntry) {
  const PageSet page = sample_page();
  // A request with no exact match is tried with an ending: "/about" finds "/about.html" and
  // "/guide" finds "/guide/index.html". What is still unmatched gets "/index.html", even
  // "/favicon.ico". Anything from "?" or "#" on is ignored.
  const struct {
    std::string request;
    std::string expected;
  } cases[] = {
      {"/index.html", "/index.html"},
      {"/assets/index-abc.js", "/assets/index-abc.js"},
      {"/assets/index-abc.css", "/assets/index-abc.css"},
      {"/about", "/about.html"},
      {"/about.html", "/about.html"},
      {"/guide", "/guide/index.html"},
      {"/", "/index.html"},
      {"", "/index.html"},
      {"/favicon.ico", "/index.html"},
      {"/images/diagram.png", "/index.html"},
      {"/ASSETS/index-abc.js", "/index.html"},  // paths are case-sensitive
      {"/assets/index-abc.js?v=2", "/assets/index-abc.js"},
      {"/about#team", "/about.html"},
      {"/?theme=dark#top", "/index.html"},
  };
  for (const auto& c : cases) {
    const PageFile* file = find_page_file(page.files(), c.request);
    ASSERT_NE(file, nullptr) << c.request;
    EXPECT_EQ(file->path, c.expected) << c.request;
  }
}

TEST(FindPageFile, AnswersNothingWithoutPageEntry) {
  PageSet page;
  page.add("/assets/app.js", "text/javascript", "x");
  // The set has no "/index.html" to fall back on, so a miss gives a null pointer, while a file
  // that is present is still found.
  EXPECT_EQ(find_page_file(page.files(), "/missing"), nullptr);
  ASSERT_NE(find_page_file(page.files(), "/assets/app.js"), nullptr);
  EXPECT_EQ(find_page_file(PageSet().files(), "/index.html"), nullptr);
}

TEST(DecompressPageFile, RestoresOriginalBytes) {
  std::string large;
  // Stops at the first line that reaches 400 KiB, after some 37,000 rounds, so i * 7919 stays near
  // 295 million and fits an int. The remainder varies the lines: 1 gives 7919 and 2 gives 5831.
  for (int i = 0; large.size() < 400 * 1024; ++i) large += "baris " + std::to_string(i * 7919 % 10007) + "\n";
  const std::string texts[] = {"", "<!doctype html>", std::string("\0\xFF\x80 binary", 10), large};
  for (const std::string& text : texts) {
    PageSet page;
    page.add("/f", "application/octet-stream", text);
    const auto restored = decompress_page_file(page.files()[0]);
    ASSERT_TRUE(restored.has_value()) << text.size();
    EXPECT_EQ(*restored, text);
  }
}

TEST(DecompressPageFile, RefusesCorruptData) {
  const std::vector<std::uint8_t> valid = compress("<!doctype html><title>QuillView</title>");
  std::vector<std::uint8_t> truncated(valid.begin(), valid.end() - 3);
  // A complete stream with one byte left over must be refused too, so reaching the end of the
  // stream is not enough.
  std::vector<std::uint8_t> trailing = valid;
  trailing.push_back(0x00);
  const std::vector<std::uint8_t> garbage = {0x1B, 0x2F, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x12, 0x34};
  const std::vector<std::uint8_t> empty;

  const struct {
    const char* label;
    // Refers to the vectors above without copying them, so they must live as long as the table.
    const std::vector<std::uint8_t>& data;
  } cases[] = {
      {"truncated", truncated}, {"trailing bytes", trailing}, {"garbage", garbage}, {"empty", empty}};
  for (const auto& c : cases) {
    const PageFile file{"/index.html", "text/html", c.data.data(), c.data.size()};
    EXPECT_EQ(decompress_page_file(file), std::nullopt) << c.label;
  }
}

}  // namespace
