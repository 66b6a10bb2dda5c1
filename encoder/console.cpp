// Unbuffered console writes; a closed or broken standard output is ignored
// so that the files of a run are still finished properly.
#include "encoder/console.h"

#include <unistd.h>

#include <cerrno>

namespace kd {

void Console::Write(std::string_view text) {
  if (fd_ < 0) return;
  while (!text.empty()) {
    ssize_t written = ::write(fd_, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    text.remove_prefix(static_cast<size_t>(written));
  }
}

void Console::Line(std::string_view text) {
  Write(text);
  NewLine();
}

}  // namespace kd
