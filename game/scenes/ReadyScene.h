// The battle-preparation scene: its frame, main menu, save, configuration and end of game, and the roster operations other scenes use.
#pragma once

#include <cstdint>

#include "foundation/Cursor.h"
#include "game/core/DD.h"

class cChara;
class cFriend;

// The roster unit at an entry of the 8-column roster grid; null for a free slot.
cFriend* GetRosterUnitAtCursor(const CURSOR_ENTRY& entry);
// The first occupied roster unit not yet placed that was made from ally record nId.
cFriend* FindUnplacedUnitById(int nId);
// Index of the first occupied roster unit that is the leader; -1 when none.
int FindLeaderIndex();
