// The state of one program run, shared by the encoder, the decoder, the
// error reporter and the clean-up.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "host/dos_file.h"
#include "host/outside_output.h"
#include "kd5817/command_line.h"
#include "kd5817/key_source.h"
#include "kd5817/run_text.h"

namespace kd {

struct KdRun {
  explicit KdRun(RunText& console, KeySource& keys) : console(console), keys(keys) {}

  RunText& console;
  KeySource& keys;
  Options options;

  // The file named on the command line (the source, or the encoded text).
  std::string sourcePath;  // full upper-case DOS path, for names
  std::string sourceShown;  // as given, for messages
  std::string baseName;    // up to 8 characters
  std::string extension;   // "" or "." and up to 3 characters
  host::DosFile source;

  // The file being written: the encoded text, or the decoded file, whose
  // name comes from the headers and so follows the rules for outside names.
  host::DosFile output;
  host::OutsideOutput decoded;
  std::string outputName;  // in the current directory
  std::string outputShown;  // as messages show it

  bool hexMode = false;  // block numbers in messages and progress are hexadecimal
  bool eraseOutput = false;
  bool decodedWhole = false;  // every block of a decode was written
  bool blockFailed = false;   // a test found a block missing, twice or failing its CRC
  std::optional<uint32_t> decodedDateTime;  // packed DOS date and time for the decoded file
};

// Thrown to end the run: the clean-up runs, then the program exits with `exitCode`.
struct StopRun {
  int exitCode;
};

}  // namespace kd
