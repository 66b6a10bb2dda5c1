// The updater's words for a status: the reader unit's status table and
// the message a stop on a status shows.
#include "updater/status_texts.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>

#include "engine/packet_messages.h"

namespace updater {
namespace {

struct StatusEntry {
  status::Code code;
  std::string_view text;
};

// The updater's texts for the engine's codes, sorted; the DOS and run-time
// codes read as in the system's table.
constexpr auto kStatusTexts = std::to_array<StatusEntry>({
    {9902, "Cancel requested"},
    {9905, "Directory not found"},
    {9906, "No files in VESK file"},
    {9908, "End of file found"},
    {9910, "File was renamed"},
    {9911, "file already exists"},
    {9912, "VESK Header has bad file size"},
    {9913, "VESK Header has bad date/time"},
    {9915, "Incorrect CRC or checksum detected"},
    {9916, "No search mask specified"},
    {9917, "No filename specified"},
    {9960, "Unknown compression method"},
    {9961, "Cannot extract, file is encrypted"},
    {9962, "Bad CRC, file is probably corrupted"},
    {9963, "Unable to create output file"},
    {9964, "Bad archive file format"},
    {9965, "Not an LZH file"},
    {9966, "Not a ZIP file"},
});

}  // namespace

std::string StatusText(status::Code code) {
  if (const char* text = DosStatusMessage(code)) return text;
  const status::Code base = status::Base(code);
  auto found = std::lower_bound(kStatusTexts.begin(), kStatusTexts.end(), base,
                                [](const StatusEntry& e, status::Code c) { return e.code < c; });
  if (found != kStatusTexts.end() && found->code == base) return std::string(found->text);
  char digits[8];
  std::snprintf(digits, sizeof digits, "%04u", unsigned(code));
  return "Unknown error code " + std::string(digits);
}

std::string StopText(status::Code code) {
  switch (status::Base(code)) {
    case status::kOutOfMemory: return "ERROR : out of memory";
    case status::kBadFormat:
    case status::kNotAPacket: return "ERROR : BAD VESK file format";
    default: return "ERROR : VESK file. " + StatusText(code);
  }
}

}  // namespace updater
