// vview FILE: the text viewer on any file, with the layout and colours the
// updater uses for its notes; Esc ends it with exit code 0.
#include <cstdio>
#include <memory>
#include <string>

#include "console/console.h"
#include "host/dos_file.h"
#include "textutil/paths.h"
#include "viewer/text_file_status.h"
#include "viewer/view_text_file.h"

namespace {

constexpr int kExitProblem = 1;
constexpr int kExitUsage = 2;
constexpr char kUsage[] =
    "usage: vview FILE\n"
    "Shows a text file full screen: PgDn, PgUp, Home, End and the arrows move,\n"
    "F finds, F1 lists every key, Esc ends.\n";

int Problem(const std::string& name, const std::string& what) {
  std::fprintf(stderr, "vview: %s: %s\n", name.c_str(), what.c_str());
  return kExitProblem;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (argc != 2) {
    std::fputs(kUsage, stderr);
    return kExitUsage;
  }
  const std::string name = argv[1];
  if (textutil::IsDirectory(name)) return Problem(name, "is a directory");
  {
    // A file that cannot be read is reported here rather than in an empty view.
    host::DosFile probe;
    if (host::DosError error = probe.Open(name, host::OpenMode::ReadOnly))
      return Problem(name, viewer::TextFileStatusText(viewer::TextFileStatus(error)));
  }
  auto con = console::Console::ForProgram();
  if (!viewer::ViewTextFile(*con, name, "", viewer::ViewerColours{15, 7, 14, 14, 15}, true)) {
    con.reset();  // the terminal given back first, so the line is seen there
    return Problem(name, "Not enough memory.");
  }
  return 0;
}
