// Fuzz target: the viewer's indexed text file and line forms on arbitrary
// file contents; the first byte picks the block size. Going to each line by
// the index must give what reading from the start gives, and the lines
// played through the ANSI writer stay inside the screen model.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/ansi_output.h"
#include "console/console.h"
#include "fuzz/scratch_dir.h"
#include "viewer/indexed_text_file.h"
#include "viewer/line_text.h"

namespace {

void Require(bool condition) {
  if (!condition) __builtin_trap();
}

const std::string& ScratchFile() {
  static const std::string name = (fuzz_support::ScratchDir("viewer_text_file") / "TEXT.TXT").string();
  return name;
}

constexpr uint32_t kMaxLinesChecked = 3000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t blockSize = 256 + size_t(data[0]) * 4;
  FILE* file = std::fopen(ScratchFile().c_str(), "wb");
  Require(file != nullptr);
  std::fwrite(data + 1, 1, size - 1, file);
  std::fclose(file);

  auto indexed = viewer::IndexedTextFile::Open(ScratchFile(), blockSize);
  auto sequential = viewer::IndexedTextFile::Open(ScratchFile(), blockSize);
  Require(indexed && sequential);
  std::vector<std::string> lines;
  for (sequential->ReadLine(); sequential->status == 0; sequential->ReadLine()) {
    Require(sequential->Line().size() <= viewer::IndexedTextFile::kMaxLineLength);
    Require(sequential->Line().find('\r') == std::string::npos);
    lines.push_back(sequential->Line());
  }
  Require(indexed->LineCount() == lines.size());

  console::Console con(25, 80, console::KeySource(console::StringBytes(""), console::KeySource::Mode::Script, 0));
  con.screen.textWindow = console::Rect{2, 1, 24, 80};
  console::AnsiWriter ansi(con);
  // Backwards, so that every line is reached through the index.
  for (uint32_t n = std::min<uint32_t>(indexed->LineCount(), kMaxLinesChecked); n >= 1; --n) {
    indexed->GotoLine(n);
    Require(indexed->status == 0 && indexed->Line() == lines[n - 1]);
    const std::string shown = viewer::ExpandTabs(viewer::RemoveBells(indexed->Line()));
    Require(shown.size() <= viewer::kMaxShownLength);
    Require(viewer::HexForm(shown, 80).size() <= viewer::kMaxShownLength);
    ansi.Write(shown);
    ansi.Write("\r\n");
    Require(con.screen.Contains(con.screen.cursorRow, con.screen.cursorCol));
  }
  indexed->GotoLine(indexed->LineCount() + 1);
  Require(indexed->status == viewer::text_status::kReadPastEnd);
  return 0;
}
