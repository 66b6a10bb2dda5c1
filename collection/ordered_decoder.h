// Decoding many members on all cores: each member's text goes to a reader
// of its own on a worker thread, and the readers come back to the calling
// thread in the order of the members, as one thread would give them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/packet_engine.h"
#include "host/dos_file.h"

namespace collection {

// Takes one member's decoded text, piece by piece, on a worker thread, and
// may work on it there once it is all in (before it goes to the caller).
class MemberReader {
 public:
  virtual ~MemberReader() = default;
  virtual void Take(const uint8_t* data, size_t length) = 0;
  // Called on the worker once the decode has ended, however it ended.
  virtual void Finish() {}
};

struct DecodeJob {
  // The open packet the member is in (each worker reads it through a
  // handle of its own); null: the member is not decoded.
  const host::DosFile* source = nullptr;
  ExtractRequest request;
};

struct DecodeCalls {
  // Runs on the workers, several at once: the reader of job `job`.
  std::function<std::unique_ptr<MemberReader>(size_t job)> makeReader;
  // Runs on the calling thread for every job in order: the decode's status
  // (the engine's, 0 when the text and its CRC were whole; 8 when memory
  // ran out) and the reader, null for a job not decoded or out of memory.
  // False stops the run.
  std::function<bool(size_t job, uint16_t status, MemberReader* reader)> deliver;
  // Runs on the calling thread about ten times a second while the next job
  // is not done; false stops the run. May be empty.
  std::function<bool()> waiting;
};

// Decodes the jobs on `threads` threads (at most one per job; 1 or less:
// the calling thread alone). False when the run was stopped by a call or a
// stop signal; jobs not delivered by then are not decoded, and a member
// decoding then is given up.
bool DecodeInOrder(const std::vector<DecodeJob>& jobs, const DecodeCalls& calls, int threads);

}  // namespace collection
