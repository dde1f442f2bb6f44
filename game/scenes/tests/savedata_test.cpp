// Save files: the bytes of a save, the round trip, older files per gate, refusal of damaged, cut and newer files, the failed save, the slot scan and the slot list's lines.
#include "game/scenes/SaveData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>

#include "foundation/DataFile.h"
#include "game/battle/LearnedSkills.h"
#include "game/battle/tests/GameUnitWorld.h"
#include "game/scenes/TitleScene.h"
#include "model/WorldMap.h"
#include "test_support/Bytes.h"
#include "test_support/TestFiles.h"

namespace savedata_test {

namespace {

// Keyword text k of the built party.
std::string KeywordText(int k)
{
    char sz[8];
    std::snprintf(sz, sizeof(sz), "K%d", k);
    return sz;
}

class SaveDataTest : public GameUnitWorld
{
protected:
    void SetUp() override
    {
        GameUnitWorld::SetUp();
        m_savedWorldMap = WorldMap;
        m_savedSlots = SaveFileInfoTable();
        m_nSavedTooNew = bFileTooNew;
        m_nSavedFileVersion = nFileVersion;
        WorldMap.m_nWidth = 20;
        WorldMap.m_nHeight = 20;
        ASSERT_TRUE(m_folder.Enter(m_temp.Path()));
        CreateDirectoryA("user_data", nullptr);
        ResetSaveFileInfoTable();
        // No slot files: every slot's state is empty.
        ScanSaveSlots(SaveFileInfoTable());
    }

    void TearDown() override
    {
        SetDataFileWriteLimit(-1);
        nDataVersion = CURRENT_DATA_VERSION;
        m_folder.Leave();
        SaveFileInfoTable() = m_savedSlots;
        bFileTooNew = m_nSavedTooNew;
        nFileVersion = m_nSavedFileVersion;
        WorldMap = m_savedWorldMap;
        GameUnitWorld::TearDown();
    }

    static cParty& Party() { return CurrentParty(); }

    // A party with something in every member and two units in the roster.
    static void BuildParty()
    {
        cParty& p = Party();
        p.m_nWorldX = 3;
        p.m_nWorldY = 4;
        p.m_nStageNo = 5;
        p.m_nRound = 2;
        p.m_nWorldDir = 3;
        p.m_bBackFromStage = 1;
        p.m_nWorldPrevX = 2;
        p.m_nWorldPrevY = 6;
        p.m_bShowText = 0;
        p.m_bShowSkillIcon = 0;
        p.m_bShowHpGauge = 1;
        p.m_nWindowHue = -20;
        p.m_nWindowSat = 15;
        p.m_nWindowVal = 200;
        p.m_nMapSkillList = 1;
        p.m_nMapSkillEntry = 2;
        p.m_nBattleSkillList = 1;
        p.m_nBattleSkillEntry = 3;
        p.m_nLastSlot = 7;
        p.m_vecBgm = {1, 2, 3, 4, 5};
        p.AddStockSkill(LIST_SWORD, 4, 2);
        p.AddStockSkill(LIST_MAGIC, 3, 1);
        cHasSkill goods;
        goods.m_nSkillList = LIST_MAGIC;
        goods.m_nSkill = 6;
        p.AddHasSkill(goods, 9999);
        p.m_vecClearFlag[9] = 1;
        p.m_vecCommonVal[10] = 1234;
        p.m_vecCommonVal[999] = -5;
        for (int k = 0; k < 12; ++k)
            p.m_vecKeyword[k] = KeywordText(k);
        p.m_vecEnemyMet = {1, 0};
        p.m_Training.m_nTrainSide[0] = 2;
        p.m_Training.m_nTrainSide[1] = 1;
        p.m_Training.m_bTrainEnemy[1] = 1;
        p.m_Training.m_nTrainLand = 3;
        p.m_Training.m_nTrainWins = 5;
    }

    static void BuildRoster()
    {
        cFriend a = FriendTable.At(0);
        a.m_nLevel = 4;
        a.m_nExp = 20;
        SetupForGame(a);
        a.m_vecReserve.At(LIST_MAGIC).At(1).m_nSkillList = LIST_MAGIC;
        a.m_vecReserve.At(LIST_MAGIC).At(1).m_nSkill = 6;  // parked skill
        PartyRoster()[0] = a;
        cFriend b = FriendTable.At(1);
        SetupForGame(b);
        PartyRoster()[5] = b;
    }

    static std::string FileBytes(const char* szPath) { return TempFolder::ReadAll(szPath); }

    // The body of an ally record as the ally table stores it.
    static std::string FriendBody(cFriend unit)
    {
        cDataFile out;
        out.OpenMemoryWrite(nDataVersion, false);
        unit.Save(&out);
        return out.MemoryBytes();
    }

    // Current party and roster as they are now, to see that a refusal changed nothing.
    struct SNAPSHOT
    {
        cParty party = CurrentParty();
        VECTOR_CLASS<cFriend> roster = PartyRoster();
        SYSTEMTIME stSaveTime = CurrentParty().m_stSaveTime;
    };

    static void ExpectUnchanged(const SNAPSHOT& before, const std::string& strWhat)
    {
        EXPECT_EQ(cSerial::IsEqual(CurrentParty(), before.party), 1) << strWhat;
        EXPECT_EQ(std::memcmp(&CurrentParty().m_stSaveTime, &before.stSaveTime, sizeof(SYSTEMTIME)), 0) << strWhat;
        ASSERT_EQ(PartyRoster().size(), before.roster.size()) << strWhat;
        for (size_t i = 0; i < before.roster.size(); ++i)
            ASSERT_EQ(cSerial::IsEqual(PartyRoster()[i], before.roster[i]), 1) << strWhat << " unit " << i;
    }

private:
    TempFolder m_temp;
    CurrentFolder m_folder;
    cWorldMap m_savedWorldMap;
    VECTOR_CLASS<cSaveFileInfo> m_savedSlots;
    int m_nSavedTooNew = 0;
    int32_t m_nSavedFileVersion = 0;
};

TEST_F(SaveDataTest, SlotFileNames)
{
    char szName[SAVE_FILE_NAME_SIZE];
    GetSaveFileName(szName, 0);
    EXPECT_STREQ(szName, "user_data\\SaveData01.dat");
    GetSaveFileName(szName, 8);
    EXPECT_STREQ(szName, "user_data\\SaveData09.dat");
    GetSaveFileName(szName, 98);
    EXPECT_STREQ(szName, "user_data\\SaveData99.dat");
}

// The file, field by field as the save table gives it.
TEST_F(SaveDataTest, BytesOfASave)
{
    BuildParty();
    ASSERT_EQ(SaveGame(2), 1);
    const cParty& p = Party();
    ByteBuilder b;
    b.Int(262);
    b.Int(3).Int(4).Int(5).Int(0).Int(2).Int(3).Int(1).Int(2).Int(6).Int(0);
    b.Int(0).Int(1);                    // skill icons, HP gauges
    b.Int(-20).Int(15).Int(200);        // window colour
    b.Int(1).Int(2).Int(1).Int(3).Int(7);
    b.Int(5).Int(1).Int(2).Int(3).Int(4).Int(5);  // music slots
    b.Int(0).Int(0);                    // no recruits, no fallen
    b.Int(2);                           // stock: two lists of 11 entries
    for (int nList = 0; nList < 2; ++nList) {
        b.Int(11);
        for (int n = 0; n < 11; ++n) {
            const bool bHeld = n == 0;
            const int nSkill = bHeld ? (nList == 0 ? 4 : 3) : 0;
            b.Int(bHeld ? nList : 0).Int(nSkill).Int(bHeld ? (nList == 0 ? 2 : 1) : 0);
        }
    }
    b.Int(3).Int(0).Int(1).Int(1).Int(6).Int(9999).Int(0);  // goods: lists 0, 1, 2
    b.Int(1000).Int(1);
    for (int i = 1; i < 1000; ++i)
        b.Int(i == 9 ? 1 : 0);
    b.Int(1000);
    for (int i = 0; i < 1000; ++i)
        b.Int(i == 10 ? 1234 : i == 999 ? -5 : 0);
    b.Int(12);
    for (int k = 0; k < 12; ++k)
        b.Text(KeywordText(k));
    b.Int(2).Int(1).Int(0);             // defeated enemies
    b.Int(2).Int(1).Int(0).Int(1).Int(3).Int(5);  // training
    const SYSTEMTIME& st = p.m_stSaveTime;
    for (WORD w : {st.wYear, st.wMonth, st.wDayOfWeek, st.wDay, st.wHour, st.wMinute, st.wSecond,
                   st.wMilliseconds})
        b.Raw(&w, 2);
    b.Int(64);
    for (const cFriend& unit : PartyRoster())
        b.Raw(FriendBody(unit).data(), FriendBody(unit).size());
    EXPECT_EQ(FileBytes("user_data\\SaveData03.dat"), b.Bytes());
    EXPECT_NE(st.wYear, 0);
    EXPECT_EQ(SaveFileInfoTable().At(2).m_bExist, 1);
}

// A save made straight after a new game, by the save table's layout: the
// start cell, the switches and window colour of a new game, an empty stock
// entry per skill, goods lists for at least the first three skill lists
// (and one per skill list beyond), the bound party values, twelve empty
// keyword texts of 01 00 00 00 each, and 64 free default units.
class NewGameSaveTable : public SaveDataTest, public testing::WithParamInterface<int> {};

TEST_P(NewGameSaveTable, BytesOfASaveStraightAfterANewGame)
{
    const int nLists = GetParam();
    while (static_cast<int>(SkillListTable.size()) < nLists) {
        cSkillList list = ListAt(LIST_SWORD);
        list.m_vecSkill.resize(SkillListTable.size() + 1);
        SkillListTable.push_back(list);
    }
    WorldMap.m_nCursorX = 4;
    WorldMap.m_nCursorY = 2;
    System.m_vecBgm = {1, 2, 3, 4, 5};
    System.m_nInitDifficulty = 3;
    System.m_nWindowHue = -30;
    System.m_nWindowBright = 40;
    System.m_nWindowAlpha = 200;
    for (cFriend& ally : FriendTable)
        ally.m_bRegistered = 0;  // nobody waits in the recruit list
    const cEvent savedStart = StartEvent;
    StartEvent.m_vecPage.clear();
    StartNewGame();
    StartEvent = savedStart;
    ASSERT_EQ(SaveGame(0), 1);

    ByteBuilder b;
    b.Int(262);
    b.Int(4).Int(2).Int(0).Int(0).Int(0).Int(0).Int(0).Int(0).Int(0);  // start cell .. previous cell
    b.Int(1).Int(1).Int(0);             // texts and skill icons shown, no HP gauges
    b.Int(-30).Int(40).Int(200);        // the default window colour
    b.Ints(5, 0);                       // skill windows, last slot
    b.Int(5).Int(1).Int(2).Int(3).Int(4).Int(5);
    b.Int(0).Int(0);                    // no recruits, no fallen
    b.Int(nLists);
    for (const cSkillList& list : SkillListTable) {
        b.Int(static_cast<int32_t>(list.m_vecSkill.size()));
        b.Ints(3 * static_cast<int>(list.m_vecSkill.size()), 0);
    }
    const int nGoods = std::max(nLists, 3);
    b.Int(nGoods).Ints(nGoods, 0);      // every goods list empty
    b.Int(1000).Int(1).Ints(999, 0);    // stage number 0 counts as cleared
    b.Int(1000);
    for (int i = 0; i < 1000; ++i)
        b.Int(i == 12 ? 3 : 0);         // money 0, the difficulty
    b.Int(12);
    for (int k = 0; k < 12; ++k)
        b.Int(1);                       // the empty text: its length alone
    b.Int(static_cast<int32_t>(EnemyTable.size())).Ints(static_cast<int>(EnemyTable.size()), 0);
    b.Ints(6, 0);                       // training
    const SYSTEMTIME& st = Party().m_stSaveTime;
    for (WORD w : {st.wYear, st.wMonth, st.wDayOfWeek, st.wDay, st.wHour, st.wMinute, st.wSecond,
                   st.wMilliseconds})
        b.Raw(&w, 2);
    cFriend freeSlot;
    freeSlot.SetDefaults();
    freeSlot.m_nClass = 0;
    const std::string strFree = FriendBody(freeSlot);
    b.Int(64);
    for (int i = 0; i < 64; ++i)
        b.Raw(strFree.data(), strFree.size());
    EXPECT_EQ(FileBytes("user_data\\SaveData01.dat"), b.Bytes());
}

INSTANTIATE_TEST_SUITE_P(SkillLists, NewGameSaveTable, testing::Values(2, 4),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::to_string(info.param) + "Lists";
                         });

TEST_F(SaveDataTest, RoundTripKeepsEverythingWithReserveSkills)
{
    bDatabaseLoaded = 1;
    BuildParty();
    BuildRoster();
    Party().AddToRecruitList(FriendTable.At(1), nullptr);
    cFriend fallen = FriendTable.At(0);
    SetupForGame(fallen);
    Party().AddFallenUnit(fallen);
    ASSERT_EQ(SaveGameFile("user_data\\round.dat"), 1);
    const SNAPSHOT saved;

    Party() = cParty();
    Party().FixReferences();
    PartyRoster().assign(64, cFriend());
    ASSERT_EQ(LoadGameFile("user_data\\round.dat"), 1);
    ExpectUnchanged(saved, "round trip");
    EXPECT_EQ(PartyRoster()[0].m_vecReserve.At(LIST_MAGIC).At(1).m_nSkill, 6);
    EXPECT_EQ(Party().GetMoney(), 1234);  // the values are bound to the loaded party
}

// A unit whose class may no longer learn a skill is not saved holding it:
// its learned-skill check runs before anything is written, and the skill it
// gives back is in the saved stock.
TEST_F(SaveDataTest, ASkillTheUnitMayNoLongerHoldIsNotSavedAsHeld)
{
    BuildParty();
    cFriend& unit = PartyRoster()[0];
    unit = FriendTable.At(0);  // a fighter
    SetupForGame(unit);
    Give(unit, LIST_MAGIC, 7);
    ListAt(LIST_MAGIC).m_bReserve = 0;
    ListAt(LIST_MAGIC).m_bForgetToStock = 1;
    SkillAt(LIST_MAGIC, 7).m_nLearnClass = CLASS_MAGE;
    ASSERT_EQ(SaveGameFile("user_data\\check.dat"), 1);

    // The file as written, without the check that loading runs.
    Party() = cParty();
    Party().FixReferences();
    bScanningSaveSlots = 1;
    const int nLoaded = LoadGameFile("user_data\\check.dat");
    bScanningSaveSlots = 0;
    ASSERT_EQ(nLoaded, 1);
    for (const cAcqSkill& entry : PartyRoster()[0].m_vecAcqSkill.At(LIST_MAGIC))
        EXPECT_NE(entry.m_nSkill, 7);
    EXPECT_EQ(Party().GetStockCount(LIST_MAGIC, 7), 1);
}

// A save written with more than one main-skill mark (one of them on a
// parked skill) is read with the first learned one only.
TEST_F(SaveDataTest, AUnitSavedWithTwoMainSkillsKeepsTheFirst)
{
    System.m_nBattleMode = 1;
    BuildParty();
    cFriend& unit = PartyRoster()[0];
    unit = FriendTable.At(0);
    SetupForGame(unit);
    const int nFirst = Give(unit, LIST_SWORD, 6);
    const int nSecond = Give(unit, LIST_SWORD, 3);
    for (auto& entries : unit.m_vecAcqSkill)
        for (cAcqSkill& entry : entries)
            entry.m_bEquip = 0;
    unit.m_vecAcqSkill.At(LIST_SWORD).At(nFirst).m_bEquip = 1;
    unit.m_vecAcqSkill.At(LIST_SWORD).At(nSecond).m_bEquip = 1;
    cAcqSkill& parked = unit.m_vecReserve.At(LIST_MAGIC).At(0);
    parked.m_nSkillList = LIST_MAGIC;
    parked.m_nSkill = 3;
    parked.m_bEquip = 1;
    cDataFile file;
    ASSERT_TRUE(CreateDataFile(file, "user_data\\marks.dat"));
    Party().Save(&file);
    WriteTable(PartyRoster(), &file);
    ASSERT_TRUE(CloseDataFile(file));

    PartyRoster().assign(64, cFriend());
    ASSERT_EQ(LoadGameFile("user_data\\marks.dat"), 1);
    const cFriend& loaded = PartyRoster()[0];
    EXPECT_EQ(loaded.m_vecAcqSkill.At(LIST_SWORD).At(nFirst).m_bEquip, 1);
    EXPECT_EQ(loaded.m_vecAcqSkill.At(LIST_SWORD).At(nSecond).m_nSkill, 3);
    EXPECT_EQ(loaded.m_vecAcqSkill.At(LIST_SWORD).At(nSecond).m_bEquip, 0);
    EXPECT_EQ(loaded.m_vecReserve.At(LIST_MAGIC).At(0).m_nSkill, 3);
    EXPECT_EQ(loaded.m_vecReserve.At(LIST_MAGIC).At(0).m_bEquip, 0);
}

// Older files lack the members added later: those keep what the current
// party held; the upgrades then run.
struct GateCase
{
    const char* szName;
    int nVersion;
};

void PrintTo(const GateCase& c, std::ostream* os) { *os << c.szName; }

class OlderSaveTable : public SaveDataTest, public testing::WithParamInterface<GateCase> {};

TEST_P(OlderSaveTable, MembersAddedLaterKeepTheCurrentPartysValues)
{
    const int nVersion = GetParam().nVersion;
    BuildParty();
    BuildRoster();
    Party().m_bShowSkillIcon = 0;
    Party().m_bShowHpGauge = 1;
    nDataVersion = nVersion;
    ASSERT_EQ(SaveGameFile("user_data\\old.dat"), 1);
    nDataVersion = CURRENT_DATA_VERSION;

    // What the party holds when the file is read.
    Party().m_bShowHpGauge = 0;
    Party().m_nWindowHue = 77;
    Party().m_vecEnemyMet = {0, 1};
    Party().m_vecKeyword.assign(12, "now");
    Party().m_stSaveTime.wYear = 1999;
    Party().m_nWorldX = 0;
    ASSERT_EQ(LoadGameFile("user_data\\old.dat"), 1);
    const cParty& p = Party();
    EXPECT_EQ(p.m_nWorldX, 3);
    EXPECT_EQ(p.m_stSaveTime.wYear == 0, nVersion < 32);
    EXPECT_EQ(p.m_bShowSkillIcon, nVersion < 61 ? 1 : 0);
    EXPECT_EQ(p.m_nWindowHue, nVersion < 63 ? 77 : -20);
    EXPECT_EQ(p.m_bShowHpGauge, nVersion < 110 ? 0 : 1);
    EXPECT_EQ(p.m_vecEnemyMet, (nVersion < 104 ? VECTOR_CLASS<int32_t>{0, 1} : VECTOR_CLASS<int32_t>{1, 0}));
    if (nVersion < 103)
        EXPECT_EQ(p.m_vecKeyword.At(1), "now");
    else if (nVersion < 242)
        EXPECT_EQ(p.m_vecKeyword.At(2), "K1");  // INC from CHANGE, the rest moved up
    else
        EXPECT_EQ(p.m_vecKeyword.At(2), "K2");
    EXPECT_EQ(PartyRoster()[5].m_szName, "リナ");
    EXPECT_EQ(p.m_vecCommonVal.At(10), 1234);
}

INSTANTIATE_TEST_SUITE_P(
    Gates, OlderSaveTable,
    testing::Values(GateCase{"V31", 31}, GateCase{"V32", 32}, GateCase{"V60", 60}, GateCase{"V61", 61},
                    GateCase{"V62", 62}, GateCase{"V63", 63}, GateCase{"V102", 102}, GateCase{"V103", 103},
                    GateCase{"V104", 104}, GateCase{"V109", 109}, GateCase{"V110", 110}, GateCase{"V241", 241},
                    GateCase{"V242", 242}, GateCase{"V262", 262}),
    [](const testing::TestParamInfo<GateCase>& info) { return std::string(info.param.szName); });

// A save cut anywhere, with absurd counts, a roster other than 64, trailing
// bytes or a newer or garbage version is refused; nothing changes.
TEST_F(SaveDataTest, DamagedFilesAreRefusedLeavingPartyAndRoster)
{
    BuildParty();
    BuildRoster();
    ASSERT_EQ(SaveGameFile("user_data\\good.dat"), 1);
    const std::string strGood = FileBytes("user_data\\good.dat");
    size_t nRosterBytes = 0;
    for (const cFriend& unit : PartyRoster())
        nRosterBytes += FriendBody(unit).size();
    Party().m_nRound = 99;  // the current party differs from the file
    PartyRoster()[1] = FriendTable.At(1);
    const SNAPSHOT before;

    auto expectRefused = [&before](const std::string& strBytes, const std::string& strWhat) {
        ASSERT_TRUE(TempFolder::WriteAll("user_data\\bad.dat", strBytes));
        EXPECT_EQ(LoadGameFile("user_data\\bad.dat"), 0) << strWhat;
        ExpectUnchanged(before, strWhat);
    };

    // The roster count sits after the save time; find it from the end.
    const size_t nRosterAt = strGood.size() - nRosterBytes - 4;
    ASSERT_EQ(strGood.substr(nRosterAt, 4), Le32(64));
    // Every cut of the party part, then a stride through the roster.
    for (size_t n = 0; n < strGood.size(); n += n <= nRosterAt + 4 ? 1 : 997)
        expectRefused(strGood.substr(0, n), "cut at " + std::to_string(n));
    expectRefused(strGood.substr(0, strGood.size() - 1), "last byte cut");
    expectRefused(strGood + std::string(1, '\0'), "a byte after the end");

    auto patched = [&strGood](size_t nAt, uint32_t nValue) {
        std::string str = strGood;
        str.replace(nAt, 4, Le32(nValue));
        return str;
    };
    expectRefused(patched(0, 263), "newer version");
    expectRefused(patched(0, 0xFFFFFFFF), "garbage version");
    expectRefused(patched(84, 0x7FFFFFFF), "absurd music-slot count");
    expectRefused(patched(84, 0x80000000), "negative music-slot count");
    expectRefused(patched(nRosterAt, 63), "roster of 63");
    expectRefused(patched(nRosterAt, 65), "roster of 65");
    expectRefused(patched(nRosterAt, 0), "roster of 0");
    EXPECT_EQ(LoadGameFile("user_data\\missing.dat"), 0);
    ExpectUnchanged(before, "missing file");
}

// A save that cannot be written completely keeps the old file, the slot's
// entry and the party's save time.
TEST_F(SaveDataTest, FailedSaveKeepsTheOldFileEntryAndTime)
{
    BuildParty();
    ASSERT_EQ(SaveGame(0), 1);
    const std::string strOld = FileBytes("user_data\\SaveData01.dat");
    const cSaveFileInfo entry = SaveFileInfoTable().At(0);
    const SYSTEMTIME stOld = Party().m_stSaveTime;
    Party().m_vecCommonVal[10] = 4321;
    SetDataFileWriteLimit(5000);
    EXPECT_EQ(SaveGame(0), 0);
    SetDataFileWriteLimit(-1);
    EXPECT_EQ(FileBytes("user_data\\SaveData01.dat"), strOld);
    EXPECT_EQ(cSerial::IsEqual(SaveFileInfoTable().At(0), entry), 1);
    EXPECT_EQ(std::memcmp(&Party().m_stSaveTime, &stOld, sizeof(SYSTEMTIME)), 0);
    EXPECT_FALSE(FileExists(DataFileTempName("user_data\\SaveData01.dat")));
    // A slot whose name a folder has taken cannot be written at all.
    ASSERT_TRUE(CreateDirectoryA("user_data\\SaveData41.dat", nullptr));
    EXPECT_EQ(SaveGame(40), 0);
    EXPECT_EQ(SaveFileInfoTable().At(40).m_bExist, 0);
}

TEST_F(SaveDataTest, ScanListsUsableSlotsAndWhyOthersAreNot)
{
    BuildParty();
    SetPartyValue(VAL_MONEY, 500);
    ASSERT_EQ(SaveGame(0), 1);
    const std::string strGood = FileBytes("user_data\\SaveData01.dat");
    std::string strNewer = strGood;
    strNewer.replace(0, 4, Le32(300));
    ASSERT_TRUE(TempFolder::WriteAll("user_data\\SaveData02.dat", strNewer));
    ASSERT_TRUE(TempFolder::WriteAll("user_data\\SaveData03.dat", strGood.substr(0, strGood.size() / 2)));
    ASSERT_TRUE(TempFolder::WriteAll("user_data\\SaveData05.dat", strGood));
    // A newer save followed by an empty slot: the empty one stays empty.
    ASSERT_TRUE(TempFolder::WriteAll("user_data\\SaveData07.dat", strNewer));

    SetPartyValue(VAL_MONEY, 7);
    Party().m_nRound = 31;
    const SNAPSHOT before;
    VECTOR_CLASS<cSaveFileInfo>& slots = SaveFileInfoTable();
    slots.At(3).m_bExist = 1;  // stale: its file is gone
    ScanSaveSlots(slots);
    EXPECT_EQ(slots.At(0).m_bExist, 1);
    EXPECT_EQ(slots.At(1).m_bExist, 0);
    EXPECT_EQ(slots.At(2).m_bExist, 0);
    EXPECT_EQ(slots.At(3).m_bExist, 0);
    EXPECT_EQ(slots.At(4).m_bExist, 1);
    EXPECT_EQ(GetSaveSlotState(0), SAVE_SLOT_USABLE);
    EXPECT_EQ(GetSaveSlotState(1), SAVE_SLOT_NEWER);
    EXPECT_EQ(GetSaveSlotState(2), SAVE_SLOT_DAMAGED);
    EXPECT_EQ(GetSaveSlotState(3), SAVE_SLOT_EMPTY);
    EXPECT_EQ(GetSaveSlotState(6), SAVE_SLOT_NEWER);
    EXPECT_EQ(GetSaveSlotState(7), SAVE_SLOT_EMPTY);
    EXPECT_EQ(GetSaveSlotState(98), SAVE_SLOT_EMPTY);
    const PARTY_VALUE_LIST& values = slots.At(0).m_vecPartyVal;
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(values[0], (std::pair<int32_t, int32_t>{10, 500}));
    EXPECT_EQ(slots.At(0).m_stSaveTime.wYear, Party().m_stSaveTime.wYear);
    ExpectUnchanged(before, "scan");
    EXPECT_EQ(Party().GetMoney(), 7);  // bound to the current party again
    EXPECT_EQ(bScanningSaveSlots, 0);
}

TEST_F(SaveDataTest, SlotListLinesAlignTheirValues)
{
    Database.m_vecPtVal.At(VAL_MONEY).m_bShowSaveData = 1;
    Database.m_vecPtVal.At(VAL_MONEY).m_szUnit = "G";
    Database.m_vecPtVal.At(VAL_DIFFICULTY).m_bShowSaveData = 1;
    Database.m_vecPtVal.At(VAL_DIFFICULTY).m_nMax = 5;
    System.m_vecWord.At(7) = "セーブデータ";
    VECTOR_CLASS<cSaveFileInfo> slots(4);
    SYSTEMTIME st = {};
    st.wYear = 2026;
    st.wMonth = 1;
    st.wDay = 2;
    st.wHour = 3;
    st.wMinute = 4;
    slots[1].SetFromParty(st, PARTY_VALUE_LIST{{10, 500}, {12, 3}});
    ClearDrawn();
    DrawSaveSlotList(Screen(), 16, 32, slots, 0, 3);
    EXPECT_EQ(TextAt(2, 16, 32), "セーブデータ");
    EXPECT_EQ(TextAt(2, 32, 48, 1), "1");
    EXPECT_EQ(TextAt(2, 80, 48), "");  // an empty slot shows only its number
    EXPECT_EQ(TextAt(2, 32, 64, 1), "2");
    EXPECT_EQ(TextAt(2, 80, 64), "2026/01/02 03:04    500G 3");
    EXPECT_EQ(TextAt(2, 32, 80), "3");  // no line for a slot the scan found empty
}

// A separator under the heading and under every row but the last: as many
// lines as rows, each across the list.
TEST_F(SaveDataTest, SlotListSeparatesItsRowsWithOneLineEach)
{
    VECTOR_CLASS<cSaveFileInfo> slots(4);
    ClearDrawn();
    DrawSaveSlotList(Screen(), 16, 32, slots, 0, 3);
    std::vector<std::vector<int64_t>> lines;  // x, y, colour
    for (const DD_STUB_CALL& call : DDStubCallsNamed("DDFillRect"))
        if (call.vArgs.size() == 5 && call.vArgs[2] == 608 && call.vArgs[3] == 1)
            lines.push_back({call.vArgs[0], call.vArgs[1], call.vArgs[4]});
    const int64_t nColour = 0xFFFAFAFA;
    EXPECT_EQ(lines, (std::vector<std::vector<int64_t>>{{16, 47, nColour}, {16, 63, nColour}, {16, 79, nColour}}));
}

}  // namespace

}  // namespace savedata_test
