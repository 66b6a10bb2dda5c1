// vesk /D and /U end to end: members chosen by number, by name and by mask,
// selections that find nothing, and the title line left with Esc or Enter.
#include "vesk_support.h"

using namespace vesk_test;
using NameList = std::vector<std::string>;

namespace {

// Every test starts from the same packet of five members, built in SetUp by a real vesk /A run,
// and then deletes from it or changes its title. Results are read back as the names left, the
// title record and the raw bytes; the bytes show whether a run that should change nothing really
// wrote nothing.
class VeskDeleteTitle : public VeskRun {
 protected:
  // PKT.VSK holding 0061.PAS, A.BAK, B.PAS, C.BAK, D.PAS in that order.
  void SetUp() override {
    VeskRun::SetUp();
    // The names serve the cases below: 0061.PAS begins like a member number, and the two .BAK
    // files are not neighbours, so a mask has to find both.
    for (const char* name : {"0061.PAS", "A.BAK", "B.PAS", "C.BAK", "D.PAS"})
      Put(name, std::string("{VESK=ME,") + name + ",X}\n" + name + "\n");
    ASSERT_EQ(Vesk({"/A", "PKT", "0061.PAS", "A.BAK", "B.PAS", "C.BAK", "D.PAS"}, "PACKET\r").exitCode, 0);
    ASSERT_EQ(Names("PKT.VSK"), (NameList{"0061.PAS", "A.BAK", "B.PAS", "C.BAK", "D.PAS"}));
  }
};

TEST_F(VeskDeleteTitle, MembersAreChosenByNumberNameOrMask) {
  struct Case {
    std::vector<std::string> items;
    NameList left;
  };
  const Case cases[] = {
      {{"3"}, {"0061.PAS", "A.BAK", "C.BAK", "D.PAS"}},
      {{"000003"}, {"0061.PAS", "A.BAK", "C.BAK", "D.PAS"}},  // digits alone, whatever their length
      {{"0061.PAS"}, {"A.BAK", "B.PAS", "C.BAK", "D.PAS"}},  // a name, not member 61
      {{"*.BAK", "5"}, {"0061.PAS", "B.PAS"}},
      {{"sub/b"}, {"0061.PAS", "A.BAK", "C.BAK", "D.PAS"}},  // directory dropped, any extension
  };
  const std::string packet = Bytes("PKT.VSK");
  for (const Case& c : cases) {
    Put("PKT.VSK", packet);
    std::vector<std::string> args = {"/D", "PKT"};
    args.insert(args.end(), c.items.begin(), c.items.end());
    const testing_support::RunResult run = Vesk(args);
    EXPECT_EQ(run.exitCode, 0) << c.items[0];
    EXPECT_EQ(Names("PKT.VSK"), c.left) << c.items[0];
    EXPECT_EQ(Title("PKT.VSK").memberCount, int(c.left.size())) << c.items[0];
    EXPECT_EQ(Title("PKT.VSK").title.Str(), "PACKET");
  }
}

TEST_F(VeskDeleteTitle, SelectionsThatFindNothingLeaveThePacketUnchanged) {
  const std::pair<const char*, const char*> cases[] = {
      {"999", "\r\nNo files to compress, freshen or delete.  Check commandline\n"},
      {"NOSUCH.PAS", "Updating PKT.VSK\n\r\nFailed due to error 9906\n"},  // the search shows the packet
  };
  const std::string before = Bytes("PKT.VSK");
  for (const auto& [item, message] : cases) {
    const testing_support::RunResult run = Vesk({"/D", "PKT", item});
    EXPECT_EQ(run.exitCode, 1) << item;
    EXPECT_EQ(run.out, std::string(kBanner) + "Delete files in Archive (PKT.VSK)\nVESK Title : PACKET\n" + message);
    EXPECT_EQ(Bytes("PKT.VSK"), before) << item;
  }
}

TEST_F(VeskDeleteTitle, DeletingEveryMemberAsksAboutTheEmptyPacket) {
  // No title is asked for, so the single key goes to the question about the empty packet.
  const testing_support::RunResult run = Vesk({"/D", "PKT", "*.*"}, "Y");
  EXPECT_NE(run.out.find("  Deleting D.PAS\nPKT.VSK is empty !! Delete PKT.VSK (Y/N) [N]\b\bY\n"), std::string::npos)
      << run.out;
  EXPECT_FALSE(std::filesystem::exists(Work() / "PKT.VSK"));
}

TEST_F(VeskDeleteTitle, TitleLineLeftWithEscChangesNothingAndEnterAppendsATitle) {
  const std::string before = Bytes("PKT.VSK");
  testing_support::RunResult run = Vesk({"/U", "PKT"}, "new title\x1b");
  // After Esc neither the title line nor the typed letters are in the output.
  EXPECT_EQ(run.out, std::string(kBanner) + "Update Title in VESK file (PKT.VSK)\n"
                                            "\r\nCanceled on request, old archive was restored\n");
  EXPECT_EQ(Bytes("PKT.VSK"), before);

  run = Vesk({"/U", "PKT"}, "new title\r");
  EXPECT_EQ(run.out, std::string(kBanner) + "Update Title in VESK file (PKT.VSK)\nVESK Title : NEW TITLE\n");
  const std::string after = Bytes("PKT.VSK");
  // Exactly one title record is added; the members are not written again.
  ASSERT_EQ(after.size(), before.size() + 129);
  EXPECT_EQ(after.substr(0, before.size()), before);  // earlier records stay
  EXPECT_EQ(Title("PKT.VSK").title.Str(), "NEW TITLE");
  // The new title record must carry the member count over from the old one.
  EXPECT_EQ(Title("PKT.VSK").memberCount, 5);

  // Enter alone keeps the title read from the packet.
  run = Vesk({"/U", "PKT"}, "\r");
  // The title shown is the one appended by the run before, not the PACKET from SetUp that is still
  // in the file.
  EXPECT_NE(run.out.find("VESK Title : NEW TITLE\n"), std::string::npos);
}

// A packet kept empty is its end byte and title: the programs open it
// again, to list, to add to and to retitle.
TEST_F(VeskDeleteTitle, AnEmptyPacketKeptOpensAgain) {
  const testing_support::RunResult kept = Vesk({"/D", "PKT", "*.*"}, "N");
  ASSERT_NE(kept.out.find("PKT.VSK is empty !! Delete PKT.VSK (Y/N) [N]\b\bN\n"), std::string::npos) << kept.out;
  const testing_support::RunResult list = testing_support::RunProgram(PROGRAM_VSK, {"list", "PKT.VSK"}, "", Work());
  EXPECT_EQ(list.exitCode, 0) << list.err;
  EXPECT_EQ(list.out, "PKT.VSK: title \"PACKET\", 0 members\n");
  testing_support::RunResult run = Vesk({"/U", "PKT"}, "\rN");
  EXPECT_EQ(run.exitCode, 0) << run.out;
  EXPECT_EQ(Title("PKT.VSK").title.Str(), "PACKET");
  run = Vesk({"/A", "PKT", "B.PAS"}, "\r");
  EXPECT_EQ(run.exitCode, 0) << run.out;
  EXPECT_EQ(Names("PKT.VSK"), NameList{"B.PAS"});
  EXPECT_EQ(Title("PKT.VSK").memberCount, 1);
}

// Whether a packet is empty is asked of its members, never of the count its
// title holds, and the count vesk stores stops at 32767 instead of wrapping.
TEST_F(VeskDeleteTitle, EmptinessIsTheMembersNotTheTitlesCount) {
  const auto retitle = [&](int16_t count) {
    PacketEngine engine;
    engine.OpenPacket(InWork("PKT.VSK"));
    TitleRecord title;
    engine.ReadTitle(title);
    engine.AppendTitle(title, count);
    engine.ClosePacket();
  };
  retitle(-622);
  testing_support::RunResult run = Vesk({"/U", "PKT"}, "\r");
  EXPECT_EQ(run.exitCode, 0) << run.out;
  EXPECT_EQ(run.out.find("is empty"), std::string::npos) << run.out;
  EXPECT_EQ(Names("PKT.VSK").size(), 5u);

  retitle(32767);
  Put("E.PAS", "{VESK=ME,E,X}\ne\n");
  run = Vesk({"/A", "PKT", "E.PAS"}, "\r");
  EXPECT_EQ(run.exitCode, 0) << run.out;
  EXPECT_EQ(run.out.find("is empty"), std::string::npos) << run.out;
  EXPECT_EQ(Title("PKT.VSK").memberCount, 32767);
  const testing_support::RunResult list = testing_support::RunProgram(PROGRAM_VSK, {"list", "PKT.VSK"}, "", Work());
  EXPECT_EQ(list.out.substr(0, list.out.find('\n')), "PKT.VSK: title \"PACKET\", 6 members (the title counts 32767)");
}

}  // namespace
