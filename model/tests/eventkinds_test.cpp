// Tests of event actions: the kind table, parameter counts after loading any version, upgrades and the per-kind fix-ups.
#include "model/Event.h"

#include <gtest/gtest.h>

#include <climits>
#include <initializer_list>
#include <utility>
#include <set>
#include <string>
#include <vector>

#include "foundation/DataFile.h"
#include "model/tests/EventTestSupport.h"

namespace eventkinds_test {

namespace {

// The kind table as the data format lists it: name, ints, texts, start event.
struct KindRow
{
    const char* szName;
    int nInts;
    int nTexts;
    int bStart;
};
const KindRow kKinds[27] = {
    {"", 0, 0, 0},
    {"メッセージ", 26, 1, 0},
    {"ピクチャー", 18, 0, 0},
    {"ウエイト", 1, 0, 0},
    {"マップカーソルの移動", 4, 0, 0},
    {"ワープ", 4, 0, 0},
    {"敵グループの操作", 3, 0, 0},
    {"敵のコピー", 3, 0, 0},
    {"味方の配置", 6, 0, 0},
    {"初期位置の変更", 1, 0, 0},
    {"イベント変数の操作", 2, 0, 0},
    {"コモン変数の操作", 3, 0, 1},
    {"マップチップの変更", 5, 0, 0},
    {"イベントのグラフィックを変更", 1, 0, 0},
    {"効果音の再生", 1, 0, 0},
    {"BGMの変更", 2, 0, 1},
    {"ステータスの操作", 16, 0, 1},
    {"所持金の操作", 1, 0, 1},
    {"スキルの習得", 2, 0, 0},
    {"ストックの操作", 3, 0, 1},
    {"商品の追加", 4, 0, 1},
    {"スキルをランダムに獲得", 5, 0, 1},
    {"仲間屋の変更", 2, 0, 1},
    {"パーティーの変更", 2, 0, 1},
    {"ステージクリア", 0, 0, 0},
    {"ゲームオーバー", 0, 0, 0},
    {"引き返す", 0, 0, 0},
};

// 0, 1, 2, ... n-1 shifted by nBase.
std::vector<int32_t> Seq(int nCount, int32_t nBase)
{
    std::vector<int32_t> v;
    for (int i = 0; i < nCount; ++i)
        v.push_back(nBase + i);
    return v;
}

std::vector<int32_t> Concat(std::initializer_list<std::vector<int32_t>> parts)
{
    std::vector<int32_t> v;
    for (const auto& part : parts)
        v.insert(v.end(), part.begin(), part.end());
    return v;
}

using EventKindTest = EventFixture;

// ---------------------------------------------------------------------------
// The kind table
// ---------------------------------------------------------------------------

TEST_F(EventKindTest, KindTableHoldsEveryKindAsListed)
{
    std::set<int> startKinds;
    for (int k = 0; k < 27; ++k) {
        const EVENTACT_KIND& kind = EventActKindTable[k];
        EXPECT_STREQ(kind.szName, kKinds[k].szName) << k;
        EXPECT_EQ(kind.nIntNum, kKinds[k].nInts) << k;
        EXPECT_EQ(kind.nTextNum, kKinds[k].nTexts) << k;
        EXPECT_EQ(kind.bStartEvent, kKinds[k].bStart) << k;
        if (kind.bStartEvent)
            startKinds.insert(k);
    }
    EXPECT_EQ(startKinds, (std::set<int>{11, 15, 16, 17, 19, 20, 21, 22, 23}));
    EXPECT_FALSE(IsEventActKind(-1));
    EXPECT_FALSE(IsEventActKind(27));
}

TEST_F(EventKindTest, NewActionIsKindZeroWithoutParameters)
{
    cEventActPlt entry;
    entry.m_vecAct.resize(1);
    EventActPltTable.push_back(entry);
    ASSERT_TRUE(SaveEventActPaletteFile(EventActPltTable, "data\\EventActionPlt.dat"));
    // Name, description, one action: kind 0 and two empty vectors.
    ByteBuilder expected;
    expected.Text("").Text("").Int(1).Int(0).Int(0).Int(0);
    EXPECT_EQ(Get("data\\EventActionPlt.dat"), TableFile(262, 1, expected));
}

// ---------------------------------------------------------------------------
// Kind numbers of older files
// ---------------------------------------------------------------------------

struct KindShift
{
    int nVersion;
    int32_t nStored;
    int32_t nLoaded;
};

void PrintTo(const KindShift& c, std::ostream* os)
{
    *os << "v" << c.nVersion << " kind " << c.nStored << " -> " << c.nLoaded;
}

class EventKindShiftTest : public EventFixture, public ::testing::WithParamInterface<KindShift>
{
};

// Kinds were inserted into the list at versions 25, 67, 95 and 103; each
// shift sees the kind as the shifts before left it. Hand-worked cases.
TEST_P(EventKindShiftTest, StoredKindLoadsAsTheCurrentKindWithItsCounts)
{
    const KindShift& c = GetParam();
    const std::vector<int32_t> shop;  // files before 55 hold the shop-entry vector
    const cEventAct& act = LoadAct(c.nVersion, ActBytes(c.nStored, Seq(3, 1), {}, c.nVersion < 55 ? &shop : nullptr));
    EXPECT_EQ(act.m_nKind, c.nLoaded);
    EXPECT_EQ(static_cast<int>(act.m_vecInt.size()), kKinds[c.nLoaded].nInts);
    EXPECT_EQ(static_cast<int>(act.m_vecText.size()), kKinds[c.nLoaded].nTexts);
}

const KindShift kShifts[] = {
    {24, 0, 0},   {24, 4, 4},   {24, 5, 6},   {24, 6, 10},  {24, 7, 11},  {24, 8, 12},
    {24, 17, 22}, {25, 5, 5},   {25, 7, 7},   {25, 8, 10},  {66, 7, 7},   {66, 8, 10},
    {66, 18, 20}, {66, 19, 22}, {67, 8, 9},   {67, 19, 20}, {67, 20, 22}, {94, 7, 7},
    {94, 8, 9},   {94, 20, 22}, {95, 8, 8},   {95, 20, 20}, {95, 21, 22}, {95, 25, 26}, {102, 20, 20},
    {102, 21, 22}, {103, 21, 21}, {103, 26, 26}, {262, 6, 6}, {262, 26, 26},
    // Kinds without a table entry, stored or reached by a shift, load as kind 0.
    {262, 27, 0}, {262, -1, 0},  {262, INT_MAX, 0}, {102, 26, 0}, {24, -3, 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, EventKindShiftTest, ::testing::ValuesIn(kShifts),
                         [](const ::testing::TestParamInfo<KindShift>& info) {
                             const KindShift& c = info.param;
                             std::string szStored = c.nStored < 0 ? "m" + std::to_string(-c.nStored)
                                                                  : std::to_string(c.nStored);
                             return "V" + std::to_string(c.nVersion) + "Kind" + szStored;
                         });

// Whatever a file of any version stores, every loaded action has exactly the
// counts of the kind it ends up with.
TEST_F(EventKindTest, EveryKindOfEveryVersionLoadsWithExactlyItsCounts)
{
    const int versions[] = {1, 24, 25, 54, 55, 56, 57, 58, 59, 60, 61, 62, 66, 67, 70, 71,
                            94, 95, 102, 103, 125, 126, 200, 261, 262};
    for (int nVersion : versions) {
        for (int nStoredInts : {0, 2, 40}) {
            std::vector<ByteBuilder> acts;
            for (int32_t k = 0; k < 27; ++k) {
                std::vector<std::string> texts(static_cast<size_t>(nStoredInts % 3), "t");
                std::vector<int32_t> shop = {1};
                acts.push_back(ActBytes(k, Seq(nStoredInts, 0), texts, nVersion < 55 ? &shop : nullptr));
            }
            const VECTOR_CLASS<cEventAct>& loaded = LoadActs(ActPaletteFile(nVersion, acts));
            ASSERT_EQ(loaded.size(), 27u);
            for (const cEventAct& act : loaded) {
                ASSERT_TRUE(act.m_nKind >= 0 && act.m_nKind < 27);
                EXPECT_EQ(static_cast<int>(act.m_vecInt.size()), kKinds[act.m_nKind].nInts)
                    << "v" << nVersion << " kind " << act.m_nKind;
                EXPECT_EQ(static_cast<int>(act.m_vecText.size()), kKinds[act.m_nKind].nTexts)
                    << "v" << nVersion << " kind " << act.m_nKind;
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Parameter upgrades of older files
// ---------------------------------------------------------------------------

struct ParamUpgrade
{
    const char* szName;
    int nVersion;
    int32_t nKind;  // as stored
    std::vector<int32_t> stored;
    std::vector<int32_t> loaded;
    int32_t nLoadedKind = -1;  // -1: the stored kind
};

void PrintTo(const ParamUpgrade& c, std::ostream* os)
{
    *os << c.szName;
}

class EventParamUpgradeTest : public EventFixture, public ::testing::WithParamInterface<ParamUpgrade>
{
};

TEST_P(EventParamUpgradeTest, OlderParametersMoveToTheirCurrentPlaces)
{
    const ParamUpgrade& c = GetParam();
    std::vector<std::string> texts;
    if (c.nKind == EACT_MESSAGE)
        texts.push_back("本文");
    const cEventAct& act = LoadAct(c.nVersion, ActBytes(c.nKind, c.stored, texts));
    EXPECT_EQ(act.m_nKind, c.nLoadedKind < 0 ? c.nKind : c.nLoadedKind);
    EXPECT_EQ(Ints(act.m_vecInt), c.loaded);
}

// Stored values are 100 + position (messages) or 200 + position (pictures,
// whose int 0, a picture, is 2 so that it stays inside the picture table).
const std::vector<int32_t> kMsg = Seq(26, 100);
const std::vector<int32_t> kPic = Concat({{2}, Seq(17, 201)});

std::vector<int32_t> Part(const std::vector<int32_t>& v, int nFirst, int nLast)
{
    return std::vector<int32_t>(v.begin() + nFirst, v.begin() + nLast + 1);
}

const ParamUpgrade kParamUpgrades[] = {
    // Version 56: magnification 100 at int 21, then two zeros at 20 and 21, a
    // zero at 9 and the opacity 255 at 23; the former int 20 ends at 24.
    {"MessageV56", 56, EACT_MESSAGE, Part(kMsg, 0, 20),
     Concat({Part(kMsg, 0, 8), {0}, Part(kMsg, 9, 19), {0, 0, 255, 120, 100}})},
    {"MessageV58", 58, EACT_MESSAGE, Part(kMsg, 0, 21),
     Concat({Part(kMsg, 0, 8), {0}, Part(kMsg, 9, 19), {0, 0, 255, 120, 121}})},
    {"MessageV59", 59, EACT_MESSAGE, Part(kMsg, 0, 23), Concat({Part(kMsg, 0, 8), {0}, Part(kMsg, 9, 21), {255, 122, 123}})},
    {"MessageV61", 61, EACT_MESSAGE, Part(kMsg, 0, 24), Concat({Part(kMsg, 0, 22), {255, 123, 124}})},
    {"MessageV62", 62, EACT_MESSAGE, kMsg, kMsg},
    // Picture: zeros at 9 and 10 (before 59), a zero at 16 (before 60), 255 at 11 (before 62).
    {"PictureV58", 58, EACT_PICTURE, Part(kPic, 0, 13), Concat({Part(kPic, 0, 8), {0, 0, 255}, Part(kPic, 9, 13), {0}})},
    {"PictureV59", 59, EACT_PICTURE, Part(kPic, 0, 15), Concat({Part(kPic, 0, 10), {255}, Part(kPic, 11, 15), {0}})},
    {"PictureV61", 61, EACT_PICTURE, Part(kPic, 0, 16), Concat({Part(kPic, 0, 10), {255}, Part(kPic, 11, 16)})},
    {"PictureV62", 62, EACT_PICTURE, kPic, kPic},
    // Kind 15 of a file before 71 (the status operation, 16 since the shift
    // before 95): every int cleared, the 15 zeros then padded to 16.
    {"StatusV70", 70, 15, {3, 2, 9, 9}, std::vector<int32_t>(16, 0), EACT_STATUS},
    // Its 15 ints of a file of 71 to 94 are all kept, though kind 15 now has
    // only 2: the kind changes before the counts are fitted.
    {"StatusV71KeepsItsInts", 71, 15, Seq(15, 1), Concat({Seq(15, 1), {0}}), EACT_STATUS},
    {"StatusV95", 95, EACT_STATUS, Seq(16, 1), Seq(16, 1)},
    // Music of a file of 95 or later keeps its ints; music 0 (none) stays.
    {"MusicV95", 95, EACT_CHANGEBGM, {3, 2}, {3, 2}},
    {"MusicV95Zero", 95, EACT_CHANGEBGM, {3, 0}, {3, 0}},
    // Map chip before 126: a zero inserted at int 1.
    {"MapChipV125", 125, EACT_CHANGEMAPCHIP, {1, 2, 3, 1}, {1, 0, 2, 3, 1}},
    {"MapChipV126", 126, EACT_CHANGEMAPCHIP, {1, 1, 2, 3, 1}, {1, 1, 2, 3, 1}},
    // Surplus ints of an older file are dropped from the end.
    {"WaitV100Surplus", 100, EACT_WAIT, {30, 7, 7}, {30}},
};

INSTANTIATE_TEST_SUITE_P(Cases, EventParamUpgradeTest, ::testing::ValuesIn(kParamUpgrades),
                         [](const ::testing::TestParamInfo<ParamUpgrade>& info) { return info.param.szName; });

TEST_F(EventKindTest, Version24StoredKind6BecomesAnEventVariableOperation)
{
    const std::vector<int32_t> shop;
    const cEventAct& act = LoadAct(24, ActBytes(6, {1, 5, 7}, {}, &shop));
    EXPECT_EQ(act.m_nKind, EACT_CREASEEVENTVAL);
    EXPECT_EQ(Ints(act.m_vecInt), (std::vector<int32_t>{1, 5}));
}

TEST_F(EventKindTest, ShopEntriesOfOldFilesAreReadAndNeverWritten)
{
    const std::vector<int32_t> shop = {2, 7};
    const cEventAct& act = LoadAct(54, ActBytes(EACT_WAIT, {500}, {}, &shop));
    ASSERT_EQ(act.m_vecShopSkill.size(), 2u);
    EXPECT_EQ(act.m_vecShopSkill[0].m_nSkill, 2);
    EXPECT_EQ(act.m_vecShopSkill[1].m_nSkill, 7);
    EXPECT_EQ(Ints(act.m_vecInt), (std::vector<int32_t>{500}));

    ASSERT_TRUE(SaveEventActPaletteFile(EventActPltTable, "again.dat"));
    EXPECT_EQ(Get("again.dat"), ActPaletteFile(262, {ActBytes(EACT_WAIT, {500})}));
}

TEST_F(EventKindTest, NewShopEntryHoldsSkillOneOfListZero)
{
    cShopSkill shop;
    EXPECT_EQ(shop.m_nSkillList, 0);
    EXPECT_EQ(shop.m_nSkill, 1);
    SetSkillLists({1});  // list 0 holds only the empty skill
    EXPECT_EQ(cShopSkill().m_nSkill, 0);
    SetSkillLists({});
    EXPECT_EQ(cShopSkill().m_nSkill, 0);
}

// ---------------------------------------------------------------------------
// Per-kind fix-ups
// ---------------------------------------------------------------------------

struct KindFix
{
    const char* szName;
    int32_t nKind;
    std::vector<int32_t> stored;
    std::vector<int32_t> loaded;
};

void PrintTo(const KindFix& c, std::ostream* os)
{
    *os << c.szName;
}

class EventKindFixTest : public EventFixture, public ::testing::WithParamInterface<KindFix>
{
};

// Tables of the fixture: 5 pictures, 4 sounds, 3 music entries, 6 terrain
// types, 4 allies, skill lists of 3 and 5 skills; stage 20 x 15, 3 groups.
TEST_P(EventKindFixTest, ReferencesAreKeptInsideTheirTables)
{
    const KindFix& c = GetParam();
    EXPECT_EQ(Ints(LoadAct(262, ActBytes(c.nKind, c.stored)).m_vecInt), c.loaded);
}

const KindFix kKindFixes[] = {
    {"PictureNegative", EACT_PICTURE, Concat({{-1}, Seq(17, 1)}), Concat({{0}, Seq(17, 1)})},
    {"PicturePastEnd", EACT_PICTURE, Concat({{5}, Seq(17, 1)}), Concat({{4}, Seq(17, 1)})},
    {"PictureLast", EACT_PICTURE, Concat({{4}, Seq(17, 1)}), Concat({{4}, Seq(17, 1)})},
    {"MapCursorBelow", EACT_SETMAPCURSOR, {3, 0, -3, -1}, {3, 1, 0, 0}},
    {"MapCursorAbove", EACT_SETMAPCURSOR, {3, 7, 20, 99}, {3, 2, 19, 14}},
    {"MapCursorInside", EACT_SETMAPCURSOR, {2, 2, 19, 14}, {2, 2, 19, 14}},
    {"WarpOutside", EACT_WARP, {1, 20, -1, 1}, {1, 19, 0, 1}},
    {"WarpNegative", EACT_WARP, {0, INT_MIN, 15, 0}, {0, 0, 14, 0}},
    {"PutFriendZero", EACT_PUTFRIEND, {0, 1, 1, 25, 15, 1}, {1, 1, 1, 19, 14, 1}},
    {"PutFriendPastEnd", EACT_PUTFRIEND, {9, 0, 0, -2, -2, 0}, {3, 0, 0, 0, 0, 0}},
    {"StartPosZero", EACT_CHANGESTARTPOS, {0}, {1}},
    {"StartPosPastEnd", EACT_CHANGESTARTPOS, {3}, {2}},
    {"StartPosNegative", EACT_CHANGESTARTPOS, {-5}, {1}},
    {"MapChipOutside", EACT_CHANGEMAPCHIP, {6, 1, -1, 6, 0}, {6, 1, 0, 5, 1}},
    {"MapChipInside", EACT_CHANGEMAPCHIP, {0, 0, 5, 0, 2}, {0, 0, 5, 0, 2}},
    {"SoundZero", EACT_PLAYSOUND, {0}, {1}},
    {"SoundPastEnd", EACT_PLAYSOUND, {4}, {3}},
    {"MusicNoneStays", EACT_CHANGEBGM, {2, 0}, {2, 0}},
    {"MusicNegative", EACT_CHANGEBGM, {2, -1}, {2, 0}},
    {"MusicPastEnd", EACT_CHANGEBGM, {2, 3}, {2, 2}},
    {"LearnListPastEnd", EACT_ACQUIRESKILL, {2, 2}, {0, 1}},
    {"LearnListNegative", EACT_ACQUIRESKILL, {-1, 0}, {0, 1}},
    {"LearnSkillPastEnd", EACT_ACQUIRESKILL, {1, 5}, {1, 1}},
    {"LearnSkillNegative", EACT_ACQUIRESKILL, {0, -1}, {0, 1}},
    {"LearnSkillInside", EACT_ACQUIRESKILL, {1, 4}, {1, 4}},
    {"LearnSkillZero", EACT_ACQUIRESKILL, {0, 0}, {0, 0}},
    {"StockListPastEnd", EACT_CREASESTOCK, {5, 0, 3}, {0, 1, 3}},
    {"StockInside", EACT_CREASESTOCK, {1, 4, 7}, {1, 4, 7}},
    {"ShopSkillPastEnd", EACT_ADDSHOPSKILL, {0, 3, 1, 9}, {0, 1, 1, 9}},
    {"RandomSkillListPastEnd", EACT_GETRANDOMSKILL, {2, 1, 3, 0, 1}, {0, 1, 3, 0, 1}},
    {"RandomSkillListInside", EACT_GETRANDOMSKILL, {1, 99, 3, 1, 2}, {1, 99, 3, 1, 2}},
    {"FriendShopZero", EACT_CHANGEFRIENDSHOP, {0, 5}, {1, 5}},
    {"PartyPastEnd", EACT_CHANGEPARTY, {4, -5}, {3, -5}},
    // Kinds without references keep every value.
    {"EventPicture", EACT_CHANGEEVENTPIC, {9999}, {9999}},
    {"Status", EACT_STATUS, Seq(16, -8), Seq(16, -8)},
    {"Wait", EACT_WAIT, {-1}, {-1}},
    {"EnemyGroup", EACT_CREASEENEMYGROUP, {100, 1, 1}, {100, 1, 1}},
    {"CopyEnemy", EACT_COPYENEMY, {-4, 2, 3}, {-4, 2, 3}},
    {"EventVal", EACT_CREASEEVENTVAL, {6, -999999}, {6, -999999}},
    {"CommonVal", EACT_CREASEGVAL, {1000, 5, 3}, {1000, 5, 3}},
    {"Money", EACT_CREASESALT, {-100}, {-100}},
};

INSTANTIATE_TEST_SUITE_P(Cases, EventKindFixTest, ::testing::ValuesIn(kKindFixes),
                         [](const ::testing::TestParamInfo<KindFix>& info) { return info.param.szName; });

TEST_F(EventKindTest, ClampWithTooShortATableGivesTheBottomOrTheTop)
{
    // One position group: the range [1, 0] sends a value below 1 to 1 and
    // every other value to 0.
    SetStage(20, 15, 1);
    for (auto [nStored, nLoaded] : std::initializer_list<std::pair<int, int>>{{0, 1}, {1, 0}, {5, 0}, {-2, 1}})
        EXPECT_EQ(LoadAct(262, ActBytes(EACT_CHANGESTARTPOS, {nStored})).m_vecInt.At(0), nLoaded) << nStored;
    SetTables(5, 4, 3, 6, 1);
    for (auto [nStored, nLoaded] : std::initializer_list<std::pair<int, int>>{{0, 1}, {3, 0}})
        EXPECT_EQ(LoadAct(262, ActBytes(EACT_CHANGEPARTY, {nStored, 0})).m_vecInt.At(0), nLoaded) << nStored;
}

TEST_F(EventKindTest, CoordinatesOnAStageWithoutCellsBecomeZero)
{
    SetStage(0, 0, 0);
    EXPECT_EQ(Ints(LoadAct(262, ActBytes(EACT_WARP, {0, 7, -7, 0})).m_vecInt), (std::vector<int32_t>{0, 0, 0, 0}));
}

TEST_F(EventKindTest, SkillPastAListWithoutSkillOneBecomesTheEmptySkill)
{
    SetSkillLists({1});
    EXPECT_EQ(Ints(LoadAct(262, ActBytes(EACT_ACQUIRESKILL, {0, 4})).m_vecInt), (std::vector<int32_t>{0, 0}));
    // No skill list at all: nothing to look up, and no crash.
    SetSkillLists({});
    EXPECT_EQ(Ints(LoadAct(262, ActBytes(EACT_CREASESTOCK, {3, 2, 1})).m_vecInt), (std::vector<int32_t>{0, 0, 1}));
    EXPECT_EQ(Ints(LoadAct(262, ActBytes(EACT_GETRANDOMSKILL, {1, 0, 0, 0, 0})).m_vecInt).at(0), 0);
}

TEST_F(EventKindTest, SaveFitsEveryActionToItsKindFirst)
{
    cEventActPlt entry;
    cEventAct wait;
    wait.m_nKind = EACT_WAIT;
    wait.m_vecInt = {25, 8, 9};
    wait.m_vecText = {"余り"};
    cEventAct clear;
    clear.m_nKind = EACT_STAGECLEAR;
    cEventAct sound;
    sound.m_nKind = EACT_PLAYSOUND;  // no ints yet: 0, clamped to sound 1
    entry.m_vecAct = {wait, clear, sound};
    EventActPltTable.push_back(entry);
    ASSERT_TRUE(SaveEventActPaletteFile(EventActPltTable, "data\\EventActionPlt.dat"));
    EXPECT_EQ(Get("data\\EventActionPlt.dat"),
              ActPaletteFile(262, {ActBytes(EACT_WAIT, {25}), ActBytes(EACT_STAGECLEAR, {}),
                                   ActBytes(EACT_PLAYSOUND, {1})}));
}

}  // namespace

}  // namespace eventkinds_test
