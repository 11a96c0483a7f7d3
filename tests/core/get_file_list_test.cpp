/*
 * Runs get_file_list against real folders on disk and compares its answer, either the sorted paths
 * or an error text, with what each case expects. A case lists the entries to create; the test
 * makes them in a fresh ScratchFolder, calls the command and puts the folder's path before the
 * expected names. Alternative 0 of the Outcome holds the paths and alternative 1 the error text,
 * so the index is asserted before either is read. The order test computes its expectation with a
 * byte-wise sort of its own, and the failure cases build their path from the scratch folder at run
 * time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/commands.h"
#include "scratch_folder.h"

namespace {

using quillview::get_file_list;
using quillview::Outcome;
using quillview::test_support::ScratchFolder;

struct Entry {
  std::string name;
  // Defaults to a file, so {"b.md"} in a case makes a file and {"e.md", true} a folder.
  bool folder = false;
};

struct ListCase {
  std::string name;
  std::vector<Entry> entries;
  std::vector<std::string> expected;  // names, in the answered order
};

// Names the case instead of dumping its bytes in test listings.
void PrintTo(const ListCase& c, std::ostream* out) { *out << c.name; }

void create_entries(const ScratchFolder& scratch, const std::vector<Entry>& entries) {
  for (const Entry& entry : entries) {
    if (entry.folder) {
      scratch.make_folder(entry.name);
    } else {
      // The content plays no part in the expectations, which cover names only.
      scratch.write(entry.name, "# x\n");
    }
  }
}

// Joins without adding a separator, so callers pass the "/" themselves: "/t/" and "a.md" give
// "/t/a.md".
std::vector<std::string> prefixed(const std::string& prefix, const std::vector<std::string>& names) {
  std::vector<std::string> paths;
  for (const std::string& name : names) paths.push_back(prefix + name);
  return paths;
}

class GetFileListTest : public ::testing::TestWithParam<ListCase> {};

TEST_P(GetFileListTest, SelectsAndSortsMarkdownEntries) {
  const ListCase& c = GetParam();
  ScratchFolder scratch;
  create_entries(scratch, c.entries);

  // With and without a trailing separator the answer is the same: exactly one
  // "/" between the folder and each name.
  for (const std::string& path : {scratch.path(), scratch.path() + "/"}) {
    // Both spellings run through the same assertions, so the trace tells which one failed.
    SCOPED_TRACE(path);
    const Outcome<std::vector<std::string>> outcome = get_file_list(path);
    // Stops the test here on an error answer; std::get<0> below would throw on it.
    ASSERT_EQ(outcome.index(), 0u) << std::get<1>(outcome);
    EXPECT_EQ(std::get<0>(outcome), prefixed(scratch.path() + "/", c.expected));
  }
}

// Selection ignores the case of the suffix, but sorting goes by the bytes of the name as listed:
// "A.MD" (0x41) comes before "b.md" (0x62), and "_.md" (0x5F) falls between "B.md" and "a.md". A
// folder whose own name ends in ".md" is listed like a file, as "e.md" in the first case shows.
INSTANTIATE_TEST_SUITE_P(
    Cases, GetFileListTest,
    ::testing::Values(
        ListCase{"MixedFolder",
                 {{"b.md"}, {"A.MD"}, {"c.txt"}, {"d.markdown"}, {"e.md", true}},
                 {"A.MD", "b.md", "e.md"}},
        ListCase{"SuffixCaseAndBareSuffix",
                 {{"README.MD"}, {"Notes.Md"}, {".md"}, {"a.markdown"}, {"a.mdx"}, {"md"}, {"x.md.bak"}},
                 {".md", "Notes.Md", "README.MD"}},
        ListCase{"SubfolderContentsNotListed", {{"docs", true}, {"top.md"}}, {"top.md"}},
        ListCase{"NothingMatches", {{"c.txt"}, {"notes", true}}, {}}, ListCase{"EmptyFolder", {}, {}},
        ListCase{"DigitsCapitalsUnderscoreSmall",
                 {{"b.md"}, {"B.md"}, {"1.md"}, {"_.md"}, {"a.md"}},
                 {"1.md", "B.md", "_.md", "a.md", "b.md"}},
        ListCase{"PrefixSortsFirst", {{"a.md.md"}, {"a.md"}}, {"a.md", "a.md.md"}},
        ListCase{"NonAsciiAfterAscii",
                 {{"Ä.MD"}, {"z.md"}, {"B.md"}, {"例.md"}, {"ÄÖ.txt"}},
                 {"B.md", "z.md", "Ä.MD", "例.md"}},
        // "İ" lower-cases to two code points; the listed name keeps its form.
        ListCase{"LowerCasingThatGrows", {{"İSTANBUL.MD"}}, {"İSTANBUL.MD"}},
        // Full-width letters lower-case to full-width letters, not to ".md".
        ListCase{"FullWidthSuffixNotSelected", {{"x.ＭＤ"}, {"y.md"}}, {"y.md"}},
        ListCase{"IllFormedNameReplaced", {{"bad\xFF.MD"}, {"ok.md"}}, {"bad\xEF\xBF\xBD.MD", "ok.md"}},
        // Two different raw names may come out as the same text; both stay.
        ListCase{
            "IllFormedNamesCollide", {{"a\xFE.md"}, {"a\xFF.md"}}, {"a\xEF\xBF\xBD.md", "a\xEF\xBF\xBD.md"}}),
    [](const ::testing::TestParamInfo<ListCase>& info) { return info.param.name; });

TEST(GetFileListOrder, SortsByUnsignedBytes) {
  ScratchFolder scratch;
  // The first bytes run from 0x20, the space, up to 0xF0, on both sides of 0x80, where signed and
  // unsigned comparison part ways.
  const std::vector<std::string> names = {
      "~.md",    "\xC3\xA9.md",         "Z.md", "a.md", "\xE2\x82\xAC.md", "0.md",
      "\x7F.md", "\xF0\x9F\x8E\x89.md", " .md", "-.md"};
  for (const std::string& name : names) scratch.write(name, "");

  // Every path starts with the same prefix, so sorting whole paths gives the same order as sorting
  // the names.
  std::vector<std::string> expected = prefixed(scratch.path() + "/", names);
  std::sort(expected.begin(), expected.end(), [](const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
      // Where char is signed, 0xC3 would count as -61 without the casts and sort before "Z".
      return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
  });
  const Outcome<std::vector<std::string>> outcome = get_file_list(scratch.path());
  ASSERT_EQ(outcome.index(), 0u);
  EXPECT_EQ(std::get<0>(outcome), expected);
  // Checks the order without relying on the comparison above: 0xF0 is the highest first byte among
  // the names, so this path must be last.
  EXPECT_EQ(std::get<0>(outcome).back(), scratch.path() + "/\xF0\x9F\x8E\x89.md");
}

struct FailureCase {
  std::string name;
  // A function, because the scratch folder's path is known only once the test has made it; it may
  // also create what the path points to.
  std::function<std::string(const ScratchFolder&)> path;
  std::string expected_error;
};

// Names the case instead of dumping its bytes in test listings.
void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

class GetFileListFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(GetFileListFailureTest, AnswersSystemError) {
  ScratchFolder scratch;
  const Outcome<std::vector<std::string>> outcome = get_file_list(GetParam().path(scratch));
  ASSERT_EQ(outcome.index(), 1u);
  EXPECT_EQ(std::get<1>(outcome), GetParam().expected_error);
}

// The number in each text is the errno value: 2 is ENOENT and 20 is ENOTDIR. An empty path is
// expected to fail like a missing folder, not to list the current one.
INSTANTIATE_TEST_SUITE_P(
    Cases, GetFileListFailureTest,
    ::testing::Values(FailureCase{"MissingFolder", [](const ScratchFolder& s) { return s.at("absent"); },
                                  "No such file or directory (os error 2)"},
                      FailureCase{"PathIsAFile",
                                  [](const ScratchFolder& s) { return s.write("file.md", "x"); },
                                  "Not a directory (os error 20)"},
                      FailureCase{"EmptyPath", [](const ScratchFolder&) { return std::string(); },
                                  "No such file or directory (os error 2)"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

}  // namespace
