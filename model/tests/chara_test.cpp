// Tests of units: stored bytes of allies and enemies, older files and their upgrades, the unit fix-ups, damaged files.
#include "model/Chara.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "foundation/DataFile.h"
#include "model/Database.h"
#include "model/Skill.h"
#include "model/System.h"
#include "model/tests/DbTestSupport.h"
#include "model/tests/StoredFieldTable.h"

namespace chara_test {

namespace {

const char* const kFriendPath = "data\\database\\Friend.dat";
const char* const kEnemyPath = "data\\database\\Enemy.dat";

// Selects one of two record layouts. Both share the long common part that MakeCharaFields lists
// first; they differ in a few defaults and samples, and in the fields at the end of the record.
enum KIND { KIND_ALLY, KIND_ENEMY };

// ---------------------------------------------------------------------------
// The stored fields, written down from the record layouts
// ---------------------------------------------------------------------------

const char* KeepName(const std::string& szName)
{
    // The field tables hold bare `const char*` names, so names built at run time need an owner
    // that lasts as long as the tables. A deque never moves its elements on push_back, so earlier
    // c_str() pointers stay valid. In a growing vector, short strings would move and leave those
    // pointers dangling.
    static std::deque<std::string> names;
    names.push_back(szName);
    return names.back().c_str();
}

// Builds the expected layout by hand, apart from the code under test. The order of the entries is
// the order of the bytes in the record, so a new field has to go in at its stored position,
// together with the first file version that has it. The default is what a new unit holds; the
// sample is what the round-trip tests put into a file.
std::vector<StoredField> MakeCharaFields(KIND kind)
{
    const bool bAlly = kind == KIND_ALLY;
    std::vector<StoredField> f;
    // A whole number stored from version nFrom on. The 0 after nFrom means that no later version
    // drops the field again; compare dropped33a below, which ends at 34.
    auto num = [&f](const char* szName, int nFrom, double dDefault, double dSample) {
        f.push_back({szName, 'i', nFrom, 0, dDefault, dSample});
    };
    // Nine numbers in a row, stored as single fields so that a mismatch can be traced to one of
    // them. With prefix "cap" and base 400 the samples run from 400 for cap0 to 408 for cap8, so
    // swapped elements show up.
    auto nine = [&f](const char* szPrefix, int nFrom, double dSampleBase) {
        for (int k = 0; k < 9; ++k)
            f.push_back({KeepName(szPrefix + std::to_string(k)), 'i', nFrom, 0, 0, dSampleBase + k});
    };
    // A field of variable length. The table gives only its place and first version; its bytes come
    // from FieldValues::raw under the same name, which is why CharaDefaults and CharaSamples fill
    // in an entry for each of these.
    auto raw = [&f](const char* szName, int nFrom) { f.push_back({szName, 'r', nFrom, 0, 0, 0}); };

    num("no", 0, 0, 5);
    // Allies and enemies have opposite defaults here, and the sample is the reverse of the
    // default. A value that was skipped and a value that was read therefore never look alike.
    num("randomName", 0, bAlly ? 1 : 0, bAlly ? 0 : 1);
    num("randomNameSet", 88, 0, 3);
    num("side", 0, bAlly ? 0 : 1, bAlly ? 1 : 0);
    num("leader", 0, 0, 1);
    num("class", 0, 1, 4);
    num("level", 0, 1, 12);
    num("lvCap", 0, 0, 30);
    num("exp", 0, 0, 55);
    nine("init", 0, 100);
    nine("final", 0, 200);
    nine("base", 0, 300);
    nine("cap", 0, 400);
    nine("carry", 0, 10);
    nine("saved", 73, 20);
    nine("grows", 0, 30);
    num("randomGrowth", 0, bAlly ? 1 : 0, bAlly ? 0 : 1);
    num("randomSense", 214, 0, 1);
    num("randomSkill", 0, bAlly ? 1 : 0, bAlly ? 0 : 1);
    // A negative sample, so that the sign has to survive reading and writing.
    num("growthTime", 70, 0, -7);
    num("stamp", 232, 0, 262);
    // Parameters: number, value, current. The samples keep current = value
    // for the battle parameters, as a held-skill-free unit has them.
    for (int k = 0; k < 9; ++k) {
        // Entries 0 and 1 have a current value below their value (450 of 500, 30 of 60). From
        // entry 2 on both are equal: 120 for k = 2, up to 180 for k = 8.
        const double dValue = k == 0 ? 500 : k == 1 ? 60 : 100 + 10 * k;
        const double dCurrent = k == 0 ? 450 : k == 1 ? 30 : dValue;
        // A new unit numbers its parameters 0 to 8 in order, while the samples run backwards from
        // 8 to 0. A reader that ignored the stored number and used the position instead would
        // fail.
        f.push_back({KeepName("paramNo" + std::to_string(k)), 'i', 4, 0, static_cast<double>(k), 8.0 - k});
        f.push_back({KeepName("paramValue" + std::to_string(k)), 'i', 4, 0, 0, dValue});
        f.push_back({KeepName("paramCurrent" + std::to_string(k)), 'i', 4, 0, 0, dCurrent});
    }
    num("placed", 0, 0, 1);
    num("forcedPlace", 96, 0, 1);
    num("guest", 96, 0, 1);
    num("joinAfterClear", 96, 0, 1);
    num("acted", 0, 0, 1);
    num("defeated", 0, 0, 1);
    num("mapX", 0, 0, 11);
    num("mapY", 0, 0, 13);
    num("inGroup", 45, 0, 1);
    num("group", 0, 0, 17);
    num("hasId", 52, 0, 1);
    num("id", 52, 0, 999);
    num("aiTarget", 0, 0, 2);
    num("aiDestX", 0, 0, 3);
    num("aiDestY", 0, 0, 4);
    num("compat", 99, 0, 1);
    num("fixedExp", 34, 0, 1);
    num("fixedExpAmount", 34, 0, 777);
    // The default is 1, so a file older than version 86 has to leave 1 in place, while the sample
    // 0 has to be read as a real value.
    num("moneyVal", 86, 1, 0);
    num("money", 86, 0, 5000);
    num("mapSkillList", 0, 0, 1);
    num("mapSkillEntry", 0, 0, 2);
    num("battleSkillList", 0, 0, 3);
    num("battleSkillEntry", 0, 0, 4);
    num("quickSkillList", 0, 0, 5);
    num("quickSkillEntry", 0, 0, 6);
    // The two texts use characters outside ASCII, and the second one also a line break, so both
    // have to pass through the file unchanged.
    f.push_back({"name", 't', 0, 0, 0, 0, "勇者"});
    f.push_back({"text", 't', 0, 0, 0, 0, "説明\n二行目"});
    for (int k = 0; k < 9; ++k)
        raw(KeepName("curve" + std::to_string(k)), 0);
    for (int k = 0; k < 9; ++k)
        raw(KeepName("bonus" + std::to_string(k)), 69);
    raw("senses", 0);
    raw("classSenses", 231);
    raw("ownSenses", 231);
    raw("slots", 0);
    raw("reserve", 0);
    raw("learn", 0);
    if (bAlly) {
        num("word1", 0, 0, 8);
        num("word2", 0, 0, 9);
        num("registered", 0, 1, 0);
        num("hireAgain", 0, 1, 0);
        num("noRelease", 0, 0, 1);
        // Files before version 121 lack this value and must yield 1, not 0.
        // OlderAllyFilesAreBroughtUpToDate checks the same on a unit that held 0 before the read.
        num("regenerate", 121, 1, 0);
    } else {
        // Present in version 33 and gone from 34 on. The values are easy to spot in a dump: if the
        // loader did not step over them, they would turn up in the fields that follow.
        f.push_back({"dropped33a", 'i', 33, 34, 0, 0x33333333});
        f.push_back({"dropped33b", 'i', 33, 34, 0, 0x33333334});
        num("aiState", 51, 0, 3);
        f.push_back({"dropped44", 'i', 44, 45, 0, 0x44444444});
        num("training", 0, 0, 2);
        raw("moveAI", 0);
        raw("battleAI", 0);
    }
    return f;
}

const std::vector<StoredField>& CharaFields(KIND kind)
{
    // Each table is built once, on first use, and lives until the program ends, so callers may
    // keep the returned reference and the name pointers in it.
    static const std::vector<StoredField> ally = MakeCharaFields(KIND_ALLY);
    static const std::vector<StoredField> enemy = MakeCharaFields(KIND_ENEMY);
    return kind == KIND_ALLY ? ally : enemy;
}

// A slot entry: skill list, skill, uses, equipped, then its slot rules.
ByteBuilder AcqBytes(int32_t nList, int32_t nSkill, int32_t nUses, int32_t bEquip, int32_t bAny = 1,
                     int32_t bShowAll = 1, int32_t nEmptySymbol = 0, const std::vector<int32_t>& conds = {})
{
    // Seven numbers, then the list of conditions. The default arguments are the slot rules of a
    // new entry, so AcqBytes(1, 1, 0, 0) is a plain entry with rules 1, 1, 0 and no conditions.
    return ByteBuilder().Int(nList).Int(nSkill).Int(nUses).Int(bEquip).Int(bAny).Int(bShowAll).Int(nEmptySymbol).Append(
        IntVectorBytes(conds));
}

// A battle-AI entry as a file of nVersion holds it, without conditions.
ByteBuilder BattleAIBytes(int nVersion, int32_t nAction, int32_t nList, int32_t nSlot, int32_t nSkill,
                          int32_t nLevel, int32_t nValue, int32_t bIgnore)
{
    ByteBuilder b;
    b.Int(nAction).Int(nList).Int(nSlot).Int(nSkill).Int(nLevel).Int(nValue);
    // This value joined the layout in version 250. Writing it for an older version would shift the
    // condition count behind it by four bytes.
    if (nVersion >= 250)
        b.Int(bIgnore);
    // The closing 0 is the number of conditions.
    return b.Int(0);
}

// Every vector field empty; a new enemy of manual battle mode has one attack entry.
FieldValues CharaDefaults(KIND kind, int nBattleMode = 0)
{
    FieldValues v;
    // An empty vector is stored as its element count alone, so four zero bytes stand for each of
    // these fields, however deeply the vector is nested.
    for (const StoredField& fd : CharaFields(kind))
        if (fd.cType == 'r')
            v.raw[fd.szName] = ByteBuilder().Int(0);
    // The entry is in the layout of version 262, whichever version the record is built for later.
    // Its values are those of a new cBattleAI: skill 1, level 1 and value 10, the others 0.
    if (kind == KIND_ENEMY && nBattleMode == 0)
        v.raw["battleAI"] = ByteBuilder().Int(1).Append(BattleAIBytes(262, 0, 0, 0, 1, 1, 10, 0));
    return v;
}

// Sample contents of the vector fields as a file of nVersion holds them.
FieldValues CharaSampleVectors(int nVersion)
{
    FieldValues v;
    for (int k = 0; k < 9; ++k) {
        // Each table gets contents that depend on k (curve3 holds 3 and 53, bonus3 holds 73), so
        // tables stored in the wrong order are noticed.
        v.raw["curve" + std::to_string(k)] = IntVectorBytes({k, 50 + k});
        v.raw["bonus" + std::to_string(k)] = IntVectorBytes({70 + k});
    }
    v.raw["senses"] = ByteBuilder().Int(1).Append(IntVectorBytes({3, 4}));
    v.raw["classSenses"] = ByteBuilder().Int(1).Append(IntVectorBytes({1, 2}));
    // Two rows, the first one empty. An empty row still takes up its own count, and skipping it
    // would move the 5 into row 0.
    v.raw["ownSenses"] = ByteBuilder().Int(2).Append(IntVectorBytes({})).Append(IntVectorBytes({5}));
    // One skill list with one slot entry. The rules 0, 1, 5 and the condition 2 differ from the
    // defaults of AcqBytes, except for the second rule.
    v.raw["slots"] = ByteBuilder().Int(1).Int(1).Append(AcqBytes(0, 2, 3, 1, 0, 1, 5, {2}));
    // The first list is empty and the second has one entry, so the entry must come back as
    // m_vecReserve[1][0]; AllyFieldsAreWrittenInLayoutOrder looks it up there.
    v.raw["reserve"] = ByteBuilder().Int(2).Int(0).Int(1).Append(AcqBytes(1, 1, 0, 0));
    v.raw["learn"] = ByteBuilder().Int(1).Int(1).Int(2).Int(7);
    // Left empty, so the round trips do not depend on how movement rules were laid out in each
    // version. EnemyMovementRulesAreUpgradedAndFixed covers a stored rule.
    v.raw["moveAI"] = ByteBuilder().Int(0);
    v.raw["battleAI"] = ByteBuilder().Int(1).Append(BattleAIBytes(nVersion, 0, 3, 4, 5, 6, 7, 1));
    return v;
}

// Samples of the fields that a file of nVersion holds; the vectors it lacks keep their defaults.
FieldValues CharaSamples(KIND kind, int nVersion)
{
    // The result serves both as input for an old file and as the expected state after loading it.
    // That works because a field missing from nVersion falls back to its default when the record
    // is built again as version 262.
    FieldValues v = SamplesInVersion(CharaFields(kind), nVersion);
    FieldValues vectors = CharaSampleVectors(nVersion);
    FieldValues defaults = CharaDefaults(kind);
    // For example, classSenses starts at version 231: for version 230 it gets the empty default,
    // for 231 the sample row 1, 2.
    for (const StoredField& fd : CharaFields(kind))
        if (fd.cType == 'r')
            v.raw[fd.szName] = fd.InVersion(nVersion) ? vectors.raw[fd.szName] : defaults.raw[fd.szName];
    return v;
}

// ---------------------------------------------------------------------------
// Fixture: the tables the fix-ups read
// ---------------------------------------------------------------------------

class CharaTest : public ScratchProject
{
protected:
    // Leaves each test with empty tables and battle mode 0. With no classes the fix-ups of the
    // units are switched off, so a test that wants them has to fill ClassTable itself, directly or
    // through MakeTables.
    void SetUp() override
    {
        ScratchProject::SetUp();
        m_SavedSystem = System;
        // Setting a counter returns the one that was in place, which TearDown puts back. System is
        // a global as well, and is restored from a full copy so that a changed battle mode cannot
        // leak into another test.
        m_pfnSavedCounter = SetStageGroupCounter(nullptr);
        ClearTables();
        System.m_nBattleMode = 0;
    }
    void TearDown() override
    {
        ClearTables();
        System = m_SavedSystem;
        SetStageGroupCounter(m_pfnSavedCounter);
        ScratchProject::TearDown();
    }
    static void ClearTables()
    {
        ClassTable.clear();
        SkillListTable.clear();
        FriendTable.clear();
        EnemyTable.clear();
    }

    // Classes 0..2 with level caps 5, 5 and 0; skill lists 0 (two
    // categories, three skills, two slots) and 1 (one category, two skills,
    // one slot), both without reserve.
    static void MakeTables()
    {
        ClassTable.assign(3, cClass());
        ClassTable[0].m_nLvCap = 5;
        ClassTable[1].m_nLvCap = 5;
        ClassTable[2].m_nLvCap = 0;
        // List 1 keeps the single category that a new cSkillList brings; the lines below set only
        // what differs from that.
        SkillListTable.assign(2, cSkillList());
        SkillListTable[0].m_vecCateg.resize(2);
        SkillListTable[0].m_vecSkill.resize(3);
        SkillListTable[0].m_nFreeSlotNum = 2;
        SkillListTable[1].m_vecSkill.resize(2);
        SkillListTable[1].m_nFreeSlotNum = 1;
        for (cSkillList& list : SkillListTable) {
            // Set for both lists, so a test that wants a reserve switches m_bReserve on itself, as
            // AllyReserveIsRebuiltAtItsSizeKeepingParkedSkills does.
            list.m_nSlotType = 1;
            list.m_bReserve = 0;
        }
    }

    // Slot entries shaped like the skill lists of MakeTables.
    static void GiveSlots(cChara& unit)
    {
        // Two and one entries match the m_nFreeSlotNum values of the two lists. Keep both
        // functions in step: the tests below expect the slot counts to pass through the fix-up
        // unchanged.
        unit.m_vecAcqSkill.assign(2, {});
        unit.m_vecAcqSkill[0].resize(2);
        unit.m_vecAcqSkill[1].resize(1);
        unit.m_vecReserve.assign(2, {});
    }

    template <class T>
    static void SaveAndLoad(VECTOR_CLASS<T>& table, const char* szPath)
    {
        // A failed ASSERT leaves just this helper, not the calling test, so the caller must still
        // check the size of the table before indexing it. Clearing the table in between ensures
        // that what is found afterwards came from the file.
        ASSERT_TRUE(SaveTableFile(table, szPath));
        table.clear();
        ASSERT_TRUE(LoadTableFile(table, szPath));
    }

private:
    cSystem m_SavedSystem;
    STAGE_GROUP_COUNTER m_pfnSavedCounter = nullptr;
};

// ---------------------------------------------------------------------------
// New records
// ---------------------------------------------------------------------------

TEST_F(CharaTest, NewAllyTableFileHoldsTheDefaultsByteForByte)
{
    FriendTable.resize(1);
    ASSERT_TRUE(SaveTableFile(FriendTable, kFriendPath));
    EXPECT_EQ(Get(kFriendPath), TableFile(262, 1, BuildRecord(CharaFields(KIND_ALLY), 262, CharaDefaults(KIND_ALLY))));
}

// The battle mode decides whether a new enemy has an attack entry, so both modes are compared. The
// mode is set before cEnemy() is built because the constructor reads it.
TEST_F(CharaTest, NewEnemyTableFileHoldsTheDefaultsByteForByte)
{
    for (int nMode : {0, 1}) {
        System.m_nBattleMode = nMode;
        EnemyTable.assign(1, cEnemy());
        ASSERT_TRUE(SaveTableFile(EnemyTable, kEnemyPath));
        EXPECT_EQ(Get(kEnemyPath),
                  TableFile(262, 1, BuildRecord(CharaFields(KIND_ENEMY), 262, CharaDefaults(KIND_ENEMY, nMode))))
            << "battle mode " << nMode;
    }

    // The same, spelt out for manual battle mode.
    System.m_nBattleMode = 0;
    // Written without CharaFields, so a mistake in the field table cannot hide itself here. The
    // blocks follow the same order: 9 numbers, 63, 5, 27 for the parameters, 18, 2, and so on. A
    // field added to the layout has to be added here too.
    ByteBuilder b;
    b.Int(0).Int(0).Int(0).Int(1).Int(0).Int(1).Int(1).Int(0).Int(0);  // no .. experience
    b.Ints(7 * 9, 0);                                                   // the seven nine-element arrays
    b.Ints(5, 0);                                                       // random switches, timing, stamp
    for (int k = 0; k < 9; ++k)
        b.Int(k).Int(0).Int(0);
    b.Ints(18, 0);                                  // placed .. experience amount
    b.Int(1).Int(0);                                // money variable 1
    b.Ints(6, 0).Text("").Text("").Ints(18, 0);     // last skills, texts, growth tables
    b.Ints(6, 0);                                   // senses, slots, reserve, to learn
    b.Int(0).Int(0).Int(0);                         // AI state, training, movement AI
    b.Int(1).Int(0).Int(0).Int(0).Int(1).Int(1).Int(10).Int(0).Int(0);  // one attack entry
    // Built after the mode was set back to 0; the loop above ended with mode 1, under which the
    // attack entry would be missing.
    cEnemy enemy;
    ASSERT_TRUE(enemy.SaveFile("enemy.dat"));
    EXPECT_EQ(Get("enemy.dat"), VersionedFile(262, b));
}

TEST_F(CharaTest, NewSmallRecordsHoldTheirDefaults)
{
    // The three small records are saved on their own, so each file is a version header followed by
    // just the few numbers of that record.
    cAcqSkill acq;
    ASSERT_TRUE(acq.SaveFile("acq.dat"));
    // Empty; the slot accepts every category and shows all symbols.
    EXPECT_EQ(Get("acq.dat"), VersionedFile(262, AcqBytes(0, 0, 0, 0, 1, 1, 0, {})));

    cLearnSkill learn;
    ASSERT_TRUE(learn.SaveFile("learn.dat"));
    EXPECT_EQ(Get("learn.dat"), VersionedFile(262, ByteBuilder().Int(0).Int(1).Int(0)));

    cParam param;
    ASSERT_TRUE(param.SaveFile("param.dat"));
    EXPECT_EQ(Get("param.dat"), VersionedFile(262, ByteBuilder().Int(0).Int(0).Int(0)));

    // The base record alone is all reset values.
    cChara chara;
    // New allies and enemies start with class 1 and parameter numbers 0 to 8. The plain base
    // record has 0 in both places, so those values are set by the derived records and not by
    // cChara.
    EXPECT_EQ(chara.m_nClass, 0);
    EXPECT_EQ(chara.m_Param[8].m_nNo, 0);
}

// Relies on the empty class table: with classes present, loading or saving would correct sample
// values such as class 4 or level 12, and the bytes would no longer match.
TEST_F(CharaTest, AllyFieldsAreWrittenInLayoutOrder)
{
    // A record whose every field differs, read from a current file, writes
    // the same bytes back.
    const std::string szFile = TableFile(262, 1, BuildRecord(CharaFields(KIND_ALLY), 262, CharaSamples(KIND_ALLY, 262)));
    Put(kFriendPath, szFile);
    ASSERT_TRUE(LoadTableFile(FriendTable, kFriendPath));
    // The byte comparison alone would pass if reading and writing had the same two fields swapped.
    // These spot checks tie some stored values to their members.
    EXPECT_EQ(FriendTable[0].m_szName, "勇者");
    EXPECT_EQ(FriendTable[0].m_nGrowthTime, -7);
    EXPECT_EQ(FriendTable[0].m_vecReserve[1][0].m_nSkillList, 1);
    EXPECT_EQ(FriendTable[0].m_nMoney, 5000);
    EXPECT_EQ(FriendTable[0].m_bRegenerate, 0);
    ASSERT_TRUE(SaveTableFile(FriendTable, "again.dat"));
    EXPECT_EQ(Get("again.dat"), szFile);
}

// A unit owns its vectors: a copy shares nothing with its source.
TEST_F(CharaTest, CopyOwnsEveryNestedVector)
{
    // Changes the copy at three depths (a slot entry inside a list, a number inside a growth
    // table, a movement rule) and then looks at the source. If a nested vector were shared, the
    // change would show through.
    cEnemy enemy;
    GiveSlots(enemy);
    enemy.m_vecAcqSkill[0][1].m_nSkill = 2;
    enemy.m_vecCurveGrowth[3] = {1, 2};
    enemy.m_vecMoveAI.resize(1);
    // Built first and assigned afterwards, so this goes through the assignment operator. The copy
    // constructor is a separate path and is checked at the end.
    cEnemy copy;
    copy = enemy;
    ASSERT_TRUE(cSerial::IsEqual(copy, enemy));
    copy.m_vecAcqSkill[0][1].m_nSkill = 1;
    copy.m_vecCurveGrowth[3][0] = 9;
    copy.m_vecMoveAI[0].m_nTarget = 4;
    EXPECT_EQ(enemy.m_vecAcqSkill[0][1].m_nSkill, 2);
    EXPECT_EQ(enemy.m_vecCurveGrowth[3][0], 1);
    EXPECT_EQ(enemy.m_vecMoveAI[0].m_nTarget, 0);

    cEnemy constructed(enemy);
    EXPECT_TRUE(cSerial::IsEqual(constructed, enemy));
}

// The attack entry is chosen when the enemy is built, according to the battle mode at that moment;
// SetDefaults reads the mode again. That is why the enemy made in mode 0 loses its entry when it
// is reset in mode 1.
TEST_F(CharaTest, NewEnemyHasOneAttackRuleOnlyInManualBattleMode)
{
    System.m_nBattleMode = 0;
    cEnemy manual;
    ASSERT_EQ(manual.m_vecBattleAI.size(), 1u);
    EXPECT_EQ(manual.m_vecBattleAI[0].m_nAction, 0);
    EXPECT_TRUE(cSerial::IsEqual(manual.m_vecBattleAI[0], cBattleAI()));
    System.m_nBattleMode = 1;
    EXPECT_TRUE(cEnemy().m_vecBattleAI.empty());
    // SetDefaults starts over from nothing.
    manual.m_vecMoveAI.resize(2);
    manual.SetDefaults();
    EXPECT_TRUE(manual.m_vecMoveAI.empty());
    EXPECT_TRUE(manual.m_vecBattleAI.empty());
}

// An index past its table gives an empty name and no failure. Skill 7 loses the skill name, list 3
// loses both names, and the level and the dash remain. A new cLearnSkill points at list 0, skill
// 1, hence the full text at first.
TEST_F(CharaTest, LearnSkillTextNamesLevelListAndSkill)
{
    SkillListTable.assign(1, cSkillList());
    SkillListTable[0].m_szName = "剣術";
    SkillListTable[0].m_vecSkill[1].m_szName = "斬撃";
    cLearnSkill learn;
    learn.m_nLevel = 5;
    EXPECT_EQ(learn.GetText(), "LV5 剣術-斬撃");
    learn.m_nSkill = 7;
    EXPECT_EQ(learn.GetText(), "LV5 剣術-");
    learn.m_nSkillList = 3;
    EXPECT_EQ(learn.GetText(), "LV5 -");
}

// ---------------------------------------------------------------------------
// Files of older versions
// ---------------------------------------------------------------------------

class CharaVersionTest : public CharaTest, public ::testing::WithParamInterface<int>
{
};

// What a version stores is read, the rest keeps its default (with an empty
// class table the fix-up leaves everything as read).
TEST_P(CharaVersionTest, AllyTableOfThisVersionReadsItsFields)
{
    // The sample of randomSkill is 0 for allies, so the upgrade that turns on the random sense
    // before version 214 stays out of this test; OlderAllyFilesAreBroughtUpToDate covers it.
    const int nVersion = GetParam();
    Put(kFriendPath, TableFile(nVersion, 1, BuildRecord(CharaFields(KIND_ALLY), nVersion, CharaSamples(KIND_ALLY, nVersion))));
    ASSERT_TRUE(LoadTableFile(FriendTable, kFriendPath));
    ASSERT_TRUE(SaveTableFile(FriendTable, "again.dat"));
    const FieldValues after = CharaSamples(KIND_ALLY, nVersion);
    EXPECT_EQ(Get("again.dat"), TableFile(262, 1, BuildRecord(CharaFields(KIND_ALLY), 262, after)));
}

// Enemies: version 33 carries two more values and version 44 one more; both
// are skipped. Training of files before 104 starts at 0.
TEST_P(CharaVersionTest, EnemyTableOfThisVersionReadsItsFields)
{
    // The enemy sample of randomSkill is 1, yet before version 214 the expected random sense stays
    // 0: that upgrade applies to allies and must not reach enemies.
    const int nVersion = GetParam();
    Put(kEnemyPath,
        TableFile(nVersion, 1, BuildRecord(CharaFields(KIND_ENEMY), nVersion, CharaSamples(KIND_ENEMY, nVersion))));
    ASSERT_TRUE(LoadTableFile(EnemyTable, kEnemyPath));
    ASSERT_TRUE(SaveTableFile(EnemyTable, "again.dat"));
    FieldValues after = CharaSamples(KIND_ENEMY, nVersion);
    // The rule is written back in the current layout. A file before 250 had no place for the last
    // value, so the 1 of the sample is lost there and 0 is expected.
    after.raw["battleAI"] = ByteBuilder().Int(1).Append(BattleAIBytes(262, 0, 3, 4, 5, 6, 7, nVersion >= 250 ? 1 : 0));
    // Training is stored in all versions, so the sample 2 really is in the old file. The loader
    // has to read it to stay in step and then discard it, which the field table cannot express.
    if (nVersion < 104)
        after.num["training"] = 0;
    EXPECT_EQ(Get("again.dat"), TableFile(262, 1, BuildRecord(CharaFields(KIND_ENEMY), 262, after)));
}

// Holds the versions on both sides of each layout change, such as 3 and 4, 68 and 69, or 249 and
// 250, and the single versions 33 and 44 with a neighbour on each side. When a field with a new
// first version joins the table, add that version and the one before it. The name of an instance
// ends in V33, for example.
INSTANTIATE_TEST_SUITE_P(Versions, CharaVersionTest,
                         ::testing::Values(1, 3, 4, 32, 33, 34, 43, 44, 45, 50, 51, 52, 68, 69, 70, 72, 73, 85, 86, 87,
                                           88, 95, 96, 98, 99, 103, 104, 120, 121, 213, 214, 230, 231, 232, 249, 250,
                                           261, 262),
                         [](const ::testing::TestParamInfo<int>& info) { return "V" + std::to_string(info.param); });

// Upgrades of older allies, seen on a record that held other values before the read.
TEST_F(CharaTest, OlderAllyFilesAreBroughtUpToDate)
{
    // The first four values go into the file, the last three are expected after loading. A file
    // value that the version has no field for plays no part: for version 213 the random sense
    // comes from the upgrade rule and not from nFileSense.
    struct Case { int nVersion; int32_t nRandomSkill, nFileSense, nFileRegen; int32_t nSense, nRegen, nStamp; };
    const Case cases[] = {
        {120, 0, 0, 0, 0, 1, 0},   // regenerate 1 before 121
        {121, 0, 0, 0, 0, 0, 0},
        {213, 1, 0, 0, 1, 0, 0},   // random skills on: random sense too
        {213, 0, 0, 0, 0, 0, 0},
        {213, 2, 0, 0, 0, 0, 0},   // only exactly 1
        {214, 1, 0, 0, 0, 0, 0},
        {231, 0, 0, 0, 0, 0, 0},   // stamp 0 before 232
        {232, 0, 0, 0, 0, 0, 262},
        {262, 1, 0, 0, 0, 0, 262},
    };
    for (const Case& c : cases) {
        FieldValues v = CharaDefaults(KIND_ALLY);
        v.num["randomSkill"] = c.nRandomSkill;
        v.num["randomSense"] = c.nFileSense;
        v.num["regenerate"] = c.nFileRegen;
        v.num["stamp"] = 262;
        Put("ally.dat", VersionedFile(c.nVersion, BuildRecord(CharaFields(KIND_ALLY), c.nVersion, v)));
        cFriend ally;
        // These start values are the opposite of what some cases expect. Version 120 has to turn
        // regenerate from 0 to 1, and version 231 has to turn the stamp from 262 to 0. A loader
        // that merely skipped the absent fields would leave the old values and fail.
        ally.m_bRandomSense = 0;
        ally.m_bRegenerate = 0;
        ally.m_nDataVersion = 262;
        ASSERT_TRUE(ally.LoadFile("ally.dat")) << c.nVersion;
        EXPECT_EQ(ally.m_bRandomSense, c.nSense) << c.nVersion << " random skills " << c.nRandomSkill;
        EXPECT_EQ(ally.m_bRegenerate, c.nRegen) << c.nVersion;
        EXPECT_EQ(ally.m_nDataVersion, c.nStamp) << c.nVersion;
    }
}

TEST_F(CharaTest, OlderEnemyFilesStartTrainingAtZero)
{
    struct Case { int nVersion; int32_t nStored, nLoaded; };
    // Version 103 stores 5 and yields 0, version 104 stores 5 and yields 5, so the change lies
    // exactly between them. Version 33 also carries the two dropped values.
    for (Case c : {Case{103, 5, 0}, Case{104, 5, 5}, Case{33, 1, 0}, Case{262, 2, 2}}) {
        FieldValues v = CharaDefaults(KIND_ENEMY);
        v.num["training"] = c.nStored;
        v.num["dropped33a"] = v.num["dropped33b"] = 77;
        Put("enemy.dat", VersionedFile(c.nVersion, BuildRecord(CharaFields(KIND_ENEMY), c.nVersion, v)));
        cEnemy enemy;
        ASSERT_TRUE(enemy.LoadFile("enemy.dat")) << c.nVersion;
        EXPECT_EQ(enemy.m_nTraining, c.nLoaded) << c.nVersion;
        // The battle rules come last in the record. Finding exactly one shows that the loader was
        // still at the right position after all fields before it, the dropped ones included.
        EXPECT_EQ(enemy.m_vecBattleAI.size(), 1u) << c.nVersion;
    }
}

// The movement rules inside an enemy are read with their own upgrades and fix-up.
TEST_F(CharaTest, EnemyMovementRulesAreUpgradedAndFixed)
{
    FieldValues v = CharaDefaults(KIND_ENEMY);
    // Version 47: area, target, action, skill list, skill, destination, then
    // the options of version 44 and the latched mark of 45.
    ByteBuilder rule;
    // Target 5 must come back as 7 and destination -1 as 0, while the pair 1 and 3 arrives
    // unchanged in m_bGValCond and m_nGVal. No classes are loaded here, so rules are corrected
    // even when the fix-up of the unit itself does nothing.
    rule.Int(0).Int(5).Int(1).Int(0).Int(0).Int(-1).Ints(7, 0).Int(1).Int(3).Ints(2, 0).Int(0);
    v.raw["moveAI"] = ByteBuilder().Int(1).Append(rule);
    Put("enemy.dat", VersionedFile(47, BuildRecord(CharaFields(KIND_ENEMY), 47, v)));
    cEnemy enemy;
    ASSERT_TRUE(enemy.LoadFile("enemy.dat"));
    ASSERT_EQ(enemy.m_vecMoveAI.size(), 1u);
    EXPECT_EQ(enemy.m_vecMoveAI[0].m_nTarget, 7);
    EXPECT_EQ(enemy.m_vecMoveAI[0].m_nDestination, 0);
    EXPECT_EQ(enemy.m_vecMoveAI[0].m_bGValCond, 1);
    EXPECT_EQ(enemy.m_vecMoveAI[0].m_nGVal, 3);
    EXPECT_EQ(enemy.m_vecMoveAI[0].m_bCondition, 1);
}

// ---------------------------------------------------------------------------
// The unit fix-ups
// ---------------------------------------------------------------------------

TEST_F(CharaTest, WithoutClassesTheFixUpChangesNothing)
{
    // A skill list is present, so it is the empty class table alone that stops the fix-up. The
    // list 4 to learn from and the menu list 6 lie past that one list and would otherwise be
    // corrected.
    SkillListTable.assign(1, cSkillList());
    cFriend ally;
    ally.m_nClass = 9, ally.m_nMoneyVal = 50, ally.m_nCompatiType = 50, ally.m_nLevel = 80, ally.m_nLvCap = 3;
    ally.m_vecCurveGrowth[0] = {1};
    ally.m_vecLearnSkill.resize(1);
    ally.m_vecLearnSkill[0].m_nSkillList = 4;
    ally.m_nMapSkillList = 6;
    const cFriend before = ally;
    ally.FixFriend();
    EXPECT_TRUE(cSerial::IsEqual(ally, before));
}

TEST_F(CharaTest, ClassPastTheClassTableIsReset)
{
    // Class 1 when the table holds it, else 0.
    struct Case { int nClasses; int32_t nStored, nFixed; };
    // With three classes the valid numbers are 0 to 2: 3 and -1 both become 1, while a stored 0 is
    // valid and stays. With a single class there is no class 1 to fall back on, so 1 becomes 0.
    const Case cases[] = {{3, 2, 2}, {3, 3, 1}, {3, -1, 1}, {3, 0, 0}, {2, 2, 1}, {1, 1, 0}, {1, 0, 0}};
    for (const Case& c : cases) {
        ClassTable.assign(static_cast<size_t>(c.nClasses), cClass());
        cFriend ally;
        ally.m_nClass = c.nStored;
        ally.FixFriend();
        EXPECT_EQ(ally.m_nClass, c.nFixed) << c.nClasses << " classes, stored " << c.nStored;
    }
}

TEST_F(CharaTest, MoneyVariableAndCompatibilityTypeStayInsideTheirTables)
{
    // Some class has to exist, or the fix-up would return before it looks at these two fields.
    ClassTable.assign(2, cClass());
    // Money variable 1 when the table holds it, else 0; compatibility type 0.
    struct Case { int nEntries; int32_t nStored, nMoneyVal, nCompat; };
    // One stored number goes into both fields, and both tables get the same size. For {5, 5, 1, 0}
    // the index 5 is past 0 to 4, so the money variable becomes 1 and the type 0. With empty
    // tables both end at 0, although there is no entry 0 either.
    const Case cases[] = {{2, 1, 1, 1}, {2, 2, 1, 0}, {2, -3, 1, 0}, {5, 4, 4, 4},
                          {5, 5, 1, 0}, {1, 1, 0, 0}, {0, 1, 0, 0}};
    for (const Case& c : cases) {
        Database.m_vecPtVal.resize(static_cast<size_t>(c.nEntries));
        Database.m_vecCompatiType.resize(static_cast<size_t>(c.nEntries));
        cEnemy enemy;
        enemy.m_nMoneyVal = c.nStored;
        enemy.m_nCompatiType = c.nStored;
        enemy.FixEnemy();
        EXPECT_EQ(enemy.m_nMoneyVal, c.nMoneyVal) << c.nEntries << " entries, stored " << c.nStored;
        EXPECT_EQ(enemy.m_nCompatiType, c.nCompat) << c.nEntries << " entries, stored " << c.nStored;
    }
}

TEST_F(CharaTest, LevelCapComesFromTheClassAndLimitsTheLevel)
{
    MakeTables();
    struct Case { int32_t nClass, nLevel, nCap, nLevelAfter; };
    // The stored cap of 40 is never kept. For class 1, level 12 is cut to the cap 5 and level 3
    // stays. Class 2 has a cap of 0, which is raised to 1, so level 4 drops to 1 as well.
    const Case cases[] = {{1, 12, 5, 5}, {1, 3, 5, 3}, {1, 5, 5, 5}, {2, 4, 1, 1}};
    for (const Case& c : cases) {
        cFriend ally;
        ally.m_nClass = c.nClass, ally.m_nLevel = c.nLevel, ally.m_nLvCap = 40;
        GiveSlots(ally);
        ally.FixFriend();
        EXPECT_EQ(ally.m_nLvCap, c.nCap) << c.nClass << " " << c.nLevel;
        EXPECT_EQ(ally.m_nLevel, c.nLevelAfter) << c.nClass << " " << c.nLevel;
    }
    // A negative cap is raised to 1 too, not just the 0 of the case above.
    ClassTable[2].m_nLvCap = -3;
    cFriend ally;
    ally.m_nClass = 2;
    ally.FixFriend();
    EXPECT_EQ(ally.m_nLvCap, 1);
}

TEST_F(CharaTest, GrowthTablesHoldOneEntryPerLevel)
{
    MakeTables();
    cEnemy enemy;
    GiveSlots(enemy);
    for (int k = 0; k < 9; ++k) {
        // Length 5 is the cap of class 1, the class of a new enemy, not the cap 0 that the enemy
        // itself starts with. The short curve is filled up with zeros at the end; the long bonus
        // table keeps its first five entries.
        enemy.m_vecCurveGrowth[k] = {10, 20, 30};
        enemy.m_vecBonusGrowth[k] = {1, 2, 3, 4, 5, 6, 7, 8};
    }
    enemy.FixEnemy();
    for (int k = 0; k < 9; ++k) {
        EXPECT_EQ(std::vector<int32_t>(enemy.m_vecCurveGrowth[k].begin(), enemy.m_vecCurveGrowth[k].end()),
                  (std::vector<int32_t>{10, 20, 30, 0, 0}));
        EXPECT_EQ(std::vector<int32_t>(enemy.m_vecBonusGrowth[k].begin(), enemy.m_vecBonusGrowth[k].end()),
                  (std::vector<int32_t>{1, 2, 3, 4, 5}));
    }
}

TEST_F(CharaTest, SensesFollowTheSkillListsAndTheirCategories)
{
    MakeTables();
    cFriend ally;
    GiveSlots(ally);
    // The table gets one row per skill list and one column per category, that is, rows of 2 and 1.
    // So {7} grows to {7, 0}, {8, 9, 10} shrinks to {8} and the third row goes. Values that still
    // have a place are kept; new places are 0.
    ally.m_vecSense = {{7}, {8, 9, 10}, {11}};
    ally.m_vecOwnSense = {{3, 4, 5}};
    ally.FixFriend();
    using Rows = std::vector<std::vector<int32_t>>;
    // Copies into plain vectors, which can be compared with the expected rows in one step.
    auto rows = [](const SENSE_TABLE& table) {
        Rows r;
        for (const auto& row : table)
            r.emplace_back(row.begin(), row.end());
        return r;
    };
    EXPECT_EQ(rows(ally.m_vecSense), (Rows{{7, 0}, {8}}));
    EXPECT_EQ(rows(ally.m_vecClassSense), (Rows{{0, 0}, {0}}));
    EXPECT_EQ(rows(ally.m_vecOwnSense), (Rows{{3, 4}, {0}}));
}

// A slot whose skill is gone stays, empty; a reserve entry whose skill is
// gone is removed, and so is a skill to learn that names no skill.
TEST_F(CharaTest, SkillsPastTheirListsAreDropped)
{
    MakeTables();
    cEnemy enemy;
    GiveSlots(enemy);
    // List 0 has skills 0 to 2 and list 1 has 0 and 1. Skill 2 therefore stays, 3 is just past the
    // end, and -1 checks the lower bound.
    enemy.m_vecAcqSkill[0][0].m_nSkill = 2;
    enemy.m_vecAcqSkill[0][1].m_nSkill = 3;
    enemy.m_vecAcqSkill[1][0].m_nSkill = -1;
    enemy.m_vecReserve[0].resize(3);
    // Entries to be removed stand on both sides of the valid one, so the skill 1 has to move from
    // index 1 to index 0. Removing while walking the vector must not skip an entry.
    enemy.m_vecReserve[0][0].m_nSkill = 3;
    enemy.m_vecReserve[0][1].m_nSkill = 1;
    enemy.m_vecReserve[0][2].m_nSkill = 7;
    enemy.m_vecReserve[1].resize(1);
    enemy.m_vecReserve[1][0].m_nSkill = 1;
    struct Learn { int32_t nList, nSkill; bool bKept; };
    // The same skill number can be valid in one list and not in another: 2 stays in list 0 and
    // goes in list 1. Entry {0, 0} is kept, since the check is on the range and 0 lies inside it.
    const Learn learns[] = {{0, 2, true}, {0, 3, false}, {1, 1, true}, {1, 2, false},
                            {2, 1, false}, {-1, 0, false}, {0, -1, false}, {0, 0, true}};
    for (const Learn& l : learns) {
        cLearnSkill learn;
        learn.m_nSkillList = l.nList, learn.m_nSkill = l.nSkill, learn.m_nLevel = 3;
        enemy.m_vecLearnSkill.push_back(learn);
    }
    // Saving runs the fix-up on the unit itself, so `enemy` is changed by this call. The loop
    // below checks it along with the loaded copy, and both must agree.
    ASSERT_TRUE(enemy.SaveFile("enemy.dat"));
    cEnemy loaded;
    ASSERT_TRUE(loaded.LoadFile("enemy.dat"));

    for (const cEnemy* lpUnit : {&enemy, &loaded}) {
        const cEnemy& u = *lpUnit;
        ASSERT_EQ(u.m_vecAcqSkill.size(), 2u);
        ASSERT_EQ(u.m_vecAcqSkill[0].size(), 2u);
        EXPECT_EQ(u.m_vecAcqSkill[0][0].m_nSkill, 2);
        EXPECT_EQ(u.m_vecAcqSkill[0][1].m_nSkill, 0);
        EXPECT_EQ(u.m_vecAcqSkill[1][0].m_nSkill, 0);
        ASSERT_EQ(u.m_vecReserve[0].size(), 1u);
        EXPECT_EQ(u.m_vecReserve[0][0].m_nSkill, 1);
        ASSERT_EQ(u.m_vecReserve[1].size(), 1u);
        std::vector<std::pair<int32_t, int32_t>> kept;
        for (const cLearnSkill& learn : u.m_vecLearnSkill)
            kept.emplace_back(learn.m_nSkillList, learn.m_nSkill);
        std::vector<std::pair<int32_t, int32_t>> expected;
        for (const Learn& l : learns)
            if (l.bKept)
                expected.emplace_back(l.nList, l.nSkill);
        EXPECT_EQ(kept, expected);
    }
}

// An ally's reserve of a list with a reserve is rebuilt at its size; the
// skills parked there and those held in the slots stay (every save and load
// runs this fix-up), a parked skill that left its list goes.
TEST_F(CharaTest, AllyReserveIsRebuiltAtItsSizeKeepingParkedSkills)
{
    MakeTables();
    SkillListTable[0].m_bReserve = 1;
    SkillListTable[0].m_nReserveNum = 2;
    cFriend ally;
    GiveSlots(ally);
    ally.m_vecAcqSkill[0][1].m_nSkill = 2;
    // Three entries holding 1, 0 and 9 become two holding 1 and 0: the list allows two, and it has
    // just three skills, so 9 names none of them.
    ally.m_vecReserve[0].resize(3);
    ally.m_vecReserve[0][0].m_nSkill = 1;
    ally.m_vecReserve[0][2].m_nSkill = 9;
    ally.m_vecReserve[1].resize(1);
    ally.m_vecReserve[1][0].m_nSkill = 1;
    ally.FixFriend();
    EXPECT_EQ(ally.m_vecAcqSkill[0][1].m_nSkill, 2);
    ASSERT_EQ(ally.m_vecReserve[0].size(), 2u);
    EXPECT_EQ(ally.m_vecReserve[0][0].m_nSkill, 1);
    EXPECT_EQ(ally.m_vecReserve[0][1].m_nSkill, 0);
    ASSERT_EQ(ally.m_vecReserve[1].size(), 1u);  // list 1 has no reserve: left alone
    EXPECT_EQ(ally.m_vecReserve[1][0].m_nSkill, 1);
}

// The last-chosen menu entries point into the slot entries (two lists of 2 and 1 entries).
TEST_F(CharaTest, LastChosenSkillsStayInsideTheSlots)
{
    MakeTables();
    struct Case { int32_t nList, nEntry, nListAfter, nEntryAfter; };
    // The list is corrected first and the entry is then checked against the corrected list. So {2,
    // 1} becomes {0, 1}, because list 0 has an entry 1, while {1, 1} becomes {1, 0}, because list
    // 1 has a single entry.
    const Case cases[] = {{1, 0, 1, 0}, {1, 1, 1, 0}, {0, 1, 0, 1}, {0, 2, 0, 0},
                          {2, 0, 0, 0}, {2, 1, 0, 1}, {-1, 5, 0, 0}};
    for (const Case& c : cases) {
        cFriend ally;
        GiveSlots(ally);
        // All three menus get the same pair, so one table of cases covers them and a menu left out
        // of the fix-up is noticed.
        ally.m_nMapSkillList = ally.m_nBattleSkillList = ally.m_nQuickSkillList = c.nList;
        ally.m_nMapSkillEntry = ally.m_nBattleSkillEntry = ally.m_nQuickSkillEntry = c.nEntry;
        ally.FixFriend();
        for (auto [nList, nEntry] : {std::pair{ally.m_nMapSkillList, ally.m_nMapSkillEntry},
                                     std::pair{ally.m_nBattleSkillList, ally.m_nBattleSkillEntry},
                                     std::pair{ally.m_nQuickSkillList, ally.m_nQuickSkillEntry}}) {
            EXPECT_EQ(nList, c.nListAfter) << c.nList << " " << c.nEntry;
            EXPECT_EQ(nEntry, c.nEntryAfter) << c.nList << " " << c.nEntry;
        }
    }
}

// With no skill list there are no slots: the entries become 0 without a bad access.
TEST_F(CharaTest, LastChosenSkillsWithoutSkillListsBecomeZero)
{
    // Classes are needed for the fix-up to run; the skill lists stay empty, and so do the slots of
    // the unit.
    ClassTable.assign(2, cClass());
    cFriend ally;
    ally.m_nMapSkillList = 1, ally.m_nMapSkillEntry = 2;
    ally.m_nQuickSkillList = 0, ally.m_nQuickSkillEntry = 1;
    ally.FixFriend();
    EXPECT_EQ(ally.m_nMapSkillList, 0);
    EXPECT_EQ(ally.m_nMapSkillEntry, 0);
    EXPECT_EQ(ally.m_nQuickSkillEntry, 0);
    // Zeros alone would not tell whether an empty table was indexed on the way, so the report file
    // is searched as well.
    EXPECT_EQ(Get("Report_Test.txt").find("err V"), std::string::npos);
}

TEST_F(CharaTest, EnemyBattleRulesNameExistingSkills)
{
    MakeTables();
    cEnemy enemy;
    GiveSlots(enemy);
    struct Case { int32_t nAction, nList, nSkill, nListAfter, nSkillAfter; };
    // Actions 1 and 2 have their skill checked; action 0 keeps even list 5 and skill 9 as they
    // are. The list is settled before the skill: {2, 5, 2} moves to list 0, where skill 2 exists
    // and stays, while {2, 5, 3} finds no skill 3 there and ends at 0.
    const Case cases[] = {{1, 1, 1, 1, 1}, {1, 1, 2, 1, 0}, {2, 5, 2, 0, 2}, {2, 5, 3, 0, 0}, {0, 5, 9, 5, 9}};
    // A new enemy in battle mode 0 already has one attack entry. Without this call the rules would
    // be one place off from the cases.
    enemy.m_vecBattleAI.clear();
    for (const Case& c : cases) {
        cBattleAI ai;
        ai.m_nAction = c.nAction, ai.m_nSkillList = c.nList, ai.m_nSkill = c.nSkill;
        enemy.m_vecBattleAI.push_back(ai);
    }
    EnemyTable.assign(1, enemy);
    SaveAndLoad(EnemyTable, kEnemyPath);
    // Stops the test if saving or loading failed inside the helper, before the loop indexes the
    // rules.
    ASSERT_EQ(EnemyTable[0].m_vecBattleAI.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(EnemyTable[0].m_vecBattleAI[i].m_nSkillList, cases[i].nListAfter) << i;
        EXPECT_EQ(EnemyTable[0].m_vecBattleAI[i].m_nSkill, cases[i].nSkillAfter) << i;
    }
}

// Load and Save both run the fix-up: a stored file never holds a bad class.
TEST_F(CharaTest, LoadAndSaveRunTheFixUp)
{
    ClassTable.assign(3, cClass());
    FriendTable.assign(1, cFriend());
    FriendTable[0].m_nClass = 9;
    // The first half checks saving alone: class 9 must already be 1 in the file, because the load
    // below runs without classes and cannot correct it.
    ASSERT_TRUE(SaveTableFile(FriendTable, kFriendPath));
    ClassTable.clear();  // nothing is fixed while reading back
    FriendTable.clear();
    ASSERT_TRUE(LoadTableFile(FriendTable, kFriendPath));
    EXPECT_EQ(FriendTable[0].m_nClass, 1);

    // The second half checks loading alone. The bytes are built directly, so class 7 reaches the
    // file without passing through the fix-up of a save.
    FieldValues v = CharaDefaults(KIND_ALLY);
    v.num["class"] = 7;
    Put(kFriendPath, TableFile(262, 1, BuildRecord(CharaFields(KIND_ALLY), 262, v)));
    ClassTable.assign(2, cClass());
    ASSERT_TRUE(LoadTableFile(FriendTable, kFriendPath));
    EXPECT_EQ(FriendTable[0].m_nClass, 1);
}

// ---------------------------------------------------------------------------
// Damaged files
// ---------------------------------------------------------------------------

TEST_F(CharaTest, DamagedOrNewerUnitTablesAreRefusedAndTheTablesKept)
{
    // The records themselves are valid and of the current layout, so each case fails for the one
    // reason it names. In the last one nothing but the version number in front differs.
    const ByteBuilder ally = BuildRecord(CharaFields(KIND_ALLY), 262, CharaSamples(KIND_ALLY, 262));
    const ByteBuilder enemy = BuildRecord(CharaFields(KIND_ENEMY), 262, CharaSamples(KIND_ENEMY, 262));
    const std::string szAlly = TableFile(262, 1, ally);
    const std::string szEnemy = TableFile(262, 1, enemy);
    struct Case { const char* szWhat; std::string szFriend, szEnemy; };
    const Case cases[] = {
        {"last byte missing", szAlly.substr(0, szAlly.size() - 1), szEnemy.substr(0, szEnemy.size() - 1)},
        {"cut in the middle", szAlly.substr(0, szAlly.size() / 2), szEnemy.substr(0, szEnemy.size() / 2)},
        {"count above the records", TableFile(262, 2, ally), TableFile(262, 2, enemy)},
        {"newer version", TableFile(263, 1, ally), TableFile(263, 1, enemy)},
    };
    for (const Case& c : cases) {
        // Both tables hold two units beforehand, the files at most one complete record. In the
        // case with count 2 a half-replaced table could still have size 2, so the name of the
        // second unit is compared too.
        FriendTable.assign(2, cFriend());
        EnemyTable.assign(2, cEnemy());
        FriendTable[1].m_szName = "残る";
        EnemyTable[1].m_szName = "残る";
        Put(kFriendPath, c.szFriend);
        Put(kEnemyPath, c.szEnemy);
        EXPECT_FALSE(LoadTableFile(FriendTable, kFriendPath)) << c.szWhat;
        EXPECT_FALSE(LoadTableFile(EnemyTable, kEnemyPath)) << c.szWhat;
        ASSERT_EQ(FriendTable.size(), 2u);
        ASSERT_EQ(EnemyTable.size(), 2u);
        EXPECT_EQ(FriendTable[1].m_szName, "残る") << c.szWhat;
        EXPECT_EQ(EnemyTable[1].m_szName, "残る") << c.szWhat;
    }
}

}  // namespace

}  // namespace chara_test
