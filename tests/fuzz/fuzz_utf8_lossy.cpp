// Names that are not valid UTF-8 become text: the answer is always valid
// UTF-8, leaves valid input untouched and is stable under a second pass.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/unicode_text.h"
#include "fuzz_check.h"
#include "utf8_oracle.h"

using quillview::fuzz::is_well_formed_utf8;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const bool valid = is_well_formed_utf8(input);
  FUZZ_REQUIRE(quillview::is_valid_utf8(input) == valid);

  const std::string text = quillview::to_utf8_lossy(input);
  FUZZ_REQUIRE(is_well_formed_utf8(text));
  if (valid) FUZZ_REQUIRE(text == input);
  // Each ill-formed part, one byte at least, turns into one three-byte U+FFFD.
  FUZZ_REQUIRE(text.size() <= 3 * input.size());
  FUZZ_REQUIRE(quillview::to_utf8_lossy(text) == text);

  FUZZ_REQUIRE(is_well_formed_utf8(quillview::to_lower_full(text)));
  return 0;
}
