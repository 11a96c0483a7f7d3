#include "page_files.h"

#include <brotli/decode.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>

namespace quillview {

namespace {

constexpr std::string_view kPageEntry = "/index.html";

struct DecoderDeleter {
  void operator()(BrotliDecoderState* state) const { BrotliDecoderDestroyInstance(state); }
};

const PageFile* find_exact(std::span<const PageFile> files, std::string_view path) {
  const auto found =
      std::find_if(files.begin(), files.end(), [&](const PageFile& file) { return file.path == path; });
  return found == files.end() ? nullptr : &*found;
}

}  // namespace

const PageFile* find_page_file(std::span<const PageFile> files, std::string_view request_path) {
  // The web view may ask for "index.html?x" or "/#top": only the path part names a file.
  const std::string path(request_path.substr(0, request_path.find_first_of("?#")));
  for (const std::string& candidate : {path, path + ".html", path + "/index.html"}) {
    if (const PageFile* file = find_exact(files, candidate)) return file;
  }
  return find_exact(files, kPageEntry);
}

std::optional<std::string> decompress_page_file(const PageFile& file) {
  // The stored data does not record the original size, so decode in chunks.
  std::unique_ptr<BrotliDecoderState, DecoderDeleter> decoder(
      BrotliDecoderCreateInstance(nullptr, nullptr, nullptr));
  if (!decoder) return std::nullopt;

  std::string output;
  std::array<std::uint8_t, 64 * 1024> chunk{};
  std::size_t available_in = file.size;
  const std::uint8_t* next_in = file.data;
  for (;;) {
    std::size_t available_out = chunk.size();
    std::uint8_t* next_out = chunk.data();
    const BrotliDecoderResult result = BrotliDecoderDecompressStream(decoder.get(), &available_in, &next_in,
                                                                     &available_out, &next_out, nullptr);
    output.append(reinterpret_cast<const char*>(chunk.data()), chunk.size() - available_out);
    switch (result) {
      case BROTLI_DECODER_RESULT_SUCCESS:
        // Bytes after the end of the stream mean the data is not what was stored.
        if (available_in != 0) return std::nullopt;
        return output;
      case BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT:
        continue;
      case BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT:  // truncated
      case BROTLI_DECODER_RESULT_ERROR:
      default:
        return std::nullopt;
    }
  }
}

}  // namespace quillview
