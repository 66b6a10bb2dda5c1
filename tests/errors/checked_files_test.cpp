// The checked open-file table: reuse by exact name, the least recently used
// file closed at the limit, unknown names on close, and the close of all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "errors/checked_files.h"
#include "errors/error_box.h"
#include "screen_at_keys.h"
#include "test_support.h"

namespace {

class CheckedFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    errors::CloseAllChecked();
    errors::SetOpenFileLimit(errors::kDefaultOpenFileLimit);
    dir_.Enter();
    // A box would read a key from this console: none is there, so a test
    // that shows one ends instead of passing.
    errors::SetErrorConsole(keyed_.con.get());
  }
  void TearDown() override {
    errors::CloseAllChecked();
    errors::SetErrorConsole(nullptr);
  }
  static std::string Make(const std::string& name) {
    testing_support::WriteFileBytes(name, "data of " + name);
    return name;
  }
  testing_support::ScratchDir dir_;
  screen_test::KeyedConsole keyed_ = screen_test::MakeKeyedConsole("");
};

TEST_F(CheckedFiles, SameNameTwiceSharesOneHandle) {
  errors::UntypedFile first, second;
  errors::CheckedOpenUntyped(Make("ONE.VSK"), first, 1);
  errors::CheckedOpenUntyped("ONE.VSK", second, 128);
  EXPECT_EQ(errors::CheckedFileCount(), 1);
  EXPECT_EQ(first.handle, second.handle);
  EXPECT_EQ(second.recordSize, 128);
  char buffer[4];
  size_t got = 0;
  ASSERT_EQ(second.handle->Read(buffer, 4, got), 0);
  EXPECT_EQ(std::string(buffer, got), "data");
}

TEST_F(CheckedFiles, NamesDifferingInCaseAreDifferentEntries) {
  errors::UntypedFile upper, lower;
  errors::CheckedOpenUntyped(Make("TWO.VSK"), upper, 1);
  errors::CheckedOpenUntyped("two.vsk", lower, 1);
  EXPECT_EQ(errors::CheckedFileCount(), 2);
  EXPECT_NE(upper.handle, lower.handle);
  errors::CheckedClose("Two.vsk");  // neither spelling: nothing closes
  EXPECT_EQ(errors::CheckedFileCount(), 2);
  errors::CheckedClose("two.vsk");
  EXPECT_EQ(errors::CheckedFileCount(), 1);
  EXPECT_TRUE(upper.handle->IsOpen());
  EXPECT_FALSE(lower.handle->IsOpen());
}

TEST_F(CheckedFiles, TheFiftyFirstOpenClosesTheLeastRecentlyRequested) {
  std::vector<errors::UntypedFile> files(51);
  for (int i = 0; i < 50; ++i)
    errors::CheckedOpenUntyped(Make("F" + std::to_string(i) + ".VSK"), files[size_t(i)], 1);
  EXPECT_EQ(errors::CheckedFileCount(), 50);
  // A new request for F0 makes F1 the oldest.
  errors::UntypedFile again;
  errors::CheckedOpenUntyped("F0.VSK", again, 1);
  errors::CheckedOpenUntyped(Make("F50.VSK"), files[50], 1);
  EXPECT_EQ(errors::CheckedFileCount(), 50);
  EXPECT_TRUE(files[0].handle->IsOpen());
  EXPECT_FALSE(files[1].handle->IsOpen());  // closed under its caller
  size_t got = 0;
  char byte;
  EXPECT_NE(files[1].handle->Read(&byte, 1, got), 0);
  EXPECT_TRUE(files[2].handle->IsOpen());
  EXPECT_TRUE(files[50].handle->IsOpen());
}

TEST_F(CheckedFiles, ALowerLimitEvictsSooner) {
  errors::SetOpenFileLimit(2);
  errors::UntypedFile a, b, c;
  errors::CheckedOpenUntyped(Make("A.VSK"), a, 1);
  errors::CheckedOpenUntyped(Make("B.VSK"), b, 1);
  errors::CheckedOpenUntyped(Make("C.VSK"), c, 1);
  EXPECT_EQ(errors::CheckedFileCount(), 2);
  EXPECT_FALSE(a.handle->IsOpen());
}

TEST_F(CheckedFiles, ClosingAnUnknownNameDoesNothing) {
  errors::UntypedFile file;
  errors::CheckedOpenUntyped(Make("KEPT.VSK"), file, 1);
  errors::CheckedClose("NEVER.VSK");
  EXPECT_EQ(errors::CheckedFileCount(), 1);
  EXPECT_TRUE(keyed_.seen->empty());  // no box
}

TEST_F(CheckedFiles, CloseAllClosesEveryFile) {
  errors::UntypedFile a, b;
  errors::CheckedOpenUntyped(Make("A.VSK"), a, 1);
  errors::CheckedOpenUntyped(Make("B.VSK"), b, 1);
  errors::CloseAllChecked();
  EXPECT_EQ(errors::CheckedFileCount(), 0);
  EXPECT_FALSE(a.handle->IsOpen());
  EXPECT_FALSE(b.handle->IsOpen());
  // A closed name opens afresh.
  errors::CheckedOpenUntyped("A.VSK", a, 1);
  EXPECT_TRUE(a.handle->IsOpen());
}

}  // namespace
