// The selection for /D: member numbers turned into member names, masks kept.
#pragma once
#include "archiver/run_state.h"

namespace vesk {

// Fills the selection with the members to delete; 9967 when it stays empty.
void SelectMembersForDelete(RunState& run);

}  // namespace vesk
