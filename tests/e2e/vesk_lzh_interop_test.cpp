// Packets written by vesk read by an independent LZH reader: every member,
// stored or compressed, is carried into a level-0 archive as it stands and
// the reader checks each member's CRC.
#include "lzh_peers.h"
#include "vesk_support.h"

using namespace vesk_test;

namespace {

class VeskLzhInterop : public VeskRun {};

TEST_F(VeskLzhInterop, LhasaVerifiesEveryMemberVeskWrote) {
  const std::string lhasa = lzh_peers::FindOnPath("lhasa");
  if (lhasa.empty()) GTEST_SKIP() << "lhasa is not installed";
  std::string text = "{VESK=ME,Repeated text,TEXT}\n";
  for (int i = 0; i < 800; ++i) text += "line " + std::to_string(i % 37) + " of a snippet that repeats itself\n";
  Put("LONG.PAS", text);
  Put("TINY.PAS", "{VESK=ME,Tiny,TINY}\nx\n");
  ASSERT_EQ(Vesk({"/A", "PKT", "LONG.PAS", "TINY.PAS"}, "\r").exitCode, 0);

  std::vector<lzh_peers::Level0Member> members;
  for (const writer_test::Member& m : Members("PKT.VSK")) {
    lzh_peers::Level0Member lzh;
    lzh.name = m.header.fileName.Str();
    lzh.data = m.data;
    lzh.method = m.header.MethodDigit() == '1' ? "-lh1-" : "-lh0-";
    lzh.unpackedSize = m.header.unpackedSize;
    lzh.crc = m.header.crc16;
    lzh.time = m.header.time;
    lzh.date = m.header.date;
    members.push_back(lzh);
  }
  ASSERT_EQ(members.size(), 2u);
  EXPECT_EQ(members[0].method, "-lh1-");  // the long text is compressed
  EXPECT_EQ(members[1].method, "-lh0-");  // the tiny one is stored
  testing_support::WriteFileBytes(Work() / "PKT.LZH", lzh_peers::Level0Archive(members));

  const testing_support::RunResult checked = testing_support::RunProgram(lhasa, {"t", "PKT.LZH"}, "", Work());
  EXPECT_EQ(checked.exitCode, 0) << checked.out << checked.err;
  // The reader lists names in lower case.
  for (const char* name : {"long.pas", "tiny.pas"})
    EXPECT_NE(checked.out.find(std::string(name) + "\t- Tested"), std::string::npos) << checked.out;

  // The check is real: a member whose CRC is off fails it.
  members[0].crc ^= 1;
  testing_support::WriteFileBytes(Work() / "BAD.LZH", lzh_peers::Level0Archive(members));
  EXPECT_NE(testing_support::RunProgram(lhasa, {"t", "BAD.LZH"}, "", Work()).exitCode, 0);
}

}  // namespace
