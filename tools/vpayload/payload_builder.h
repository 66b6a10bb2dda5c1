// The maintainers' payload: new snippets, one folder per target packet,
// prepared as the archiver prepares them and written as one packet whose
// members name their target packets; then appended to the updater.
#pragma once
#include <string>
#include <vector>

#include "archiver/run_state.h"

namespace vpayload {

struct BuildResult {
  bool ok = false;
  int members = 0;
  std::vector<std::string> problems;  // one line for each file or folder refused
};

// Writes the payload packet `output` from the folders of `sourceDir`: a
// folder's name is the target packet's (".VSK" when it has no extension),
// and each of its files must start with a "VESK=" metadata line.
BuildResult BuildPayload(vesk::RunState& run, const std::string& sourceDir, const std::string& output);

// `updater`'s own image (whatever payload it already carries left out),
// then the packet: the distributable updater, made executable.
bool AppendPayload(const std::string& updater, const std::string& packet, const std::string& output,
                   std::string& problem);

}  // namespace vpayload
