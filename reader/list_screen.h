// The reader's list screens: a framed window over the screen with its title
// on the top edge, a heading, rows of which one is highlighted, the keys on
// the bottom edge and a status row below; moved through by the list keys.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "console/key_codes.h"
#include "reader/reader_run.h"

namespace reader {

// A status row: a label in the body colour, then a value (outside text,
// shown as it is) in the value colour.
struct StatusRow {
  std::string label, value;
};

class ListScreen {
 public:
  explicit ListScreen(ReaderRun& run) : run_(run) {}
  ~ListScreen() { Close(); }
  ListScreen(const ListScreen&) = delete;
  ListScreen& operator=(const ListScreen&) = delete;

  void Open();
  void Close();
  // Everything, in the scheme's current colours.
  void Draw();
  // The list keys (Up, Down, PgUp, PgDn, Home, End); false for any other.
  bool Move(console::KeyCode key);
  void MoveTo(int row);
  // Rows shown at once.
  int PageRows() const;
  // Shown on the status row in place of the status text until the next Draw.
  void Message(std::string_view text);
  // A question on the status row, answered with Y or N (Esc is N).
  bool AskYes(std::string_view question);

  std::string title;    // on the top edge
  std::string heading;  // the row above the list
  std::string hints;    // on the bottom edge at the right, "~" marking the key names
  std::string corner;   // on the bottom edge at the left
  std::string emptyText = "Nothing to show";
  std::function<std::string(int row)> rowText;  // row 0 is the first
  std::function<StatusRow()> status;            // for the highlighted row
  int count = 0;
  int current = 0;  // the highlighted row
  int first = 0;    // the row shown at the top

 private:
  void DrawStatus(const StatusRow& status);

  ReaderRun& run_;
  bool open_ = false;
  std::string message_;
};

}  // namespace reader
