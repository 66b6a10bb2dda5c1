// A small console program for end-to-end tests: a framed, shadowed window
// with a title and one entry field; prints what was typed once it closes.
// Esc cancels; with the argument "stop" it ends the program at once with
// exit code 1, with "abort" it aborts (as a crash would). With "keys" it
// reads keys up to Enter instead and prints their codes. With "pack" it
// then adds the *.PAS files of the current directory to DEMO.VSK while the
// full screen is up, the engine's lines routed through the console.
#include <cstdlib>
#include <cstring>
#include <string>

#include "console/console.h"
#include "console/keyboard.h"
#include "console/line_editor.h"
#include "console/screen_write.h"
#include "console/window_stack.h"
#include "engine/default_hooks.h"
#include "engine/packet_engine.h"
#include "host/exit_chain.h"

namespace {

void AddSources(console::Console& con) {
  PacketEngine engine;
  engine.SetLineOutput([&](std::string_view text) { con.Print(text); });
  engine.SetOpenNoticeHook([&](const std::string& name) { ShowPacketNotice(engine, name); });
  engine.SetMemberNoticeHook([&](char, const std::string& name) { engine.Print("  " + name + "\n"); });
  engine.SetProgressHook([&](uint32_t done, uint32_t total) { return ShowProgress(engine, done, total); });
  engine.SetResultHook([&](const MemberHeader& h, uint16_t s) { return ShowFreezeResult(engine, h, s); });
  MaskList selection;
  InitMaskList(selection);
  engine.AddMaskPlain("*.PAS", selection);
  engine.CreatePacket("DEMO.VSK");
  if (engine.PacketStatus == 0) engine.AddFiles(selection);
  FreeMaskList(selection);
  con.Print("packed: " + std::to_string(engine.PacketStatus) + "\n");
}

}  // namespace

int main(int argc, char** argv) {
  const char* onEsc = argc > 1 ? argv[1] : "";
  using namespace console;
  auto con = Console::ForProgram();
  con->Print("console demo\n");  // a plain line before the screen is used
  ResetWindows(*con, 7, true);
  FillRect(*con, 1, 1, con->screen.Rows(), con->screen.Cols(), 0x17, 0xB1);
  OpenWindow(*con, {.top = 5, .left = 10, .height = 7, .width = 50, .innerAttr = 0x1F, .frameAttr = 0x1E,
                    .frameStyle = kFrameDouble, .shadowStyle = kShadowLightRight, .effect = kEffectExplode});
  WindowTitle(*con, 0, kTitleCentred, 0x1E, " Console Demo ");
  if (std::strcmp(onEsc, "keys") == 0) {
    WriteAt(*con, 8, 13, 0x1F, "Keys : ");
    std::string codes;
    for (KeyCode key; (key = ReadKey(*con)) != key::kEnter;) {
      codes += (codes.empty() ? "" : " ") + std::to_string(key);
      WriteAt(*con, 8, 20, 0x1F, codes);
    }
    CloseWindow(*con);
    con->Print("keys: " + codes + "\n");
    return 0;
  }
  WriteAt(*con, 8, 13, 0x1F, "Name : ");
  std::string name;
  KeyCode exitKey = EditLine(*con, name, 8, 20, Keys({key::kEnter, key::kEsc}), KeyRange(32, 126),
                             0x70, std::string(30, '#'), 0);
  if (exitKey == key::kEsc && std::strcmp(onEsc, "stop") == 0) host::ExitProgram(1);
  if (exitKey == key::kEsc && std::strcmp(onEsc, "abort") == 0) std::abort();
  if (std::strcmp(onEsc, "pack") == 0) AddSources(*con);
  CloseWindowWithEffect(*con);
  con->Print(exitKey == key::kEsc ? std::string("cancelled\n") : "typed: " + name + "\n");
  return 0;
}
