// The system's message table for engine status codes.
#pragma once
#include <cstdint>
#include <string>

// The message for `code`, looked up modulo 10000; codes without an entry
// give "Unknown error code " and the full code.
std::string PacketMessage(uint16_t code);
// The message of a DOS or run-time code (modulo 10000); null for others.
const char* DosStatusMessage(uint16_t code);
