// kd5817 short of memory: under an address-space limit that lets it start
// but not get its block buffers, it says so instead of crashing. The file is
// large enough that its encoded text, which a decode keeps in memory when it
// can, takes more than the program's start.
#include <gtest/gtest.h>

#include "kd5817_support.h"

#if defined(__SANITIZE_ADDRESS__)
#define KD_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KD_UNDER_ASAN 1
#endif
#endif

namespace kd_e2e {
namespace {

TEST(Kd5817Memory, ShortOfMemoryGivesTheMessage) {
#ifdef KD_UNDER_ASAN
  GTEST_SKIP() << "the sanitizer's shadow memory does not fit an address-space limit";
#endif
  ScratchDir dir;
  std::filesystem::create_directory(dir / "enc");
  std::filesystem::create_directory(dir / "dec");
  WriteFileBytes(dir / "enc" / "SMALL.BIN", RandomBytes(700000, 21));
  ASSERT_EQ(Kd({"E", "SMALL.BIN", "100", "600"}, dir / "enc").exitCode, 0);
  std::filesystem::rename(dir / "enc" / "SMALL.XX", dir / "SMALL.XX");

  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::filesystem::path workDir;
    std::filesystem::path output;  // removed before every run
  } cases[] = {
      {"encode", {"E", "SMALL.BIN", "100", "600"}, dir / "enc", dir / "enc" / "SMALL.XX"},
      {"decode", {"D", "../SMALL.XX"}, dir / "dec", dir / "dec" / "SMALL.BIN"},
  };
  constexpr rlim_t kStep = 4096;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto run = [&](rlim_t limit) {
      std::filesystem::remove(c.output);
      return RunLimited(c.args, c.workDir, RLIMIT_AS, limit);
    };
    // The smallest limit (in steps) under which the whole run succeeds...
    rlim_t low = 1, high = (rlim_t{1} << 30) / kStep;
    ASSERT_EQ(run(high * kStep).exitCode, 0);
    while (low < high) {
      rlim_t middle = (low + high) / 2;
      if (run(middle * kStep).exitCode == 0) high = middle;
      else low = middle + 1;
    }
    // ...and below it, down to where the program cannot even start, every
    // run that says anything ends with the message or succeeds.
    int shortOfMemory = 0;
    for (rlim_t steps = high; steps > 0 && high - steps < 4096; --steps) {
      LimitedRun r = run(steps * kStep);
      if (r.out.empty()) break;
      EXPECT_FALSE(r.signalled) << "limit " << steps * kStep << ":\n" << r.out;
      if (r.exitCode == 0) continue;
      EXPECT_EQ(r.exitCode, 1) << r.out;
      EXPECT_TRUE(r.out.ends_with("\r\nNOT ENOUGH FREE MEMORY\r\n")) << r.out;
      ++shortOfMemory;
    }
    EXPECT_GT(shortOfMemory, 0);
  }
}

}  // namespace
}  // namespace kd_e2e
