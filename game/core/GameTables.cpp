// The instances the game holds from start-up, built in one known order.
#include "game/core/GameTables.h"

#include "game/core/GameRecords.h"
#include "game/core/Input.h"

VECTOR_CLASS<cFriend>& PartyRoster()
{
    static VECTOR_CLASS<cFriend> roster(PARTY_ROSTER_NUM);
    return roster;
}

void InitStartupInstances()
{
    GameOption();
    GameWindowInfo();
    DlgInitData();
    InputDevices();
    PartyRoster();
}
