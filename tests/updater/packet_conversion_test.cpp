// Conversion of old packets: message text rules, whole message files into
// format-3.0 packets (members, headers, title), wrapped archives made by the
// real peers, and the stops that leave the operator's packet in place.
#include "updater/packet_conversion.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/content_id.h"
#include "engine/keywords.h"
#include "engine/packet_messages.h"
#include "errors/run_time_errors.h"
#include "host/fault_seam.h"
#include "host/dos_path.h"
#include "collection_builder.h"
#include "lzh_peers.h"
#include "message_file_builder.h"
#include "screen_at_keys.h"
#include "test_support.h"
#include "textutil/dates.h"
#include "updater/message_file.h"
#include "updater/update_screens.h"
#include "update_harness.h"

namespace {

using namespace message_file_builder;
using testing::ElementsAre;
using testing::StartsWith;
using update_harness::Harness;
using update_harness::Stopped;
using testing_support::ReadFileBytes;
using testing_support::ScratchDir;
using testing_support::WriteFileBytes;
namespace fs = std::filesystem;

using collection_builder::ReadPacket;

// Takes the first length bytes only, since the buffer is usually far larger than the converted
// text in it.
std::string Text(const std::vector<uint8_t>& buffer, size_t length) {
  return std::string(reinterpret_cast<const char*>(buffer.data()), length);
}

// The code 0xE3 ends a line and becomes CR LF, a tab becomes eight blanks, and the text closes
// with one byte 26, which is not doubled when it is already there. Even an empty text gets this
// end mark.
TEST(MessageText, BytesConvertByTheRules) {
  const struct {
    const char* what;
    std::string bytes;
    size_t bufferSize;
    std::string converted;
  } cases[] = {
      {"line end and tab", "A\xE3" "B\tC", 64000, "A\r\nB        C\x1a"},
      {"last byte 26 kept", "end\x1a", 64000, "end\x1a"},
      {"nothing", "", 64000, "\x1a"},
      // Positions 1..9 usable: the text runs into the last one, which later bytes overwrite.
      {"buffer full", "abcdefghijklmnop", 10, "abcdefgh\x1a"},
      {"tab at the end", "abcde\t", 10, "abcde   \x1a"},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> buffer(c.bufferSize, 0);
    // Writing starts at position 1, and the position returned goes on to EndConvertedText, which
    // sets the end mark and gives the length. With a buffer of 10, eight letters and the mark are
    // what remains of the sixteen letters.
    size_t pos = message_file::ConvertTextBytes(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size(),
                                                buffer, 1);
    const size_t length = message_file::EndConvertedText(buffer, pos);
    EXPECT_EQ(Text(buffer, length), c.converted) << c.what;
  }
}

// Whether a record opens a message depends on its first byte, and the count is read separately.
// Blanks are left out wherever they stand, so " 1 2  " is 12, and a field that is empty or no
// number gives 0.
TEST(MessageText, BlockCountsAndFlags) {
  const struct {
    char flag;
    std::string count;
    bool opens;
    int32_t blocks;
  } cases[] = {
      {'!', "   3  ", true, 3}, {' ', "12    ", true, 12}, {'*', " 1 2  ", true, 12}, {'~', "      ", true, 0},
      {'-', "abc   ", true, 0}, {'A', "3     ", false, 3}, {'\0', "0     ", false, 0},
  };
  for (const auto& c : cases) {
    message_file::MessageHeaderRecord record;
    std::string bytes(128, ' ');
    bytes[0] = c.flag;
    // The count is a text field of six characters at offset 116 of the 128-byte record. Each count
    // in the table is six characters long, so the record keeps its size.
    bytes.replace(116, 6, c.count);
    std::copy(bytes.begin(), bytes.end(), record.bytes.begin());
    EXPECT_EQ(record.OpensMessage(), c.opens) << c.flag;
    EXPECT_EQ(record.BlockCount(), c.blocks) << c.count;
  }
}

TEST(MessageText, CountsPastTheEndReadOnlyTheFile) {
  ScratchDir dir;
  Message m;
  m.text = "only text";
  // The header claims far more blocks than the file holds, so reading has to end at the last
  // record of the file and not at the count.
  m.blockCount = "999999";
  WriteFileBytes(dir / "OLD.VSK", PacketHeader(true, "1", "T") + MessageBytes(m));
  host::DosFile file;
  ASSERT_EQ(file.Open((dir / "OLD.VSK").string(), host::OpenMode::ReadOnly), 0);
  message_file::MessageFile old(file);
  uint32_t records = 0;
  ASSERT_EQ(old.CountRecords(records), 0);
  // The packet header, the message header and one record of text make three.
  EXPECT_EQ(records, 3u);
  std::vector<uint8_t> buffer(64000);
  host::DosError error = 0;
  const size_t length = old.ReadMessageText(buffer, 2, 999999, records, error);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(Text(buffer, length), ConvertedText(m.text));
}

TEST(LeadTests, ArchivesByTheirFirstBytes) {
  const struct {
    std::string lead;
    bool wrapped;
  } cases[] = {
      {"\x20\x11-vk1-", false}, {"\x1d\x78-lh0-", true}, {"PK\x03\x04", true}, {"", false}, {"plain text", false},
  };
  for (const auto& c : cases) {
    const auto* b = reinterpret_cast<const uint8_t*>(c.lead.data());
    EXPECT_EQ(updater::LeadIsWrappedArchive(b, c.lead.size()), c.wrapped) << c.lead;
  }
}

// A packet is what the engine opens as one: bytes before its first header
// or no member at all do not make it an old packet.
TEST(KindTests, APacketIsWhatTheEngineOpens) {
  ScratchDir dir;
  collection_builder::WritePacket(dir / "P.VSK", {{"P.VSK", "text\r\n"}});
  const std::string packet = ReadFileBytes(dir / "P.VSK");
  const struct {
    const char* what;
    std::string bytes;
    bool format30;
  } cases[] = {
      {"packet", packet, true},
      {"packet after a prefix", std::string(300, 'j') + packet, true},
      {"empty packet", packet.substr(packet.size() - 130), true},
      {"message file", PacketHeader(true, "1", "T") + MessageBytes(Message{}), false},
      {"text", "Notes of the month\r\n", false},
      {"empty file", "", false},
  };
  for (const auto& c : cases) {
    WriteFileBytes(dir / "K.VSK", c.bytes);
    Harness h;
    EXPECT_EQ(updater::IsFormat30Packet(*h.ctx, host::FullPath((dir / "K.VSK").string())), c.format30) << c.what;
  }
}

// 41 messages of every status flag, with skipped records between them and a
// header in the last record that is never examined.
std::string FortyOneMessages(std::vector<Message>& messages) {
  const std::string flags = " !#$%*+-^`~";
  std::string file = PacketHeader(true, "  7  ", "  Turbo snippets of the month   ");
  for (int i = 0; i < 41; i++) {
    Message m;
    m.flag = flags[i % flags.size()];
    m.from = "AUTHOR " + std::to_string(i);
    m.subject = "Quick sort and heap sort";
    m.date = "0" + std::to_string(1 + i % 9) + "-1" + std::to_string(i % 10) + (i % 2 ? "-94" : "-05");
    m.time = "1" + std::to_string(i % 10) + ":3" + std::to_string(i % 6);
    m.text = "program P" + std::to_string(i) + ";\xE3\tbegin\xE3" + std::string(i * 7, 'x') + "\xE3 end.";
    if (i == 5) m.text += '\x1a';
    if (i == 7) m.blockCount = "   " + std::to_string(1 + TextRecords(m.text)) + "  ";
    if (i == 9) m.text.clear();  // block count 1: only the end mark
    messages.push_back(m);
    file += MessageBytes(m);
    if (i % 10 == 3) file += std::string(116, 'z') + "      " + std::string(6, ' ');  // blank count: skipped
    if (i % 10 == 4) file += "!" + std::string(115, 'q') + "  abc " + std::string(6, ' ');  // not a number
  }
  Message last;
  last.text.clear();
  return file + MessageBytes(last) + std::string(50, '?');  // header in the last record, then a partial one
}

TEST(ConvertPacket, MessageFileBecomesAPacketOfOneMemberPerMessage) {
  ScratchDir dir;
  std::vector<Message> messages;
  WriteFileBytes(dir / "CRT.VSK", FortyOneMessages(messages));
  Harness h;
  const std::string path = host::FullPath((dir / "CRT.VSK").string());
  updater::ConvertPacket(*h.ctx, path);
  EXPECT_TRUE(h.messages.empty());
  // The window's steps: the claimed count, the scan from record 0, every message converted.
  const std::vector<std::string>& events = h.recorder.events;
  ASSERT_GE(events.size(), 5u);
  EXPECT_THAT(std::vector<std::string>(events.begin(), events.begin() + 3),
              ElementsAre("conversion started", path + " 7 items", StartsWith("record 0 of ")));
  EXPECT_THAT(std::vector<std::string>(events.end() - 2, events.end()),
              ElementsAre("messages converted", "conversion ended"));

  const collection_builder::Packet back = ReadPacket(dir / "CRT.VSK");
  EXPECT_EQ(back.title.title.Str(), "Turbo snippets of the month");
  EXPECT_EQ(back.title.memberCount, 41);
  ASSERT_EQ(back.members.size(), 41u);
  for (size_t i = 0; i < 41; i++) {
    const MemberHeader& h = back.members[i].header;
    const std::string expected = ConvertedText(messages[i].text);
    EXPECT_EQ(h.fileName.Str(), updater::NumberedMemberName(int(i + 1)));
    EXPECT_EQ(back.members[i].content, expected) << i;
    EXPECT_EQ(h.contentId, ContentId(reinterpret_cast<const uint8_t*>(expected.data()), expected.size())) << i;
    EXPECT_EQ(h.from.Str(), (messages[i].from + std::string(25, ' ')).substr(0, 25));
    EXPECT_EQ(h.subject.Str(), "Quick sort and heap sort ");
    EXPECT_EQ(h.keys.Str(), engine::NormalizeKeywords("Quick sort and heap sort "));
    EXPECT_EQ(h.packetName.Str(), "CRT.VSK");
    const int month = 1 + int(i) % 9, day = 10 + int(i) % 10, hour = 10 + int(i) % 10, minute = 30 + int(i) % 6;
    const int year = i % 2 ? 1994 : 2005;  // two-digit years: 80-99 are 19xx, 00-79 20xx
    EXPECT_EQ(h.date, (year - 1980) << 9 | month << 5 | day) << i;
    EXPECT_EQ(h.time, hour << 11 | minute << 5) << i;
  }
  EXPECT_EQ(back.members[9].content, "\x1a");
  EXPECT_FALSE(fs::exists(dir / "CRT.FIL"));
  std::string members;
  ASSERT_EQ(host::HostPath(h.members.Path(), members), 0);
  EXPECT_TRUE(fs::is_empty(members));
}

TEST(ConvertPacket, WithoutTheMakerWordTheTitleIsEmpty) {
  ScratchDir dir;
  Message m;
  m.text = "x";
  // The header does hold a title text, but without the maker word it must not be taken over.
  WriteFileBytes(dir / "DOS.VSK", PacketHeader(false, "   3 ", "Would be a title") + MessageBytes(m) +
                                      std::string(128, ' '));
  Harness h;
  updater::ConvertPacket(*h.ctx, host::FullPath((dir / "DOS.VSK").string()));
  const collection_builder::Packet back = ReadPacket(dir / "DOS.VSK");
  EXPECT_EQ(back.title.title.Str(), "");
  EXPECT_EQ(back.title.memberCount, 1);
  ASSERT_EQ(back.members.size(), 1u);
  EXPECT_EQ(back.members[0].content, ConvertedText("x"));
}

TEST(ConvertPacket, PeerArchivesUnwrapAndConvert) {
  ASSERT_FALSE(lzh_peers::FindOnPath("jlha").empty()) << "jlha (jlha-utils) is needed for this test";
  ASSERT_FALSE(lzh_peers::FindOnPath("java").empty()) << "java is needed for this test";
  std::vector<Message> messages;
  const std::string oldPacket = FortyOneMessages(messages);
  for (const bool lh1 : {false, true}) {
    ScratchDir src, dir;
    WriteFileBytes(src / "CRT.___", oldPacket);
    WriteFileBytes(src / "READ.ME", "extra member\r\n");
    const auto packed = lh1 ? lzh_peers::PackLh1(src.path(), "CRT.VSK", {"CRT.___", "READ.ME"})
                            : lzh_peers::PackStored(src.path(), "CRT.VSK", {"CRT.___", "READ.ME"});
    ASSERT_EQ(packed.exitCode, 0) << packed.err;
    fs::copy_file(src / "CRT.VSK", dir / "CRT.VSK");
    Harness h;
    const std::string path = host::FullPath((dir / "CRT.VSK").string());
    EXPECT_FALSE(updater::IsFormat30Packet(*h.ctx, path));
    updater::ConvertPacket(*h.ctx, path);
    EXPECT_TRUE(h.messages.empty()) << h.messages.front();
    const collection_builder::Packet back = ReadPacket(dir / "CRT.VSK");
    EXPECT_EQ(back.title.memberCount, 41) << lh1;
    ASSERT_EQ(back.members.size(), 41u) << lh1;
    EXPECT_EQ(back.members[40].content, ConvertedText(messages[40].text));
    EXPECT_FALSE(fs::exists(dir / "READ.ME"));  // only the message file is taken out, and not beside it
    EXPECT_FALSE(fs::exists(dir / "CRT.___"));
  }
}

// A zip has the lead of a wrapped archive and so gets as far as the unpacking, which refuses it
// and shows its text twice. The second archive is a valid LZH file, but none of its members has
// the name looked for.
TEST(ConvertPacket, ArchivesThatHoldNoPacketStop) {
  const struct {
    const char* what;
    std::string bytes;
    std::vector<std::string> shown;
  } cases[] = {
      {"zip", "PK\x03\x04" + std::string(100, 'z'),
       {"ERROR : VESK file. Not an LZH file", "ERROR : VESK file. Not an LZH file"}},
      {"no CRT.___", lzh_peers::Level0Archive({lzh_peers::Stored("OTHER.TXT", "x")}),
       {"ERROR : VESK file. Unable to create output file"}},
  };
  for (const auto& c : cases) {
    ScratchDir dir;
    WriteFileBytes(dir / "CRT.VSK", c.bytes);
    Harness h;
    EXPECT_THROW(updater::ConvertPacket(*h.ctx, host::FullPath((dir / "CRT.VSK").string())), Stopped) << c.what;
    EXPECT_EQ(h.messages, c.shown) << c.what;
    // Failing to unpack must not cost the operator the packet, so the bytes are compared with
    // those written before.
    EXPECT_EQ(ReadFileBytes(dir / "CRT.VSK"), c.bytes) << c.what;
  }
}

// A socket is a file that exists but cannot be opened, even by root.
void MakeSocket(const fs::path& path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  // A failed ASSERT leaves only this helper, not the test that called it, and it compiles only in
  // a function that returns void.
  ASSERT_GE(fd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // sun_path is a short array of fixed size and strcpy does not check it; the strict comparison
  // leaves room for the closing zero byte.
  ASSERT_LT(path.string().size(), sizeof address.sun_path);
  std::strcpy(address.sun_path, path.c_str());
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // Closing the socket does not remove the name that bind created, and that name is what the tests
  // need.
  close(fd);
}

TEST(ConvertPacket, FilesThatCannotBeOpenedOrBuiltStop) {
  ScratchDir dir;
  MakeSocket(dir / "S.VSK");
  const std::string socketPath = host::FullPath((dir / "S.VSK").string());
  {
    Harness h;
    EXPECT_THROW(updater::IsFormat30Packet(*h.ctx, socketPath), Stopped);
    EXPECT_EQ(h.messages, std::vector<std::string>{"Error Check VESK pack"});
  }
  {
    Harness h;
    std::string path = socketPath;
    EXPECT_THROW(updater::UnwrapPacket(*h.ctx, path), Stopped);
    EXPECT_EQ(h.messages, std::vector<std::string>{"Error Extracting VESK pack"});
  }
  // The new packet's name is taken by a directory: the build cannot start.
  Message m;
  WriteFileBytes(dir / "CRT.VSK", PacketHeader(true, "1", "T") + MessageBytes(m) + std::string(128, ' '));
  fs::create_directory(dir / "CRT.FIL");
  Harness h;
  EXPECT_THROW(updater::ConvertPacket(*h.ctx, host::FullPath((dir / "CRT.VSK").string())), Stopped);
  EXPECT_EQ(h.messages, std::vector<std::string>{"ERROR : File access denied"});
  EXPECT_NE(h.printed.find("CRT.FIL is not a plain file"), std::string::npos) << h.printed;
  EXPECT_TRUE(fs::is_directory(dir / "CRT.FIL"));
}

// A fault of the new packet's creation or of a message read stops with its
// own text and leaves the old packet as it was.
TEST(ConvertPacket, FaultsStopWithTheirTexts) {
  using host::fault::Kind;
  const struct {
    const char* what;
    Kind kind;
    int nth;
    const char* shown;
  } cases[] = {
      {"new packet not created for want of memory", Kind::Create, 1, "Insufficient memory"},
      {"messages not read for want of memory", Kind::Read, 4, "ERROR : out of memory"},  // after the lead and records 2 and 1
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    std::vector<Message> messages;
    const std::string old = FortyOneMessages(messages);
    WriteFileBytes(dir / "CRT.VSK", old);
    Harness h;
    host::fault::Arm(c.kind, c.nth, status::kOutOfMemory);
    EXPECT_THROW(updater::ConvertPacket(*h.ctx, host::FullPath((dir / "CRT.VSK").string())), Stopped);
    host::fault::Reset();
    EXPECT_EQ(h.messages, std::vector<std::string>{c.shown});
    EXPECT_TRUE(ReadFileBytes(dir / "CRT.VSK") == old);
  }
}

// The screens open an old packet through the program's checked file table:
// one that cannot be opened for writing gets the disk error box without a
// retry, and its key ends the run with code 0.
TEST(ConvertPacket, AnOldPacketThatCannotBeOpenedShowsTheErrorBox) {
  ScratchDir dir, temp;
  Message m;
  const std::string old = PacketHeader(true, "1", "T") + MessageBytes(m) + std::string(128, ' ');
  WriteFileBytes(dir / "CRT.VSK", old);
  fs::permissions(dir / "CRT.VSK", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  dir.Enter();
  const auto rows = screen_test::RowsAtFirstKeyOfChild({12, 1, 19, 80}, "x", 0, [&temp](console::Console& con) {
    // The child ends through the error unit's exit, which no destructor
    // outlives: the harness's private directory goes in a folder of the test's own.
    setenv("TMPDIR", temp.path().c_str(), 1);
    errors::InstallErrorUnit(con);
    Harness h;
    readerunit::ElapsedClock clock;
    updater::UpdateScreens screens(con, h.engine, readerunit::PresetColours(readerunit::ColourPreset::Cyan), clock);
    updater::UpdateContext ctx(h.engine, h.buffer, screens);
    ctx.memberDirectory = h.members.Path();
    updater::ConvertPacket(ctx, "CRT.VSK");
  });
  // Whole rows 12..19 of the screen: the box without a retry choice, over
  // the conversion window the screens opened (its edges from row 18).
  const auto row = [](const std::string& inside, const std::string& left = std::string(10, ' '),
                      const std::string& right = std::string(13, ' ')) { return left + "│" + inside + "│" + right; };
  const std::string blank(55, ' ');
  EXPECT_EQ(rows, (std::vector<std::string>{
                      row(" Error Source      :  OpenUntypefile - CRT.VSK         "),
                      row(" Error Code        :  5 - $0005                        "),
                      row(" Error Description :  File access denied               "),
                      row(blank),
                      row(" Action To Take    :  Print Screen And Call Supervisor "),
                      row(blank),
                      row("                  Any Key Continues▀                   ", "       ┌──", "──┐          "),
                      row("                   ▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄                   ", "       │  ", "  │          "),
                  }));
  EXPECT_EQ(ReadFileBytes(dir / "CRT.VSK"), old);
  EXPECT_FALSE(fs::exists(dir / "CRT.FIL"));
}

TEST(ConvertPacket, AStopHalfWayLeavesTheOldPacketUnderItsName) {
  ScratchDir dir;
  std::vector<Message> messages;
  const std::string old = FortyOneMessages(messages);
  WriteFileBytes(dir / "CRT.VSK", old);
  Harness h;
  // Together with the next line this leaves no directory for the member files: the harness's own
  // is removed, and the one named instead is never created.
  h.members.Remove();  // the member files cannot be written: the first add stops
  h.ctx->memberDirectory = (dir / "GONE").string();
  EXPECT_THROW(updater::ConvertPacket(*h.ctx, host::FullPath((dir / "CRT.VSK").string())), Stopped);
  EXPECT_EQ(ReadFileBytes(dir / "CRT.VSK"), old);
  // At most the new file's leftover beside it, which the next run deletes;
  // no rewrite file that could later be taken for a packet.
  for (const auto& entry : fs::directory_iterator(dir.path()))
    EXPECT_TRUE(entry.path().filename() == "CRT.VSK" || entry.path().filename() == "CRT.FIL") << entry.path();
  // The next run starts again from the old file.
  Harness again;
  updater::ConvertPacket(*again.ctx, host::FullPath((dir / "CRT.VSK").string()));
  EXPECT_EQ(ReadPacket(dir / "CRT.VSK").title.memberCount, 41);
}

TEST(ConvertRemainingPackets, OldPacketsOfTheDirectoryUntilAnEsc) {
  ScratchDir dir;
  Message m;
  m.text = "t";
  const std::string old = PacketHeader(true, "1", "Old") + MessageBytes(m) + std::string(128, ' ');
  WriteFileBytes(dir / "A.VSK", old);
  WriteFileBytes(dir / "B.VSK", old);
  fs::create_directory(dir / "DIR.VSK");
  {
    Harness h;
    h.ctx->packetDirectory = dir.path().string() + "/";
    updater::ConvertRemainingPackets(*h.ctx);
  }
  const std::string converted = ReadFileBytes(dir / "A.VSK");
  EXPECT_EQ(ReadPacket(dir / "A.VSK").title.title.Str(), "Old");
  EXPECT_EQ(ReadPacket(dir / "B.VSK").title.memberCount, 1);
  {
    Harness h;  // a format-3.0 packet is never converted again
    h.ctx->packetDirectory = dir.path().string() + "/";
    updater::ConvertRemainingPackets(*h.ctx);
    EXPECT_EQ(ReadFileBytes(dir / "A.VSK"), converted);
  }
  WriteFileBytes(dir / "A.VSK", old);
  Harness typed;
  typed.recorder.escapeAtPoll = 1;  // Esc waiting before the first packet
  typed.ctx->packetDirectory = dir.path().string() + "/";
  updater::ConvertRemainingPackets(*typed.ctx);
  EXPECT_EQ(ReadFileBytes(dir / "A.VSK"), old);
}

}  // namespace
