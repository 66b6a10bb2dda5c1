// The viewer's run: screen saved, layout, file opened and checked for ANSI
// sequences, keys handled until Esc, screen restored.
#include "viewer/view_text_file.h"

#include "console/saved_rect.h"
#include "host/exit_chain.h"
#include "textutil/cp437_case.h"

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
  // The name is opened as given: the capitals are for the title only, so a
  // name that differs from another file only in case still opens its own file.
  const std::string shownName = textutil::UpperStr(name);
  auto restore = [&] {
    console::RestoreScreen(con, saved);
    con.screen.textWindow = savedWindow;
  };
  {
    TextViewer viewer(con, colours, fullScreen);
    viewer.OpenLayout(title.empty() ? std::string_view(shownName) : title);
    if (!viewer.OpenFile(name)) {
      viewer.CloseLayout();
      restore();
      con.Print("Not enough memory.\r\n");
      host::ExitProgram(kOutOfMemoryExit);
    }
    if (viewer.HasAnsiSequences()) viewer.PlayAnsi();
    viewer.ReportFileStatus();
    viewer.Run();
    viewer.file.reset();
    viewer.CloseLayout();
  }
  restore();
}

}  // namespace viewer
