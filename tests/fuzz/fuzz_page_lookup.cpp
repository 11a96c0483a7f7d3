// The lookup of a requested page path. Input: the request up to the first LF,
// then the stored paths, one a line. With "/index.html" among them the lookup
// never answers nothing, and it always answers the file a reading of the
// fallback order picks: the path without query or fragment, then with
// ".html", then followed by "/index.html", then the page entry.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/page_files.h"
#include "fuzz_check.h"

namespace {

using quillview::PageFile;

constexpr std::uint8_t kNoData[1] = {0};

const PageFile* first_with_path(std::span<const PageFile> files, std::string_view path) {
  for (const PageFile& file : files) {
    if (file.path == path) return &file;
  }
  return nullptr;
}

const PageFile* expected_file(std::span<const PageFile> files, std::string_view request) {
  std::string path(request);
  const std::size_t query_or_fragment = path.find_first_of("?#");
  if (query_or_fragment != std::string::npos) path.resize(query_or_fragment);
  for (const std::string& candidate :
       {path, path + ".html", path + "/index.html", std::string("/index.html")}) {
    if (const PageFile* file = first_with_path(files, candidate)) return file;
  }
  return nullptr;
}

void check_lookup(std::span<const PageFile> files, std::string_view request) {
  const PageFile* found = quillview::find_page_file(files, request);
  FUZZ_REQUIRE(found == expected_file(files, request));
  if (first_with_path(files, "/index.html") != nullptr) FUZZ_REQUIRE(found != nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t line_end = input.find('\n');
  const std::string_view request = input.substr(0, line_end);
  input = line_end == std::string_view::npos ? std::string_view() : input.substr(line_end + 1);

  // The views in `files` point into `input`, which outlives them.
  std::vector<PageFile> files;
  while (!input.empty()) {
    const std::size_t end = input.find('\n');
    files.push_back(PageFile{input.substr(0, end), "text/html", kNoData, sizeof kNoData});
    input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
  }

  check_lookup(files, request);
  files.push_back(PageFile{"/index.html", "text/html", kNoData, sizeof kNoData});
  check_lookup(files, request);
  return 0;
}
