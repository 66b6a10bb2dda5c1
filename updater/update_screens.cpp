// Drawing the updater's run into the console, at the places and in the
// scheme colours the run shows them; the questions asked by key.
#include "updater/update_screens.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "console/cursor.h"
#include "console/input_box.h"
#include "console/key_codes.h"
#include "console/keyboard.h"
#include "console/panels.h"
#include "console/progress_bar.h"
#include "console/screen_write.h"
#include "console/window_stack.h"
#include "errors/checked_files.h"
#include "host/dos_fs.h"
#include "host/dos_path.h"
#include "host/exit_chain.h"
#include "host/file_lock.h"
#include "readerunit/packet_directory_search.h"
#include "textutil/paths.h"
#include "textutil/strings.h"
#include "updater/message_file.h"
#include "updater/status_messages.h"
#include "viewer/view_text_file.h"

namespace updater {

namespace {

namespace role = readerunit::role;

// Shows an update run on the console as its events arrive, and answers the run's questions from
// the keyboard. Windows are stacked and the closing calls take no window, so each temporary one
// must be closed before the one beneath it: ConversionEnded follows ConversionStarted, and
// LockWaitOver follows the lock notice. MergeStarted starts the clock that ShowTime later reads
// for both the merge and the conversion. Progress is drawn and then refreshed by hand, because no
// key is awaited meanwhile. Stop and Halt end the program rather than return to the run.
constexpr unsigned char kBackgroundChar = 177;
constexpr console::Attr kBackgroundAttr = 7;
constexpr int kIntroRow = 4, kIntroCol = 5;
constexpr int kDirectoryRow = 22, kDirectoryCol = 4, kDirectoryWidth = 75;
// The path as typed: a Linux path keeps its case.
constexpr int kDirectoryFilter = 0;
// The largest value an int32_t can hold, about 68 years in seconds.
constexpr int32_t kMergeClockSeconds = 2147483647;
constexpr int kTimeRow = 16, kTimeCol = 59;
// The progress window of the merge.
constexpr int kProgressTop = 15, kProgressLeft = 5, kProgressHeight = 5, kProgressWidth = 68;
constexpr int kMemberRow = 16, kMemberCol = 7, kMemberWidth = 58, kCounterWidth = 4;
constexpr int kMemberBarRow = 17, kMemberBarCol = 7, kMemberBarWidth = 64;
// The conversion window.
constexpr int kConversionTop = 18, kConversionLeft = 8, kConversionHeight = 4, kConversionWidth = 63;
constexpr int kInfoRow = 19, kInfoCol = 10;
// Columns 10 to 68, which leaves two columns free on either side within the window's columns 8 to
// 70.
constexpr int kRecordBarRow = 20, kRecordBarCol = 10, kRecordBarWidth = 59;
constexpr uint32_t kFullBar = 100;
// What the terminal's plain text is left with.
constexpr console::Attr kNormalAttr = 7;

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

void UpdateScreens::RunStarted() {
  console::HideCursor(con_);
  con_.screen.normalAttr = kBackgroundAttr;
  console::FillRect(con_, 1, 1, con_.screen.Rows(), con_.screen.Cols(), kBackgroundAttr, kBackgroundChar);
}

void UpdateScreens::WorkListLoaded() {
  const int rows = con_.screen.Rows(), cols = con_.screen.Cols();
  console::OpenDoublePanelWindow(con_, 1, 1, rows, cols, rows, Colour(role::kBody), console::kShadowNone,
                                 console::kEffectExplode);
  // The title sits on the outer panel's top edge, one row above the window.
  const std::string_view title = " VESK Disk Update Program ";
  const console::WindowRec& window = con_.windows.Top();
  // The size is cast to int so that the subtraction stays signed; with size_t, a window narrower
  // than the title would wrap to a huge number.
  console::WriteAt(con_, std::max(1, window.Top - 1), window.Left + (window.Width - int(title.size())) / 2,
                   Colour(role::kTitle), title);
  for (size_t i = 0; i < kIntroduction.size(); i++)
    console::WriteMarkup(con_, kIntroRow + int(i), kIntroCol, Colour(role::kHighlight), Colour(role::kBody),
                         kIntroduction[i]);
}

std::string UpdateScreens::FindPacketDirectory() {
  console::ShowCentredNotice(con_, Colour(role::kBody), Colour(role::kNotice), Colour(role::kValue),
                             ".. Finding VESK path ");
  // The search can take seconds: the notice is on the terminal meanwhile.
  con_.Refresh();
  // The qualifier is needed: the bare name would find this method and call it again without end.
  const std::string found = readerunit::FindPacketDirectory();
  console::CloseWindow(con_);
  return found;
}

bool UpdateScreens::AskPacketDirectory(std::string& directory) {
  // The box edits `directory` in place, starting from the caller's offer. Any closing key other
  // than Enter gives false, and the caller should then not take the text as an answer.
  return console::InputBox(con_, directory, " Update VESK ", " VESK Files Path : ", Colour(role::kBody),
                           Colour(role::kEntry), Colour(role::kValue), kDirectoryFilter) == console::key::kEnter;
}

void UpdateScreens::RunEnded() {
  console::NormalCursor(con_);
  // The main window and the merge's window have no closing call of their own, so they go here.
  console::CloseAllWindows(con_);
  con_.screen.normalAttr = kNormalAttr;
}

bool UpdateScreens::ShowNotes(const std::string& file) {
  return viewer::ViewTextFile(con_, file, "", viewer::ViewerColours{}, true);
}

void UpdateScreens::MergeStarted(const std::string& directory, const std::string& workPacket) {
  const std::string text = "VESK Path : ~" + host::ShownPath(directory);
  const int pad = std::max(0, (kDirectoryWidth - console::MarkupWidth(text)) / 2);
  console::WriteMarkup(con_, kDirectoryRow, kDirectoryCol + pad, Colour(role::kValue), Colour(role::kBody), text);
  // Started before the first MemberVisited, whose ShowTime reads this clock.
  readerunit::StartClock(clock_, kMergeClockSeconds);
  std::string name = textutil::JustFilename(workPacket);
  name = name.substr(0, name.find('.'));
  // Place is filled by position: top, left, height, width. Swapped values would still compile and
  // only misplace the window.
  OpenProgressWindow({kProgressTop, kProgressLeft, kProgressHeight, kProgressWidth}, " Update VESK : " + name + " ");
}

void UpdateScreens::MemberVisited(int counter, int total, const std::string& packetName,
                                  const std::string& subject) {
  const std::string line =
      textutil::PadRight(textutil::PadRight(std::to_string(counter), kCounterWidth) + packetName + " " + subject,
                         kMemberWidth);
  console::WriteAt(con_, kMemberRow, kMemberCol, Colour(role::kHighlight), line);
  // Comes after the line, whose padding runs to column 64 and would blank the time from column 59
  // on.
  ShowTime();
  console::DrawBar(con_, kMemberBarRow, kMemberBarCol, kMemberBarWidth, Colour(role::kHighlight), counter, total);
  // The merge waits for no key, so nothing else would show the progress.
  con_.Refresh();
}

void UpdateScreens::ConversionStarted() {
  OpenProgressWindow({kConversionTop, kConversionLeft, kConversionHeight, kConversionWidth}, " Convert VESK File ");
}

void UpdateScreens::ConversionCounted(const std::string& path, int32_t items) {
  // Not refreshed here; the text reaches the terminal with the next refresh, such as the one in
  // ConversionProgress.
  console::WriteAt(con_, kInfoRow, kInfoCol, Colour(role::kHighlight),
                   host::ShownPath(path) + " " + std::to_string(items) + " items");
}

void UpdateScreens::ConversionProgress(uint32_t record, uint32_t records) {
  // The time goes to row 16, above the conversion window that starts at row 18, so it is updated
  // in the place the merge uses.
  ShowTime();
  console::DrawBar(con_, kRecordBarRow, kRecordBarCol, kRecordBarWidth, Colour(role::kHighlight), record, records);
  con_.Refresh();  // nothing else shows the progress while no key is awaited
}

void UpdateScreens::MessagesConverted() {
  // Draws 100 of 100, so the bar ends full whatever the last reported record was, even when no
  // progress was reported at all.
  console::DrawBar(con_, kRecordBarRow, kRecordBarCol, kRecordBarWidth, Colour(role::kHighlight), kFullBar,
                   kFullBar);
}

void UpdateScreens::ConversionEnded() { console::CloseWindowWithEffect(con_); }

bool UpdateScreens::KeepWaitingForLock(const std::string& packet, int64_t waitedMs) {
  // A wait of 0 marks the first call for a lock and is the only one that opens the notice: waits
  // of 0, 200 and 400 show it once. The caller must report 0 once per lock and finish with
  // LockWaitOver, since the flag remembers a single notice.
  if (waitedMs == 0) {
    console::ShowCentredNotice(con_, Colour(role::kBody), Colour(role::kNotice), Colour(role::kValue),
                               "waiting for " + textutil::JustFilename(packet) + ", in use by another program ");
    con_.Refresh();
    lockNoticeShown_ = true;
  }
  return console::KeepWaiting(con_, waitedMs, host::ScriptedLockWaitMs());
}

void UpdateScreens::LockWaitOver() {
  // Without the flag, a lock obtained at once would close whatever window is on top, such as the
  // merge's. Clearing it makes a second call harmless.
  if (lockNoticeShown_) console::CloseWindow(con_);
  lockNoticeShown_ = false;
}

bool UpdateScreens::EscapePressed() { return console::EatKeyIf(con_, console::key::kEsc); }

void UpdateScreens::DiscardTypedKeys() { console::FlushKeys(con_); }

// Printed as given: the caller supplies the line end, unlike in Stop, which adds one.
void UpdateScreens::Line(const std::string& text) { con_.Print(text); }

// The last argument decides the outcome: with false the run goes on after the box, with true the
// program ends.
void UpdateScreens::Notice(const std::string& text) { ShowMessageAndStop(con_, engine_, text, false); }

void UpdateScreens::Stop(const std::string& text) {
  // A fatal message also goes to the run's lines, which stay readable on
  // the normal screen (or in a script's output) once the program has ended.
  con_.Print(text + "\n");
  // Nothing after this call would run, so the line has to be printed before it.
  ShowMessageAndStop(con_, engine_, text, true);
}

// Leaving through the exit chain runs the exit procedures, among them the one main adds to remove
// the member directory.
void UpdateScreens::Halt(int code) { host::ExitProgram(code); }

// Measures the disk of the current directory, which need not be the one that holds the packets.
int64_t UpdateScreens::FreeSpace() { return host::DiskFree("."); }

std::shared_ptr<host::DosFile> UpdateScreens::OpenOldPacket(const std::string& path) {
  errors::UntypedFile file;
  errors::CheckedOpenUntyped(path, file, message_file::kRecordSize);
  // The shared handle keeps the file usable after the local `file` is gone. A failed open does not
  // get this far.
  return file.handle;
}

// The file is named by its path, not its handle, so pass the same path that OpenOldPacket was
// given.
void UpdateScreens::CloseOldPacket(const std::string& path) { errors::CheckedClose(path); }

void UpdateScreens::OpenProgressWindow(const Place& place, const std::string& title) {
  console::OpenPanelWindow(con_,
                           {.top = place.top, .left = place.left, .height = place.height, .width = place.width,
                            .innerAttr = Colour(role::kBody), .frameAttr = Colour(role::kBody),
                            .frameStyle = console::kFrameSingle, .shadowStyle = console::kShadowTintRight,
                            .effect = console::kEffectExplode},
                           console::kPanelRaised);
  console::WindowTitle(con_, 0, console::kTitleCentred, Colour(role::kTitle), title);
}

void UpdateScreens::ShowTime() {
  console::WriteAt(con_, kTimeRow, kTimeCol, Colour(role::kHighlight), "Time : " + readerunit::ElapsedText(clock_));
}

}  // namespace updater
