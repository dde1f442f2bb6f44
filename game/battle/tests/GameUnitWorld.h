// The play-test project with the game's unit rules installed, its unit tables prepared as start-up prepares them, three party values, and the party, roster and name lists put back afterwards.
#pragma once

#include <cstdlib>

#include "game/battle/RandomNames.h"
#include "game/battle/UnitCreate.h"
#include "game/core/GameTables.h"
#include "game/core/GameWindow.h"
#include "game/playtest/PlayWorld.h"
#include "game/scenes/Party.h"
#include "model/Class.h"
#include "model/TestPlay.h"
#include "model/UnitRules.h"

// Party values: 0 money (common variable 10, 0..999999), 1 scout power
// (variable 11, 0..100), 2 difficulty (variable 12, 0..10). Each skill list
// has three slots that take any category and a reserve of two; levels cap
// at 20; every ally and enemy of the tables is prepared from its class
// and keeps its name.
class GameUnitWorld : public PlayWorld
{
public:
    static constexpr int VAL_MONEY = 0;
    static constexpr int VAL_SCOUT = 1;
    static constexpr int VAL_DIFFICULTY = 2;
    static constexpr int SLOTS = 3;
    static constexpr int RESERVE = 2;

protected:
    void SetUp() override
    {
        PlayWorld::SetUp();
        m_savedParty = CurrentParty();
        m_savedBackup = PartyBackup();
        m_savedRoster = PartyRoster();
        m_savedNames = RandomNameLists();
        m_savedTestPlay.CopyFrom(TestPlay);
        m_nSavedTestPlay = bTestPlay;
        m_nSavedDatabaseLoaded = bDatabaseLoaded;
        InstallGameUnitRules();

        for (cSkillList& list : SkillListTable) {
            list.m_vecSlot.assign(SLOTS, cSlot());
            list.m_bReserve = 1;
            list.m_nReserveNum = RESERVE;
        }
        Database.m_vecPtVal.resize(3);
        const int anGVal[3] = {10, 11, 12};
        const int anMax[3] = {999999, 100, 10};
        for (int i = 0; i < 3; ++i) {
            Database.m_vecPtVal[i].m_nGValNo = anGVal[i];
            Database.m_vecPtVal[i].m_nMin = 0;
            Database.m_vecPtVal[i].m_nMax = anMax[i];
        }
        Database.m_vecPtVal[2].m_szName = "難易度";
        System.m_nMoneyValue = VAL_MONEY;
        System.m_nScoutPowerValue = VAL_SCOUT;
        System.m_nExpFactorValue = VAL_DIFFICULTY;
        PrepareTables();

        CurrentParty() = cParty();
        CurrentParty().FixReferences();
        PartyRoster().assign(PARTY_ROSTER_NUM, cFriend());
        for (cFriend& unit : PartyRoster())
            unit.m_nClass = 0;
        RandomNameLists().clear();
        bTestPlay = 0;
        bDatabaseLoaded = 0;
    }

    void TearDown() override
    {
        SetFriendLoadRule(nullptr);
        bTestPlay = m_nSavedTestPlay;
        bDatabaseLoaded = m_nSavedDatabaseLoaded;
        bNoRandomGrowth = 0;
        TestPlay.CopyFrom(m_savedTestPlay);
        RandomNameLists() = m_savedNames;
        PartyRoster() = m_savedRoster;
        PartyBackup() = m_savedBackup;
        CurrentParty() = m_savedParty;
        PlayWorld::TearDown();
        BindPartyValues(Database.m_vecPtVal, CurrentParty().m_vecCommonVal);
    }

    // The tables as start-up leaves them: entries numbered, class values taken.
    static void PrepareTables()
    {
        for (size_t i = 0; i < FriendTable.size(); ++i) {
            FriendTable[i].m_nNo = static_cast<int32_t>(i);
            FriendTable[i].m_bRandomName = 0;
            FriendTable[i].ApplyClass(0);
        }
        for (size_t i = 0; i < EnemyTable.size(); ++i) {
            EnemyTable[i].m_nNo = static_cast<int32_t>(i);
            EnemyTable[i].ApplyClass(0);
        }
    }

    static void SetPartyValue(int i, int nValue)
    {
        CurrentParty().m_vecCommonVal.At(Database.m_vecPtVal.At(i).m_nGValNo) = nValue;
    }

private:
    cParty m_savedParty;
    cParty m_savedBackup;
    VECTOR_CLASS<cFriend> m_savedRoster;
    RANDOM_NAME_LISTS m_savedNames;
    cTestPlay m_savedTestPlay;
    int m_nSavedTestPlay = 0;
    int m_nSavedDatabaseLoaded = 0;
};
