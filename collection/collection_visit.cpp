// The visit in batches: a few packets are walked and kept open, so that
// the workers read the very files the walk saw, their members decoded in
// order, then the next few.
#include "collection/collection_visit.h"

#include <utility>

#include "host/stop_signals.h"
#include "host/worker_threads.h"

namespace collection {
namespace {

// Open packets and members of one batch: the workers stay busy across many
// packets, and the files open at once stay few.
constexpr size_t kBatchPackets = 32;
constexpr size_t kBatchMembers = 4096;

struct WalkedPacket {
  std::unique_ptr<PacketEngine> engine;  // holds the packet open
  PacketWalk walk;
};

struct Place {
  size_t packet, member;
};

bool VisitBatch(const std::vector<WalkedPacket>& batch, const CollectionVisit& visit, int threads) {
  std::vector<DecodeJob> jobs;
  std::vector<Place> places;
  for (size_t p = 0; p < batch.size(); ++p) {
    const PacketWalk& walk = batch[p].walk;
    for (size_t m = 0; m < walk.members.size(); ++m) {
      const WalkedMember& member = walk.members[m];
      DecodeJob job;
      if (!visit.decodes || visit.decodes(walk, member)) job.source = &batch[p].engine->PacketFile;
      job.request = ExtractRequestFor(member.header, member.dataPos);
      jobs.push_back(job);
      places.push_back({p, m});
    }
  }
  size_t finished = 0;
  // The packets before `packet` are done with.
  auto finishBefore = [&](size_t packet) {
    for (; finished < packet; ++finished)
      if (visit.packetDone && !visit.packetDone(batch[finished].walk)) return false;
    return true;
  };
  DecodeCalls calls;
  calls.makeReader = [&](size_t job) {
    const PacketWalk& walk = batch[places[job].packet].walk;
    return visit.makeReader(walk, walk.members[places[job].member]);
  };
  calls.deliver = [&](size_t job, uint16_t status, MemberReader* reader) {
    const Place& place = places[job];
    const PacketWalk& walk = batch[place.packet].walk;
    return finishBefore(place.packet) &&
           (!visit.member || visit.member(walk, walk.members[place.member], status, reader));
  };
  calls.waiting = visit.waiting;
  return DecodeInOrder(jobs, calls, threads) && finishBefore(batch.size());
}

}  // namespace

bool VisitCollection(const std::vector<std::string>& packets, const CollectionVisit& visit) {
  const int threads = visit.threads > 0 ? visit.threads : host::UsableCores();
  std::vector<WalkedPacket> batch;
  size_t members = 0;
  for (size_t i = 0; i < packets.size(); ++i) {
    if (host::StopPending()) return false;
    WalkedPacket walked{std::make_unique<PacketEngine>(), {}};
    walked.walk = WalkPacket(*walked.engine, packets[i]);
    members += walked.walk.members.size();
    batch.push_back(std::move(walked));
    const bool last = i + 1 == packets.size();
    if (last || batch.size() == kBatchPackets || members >= kBatchMembers) {
      if (!VisitBatch(batch, visit, threads)) return false;
      batch.clear();
      members = 0;
    }
  }
  return true;
}

}  // namespace collection
