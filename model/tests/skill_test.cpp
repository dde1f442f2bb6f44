// Tests of skill lists, skills, categories and menu words: stored bytes, defaults, upgrades of older files, fix-ups, damaged files.
#include "model/Skill.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "foundation/DataFile.h"
#include "model/System.h"
#include "model/tests/DbTestSupport.h"
#include "model/tests/StoredFieldTable.h"

namespace skill_test {

namespace {

// ---------------------------------------------------------------------------
// The stored fields, written down from the record layouts
// ---------------------------------------------------------------------------

const std::vector<StoredField>& SkillFields()
{
    // Rows stand in the order of the stored bytes. After the name come the type (i int, d double,
    // b byte, h short, t text), the first version that stores the field, the version from which it
    // is gone (0 for none), the default, the sample and the text sample. So scale is absent below
    // 36, defaults to 200 and is written as 1044 in sample files, while soundFile exists only
    // below 5. The sample of kind must not be 8: a load below 261 turns 8 into 9, and the expected
    // values do not allow for that.
    static const std::vector<StoredField> fields = {
        {"word1", 'i', 0, 0, 0, 1001},
        {"no", 'i', 0, 0, 0, 1002},
        {"notUsed", 'i', 109, 0, 0, 1003},
        {"price", 'i', 0, 0, 0, 1004},
        {"stockMax", 'i', 0, 0, 99, 1005},
        {"resource", 'i', 0, 0, 0, 1006},
        {"sp", 'i', 0, 0, 0, 1007},
        {"useLimit", 'i', 0, 0, 50, 1008},
        {"unlimited", 'i', 0, 0, 0, 1009},
        {"vanish", 'i', 0, 0, 1, 1010},
        {"categ", 'i', 0, 0, 0, 1011},
        {"needSense", 'i', 0, 0, 1, 1012},
        {"learnClass", 'i', 0, 0, 0, 1013},
        {"cannotForget", 'i', 30, 0, 0, 1014},
        {"kind", 'i', 0, 0, 0, 5},
        {"mapSkill", 'i', 0, 0, 0, 1016},
        {"mapStock", 'i', 0, 0, 0, 1017},
        {"battleSkill", 'i', 0, 0, 1, 1018},
        {"battleQuick", 'i', 0, 0, 0, 1019},
        {"battleStock", 'i', 0, 0, 0, 1020},
        {"target", 'i', 0, 0, 0, 1021},
        {"weaponKind", 'i', 261, 0, 0, 1022},
        {"compat", 'i', 99, 0, 0, 1},  // within the two default compatibility types
        {"weaponCompat", 'i', 99, 0, 0, 1024},
        {"elem", 'i', 0, 0, 0, 1},  // within the two attributes
        {"elemValue", 'i', 18, 0, 0, -1026},
        {"weaponElem", 'i', 18, 0, 0, 1027},
        {"hit", 'i', 0, 0, 100, 1028},
        {"weaponHit", 'i', 17, 0, 0, 1029},
        {"effectValue", 'i', 0, 0, 0, -1030},
        {"damage", 'i', 79, 0, 100, 1031},
        {"critical", 'i', 0, 0, 0, 1032},
        {"addWeaponCritical", 'i', 0, 0, 0, 1033},
        {"noParamEffect", 'i', 0, 0, 0, 1034},
        {"A0", 'i', 0, 0, 0, 2000}, {"A1", 'i', 0, 0, 0, 2001}, {"A2", 'i', 0, 0, 0, 2002},
        {"A3", 'i', 0, 0, 0, 2003}, {"A4", 'i', 0, 0, 0, 2004}, {"A5", 'i', 0, 0, 0, 2005},
        {"A6", 'i', 0, 0, 0, 2006}, {"A7", 'i', 0, 0, 0, 2007}, {"A8", 'i', 0, 0, 0, 2008},
        {"aPercent", 'i', 0, 0, 0, 1035},
        {"B0", 'i', 80, 0, 0, 3000}, {"B1", 'i', 80, 0, 0, 3001}, {"B2", 'i', 80, 0, 0, 3002},
        {"B3", 'i', 80, 0, 0, 3003}, {"B4", 'i', 80, 0, 0, 3004}, {"B5", 'i', 80, 0, 0, 3005},
        {"B6", 'i', 80, 0, 0, 3006}, {"B7", 'i', 80, 0, 0, 3007}, {"B8", 'i', 80, 0, 0, 3008},
        {"bPercent", 'i', 80, 0, 0, 1036},
        {"special", 'i', 0, 0, 0, 1037},
        {"specialValue", 'i', 0, 0, 0, 1038},
        {"sortOn", 'i', 102, 0, 0, 1039},
        {"sortNo", 'd', 102, 0, 0.0, 12.34},
        {"weaponEffect", 'i', 17, 0, 0, 1040},
        {"effectGraphic", 'i', 0, 0, 1, 1041},
        {"charaAnim", 'i', 14, 0, 1, 1042},
        {"effectAnim", 'i', 14, 0, 1, 1043},
        {"scale", 'i', 36, 0, 200, 1044},
        {"alpha", 'b', 0, 0, 255, 77},
        {"hue", 'h', 38, 0, 0, 300},
        {"saturation", 'h', 38, 0, 0, -200},
        {"brightness", 'h', 38, 0, 0, -100},
        {"dropped39", 'i', 0, 39, 0, 0x5A5A5A5A},
        {"learnRate", 'i', 0, 0, 0, 1045},
        {"learnRateSenseOld", 'i', 0, 0, 0, 1046},
        {"learnRateSense", 'd', 122, 0, 0.0, 3.5},
        {"learnLvMin", 'i', 0, 0, 0, 1047},
        {"learnLvMax", 'i', 0, 0, 0, 1048},
        {"word2", 'i', 0, 0, 0, 1049},
        {"learnLvSense", 'd', 0, 0, 0.0, 0.25},
        {"rankMin", 'i', 103, 0, 0, 1050},
        {"rankMax", 'i', 103, 0, 0, 1051},
        {"rarity", 'i', 103, 0, 0, 1052},
        {"name", 't', 0, 0, 0, 0, "炎の剣"},
        {"text", 't', 0, 0, 0, 0, "説明\r\n二行目"},
        {"sound", 'i', 5, 0, 1, 1053},
        {"soundFile", 't', 0, 5, 0, 0, "old.wav"},
        {"memo", 't', 0, 0, 0, 0, "メモ"},
    };
    return fields;
}

// The skill-list fields up to the vectors; the vectors are given as bytes per use.
const std::vector<StoredField>& ListFields()
{
    // Rows of type r have no usable default here, so a caller has to supply their bytes under the
    // same name in FieldValues::raw. The place of no and name at the front also matters to the
    // damage cases, which patch the length of the name at a fixed offset.
    static const std::vector<StoredField> fields = {
        {"no", 'i', 0, 0, 0, 11},
        {"name", 't', 0, 0, 0, 0, "剣術"},
        {"slotType", 'i', 0, 0, 1, 2},
        {"freeSlot", 'i', 0, 0, 200, 13},
        {"reserve", 'i', 0, 0, 1, 14},
        {"reserveNum", 'i', 0, 0, 200, 15},
        {"showSP", 'i', 0, 0, 1, 16},
        {"senseOnSymbol", 'i', 0, 0, 0, 17},
        {"senseInStatus", 'i', 0, 0, 0, 18},
        {"word", 't', 0, 0, 0, 0, "技"},
        {"word1", 'i', 70, 0, 0, 19},
        {"sameKind", 'i', 7, 0, 1, 20},
        {"restoreUses", 'i', 6, 0, 1, 21},
        {"stockAsLearn", 'i', 82, 0, 1, 22},
        {"tradeVal", 'i', 0, 0, 1, 23},
        {"forgetOnDeath", 'i', 19, 0, 0, 24},
        {"forgetOnRelease", 'i', 19, 0, 0, 25},
        {"testLearnAll", 'i', 41, 0, 0, 26},
        {"testObtainAll", 'i', 41, 0, 0, 27},
        {"forgetToStock", 'i', 0, 0, 0, 28},
        {"confirmLearn", 'i', 0, 0, 1, 29},
        {"confirmForget", 'i', 0, 0, 1, 30},
        {"slots", 'r', 0, 0, 0, 0},
        {"categs", 'r', 0, 0, 0, 0},
        {"scenes", 'r', 0, 0, 0, 0},
        {"orgMenu", 'r', 0, 0, 0, 0},
        {"learnCmd", 'r', 0, 0, 0, 0},
        {"sellCmd", 'r', 56, 0, 0, 0},
        {"forgetCmd", 'r', 0, 0, 0, 0},
        {"skills", 'r', 0, 0, 0, 0},
    };
    return fields;
}

// Shift-JIS of "スキル", the default display word.
const char* const kSkillWordSjis = "\x83\x58\x83\x4c\x83\x8b";

// A menu: count, then each word with its enabled flag.
ByteBuilder CmdVector(const std::vector<std::string>& words, const std::vector<int32_t>& enabled = {})
{
    ByteBuilder b;
    b.Int(static_cast<int32_t>(words.size()));
    // Words past the end of the enabled list get the flag 1. With words a, b and enabled {0} the
    // bytes are: count 2, a with 0, b with 1.
    for (size_t i = 0; i < words.size(); ++i)
        b.Text(words[i]).Int(i < enabled.size() ? enabled[i] : 1);
    return b;
}

// Below 70 the record has no rate and dRate is ignored. From 70 to 121 the rate is stored, but a
// load replaces it with 1.0, so a caller that builds expected bytes from such a file has to pass
// 1.0 and not the stored rate.
ByteBuilder CategBytes(int nVersion, int32_t nSymbol, const std::string& szName, double dRate)
{
    ByteBuilder b;
    b.Int(nSymbol).Text(szName);
    if (nVersion >= 70)
        b.Double(dRate);
    return b;
}

// With no values given, each field that nVersion stores takes the default of its row. The bytes
// therefore get shorter for versions that lack some fields, and a skill embedded in a list must be
// built with the same version as the list.
ByteBuilder DefaultSkillBytes(int nVersion = 262)
{
    return BuildRecord(SkillFields(), nVersion, FieldValues());
}

// The vectors of a new skill list, as a file of nVersion holds them.
FieldValues DefaultListValues(int nVersion = 262)
{
    // Only the display word and the vectors are set here, as the other fields have their defaults
    // in ListFields. The sell question is filled in for old versions too; its row starts at 56, so
    // BuildRecord leaves it out below that.
    FieldValues v;
    v.text["word"] = kSkillWordSjis;
    // The arguments of SlotBytes are the any-category flag, a value that stays 1 throughout these
    // tests, the empty symbol and the categories of the conditions. A new slot takes any category
    // and has no conditions.
    v.raw["slots"] = ByteBuilder().Int(1).Append(SlotBytes(1, 1, 0, {}));
    v.raw["categs"] = ByteBuilder().Int(1).Append(CategBytes(nVersion, 0, "", 1.0));
    // Eleven entries go in for old versions as well. That still gives eleven ones after a load
    // below 77: the vector is cut to ten and a 1 is inserted at index 2.
    v.raw["scenes"] = IntVectorBytes(std::vector<int32_t>(11, 1));
    v.raw["orgMenu"] = CmdVector({"覚える", "リザーブ", "装備", "復元", "売る", "忘れる", "戻る"});
    v.raw["learnCmd"] = CmdVector({"習得する", "やっぱりやめる"});
    v.raw["sellCmd"] = CmdVector({"売る", "やっぱりやめる"});
    v.raw["forgetCmd"] = CmdVector({"忘れる", "やっぱりやめる"});
    // The empty skill 0 and the first real skill have identical bytes in a new list, since both
    // still hold nothing but defaults.
    v.raw["skills"] = ByteBuilder().Int(2).Append(DefaultSkillBytes(nVersion)).Append(DefaultSkillBytes(nVersion));
    return v;
}

// Every member of a skill set to its sample value, by hand.
void SetSkillSamples(cSkill& s)
{
    // These values repeat the sample column of SkillFields. The two must be changed together, or
    // the layout test fails. The rows soundFile and dropped39 have no member here, because a file
    // of version 262 does not hold them.
    s.m_nWord1 = 1001, s.m_nNo = 1002, s.m_bNotUsed = 1003, s.m_nPrice = 1004, s.m_nStockMax = 1005;
    s.m_nResourceType = 1006, s.m_nSP = 1007, s.m_nUseLimit = 1008, s.m_bUnlimited = 1009;
    s.m_bVanishFromStock = 1010, s.m_nCateg = 1011, s.m_nNeedSense = 1012, s.m_nLearnClass = 1013;
    s.m_bCannotForget = 1014, s.m_nKind = 5, s.m_bMapSkill = 1016, s.m_bMapStock = 1017;
    s.m_bBattleSkill = 1018, s.m_bBattleQuick = 1019, s.m_bBattleStock = 1020, s.m_nTarget = 1021;
    // The compatibility type and the attribute have to be valid indexes, since SaveFile resets a
    // value outside its table to 0 and the written bytes would then differ from the samples. Index
    // 1 is valid with the two attributes that SetUp provides.
    s.m_nWeaponKind = 1022, s.m_nCompatiType = 1, s.m_bWeaponCompati = 1024, s.m_nElem = 1;
    s.m_nElemValue = -1026, s.m_bWeaponElem = 1027, s.m_nHitRate = 1028, s.m_bWeaponHitRate = 1029;
    s.m_nEffectValue = -1030, s.m_nDamageRate = 1031, s.m_nCritical = 1032, s.m_bAddWeaponCritical = 1033;
    s.m_bNoParamEffect = 1034;
    // The index is part of the value, so A3 is 2003 and B3 is 3003. Two swapped elements, or the A
    // and B arrays written in the wrong order, show up as different bytes.
    for (int i = 0; i < 9; ++i) {
        s.m_anSubEffectA[i] = 2000 + i;
        s.m_anSubEffectB[i] = 3000 + i;
    }
    s.m_bSubAPercent = 1035, s.m_bSubBPercent = 1036, s.m_nSpecialEffect = 1037, s.m_nSpecialValue = 1038;
    s.m_bSortNoOn = 1039, s.m_dSortNo = 12.34, s.m_bWeaponEffect = 1040, s.m_nEffectGraphic = 1041;
    s.m_nCharaAnim = 1042, s.m_nEffectAnim = 1043, s.m_nScale = 1044, s.m_byAlpha = 77;
    s.m_sHue = 300, s.m_sSaturation = -200, s.m_sBrightness = -100;
    s.m_nLearnRate = 1045, s.m_nLearnRateSense_Old = 1046, s.m_dLearnRateSense = 3.5;
    s.m_nLearnLvMin = 1047, s.m_nLearnLvMax = 1048, s.m_nWord2 = 1049, s.m_dLearnLvSense = 0.25;
    s.m_nRankMin = 1050, s.m_nRankMax = 1051, s.m_nRarity = 1052;
    s.m_szName = "炎の剣", s.m_szText = "説明\r\n二行目", s.m_nSound = 1053, s.m_szMemo = "メモ";
}

// What a skill holds after reading a file of nVersion made of sample
// values: the samples that version stores, defaults elsewhere, and the upgrades.
FieldValues SkillAfterLoad(int nVersion, const FieldValues& extra = {})
{
    // Fields the version does not store are left out of the values, and BuildRecord later fills
    // them with defaults. A version 35 file thus gives scale 200 instead of 1044, which is also
    // what the upgrade rule for scale yields.
    FieldValues v = SamplesInVersion(SkillFields(), nVersion);
    if (nVersion < 122)
        v.num["learnRateSense"] = 1046;  // the old integer field
    // Applied last, so these numbers win over both the samples and the upgrade above. Only numbers
    // are taken from extra; its texts and raw bytes are ignored.
    for (const auto& [name, d] : extra.num)
        v.num[name] = d;
    return v;
}

// Entries of extra replace those of the same name, and entries that only v has stay. This is how
// the list tests give the numbers their samples while vectors such as learnCmd keep their default
// words. The argument v is a copy, so the caller's values do not change.
FieldValues WithSamples(FieldValues v, const FieldValues& extra)
{
    for (const auto& [name, d] : extra.num)
        v.num[name] = d;
    for (const auto& [name, t] : extra.text)
        v.text[name] = t;
    for (const auto& [name, r] : extra.raw)
        v.raw[name] = r;
    return v;
}

// The enabled flags are not part of the result, so a test that compares only these texts says
// nothing about them.
std::vector<std::string> CmdTexts(const VECTOR_CLASS<cCmd>& vecCmd)
{
    std::vector<std::string> texts;
    for (const cCmd& cmd : vecCmd)
        texts.push_back(cmd.m_szText);
    return texts;
}

// The project tables the fix-ups read, set per test and cleared after it.
class SkillTest : public ScratchProject
{
protected:
    // The base class goes first, and the attributes must be copied before SetElemCount changes
    // them, or TearDown would put back the wrong list. The empty class table is relied on too: the
    // class sample 1013 still comes through save and load unchanged, as neither of them corrects
    // that reference.
    void SetUp() override
    {
        ScratchProject::SetUp();
        m_vecElemKept = System.m_vecElem;
        SkillListTable.clear();
        ClassTable.clear();
        SetElemCount(2);
    }
    // System and the tables are global and outlive the fixture object, so what a test leaves in
    // them would reach the next one. The order is the reverse of SetUp, with the base class last.
    void TearDown() override
    {
        SkillListTable.clear();
        ClassTable.clear();
        System.m_vecElem = m_vecElemKept;
        ScratchProject::TearDown();
    }
    // Attributes of the system settings.
    static void SetElemCount(int nCount) { System.m_vecElem.resize(static_cast<size_t>(nCount)); }

private:
    VECTOR_CLASS<cElem> m_vecElemKept;
};

// ---------------------------------------------------------------------------
// Stored bytes of new records
// ---------------------------------------------------------------------------

TEST_F(SkillTest, NewSkillListTableFileHoldsTheDefaultsByteForByte)
{
    VECTOR_CLASS<cSkillList> table(1);
    ASSERT_TRUE(SaveTableFile(table, "Skill.dat"));

    ByteBuilder expected;
    // A table file is the version, the number of records and then the records. The count of 1
    // belongs to the table and is not a field of the list.
    expected.Int(262).Int(1).Append(BuildRecord(ListFields(), 262, DefaultListValues()));
    EXPECT_EQ(Get("Skill.dat"), expected.Bytes());
    EXPECT_EQ(std::string("スキル"), kSkillWordSjis);  // literals are Shift-JIS at run time
}

TEST_F(SkillTest, NewSkillAndSmallRecordsHoldTheirDefaults)
{
    cSkill skill;
    ASSERT_TRUE(skill.SaveFile("skill.dat"));
    EXPECT_EQ(Get("skill.dat"), VersionedFile(262, DefaultSkillBytes()));

    cCateg categ;
    ASSERT_TRUE(categ.SaveFile("categ.dat"));
    // The middle Int(1) is the empty name: an empty text is stored as the length 1 with no
    // characters after it. For the menu word below, the first 1 is this length and the second is
    // the enabled flag. A stored length of 0 is therefore not an empty text but damage, as the
    // damage cases expect.
    EXPECT_EQ(Get("categ.dat"), VersionedFile(262, ByteBuilder().Int(0).Int(1).Double(1.0)));

    cCmd cmd;
    ASSERT_TRUE(cmd.SaveFile("cmd.dat"));
    EXPECT_EQ(Get("cmd.dat"), VersionedFile(262, ByteBuilder().Int(1).Int(1)));
}

TEST_F(SkillTest, NewListHoldsTheEmptySkillAndOneRealSkill)
{
    cSkillList list;
    ASSERT_EQ(list.m_vecSkill.size(), 2u);
    EXPECT_EQ(list.m_vecCateg.size(), 1u);
    EXPECT_EQ(list.m_vecSlot.size(), 1u);
    EXPECT_FALSE(list.m_vecSkill[0].CheckActiveFlag());  // skill 0 is no skill
}

// Every field at its own place: a skill whose fields all differ is written
// in exactly the order of the layout.
TEST_F(SkillTest, SkillFieldsAreWrittenInLayoutOrder)
{
    cSkill skill;
    SetSkillSamples(skill);
    ASSERT_TRUE(skill.SaveFile("skill.dat"));
    EXPECT_EQ(Get("skill.dat"), VersionedFile(262, BuildRecord(SkillFields(), 262, SampleValues(SkillFields()))));
}

TEST_F(SkillTest, ListFieldsAreWrittenInLayoutOrder)
{
    cSkillList list;
    list.m_nNo = 11, list.m_szName = "剣術", list.m_nSlotType = 2, list.m_nFreeSlotNum = 13;
    list.m_bReserve = 14, list.m_nReserveNum = 15, list.m_bShowSP = 16, list.m_bSenseOnSymbol = 17;
    list.m_bSenseInStatus = 18, list.m_szWord = "技", list.m_nWord1 = 19, list.m_bSameKind = 20;
    list.m_bRestoreUses = 21, list.m_bStockAsLearn = 22, list.m_nTradeVal = 23, list.m_bForgetOnDeath = 24;
    list.m_bForgetOnRelease = 25, list.m_bTestLearnAll = 26, list.m_bTestObtainAll = 27;
    list.m_bForgetToStock = 28, list.m_bConfirmLearn = 29, list.m_bConfirmForget = 30;
    list.m_vecSlot[0].m_bAnyCateg = 0, list.m_vecSlot[0].m_nEmptySymbol = 9;
    // The added condition names category 0, its default, which appears as {0} in the expected slot
    // bytes. Category 0 exists in the list, so the fix-up on saving keeps the condition.
    list.m_vecSlot[0].m_vecAcqCond.resize(1);
    // The second category is needed for skill 1 below, which names category 1. With one category
    // the fix-up that runs on saving would reset that skill to 0.
    list.m_vecCateg.resize(2);
    list.m_vecCateg[1].m_nSymbol = 4, list.m_vecCateg[1].m_szName = "剣", list.m_vecCateg[1].m_dRate = 0.5;
    list.m_vecCateg[1].m_nSymbol = 4;
    list.m_vecScene = {1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1};
    list.m_vecOrgCmd[2].m_bEnable = 0;
    list.m_vecSellCmd[0].m_szText = "売却";
    list.m_vecSkill[1].m_nCateg = 1;
    ASSERT_TRUE(list.SaveFile("list.dat"));

    // The samples replace the numbers and texts of the default list, then the vectors changed
    // above are replaced one by one. The learn and forget questions were not touched, so their
    // default bytes are expected.
    FieldValues v = WithSamples(DefaultListValues(), SampleValues(ListFields()));
    v.raw["slots"] = ByteBuilder().Int(1).Append(SlotBytes(0, 1, 9, {0}));
    v.raw["categs"] = ByteBuilder().Int(2).Append(CategBytes(262, 0, "", 1.0)).Append(CategBytes(262, 4, "剣", 0.5));
    v.raw["scenes"] = IntVectorBytes({1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1});
    v.raw["orgMenu"] =
        CmdVector({"覚える", "リザーブ", "装備", "復元", "売る", "忘れる", "戻る"}, {1, 1, 0, 1, 1, 1, 1});
    v.raw["sellCmd"] = CmdVector({"売却", "やっぱりやめる"});
    // Only the category differs from a default skill; BuildRecord fills in the rest.
    FieldValues skill1;
    skill1.num["categ"] = 1;
    v.raw["skills"] =
        ByteBuilder().Int(2).Append(DefaultSkillBytes()).Append(BuildRecord(SkillFields(), 262, skill1));
    EXPECT_EQ(Get("list.dat"), VersionedFile(262, BuildRecord(ListFields(), 262, v)));
}

// ---------------------------------------------------------------------------
// Files of every older version
// ---------------------------------------------------------------------------

class SkillVersionTest : public SkillTest, public ::testing::WithParamInterface<int>
{
};

// A file of each version is read field by field into a new skill: what the
// version stores is taken, the rest keeps its default, then the upgrades run.
TEST_P(SkillVersionTest, SkillFileOfThisVersionReadsItsFields)
{
    // The loaded skill is checked by saving it again and comparing bytes, so one comparison covers
    // all stored fields. The second file is in version 262, whatever was read. A mistake made in
    // the same way by load and save would still show, as both files are compared with or built
    // from SkillFields.
    const int nVersion = GetParam();
    Put("skill.dat", VersionedFile(nVersion, BuildRecord(SkillFields(), nVersion, SampleValues(SkillFields()))));
    cSkill skill;
    ASSERT_TRUE(skill.LoadFile("skill.dat"));
    ASSERT_TRUE(skill.SaveFile("again.dat"));
    EXPECT_EQ(Get("again.dat"), VersionedFile(262, BuildRecord(SkillFields(), 262, SkillAfterLoad(nVersion))));
}

// The same for a whole skill-list table with its categories, menus and skills.
TEST_P(SkillVersionTest, SkillListTableOfThisVersionReadsItsFields)
{
    const int nVersion = GetParam();
    FieldValues skillSample = SampleValues(SkillFields());
    // The normal sample 1011 would be reset to 0, because a list corrects categories past its end
    // and this one has two. A skill loaded on its own has no list to check against, so the test
    // above can keep 1011.
    skillSample.num["categ"] = 1;
    const std::vector<int32_t> scenes10 = {11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
    const std::vector<int32_t> scenes11 = {11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21};

    FieldValues file = WithSamples(DefaultListValues(nVersion), SampleValues(ListFields()));
    file.raw["categs"] = ByteBuilder().Int(2).Append(CategBytes(nVersion, 3, "a", 0.5)).Append(
        CategBytes(nVersion, 4, "b", 0.25));
    // The scene vector carries its own count. Files below 77 are given ten entries and later ones
    // eleven, and the values all differ, so a shifted entry can be seen.
    file.raw["scenes"] = IntVectorBytes(nVersion < 77 ? scenes10 : scenes11);
    file.raw["orgMenu"] = CmdVector({"m0", "m1", "m2", "m3", "m4", "m5", "m6"}, {1, 0, 1, 0, 1, 0, 1});
    file.raw["skills"] = ByteBuilder().Int(2).Append(DefaultSkillBytes(nVersion)).Append(
        BuildRecord(SkillFields(), nVersion, skillSample));
    Put("Skill.dat", TableFile(nVersion, 1, BuildRecord(ListFields(), nVersion, file)));

    VECTOR_CLASS<cSkillList> table;
    ASSERT_TRUE(LoadTableFile(table, "Skill.dat"));
    ASSERT_TRUE(SaveTableFile(table, "again.dat"));

    // What the version does not store comes from a new list of today. Below 56, for example, the
    // sell question is missing from the file and the default words are expected.
    FieldValues after = WithSamples(DefaultListValues(), SamplesInVersion(ListFields(), nVersion));
    // Both flags have the default 0 but are switched on by a load below 41, so the default of the
    // row is not the right expectation here.
    if (nVersion < 41)
        after.num["testLearnAll"] = after.num["testObtainAll"] = 1;
    // Rates are missing below 70, and stored but not used from 70 to 121; both cases end at 1.0.
    // Only from 122 do 0.5 and 0.25 come through.
    const double dRate = nVersion >= 122 ? 0.5 : 1.0;
    const double dRate2 = nVersion >= 122 ? 0.25 : 1.0;
    after.raw["categs"] = ByteBuilder().Int(2).Append(CategBytes(262, 3, "a", dRate)).Append(
        CategBytes(262, 4, "b", dRate2));
    // Below 77 a 1 is inserted at index 2 and the later entries move up: 11, 12, 1, 13 and so on
    // up to 20, eleven in all.
    after.raw["scenes"] = IntVectorBytes(nVersion < 77 ? std::vector<int32_t>{11, 12, 1, 13, 14, 15, 16, 17, 18, 19, 20}
                                                  : scenes11);
    // Below 56 the fifth entry is removed together with its flag. Without m4 and its 1, the flags
    // 1, 0, 1, 0, 1, 0, 1 become 1, 0, 1, 0, 0, 1.
    after.raw["orgMenu"] = nVersion < 56 ? CmdVector({"m0", "m1", "m2", "m3", "m5", "m6"}, {1, 0, 1, 0, 0, 1})
                                         : CmdVector({"m0", "m1", "m2", "m3", "m4", "m5", "m6"}, {1, 0, 1, 0, 1, 0, 1});
    // The empty skill read from the file holds its defaults.
    after.raw["skills"] = ByteBuilder().Int(2).Append(DefaultSkillBytes()).Append(
        BuildRecord(SkillFields(), 262, SkillAfterLoad(nVersion, NumValues({{"categ", 1}}))));
    EXPECT_EQ(Get("again.dat"), TableFile(262, 1, BuildRecord(ListFields(), 262, after)));
}

// For each version at which a field or a rule starts or ends, the list has that version and the
// one before it, such as 121 and 122 for the learn rate. A new row in the field tables with
// another version needs both of its neighbours added here.
INSTANTIATE_TEST_SUITE_P(Versions, SkillVersionTest,
                         ::testing::Values(4, 5, 6, 7, 13, 14, 16, 17, 18, 19, 29, 30, 35, 36, 37, 38, 39, 40, 41, 55,
                                           56, 69, 70, 76, 77, 78, 79, 80, 81, 82, 98, 99, 101, 102, 103, 108, 109,
                                           121, 122, 260, 261, 262),
                         [](const ::testing::TestParamInfo<int>& info) { return "V" + std::to_string(info.param); });

// ---------------------------------------------------------------------------
// Upgrade rules, one case each: a small file of the older version read over
// a record that holds other values.
// ---------------------------------------------------------------------------

using SkillUpgradeCase = UpgradeCase<cSkill>;

// An entry has the name, the file version, the stored values that differ from the defaults, a
// function that prepares the record before loading and one that checks it afterwards. The prepared
// value differs from the expected one, as with scale 50 against 200, so a load that leaves the
// member alone fails the check.
const SkillUpgradeCase kSkillUpgrades[] = {
    {"ScaleBelow36Becomes200", 35, {}, [](cSkill& s) { s.m_nScale = 50; },
     [](const cSkill& s) { EXPECT_EQ(s.m_nScale, 200); }},
    {"ScaleFrom36IsRead", 36, NumValues({{"scale", 150}}), [](cSkill& s) { s.m_nScale = 50; },
     [](const cSkill& s) { EXPECT_EQ(s.m_nScale, 150); }},
    {"DamageBelow79Becomes100", 78, {}, [](cSkill& s) { s.m_nDamageRate = 50; },
     [](const cSkill& s) { EXPECT_EQ(s.m_nDamageRate, 100); }},
    {"DamageFrom79IsRead", 79, NumValues({{"damage", 70}}), [](cSkill& s) { s.m_nDamageRate = 50; },
     [](const cSkill& s) { EXPECT_EQ(s.m_nDamageRate, 70); }},
    {"LearnRateSenseBelow122FromOldInt", 121, NumValues({{"learnRateSenseOld", 7}}),
     [](cSkill& s) { s.m_dLearnRateSense = 9.5; },
     [](const cSkill& s) { EXPECT_EQ(s.m_dLearnRateSense, 7.0); }},
    {"LearnRateSenseFrom122IsRead", 122, NumValues({{"learnRateSenseOld", 7}, {"learnRateSense", 2.5}}),
     [](cSkill& s) { s.m_dLearnRateSense = 9.5; },
     [](const cSkill& s) { EXPECT_EQ(s.m_dLearnRateSense, 2.5); }},
    {"Kind8Below261BecomesArmour", 260, NumValues({{"kind", 8}}), [](cSkill& s) { s.m_nWeaponKind = 1; },
     [](const cSkill& s) {
         // Below 261 a stored kind of 8 is renumbered to 9. The weapon kind is not in such a file,
         // and the load sets it to 0 instead of keeping the 1 the record held.
         EXPECT_EQ(s.m_nKind, 9);
         EXPECT_EQ(s.m_nWeaponKind, 0);
     }},
    {"Kind7Below261Stays", 260, NumValues({{"kind", 7}}), [](cSkill& s) { s.m_nWeaponKind = 1; },
     [](const cSkill& s) {
         // Only the number 8 moves; 7 stays as it is. The weapon kind is still reset, so that
         // reset does not depend on the kind.
         EXPECT_EQ(s.m_nKind, 7);
         EXPECT_EQ(s.m_nWeaponKind, 0);
     }},
    {"Kind8From261Stays", 261, NumValues({{"kind", 8}, {"weaponKind", 1}}), [](cSkill&) {},
     [](const cSkill& s) {
         // From 261 on, 8 is a valid kind of its own and the weapon kind is read from the file, so
         // both values must arrive unchanged.
         EXPECT_EQ(s.m_nKind, 8);
         EXPECT_EQ(s.m_nWeaponKind, 1);
     }},
    {"SoundTextBelow5IsSkipped", 4, [] {
         // The old sound text lies between the skill text and the memo. The reader has to consume
         // it even though nothing keeps it, or the memo would be read from the bytes of se.wav.
         FieldValues v;
         v.text["soundFile"] = "se.wav";
         v.text["memo"] = "note";
         return v;
     }(),
     [](cSkill&) {},
     [](const cSkill& s) {
         // A file below 5 has no sound number, so the default 1 remains.
         EXPECT_EQ(s.m_nSound, 1);
         EXPECT_EQ(s.m_szMemo, "note");
     }},
    {"DroppedIntBelow39IsSkipped", 38, NumValues({{"dropped39", 77}, {"learnRate", 40}, {"hue", 120}}), [](cSkill&) {},
     [](const cSkill& s) {
         // The dropped number is stored after the three colour values and before the learn rate.
         // Hue therefore shows that the reading was right up to that point, and learn rate that
         // the 77 was skipped: otherwise it would be 77 and not 40.
         EXPECT_EQ(s.m_sHue, 120);
         EXPECT_EQ(s.m_nLearnRate, 40);
     }},
};

class SkillUpgradeTest : public SkillTest, public ::testing::WithParamInterface<SkillUpgradeCase>
{
};

TEST_P(SkillUpgradeTest, AppliesOnlyBelowItsVersion)
{
    const SkillUpgradeCase& c = GetParam();
    // The record is built in the version of the case, so a value listed for a field that this
    // version does not store would have no effect.
    ExpectUpgrade(c, BuildRecord(SkillFields(), c.nVersion, c.file));
}

INSTANTIATE_TEST_SUITE_P(Rules, SkillUpgradeTest, ::testing::ValuesIn(kSkillUpgrades),
                         [](const ::testing::TestParamInfo<SkillUpgradeCase>& info) { return info.param.szName; });

// dBefore is put into the category before loading. It is 0.5 in the cases below, unlike any
// expected rate, so a rate that the load did not set can be told from a correct one.
struct CategUpgradeCase
{
    const char* szName;
    int nVersion;
    double dStored;  // written when the version holds a rate
    double dBefore;
    double dExpected;
};

// GoogleTest finds this overload through the namespace of the argument and prints the name of the
// case in its messages, instead of the raw bytes of the struct. It has to stay in the same
// namespace as the type.
void PrintTo(const CategUpgradeCase& c, std::ostream* os)
{
    *os << c.szName;
}

const CategUpgradeCase kCategUpgrades[] = {
    {"NoRateBelow70", 69, 0.0, 0.5, 1.0},
    {"StoredRateBelow122", 121, 0.3, 0.5, 1.0},
    {"StoredRateFrom122", 122, 0.3, 0.5, 0.3},
};

class CategUpgradeTest : public SkillTest, public ::testing::WithParamInterface<CategUpgradeCase>
{
};

TEST_P(CategUpgradeTest, RateIsOneBelow122)
{
    const CategUpgradeCase& c = GetParam();
    Put("categ.dat", VersionedFile(c.nVersion, CategBytes(c.nVersion, 6, "剣", c.dStored)));
    cCateg categ;
    categ.m_dRate = c.dBefore;
    ASSERT_TRUE(categ.LoadFile("categ.dat"));
    EXPECT_EQ(categ.m_nSymbol, 6);
    EXPECT_EQ(categ.m_szName, "剣");
    EXPECT_EQ(categ.m_dRate, c.dExpected);
}

INSTANTIATE_TEST_SUITE_P(Rules, CategUpgradeTest, ::testing::ValuesIn(kCategUpgrades),
                         [](const ::testing::TestParamInfo<CategUpgradeCase>& info) { return info.param.szName; });

// The stored menu and scenes go into the file, and the expected ones are compared with the list
// after loading. The two upgrades are independent, so a case about the menu below 77 must also
// state the changed scenes.
struct ListUpgradeCase
{
    const char* szName;
    int nVersion;
    std::vector<std::string> orgStored;
    std::vector<int32_t> scenesStored;
    std::vector<std::string> orgExpected;
    std::vector<int32_t> scenesExpected;
    int32_t bTestFlagsExpected;  // both F8 flags; the file stores 0 where it holds them
};

void PrintTo(const ListUpgradeCase& c, std::ostream* os)
{
    *os << c.szName;
}

// With eleven entries, a load below 77 drops the last one and inserts a 1 at index 2. The first
// ten, 1 0 0 1 1 0 1 1 0 1, become 1 0 1 0 1 1 0 1 1 0 1, which is the result the cases for
// versions 40 to 56 expect.
const std::vector<int32_t> kScenes11 = {1, 0, 0, 1, 1, 0, 1, 1, 0, 1, 0};

// Below 77 the scenes are brought to ten entries before the insert, whatever their number: three
// zeros are filled up to ten, and of twelve entries 20 and 21 are cut off. Below 56 the menu loses
// the word at index 4 if it has one, so a menu of four words or none is left alone.
const ListUpgradeCase kListUpgrades[] = {
    {"TestFlagsBelow41AreOn", 40, {"a", "b", "c", "d", "e"}, kScenes11, {"a", "b", "c", "d"},
     {1, 0, 1, 0, 1, 1, 0, 1, 1, 0, 1}, 1},
    {"TestFlagsFrom41AreRead", 41, {"a", "b", "c", "d", "e"}, kScenes11, {"a", "b", "c", "d"},
     {1, 0, 1, 0, 1, 1, 0, 1, 1, 0, 1}, 0},
    {"FifthMenuWordBelow56IsRemoved", 55, {"a", "b", "c", "d", "e", "f", "g"}, kScenes11,
     {"a", "b", "c", "d", "f", "g"}, {1, 0, 1, 0, 1, 1, 0, 1, 1, 0, 1}, 0},
    {"FourMenuWordsBelow56Stay", 55, {"a", "b", "c", "d"}, kScenes11, {"a", "b", "c", "d"},
     {1, 0, 1, 0, 1, 1, 0, 1, 1, 0, 1}, 0},
    {"MenuFrom56Stays", 56, {"a", "b", "c", "d", "e", "f", "g"}, kScenes11, {"a", "b", "c", "d", "e", "f", "g"},
     {1, 0, 1, 0, 1, 1, 0, 1, 1, 0, 1}, 0},
    {"TenScenesBelow77GetTheShopEntry", 76, {}, {10, 11, 12, 13, 14, 15, 16, 17, 18, 19}, {},
     {10, 11, 1, 12, 13, 14, 15, 16, 17, 18, 19}, 0},
    {"ThreeScenesBelow77AreFilledWithZero", 76, {}, {0, 0, 0}, {}, {0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}, 0},
    {"TwelveScenesBelow77AreCut", 76, {}, {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21}, {},
     {10, 11, 1, 12, 13, 14, 15, 16, 17, 18, 19}, 0},
    {"ScenesFrom77Stay", 77, {}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},
};

class ListUpgradeTest : public SkillTest, public ::testing::WithParamInterface<ListUpgradeCase>
{
};

TEST_P(ListUpgradeTest, AppliesOnlyBelowItsVersion)
{
    const ListUpgradeCase& c = GetParam();
    FieldValues v = DefaultListValues(c.nVersion);
    // Zero is stored from 41 on, so a 1 after loading can only come from the rule for older files.
    // Below 41 these two entries are not written.
    v.num["testLearnAll"] = v.num["testObtainAll"] = 0;
    v.raw["orgMenu"] = CmdVector(c.orgStored);
    v.raw["scenes"] = IntVectorBytes(c.scenesStored);
    Put("list.dat", VersionedFile(c.nVersion, BuildRecord(ListFields(), c.nVersion, v)));

    cSkillList list;
    ASSERT_TRUE(list.LoadFile("list.dat"));
    EXPECT_EQ(CmdTexts(list.m_vecOrgCmd), c.orgExpected);
    EXPECT_EQ(std::vector<int32_t>(list.m_vecScene.begin(), list.m_vecScene.end()), c.scenesExpected);
    EXPECT_EQ(list.m_bTestLearnAll, c.bTestFlagsExpected);
    EXPECT_EQ(list.m_bTestObtainAll, c.bTestFlagsExpected);
}

INSTANTIATE_TEST_SUITE_P(Rules, ListUpgradeTest, ::testing::ValuesIn(kListUpgrades),
                         [](const ::testing::TestParamInfo<ListUpgradeCase>& info) { return info.param.szName; });

// A list of a version without the sell question keeps the words it had.
TEST_F(SkillTest, SellQuestionBelow56KeepsItsWords)
{
    // The file has no sell question although DefaultListValues supplies one, since the row starts
    // at 56. If it were written after all, the second word would come back as the default and not
    // as the one set below.
    Put("list.dat", VersionedFile(55, BuildRecord(ListFields(), 55, DefaultListValues(55))));
    cSkillList list;
    list.m_vecSellCmd[1].m_szText = "いいえ";
    ASSERT_TRUE(list.LoadFile("list.dat"));
    EXPECT_EQ(CmdTexts(list.m_vecSellCmd), (std::vector<std::string>{"売る", "いいえ"}));
}

// ---------------------------------------------------------------------------
// Reference fix-ups
// ---------------------------------------------------------------------------

struct SkillRefCase
{
    // Each row tests two references at once, to a compatibility type and to an attribute: the size
    // of the table, the index before and the index expected after the fix-up.
    const char* szName;
    int32_t nCompatiTypes, nCompati, nCompatiExpected;
    int32_t nElems, nElem, nElemExpected;
};

void PrintTo(const SkillRefCase& c, std::ostream* os)
{
    *os << c.szName;
}

// An index is kept from 0 up to the size minus 1. With three entries 2 stays, with two entries it
// becomes 0, and so does -1. With an empty table the result is 0 as well, although no entry 0
// exists then.
const SkillRefCase kSkillRefs[] = {
    {"InRange", 3, 2, 2, 3, 2, 2},
    {"AtTheEnd", 2, 2, 0, 2, 2, 0},
    {"Negative", 2, -1, 0, 2, -1, 0},
    {"EmptyTables", 0, 1, 0, 0, 1, 0},
};

class SkillRefTest : public SkillTest, public ::testing::WithParamInterface<SkillRefCase>
{
};

TEST_P(SkillRefTest, SaveAndLoadResetReferencesPastTheirTables)
{
    const SkillRefCase& c = GetParam();
    Database.m_vecCompatiType.resize(static_cast<size_t>(c.nCompatiTypes));
    SetElemCount(c.nElems);

    // Save corrects the record itself before writing it.
    cSkill skill;
    skill.m_nCompatiType = c.nCompati;
    skill.m_nElem = c.nElem;
    ASSERT_TRUE(skill.SaveFile("skill.dat"));
    EXPECT_EQ(skill.m_nCompatiType, c.nCompatiExpected);
    EXPECT_EQ(skill.m_nElem, c.nElemExpected);

    // Load corrects what the file holds.
    Put("bad.dat", VersionedFile(262, BuildRecord(SkillFields(), 262, NumValues({{"compat", c.nCompati}, {"elem", c.nElem}}))));
    // The file above is put together from bytes, because SaveFile would have corrected the
    // references and a bad file could not be made that way.
    cSkill loaded;
    ASSERT_TRUE(loaded.LoadFile("bad.dat"));
    EXPECT_EQ(loaded.m_nCompatiType, c.nCompatiExpected);
    EXPECT_EQ(loaded.m_nElem, c.nElemExpected);
}

INSTANTIATE_TEST_SUITE_P(Cases, SkillRefTest, ::testing::ValuesIn(kSkillRefs),
                         [](const ::testing::TestParamInfo<SkillRefCase>& info) { return info.param.szName; });

TEST_F(SkillTest, ClassReferencePastTheClassTableBecomesAnyClass)
{
    // Class 5 needs at least six entries: with five classes it becomes 0, with six it stays. Index
    // 0 is the result for negative values and also holds for an empty table. The fix-up is called
    // directly because saving and loading a skill do not run it.
    struct
    {
        int nClasses;
        int32_t nClass;
        int32_t nExpected;
    } cases[] = {{5, 5, 0}, {6, 5, 5}, {6, -1, 0}, {0, 0, 0}, {1, 0, 0}};
    for (const auto& c : cases) {
        ClassTable.resize(static_cast<size_t>(c.nClasses));
        cSkill skill;
        skill.m_nLearnClass = c.nClass;
        skill.FixClassReference();
        EXPECT_EQ(skill.m_nLearnClass, c.nExpected) << c.nClasses << " classes, class " << c.nClass;
    }
}

// Cutting the categories resets the skills that named a removed one and drops
// the default-slot conditions that named one.
TEST_F(SkillTest, CategoriesPastTheEndAreResetInSkillsAndDroppedFromSlots)
{
    // The list starts with three categories so that index 2 is valid at first, and the cut to two
    // below makes it a leftover reference. The values -1, 5 and -3 were never valid and have to be
    // handled in the same way.
    cSkillList list;
    list.m_vecCateg.resize(3);
    list.m_vecSkill.resize(5);
    const int32_t categs[] = {0, 1, 2, -1, 1};
    for (size_t i = 0; i < 5; ++i)
        list.m_vecSkill[i].m_nCateg = categs[i];
    list.m_vecSlot.resize(2);
    for (int32_t n : {0, 2, 5, 1, -3})
        list.m_vecSlot[0].m_vecAcqCond.emplace_back().m_nCateg = n;
    list.m_vecSlot[1].m_vecAcqCond.emplace_back().m_nCateg = 2;

    // Shrinking the vector alone does not touch the skills or slots. Until the list is saved they
    // still name the removed category.
    list.m_vecCateg.resize(2);
    ASSERT_TRUE(list.SaveFile("list.dat"));  // Save runs the fix-up first

    std::vector<int32_t> skillCategs;
    for (const cSkill& s : list.m_vecSkill)
        skillCategs.push_back(s.m_nCateg);
    // Skills keep their place, and only their category changes: 0, 1, 2, -1, 1 becomes 0, 1, 0, 0,
    // 1. Conditions are removed instead, so 0, 2, 5, 1, -3 shrinks to 0, 1 in the same order, and
    // the second slot ends up with none.
    EXPECT_EQ(skillCategs, (std::vector<int32_t>{0, 1, 0, 0, 1}));
    std::vector<int32_t> conds;
    for (const cAcqCond& c : list.m_vecSlot[0].m_vecAcqCond)
        conds.push_back(c.m_nCateg);
    EXPECT_EQ(conds, (std::vector<int32_t>{0, 1}));
    EXPECT_TRUE(list.m_vecSlot[1].m_vecAcqCond.empty());

    // A file that holds such references is corrected when read.
    FieldValues v = DefaultListValues();
    // This list has the single default category, so only index 0 is valid. Of the conditions 1, 0,
    // 7 just the 0 is left, and the skill that names category 1 goes back to 0.
    v.raw["slots"] = ByteBuilder().Int(1).Append(SlotBytes(0, 1, 0, {1, 0, 7}));
    v.raw["skills"] = ByteBuilder().Int(2).Append(DefaultSkillBytes()).Append(
        BuildRecord(SkillFields(), 262, NumValues({{"categ", 1}})));
    Put("bad.dat", VersionedFile(262, BuildRecord(ListFields(), 262, v)));
    cSkillList loaded;
    ASSERT_TRUE(loaded.LoadFile("bad.dat"));
    EXPECT_EQ(loaded.m_vecSkill[1].m_nCateg, 0);
    ASSERT_EQ(loaded.m_vecSlot[0].m_vecAcqCond.size(), 1u);
    EXPECT_EQ(loaded.m_vecSlot[0].m_vecAcqCond[0].m_nCateg, 0);
}

// ---------------------------------------------------------------------------
// Copies and the equipped-skill check
// ---------------------------------------------------------------------------

TEST_F(SkillTest, CopiedListOwnsItsSkillsSlotsAndWords)
{
    cSkillList list;
    list.m_vecSkill[1].m_szName = "斬る";
    list.m_vecSlot[0].m_vecAcqCond.resize(1);
    cSkillList copy;
    // The assignment to an existing list is tested here, not the copy constructor, which is why
    // the declaration stands on its own line.
    copy = list;
    EXPECT_TRUE(cSerial::IsEqual(copy, list));
    // One change is made at each level, in a skill, a menu word and a slot condition. If the copy
    // shared any of these with the original, the checks below would find the change in the
    // original too.
    copy.m_vecSkill[1].m_szName = "突く";
    copy.m_vecOrgCmd[0].m_szText = "x";
    copy.m_vecSlot[0].m_vecAcqCond.clear();
    EXPECT_EQ(list.m_vecSkill[1].m_szName, "斬る");
    EXPECT_EQ(list.m_vecOrgCmd[0].m_szText, "覚える");
    EXPECT_EQ(list.m_vecSlot[0].m_vecAcqCond.size(), 1u);
    EXPECT_FALSE(cSerial::IsEqual(copy, list));
}

TEST_F(SkillTest, EquippedSkillMustBeARealActionUsableInBattle)
{
    // A skill passes with a number other than 0, a kind below 7 and the battle flag set. The cases
    // sit on both sides of the limit, 6 passing and 7 failing, and each of the other two
    // conditions is also broken on its own.
    struct
    {
        int32_t nNo, nKind, bBattleSkill;
        bool bExpected;
    } cases[] = {
        {0, 0, 1, false},  // the empty skill
        {1, 0, 1, true},  {1, 6, 1, true},  {1, 7, 1, false}, {1, 8, 1, false},
        {1, 9, 1, false}, {1, 0, 0, false}, {3, 5, 1, true},
    };
    for (const auto& c : cases) {
        cSkill skill;
        skill.m_nNo = c.nNo;
        skill.m_nKind = c.nKind;
        skill.m_bBattleSkill = c.bBattleSkill;
        EXPECT_EQ(skill.CheckActiveFlag(), c.bExpected) << c.nNo << " " << c.nKind << " " << c.bBattleSkill;
    }
}

// ---------------------------------------------------------------------------
// Damaged, truncated and newer files
// ---------------------------------------------------------------------------

// A table that must survive every failed load unchanged.
VECTOR_CLASS<cSkillList> KeptTable()
{
    // The name and the three skills differ from a default list, which has an empty name and two
    // skills. A failed load that had already written part of the file into the table would
    // therefore be noticed.
    VECTOR_CLASS<cSkillList> table(1);
    table[0].m_szName = "keep";
    table[0].m_vecSkill.resize(3);
    return table;
}

TEST_F(SkillTest, EveryTruncationOfASkillTableIsRefusedAndChangesNothing)
{
    // Every length of a current file; every fifth of an old one.
    for (auto [nVersion, nStep] : {std::pair{262, 1}, std::pair{40, 5}}) {
        const ByteBuilder list = BuildRecord(ListFields(), nVersion, DefaultListValues(nVersion));
        // Two records are used so that many cuts fall behind a complete first list. Such a file
        // must be refused as a whole, without keeping the list that could be read.
        const std::string szFull = TableFile(nVersion, 2, ByteBuilder().Append(list).Append(list));
        Put("Skill.dat", szFull);
        VECTOR_CLASS<cSkillList> whole;
        // The uncut file has to load first. Otherwise the refusals below could come from a badly
        // built file and not from the missing end.
        ASSERT_TRUE(LoadTableFile(whole, "Skill.dat"));
        ASSERT_EQ(whole.size(), 2u);
        ExpectEveryTruncationRefused(szFull, KeptTable(), static_cast<size_t>(nStep));
    }
}

// Only the bytes of the named vector are replaced; the fields around it keep their place. With a
// wrong count, the reader meets the bytes of the next field where it expects more entries, or the
// end of the file after skills, the last field.
std::string ListTableWith(const char* szVector, const ByteBuilder& bytes)
{
    FieldValues v = DefaultListValues();
    v.raw[szVector] = bytes;
    return TableFile(262, 1, BuildRecord(ListFields(), 262, v));
}

// The offsets used with PatchInt32 follow from this layout: version at 0, record count at 4,
// number of the list at 8, length of its name at 12.
std::string DefaultListTable()
{
    return TableFile(262, 1, BuildRecord(ListFields(), 262, DefaultListValues()));
}

// An entry holds a function, so its file is built when the test runs and not while the globals are
// initialised. Counts come in three kinds: negative, far too large, and too large by a little,
// such as 2 records where the bytes of one are present or 3 skills followed by a single one.
const DamagedFileCase kDamages[] = {
    {"NegativeRecordCount", [] { return PatchInt32(DefaultListTable(), 4, -1); }},
    {"RecordCountBeyondTheFile", [] { return PatchInt32(DefaultListTable(), 4, 2); }},
    {"HugeRecordCount", [] { return PatchInt32(DefaultListTable(), 4, 0x7FFFFFFF); }},
    {"NameLengthZero", [] { return PatchInt32(DefaultListTable(), 12, 0); }},  // version, count, number, then the name
    {"NameLengthNegative", [] { return PatchInt32(DefaultListTable(), 12, -5); }},
    {"NameLengthBeyondTheFile", [] { return PatchInt32(DefaultListTable(), 12, 0x10000000); }},
    {"NegativeSlotCount", [] { return ListTableWith("slots", ByteBuilder().Int(-1)); }},
    {"HugeCategoryCount", [] { return ListTableWith("categs", ByteBuilder().Int(0x40000000)); }},
    {"SkillCountBeyondTheFile", [] { return ListTableWith("skills", ByteBuilder().Int(3).Append(DefaultSkillBytes())); }},
    {"MenuWordLengthNegative", [] { return ListTableWith("orgMenu", ByteBuilder().Int(1).Int(-2).Int(1)); }},
    {"SceneCountNegative", [] { return ListTableWith("scenes", ByteBuilder().Int(-11)); }},
};

class SkillDamageTest : public SkillTest, public ::testing::WithParamInterface<DamagedFileCase>
{
};

TEST_P(SkillDamageTest, DamagedTableIsRefusedAndChangesNothing)
{
    ExpectTableRefused(GetParam().pfnBytes(), KeptTable());
}

INSTANTIATE_TEST_SUITE_P(Cases, SkillDamageTest, ::testing::ValuesIn(kDamages),
                         [](const ::testing::TestParamInfo<DamagedFileCase>& info) { return info.param.szName; });

TEST_F(SkillTest, NewerSkillTableIsRefusedAndMarkedTooNew)
{
    // Only the version changes, to one above the current 262, and the rest is a valid file. The
    // refusal can thus only come from the version number.
    Put("Skill.dat", PatchInt32(DefaultListTable(), 0, 263));
    VECTOR_CLASS<cSkillList> table = KeptTable();
    EXPECT_FALSE(LoadTableFile(table, "Skill.dat"));
    EXPECT_EQ(bFileTooNew, 1);
    EXPECT_EQ(table[0].m_szName, "keep");

    // The flag describes the latest load: a good file sets it back to 0. The same table is used
    // again, and its name becomes empty because a load that succeeds replaces the kept contents.
    Put("Skill.dat", DefaultListTable());
    EXPECT_TRUE(LoadTableFile(table, "Skill.dat"));
    EXPECT_EQ(bFileTooNew, 0);
    EXPECT_EQ(table[0].m_szName, "");
}

}  // namespace

}  // namespace skill_test
