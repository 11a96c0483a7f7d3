#pragma once

#include <string_view>

namespace quillview {

// Whether the system opener may hand this address to the desktop: mail,
// telephone and web addresses only, matched case-sensitively against
// ^((mailto:\w+)|(tel:\w+)|(https?://\w+)).+ with Unicode word characters
// and "." matching anything but LF.
bool is_admitted_address(std::string_view address);

}  // namespace quillview
