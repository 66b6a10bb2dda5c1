// The engine object: construction, the option word with its lock mask and
// where its lines are written.
#include "engine/packet_engine.h"
#include "engine/compression_methods.h"
#include "engine/packet_writer.h"

#include <cstdio>

PacketEngine::PacketEngine() = default;
// An engine that goes away inside a rewrite puts the old packet back.
PacketEngine::~PacketEngine() {
  if (Rewrite && Rewrite->Active) AbortRewrite();
}

void PacketEngine::OptionsOn(uint16_t bits) { options_ |= static_cast<uint16_t>(bits & ~LockedOptions); }

void PacketEngine::OptionsOff(uint16_t bits) { options_ &= static_cast<uint16_t>(~(bits & ~LockedOptions)); }

bool PacketEngine::OptionsAreOn(uint16_t bits) const { return (options_ & bits) == bits; }

void PacketEngine::Print(std::string_view text) const {
  if (LineOutput) {
    LineOutput(text);
    return;
  }
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}
