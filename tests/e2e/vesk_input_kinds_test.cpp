// vesk and what its names stand for: a packet name that is no file or that
// cannot keep its extension is refused, and a file far over the size limit
// is asked about before it is read, so its size costs no memory.
#include <sys/stat.h>

#include "vesk_support.h"

#if defined(__SANITIZE_ADDRESS__)
#define VESK_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VESK_UNDER_ASAN 1
#endif
#endif

using namespace vesk_test;

namespace {

class VeskInputKinds : public VeskRun {
 protected:
  // vesk through a shell line that may set limits first; a run that hangs is stopped after 20 s.
  testing_support::RunResult Limited(const std::string& limits, const std::vector<std::string>& args,
                                     const std::string& input) {
    std::string line = limits + "exec timeout 20 env -u PKTMP TMPDIR='" + Temp().string() + "' '" PROGRAM_VESK "'";
    for (const std::string& a : args) line += " '" + a + "'";
    return testing_support::RunProgram("/bin/sh", {"-c", line}, input, Work());
  }
};

TEST_F(VeskInputKinds, APacketNameThatCannotBeThePacketIsRefused) {
  Put("X.PAS", "{VESK=ME,Ex,EX}\r\nx\r\n");
  ASSERT_EQ(mkfifo((Work() / "FIFO.VSK").c_str(), 0600), 0);
  const std::string longName(78, 'L');
  const std::pair<std::string, std::string> cases[] = {
      {"FIFO", "FIFO.VSK is not a regular file\n"},
      {"/dev/null.", "/DEV/NULL. is not a regular file\n"},  // the trailing dot: no extension added
      {longName, longName + ".VSK: packet name too long (at most 79 characters with its extension)\n"},
  };
  for (const auto& [packet, message] : cases) {
    const testing_support::RunResult run = Limited("", {"/A", packet, "X.PAS"}, "T\r");
    EXPECT_EQ(run.exitCode, 1) << packet;
    EXPECT_EQ(run.out, kBanner + message) << packet;
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Work()), std::filesystem::directory_iterator()), 2);
}

TEST_F(VeskInputKinds, AFileFarOverTheLimitIsAskedAboutWithoutBeingHeldInMemory) {
#ifdef VESK_UNDER_ASAN
  GTEST_SKIP() << "the sanitizer's shadow memory does not fit an address-space limit";
#endif
  Put("BIG.PAS", "");
  std::filesystem::resize_file(Work() / "BIG.PAS", std::uintmax_t{2} << 30);  // sparse: no disk used
  const testing_support::RunResult run = Limited("ulimit -v 400000; ", {"/A", "P", "BIG.PAS"}, "T\rNY");
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("BIG.PAS is 2147483648 Bytes (64000 byte limit)\nCompress BIG.PAS (Y/N/Q) [N]\b\bN] "
                         "BIG.PAS skipped ..\n"),
            std::string::npos)
      << run.out;
  EXPECT_FALSE(std::filesystem::exists(Work() / "P.VSK"));  // the empty new packet deleted on Y
}

// Under a file-size limit far below the file's size, a run that copied the
// file into its work directory would be stopped by the system (SIGXFSZ):
// one that ends normally wrote no copy of it. Answered N the file is never
// read, however large; answered Y it is read once, by the preparation, and
// taken (64 MiB there, which a sanitizer build still reads in good time).
TEST_F(VeskInputKinds, AFileOverTheLimitIsNotCopiedBeforeItsAnswer) {
  constexpr std::uintmax_t kSkipped = std::uintmax_t{2} << 30, kTaken = std::uintmax_t{64} << 20;
  auto question = [](std::uintmax_t size) {
    return "BIG.PAS is " + std::to_string(size) + " Bytes (64000 byte limit)\nCompress BIG.PAS (Y/N/Q) [N]\b\b";
  };
  // What the preparation makes of the file: its metadata line taken off,
  // its zeros one line cut to 255 characters.
  const std::string taken = "small\r\n" + std::string(255, '\0') + "\r\n";
  struct Case {
    std::vector<std::string> args;
    std::uintmax_t size;
    std::string input;
    std::string shown;
    std::string member;  // BIG.PAS's content in the packet afterwards; empty for none
  };
  const Case cases[] = {
      {{"/A", "P", "BIG.PAS", "X.PAS"}, kSkipped, "T\rN", question(kSkipped) + "N] BIG.PAS skipped ..\n", ""},
      {{"/A", "P", "BIG.PAS", "X.PAS"}, kTaken, "T\rY", question(kTaken) + "Y\nBIG.PAS (0001)\n", taken},
      {{"/F", "P"}, kSkipped, "\rN", question(kSkipped) + "N] BIG.PAS skipped ..\n", "small\r\n"},
      {{"/F", "P"}, kTaken, "\rY", question(kTaken) + "Y\nBIG.PAS (0001)\n", taken},
  };
  for (const Case& c : cases) {
    const std::string what = c.args[0] + " answered " + c.input.back();
    std::filesystem::remove(Work() / "P.VSK");
    Put("X.PAS", "{VESK=ME,Ex,EX}\r\nx\r\n");
    Put("BIG.PAS", "{VESK=ME,Small,SM}\r\nsmall\r\n");
    if (c.args[0] == "/F") {
      ASSERT_EQ(Vesk({"/A", "P", "BIG.PAS", "X.PAS"}, "T\r").exitCode, 0);
    }
    std::filesystem::resize_file(Work() / "BIG.PAS", c.size);  // zeros after the text, sparse
    std::filesystem::last_write_time(Work() / "BIG.PAS",  // newer than its member
                                     std::filesystem::last_write_time(Work() / "BIG.PAS") + std::chrono::hours(1));
    const testing_support::RunResult run = Limited("ulimit -f 20000; ", c.args, c.input);
    EXPECT_EQ(run.exitCode, 0) << what << "\n" << run.out << run.err;
    EXPECT_NE(run.out.find(c.shown), std::string::npos) << what << "\n" << run.out;
    std::string member;
    for (const writer_test::Member& m : Members("P.VSK"))
      if (m.header.fileName.Str() == "BIG.PAS") member = m.content;
    EXPECT_EQ(member, c.member) << what;
    const std::vector<std::string> names = c.member.empty() ? std::vector<std::string>{"X.PAS"}
                                                            : std::vector<std::string>{"BIG.PAS", "X.PAS"};
    EXPECT_EQ(Names("P.VSK"), names) << what;
  }
}

}  // namespace
