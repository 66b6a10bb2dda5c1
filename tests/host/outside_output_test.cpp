// The commit of an output named by outside data when its close or its
// rename fails: the error is returned, the old file of the name stays, and
// nothing written is left behind, under the name or the hidden one.
#include "host/outside_output.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "host/fault_seam.h"
#include "test_support.h"

namespace {

using testing_support::ReadFileBytes;
using testing_support::ScratchDir;
using testing_support::WriteFileBytes;
namespace fault = host::fault;
namespace fs = std::filesystem;

std::vector<std::string> Entries(const fs::path& dir) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(OutsideOutput, ACommitThatFailsLeavesTheOldFileAndNothingWritten) {
  const struct {
    const char* what;
    bool replaces;  // an old OUT.TXT stands there first
    std::optional<fault::Kind> failing;
    host::DosError error;
    const char* left;  // OUT.TXT afterwards; null for none
  } cases[] = {
      {"new file, committed", false, std::nullopt, status::kOk, "new"},
      {"new file, close fails", false, fault::Kind::Close, status::kDiskWriteError, nullptr},
      {"replacement, committed", true, std::nullopt, status::kOk, "new"},
      {"replacement, close fails", true, fault::Kind::Close, status::kDiskWriteError, "old"},
      {"replacement, rename fails", true, fault::Kind::Rename, status::kAccessDenied, "old"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    dir.Enter();
    if (c.replaces) WriteFileBytes(dir / "OUT.TXT", "old");
    host::OutsideOutputRules rules;
    rules.replaceExisting = true;
    host::OutsideOutput output;
    ASSERT_EQ(output.Create("OUT.TXT", rules), status::kOk);
    EXPECT_EQ(output.Replaces(), c.replaces);
    ASSERT_EQ(output.File().Write("new", 3), status::kOk);
    fault::Reset();
    if (c.failing) fault::Arm(*c.failing, 1, c.error);
    EXPECT_EQ(output.Commit(), c.error);
    fault::Reset();
    if (c.left) {
      EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"OUT.TXT"});
      EXPECT_EQ(ReadFileBytes(dir / "OUT.TXT"), c.left);
    } else {
      EXPECT_TRUE(Entries(dir.path()).empty());
    }
  }
}

}  // namespace
