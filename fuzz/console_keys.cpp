// Fuzz target: arbitrary bytes as typed keys, decoded and fed to the line
// editor, an entry form and the input box on a model screen.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>
#include <algorithm>

#include "console/byte_source.h"
#include "console/console.h"
#include "console/entry_form.h"
#include "console/input_box.h"
#include "console/key_decoder.h"
#include "console/line_editor.h"
#include "console/picture.h"
#include "console/window_stack.h"

namespace {

void Require(bool condition) {
  if (!condition) __builtin_trap();
}

// The input's bytes, then nothing waiting for a poll and Esc for every read
// that waits, so each call ends instead of the process. A call that goes on
// reading Esc without end is a hang and stops the run.
class EscAtEnd : public console::ByteSource {
 public:
  explicit EscAtEnd(std::string_view bytes) : bytes_(bytes) {}
  int Next(int milliseconds) override {
    if (next_ < bytes_.size()) return static_cast<unsigned char>(bytes_[next_++]);
    if (milliseconds == 0) return kTimeout;
    Require(++escapes_ < 100000);
    return 0x1B;
  }

 private:
  std::string_view bytes_;
  size_t next_ = 0;
  int escapes_ = 0;
};

// Every decode takes at least one byte and no more than there are.
void CheckDecoder(std::string_view bytes) {
  while (!bytes.empty()) {
    console::DecodedKey decoded = console::DecodeKey(bytes, true);
    Require(decoded.kind != console::DecodedKey::Kind::NeedMore);
    Require(decoded.length >= 1 && decoded.length <= bytes.size());
    bytes.remove_prefix(decoded.length);
  }
}

// The last picture is wider than the screen, so the field scrolls.
const std::string kPictures[] = {"##########", "~#####", "##:##", "", "!!!-***", "#",
                                 std::string(140, '@')};

void EditOneLine(console::Console& con, uint8_t setup) {
  using namespace console;
  const std::string picture = kPictures[setup % std::size(kPictures)];
  std::string value = setup & 0x80 ? "OLD" : "";
  const size_t capacity = std::max(value.size(), size_t(ParsePicture(picture, value).Capacity()));
  EditLine(con, value, con.screen.Rows(), con.screen.Cols() - 20, Keys({key::kEnter, key::kEsc}),
           PlainCharacters(), 0x70, picture, setup % 8);
  Require(value.size() <= capacity);
}

void RunAForm(console::Console& con, uint8_t setup) {
  using namespace console;
  EntryForm form(con);
  form.NewForm();
  form.SetFormColors(15, 0x70, 7, 7);
  form.AddField(3, 12, "##########", "Text : ", "ME", "", kFieldText, setup % 8);
  form.AddField(4, 12, "#####", "Real : ", "3", "2,1,10", kFieldReal, 0);
  form.AddField(5, 12, "###", "Byte : ", "300", "", kFieldByte, 0);
  form.AddField(6, 12, "##", "Spin : ", "1", "0,1,3", kFieldSpin, 0);
  form.AddField(7, 12, "####", "Show : ", "ro", "", kFieldDisplay, 0);
  form.AddField(8, 12, "~##:##", "Time : ", "1200", "", kFieldText, 7,
                [](FormField& field) { return field.Value.size() != 1; });
  form.SetFormExitKeys(Keys({key::kEsc, key::kF10}));
  form.RunForm(setup & 0x40);
  Require(form.CurrentField() >= 1 && form.CurrentField() <= form.FieldCount());
  form.DisposeForm();
}

void RunInputBox(console::Console& con, uint8_t setup) {
  using namespace console;
  const std::vector<Cell> before = [&con] {
    std::vector<Cell> cells;
    for (int r = 1; r <= con.screen.Rows(); ++r)
      for (int c = 1; c <= con.screen.Cols(); ++c) cells.push_back(con.screen.At(r, c));
    return cells;
  }();
  std::string value = "\\SRC";
  InputBox(con, value, " Update ", setup & 1 ? " Path : " : std::string(70, 'p'), 0x1F, 0x70,
           0x1E, setup % 8);
  Require(con.windows.WindowCount == 0);
  size_t i = 0;
  for (int r = 1; r <= con.screen.Rows(); ++r)
    for (int c = 1; c <= con.screen.Cols(); ++c) Require(con.screen.At(r, c) == before[i++]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t setup = data[0];
  const std::string_view keys(reinterpret_cast<const char*>(data + 1), size - 1);
  CheckDecoder(keys);

  using console::KeySource;
  const bool terminal = setup & 0x20;
  const int rows = setup & 0x10 ? 50 : 25, cols = setup & 0x08 ? 132 : 80;
  console::Console con(rows, cols,
                       KeySource(std::make_unique<EscAtEnd>(keys),
                                 terminal ? KeySource::Mode::Terminal : KeySource::Mode::Script, 0));
  con.SetLineOutput([](std::string_view) {});
  EditOneLine(con, setup);
  RunAForm(con, setup);
  RunInputBox(con, setup);
  return 0;
}
