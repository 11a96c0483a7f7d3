/*
 * Checks three steps towards showing a picture from a document: telling the format by its bytes,
 * decoding the escaped path, and reading the file. The first and last run from tables in which an
 * empty type means that the input is refused. The byte samples are built by small helpers, and the
 * file cases prepare real files, pipes, sockets and links in a ScratchFolder.
 */
#include "core/document_image.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#include "scratch_folder.h"

namespace {

using quillview::decoded_image_path;
using quillview::image_content_type;
using quillview::kMaxDocumentImageBytes;
using quillview::read_document_image;
using quillview::test_support::ScratchFolder;

// The length is given because the bytes contain NULs: 8 of signature, 4 of chunk length and 4 of
// chunk name make 16.
const std::string kPng("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16);

// Two letters and 12 zeros fill the 14-byte file header, so size lands at offset 14, the low byte
// of the info header's own size. 40 is accepted, while 'x', which is 120, marks ordinary text that
// happens to begin with BM.
std::string bmp_with_info_header(unsigned size) {
  std::string bytes("BM", 2);
  bytes.append(12, '\0');
  bytes += static_cast<char>(size);
  bytes.append(20, '\0');
  return bytes;
}

// Builds one ftyp box: size, type, major brand, four zero bytes of version, compatible brands.
// With two brands of 4 letters the size is 8 + 12 = 20. Only the last size byte is filled, so the
// box must stay below 256 bytes.
std::string avif_box(std::string_view major, std::string_view compatible) {
  std::string brands = std::string(major) + std::string(4, '\0') + std::string(compatible);
  std::string bytes(3, '\0');
  bytes += static_cast<char>(8 + brands.size());
  return bytes + "ftyp" + brands;
}

struct SniffCase {
  std::string name;
  std::string bytes;
  std::optional<std::string_view> type;
};

// Test listings show the name instead of the raw bytes, which include NULs.
void PrintTo(const SniffCase& c, std::ostream* out) { *out << c.name; }

class ImageContentType : public testing::TestWithParam<SniffCase> {};

TEST_P(ImageContentType, IsToldByTheBytes) {
  EXPECT_EQ(image_content_type(GetParam().bytes), GetParam().type);
}

// Container formats need more than their first bytes: RIFF must go on with WEBP, an ftyp box must
// name avif in either place, and an icon must count at least one image. For SVG the root element
// decides. The doctype sample has a > inside quotes, so stopping at the first > would lose the
// root.
INSTANTIATE_TEST_SUITE_P(
    Formats, ImageContentType,
    testing::Values(
        SniffCase{"png", kPng, "image/png"}, SniffCase{"jpeg", "\xFF\xD8\xFF\xE0rest", "image/jpeg"},
        SniffCase{"gif87", "GIF87a....", "image/gif"}, SniffCase{"gif89", "GIF89a....", "image/gif"},
        SniffCase{"webp", std::string("RIFF\x10\0\0\0WEBPVP8 ", 16), "image/webp"},
        SniffCase{"riff_wave_is_no_picture", std::string("RIFF\x10\0\0\0WAVEfmt ", 16), std::nullopt},
        SniffCase{"avif_major_brand", avif_box("avif", "mif1"), "image/avif"},
        SniffCase{"avif_compatible_brand", avif_box("mif1", "avif"), "image/avif"},
        SniffCase{"mp4_is_no_picture", avif_box("isom", "mp41"), std::nullopt},
        SniffCase{"bmp", bmp_with_info_header(40), "image/bmp"},
        SniffCase{"text_beginning_bm", bmp_with_info_header('x'), std::nullopt},
        SniffCase{"ico", std::string("\0\0\1\0\1\0", 6) + std::string(16, '\x10'), "image/x-icon"},
        SniffCase{"ico_without_images", std::string("\0\0\1\0\0\0", 6) + std::string(16, '\x10'),
                  std::nullopt},
        SniffCase{"svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>", "image/svg+xml"},
        SniffCase{"svg_after_prolog",
                  "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!-- drawn by hand -->\n"
                  "<!DOCTYPE svg [ <!ENTITY a \">\"> ]>\n<svg>",
                  "image/svg+xml"},
        SniffCase{"svg_prefix_of_another_name", "<svgfont>", std::nullopt},
        SniffCase{"html", "<!DOCTYPE html><html><svg></svg>", std::nullopt},
        SniffCase{"markdown_text", "# Not a picture\n", std::nullopt}, SniffCase{"empty", "", std::nullopt},
        SniffCase{"unclosed_comment", "<!-- <svg>", std::nullopt}),
    [](const testing::TestParamInfo<SniffCase>& info) { return info.param.name; });

TEST(DecodedImagePath, DecodesEscapesOfAnAbsolutePath) {
  EXPECT_EQ(decoded_image_path("/home/a%20b/%C3%A9t%C3%A9.png"), "/home/a b/\xC3\xA9t\xC3\xA9.png");
  // Hex digits may be of either case. The dots are decoded but not resolved, so the result still
  // contains the .. step.
  EXPECT_EQ(decoded_image_path("/x/%2e%2E/y.png"), "/x/../y.png");
}

TEST(DecodedImagePath, RefusesRelativeMalformedAndNulPaths) {
  // In turn: empty, relative twice (an escaped slash further on does not help), an escape cut
  // short, one without hex digits, and an escaped NUL, which would end the path early in system
  // calls.
  for (std::string_view bad : {"", "images/a.png", "a/%2Fetc", "/a%2", "/a%zz.png", "/a%00.png"}) {
    EXPECT_EQ(decoded_image_path(bad), std::nullopt) << bad;
  }
}

struct ReadCase {
  std::string name;
  // Prepares what is read and answers its path.
  std::function<std::string(const ScratchFolder&)> prepare;
  std::optional<std::string_view> type;
};

void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }

class ReadDocumentImage : public testing::TestWithParam<ReadCase> {};

// Each refusal comes back at once: a FIFO without a writer, a socket or a
// link loop would otherwise hold the reading thread.
TEST_P(ReadDocumentImage, AnswersOnlyPictures) {
  ScratchFolder folder;
  // The case first prepares its file, and its path then goes straight to the reader.
  const auto image = read_document_image(GetParam().prepare(folder));
  EXPECT_EQ(image ? std::optional(image->content_type) : std::nullopt, GetParam().type);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ReadDocumentImage,
    testing::Values(
        ReadCase{"png", [](const ScratchFolder& f) { return f.write("logo.png", kPng); }, "image/png"},
        ReadCase{"svg_named_otherwise", [](const ScratchFolder& f) { return f.write("logo.dat", "<svg/>"); },
                 "image/svg+xml"},
        ReadCase{"text_named_png", [](const ScratchFolder& f) { return f.write("fake.png", "just text\n"); },
                 std::nullopt},
        ReadCase{"missing", [](const ScratchFolder& f) { return f.at("missing.png"); }, std::nullopt},
        ReadCase{"folder", [](const ScratchFolder& f) { return f.make_folder("folder.png"); }, std::nullopt},
        ReadCase{"fifo",
                 [](const ScratchFolder& f) {
                   const std::string path = f.at("pipe.png");
                   // Throws, because a pipe that was never made would be refused as a missing file
                   // and the case would pass for the wrong reason. The socket and link cases do
                   // the same.
                   if (::mkfifo(path.c_str(), 0644) != 0) throw std::runtime_error("mkfifo failed");
                   return path;
                 },
                 std::nullopt},
        ReadCase{"socket",
                 [](const ScratchFolder& f) {
                   const std::string path = f.at("socket.png");
                   const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
                   sockaddr_un address{};
                   address.sun_family = AF_UNIX;
                   // copy adds no terminator; the zeroed address and the byte held back by the - 1
                   // provide it.
                   path.copy(address.sun_path, sizeof address.sun_path - 1);
                   if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
                     throw std::runtime_error("bind failed");
                   ::close(fd);
                   // The socket's entry in the folder outlives the closed descriptor, so there is
                   // still something to open.
                   return path;
                 },
                 std::nullopt},
        ReadCase{"device", [](const ScratchFolder&) { return std::string("/dev/zero"); }, std::nullopt},
        ReadCase{"link_loop",
                 [](const ScratchFolder& f) {
                   const std::string a = f.at("a.png");
                   const std::string b = f.at("b.png");
                   // A link may point to a name that does not exist yet, which lets the first be
                   // made before the second closes the loop.
                   if (::symlink(b.c_str(), a.c_str()) != 0 || ::symlink(a.c_str(), b.c_str()) != 0)
                     throw std::runtime_error("symlink failed");
                   return a;
                 },
                 std::nullopt},
        ReadCase{"over_the_size_limit",
                 [](const ScratchFolder& f) {
                   const std::string path = f.write("huge.png", kPng);
                   // Growing the file adds zeros after the PNG signature, so it still looks like a
                   // picture and only its size can refuse it.
                   std::filesystem::resize_file(path, kMaxDocumentImageBytes + 1);
                   return path;
                 },
                 std::nullopt},
        ReadCase{"at_the_size_limit",
                 [](const ScratchFolder& f) {
                   const std::string path = f.write("large.png", kPng);
                   // One byte less than the refused case: the limit itself is still allowed.
                   std::filesystem::resize_file(path, kMaxDocumentImageBytes);
                   return path;
                 },
                 "image/png"}),
    [](const testing::TestParamInfo<ReadCase>& info) { return info.param.name; });

}  // namespace
