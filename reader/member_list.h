// The member list: number, author, subject and date of each member (and its
// packet, for the results of a search), in the order of the sort setting,
// with marks; members are read, extracted and printed from it.
#pragma once
#include <string>
#include <vector>

#include "reader/listed_member.h"
#include "reader/reader_run.h"

namespace reader {

// `members` in the order they were found; `acrossPackets` adds the packet
// column. Returns on Esc.
void RunMemberList(ReaderRun& run, const std::string& title, std::vector<ListedMember> members,
                   bool acrossPackets);

// The members in the order of `sortOrder` (NUMBER keeps the given order;
// members of equal keys keep it too).
std::vector<size_t> SortedOrder(const std::vector<ListedMember>& members, int sortOrder);

}  // namespace reader
