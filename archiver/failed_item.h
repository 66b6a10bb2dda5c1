// Which command-line item a failed add or freshen refers to, and why, so
// that the report can name the file instead of "a file in the list".
#pragma once
#include <string>
#include <vector>

#include "engine/packet_engine.h"

namespace vesk {

// The first item whose expansion fails, as "NAME: not found", "NAME: not an
// 8.3 name" (a file of that name exists, but masks see only 8.3 names),
// "NAME: couldn't be read" or "NAME: bad path name"; empty when every item
// expands. The engine's status is left as it was.
std::string DescribeFailedItem(PacketEngine& engine, const std::vector<std::string>& items);

// The same text for a file that failed with `error` on its way to becoming a member.
std::string DescribeFailedFile(const std::string& name, uint16_t error);

}  // namespace vesk
