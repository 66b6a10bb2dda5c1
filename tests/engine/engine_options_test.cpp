// The option word with its lock mask, and hook slots that a null function empties.
#include <gtest/gtest.h>

#include "engine/packet_engine.h"

namespace {

TEST(EngineOptions, LockedBitsCanBeNeitherSetNorCleared) {
  PacketEngine engine;
  EXPECT_EQ(engine.PacketOptions(), 0);
  engine.OptionsOn(optKeepPaths | optStripPaths);
  EXPECT_TRUE(engine.OptionsAreOn(optKeepPaths | optStripPaths));
  // The mask freezes each bit as it stands: strip is on and stays on, compressing is off and stays
  // off. So OptionsOff clears just the keep bit and OptionsOn sets just the deleting bit.
  engine.LockedOptions = optStripPaths | optCompressing;
  engine.OptionsOff(optKeepPaths | optStripPaths);
  engine.OptionsOn(optCompressing | optDeleting);
  EXPECT_EQ(engine.PacketOptions(), optStripPaths | optDeleting);
  // OptionsAreOn needs all the bits asked for; here strip is on but keep is off.
  EXPECT_FALSE(engine.OptionsAreOn(optStripPaths | optKeepPaths));
  EXPECT_EQ(engine.PacketStatus, 0);
}

TEST(EngineHooks, SettersStoreAndEmpty) {
  PacketEngine engine;
  EXPECT_FALSE(engine.ProgressHook);
  engine.SetProgressHook([](uint32_t, uint32_t) { return false; });
  engine.SetOutputSink([](const uint8_t*, size_t) {});
  ASSERT_TRUE(engine.ProgressHook);
  EXPECT_FALSE(engine.ProgressHook(1, 2));
  EXPECT_TRUE(engine.OutputSink);
  // A null function leaves the slot testing false, as in a new engine.
  engine.SetProgressHook(nullptr);
  engine.SetOutputSink(nullptr);
  EXPECT_FALSE(engine.ProgressHook);
  EXPECT_FALSE(engine.OutputSink);
}

}  // namespace
