// The entry line editor, number fields, forms and the input box, driven by
// key sequences.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "console/char_filter.h"
#include "console/entry_form.h"
#include "console/input_box.h"
#include "console/line_editor.h"
#include "console/number_editor.h"
#include "console/screen_write.h"
#include "console/window_stack.h"
#include "console_fixture.h"

using namespace console;
using console_test::Glyphs;

namespace {

// The tests feed a console a fixed string of key bytes and then check the edited value, the
// returned exit key, the cells, the cursor and the bell count. Single-line editing comes first,
// then number editing with its range check, then forms that link several fields, and last the
// input box. Successive edits on one console continue in the same key string, so a call that read
// one key more or less would upset those after it.
const KeySet kEnterEsc = Keys({key::kEnter, key::kEsc});

struct Edited {
  std::string value;
  int key;
  int buzzes;
};

// Runs one edit on a fresh console at row 5, column 10. The key string has to contain Enter or
// Esc, as these are the exit keys given to the editor.
Edited Edit(const std::string& initial, const std::string& keys, const std::string& picture,
            int filter = 0) {
  auto con = console_test::MakeConsole(keys);
  std::string value = initial;
  int key = EditLine(*con, value, 5, 10, kEnterEsc, KeyRange(32, 126), 0x70, picture, filter);
  return {value, key, con->speaker.bells};
}

}  // namespace

TEST(EditLine, EditingKeys) {
  struct Case {
    const char* name;
    std::string initial, keys, picture, expected;
  };
  const std::string ten(10, '#');
  // A printable first key replaces the old value, while a movement or editing key keeps it for
  // changes. Insertion into a full field pushes out the last character: in ##:## the value 0712
  // has four places, so a 1 at the front gives 1071, and the colon is never part of the value.
  const Case cases[] = {
      {"first key clears", "OLD", "N\r", ten, "N"},
      {"End keeps", "OLD", "\x1b[FN\r", ten, "OLDN"},
      {"Ctrl-F keeps", "OLD", "\x06N\r", ten, "OLDN"},
      {"full field drops its last", "ABCDE", "\x1b[HX\r", "#####", "XABCD"},
      {"typing at the end of a full field", "ABCDE", "\x1b[FX\r", "#####", "ABCDX"},
      {"Left then insert", "ABC", "\x1b[F\x1b[DX\r", ten, "ABXC"},
      {"Ctrl-S is Left", "ABC", "\x1b[F\x13X\r", ten, "ABXC"},
      {"Right stops at the end", "AB", "\x1b[C\x1b[C\x1b[C\x1b[CX\r", ten, "ABX"},
      {"Backspace", "ABC", "\x1b[F\x7f\x7f\r", ten, "A"},
      {"Backspace at the start", "ABC", "\x1b[H\x08\r", ten, "ABC"},
      {"Del", "ABC", "\x1b[H\x1b[3~\r", ten, "BC"},
      {"Ctrl-G", "ABC", "\x1b[C\x07\r", ten, "AC"},
      {"Ctrl-Y clears", "ABC", "\x19XY\r", ten, "XY"},
      {"Ctrl-R restores", "ABC", "\x1b[F" "DE\x12\r", ten, "ABC"},
      {"tilde starts after the value", "ABC", "\x7f\r", "~##########", "AB"},
      {"typing first still clears", "ABC", "D\r", "~##########", "D"},
      {"empty picture is the value's width", "ABC", "\x1b[FX\r", "", "ABX"},
      {"literals are skipped", "0712", "\x1b[H" "1\r", "##:##", "1071"},
      {"ignored keys", "AB", "\x1b[5~\x1bOP\r", ten, "AB"},
  };
  for (const Case& c : cases) EXPECT_EQ(Edit(c.initial, c.keys, c.picture).value, c.expected) << c.name;
}

TEST(EditLine, FiltersAndBuzzes) {
  Edited upper = Edit("", "abc\r", "#####", kFilterUpper);
  EXPECT_EQ(upper.value, "ABC");
  EXPECT_EQ(upper.buzzes, 0);
  // The letter is refused with one buzz and editing goes on. The minus is accepted after a digit
  // too, so this filter checks single characters and not the form of the number.
  Edited digits = Edit("", "1a-2\r", "#####", kFilterInteger);
  EXPECT_EQ(digits.value, "1-2");
  EXPECT_EQ(digits.buzzes, 1);
  // Outside the accepted set (here 32..126) is refused too.
  Edited accented = Edit("", "a\xc3\xbc" "b\r", "#####");
  EXPECT_EQ(accented.value, "ab");
  // The two bytes c3 bc arrive as one character and so buzz once. The literal is split before b
  // because b would otherwise be read as a further hex digit.
  EXPECT_EQ(accented.buzzes, 1);

  struct Case {
    int filter;
    uint8_t in;
    std::optional<uint8_t> out;
  };
  // An empty result means the character is refused; otherwise the result is what gets stored,
  // possibly changed. Filter 2 also converts beyond ASCII: 0x81 becomes 0x9A, the capital of the
  // same letter in code page 437.
  for (Case c : {Case{1, ' ', ' '}, Case{1, '9', std::nullopt}, Case{1, 'A', 'A'},
                 Case{2, 0x81, 0x9A}, Case{3, 'Q', 'q'}, Case{4, '.', std::nullopt},
                 Case{5, '.', '.'}, Case{6, '/', '/'}, Case{6, ':', std::nullopt},
                 Case{7, 'p', 'p'}, Case{7, 'x', std::nullopt}, Case{7, ':', ':'}})
    EXPECT_EQ(ApplyFilter(c.filter, c.in), c.out) << c.filter << " " << int(c.in);
}

TEST(EditLine, ExitKeyIsUpperCasedAndTheFieldShown) {
  auto con = console_test::MakeConsole("ab\x1b");
  std::string value;
  // Esc leaves the field but does not undo the typing: the value below is still "ab".
  EXPECT_EQ(EditLine(*con, value, 3, 5, kEnterEsc, KeyRange(32, 126), 0x70, "######", 0), key::kEsc);
  EXPECT_EQ(value, "ab");
  EXPECT_EQ(Glyphs(*con, 3, 5, 3, 10)[0], "ab    ");
  EXPECT_EQ(AttrAt(*con, 3, 10), 0x70);
  // Column 5 plus two characters typed.
  EXPECT_EQ(con->screen.cursorCol, 7);

  auto full = console_test::MakeConsole("\x1b[F\r");
  std::string five = "ABCDE";
  EditLine(*full, five, 3, 5, kEnterEsc, KeyRange(32, 126), 0x70, "#####", 0);
  EXPECT_EQ(full->screen.cursorCol, 9);  // on the last cell, not past the field

  auto letters = console_test::MakeConsole("xq");
  std::string text;
  // The q is upper-cased and matched against the exit keys before it could be inserted, so the
  // text stays "x".
  EXPECT_EQ(EditLine(*letters, text, 3, 5, Keys({'Q'}), KeyRange(32, 126), 0x70, "####", 0), 'Q');
  EXPECT_EQ(text, "x");
}

TEST(EditLine, LongValuesScrollToKeepTheCursorVisible) {
  auto con = console_test::MakeConsole("\x1b[F!\r");
  std::string value(70, 'a');
  value += "xyz";
  EditLine(*con, value, 25, 20, kEnterEsc, KeyRange(32, 126), 0x70, std::string(61, '#'), 0);
  EXPECT_EQ(value.size(), 73u);  // the picture allows 61: the last one made room
  EXPECT_EQ(value.substr(70), "xy!");
  // The field has 61 cells, columns 20 to 80. With the cursor behind the 73rd character, the last
  // 60 characters are shown in columns 20 to 79 and column 80 stays blank for the cursor.
  EXPECT_EQ(Glyphs(*con, 25, 20, 25, 80)[0].substr(56), "axy! ");
  EXPECT_EQ(con->screen.cursorCol, 80);
}

TEST(EditNumber, OutOfRangeIsRefusedThenAValidNumberIsStored) {
  auto con = console_test::MakeConsole("11\r" "\x19" "5\r");
  std::string text = "3";
  // Two decimals, lowest value 1, highest 10. The literal above is split after \x19 (Ctrl-Y)
  // because the 5 would otherwise extend the hex escape.
  const NumberRange range = ParseRange("2,1,10");
  EXPECT_EQ(EditNumberText(*con, text, 8, 70, range, Keys({key::kEsc}), 0x70, "#####", kFilterReal),
            key::kNone);  // Enter does not leave the field
  // The refused text is kept for correction, so the caller can simply call again.
  EXPECT_EQ(text, "11");
  EXPECT_EQ(con->speaker.bells, 1);
  EXPECT_EQ(con->speaker.delayedMs, 200 + 1500);
  // The message has gone again: only the field is on the row.
  EXPECT_EQ(Glyphs(*con, 8, 50, 8, 80)[0], std::string(20, ' ') + "11   " + std::string(6, ' '));

  // The second call reads on in the same script: Ctrl-Y clears the 11, and the 5 is in range and
  // is stored with the range's two decimals.
  EXPECT_EQ(EditNumberText(*con, text, 8, 70, range, Keys({key::kEsc}), 0x70, "#####", kFilterReal),
            key::kEnter);
  EXPECT_EQ(text, "5.00");
  EXPECT_EQ(Glyphs(*con, 8, 70, 8, 74)[0], "5.00 ");
}

TEST(EditNumber, MessageTextAndPlace) {
  // Without memory for the copy beneath it the message stays to be seen.
  auto con = console_test::MakeConsole("11\r");
  // The message normally goes away by restoring a saved copy of the cells under it; with no memory
  // for that copy it can be read after the call.
  con->settings.rectMemory = 0;
  std::string text;
  EditNumberText(*con, text, 8, 70, ParseRange("2,1,10"), Keys({key::kEsc}), 0x70, "#####", kFilterReal);
  // 27 characters from column 70 would pass column 78: they start at 52.
  EXPECT_EQ(Glyphs(*con, 8, 52, 8, 78)[0], "Out Of Range (1.00 - 10.00)");
  // The field's attribute 0x70 with the top bit set.
  EXPECT_EQ(AttrAt(*con, 8, 52), 0xF0);
  EXPECT_EQ(con->screen.At(8, 51).ch, ' ');
}

TEST(EditNumber, FormExitKeysLeaveWithoutTheCheckAndTypedFormsConvert) {
  auto con = console_test::MakeConsole("99\x1b" "7\r" "300\r" "\x19" "12\r");
  std::string text = "4";
  EXPECT_EQ(EditNumberText(*con, text, 3, 3, NumberRange{}, Keys({key::kEsc}), 7, "####", kFilterInteger),
            key::kEsc);
  EXPECT_EQ(con->speaker.bells, 0);
  int32_t whole = 4;
  EXPECT_EQ(EditLongInt(*con, whole, 3, 3, NumberRange{}, kEnterEsc, 7, "####"), key::kEnter);
  EXPECT_EQ(whole, 7);
  uint8_t byte = 1;  // 300 does not fit a byte
  // Enter is among the exit keys here, yet the 300 is still refused: being an exit key does not
  // let Enter bypass the check. The next call clears it with Ctrl-Y and stores 12.
  EXPECT_EQ(EditByte(*con, byte, 3, 3, NumberRange{}, kEnterEsc, 7, "####"), key::kNone);
  EXPECT_EQ(EditByte(*con, byte, 3, 3, NumberRange{}, kEnterEsc, 7, "####"), key::kEnter);
  EXPECT_EQ(byte, 12);
}

TEST(ParseRange, PartsAndDefaults) {
  NumberRange empty = ParseRange("");
  EXPECT_EQ(empty.decimals, 0);
  EXPECT_EQ(empty.min, 0);
  EXPECT_EQ(empty.max, 99999999);
  // The parts are decimals, minimum and maximum; a blank after a comma does no harm.
  NumberRange given = ParseRange("2,-1.5, 10");
  EXPECT_EQ(given.decimals, 2);
  EXPECT_EQ(given.min, -1.5);
  EXPECT_EQ(given.max, 10);
}

namespace {

// The metadata window's form: three text fields.
void AddThreeFields(EntryForm& form) {
  form.NewForm();
  form.SetFormColors(15, 0x70, 7, 7);
  // Labels end just before the field's column: "From : " has 7 characters and so starts at column
  // 5, "Subject : " has 10 and starts at column 2.
  form.AddField(8, 12, std::string(35, '#'), "From : ", "ME", "", kFieldText, 0);
  form.AddField(9, 12, std::string(40, '#'), "Subject : ", "FILE.PAS", "", kFieldText, 0);
  form.AddField(10, 12, std::string(65, '#'), "Keys : ", "", "", kFieldText, kFilterUpper);
  form.SetFormExitKeys(Keys({key::kEsc}));
}

}  // namespace

TEST(EntryForm, AutoExitOnEnterInTheLastField) {
  auto con = console_test::MakeConsole("\r" "Sorting\r" "sort,qsort\r");
  EntryForm form(*con);
  AddThreeFields(form);
  // Enter is not among the form's exit keys; it ends the form only because autoExit is on and the
  // third field is the last. The first Enter leaves ME unchanged, while typing in the second field
  // replaces FILE.PAS.
  EXPECT_EQ(form.RunForm(true), key::kEnter);
  EXPECT_EQ(form.GetField(1), "ME");
  EXPECT_EQ(form.GetField(2), "Sorting");
  EXPECT_EQ(form.GetField(3), "SORT,QSORT");
  EXPECT_EQ(form.CurrentField(), 3);
  EXPECT_THAT(Glyphs(*con, 8, 1, 10, 22),
              ::testing::ElementsAre("    From : ME         ", " Subject : Sorting    ",
                                     "    Keys : SORT,QSORT "));
  EXPECT_EQ(AttrAt(*con, 9, 2), 15);
  // A field that has been left shows attribute 7 and no longer the 0x70 of editing.
  EXPECT_EQ(AttrAt(*con, 9, 12), 7);
}

TEST(EntryForm, NavigationWrapsAndEnterMovesOnWithoutAutoExit) {
  // Up in the first field goes to the last; Down in the last to the first;
  // Enter in the last field without autoExit wraps to the first.
  auto con = console_test::MakeConsole("\x1b[A" "K\x1b[B" "\x1b[B" "S\r" "\r" "F\x1b");
  EntryForm form(*con);
  AddThreeFields(form);
  // The path through the fields is 1, 3, 1, 2, 3, 1. K and S outlast the later visits because
  // moving through a field without typing keeps its value.
  EXPECT_EQ(form.RunForm(false), key::kEsc);
  EXPECT_EQ(form.GetField(3), "K");
  EXPECT_EQ(form.GetField(2), "S");
  EXPECT_EQ(form.GetField(1), "F");
  EXPECT_EQ(form.CurrentField(), 1);

  auto jumps = console_test::MakeConsole("\x1b[6~" "Z\x1b[5~" "A\x1b");
  EntryForm again(*jumps);
  AddThreeFields(again);
  // Page Down goes straight to the last field and Page Up to the first.
  again.RunForm(false);
  EXPECT_EQ(again.GetField(3), "Z");
  EXPECT_EQ(again.GetField(1), "A");
}

TEST(EntryForm, ValidateKeepsTheOperatorInTheField) {
  auto con = console_test::MakeConsole("\r" "ok\r" "\x1b");
  EntryForm form(*con);
  form.SetFormExitKeys(Keys({key::kEsc}));
  int calls = 0;
  // The first Enter finds the value empty, so the check returns false and the cursor stays; "ok"
  // then passes on the second call. Esc from the next field does not run this check again, which
  // is why two calls are expected.
  form.AddField(3, 10, "####", "A", "", "", kFieldText, 0, [&calls](FormField& f) {
    ++calls;
    return !f.Value.empty();
  });
  form.AddField(4, 10, "####", "B", "", "", kFieldText, 0);
  EXPECT_EQ(form.RunForm(false), key::kEsc);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(form.GetField(1), "ok");
  EXPECT_EQ(form.CurrentField(), 2);
}

TEST(EntryForm, NumberSpinAndDisplayFields) {
  auto con = console_test::MakeConsole("11\r" "\x19" "9\r" "  \x1b[D\x1b[D\x1b[D\r" "\x1b");
  EntryForm form(*con);
  // The number field refuses 11, then takes 9 and shows it with one decimal. Enter in the spin
  // field leads to the display field, which reads no key, so the final Esc is read in field 1.
  form.SetFormExitKeys(Keys({key::kEsc}));
  form.AddField(3, 10, "#####", "", "3", "1,1,10", kFieldReal, 0);
  form.AddField(4, 10, "##", "", "1", "0,1,3", kFieldSpin, 0);
  form.AddField(5, 10, "####", "", "ro", "", kFieldDisplay, 0);
  EXPECT_EQ(form.RunForm(false), key::kEsc);
  EXPECT_EQ(form.GetField(1), "9.0");
  EXPECT_EQ(form.GetFieldNumber(1), 9.0);
  // Up twice from 1 (to 3), then down three times wrapping (2, 1, 3).
  EXPECT_EQ(form.GetField(2), "3");
  EXPECT_EQ(form.GetField(3), "ro");
  // Text that is not a number reads as 0.
  EXPECT_EQ(form.GetFieldNumber(3), 0);
  EXPECT_EQ(form.CurrentField(), 1);  // the display field passed on like Enter
}

// Key bytes that note where the model's cursor stands as each is read.
class CursorNotingBytes : public ByteSource {
 public:
  // The byte source has to exist before the console that will own it, so it holds a reference to
  // the caller's pointer, which is filled in later. Pointer and list must outlive the source, and
  // the pointer must be set before the first byte is read.
  CursorNotingBytes(std::string bytes, const Console*& con, std::vector<std::string>& noted)
      : bytes_(std::move(bytes)), con_(con), noted_(noted) {}
  int Next(int) override {
    // Reading past the last byte adds no entry, so the list has one position for each key byte.
    if (at_ >= bytes_.size()) return kEnd;
    // Noted before the byte is handed over, so this is where the cursor waits and not where the
    // key moves it.
    noted_.push_back(std::to_string(con_->screen.cursorRow) + "," + std::to_string(con_->screen.cursorCol));
    // The cast keeps bytes above 127 from turning negative where char is signed.
    return uint8_t(bytes_[at_++]);
  }

 private:
  std::string bytes_;
  size_t at_ = 0;
  const Console*& con_;
  std::vector<std::string>& noted_;
};

TEST(EntryForm, TheCursorStandsInTheFieldBeingEdited) {
  const Console* watched = nullptr;
  std::vector<std::string> noted;
  // Text field: "ab", Tab; spin field: blank, Tab; real field: 11 (out of
  // range), Enter, then 5 and Esc once the message is gone.
  Console con(25, 80,
              KeySource(std::make_unique<CursorNotingBytes>("ab\t \t11\r5\x1b", watched, noted),
                        KeySource::Mode::Script, 0));
  // This console is not made by MakeConsole, so its line output has to be silenced here.
  con.SetLineOutput([](std::string_view) {});
  watched = &con;
  EntryForm form(con);
  form.SetFormExitKeys(Keys({key::kEsc}));
  form.AddField(3, 10, "#####", "", "", "", kFieldText, 0);
  form.AddField(5, 20, "##", "", "1", "0,1,3", kFieldSpin, 0);
  form.AddField(7, 30, "#####", "", "", "0,1,10", kFieldInteger, 0);
  EXPECT_EQ(form.RunForm(false), key::kEsc);
  // Ten bytes give ten positions. The spin field keeps the cursor at column 20 while its value
  // steps. After 11 is refused at 7,32 the cursor is back at 7,30, and the 5 typed there replaces
  // the old text.
  EXPECT_EQ(noted, (std::vector<std::string>{"3,10", "3,11", "3,12", "5,20", "5,20", "7,30", "7,31", "7,32",
                                             "7,30", "7,31"}));
  EXPECT_EQ(form.GetField(3), "5");
}

TEST(EntryForm, SpinFieldLeavesWithTheUpperCasedExitKey) {
  auto con = console_test::MakeConsole("aq\x1b");
  EntryForm form(*con);
  form.SetFormExitKeys(Keys({key::kEsc, 'Q'}));
  form.AddField(4, 10, "##", "", "1", "0,1,3", kFieldSpin, 0);
  // The a steps the value from 1 to 2, while q leaves as Q without a further step. Had q not left
  // the form, the Esc behind it would have been returned.
  EXPECT_EQ(form.RunForm(false), 'Q');
  EXPECT_EQ(form.GetField(1), "2");
}

TEST(EntryForm, OnlyDisplayFieldsEndAfterOneRound) {
  auto con = console_test::MakeConsole();  // no keys: reading one would end the test
  EntryForm form(*con);
  form.SetFormExitKeys(Keys({key::kEsc}));
  form.AddField(3, 10, "####", "", "a", "", kFieldDisplay, 0);
  form.AddField(4, 10, "####", "", "b", "", kFieldDisplay, 0);
  // No field here waits for a key, so the form has to stop by itself after one pass, even without
  // autoExit; otherwise it would circle forever.
  EXPECT_EQ(form.RunForm(false), key::kEnter);
  EXPECT_EQ(Glyphs(*con, 4, 10, 4, 13)[0], "b   ");
}

TEST(EntryForm, FiftyFieldsAtMost) {
  auto con = console_test::MakeConsole();
  EntryForm form(*con);
  for (int i = 0; i < kMaxFormFields; ++i) EXPECT_TRUE(form.AddField(1, 1, "#", "", "", "", 0, 0));
  // A full form refuses the field by returning false, and the count below stays at the limit.
  EXPECT_FALSE(form.AddField(1, 1, "#", "", "", "", 0, 0));
  EXPECT_EQ(form.FieldCount(), kMaxFormFields);
  form.DisposeForm();
  EXPECT_EQ(form.FieldCount(), 0);
}

TEST(InputBox, EditsInASunkenPanelAndRestoresTheScreen) {
  auto con = console_test::MakeConsole("\x1b[F\\VESK\r");
  // The pattern varies characters and attributes from cell to cell, so a restore that missed or
  // shifted cells would show in the comparison.
  console_test::FillPattern(*con);
  const auto before = console_test::AllCells(*con);
  std::string path = "\\SRC";
  EXPECT_EQ(InputBox(*con, path, " Update VESK ", " VESK Files Path : ", 0x1F, 0x70, 0x1E,
                     kFilterUpper),
            key::kEnter);
  EXPECT_EQ(path, "\\SRC\\VESK");
  EXPECT_EQ(console_test::AllCells(*con), before);
  EXPECT_EQ(con->windows.WindowCount, 0);
  EXPECT_EQ(con->speaker.bells, 1);  // the sweep

  // A prompt longer than the box is cut to leave one field column inside it.
  auto wide = console_test::MakeConsole();
  console_test::FillPattern(*wide);
  // Takes a picture of the screen at the first read, when the box is on display and waiting, then
  // answers with Enter. A filled row marks that this has been done, and later reads report the
  // end.
  struct Watch : ByteSource {
    Console* con;
    std::string row;
    int Next(int) override {
      if (!row.empty()) return kEnd;
      row = Glyphs(*con, 15, 9, 15, 73)[0];  // the box's middle row
      return '\r';
    }
  };
  auto watch = std::make_unique<Watch>();
  // The console takes over the source below; this plain pointer stays usable because the console
  // and its key source live until the test ends.
  Watch* seen = watch.get();
  watch->con = wide.get();
  wide->keys = KeySource(std::move(watch), KeySource::Mode::Script, 0);
  const auto under = console_test::AllCells(*wide);
  std::string text = "v";
  EXPECT_EQ(InputBox(*wide, text, "", std::string(70, 'p'), 0x1F, 0x70, 0x1E, 0), key::kEnter);
  // Columns 9 to 73 are 65 cells. Two borders, one blank and one field column leave 61 for the
  // prompt, so 9 of its 70 letters are cut.
  EXPECT_EQ(seen->row, "│ " + std::string(61, 'p') + "v│");
  EXPECT_EQ(console_test::AllCells(*wide), under);
}
