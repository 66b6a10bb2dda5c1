// vview FILE: the text viewer on any file, with the layout and colours the
// updater uses for its notes; Esc ends it with exit code 0.
#include <cstdio>
#include <string>

#include "console/console.h"
#include "host/dos_file.h"
#include "viewer/text_file_status.h"
#include "viewer/view_text_file.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: vview FILE\n", stderr);
    return 1;
  }
  const std::string name = argv[1];
  {
    // A file that cannot be read is reported here rather than in an empty view.
    host::DosFile probe;
    if (host::DosError error = probe.Open(name, host::OpenMode::ReadOnly)) {
      std::fprintf(stderr, "vview: %s: %s\n", name.c_str(),
                   viewer::TextFileStatusText(viewer::TextFileStatus(error)).c_str());
      return 1;
    }
  }
  auto con = console::Console::ForProgram();
  viewer::ViewTextFile(*con, name, "", viewer::ViewerColours{15, 7, 14, 14, 15}, true);
  return 0;
}
