// Switch recognition on the command tail and the packet name's form.
#include "archiver/command_line.h"

#include <gtest/gtest.h>

namespace {

struct SwitchCase {
  const char* tail;
  char letter;
  bool given;
  const char* rest;  // the tail after the switch test
};

TEST(VeskSwitches, RecognisedWhereTheyStandApartAndDeletedFromTheTail) {
  const SwitchCase cases[] = {
      {"/A PKT X.PAS", 'A', true, " PKT X.PAS"},
      {"-a pkt", 'A', true, " pkt"},
      {"/A/C PKT", 'C', true, "/A PKT"},       // two before the occurrence is "/"
      {"/A/C PKT", 'A', true, "/C PKT"},       // the character after is "/"
      {"/APACKET", 'A', true, "PACKET"},       // at the very start
      {"PKT /A", 'A', true, "PKT "},           // a blank just before
      {"PKT XY/AB", 'A', false, "PKT XY/AB"},  // inside a word
      {"PKT X/AB", 'A', false, "PKT X/AB"},   // a path on this host, not "X" and "/AB"
      {"PKT /A X/AB", 'A', true, "PKT  X/AB"},  // the first occurrence outside paths
      {"/A PKT src/d/X.PAS", 'D', false, "/A PKT src/d/X.PAS"},
      {"/A PKT /data/x.pas", 'D', false, "/A PKT /data/x.pas"},
      {"/A PKT /home/x.pas", 'H', false, "/A PKT /home/x.pas"},
      {"MY-ALPHA.PAS /D", 'A', false, "MY-ALPHA.PAS /D"},
      {"PKT X.PAS", 'A', false, "PKT X.PAS"},
      {"PKT /D -D", 'D', true, "PKT  -D"},     // only the first occurrence
      {"PKT -C /C", 'C', true, "PKT -C "},     // "/" is looked for before "-"
  };
  for (const SwitchCase& c : cases) {
    std::string tail = c.tail;
    EXPECT_EQ(vesk::TakeSwitch(tail, c.letter), c.given) << c.tail << " /" << c.letter;
    EXPECT_EQ(tail, c.rest) << c.tail << " /" << c.letter;
  }
}

TEST(VeskSwitches, PathsAreWordsEvenWhenTheyStartWithASlash) {
  const std::pair<const char*, bool> cases[] = {
      {"/A/C", false}, {"-A", false}, {"/APACKET", false}, {"X.PAS", false},      {"src/d/X.PAS", true},
      {"/data/x.pas", true}, {"x/d.pas", true}, {"./X.PAS", true},   {"/A/home/x", true},
  };
  for (const auto& [word, path] : cases) EXPECT_EQ(vesk::IsPathWord(word), path) << word;
}

TEST(VeskSwitches, PacketNameGetsTheDefaultExtensionOnlyWhenItHasNone) {
  const std::pair<const char*, const char*> cases[] = {
      {"pkt", "PKT.VSK"},
      {"PKT.OLD", "PKT.OLD"},
      {"sub.dir\\pkt", "SUB.DIR\\PKT.VSK"},
      {"sub.dir/pkt", "SUB.DIR/PKT.VSK"},
      {"a.", "A."},
  };
  for (const auto& [typed, stored] : cases) EXPECT_EQ(vesk::PacketFileNameFor(typed), stored) << typed;
  EXPECT_EQ(vesk::PacketFileNameFor(std::string(100, 'x')), std::string(100, 'X') + ".VSK");  // never cut
}

}  // namespace
