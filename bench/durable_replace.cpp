// Benchmark program: the file-system work of a packet rewrite and nothing
// else, as the floor a whole add is measured against: the packet locked,
// copied in the kernel under a second name beside it, flushed, renamed over
// the packet, and the directory flushed.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

bool Fail(const std::string& what) {
  std::perror(what.c_str());
  return false;
}

bool Replace(const std::string& packet) {
  const std::string fresh = packet + ".new";
  const int in = open(packet.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0 || flock(in, LOCK_EX) != 0) return Fail(packet);
  const int out = open(fresh.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (out < 0) return Fail(fresh);
  for (ssize_t got; (got = copy_file_range(in, nullptr, out, nullptr, 1 << 20, 0)) != 0;)
    if (got < 0) return Fail(fresh);
  if (fchmod(out, 0644) != 0 || fsync(out) != 0 || close(out) != 0) return Fail(fresh);
  if (rename(fresh.c_str(), packet.c_str()) != 0) return Fail(packet);
  const int dir = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0 || fsync(dir) != 0) return Fail(".");
  close(dir);
  close(in);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: bench_durable_replace PACKET (in the current directory)\n");
    return 2;
  }
  return Replace(argv[1]) ? 0 : 1;
}
