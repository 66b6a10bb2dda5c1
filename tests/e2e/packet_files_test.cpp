// What the writing programs do to the files around a packet: a packet keeps
// its permissions and group through every rewrite, and a link planted at a
// name a program creates is never written through.
#include <sys/stat.h>

#include <chrono>
#include <functional>

#include "collection_builder.h"
#include "engine/packet_builder.h"
#include "message_file_builder.h"
#include "vesk_support.h"
#include "vupdate_support.h"

using namespace vesk_test;
namespace fs = std::filesystem;

namespace {

class PacketFiles : public VeskRun {
 protected:
  void SetUp() override {
    VeskRun::SetUp();
    previousMask_ = umask(022);
    for (const char* name : {"A.PAS", "B.PAS", "NEW.PAS"}) Put(name, std::string("{VESK=ME,") + name + ",X}\n" + name + "\n");
    ASSERT_EQ(Vesk({"/A", "PKT", "A.PAS", "B.PAS"}, "Kept\r").exitCode, 0);
    packet_ = Bytes("PKT.VSK");
  }
  void TearDown() override {
    umask(previousMask_);
    VeskRun::TearDown();
  }

  struct Operation {
    const char* name;
    std::function<testing_support::RunResult()> run;
  };
  std::vector<Operation> Rewrites() {
    return {
        {"add", [this] { return Vesk({"/A", "PKT", "NEW.PAS"}, "\r"); }},
        {"delete", [this] { return Vesk({"/D", "PKT", "1"}); }},
        {"freshen",
         [this] {
           fs::last_write_time(Work() / "B.PAS", fs::file_time_type::clock::now() + std::chrono::hours(1));
           return Vesk({"/F", "PKT"}, "\r");
         }},
        {"title", [this] { return Vesk({"/U", "PKT"}, "New title\r"); }},
        {"merge",
         [this] {
           const fs::path dir = scratch_ / "updater";
           fs::create_directories(dir);
           const std::string updater = vupdate_support::MakeUpdater(
               dir, vupdate_support::PayloadOf(dir, {{"PKT.VSK", "merged\r\n", "Merged"}}));
           return vupdate_support::RunUpdater(updater, dir, Work(), "\r", Temp());
         }},
    };
  }

  std::string packet_;
  mode_t previousMask_ = 0;
};

TEST_F(PacketFiles, APacketKeepsItsModeAndGroupThroughEveryRewrite) {
  // As root the test can give the packet a group of its own; otherwise the
  // user's own group stands in and only the mode is really put to the test.
  const gid_t group = geteuid() == 0 ? 1 : getegid();
  const struct {
    mode_t mode;
    gid_t group;
  } settings[] = {{0600, getegid()}, {0640, group}};
  for (const Operation& operation : Rewrites()) {
    for (const auto& setting : settings) {
      SCOPED_TRACE(std::string(operation.name) + " mode " + std::to_string(setting.mode));
      Put("PKT.VSK", packet_);
      ASSERT_EQ(chmod(InWork("PKT.VSK").c_str(), setting.mode), 0);
      ASSERT_EQ(chown(InWork("PKT.VSK").c_str(), static_cast<uid_t>(-1), setting.group), 0);
      struct stat before, status;
      ASSERT_EQ(lstat(InWork("PKT.VSK").c_str(), &before), 0);
      const testing_support::RunResult run = operation.run();
      ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
      ASSERT_EQ(lstat(InWork("PKT.VSK").c_str(), &status), 0);
      EXPECT_NE(status.st_ino, before.st_ino) << "nothing was rewritten";
      EXPECT_EQ(status.st_mode & 07777, setting.mode);
      EXPECT_EQ(status.st_gid, setting.group);
    }
  }
  // A new packet follows the umask.
  ASSERT_EQ(Vesk({"/A", "FRESH", "A.PAS"}, "\r").exitCode, 0);
  EXPECT_EQ(fs::status(Work() / "FRESH.VSK").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
}

// A symbolic or hard link planted where a program writes its new packet:
// nothing is written through it, the packet stays a file under its name.
TEST_F(PacketFiles, ALinkAtTheRewriteNameIsNeverWrittenThrough) {
  fs::create_directory(scratch_ / "outside");
  const fs::path target = scratch_ / "outside" / "target";
  for (bool hard : {false, true}) {
    for (const Operation& operation : Rewrites()) {
      SCOPED_TRACE(std::string(operation.name) + (hard ? " hard link" : " symbolic link"));
      Put("PKT.VSK", packet_);
      testing_support::WriteFileBytes(target, "kept");
      fs::remove(Work() / "PKT.)2(");
      if (hard)
        fs::create_hard_link(target, Work() / "PKT.)2(");
      else
        fs::create_symlink(target, Work() / "PKT.)2(");
      const testing_support::RunResult run = operation.run();
      EXPECT_NE((run.out + run.err).find("PKT.)2( is not a plain file"), std::string::npos) << run.out << run.err;
      EXPECT_EQ(testing_support::ReadFileBytes(target), "kept");
      EXPECT_EQ(Bytes("PKT.VSK"), packet_);
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(Work() / "PKT.VSK")));
    }
  }
  fs::remove(Work() / "PKT.)2(");
}

// A packet that ends right after its last member's data has lost its end
// byte and title; here its last member's text ends in bytes that read as a
// title record, so only the walk to the end tells. The check finds it, and
// every rewrite refuses it and leaves it, and the folder, as they were.
TEST_F(PacketFiles, APacketCutRightAfterItsLastMembersDataIsLeftAsItIs) {
  using namespace packet_builder;
  const std::string lastText = "b\r\n" + packet_builder::Title("Looks titled", 2);
  const std::string cut =
      Member(StoredHeader("A.PAS", "a\r\n"), "a\r\n") + Member(StoredHeader("B.PAS", lastText), lastText);
  Put("PKT.VSK", cut);
  const testing_support::RunResult test = testing_support::RunProgram(PROGRAM_VSK, {"test", "PKT.VSK"}, "", Work());
  EXPECT_EQ(test.exitCode, 1);
  EXPECT_NE(test.err.find("offset " + std::to_string(cut.size()) + ":"), std::string::npos) << test.err;
  auto folder = [this] {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(Work())) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  };
  const std::vector<std::string> before = folder();
  for (const Operation& operation : Rewrites()) {
    SCOPED_TRACE(operation.name);
    Put("PKT.VSK", cut);
    const testing_support::RunResult run = operation.run();
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    EXPECT_TRUE(Bytes("PKT.VSK") == cut);
    EXPECT_EQ(folder(), before);
  }
}

// The updater's own files: its work packet beside it and the new file of a
// conversion beside the old packet.
TEST_F(PacketFiles, TheUpdatersFilesAreNeverWrittenThroughALink) {
  using namespace message_file_builder;
  fs::create_directory(scratch_ / "outside");
  const fs::path target = scratch_ / "outside" / "target";
  const fs::path dir = scratch_ / "updater";
  fs::create_directory(dir);
  const std::string updater =
      vupdate_support::MakeUpdater(dir, vupdate_support::PayloadOf(dir, {{"PKT.VSK", "merged\r\n", "Merged"}}));
  Message m;
  m.text = "an old message\r\n";
  const std::string old = PacketHeader(true, "1", "Old") + MessageBytes(m) + std::string(128, ' ');
  const struct {
    const char* what;
    fs::path link;
  } cases[] = {{"work packet", dir / "VESK9411.DDD"}, {"converted packet", Work() / "OLD.FIL"}};
  for (bool hard : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (hard ? " hard link" : " symbolic link"));
      Put("PKT.VSK", packet_);
      Put("OLD.VSK", old);
      testing_support::WriteFileBytes(target, "kept");
      if (hard)
        fs::create_hard_link(target, c.link);
      else
        fs::create_symlink(target, c.link);
      const testing_support::RunResult run = vupdate_support::RunUpdater(updater, dir, Work(), "\r", Temp());
      EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
      EXPECT_EQ(testing_support::ReadFileBytes(target), "kept");
      EXPECT_EQ(Bytes("OLD.VSK"), old);
      EXPECT_TRUE(fs::exists(fs::symlink_status(c.link)));
      fs::remove(c.link);
      fs::remove(dir / "VESK9411.DDD");
    }
  }
}

}  // namespace
