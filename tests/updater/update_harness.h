// Updater tests' harness: an update context whose run is observed by a
// recorder, so a test sees what a run reported and did; stops throw.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/packet_engine.h"
#include "updater/run_directory.h"
#include "updater/update_context.h"
#include "updater/update_recorder.h"

namespace update_harness {

using Stopped = updater::RunStopped;

struct Harness {
  Harness() : buffer(64000) {
    EXPECT_EQ(members.Create(), 0);
    engine.SetLineOutput([this](std::string_view text) { recorder.Line(std::string(text)); });
    ctx = std::make_unique<updater::UpdateContext>(engine, buffer, recorder);
    ctx->memberDirectory = members.Path();
  }
  updater::UpdateRecorder recorder;
  std::string& printed = recorder.printed;                 // the run's lines
  std::vector<std::string>& messages = recorder.messages;  // its notices and stops
  PacketEngine engine;  // its lines go to the recorder, which outlives it
  std::vector<uint8_t> buffer;
  updater::RunDirectory members;
  std::unique_ptr<updater::UpdateContext> ctx;
};

}  // namespace update_harness
