// The updater's words for a status: its own table, the system's texts for
// DOS codes, and the unknown ones by number.
#include "updater/status_texts.h"

#include <gtest/gtest.h>

namespace {

TEST(StatusText, TableAndUnknownCodes) {
  EXPECT_EQ(updater::StatusText(0), "Ok");
  EXPECT_EQ(updater::StatusText(2), "File not found");
  EXPECT_EQ(updater::StatusText(19906), "No files in VESK file");
  EXPECT_EQ(updater::StatusText(9966), "Not a ZIP file");
  EXPECT_EQ(updater::StatusText(9967), "Unknown error code 9967");
  EXPECT_EQ(updater::StatusText(99), "Unknown error code 0099");
  EXPECT_EQ(updater::StatusText(19967), "Unknown error code 19967");
}

}  // namespace
