/*
 * Decides from a file's bytes whether it is a picture the page may show, and turns the page's
 * percent-encoded request path into a file path. Most formats are told by fixed bytes near the
 * start; SVG, being text, has its prolog skipped until the root element appears. Reading joins the
 * size limit of the file layer with this check, and every failure gives the same empty answer.
 */
#include "core/document_image.h"

#include <array>
#include <cstdint>
#include <variant>

#include "core/file_access.h"

namespace quillview {

namespace {

bool starts_with_bytes(std::string_view bytes, std::string_view prefix) { return bytes.starts_with(prefix); }

std::uint32_t big_endian_32(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  // The cast keeps bytes from 0x80 up from turning negative and filling the upper bits. The caller
  // makes sure that four bytes are there.
  for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

std::uint32_t little_endian(std::string_view bytes, std::size_t at, std::size_t width) {
  std::uint32_t value = 0;
  // Runs from the last byte down, so 28 00 00 00 in hex gives 40. The width must not exceed four.
  for (std::size_t i = width; i-- > 0;) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// An ISO media file whose "ftyp" box names an AVIF brand, as its major brand
// or among the compatible ones.
bool is_avif(std::string_view bytes) {
  if (bytes.size() < 16 || bytes.substr(4, 4) != "ftyp") return false;
  // The declared size is cut to the bytes at hand, so a false one cannot lead the scan past the
  // end.
  const std::size_t box_end = std::min<std::size_t>(big_endian_32(bytes, 0), bytes.size());
  auto avif_brand = [](std::string_view brand) { return brand == "avif" || brand == "avis"; };
  if (avif_brand(bytes.substr(8, 4))) return true;
  // Bytes 12 to 15 hold the minor version, not a brand. A box of 28 bytes has brands at 16, 20 and
  // 24.
  for (std::size_t at = 16; at + 4 <= box_end; at += 4) {
    if (avif_brand(bytes.substr(at, 4))) return true;
  }
  return false;
}

// "BM" alone begins plenty of text; the size of the header that follows the
// file header is one of the few that the format's versions define.
bool is_bmp(std::string_view bytes) {
  if (bytes.size() < 18 || !starts_with_bytes(bytes, "BM")) return false;
  constexpr std::array<std::uint32_t, 7> kInfoHeaderSizes{12, 40, 52, 56, 64, 108, 124};
  const std::uint32_t header = little_endian(bytes, 14, 4);
  for (std::uint32_t size : kInfoHeaderSizes) {
    if (size == header) return true;
  }
  return false;
}

bool is_ico(std::string_view bytes) {
  // 22 bytes are the 6-byte header and one 16-byte directory entry. The length 4 is given because
  // the literal would otherwise end at its first NUL.
  return bytes.size() >= 22 && starts_with_bytes(bytes, std::string_view("\0\0\1\0", 4)) &&
         little_endian(bytes, 4, 2) > 0;
}

// How far into a file the root element of an SVG is looked for: past a
// byte-order mark, white space, the XML declaration, comments and a
// document type declaration.
constexpr std::size_t kSvgPrologLimit = 64 * 1024;

// Leaves `text` as it was when `end` is not found.
bool skip_past(std::string_view& text, std::string_view end) {
  const std::size_t at = text.find(end);
  if (at == std::string_view::npos) return false;
  text.remove_prefix(at + end.size());
  return true;
}

bool is_svg(std::string_view bytes) {
  std::string_view text = bytes.substr(0, kSvgPrologLimit);
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  // Each round drops white space and one declaration or comment, in whatever order they come, and
  // stops at the first thing that is neither.
  for (;;) {
    const std::size_t content = text.find_first_not_of(" \t\r\n");
    if (content == std::string_view::npos) return false;
    text.remove_prefix(content);
    if (text.starts_with("<?")) {
      if (!skip_past(text, "?>")) return false;
    } else if (text.starts_with("<!--")) {
      if (!skip_past(text, "-->")) return false;
    } else if (text.starts_with("<!DOCTYPE") || text.starts_with("<!doctype")) {
      // An internal subset in brackets may hold ">" of its own.
      const std::size_t bracket = text.find('[');
      const std::size_t close = text.find('>');
      // In <!DOCTYPE svg [<!ENTITY a "b">]> the bracket comes before the first ">", so the subset
      // is skipped first. A bracket after that ">" belongs to later content and is ignored.
      if (bracket != std::string_view::npos && bracket < close && !skip_past(text, "]")) return false;
      if (!skip_past(text, ">")) return false;
    } else {
      break;
    }
  }
  // The fifth character must end the name, so that <svgfoo> does not pass.
  if (!text.starts_with("<svg") || text.size() < 5) return false;
  const char after = text[4];
  return after == ' ' || after == '\t' || after == '\r' || after == '\n' || after == '>' || after == '/';
}

int hex_value(char digit) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
  if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<std::string_view> image_content_type(std::string_view bytes) {
  if (starts_with_bytes(bytes, "\x89PNG\r\n\x1A\n")) return "image/png";
  if (starts_with_bytes(bytes, "\xFF\xD8\xFF")) return "image/jpeg";
  if (starts_with_bytes(bytes, "GIF87a") || starts_with_bytes(bytes, "GIF89a")) return "image/gif";
  // RIFF holds other media too, so the form type at byte 8 decides; the bytes between are the
  // size.
  if (bytes.size() >= 12 && starts_with_bytes(bytes, "RIFF") && bytes.substr(8, 4) == "WEBP")
    return "image/webp";
  if (is_avif(bytes)) return "image/avif";
  if (is_bmp(bytes)) return "image/bmp";
  if (is_ico(bytes)) return "image/x-icon";
  if (is_svg(bytes)) return "image/svg+xml";
  return std::nullopt;
}

std::optional<std::string> decoded_image_path(std::string_view encoded) {
  std::string path;
  path.reserve(encoded.size());
  for (std::size_t i = 0; i < encoded.size(); ++i) {
    if (encoded[i] != '%') {
      path += encoded[i];
      continue;
    }
    // Two digits must follow: "%4" at the end is refused.
    if (i + 2 >= encoded.size()) return std::nullopt;
    const int high = hex_value(encoded[i + 1]);
    const int low = hex_value(encoded[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    path += static_cast<char>(high * 16 + low);
    // Steps over the digits, so decoding happens once: "%2541" gives "%41".
    i += 2;
  }
  // Checked after decoding, so that an escaped NUL or slash counts like a plain one.
  if (!path.starts_with('/') || path.find('\0') != std::string::npos) return std::nullopt;
  return path;
}

std::optional<DocumentImage> read_document_image(const std::string& path) {
  os::ReadResult read = os::read_whole_file(path, kMaxDocumentImageBytes);
  auto* bytes = std::get_if<std::string>(&read);
  if (bytes == nullptr) return std::nullopt;
  std::optional<std::string_view> type = image_content_type(*bytes);
  if (!type) return std::nullopt;
  // The type views a string literal, not the bytes, so it stays valid after they are moved.
  return DocumentImage{std::move(*bytes), *type};
}

}  // namespace quillview
