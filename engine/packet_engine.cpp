// The engine object: construction, the option word with its lock mask.
#include "engine/packet_engine.h"

PacketEngine::PacketEngine() = default;
PacketEngine::~PacketEngine() = default;

void PacketEngine::OptionsOn(uint16_t bits) { options_ |= static_cast<uint16_t>(bits & ~LockedOptions); }

void PacketEngine::OptionsOff(uint16_t bits) { options_ &= static_cast<uint16_t>(~(bits & ~LockedOptions)); }

bool PacketEngine::OptionsAreOn(uint16_t bits) const { return (options_ & bits) == bits; }
