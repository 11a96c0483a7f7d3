#include "opener_policy.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <memory>

namespace quillview {

namespace {

// Case-sensitive on purpose: "Mailto:" or "HTTP://" are refused. UNIX_LINES
// makes "." stop only at LF, so an address may not hide a second line.
constexpr char16_t kAdmittedAddressPattern[] = u"^((mailto:\\w+)|(tel:\\w+)|(https?://\\w+)).+";

std::unique_ptr<icu::RegexPattern> compile_admitted_address_pattern() {
  UErrorCode status = U_ZERO_ERROR;
  UParseError parse_error{};
  std::unique_ptr<icu::RegexPattern> pattern(icu::RegexPattern::compile(
      icu::UnicodeString(kAdmittedAddressPattern), UREGEX_UNIX_LINES, parse_error, status));
  if (U_FAILURE(status)) return nullptr;
  return pattern;
}

// Compiled once; a RegexPattern may hand out matchers to several threads.
const icu::RegexPattern* admitted_address_pattern() {
  static const std::unique_ptr<icu::RegexPattern> pattern = compile_admitted_address_pattern();
  return pattern.get();
}

}  // namespace

bool is_admitted_address(std::string_view address) {
  const icu::RegexPattern* pattern = admitted_address_pattern();
  if (pattern == nullptr) return false;

  const icu::UnicodeString text =
      icu::UnicodeString::fromUTF8(icu::StringPiece(address.data(), static_cast<int32_t>(address.size())));
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::RegexMatcher> matcher(pattern->matcher(text, status));
  if (U_FAILURE(status)) return false;
  const bool found = matcher->find(0, status);
  return U_SUCCESS(status) && found;
}

}  // namespace quillview
