// The battle-preparation scene.
#include "game/scenes/ReadyScene.h"

#include "game/core/GameTables.h"
#include "model/Chara.h"

cFriend* GetRosterUnitAtCursor(const CURSOR_ENTRY& entry)
{
    const int nIndex = GridIndexOfEntry(entry);
    VECTOR_CLASS<cFriend>& roster = PartyRoster();
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= roster.size())
        return nullptr;
    cFriend& unit = roster[static_cast<size_t>(nIndex)];
    return unit.m_nClass != 0 ? &unit : nullptr;
}

cFriend* FindUnplacedUnitById(int nId)
{
    for (cFriend& unit : PartyRoster())
        if (unit.m_nClass != 0 && !unit.m_bPlaced && unit.m_nNo == nId)
            return &unit;
    return nullptr;
}

int FindLeaderIndex()
{
    const VECTOR_CLASS<cFriend>& roster = PartyRoster();
    for (size_t i = 0; i < roster.size(); ++i)
        if (roster[i].m_nClass != 0 && roster[i].m_bLeader)
            return static_cast<int>(i);
    return -1;
}
