#include "core/markdown_listing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using quillview::markdown_entry_paths;

struct ListingCase {
  std::string name;
  std::string folder;
  std::vector<std::string> raw_names;
  std::vector<std::string> expected;
};

// Names the case instead of dumping its bytes in test listings.
void PrintTo(const ListingCase& c, std::ostream* out) { *out << c.name; }

class MarkdownEntryPathsTest : public ::testing::TestWithParam<ListingCase> {};

TEST_P(MarkdownEntryPathsTest, SelectsJoinsAndSorts) {
  const ListingCase& c = GetParam();
  EXPECT_EQ(markdown_entry_paths(c.folder, c.raw_names), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MarkdownEntryPathsTest,
    ::testing::Values(
        ListingCase{"NoNames", "/docs", {}, {}},
        ListingCase{"OneSeparatorAdded", "/docs", {"b.md", "A.MD", "c.txt"}, {"/docs/A.MD", "/docs/b.md"}},
        ListingCase{"TrailingSeparatorKept", "/docs/", {"a.md"}, {"/docs/a.md"}},
        // An empty folder text still gets its separator, as any other folder.
        ListingCase{"EmptyFolder", "", {"a.md"}, {"/a.md"}},
        ListingCase{"FolderIsNotSelected", "/x.md", {"notes.txt"}, {}},
        // Raw names the system might hand over but no test can create on disk.
        ListingCase{"EmptyNameNotSelected", "/d", {""}, {}},
        ListingCase{"IllFormedSuffixNotSelected", "/d", {"a.m\xC4"}, {}},
        ListingCase{"LoneContinuationBytes", "/d", {"\x80\x80.Md"}, {"/d/\xEF\xBF\xBD\xEF\xBF\xBD.Md"}},
        ListingCase{"DuplicatesStay", "/d", {"a.md", "a.md"}, {"/d/a.md", "/d/a.md"}}),
    [](const ::testing::TestParamInfo<ListingCase>& info) { return info.param.name; });

}  // namespace
