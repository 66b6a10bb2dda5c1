// Reading, editing and echoing the packet's title.
#include "archiver/title_step.h"

#include "archiver/stop.h"
#include "console/char_filter.h"
#include "console/line_editor.h"
#include "console/screen_write.h"
#include "host/status_codes.h"

namespace vesk {
namespace {

// Loads the title record into the run, offers it for editing when asked, and prints the outcome.
// An unreadable title ends the run through StopRun, while leaving the editor without Enter stores
// kUserAbort in the engine and returns false. The next member number is fixed before the editor
// opens.
constexpr console::Attr kPromptAttr = 7, kFieldAttr = 0x70;
constexpr char kTitlePrompt[] = "ENTER VESK TITLE : ";

}  // namespace

EditedLine EditTitleLine(RunState& run, const std::string& prompt, const std::string& initial) {
  console::Console& con = run.con;
  const int savedRow = con.screen.cursorRow, savedCol = con.screen.cursorCol;
  // The prompt is 19 characters, so the field starts in column 20; on an 80-column screen it is 61
  // wide.
  const int row = con.screen.Rows(), col = int(prompt.size()) + 1;
  console::WriteAt(con, row, 1, kPromptAttr, prompt);
  console::GotoRC(con, row, col);
  EditedLine edited{initial, console::key::kEnter};
  // A stored title wider than the field (written by other means) scrolls inside it.
  const std::string picture(size_t(con.screen.Cols() - col + 1), '#');
  edited.exitKey = console::EditLine(con, edited.text, row, col, console::Keys({console::key::kEnter, console::key::kEsc}),
                                     console::PlainCharacters(), kFieldAttr, picture, console::kFilterUpper);
  // Blanks the whole row whichever key ended the edit, then puts the cursor back so later output
  // continues where it stood.
  console::WriteAt(con, row, 1, kPromptAttr, std::string(size_t(con.screen.Cols()), ' '));
  console::GotoRC(con, savedRow, savedCol);
  return edited;
}

bool TitleStep(RunState& run, bool edit) {
  PacketEngine& engine = run.engine;
  run.Title = TitleRecord{};
  // A packet this run has just created is not read; the fresh record set above stands.
  if (!run.CreatedPacket) {
    engine.ReadTitle(run.Title);
    if (engine.PacketStatus != 0) {
      if (status::Base(engine.PacketStatus) == status::kNotAPacket)
        StopRun(run, run.PacketFileName + " is not a valid VESK file or has a BAD VESK title header");
      StopRun(run, "Error reading VESK Header in " + run.PacketFileName);
    }
  }
  run.NextMemberNumber = run.Title.memberCount + 1;
  // Preset to Enter, so a run without editing passes the check below.
  console::KeyCode exitKey = console::key::kEnter;
  if (edit) {
    const EditedLine edited = EditTitleLine(run, kTitlePrompt, run.Title.title.Str());
    run.Title.title.Assign(edited.text);  // cut to the record's 65 characters, also after Esc
    exitKey = edited.exitKey;
  }
  if (exitKey != console::key::kEnter) {
    engine.PacketStatus = status::kUserAbort;
    return false;
  }
  run.con.Print("VESK Title : " + run.Title.title.Str() + "\n");
  return true;
}

}  // namespace vesk
