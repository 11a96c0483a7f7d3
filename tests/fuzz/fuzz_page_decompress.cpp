// Decompression of stored page files. Arbitrary bytes must never crash the
// decoder, and whatever the encoder makes of the input comes back unchanged,
// while the same stream cut short or followed by stray bytes is refused.

#include <brotli/encode.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/page_files.h"
#include "fuzz_check.h"

namespace {

using quillview::decompress_page_file;
using quillview::PageFile;

// The inputs are a few kilobytes; a small window spares the encoder the large
// tables it would clear on every run.
constexpr int kWindowBits = 16;

std::optional<std::string> decompress(const std::uint8_t* data, std::size_t size) {
  return decompress_page_file(PageFile{"/fuzz", "application/octet-stream", data, size});
}

std::vector<std::uint8_t> compress(const std::uint8_t* data, std::size_t size, int quality) {
  std::vector<std::uint8_t> out(BrotliEncoderMaxCompressedSize(size) + 16);
  std::size_t out_size = out.size();
  const bool done =
      BrotliEncoderCompress(quality, kWindowBits, BROTLI_MODE_GENERIC, size, data, &out_size, out.data());
  FUZZ_REQUIRE(done);
  out.resize(out_size);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Nothing to check but that it returns; a well-formed stream decodes to
  // something, anything else to nothing.
  (void)decompress(data, size);

  // The decoder meets every kind of block (block splits, context modelling)
  // by quality 5; higher ones only cost the encoder time. The input's first
  // byte picks one.
  const int quality = size == 0 ? 0 : data[0] % 6;
  std::vector<std::uint8_t> stream = compress(data, size, quality);
  const std::optional<std::string> restored = decompress(stream.data(), stream.size());
  FUZZ_REQUIRE(restored.has_value());
  FUZZ_REQUIRE(*restored == std::string_view(reinterpret_cast<const char*>(data), size));

  FUZZ_REQUIRE(!decompress(stream.data(), stream.size() - 1).has_value());
  stream.push_back(0);
  FUZZ_REQUIRE(!decompress(stream.data(), stream.size()).has_value());
  return 0;
}
