// Installing as Linux users expect: `cmake --install` into a prefix puts
// every built program into bin, its compressed manual page into
// share/man/man1 (each renders without a warning) and bash completion for
// vsk and vesk; `cpack -G DEB` makes a Debian package of the same files
// that lintian, where installed, finds no error in.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "lzh_peers.h"
#include "test_support.h"

namespace {

using lzh_peers::FindOnPath;
using testing_support::RunProgram;
using testing_support::ScratchDir;
namespace fs = std::filesystem;

// The names are compared with bin as an exact set, so a program added to the install or dropped
// from it must change here too; the Debian test walks the same list.
const char* const kPrograms[] = {"kd5817", "vesk", "vpayload", "vreader", "vsk", "vupdate", "vview"};

TEST(Install, ProgramsAndManualPagesLandUnderThePrefixAndRenderCleanly) {
  const std::string cmake = FindOnPath("cmake");
  const std::string groff = FindOnPath("groff");
  const std::string gzip = FindOnPath("gzip");
  if (cmake.empty() || groff.empty() || gzip.empty()) GTEST_SKIP() << "cmake, groff or gzip is not installed";
  ScratchDir prefix;
  const auto install = RunProgram(cmake, {"--install", BUILD_ROOT, "--prefix", prefix.path().string()});
  ASSERT_EQ(install.exitCode, 0) << install.out << install.err;

  std::set<std::string> pages, programs;
  for (const auto& entry : fs::directory_iterator(prefix / "share" / "man" / "man1")) {
    const std::string name = entry.path().filename().string();
    ASSERT_EQ(entry.path().extension(), ".gz") << name;
    // Cutting at the first dot turns "vsk.1.gz" into "vsk", which can then be matched with the
    // file in bin.
    const std::string program = name.substr(0, name.find('.'));
    pages.insert(program);
    const auto page = RunProgram(gzip, {"-dc", entry.path().string()});
    ASSERT_EQ(page.exitCode, 0) << name;
    // The unpacked page goes in on standard input; -z drops the formatted text and -ww turns on
    // all warnings. A warning leaves groff's exit code at zero, so its error output must be empty
    // as well.
    const auto rendered = RunProgram(groff, {"-man", "-Tutf8", "-ww", "-z"}, page.out);
    EXPECT_EQ(rendered.exitCode, 0) << program;
    EXPECT_EQ(rendered.err, "") << program;
    // The headings are sought in the page source, since -z leaves no rendered text to search.
    for (const char* section : {"SYNOPSIS", "EXIT STATUS", "EXAMPLES"})
      EXPECT_NE(page.out.find(std::string(".SH ") + section), std::string::npos) << program << " " << section;
  }
  for (const auto& entry : fs::directory_iterator(prefix / "bin")) programs.insert(entry.path().filename().string());
  // Set equality fails on a missing program and on an unexpected file alike.
  EXPECT_EQ(programs, std::set<std::string>(std::begin(kPrograms), std::end(kPrograms)));
  EXPECT_EQ(pages, programs);
  for (const char* command : {"vsk", "vesk"})
    EXPECT_TRUE(fs::exists(prefix / "share" / "bash-completion" / "completions" / command)) << command;
}

TEST(Install, TheDebianPackageHoldsEveryProgramPageAndCompletion) {
  const std::string cpack = FindOnPath("cpack");
  const std::string dpkgDeb = FindOnPath("dpkg-deb");
  if (cpack.empty() || dpkgDeb.empty()) GTEST_SKIP() << "cpack or dpkg-deb is not installed";
  ScratchDir out;
  const auto made = RunProgram(cpack, {"-G", "DEB", "--config", std::string(BUILD_ROOT) + "/CPackConfig.cmake", "-B",
                                       out.path().string()},
                               "", out.path());
  ASSERT_EQ(made.exitCode, 0) << made.out << made.err;
  std::string deb;
  // The package's file name is not assumed, so it is found by its extension; an empty `deb` means
  // cpack reported success but left no package here.
  for (const auto& entry : fs::directory_iterator(out.path()))
    if (entry.path().extension() == ".deb") deb = entry.path().string();
  ASSERT_FALSE(deb.empty()) << made.out;

  const auto listing = RunProgram(dpkgDeb, {"-c", deb});
  ASSERT_EQ(listing.exitCode, 0) << listing.err;
  std::set<std::string> files;
  std::istringstream lines(listing.out);
  for (std::string line; std::getline(lines, line);) {
    // A listing line ends like "./usr/bin/vsk", and taking it from the slash gives "/usr/bin/vsk".
    // Directories end in a slash and are left out.
    const size_t path = line.find("./");
    if (path != std::string::npos && line.back() != '/') files.insert(line.substr(path + 1));
  }
  // These are lookups, so further files in the package do not fail the test.
  for (const char* program : kPrograms) {
    EXPECT_TRUE(files.count(std::string("/usr/bin/") + program)) << program << "\n" << listing.out;
    EXPECT_TRUE(files.count(std::string("/usr/share/man/man1/") + program + ".1.gz")) << program;
  }
  for (const char* command : {"vsk", "vesk"})
    EXPECT_TRUE(files.count(std::string("/usr/share/bash-completion/completions/") + command)) << command;
  EXPECT_TRUE(files.count("/usr/share/doc/snippet-packets/copyright"));

  const std::string lintian = FindOnPath("lintian");
  // Skipping this late keeps the checks above in force: a failure already recorded still fails the
  // test.
  if (lintian.empty()) GTEST_SKIP() << "lintian is not installed";
  // Its scratch files go to a folder of the test's.
  const auto checked = RunProgram("/usr/bin/env", {"TMPDIR=" + out.path().string(), lintian, "--no-cfg", deb});
  EXPECT_EQ(checked.out.find("E: "), std::string::npos) << checked.out << checked.err;
  // Exit code 2 tells that lintian itself failed, in which case a lack of "E: " lines would prove
  // nothing.
  EXPECT_NE(checked.exitCode, 2) << checked.out << checked.err;
}

}  // namespace
