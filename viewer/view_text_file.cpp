// The viewer's run: the screen saved, the viewer started on the file (or on
// text in memory), keys handled until Esc, the screen restored.
#include "viewer/view_text_file.h"

#include <functional>

#include "console/cursor.h"
#include "console/saved_rect.h"

namespace viewer {
namespace {

// The screen saved, the viewer started by `start` and run until Esc, the
// screen restored; false when `start` found no memory for the text.
bool View(console::Console& con, const ViewerColours& colours, bool fullScreen,
          const std::function<bool(TextViewer&)>& start) {
  const console::SavedScreen saved = console::SaveScreen(con);
  const console::Rect savedWindow = con.screen.textWindow;
  const uint16_t savedCursor = console::SaveCursorShape(con);
  con.screen.normalAttr = colours.text;
  con.screen.textWindow = con.screen.Whole();
  // A reader's view: no cursor blinking at a cell of the text.
  console::HideCursor(con);
  auto restore = [&] {
    console::RestoreScreen(con, saved);
    con.screen.textWindow = savedWindow;
    console::RestoreCursorShape(con, savedCursor);
  };
  bool shown = false;
  {
    TextViewer viewer(con, colours, fullScreen);
    shown = start(viewer);
    if (shown)
      viewer.Run();
    else
      viewer.CloseLayout();
    viewer.file.reset();
  }
  restore();
  return shown;
}

}  // namespace

bool ViewTextFile(console::Console& con, const std::string& name, std::string_view title,
                  const ViewerColours& colours, bool fullScreen) {
  return View(con, colours, fullScreen, [&](TextViewer& viewer) { return viewer.Start(name, title); });
}

bool ViewText(console::Console& con, std::string text, std::string_view title, const ViewerColours& colours,
              bool fullScreen) {
  return View(con, colours, fullScreen, [&](TextViewer& viewer) { return viewer.StartText(std::move(text), title); });
}

}  // namespace viewer
