// The list owner: a list is released exactly once, by whichever owner holds
// it last, and an owner handed on is left empty.
#include <gtest/gtest.h>

#include "engine/masks.h"
#include "engine/packet_directory.h"
#include "engine/packet_engine.h"

namespace {

struct CountedList {
  int* frees = nullptr;  // where the Free of a non-empty list counts
};
void FreeCounted(CountedList& list) {
  if (list.frees) ++*list.frees;
  list = CountedList{};
}
using CountedOwner = ListOwner<CountedList, FreeCounted>;

TEST(ListOwner, FreesOnceWhereverTheListEndsUp) {
  int first = 0, second = 0;
  {
    CountedOwner a;
    a->frees = &first;
    CountedOwner b(std::move(a));
    EXPECT_EQ(a->frees, nullptr);
    CountedOwner c;
    c->frees = &second;
    c = std::move(b);  // c's own list goes now, b's later
    EXPECT_EQ(second, 1);
    EXPECT_EQ(first, 0);
  }
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
}

TEST(ListOwner, EngineListsAreReleasedAndLeftEmpty) {
  OwnedDirectory dir;
  ASSERT_TRUE(AppendEntry(dir, MemberHeader{}, 10));
  ASSERT_TRUE(AppendEntry(dir, MemberHeader{}, 20));
  OwnedDirectory moved(std::move(dir));
  EXPECT_EQ(dir->head, nullptr);
  EXPECT_EQ(moved->count, 2);
  EXPECT_EQ(moved->tail->dataPos, 20u);

  PacketEngine engine;
  OwnedMaskList masks;
  ASSERT_TRUE(engine.AddMaskExpanded("*.PAS", masks));
  EXPECT_TRUE(MatchesSelection("A.PAS", masks));
  EXPECT_FALSE(MatchesSelection("A.TXT", masks));
}

}  // namespace
