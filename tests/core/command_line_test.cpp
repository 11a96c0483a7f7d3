/*
 * Feeds argument lists to parse_command_line and compares the action, the automation flag and the
 * file names with a table, one test per row. A separate test checks the usage and version texts.
 */
#include "core/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using quillview::CommandLine;
using quillview::parse_command_line;
using Action = CommandLine::Action;
using Names = std::vector<std::string>;

struct LineCase {
  // Also becomes the test's name suffix, so it must be unique and made of letters, digits and
  // underscores.
  const char* name;
  Names arguments;
  Action action;
  bool automation;
  Names files;
};

class CommandLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(CommandLineTest, Parses) {
  const LineCase& c = GetParam();
  const CommandLine line = parse_command_line(c.arguments);
  EXPECT_EQ(line.action, c.action);
  EXPECT_EQ(line.automation, c.automation);
  EXPECT_EQ(line.files, c.files);
}

// Position matters in two rows: of --version and --help the first one given decides the action,
// and after -- both --help and --automation come back as file names while the action stays run.
INSTANTIATE_TEST_SUITE_P(
    Lines, CommandLineTest,
    ::testing::Values(
        LineCase{"nothing", {}, Action::run, false, {}},
        LineCase{"files_in_order", {"b.md", "/a.md"}, Action::run, false, {"b.md", "/a.md"}},
        LineCase{"automation_anywhere", {"a.md", "--automation"}, Action::run, true, {"a.md"}},
        LineCase{"help", {"a.md", "--help"}, Action::show_usage, false, {"a.md"}},
        LineCase{"short_help", {"-h"}, Action::show_usage, false, {}},
        LineCase{"first_of_help_and_version", {"--version", "--help"}, Action::show_version, false, {}},
        LineCase{"after_double_dash_all_are_files",
                 {"--", "--help", "--automation"},
                 Action::run,
                 false,
                 {"--help", "--automation"}},
        LineCase{"an_unknown_flag_is_a_name", {"-x.md"}, Action::run, false, {"-x.md"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CommandLineLines, AreOneLineEach) {
  for (const std::string& line : {quillview::usage_line(), quillview::version_line()}) {
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
  }
  EXPECT_EQ(quillview::version_line(), "quillview 1.0.1");
}

}  // namespace
