// Benchmark program: runs a program with a file as its standard input, so
// that hyperfine can time a program that reads its answers without putting a
// shell in front of it (a shell costs about as much as a small program).
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: bench_with_input FILE PROGRAM [ARGUMENT...]\n");
    return 2;
  }
  const int input = open(argv[1], O_RDONLY | O_CLOEXEC);
  if (input < 0 || dup2(input, 0) != 0) {
    std::perror(argv[1]);
    return 1;
  }
  execv(argv[2], argv + 2);
  std::perror(argv[2]);
  return 1;
}
