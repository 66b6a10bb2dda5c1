// Bash completion as a user at a prompt gets it: the installed scripts for
// vsk and vesk complete subcommands, options, switches, packet files in any
// case and the members of the packet named.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/packet_builder.h"
#include "lzh_peers.h"
#include "test_support.h"

namespace {

using testing_support::RunProgram;
using testing_support::ScratchDir;
using testing_support::WriteFileBytes;
namespace fs = std::filesystem;

// The words the completion offers for the command line `words` (the last
// one being completed), one per line in the order given.
std::string Completions(const std::string& bash, const fs::path& dir, const std::string& command,
                        const std::vector<std::string>& words) {
  std::string array;
  for (const std::string& word : words) array += " '" + word + "'";
  const std::string script = "PATH=\"$1:$PATH\"; . \"$2/completion/" + command + "\"; COMP_WORDS=(" + array +
                             "); COMP_CWORD=" + std::to_string(words.size() - 1) + "; _" + command +
                             "; printf '%s\\n' \"${COMPREPLY[@]}\" | LC_ALL=C sort";
  const auto run = RunProgram(bash, {"-c", script, "bash", fs::path(PROGRAM_VSK).parent_path().string(), SOURCE_ROOT},
                              "", dir);
  EXPECT_EQ(run.err, "") << script;
  return run.out;
}

TEST(Completion, VskAndVeskCompleteWhatTheirCommandLinesTake) {
  const std::string bash = lzh_peers::FindOnPath("bash");
  if (bash.empty()) GTEST_SKIP() << "bash is not installed";
  ScratchDir dir;
  using namespace packet_builder;
  const std::string packet = Member(StoredHeader("QSORT.PAS", "q\r\n"), "q\r\n") +
                             Member(StoredHeader("WORDS.PAS", "w\r\n"), "w\r\n") + std::string(1, '\0') +
                             Title("T", 2);
  WriteFileBytes(dir / "SORT.VSK", packet);
  WriteFileBytes(dir / "lower.vsk", packet);
  WriteFileBytes(dir / "NOTES.TXT", "text");
  fs::create_directory(dir / "out");
  const struct Case {
    const char* command;
    std::vector<std::string> words;
    const char* offered;
  } cases[] = {
      {"vsk", {"vsk", ""}, "--help\ncat\nexport\nextract\ngrep\nlist\nsearch\ntest\n"},
      {"vsk", {"vsk", "grep", "-"}, "--help\n-i\n-l\n"},
      {"vsk", {"vsk", "grep", "-i", "sort", ""}, "SORT.VSK\nlower.vsk\nout\n"},
      {"vsk", {"vsk", "ex"}, "export\nextract\n"},
      {"vsk", {"vsk", "list", "--"}, "--help\n--json\n"},
      {"vsk", {"vsk", "extract", "-"}, "--force\n--help\n-d\n"},
      {"vsk", {"vsk", "list", ""}, "SORT.VSK\nlower.vsk\nout\n"},
      {"vsk", {"vsk", "extract", "-d", ""}, "out\n"},
      {"vsk", {"vsk", "cat", "SORT.VSK", ""}, "QSORT.PAS\nWORDS.PAS\n"},
      {"vsk", {"vsk", "extract", "-d", "out", "lower.vsk", "W"}, "WORDS.PAS\n"},
      {"vesk", {"vesk", "/"}, "/?\n/A\n/C\n/D\n/F\n/U\n"},
      {"vesk", {"vesk", "-a"}, "-A\n"},
      {"vesk", {"vesk", "/A", ""}, "SORT.VSK\nlower.vsk\nout\n"},
      {"vesk", {"vesk", "/A", "SORT", "N"}, "NOTES.TXT\n"},
      {"vesk", {"vesk", "/D", "SORT", ""}, "QSORT.PAS\nWORDS.PAS\n"},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const std::string& word : c.words) line += word + " ";
    EXPECT_EQ(Completions(bash, dir.path(), c.command, c.words), c.offered) << line;
  }
}

// The subcommands offered are the ones vsk itself lists, so a command added
// to vsk and not to its completion shows here.
TEST(Completion, VskOffersEveryCommandItsHelpLists) {
  const std::string bash = lzh_peers::FindOnPath("bash");
  if (bash.empty()) GTEST_SKIP() << "bash is not installed";
  ScratchDir dir;
  const auto help = RunProgram(PROGRAM_VSK, {"--help"});
  std::vector<std::string> listed;
  bool inCommands = false;
  std::istringstream lines(help.out);
  for (std::string line; std::getline(lines, line);) {
    if (line == "commands:")
      inCommands = true;
    else if (line.empty())
      inCommands = false;
    else if (inCommands)
      listed.push_back(line.substr(2, line.find(' ', 2) - 2));
  }
  std::sort(listed.begin(), listed.end());
  std::string expected = "--help\n";
  for (const std::string& command : listed) expected += command + "\n";
  ASSERT_GE(listed.size(), 7u) << help.out;
  EXPECT_EQ(Completions(bash, dir.path(), "vsk", {"vsk", ""}), expected);
}

}  // namespace
