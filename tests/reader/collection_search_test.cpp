// Searching the collection from the packet list: by words in the keys,
// subject and author, and by text inside the snippets (case-blind); the
// results form a member list across packets, read and extracted from there.
#include <gtest/gtest.h>

#include "collection/member_names.h"
#include "reader_fixture.h"

namespace {

using namespace reader_test;

// Each word has to match, though not in the same field: of BETA.VSK's members, number 1 has SORT
// but is by WIRTH, number 4 is by ADAMS but has no sort, and number 2 has both. BROKEN.VSK keeps
// BETA's first two members, so it gives the second hit.
TEST(CollectionSearch, WordsFindMembersAcrossPacketsInPacketOrder) {
  Collection c;
  readerunit::ReaderSettings settings = SettingsFor(c);
  KeyScript keys;
  keys.Key(kF3);
  const size_t asked = keys.Look();
  keys.Key("sort adams").Key(kEnter);
  const size_t found = keys.Look();
  // Ctrl+Y comes before the new words so that text still in the field cannot join them; the status
  // row must quote exactly what is typed here.
  keys.Key(kEsc).Key(kF3).Key(kCtrlY).Key("nothing like it").Key(kEnter);
  const size_t none = keys.Look();
  const auto seen = RunReader(c.packets, settings, keys);
  EXPECT_NE(Row(seen[asked], 14).find("FIND WORDS"), std::string::npos) << Row(seen[asked], 14);
  EXPECT_NE(Row(seen[asked], 15).find("│ Keys, subject or author: "), std::string::npos) << Row(seen[asked], 15);
  EXPECT_EQ(Row(seen[found], 1), TitleRow("Found 2 : \"sort adams\""));
  EXPECT_EQ(Rows(seen[found], 2, 5),
            (std::vector<std::string>{
                "║  Packet        No.  From             Subject                      Date       ║",
                "║  BETA.VSK        2  ADAMS            Bubble sort                  1993-02-01 ║",
                "║  BROKEN.VSK      2  ADAMS            Bubble sort                  1993-02-01 ║",
                "║                                                                              ║",
            }));
  EXPECT_EQ(Row(seen[none], 25), "> No member holds \"nothing like it\"");
  c.ExpectUnchanged();
}

// The search is in capitals while both texts hold "Interrupt": ALPHA.VSK in its second member,
// BETA.VSK in its third. BROKEN.VSK is cut inside the header of that third member, so its copy of
// the text is gone and the count stays at 2.
TEST(CollectionSearch, TextFindsMembersWhatEverTheCaseAndTheyAreReadFromTheResults) {
  Collection c;
  readerunit::ReaderSettings settings = SettingsFor(c);
  KeyScript keys;
  keys.Key(kF4).Key("INTERRUPT").Key(kEnter);
  const size_t found = keys.Look();
  keys.Key(kDown).Key(kEnter);
  const size_t read = keys.Look();
  keys.Key(kEsc).Key("e");
  const size_t extracted = keys.Look();
  keys.Key(kEsc);
  const auto seen = RunReader(c.packets, settings, keys);
  EXPECT_EQ(Row(seen[found], 1), TitleRow("Found 2 : \"INTERRUPT\""));
  // The test does not fix the date of the engine-written member, so the expected row takes it from
  // the stored header; members[1] is the one listed as No. 2.
  EXPECT_EQ(Rows(seen[found], 3, 5),
            (std::vector<std::string>{
                "║  ALPHA.VSK       2  GUEST AUTHOR     Sorting strings              " +
                    collection::DateText(collection_builder::ReadPacket(c.packets / "ALPHA.VSK")
                                             .members[1]
                                             .header.date) +
                    " ║",
                "║  BETA.VSK        3  KNUTH            A mouse driver               1995-07-30 ║",
                "║                                                                              ║",
            }));
  EXPECT_EQ(Row(seen[read], 3), "{ Interrupt 33h }");
  EXPECT_EQ(Row(seen[extracted], 25), "> Extracted to " + c.out.string() + "/MOUSE.PAS");
  EXPECT_EQ(testing_support::ReadFileBytes(c.out / "MOUSE.PAS"), BetaMembers()[2].text);
  c.ExpectUnchanged();
}

// The word typed before Esc does occur in the packets' texts, so a search run by mistake would put
// up a list of results instead of the packet list checked here.
TEST(CollectionSearch, AnAnswerLeftWithEscSearchesNothing) {
  Collection c;
  readerunit::ReaderSettings settings = SettingsFor(c);
  KeyScript keys;
  keys.Key(kF4).Key("sort").Key(kEsc);
  const size_t back = keys.Look();
  const auto seen = RunReader(c.packets, settings, keys);
  EXPECT_EQ(Row(seen[back], 25), "Title : Engine written");
  EXPECT_NE(Row(seen[back], 1).find("VESK Reader"), std::string::npos);
}

}  // namespace
