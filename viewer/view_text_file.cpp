// The viewer's run: the screen saved, the viewer started on the file, keys
// handled until Esc, the screen restored.
#include "viewer/view_text_file.h"

#include "console/saved_rect.h"
#include "host/exit_chain.h"

namespace viewer {
namespace {

constexpr int kOutOfMemoryExit = 1;

}  // namespace

void ViewTextFile(console::Console& con, const std::string& name, std::string_view title,
                  const ViewerColours& colours, bool fullScreen) {
  const console::SavedScreen saved = console::SaveScreen(con);
  const console::Rect savedWindow = con.screen.textWindow;
  con.screen.normalAttr = colours.text;
  con.screen.textWindow = con.screen.Whole();
  auto restore = [&] {
    console::RestoreScreen(con, saved);
    con.screen.textWindow = savedWindow;
  };
  {
    TextViewer viewer(con, colours, fullScreen);
    if (!viewer.Start(name, title)) {
      viewer.CloseLayout();
      restore();
      con.Print("Not enough memory.\r\n");
      host::ExitProgram(kOutOfMemoryExit);
    }
    viewer.Run();
    viewer.file.reset();
  }
  restore();
}

}  // namespace viewer
