// Matches found by worker threads against the same work done in one
// thread: identical streams, CRCs and progress calls at every size around
// the chunk edges, clean stops on read, write and progress failures, and
// signals left to the calling thread.
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/lzhuf_encoder.h"
#include "lzhuf_test_io.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// GCC announces a sanitizer with these macros, Clang through __has_feature. The second test is
// nested because a compiler without __has_feature could not parse its use in the same condition.
#define UNDER_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define UNDER_SANITIZER 1
#endif
#endif

namespace {

using lzhuf::MatchPipeline;

// All that can be observed of one member. Two runs count as equal when the stream, the CRC and the
// whole sequence of progress values agree.
struct Result {
  uint16_t status = 0;
  std::string stream;
  uint16_t crc = 0;
  uint32_t read = 0;
  std::vector<uint32_t> progress;
};

Result Compress(lzhuf::Encoder& encoder, int workers, StringSource& source, uint32_t size, StringSink& sink,
                uint32_t stopAfter = UINT32_MAX) {
  Result result;
  ProgressReport progress;
  progress.step = 1;  // a call for every symbol
  progress.report = [&](uint32_t done) {
    result.progress.push_back(done);
    // Returning false asks the encoder to stop. With the default limit that cannot happen for the
    // sizes used here.
    return done < stopAfter;
  };
  encoder.SetWorkers(workers);
  result.status = encoder.Encode(source, size, sink, &progress);
  // Taken whatever the status is, so after a failure it holds the part written up to then.
  result.stream = sink.bytes;
  result.crc = encoder.Crc();
  result.read = encoder.BytesRead();
  return result;
}

Result Compress(lzhuf::Encoder& encoder, int workers, const std::string& input) {
  StringSource source(input);
  StringSink sink;
  return Compress(encoder, workers, source, static_cast<uint32_t>(input.size()), sink);
}

std::string SourceLikeText(size_t size) {
  // The seed is fixed, so a shorter text is always the beginning of a longer one.
  std::mt19937 random(3);
  const char* words[] = {"begin", "end;", "    ", "WriteLn(", "i := i + 1", "\r\n", "if", "then", "x", "  "};
  std::string text;
  for (int line = 1; text.size() < size; ++line) {
    text += std::to_string(line) + " ";
    // The 10 must stay equal to the length of the word table.
    for (int w = 0; w < 8; ++w) text += words[random() % 10];
  }
  text.resize(size);
  return text;
}

TEST(LzhufMatchPipeline, WorkersChangeNothing) {
  // Longer than the ring, so its space must be used again, and 17 bytes off a whole number of
  // chunks, so the last one is partial.
  const std::string text = SourceLikeText(MatchPipeline::kRing + 3 * MatchPipeline::kChunk + 17);
  std::mt19937 random(8);
  std::string bytes(100000, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  struct Case {
    std::string name, input;
  };
  std::vector<Case> cases = {{"text longer than the ring", text},
                             {"random bytes", bytes},
                             {"spaces", std::string(200000, ' ')}};
  // Sizes around one match length and around a chunk's edge. At 59 and 60 bytes past the edge,
  // matches starting at the end of the first chunk still reach into the second.
  for (size_t size : {size_t{1}, size_t{59}, size_t{60}, size_t{61}, size_t{4095}, MatchPipeline::kChunk - 1,
                      MatchPipeline::kChunk, MatchPipeline::kChunk + 1, MatchPipeline::kChunk + 59,
                      MatchPipeline::kChunk + 60})
    cases.push_back({"text of " + std::to_string(size), text.substr(0, size)});

  // Both encoders are kept for all cases, so anything left over from an earlier member or another
  // worker count would show as a difference.
  lzhuf::Encoder one, many;
  for (const Case& c : cases) {
    const Result expected = Compress(one, 0, c.input);
    ASSERT_EQ(expected.status, 0) << c.name;
    for (int workers : {1, 3, 6, MatchPipeline::kMaxWorkers}) {
      const Result got = Compress(many, workers, c.input);
      EXPECT_EQ(got.status, 0) << c.name << ", " << workers;
      // A plain comparison, since EXPECT_EQ would print both binary streams.
      EXPECT_TRUE(got.stream == expected.stream) << c.name << ", " << workers << " workers";
      EXPECT_EQ(got.crc, expected.crc) << c.name;
      EXPECT_EQ(got.read, c.input.size()) << c.name;
      EXPECT_EQ(got.progress, expected.progress) << c.name << ", " << workers;
    }
  }
}

TEST(LzhufMatchPipeline, StopsCleanlyWhileWorkersRun) {
  const std::string text = SourceLikeText(3 * MatchPipeline::kRing);
  const uint32_t size = static_cast<uint32_t>(text.size());
  lzhuf::Encoder encoder;
  const Result normal = Compress(encoder, 3, text);
  ASSERT_EQ(normal.status, 0);

  {
    StringSource source(text);
    // The read that fails is the 100th; with blocks of 4,096 bytes, 99 of them (405,504 bytes)
    // have come in before it.
    source.failingRead = 100;  // well inside the input
    StringSink sink;
    EXPECT_EQ(Compress(encoder, 3, source, size, sink).status, 30);
  }
  {
    StringSource source(text);
    StringSink sink;
    sink.failingWrite = 5;
    EXPECT_EQ(Compress(encoder, 3, source, size, sink).status, 29);
  }
  {
    StringSource source(text);
    StringSink sink;
    const Result stopped = Compress(encoder, 3, source, size, sink, 300000);
    EXPECT_EQ(stopped.status, 2926);
    EXPECT_GE(stopped.progress.back(), 300000u);
    // The first report at or above 300,000 stops the run. A symbol covers at most F bytes, so the
    // count cannot be far beyond the limit; the bound leaves room for two symbols.
    EXPECT_LT(stopped.progress.back(), 300000u + 2 * lzhuf::F);
  }
  // The encoder is whole again for the next member.
  EXPECT_TRUE(Compress(encoder, 3, text).stream == normal.stream);
}

TEST(LzhufMatchPipeline, AFileThatShrankIsCompressedAsRead) {
  // Promised and actual sizes: far apart, and just past the ring's size.
  const std::pair<size_t, size_t> sizes[] = {{2 * MatchPipeline::kRing, MatchPipeline::kRing + 1000},
                                             {MatchPipeline::kRing + 60, MatchPipeline::kRing + 23}};
  const std::string text = SourceLikeText(2 * MatchPipeline::kRing);
  lzhuf::Encoder encoder;
  // The encoder is told the promised size but the source ends early. That is no error: stream, CRC
  // and progress must equal those of a run given the true size from the start.
  for (const auto& [promised, actual] : sizes) {
    const std::string shorter = text.substr(0, actual);
    const Result expected = Compress(encoder, 0, shorter);
    for (int workers : {0, 4}) {
      StringSource source(shorter);
      StringSink sink;
      const Result got = Compress(encoder, workers, source, static_cast<uint32_t>(promised), sink);
      EXPECT_EQ(got.status, 0);
      EXPECT_EQ(got.read, shorter.size());
      EXPECT_TRUE(got.stream == expected.stream);
      EXPECT_EQ(got.crc, expected.crc);
      EXPECT_EQ(got.progress, expected.progress) << actual << " of " << promised << ", " << workers << " workers";
    }
  }
}

TEST(LzhufMatchPipeline, AFailedReadCountsWhereTheParseReachesIt) {
  // The input is read ahead of the parse; what the member reports must not
  // change for it.
  const std::string text = SourceLikeText(300000);
  const uint32_t size = static_cast<uint32_t>(text.size());
  lzhuf::Encoder encoder;
  for (int workers : {0, 3}) {
    {  // a stop before the parse reaches the bad block
      StringSource source(text);
      // 19 blocks, or 77,824 bytes, are good. The stop at 5,000 comes long before the parse needs
      // the 20th, so the stop must be reported even if reading ahead has already met the failure.
      source.failingRead = 20;
      StringSink sink;
      EXPECT_EQ(Compress(encoder, workers, source, size, sink, 5000).status, 2926) << workers;
    }
    {  // the output failing first
      StringSource source(text);
      source.failingRead = 20;
      StringSink sink;
      // The first write fails while the parse is still in good data, so the write error wins over
      // the read error waiting further on.
      sink.failingWrite = 1;
      EXPECT_EQ(Compress(encoder, workers, source, size, sink).status, 29) << workers;
    }
    {  // the second block fails: the member stops at the first symbol
       // whose window reaches past the first block
      StringSource source(text.substr(0, 4097));
      source.failingRead = 2;
      StringSink sink;
      const Result got = Compress(encoder, workers, source, 4097, sink);
      std::vector<uint32_t> expected = Compress(encoder, 0, text.substr(0, 4096)).progress;
      // Keeps the calls up to and including the first that reports 4,096: a list ending 4,090,
      // 4,096, 4,096 would end 4,090, 4,096. The value has to occur, otherwise resize would add a
      // zero instead of cutting.
      expected.resize(static_cast<size_t>(std::find(expected.begin(), expected.end(), 4096u) - expected.begin()) + 1);
      EXPECT_EQ(got.status, 30) << workers;
      EXPECT_EQ(got.progress, expected) << workers;
      // Only the first block counts as read; the one byte of the second never arrived.
      EXPECT_EQ(got.read, 4096u) << workers;
    }
    {  // the first block fails: nothing read, nothing reported
      StringSource source(text);
      source.failingRead = 1;
      StringSink sink;
      const Result got = Compress(encoder, workers, source, size, sink);
      EXPECT_EQ(got.status, 30) << workers;
      EXPECT_TRUE(got.progress.empty()) << workers;
    }
  }
}

int ThreadsNow() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("Threads:", 0) == 0) return std::stoi(line.substr(8));
  // 8 is the length of "Threads:", and stoi skips the blanks behind it. Without such a line the
  // result is -1, which no caller can take for a thread count.
  return -1;
}

TEST(LzhufMatchPipeline, WorkersThatCannotStartLeaveTheWorkToTheCaller) {
#ifdef UNDER_SANITIZER
  GTEST_SKIP() << "the sanitizer's shadow memory does not fit under an address-space limit";
#endif
  const std::string text = SourceLikeText(MatchPipeline::kRing + 5000);
  lzhuf::Encoder one;
  const Result expected = Compress(one, 0, text);
  // The limits below hold for a whole process and stay in force, so a child takes them. The text
  // and the expected stream were made before the fork and are there in its copy of the memory.
  const pid_t child = fork();
  if (child == 0) {
    // Room for the workers' buffers but not for a thread's stack, whatever
    // stack size the environment would give threads.
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    // 64 MB of stack for each thread against the 20 MB of headroom set below: no worker can be
    // created.
    pthread_attr_setstacksize(&attributes, 64 << 20);
    // _exit leaves without running the test framework's cleanup or flushing output buffers copied
    // from the parent. Code 3 means the setup failed, 1 a wrong status or stream.
    if (pthread_setattr_default_np(&attributes) != 0) _exit(3);
    long pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    // The first number in statm is the address space in use, in pages. With 10,000 pages of 4,096
    // bytes the limit would be 40,960,000 + 20,971,520 = 61,931,520 bytes.
    const rlim_t limit = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (20 << 20);
    const rlimit rl{limit, limit};
    if (setrlimit(RLIMIT_AS, &rl) != 0) _exit(3);
    lzhuf::Encoder encoder;
    encoder.SetWorkers(6);
    StringSource source(text);
    StringSink sink;
    ProgressReport progress;
    int threads = 0;
    progress.report = [&](uint32_t) {
      // Counted once, at the first report, while the encoder is at work and any workers would be
      // running. 1 means that only the caller is there.
      if (threads == 0) threads = ThreadsNow();
      return true;
    };
    const uint16_t status = encoder.Encode(source, static_cast<uint32_t>(text.size()), sink, &progress);
    if (status != 0 || sink.bytes != expected.stream) _exit(1);
    _exit(threads == 1 ? 0 : 2);  // 2: the limit let workers start after all
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // A child killed by a signal has no exit status to read, so this has to hold before the next
  // check means anything.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// Atomic because the handler may run on a worker while the test's own thread reads the value.
std::atomic<pthread_t> handledBy;

void RecordHandlingThread(int) { handledBy = pthread_self(); }

TEST(LzhufMatchPipeline, SignalsReachTheCallingThreadOnly) {
  struct sigaction action {}, previous{};
  action.sa_handler = RecordHandlingThread;
  // The handler applies to the whole process, so the previous one is kept and put back after the
  // encoding.
  sigaction(SIGUSR1, &action, &previous);
  const std::string text = SourceLikeText(2 * MatchPipeline::kRing);
  lzhuf::Encoder encoder;
  encoder.SetWorkers(3);
  StringSource source(text);
  StringSink sink;
  ProgressReport progress;
  bool sent = false;
  progress.report = [&](uint32_t) {
    if (sent) return true;
    sent = true;
    // While this thread blocks the signal, any thread that does not would
    // take it at once; the workers must not.
    sigset_t usr1;
    sigemptyset(&usr1);
    sigaddset(&usr1, SIGUSR1);
    pthread_sigmask(SIG_BLOCK, &usr1, nullptr);
    // kill addresses the process, not a thread, so the kernel may hand the signal to any thread
    // that does not block it.
    kill(getpid(), SIGUSR1);
    // Gives a worker that wrongly accepts the signal time to take it before this thread becomes a
    // candidate.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // A signal still pending is delivered to this thread before the call returns, so `handledBy`
    // is set by then.
    pthread_sigmask(SIG_UNBLOCK, &usr1, nullptr);
    return true;
  };
  EXPECT_EQ(encoder.Encode(source, static_cast<uint32_t>(text.size()), sink, &progress), 0);
  sigaction(SIGUSR1, &previous, nullptr);
  // Without this, a progress callback that never ran would leave nothing tested.
  EXPECT_TRUE(sent);
  EXPECT_TRUE(pthread_equal(handledBy.load(), pthread_self()));
}

}  // namespace
