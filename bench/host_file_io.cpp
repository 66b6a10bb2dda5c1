// Benchmarks of the host layer: block reads and writes through DosFile
// against plain read(2)/write(2), name resolution and the directory search.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/dos_file.h"
#include "host/dos_path.h"
#include "host/dos_search.h"

namespace {

namespace fs = std::filesystem;

// Times the same work twice, once through the host layer and once in a plainer or exact-name form,
// so the difference shows what the layer costs. The benchmarks share one scratch directory, built
// by whichever of them asks for it first. The read and write pairs move this many bytes per
// iteration and report throughput; the name and search benchmarks run against a directory of small
// files.
constexpr size_t kFileSize = 16 << 20;
// Also the number of matches that BM_DirectorySearch expects, so the two stay in step.
constexpr int kDirectoryFiles = 1000;

// One scratch directory for the whole run: a 16 MiB file and a directory
// of many small lower-case files.
const fs::path& Scratch() {
  static const fs::path dir = [] {
    std::string pattern = (fs::temp_directory_path() / "hostbench.XXXXXX").string();
    // mkdtemp replaces the X characters in place, which is why the pattern is a modifiable string
    // and becomes the path afterwards.
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    fs::path path = pattern;
    std::ofstream(path / "big.dat", std::ios::binary) << std::string(kFileSize, 'x');
    fs::create_directory(path / "many");
    for (int i = 0; i < kDirectoryFiles; ++i) std::ofstream(path / "many" / ("f" + std::to_string(i) + ".pas")) << "x";
    std::atexit([] { fs::remove_all(Scratch()); });
    return path;
  }();
  return dir;
}

void BM_DosFileRead(benchmark::State& state) {
  std::vector<char> buffer(static_cast<size_t>(state.range(0)));
  // The file was created as "big.dat"; on a case-sensitive file system the open has to find it
  // under another case, and that lookup is timed too.
  std::string name = (Scratch() / "BIG.DAT").string();
  for (auto _ : state) {
    host::DosFile file;
    if (file.Open(name, host::OpenMode::ReadOnly)) state.SkipWithError("open failed");
    size_t got = 0;
    // A short block ends the loop. Both block sizes divide the file exactly, so one more read,
    // returning 0 bytes, follows the last full one: 256 + 1 reads at 65536.
    do {
      file.Read(buffer.data(), buffer.size(), got);
    } while (got == buffer.size());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kFileSize);
}
BENCHMARK(BM_DosFileRead)->Arg(4096)->Arg(65536);

void BM_PlainRead(benchmark::State& state) {
  std::vector<char> buffer(static_cast<size_t>(state.range(0)));
  std::string name = (Scratch() / "big.dat").string();
  for (auto _ : state) {
    int fd = open(name.c_str(), O_RDONLY);
    while (read(fd, buffer.data(), buffer.size()) > 0) {
    }
    close(fd);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kFileSize);
}
BENCHMARK(BM_PlainRead)->Arg(4096)->Arg(65536);

void BM_DosFileWrite(benchmark::State& state) {
  std::vector<char> buffer(static_cast<size_t>(state.range(0)), 'y');
  std::string name = (Scratch() / "OUT.DAT").string();
  for (auto _ : state) {
    host::DosFile file;
    if (file.Create(name)) state.SkipWithError("create failed");
    // The block size must divide kFileSize: 65536 gives exactly 256 writes. Another size would
    // write past 16 MiB while the throughput still counted 16 MiB.
    for (size_t done = 0; done < kFileSize; done += buffer.size()) file.Write(buffer.data(), buffer.size());
    file.Close();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kFileSize);
}
BENCHMARK(BM_DosFileWrite)->Arg(65536);

void BM_PlainWrite(benchmark::State& state) {
  std::vector<char> buffer(static_cast<size_t>(state.range(0)), 'y');
  std::string name = (Scratch() / "out.raw").string();
  for (auto _ : state) {
    // Truncation makes each iteration write a file that starts empty, as a new one would.
    int fd = open(name.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0666);
    for (size_t done = 0; done < kFileSize; done += buffer.size())
      if (write(fd, buffer.data(), buffer.size()) < 0) state.SkipWithError("write failed");
    close(fd);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kFileSize);
}
BENCHMARK(BM_PlainWrite)->Arg(65536);

// Exact spelling (one lstat per component) against a name that needs a
// case-insensitive scan of a directory of 1000 entries.
void BM_HostPathExact(benchmark::State& state) {
  std::string name = (Scratch() / "many" / "f500.pas").string();
  std::string hostPath;
  // DoNotOptimize keeps the compiler from discarding a result nobody reads.
  for (auto _ : state) benchmark::DoNotOptimize(host::HostPath(name, hostPath));
}
BENCHMARK(BM_HostPathExact);

void BM_HostPathOtherCase(benchmark::State& state) {
  std::string name = (Scratch() / "many" / "F500.PAS").string();
  std::string hostPath;
  for (auto _ : state) benchmark::DoNotOptimize(host::HostPath(name, hostPath));
}
BENCHMARK(BM_HostPathOtherCase);

void BM_DirectorySearch(benchmark::State& state) {
  // Upper case against lower-case names, so the matching must ignore case to find anything.
  std::string mask = (Scratch() / "many" / "*.PAS").string();
  for (auto _ : state) {
    host::DirectorySearch search;
    host::SearchRec found;
    int count = 0;
    // The end of the search and a failure both arrive as a nonzero error; the count below tells a
    // full pass from one cut short.
    for (host::DosError error = search.First(mask, 0, found); !error; error = search.Next(found)) ++count;
    if (count != kDirectoryFiles) state.SkipWithError("wrong count");
  }
}
BENCHMARK(BM_DirectorySearch);

}  // namespace

BENCHMARK_MAIN();
