// Updater tests' harness: an update context over a scripted console whose
// fatal stops and halts throw, so a test sees what a run showed and did.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/console_fixture.h"
#include "engine/packet_messages.h"
#include "updater/private_directory.h"
#include "updater/status_messages.h"
#include "updater/update_context.h"

namespace update_harness {

struct Stopped : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A conversion context over a scripted console; a fatal stop throws Stopped.
struct Harness {
  explicit Harness(std::string keys = "", bool terminal = false)
      : con(console_test::MakeConsole(std::move(keys), 25, 80, terminal, &printed)), buffer(64000) {
    EXPECT_EQ(members.Create(), 0);
    engine.SetLineOutput([this](std::string_view text) { con->Print(text); });
    ctx = std::make_unique<updater::UpdateContext>(*con, engine, buffer);
    ctx->scheme = {0x1F, 0x1E, 0x1A, 0x4F, 0x1B, 0x70, 0x30, 0x4F, 0x0F};
    ctx->elapsedText = [] { return std::string("00:00"); };
    ctx->showMessage = [this](const std::string& text, bool stop) {
      messages.push_back(text);
      if (stop) throw Stopped(text);
    };
    ctx->statusText = [](uint16_t code) { return PacketMessage(code); };
    ctx->stopOnStatus = [](uint16_t code) {
      if (code != 0) throw Stopped("status " + std::to_string(code));
    };
    ctx->halt = [](int code) { throw Stopped("halt " + std::to_string(code)); };
    ctx->startClock = [] {};
    ctx->findPacketDirectory = [this] { return packetDirectory; };
    ctx->freeSpace = [this] { return freeSpace; };
    ctx->checkedOpen = [](const std::string& path) {
      auto file = std::make_shared<host::DosFile>();
      if (file->Open(path, host::OpenMode::ReadOnly) != 0) throw Stopped("OpenUntypefile - " + path);
      return file;
    };
    ctx->checkedClose = [](const std::string&) {};
    ctx->memberDirectory = members.Path();
  }
  // Status stops as the program words them, instead of the bare code.
  void ProgramStopTexts() {
    ctx->stopOnStatus = [this](uint16_t code) {
      if (code != 0) ctx->showMessage(updater::StopText(code), true);
    };
  }
  std::string printed;  // the run's line output
  std::unique_ptr<console::Console> con;
  PacketEngine engine;
  std::vector<uint8_t> buffer;
  std::vector<std::string> messages;
  std::string packetDirectory;  // what the search finds
  int64_t freeSpace = -1;
  updater::PrivateDirectory members;
  std::unique_ptr<updater::UpdateContext> ctx;
};

}  // namespace update_harness
