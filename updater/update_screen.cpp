// Drawing the updater's main screen and progress window into the console,
// at the places and in the scheme colours the run shows them.
#include "updater/update_screen.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "console/panels.h"
#include "console/progress_bar.h"
#include "console/screen_write.h"
#include "console/window_stack.h"
#include "host/dos_path.h"
#include "textutil/paths.h"
#include "textutil/strings.h"

namespace updater {

namespace {

// Paints the updater's display: the background, the main window with its introduction, the
// directory line and the merge's progress window. The functions keep no state here; the console,
// the scheme colours and the elapsed time come from the UpdateContext. FillBackground paints the
// whole screen, so it belongs before anything that must stay visible. ShowMemberProgress writes at
// fixed screen places inside the window that OpenProgressWindow opens, so that window has to be
// open first. ShowSkippedMember goes to the line output instead and needs no window.
constexpr console::Attr kBackgroundAttr = 7;
constexpr int kIntroRow = 4, kIntroCol = 5;
constexpr int kDirectoryRow = 22, kDirectoryCol = 4, kDirectoryWidth = 75;
constexpr int kProgressTop = 15, kProgressLeft = 5, kProgressHeight = 5, kProgressWidth = 68;
constexpr int kMemberRow = 16, kMemberCol = 7, kMemberWidth = 58, kCounterWidth = 4;
constexpr int kTimeCol = 59;
constexpr int kBarRow = 17, kBarCol = 7, kBarWidth = 64;

// A tilde switches between the body and the highlight colour and takes no column. Ten lines from
// row 4 fill rows 4 to 13, clear of the progress window at row 15; an empty entry still uses up
// its row.
constexpr std::array<std::string_view, 10> kIntroduction = {
    "This program will install the new ~VESK~ snippets for November, 1994. You ",
    "will need to tell the program where to find your current ~VESK~ files.    ",
    "",
    "During this process,  all of the  new ~VESK~ snippets will be unpacked and",
    "added to the proper files in the directory you choose.  For this process",
    "to work properly, all ~VESK~ files should be in the SAME directory.  Also,",
    "ALL of the  ~VESK~ (.VSK) files will  be converted to the  new ~VESK~ format",
    "version 3.0.  Afterwards, Version 3.0 of the ~READER.EXE~ will be required",
    "in order to read the files.  Read the documentation files when finished.",
    "",
};

}  // namespace

void FillBackground(UpdateContext& ctx) {
  console::Console& con = ctx.con;
  con.screen.normalAttr = kBackgroundAttr;
  console::FillRect(con, 1, 1, con.screen.Rows(), con.screen.Cols(), kBackgroundAttr, kBackgroundChar);
}

void DrawMainScreen(UpdateContext& ctx) {
  console::Console& con = ctx.con;
  const int rows = con.screen.Rows(), cols = con.screen.Cols();
  console::OpenDoublePanelWindow(con, 1, 1, rows, cols, rows, ctx.scheme[role::kBody], console::kShadowNone,
                                 console::kEffectExplode);
  // The title sits on the outer panel's top edge, one row above the window.
  const std::string_view title = " VESK Disk Update Program ";
  const console::WindowRec& window = con.windows.Top();
  // The title is centred on the window just opened: its 26 characters in a window at column 3 and
  // 76 wide start at 3 + 25 = 28. The max keeps the row on the screen when the window starts at
  // row 1.
  console::WriteAt(con, std::max(1, window.Top - 1), window.Left + (window.Width - int(title.size())) / 2,
                   ctx.scheme[role::kTitle], title);
  for (size_t i = 0; i < kIntroduction.size(); i++)
    console::WriteMarkup(con, kIntroRow + int(i), kIntroCol, ctx.scheme[role::kHighlight], ctx.scheme[role::kBody],
                         kIntroduction[i]);
}

void DrawDirectoryLine(UpdateContext& ctx, const std::string& directory) {
  const std::string text = "VESK Path : ~" + host::ShownPath(directory);
  // Half of the unused width goes to the left: a text 21 columns wide gives (75 - 21) / 2 = 27 and
  // starts at column 31. A text wider than 75 gets no padding and starts at column 4.
  const int pad = std::max(0, (kDirectoryWidth - console::MarkupWidth(text)) / 2);
  console::WriteMarkup(ctx.con, kDirectoryRow, kDirectoryCol + pad, ctx.scheme[role::kValue], ctx.scheme[role::kBody],
                       text);
}

void OpenProgressWindow(UpdateContext& ctx, const std::string& workPacket) {
  console::OpenPanelWindow(ctx.con,
                           {.top = kProgressTop, .left = kProgressLeft, .height = kProgressHeight,
                            .width = kProgressWidth, .innerAttr = ctx.scheme[role::kBody],
                            .frameAttr = ctx.scheme[role::kBody], .frameStyle = console::kFrameSingle,
                            .shadowStyle = console::kShadowTintRight,
                            .effect = console::kEffectExplode},
                           console::kPanelRaised);
  std::string name = textutil::JustFilename(workPacket);
  // Cuts at the first dot, so "A.VSK" gives "A". Without a dot, find returns npos and the whole
  // name stays.
  name = name.substr(0, name.find('.'));
  console::WindowTitle(ctx.con, 0, console::kTitleCentred, ctx.scheme[role::kTitle], " Update VESK : " + name + " ");
}

void ShowMemberProgress(UpdateContext& ctx, int counter, int total, const std::string& packetName,
                        const std::string& subject) {
  const std::string line =
      textutil::PadRight(textutil::PadRight(std::to_string(counter), kCounterWidth) + packetName + " " + subject,
                         kMemberWidth);
  // Padding to 58 columns wipes what a longer line left behind. It also covers columns 7 to 64, so
  // the time, which starts at column 59, has to be written afterwards or its start would be
  // blanked.
  console::WriteAt(ctx.con, kMemberRow, kMemberCol, ctx.scheme[role::kHighlight], line);
  console::WriteAt(ctx.con, kMemberRow, kTimeCol, ctx.scheme[role::kHighlight], "Time : " + ctx.elapsedText());
  console::DrawBar(ctx.con, kBarRow, kBarCol, kBarWidth, ctx.scheme[role::kHighlight], counter, total);
  // The merge waits for no key, so nothing else would show the progress.
  ctx.con.Refresh();
}

void ShowSkippedMember(UpdateContext& ctx, const std::string& text) {
  // A line of the run rather than a box: it stays readable after the run and
  // asks for no key in a script. Bytes of the payload never reach the
  // terminal as control codes.
  std::string line = text;
  for (char& c : line)
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
  ctx.con.Print(line + "\n");
}

}  // namespace updater
