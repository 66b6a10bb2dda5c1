// The viewer's run: the screen saved, the viewer started on the file (or on
// text in memory), keys handled until Esc, the screen restored.
#include "viewer/view_text_file.h"

#include <functional>

#include "console/saved_rect.h"
#include "host/exit_chain.h"

namespace viewer {
namespace {

constexpr int kOutOfMemoryExit = 1;

// The screen saved, the viewer started by `start` and run until Esc, the
// screen restored.
void View(console::Console& con, const ViewerColours& colours, bool fullScreen,
          const std::function<bool(TextViewer&)>& start) {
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
    if (!start(viewer)) {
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

}  // namespace

void ViewTextFile(console::Console& con, const std::string& name, std::string_view title,
                  const ViewerColours& colours, bool fullScreen) {
  View(con, colours, fullScreen, [&](TextViewer& viewer) { return viewer.Start(name, title); });
}

void ViewText(console::Console& con, std::string text, std::string_view title, const ViewerColours& colours,
              bool fullScreen) {
  View(con, colours, fullScreen, [&](TextViewer& viewer) { return viewer.StartText(std::move(text), title); });
}

}  // namespace viewer
