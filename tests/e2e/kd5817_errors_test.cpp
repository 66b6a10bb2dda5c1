// Every way kd5817 stops with an error, run through the built program: the
// message after its blank lines, the exit code, and what is left on disk;
// and a stop signal, which ends it without a message.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <thread>
#include <vector>

#include <algorithm>

#include "kd5817_support.h"

namespace kd_e2e {
namespace {

void ExpectStop(const RunResult& r, const std::string& tail, int exitCode = 1) {
  EXPECT_EQ(r.exitCode, exitCode) << r.out;
  EXPECT_TRUE(r.out.ends_with(tail)) << "expected the output to end with:\n" << tail << "\ngot:\n" << r.out;
}

// The names in `dir`, sorted: hidden ones too.
std::vector<std::string> Names(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(Kd5817Errors, SourceFileProblems) {
  ScratchDir dir;
  ExpectStop(Kd({"E", "nope.bin"}, dir.path()), "\r\nFILE NOT FOUND ---> nope.bin\r\n");
  ExpectStop(Kd({"E", "c:\\FOO.BIN"}, dir.path()), "\r\nINVALID DRIVE ---> C:\r\n");
  // A path is shown as it was given, with "/" between its parts.
  ExpectStop(Kd({"E", dir.path().string() + "/Missing/nope.bin"}, dir.path()),
             "\r\nFILE NOT FOUND ---> " + dir.path().string() + "/Missing/nope.bin\r\n");
  ExpectStop(Kd({"E", "Missing\\nope.bin"}, dir.path()), "\r\nFILE NOT FOUND ---> Missing/nope.bin\r\n");
  std::filesystem::create_directory(dir / "sub");
  ExpectStop(Kd({"D", "sub"}, dir.path()), "\r\nFILE NOT FOUND ---> sub\r\n");
  WriteFileBytes(dir / "EMPTY.BIN", "");
  ExpectStop(Kd({"E", "EMPTY.BIN"}, dir.path()),
             "\r\nZERO BYTE FILE (CONTAINS NO DATA) ---> EMPTY.BIN\r\n");
  ExpectStop(Kd({"T", "EMPTY.BIN"}, dir.path()),
             "\r\nZERO BYTE FILE (CONTAINS NO DATA) ---> EMPTY.BIN\r\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
}

TEST(Kd5817Errors, SizeLimits) {
  ScratchDir dir;
  WriteFileBytes(dir / "HUGE.BIN", "x");
  std::filesystem::resize_file(dir / "HUGE.BIN", 11455876);
  for (auto geometry : {std::vector<std::string>{}, std::vector<std::string>{"100", "600"}}) {
    std::vector<std::string> args = {"E", "HUGE.BIN"};
    args.insert(args.end(), geometry.begin(), geometry.end());
    ExpectStop(Kd(args, dir.path()), "\r\nFILE IS TOO LARGE TO ENCODE ---> HUGE.BIN\r\n");
  }
  WriteFileBytes(dir / "BIG.BIN", "x");
  std::filesystem::resize_file(dir / "BIG.BIN", 255 * 4536 + 1);
  ExpectStop(Kd({"ES", "BIG.BIN"}, dir.path()),
             "\r\nXX-BLOCK SIZE IS TOO SMALL TO ENCODE ---> BIG.BIN\r\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "BIG.X01"));
  EXPECT_FALSE(std::filesystem::exists(dir / "HUGE.XX"));
}

// True while `pid` sleeps in a write to a full pipe (the kernel's name for
// that wait ends in "pipe_write"). Where the kernel names no wait (a running
// process shows "0"), a process that sleeps is taken to wait there.
bool WaitsToWriteToAPipe(pid_t pid) {
  const std::string proc = "/proc/" + std::to_string(pid);
  std::ifstream wchan(proc + "/wchan");
  std::string where;
  if (std::getline(wchan, where) && !where.empty() && where != "0") return where.ends_with("pipe_write");
  std::ifstream stat(proc + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return false;
  const size_t close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'S';
}

// An encoding of a 10,000-byte ABC.TXT (three blocks) in `dir`.
std::string Encoding(const ScratchDir& dir) {
  WriteDated(dir / "ABC.TXT", RandomBytes(10000, 12), 1996, 2, 29);
  EXPECT_EQ(Kd({"E", "ABC.TXT"}, dir.path()).exitCode, 0);
  std::filesystem::remove(dir / "ABC.TXT");
  return ReadFileBytes(dir / "ABC.XX");
}

// `text` with `field` written at `column` of the headers of the listed blocks (1-based).
std::string EditHeaders(std::string text, size_t column, const std::string& field, std::vector<int> blocks) {
  int block = 0;
  for (size_t at = text.find("*KD5817"); at != std::string::npos; at = text.find("*KD5817", at + 1)) {
    ++block;
    if (std::find(blocks.begin(), blocks.end(), block) != blocks.end()) text.replace(at + column, field.size(), field);
  }
  return text;
}

TEST(Kd5817Errors, BadHeadersStopBothModes) {
  ScratchDir dir;
  const std::string good = Encoding(dir);
  struct Case {
    std::string text;
    std::string tail;
  } cases[] = {
      {"no blocks here\r\n", "SCANNING FOR BLOCK IDENTIFIER\r\n\r\nKD58 HEADER ID NOT FOUND\r\n"},
      {EditHeaders(good, 8, "000000", {2}), "\r\n\r\nINVALID FILE SIZE ---> BLOCK 2\r\n"},
      {EditHeaders(good, 51, "--5", {3}), "\r\n\r\nBLOCK NUMBER GREATER THAN BLOCK TOTAL ---> BLOCK 3\r\n"},
      {EditHeaders(good, 8, "010001", {3}), "\r\n\r\nXX HEADER FILE SIZES DO NOT MATCH ---> BLOCK 3\r\n"},
      {EditHeaders(good, 15, "010196", {2, 3}), "\r\n\r\nXX HEADER FILE DATES DO NOT MATCH ---> BLOCK 2\r\n"},
      {EditHeaders(good, 22, "100", {2}), "\r\n\r\nXX HEADER COLUMN/ROW SIZES DO NOT MATCH ---> BLOCK 2\r\n"},
      {EditHeaders(good, 39, "---ABD", {3}), "\r\n\r\nXX HEADER FILE NAMES DO NOT MATCH ---> BLOCK 3\r\n"},
      {EditHeaders(good, 51, "--0", {1}), "\r\n\r\nINVALID BLOCK NUMBER OR BLOCK TOTAL ---> BLOCK 1\r\n"},
      {EditHeaders(good, 26, "--5", {1}), "\r\n\r\nINVALID COLUMN/ROW SIZES ---> BLOCK 1\r\n"},
      {EditHeaders(good, 57, "--4", {1, 2, 3}), "\r\n\r\nBLOCK TOTAL DOES NOT MATCH FILE SIZE ---> BLOCK 4\r\n"},
  };
  for (const Case& c : cases) {
    WriteFileBytes(dir / "IN.TXT", c.text);
    for (const char* mode : {"T", "D"}) {
      ExpectStop(Kd({mode, "IN.TXT"}, dir.path()), c.tail);
      EXPECT_FALSE(std::filesystem::exists(dir / "ABC.TXT")) << mode;
    }
  }
}

TEST(Kd5817Errors, DecodedOutputProblems) {
  ScratchDir dir;
  const std::string good = Encoding(dir);

  WriteFileBytes(dir / "DATE.XX", EditHeaders(good, 15, "2X0296", {1, 2, 3}));
  WriteFileBytes(dir / "ABC.TXT", "precious");
  ExpectStop(Kd({"D", "DATE.XX"}, dir.path()), "\r\n\r\nERROR CONVERTING DATE-STRING TO DATE-RECORD FORMAT\r\n");
  EXPECT_EQ(ReadFileBytes(dir / "ABC.TXT"), "precious");
  std::filesystem::remove(dir / "ABC.TXT");

  // The encoded text stored under the very name it decodes to.
  std::filesystem::create_directory(dir / "same");
  WriteFileBytes(dir / "same" / "ABC.TXT", good);
  ExpectStop(Kd({"D", "ABC.TXT"}, dir / "same", "Y"),
             "Overwrite? [Y/N/R] Y\r\n\r\nCANNOT OVERWRITE FILE TO DECODE\r\n");
  EXPECT_EQ(ReadFileBytes(dir / "same" / "ABC.TXT"), good);

  std::filesystem::create_directory(dir / "ro");
  WriteFileBytes(dir / "ro" / "ABC.TXT", "keep");
  std::filesystem::permissions(dir / "ro" / "ABC.TXT", std::filesystem::perms::owner_read);
  ExpectStop(Kd({"D", "../ABC.XX"}, dir / "ro", "y"),
             "\r\nOUTPUT FILE IS READ-ONLY ---> ABC.TXT\r\n");
  EXPECT_EQ(ReadFileBytes(dir / "ro" / "ABC.TXT"), "keep");
}

// A decode that fails part-way never takes the place of the file it was to
// replace (answered Y): that file stays byte for byte, with no hidden partial
// copy beside it. A new file keeps what was written, unless a CRC failure erased it.
TEST(Kd5817Errors, ADecodeThatFailsPartWayLeavesTheFileItWasToReplace) {
  ScratchDir dir;
  const std::string good = Encoding(dir);
  const std::string original = RandomBytes(10000, 12);
  std::string damaged = good;
  const size_t thirdBlock = damaged.rfind("*KD5817");
  char& data = damaged[thirdBlock + 62];  // the block's first encoded character
  data = data == 'k' ? 'm' : 'k';
  constexpr rlim_t kNoFileLimit = 1 << 20;
  const struct {
    const char* what;
    std::string text;
    rlim_t fileLimit;  // bytes the decoded file may grow to
    std::string tail;
    std::optional<std::string> leftAsNewFile;
  } cases[] = {
      {"damaged third block", damaged, kNoFileLimit,
       "\r\n\r\nCRC FAILURE ---> BLOCK 3\r\n\r\nOUTPUT FILE (ABC.TXT) ERASED\r\n", std::nullopt},
      {"failed write", good, 5000, "\r\nDISK ABC.TXT: WRITE ERROR\r\n", original.substr(0, 5000)},
  };
  std::filesystem::create_directory(dir / "out");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFileBytes(dir / "IN.XX", c.text);
    WriteFileBytes(dir / "out" / "ABC.TXT", "precious");
    LimitedRun replacing = RunLimited({"D", "../IN.XX"}, dir / "out", RLIMIT_FSIZE, c.fileLimit, "Y");
    EXPECT_EQ(replacing.exitCode, 1);
    EXPECT_TRUE(replacing.out.ends_with(c.tail)) << replacing.out;
    EXPECT_EQ(ReadFileBytes(dir / "out" / "ABC.TXT"), "precious");
    EXPECT_EQ(Names(dir / "out"), std::vector<std::string>{"ABC.TXT"});

    std::filesystem::remove(dir / "out" / "ABC.TXT");
    LimitedRun fresh = RunLimited({"D", "../IN.XX"}, dir / "out", RLIMIT_FSIZE, c.fileLimit);
    EXPECT_EQ(fresh.exitCode, 1);
    EXPECT_TRUE(fresh.out.ends_with(c.tail)) << fresh.out;
    if (c.leftAsNewFile) {
      EXPECT_EQ(ReadFileBytes(dir / "out" / "ABC.TXT"), *c.leftAsNewFile);
    } else {
      EXPECT_TRUE(std::filesystem::is_empty(dir / "out"));
    }
    std::filesystem::remove(dir / "out" / "ABC.TXT");
  }
}

TEST(Kd5817Errors, NamesFromHeadersStayInTheCurrentDirectory) {
  ScratchDir dir;
  const std::string good = Encoding(dir);
  std::filesystem::create_directory(dir / "out");
  for (const char* field : {"-../EVIL.TXT", "----../EVIL.", "------------", "----------..", "-----------.",
                            "-----A\\B.TXT", "---/EVIL.TXT"}) {
    WriteFileBytes(dir / "NAME.XX", EditHeaders(good, 39, field, {1, 2, 3}));
    RunResult r = Kd({"D", "../NAME.XX"}, dir / "out");
    EXPECT_EQ(r.exitCode, 1) << field;
    EXPECT_NE(r.out.find("OUTPUT FILE NAME NOT ALLOWED ---> "), std::string::npos) << r.out;
    EXPECT_TRUE(std::filesystem::is_empty(dir / "out")) << field;
    EXPECT_FALSE(std::filesystem::exists(dir / "EVIL.TXT"));
    EXPECT_FALSE(std::filesystem::exists(dir / "EVIL."));
  }
  // A drive letter names no drive, and the message names the letter.
  WriteFileBytes(dir / "NAME.XX", EditHeaders(good, 39, "--C:EVIL.TXT", {1, 2, 3}));
  ExpectStop(Kd({"D", "../NAME.XX"}, dir / "out"), "\r\nINVALID DRIVE ---> C:\r\n");
  EXPECT_TRUE(std::filesystem::is_empty(dir / "out"));
}

// An output name held by a link (symbolic or hard) is never written
// through, not even after "Y": the run stops on it and the file outside
// keeps its bytes.
TEST(Kd5817Errors, AnOutputNameHeldByALinkIsRefused) {
  ScratchDir dir;
  WriteFileBytes(dir / "ABC.TXT", RandomBytes(100, 13));
  std::filesystem::create_directory(dir / "outside");
  const struct {
    const char* name;
    bool hard;
  } links[] = {{"symbolic link", false}, {"hard link", true}};
  for (const auto& link : links) {
    SCOPED_TRACE(link.name);
    WriteFileBytes(dir / "outside" / "target", "kept");
    std::filesystem::remove(dir / "ABC.XX");
    if (link.hard)
      std::filesystem::create_hard_link(dir / "outside" / "target", dir / "ABC.XX");
    else
      std::filesystem::create_symlink(dir / "outside" / "target", dir / "ABC.XX");
    RunResult refused = Kd({"E", "ABC.TXT"}, dir.path(), "Y");
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.out.find("FILE ACCESS DENIED ---> "), std::string::npos) << refused.out;
    EXPECT_EQ(ReadFileBytes(dir / "outside" / "target"), "kept");
    EXPECT_EQ(std::filesystem::is_symlink(dir / "ABC.XX"), !link.hard);
  }
}

TEST(Kd5817Errors, WriteProtectedDirectory) {
  ScratchDir dir;
  WriteFileBytes(dir / "ABC.TXT", "abc");
  std::filesystem::create_directory(dir / "ro");
  if (mount("none", (dir / "ro").c_str(), "tmpfs", MS_RDONLY, "size=64k") != 0)
    GTEST_SKIP() << "no read-only mount here (needs root)";
  RunResult r = Kd({"E", "../ABC.TXT"}, dir / "ro");
  umount((dir / "ro").c_str());
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "\r\nDISK ABC.XX: IS WRITE PROTECTED\r\n");
}

TEST(Kd5817Errors, EndOfInputWhileAsking) {
  ScratchDir dir;
  WriteFileBytes(dir / "ABC.TXT", "abc");
  WriteFileBytes(dir / "ABC.XX", "old");
  ExpectStop(Kd({"E", "ABC.TXT"}, dir.path(), ""), "Overwrite? [Y/N] \r\nNO ANSWER: END OF INPUT\r\n");
  EXPECT_EQ(ReadFileBytes(dir / "ABC.XX"), "old");
}

TEST(Kd5817Errors, CtrlCEndsAtOnceWithCode255) {
  ScratchDir dir;
  WriteFileBytes(dir / "ABC.TXT", "abc");
  WriteFileBytes(dir / "ABC.XX", "old");
  int input[2], output[2];
  ASSERT_EQ(pipe(input), 0);
  ASSERT_EQ(pipe(output), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    dup2(input[0], 0);
    dup2(output[1], 1);
    close(input[1]);
    close(output[0]);
    if (chdir(dir.path().c_str()) != 0) _exit(127);
    execl(PROGRAM_KD5817, PROGRAM_KD5817, "E", "ABC.TXT", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(input[0]);
  close(output[1]);
  // Wait until the question is out, so the program is waiting for a key.
  std::string shown;
  char buffer[256];
  while (shown.find("[Y/N] ") == std::string::npos) {
    ssize_t n = read(output[0], buffer, sizeof buffer);
    if (n <= 0) break;
    shown.append(buffer, static_cast<size_t>(n));
  }
  kill(child, SIGINT);
  int status = 0;
  waitpid(child, &status, 0);
  close(input[1]);
  close(output[0]);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 255);
  EXPECT_EQ(ReadFileBytes(dir / "ABC.XX"), "old");
}

// SIGTERM after the fourth block was read: the program is held there by a
// standard output pipe of one page that the filler leaves room in for the
// first three blocks' progress only, so the signal lands mid-file however
// fast the machine. The stop fails the next write; that is no disk error.
TEST(Kd5817Errors, AStopSignalWhileCodingEndsByTheSignalWithoutAMessage) {
  ScratchDir dir;
  const std::string original = RandomBytes(3000000, 17);
  WriteFileBytes(dir / "BIG.BIN", original);
  ASSERT_EQ(Kd({"E", "BIG.BIN", "100", "600"}, dir.path()).exitCode, 0);
  const std::string encoded = ReadFileBytes(dir / "BIG.XX");
  const std::string progress = "  01  02  03  04";
  const std::string checked =
      "\r\nSCANNING FOR BLOCK IDENTIFIER  OK\r\nSCANNING FOR BLOCK HEADERS     OK\r\n"
      "CHECKING FOR BLOCK ERRORS      OK\r\n";
  const struct {
    const char* mode;
    const char* source;
    const char* written;
    std::string existing;  // the file the decode replaces (answered Y), if any
    std::string shownBeforeBlocks;
  } runs[] = {{"E", "BIG.BIN", "BIG.XX", "", "\r\nENCODING BLOCK\r\n"},
              {"D", "BIG.XX", "BIG.BIN", "", checked + "\r\nDECODING BLOCK\r\n"},
              {"D", "BIG.XX", "BIG.BIN", "the operator's own",
               checked + "\r\nBIG.BIN already exists. Overwrite? [Y/N/R] Y\r\n\r\nDECODING BLOCK\r\n"}};
  for (const auto& run : runs) {
    SCOPED_TRACE(std::string(run.mode) + (run.existing.empty() ? "" : " replacing"));
    const bool encoding = std::string(run.mode) == "E";
    WriteFileBytes(dir / run.source, encoding ? original : encoded);
    std::filesystem::remove(dir / run.written);
    if (!run.existing.empty()) WriteFileBytes(dir / run.written, run.existing);
    int input[2], output[2];
    ASSERT_EQ(pipe(input), 0);
    const std::string answer = run.existing.empty() ? "" : "Y";
    ASSERT_EQ(write(input[1], answer.data(), answer.size()), static_cast<ssize_t>(answer.size()));
    close(input[1]);
    ASSERT_EQ(pipe(output), 0);
    const long page = sysconf(_SC_PAGESIZE);
    ASSERT_EQ(fcntl(output[1], F_SETPIPE_SZ, static_cast<int>(page)), page);
    const size_t room = run.shownBeforeBlocks.size() + progress.size() - 4;
    const std::string filler(static_cast<size_t>(page) - room, '.');
    ASSERT_EQ(write(output[1], filler.data(), filler.size()), static_cast<ssize_t>(filler.size()));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      dup2(output[1], 1);
      close(output[0]);
      close(output[1]);
      dup2(input[0], 0);
      if (chdir(dir.path().c_str()) != 0) _exit(127);
      std::vector<const char*> argv = {PROGRAM_KD5817, run.mode, run.source};
      if (encoding) argv.insert(argv.end(), {"100", "600"});  // fewer, larger blocks
      argv.push_back(nullptr);
      execv(PROGRAM_KD5817, const_cast<char* const*>(argv.data()));
      _exit(127);
    }
    close(input[0]);
    close(output[1]);
    // Full after the third number, and the program waiting to write the
    // fourth: the third block is written by then (a full pipe alone may
    // still find it at work on that block).
    int queued = 0, status = 0;
    bool ended = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (ioctl(output[0], FIONREAD, &queued) == 0 && !(queued == page && WaitsToWriteToAPipe(child)) &&
           std::chrono::steady_clock::now() < deadline && !(ended = waitpid(child, &status, WNOHANG) == child))
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(queued, page);
    EXPECT_TRUE(WaitsToWriteToAPipe(child));
    kill(child, SIGTERM);
    const std::string shown = testing_support::ReadToEnd(output[0]);
    close(output[0]);
    if (!ended) waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    ASSERT_TRUE(shown.starts_with(filler));
    // The fourth number goes out when the stop finds the program in its
    // write, not when it finds it just after (a slow build); either way
    // nothing follows it, and no message.
    const std::string afterFiller = shown.substr(filler.size());
    const bool fourthShown = afterFiller == run.shownBeforeBlocks + progress;
    if (!fourthShown) {
      EXPECT_EQ(afterFiller, run.shownBeforeBlocks + progress.substr(0, progress.size() - 4));
    }
    // What was written stays, as after any failed write: the whole blocks
    // before the number last shown; but a file the decode was to replace
    // stays as it was, alone.
    if (encoding) {
      EXPECT_EQ(Headers(ReadFileBytes(dir / run.written)).size(), fourthShown ? 3u : 2u);
    } else if (!run.existing.empty()) {
      EXPECT_EQ(ReadFileBytes(dir / run.written), run.existing);
      EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"BIG.BIN", "BIG.XX"}));
    } else {
      const std::string decoded = ReadFileBytes(dir / run.written);
      EXPECT_FALSE(decoded.empty());
      EXPECT_LT(decoded.size(), original.size());
      EXPECT_EQ(original.compare(0, decoded.size(), decoded), 0);
    }
  }
}

}  // namespace
}  // namespace kd_e2e
