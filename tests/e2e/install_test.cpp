// Installing as Linux users expect: `cmake --install` into a prefix puts
// every built program into bin and its manual page into share/man/man1, and
// every page renders without a warning.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "lzh_peers.h"
#include "test_support.h"

namespace {

using lzh_peers::FindOnPath;
using testing_support::RunProgram;
using testing_support::ScratchDir;
namespace fs = std::filesystem;

// Installs the build into a scratch prefix, then walks the installed manual pages. Each page must
// have a program of the same name in bin, render without a message and contain the required
// sections; equal counts then rule out a program without a page.
TEST(Install, ProgramsAndManualPagesLandUnderThePrefixAndRenderCleanly) {
  const std::string cmake = FindOnPath("cmake");
  const std::string groff = FindOnPath("groff");
  if (cmake.empty() || groff.empty()) GTEST_SKIP() << "cmake or groff is not installed";
  ScratchDir prefix;
  const auto install = RunProgram(cmake, {"--install", BUILD_ROOT, "--prefix", prefix.path().string()});
  ASSERT_EQ(install.exitCode, 0) << install.out << install.err;

  size_t pages = 0;
  for (const auto& entry : fs::directory_iterator(prefix / "share" / "man" / "man1")) {
    ++pages;
    const std::string program = entry.path().stem().string();
    EXPECT_TRUE(fs::exists(prefix / "bin" / program)) << program;
    // The -ww option turns on every groff warning and -z drops the formatted text. Warnings need
    // not change the exit code, so the error output must be empty too.
    const auto rendered = RunProgram(groff, {"-man", "-Tutf8", "-ww", "-z", entry.path().string()});
    EXPECT_EQ(rendered.exitCode, 0) << program;
    EXPECT_EQ(rendered.err, "") << program;
    for (const char* section : {"SYNOPSIS", "EXIT STATUS", "EXAMPLES"})
      EXPECT_NE(testing_support::ReadFileBytes(entry.path()).find(std::string(".SH ") + section), std::string::npos)
          << program << " " << section;
  }
  size_t programs = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(prefix / "bin")) ++programs;
  EXPECT_EQ(pages, programs);
  // Two empty directories would also have equal counts, so these programs are asked for by name.
  for (const char* program : {"kd5817", "vsk"}) EXPECT_TRUE(fs::exists(prefix / "bin" / program)) << program;
}

}  // namespace
