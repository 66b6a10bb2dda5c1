// A test console whose key reads first keep a copy of the screen, so a test
// sees what the operator saw when each key was asked for.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/cp437_unicode.h"
#include "host/exit_chain.h"
#include "test_support.h"

namespace screen_test {

struct KeyedConsole {
  std::unique_ptr<console::Console> con;
  // The screen at each byte read, in order (the last one where input ended).
  std::shared_ptr<std::vector<console::Screen>> seen;
};

class SnapshotBytes : public console::ByteSource {
 public:
  SnapshotBytes(std::string keys, std::shared_ptr<console::Console*> con,
                std::shared_ptr<std::vector<console::Screen>> seen)
      : keys_(std::move(keys)), con_(std::move(con)), seen_(std::move(seen)) {}
  int Next(int) override {
    if (*con_) seen_->push_back((*con_)->screen);
    if (next_ >= keys_.size()) return kEnd;
    return static_cast<unsigned char>(keys_[next_++]);
  }

 private:
  std::string keys_;
  size_t next_ = 0;
  std::shared_ptr<console::Console*> con_;
  std::shared_ptr<std::vector<console::Screen>> seen_;
};

// An 80 x 25 scripted console fed `keys`; line output is dropped.
inline KeyedConsole MakeKeyedConsole(std::string keys) {
  auto conSlot = std::make_shared<console::Console*>(nullptr);
  auto seen = std::make_shared<std::vector<console::Screen>>();
  auto con = std::make_unique<console::Console>(
      25, 80,
      console::KeySource(std::make_unique<SnapshotBytes>(std::move(keys), conSlot, seen),
                         console::KeySource::Mode::Script, 0));
  con->SetLineOutput([](std::string_view) {});
  *conSlot = con.get();
  return KeyedConsole{std::move(con), seen};
}

// Row `row`, columns left..right, as UTF-8 glyphs.
inline std::string GlyphRow(const console::Screen& screen, int row, int left, int right) {
  std::string text;
  for (int c = left; c <= right; ++c) text += console::Cp437Glyph(screen.At(row, c).ch);
  return text;
}

// The same cells' attributes, one legend character each ('?' if unlisted).
inline std::string AttrRow(const console::Screen& screen, int row, int left, int right,
                           const std::map<console::Attr, char>& legend) {
  std::string text;
  for (int c = left; c <= right; ++c) {
    auto found = legend.find(screen.At(row, c).attr);
    text += found == legend.end() ? '?' : found->second;
  }
  return text;
}

struct ScreenArea {
  int top, left, bottom, right;
};

// Runs `body` on a console fed `keys` in a child process that must end
// with `exitCode` through the exit chain (a return from `body` fails);
// gives the area's rows as the screen showed them at the child's first key.
inline std::vector<std::string> RowsAtFirstKeyOfChild(
    ScreenArea area, const std::string& keys, int exitCode,
    const std::function<void(console::Console&)>& body) {
  testing_support::ScratchDir dir;
  const std::filesystem::path picture = dir / "picture";
  EXPECT_EXIT(
      {
        auto keyed = MakeKeyedConsole(keys);
        auto seen = keyed.seen;
        host::AddExitProcedure([seen, picture, area] {
          std::ofstream out(picture);
          if (seen->empty()) return;
          for (int r = area.top; r <= area.bottom; ++r)
            out << GlyphRow(seen->front(), r, area.left, area.right) << "\n";
        });
        body(*keyed.con);
        std::_Exit(99);
      },
      ::testing::ExitedWithCode(exitCode), "");
  std::ifstream in(picture);
  std::vector<std::string> rows;
  for (std::string row; std::getline(in, row);) rows.push_back(row);
  return rows;
}

}  // namespace screen_test
