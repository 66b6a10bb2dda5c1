// DOS failures injected through the host's fault seam: each comes back as
// the message of its code, and a decode that fails leaves its reason shown.
#include <gtest/gtest.h>

#include <cstdio>

#include "host/fault_seam.h"
#include "kd5817/run_sequence.h"
#include "test_support.h"

namespace kd {
namespace {

class NoKeys : public KeySource {
 public:
  int ReadKey() override { return kEndOfInput; }
};

struct Outcome {
  int exitCode = 0;
  std::string out;
};

// One whole run in the current directory, the way the program runs it.
Outcome RunWhole(Mode mode, const std::string& path) {
  FILE* capture = std::tmpfile();
  RunText console(fileno(capture));
  NoKeys keys;
  KdRun run(console, keys);
  run.options.mode = mode;
  run.options.path = path;
  Outcome outcome;
  outcome.exitCode = RunSequence(run);
  host::fault::Reset();
  std::rewind(capture);
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, capture)) > 0;) outcome.out.append(buffer, n);
  std::fclose(capture);
  return outcome;
}

TEST(KdFaults, FailuresComeBackAsTheirMessages) {
  testing_support::ScratchDir dir;
  dir.Enter();
  testing_support::WriteFileBytes(dir / "ABC.TXT", std::string(10000, 'a'));
  struct Case {
    const char* what;
    Mode mode;
    const char* path;
    host::fault::Kind kind;
    int nth;
    host::DosError error;
    std::string tail;
  } cases[] = {
      {"write-protected create", Mode::Encode, "ABC.TXT", host::fault::Kind::Create, 1, 150,
       "\r\nDISK ABC.XX: IS WRITE PROTECTED\r\n"},
      // A code without a text of its own.
      {"create on a missing path", Mode::Encode, "ABC.TXT", host::fault::Kind::Create, 1, 3, "\r\nDOS ERROR = 3\r\n"},
      {"full disk", Mode::Encode, "ABC.TXT", host::fault::Kind::Write, 2, 101, "   1   2\r\nDISK ABC.XX: WRITE ERROR\r\n"},
      {"split file create", Mode::EncodeSplit, "ABC.TXT", host::fault::Kind::Create, 3, 152,
       "   1   2   3\r\nDRIVE ABC.X03: NOT READY\r\n"},
      {"source read", Mode::Encode, "ABC.TXT", host::fault::Kind::Read, 1, 100, "BLOCK\r\n\r\nDISK ABC.TXT: READ ERROR\r\n"},
      {"encoded text read", Mode::Test, "COPY.XX", host::fault::Kind::Read, 1, 4,
       "SCANNING FOR BLOCK IDENTIFIER\r\nTOO MANY FILES OPEN\r\n"},
  };
  // An encoding to test, made before any fault is armed.
  ASSERT_EQ(RunWhole(Mode::Encode, "ABC.TXT").exitCode, 0);
  std::filesystem::rename(dir / "ABC.XX", dir / "COPY.XX");
  for (const Case& c : cases) {
    std::filesystem::remove(dir / "ABC.XX");
    std::filesystem::remove(dir / "ABC.X01");
    host::fault::Reset();
    // The armed count starts now; the encode above did its own reads.
    host::fault::Arm(c.kind, c.nth, c.error);
    Outcome outcome = RunWhole(c.mode, c.path);
    EXPECT_EQ(outcome.exitCode, 1) << c.what;
    EXPECT_TRUE(outcome.out.ends_with(c.tail)) << c.what << ":\n" << outcome.out;
  }
}

TEST(KdFaults, FailedWriteOfTheDecodedFileLeavesTheReason) {
  testing_support::ScratchDir dir;
  dir.Enter();
  testing_support::WriteFileBytes(dir / "ABC.TXT", std::string(10000, 'b'));
  ASSERT_EQ(RunWhole(Mode::Encode, "ABC.TXT").exitCode, 0);
  std::filesystem::remove(dir / "ABC.TXT");
  host::fault::Arm(host::fault::Kind::Write, 2, 101);
  Outcome outcome = RunWhole(Mode::Decode, "ABC.XX");
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_TRUE(outcome.out.ends_with("   1   2\r\nDISK ABC.TXT: WRITE ERROR\r\n")) << outcome.out;
}

}  // namespace
}  // namespace kd
