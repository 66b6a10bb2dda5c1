// Insert modes, compare kinds and the current item of the sorted list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "textutil/sorted_list.h"

namespace textutil {
namespace {

// Copies the items out in list order, so that one comparison covers both the contents and the
// order, and a failure prints the whole list.
template <typename Item>
std::vector<Item> Items(const SortedList<Item>& list) {
  return std::vector<Item>(list.begin(), list.end());
}

TEST(SortedList, SortedModesPutNewItemBeforeEqualOnes) {
  // Equal keys are told apart by a compare routine on the tens only.
  SortedList<int> list(CompareKind::SignedLong, [](const int& a, const int& b) { return a / 10 - b / 10; });
  // 11 has the same tens as 10 and goes in front of it, and 31 goes in front of 30 likewise, which
  // gives 11, 10, 20, 31, 30.
  for (int v : {30, 10, 20, 11, 31}) ASSERT_TRUE(list.Insert(v, InsertMode::Sorted));
  EXPECT_EQ(Items(list), (std::vector<int>{11, 10, 20, 31, 30}));
  // The key of 12 equals that of 11 and 10, so it goes in before both and becomes the head.
  ASSERT_TRUE(list.Insert(12, InsertMode::SortedAlso));
  EXPECT_EQ(list.Head(), 12);
  EXPECT_EQ(list.Count(), 6u);
}

TEST(SortedList, PositionalModes) {
  SortedList<int> list(CompareKind::SignedLong);
  list.Insert(1, InsertMode::End);
  list.Insert(2, InsertMode::End);
  list.Insert(0, InsertMode::Front);
  EXPECT_EQ(Items(list), (std::vector<int>{0, 1, 2}));
  ASSERT_TRUE(list.First());
  ASSERT_TRUE(list.Next());  // current: 1
  list.Insert(5, InsertMode::AfterCurrent);
  // The new item becomes the current one. The next insert therefore goes in front of 5 and not of
  // 1, which gives 0, 1, 4, 5, 2.
  EXPECT_EQ(list.Current(), 5);
  list.Insert(4, InsertMode::BeforeCurrent);
  EXPECT_EQ(Items(list), (std::vector<int>{0, 1, 4, 5, 2}));
  ASSERT_TRUE(list.Last());
  // A step past the end fails and leaves the position on the last item.
  EXPECT_FALSE(list.Next());
  EXPECT_EQ(list.Current(), 2);
}

TEST(SortedList, CurrentModesOnAnEmptyListStillInsert) {
  SortedList<int> after(CompareKind::SignedLong), before(CompareKind::SignedLong);
  EXPECT_TRUE(after.Insert(1, InsertMode::AfterCurrent));
  EXPECT_TRUE(before.Insert(1, InsertMode::BeforeCurrent));
  EXPECT_EQ(after.Count(), 1u);
  EXPECT_EQ(before.Count(), 1u);
  SortedList<int> empty;
  EXPECT_FALSE(empty.First());
  EXPECT_FALSE(empty.Last());
  EXPECT_FALSE(empty.Previous());
}

// Each pair is ordered by its value in the narrow type: 0x80 is -128 as a signed byte and sorts
// before 0x7F, but is 128 as an unsigned one and sorts after it. Compared as the full int64_t
// values, the signed pairs would come out the other way round.
TEST(SortedList, CompareKindsNarrowToTheirType) {
  struct Case {
    CompareKind kind;
    int64_t small, large;  // small sorts first under this kind
  } cases[] = {
      {CompareKind::UnsignedByte, 0x7F, 0x80},  {CompareKind::SignedByte, 0x80, 0x7F},
      {CompareKind::SignedWord, 0x8000, 0x7FFF}, {CompareKind::UnsignedWord, 0x7FFF, 0x8000},
      {CompareKind::SignedLong, 0x80000000, 0x7FFFFFFF}, {CompareKind::Real, -1, 2},
  };
  for (const Case& c : cases) {
    SortedList<int64_t> list(c.kind);
    list.Insert(c.large, InsertMode::Sorted);
    list.Insert(c.small, InsertMode::Sorted);
    EXPECT_EQ(list.Head(), c.small) << static_cast<int>(c.kind);
  }
  SortedList<double> reals(CompareKind::Real);
  for (double v : {2.5, -1.0, 2.25}) reals.Insert(v, InsertMode::Sorted);
  EXPECT_EQ(Items(reals), (std::vector<double>{-1.0, 2.25, 2.5}));
}

TEST(SortedList, StringsCompareByteWiseAsUnsigned) {
  SortedList<std::string> list(CompareKind::String);
  // As a signed char 0x81 would be negative and sort first; as an unsigned one it comes last. A
  // text that is the beginning of another sorts before it, so a directory precedes its
  // subdirectories.
  for (const char* s : {"\\B\\", "\\A\\B\\", "\x81", "\\A\\", "a"}) list.Insert(s, InsertMode::Sorted);
  EXPECT_EQ(Items(list), (std::vector<std::string>{"\\A\\", "\\A\\B\\", "\\B\\", "a", "\x81"}));
  list.Clear();
  EXPECT_TRUE(list.Empty());
  EXPECT_FALSE(list.HasCurrent());
}

TEST(SortedList, CopiesAreIndependentAndMovesKeepThePosition) {
  SortedList<int> original(CompareKind::SignedLong);
  for (int v : {1, 2, 3}) original.Insert(v, InsertMode::End);
  original.First();
  SortedList<int> copy = original;
  // A copy starts without a current item, so the insert after the current one falls back to the
  // end and puts 9 last.
  EXPECT_FALSE(copy.HasCurrent());
  copy.Insert(9, InsertMode::AfterCurrent);
  EXPECT_EQ(Items(copy), (std::vector<int>{1, 2, 3, 9}));
  EXPECT_EQ(Items(original), (std::vector<int>{1, 2, 3}));

  SortedList<int> moved = std::move(original);
  // The position on 1 moves along with the items, so 5 lands right behind it and not at the end.
  moved.Insert(5, InsertMode::AfterCurrent);
  EXPECT_EQ(Items(moved), (std::vector<int>{1, 5, 2, 3}));
  EXPECT_FALSE(original.HasCurrent());  // the source is left empty
  EXPECT_TRUE(original.Empty());
}

}  // namespace
}  // namespace textutil
