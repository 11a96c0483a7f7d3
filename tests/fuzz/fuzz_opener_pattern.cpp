// The opener's admission rule. Any bytes are safe to ask about; for ASCII
// addresses the answer must agree with a plain reading of
// ^((mailto:\w+)|(tel:\w+)|(https?://\w+)).+ where "." is anything but LF.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/opener_policy.h"
#include "fuzz_check.h"
#include "utf8_oracle.h"

namespace {

bool is_ascii_word(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// After the scheme, "\w+" followed by ".+" needs a word character and then any
// one character but LF: the word run can always give back all but its first.
bool admitted_by_plain_reading(std::string_view address) {
  for (std::string_view scheme : {"mailto:", "tel:", "http://", "https://"}) {
    if (!address.starts_with(scheme)) continue;
    const std::string_view rest = address.substr(scheme.size());
    if (rest.size() >= 2 && is_ascii_word(rest[0]) && rest[1] != '\n') return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view address(reinterpret_cast<const char*>(data), size);
  const bool admitted = quillview::is_admitted_address(address);
  if (quillview::fuzz::is_ascii(address)) FUZZ_REQUIRE(admitted == admitted_by_plain_reading(address));
  return 0;
}
