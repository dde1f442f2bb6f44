// Unit figures, portraits, status and skill windows, key help and terrain windows, read back from the recording stand-in.
#include "game/battle/UnitWindows.h"

#include "game/battle/SkillEntry.h"
#include "game/battle/SkillHelp.h"
#include "game/battle/UnitParams.h"
#include "game/core/CharaTexture.h"
#include "game/playtest/PlayWorld.h"
#include "game/scenes/Party.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace unitwindows_test {

namespace {

using Strings = std::vector<std::string>;

// Shared ground for the tests below: each one sets up units and switches, calls a drawing function
// and compares the recorded calls. CurrentParty() is global and tests change its switches, so the
// fixture keeps a copy from before and puts it back after.
class UnitWindowsTest : public PlayWorld
{
protected:
    // The base SetUp runs first. The party is copied before its switches are written, so TearDown
    // gives back the values from before this fixture's changes.
    void SetUp() override
    {
        PlayWorld::SetUp();
        m_SavedParty = CurrentParty();
        // The switches as a new game sets them: skill icons on, HP gauges off.
        CurrentParty().m_bShowSkillIcon = 1;
        CurrentParty().m_bShowHpGauge = 0;
        // Digits as the editor keeps them for these maxima.
        System.m_vecParamInfo.At(9).m_nDigits = 2;
        // Entry 10 is the experience row: a test further down hides it and "EX" is gone from the
        // expected text. With two digits, 45 prints as "EX 45".
        System.m_vecParamInfo.At(10).m_nDigits = 2;
        System.m_vecParamInfo.At(11).m_nDigits = 1;
        // Three digits for the entries below PARAM_NUM, which is why the status test expects HP 25
        // as "HP  25 /  30", with a padding blank before each number.
        for (int k = 0; k < cChara::PARAM_NUM; ++k)
            System.m_vecParamInfo.At(k).m_nDigits = 3;
    }
    void TearDown() override
    {
        CurrentParty() = m_SavedParty;
        PlayWorld::TearDown();
    }

    // Copies from one surface, as "x,y <- sx,sy" of the destination and source corners.
    static Strings CopiesFrom(const DD_SURFACE* lpSource)
    {
        // The recorded arguments are destination x, y, width, height, then source x, y, width,
        // height. Sizes are left out here, so a test that cares about them reads vArgs[2] or the
        // described call. The order of drawing is kept, which makes a comparison with a whole list
        // check order and count too.
        Strings out;
        for (const DD_STUB_CALL& call : DDStubCallsNamed("DDBltStretch"))
            if (call.lpSrc == lpSource)
                out.push_back(std::to_string(call.vArgs[0]) + "," + std::to_string(call.vArgs[1]) + " <- " +
                              std::to_string(call.vArgs[4]) + "," + std::to_string(call.vArgs[5]));
        return out;
    }
    // Surfaces are told apart by address, so these must point at the very elements the drawing
    // code copies from.
    static const DD_SURFACE* Figures() { return &FixedSurfaces[SD_MAPCHARA]; }
    static const DD_SURFACE* GreyFigures() { return &FixedSurfaces[SD_MAPCHARA_DONE]; }
    static const DD_SURFACE* SystemImage() { return &FixedSurfaces[SD_ACCESSORY]; }
    static const DD_SURFACE* Icons() { return &FixedSurfaces[SD_SYMBOL]; }

    cParty m_SavedParty;
};

// ---------------------------------------------------------------------------
// Figure
// ---------------------------------------------------------------------------

TEST_F(UnitWindowsTest, FigureComesFromItsSideColumnAndRow)
{
    // Figures are 32 pixel cells. Graphic 1 gives column (1 / 20) x 2 = 0 and row 1, so the source
    // is 0,32. For the enemy, column 5 and row 3 give 160,96; the + 1 picks the enemy half of a
    // column pair.
    cFriend ally = MakeAlly(CLASS_FIGHTER, "A");     // graphic 1
    cEnemy enemy = MakeEnemy(CLASS_FLYER, "E");      // graphic 43: column (43 / 20) x 2 + 1, row 3
    DrawMapChara(Screen(), ally, 64, 96, 0);
    DrawMapChara(Screen(), enemy, 96, 96, 0);
    EXPECT_EQ(CopiesFrom(Figures()), (Strings{"64,96 <- 0,32", "96,96 <- 160,96"}));
    ClearDrawn();
    ally.m_bActed = 1;
    DrawMapChara(Screen(), ally, 64, 96, 0);
    EXPECT_EQ(CopiesFrom(GreyFigures()), (Strings{"64,96 <- 0,32"}));
    ClearDrawn();
    // In the preparation the placed units are greyed, not those that acted.
    DrawMapChara(Screen(), ally, 64, 96, 1);
    // m_bActed is still 1 here, yet the coloured sheet is used: with a last argument of 1 the grey
    // depends on m_bPlaced.
    EXPECT_EQ(CopiesFrom(Figures()).size(), 1u);
    ally.m_bPlaced = 1;
    DrawMapChara(Screen(), ally, 64, 96, 1);
    EXPECT_EQ(CopiesFrom(GreyFigures()).size(), 1u);
    ClearDrawn();
    // Both the defeated unit and the unit of class 0 are drawn before the one check, so a single
    // copy from either would fail it.
    ally.m_bDefeated = 1;
    DrawMapChara(Screen(), ally, 64, 96, 0);
    cFriend none = MakeAlly(CLASS_FIGHTER, "N");
    none.m_nClass = 0;
    DrawMapChara(Screen(), none, 64, 96, 0);
    EXPECT_TRUE(DDStubCalls().empty());
}

TEST_F(UnitWindowsTest, GreyFiguresAreMadeAgainAfterTheDeviceEmptiedThem)
{
    cFriend ally = MakeAlly(CLASS_FIGHTER, "A");
    // The surface is marked lost before the draw, and the draw itself has to notice. The refill
    // must be the first copy: the whole grey sheet is made from the coloured one with the grey
    // 0xFF808080, before anything is taken from it. The unit is not even placed, so the refill
    // does not wait for a grey figure.
    DDSetSurfaceLost(&FixedSurfaces[SD_MAPCHARA_DONE], true);
    DrawMapChara(Screen(), ally, 0, 0, 1);
    // front() on an empty vector is undefined, hence the ASSERT, which ends the test here.
    ASSERT_FALSE(DDStubCallsNamed("DDBltStretch").empty());
    const DD_STUB_CALL first = DDStubCallsNamed("DDBltStretch").front();
    EXPECT_EQ(first.lpDest, GreyFigures());
    EXPECT_EQ(first.lpSrc, Figures());
    EXPECT_EQ(first.dwColor, 0xFF808080u);
    EXPECT_FALSE(DDIsSurfaceLost(&FixedSurfaces[SD_MAPCHARA_DONE]));
}

TEST_F(UnitWindowsTest, LeaderMarkAndMainSkillIcon)
{
    System.m_nBattleMode = 1;
    cFriend ally = MakeAlly(CLASS_FIGHTER, "A");
    ally.m_bLeader = 1;
    const int nEntry = Give(ally, LIST_MAGIC, 2);  // category 0 of the magic list: symbol 3
    ASSERT_EQ(SetMainSkill(ally, LIST_MAGIC, nEntry), 1);
    DrawMapChara(Screen(), ally, 64, 96, 0);
    // Symbols are 16 pixels wide, so symbol 3 lies at 3 x 16 = 48. The figure stands at 64,96 and
    // fills 32 by 32: the skill icon goes to its lower right quarter (80,112), the leader mark to
    // its upper right one (80,96).
    EXPECT_EQ(CopiesFrom(Icons()), (Strings{"80,112 <- 48,0"}));
    EXPECT_EQ(CopiesFrom(SystemImage()), (Strings{"80,96 <- 64,16"}));
    ClearDrawn();
    CurrentParty().m_bShowSkillIcon = 0;
    DrawMapChara(Screen(), ally, 64, 96, 0);
    EXPECT_TRUE(CopiesFrom(Icons()).empty());
}

// One row of the gauge table. An empty copies list means that no gauge is expected.
struct GaugeCase
{
    const char* szName;
    int nHp;
    int nMaxHp;
    int nScene;
    Strings copies;  // from the system image
};

// GoogleTest finds this by its argument's namespace and prints the case name in failures instead
// of the raw bytes of the struct.
void PrintTo(const GaugeCase& c, std::ostream* os) { *os << c.szName; }

class GaugeTable : public UnitWindowsTest, public testing::WithParamInterface<GaugeCase> {};

TEST_P(GaugeTable, HpGaugeOnTheMap)
{
    const GaugeCase& c = GetParam();
    CurrentParty().m_bShowHpGauge = 1;
    SceneManager.m_nCurrentType = c.nScene;
    cFriend ally = MakeAlly(CLASS_FIGHTER, "A");
    // m_nValue serves as the maximum and m_nCurrent as what is left of it.
    ally.m_Param[PARAM_HP].m_nValue = c.nMaxHp;
    ally.m_Param[PARAM_HP].m_nCurrent = c.nHp;
    DrawMapChara(Screen(), ally, 64, 96, 0);
    EXPECT_EQ(CopiesFrom(SystemImage()), c.copies);
    // The gauge is two copies to the same place, background first and bar over it, so they are the
    // last two stretches. The check is skipped for cases without a gauge, where the index would
    // point at something else or before the start.
    if (c.copies.size() == 2) {
        const std::vector<DD_STUB_CALL> calls = DDStubCallsNamed("DDBltStretch");
        EXPECT_EQ(calls[calls.size() - 2].vArgs[2], 30);  // the background row is 30 wide
    }
}

// The gauge starts at x + 1, which leaves one pixel free on both sides of its 30 in a 32 pixel
// cell. Source row 96 is the background, 97 the bar from half upward and 98 the low bar: 4 of 10
// takes 98, 5 of 10 already takes 97. A maximum of 0 gives no gauge, as no share can be formed
// from it. The names become part of the test names, so they must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Cases, GaugeTable, testing::Values(
    GaugeCase{"FourOfTenIsLow", 4, 10, SCENE_MAP, {"65,96 <- 64,96", "65,96 <- 64,98"}},
    GaugeCase{"FiveOfTenIsHigh", 5, 10, SCENE_MAP, {"65,96 <- 64,96", "65,96 <- 64,97"}},
    GaugeCase{"NotOnTheMap", 5, 10, SCENE_READY, {}},
    GaugeCase{"NoMaximum", 0, 0, SCENE_MAP, {}}),
    [](const testing::TestParamInfo<GaugeCase>& info) { return info.param.szName; });

TEST_F(UnitWindowsTest, GaugeBarIsTheTruncatedShareOfThirty)
{
    CurrentParty().m_bShowHpGauge = 1;
    SceneManager.m_nCurrentType = SCENE_MAP;
    cFriend ally = MakeAlly(CLASS_FIGHTER, "A");
    ally.m_Param[PARAM_HP].m_nValue = 7;
    ally.m_Param[PARAM_HP].m_nCurrent = 5;  // 5 / 7 x 30 = 21.4
    DrawMapChara(Screen(), ally, 0, 0, 0);
    // The bar is the last stretch, so back() is the bar and vArgs[2] its width. Dividing whole
    // numbers first would give 5 / 7 = 0 and an empty bar.
    EXPECT_EQ(DDStubCallsNamed("DDBltStretch").back().vArgs[2], 21);
}

TEST_F(UnitWindowsTest, PortraitStretchesTheClassPicture)
{
    cFriend ally = MakeAlly(CLASS_MAGE, "B");
    DrawPortrait(Screen(), ally, 10, 20, 1, 1);
    const std::vector<DD_STUB_CALL> calls = DDStubCallsNamed("DDBltStretch");
    ASSERT_EQ(calls.size(), 1u);
    // The textures lie in pairs per class; this call takes the second of the pair. The full 48 by
    // 48 picture is doubled to 96 by 96.
    EXPECT_EQ(calls[0].lpSrc, &ClassCharaTextures.At(2 * CLASS_MAGE + 1));
    EXPECT_EQ(calls[0].Describe(), "DDBltStretch 10,20,96,96,0,0,48,48,1");
}

// ---------------------------------------------------------------------------
// Status window (at 16, 16)
// ---------------------------------------------------------------------------

TEST_F(UnitWindowsTest, StatusWindowNamesLevelsAndParameters)
{
    cFriend ally = MakeAlly(CLASS_FIGHTER, "アレン");
    ally.m_nLevel = 7;
    ally.m_nExp = 45;
    ally.m_Param[PARAM_HP].m_nCurrent = 25;
    ally.m_Param[PARAM_ATTACK].m_nCurrent = 14;
    DrawStatusWindow(Screen(), ally, 16, 16, 1);
    EXPECT_EQ(CallsNamed("DDBltStretch").at(0), "DDBltStretch 16,16,608,160,0,0,608,160,1");
    EXPECT_EQ(TextAt(2, 18, 64, 12, 2), "アレン\n剣士");
    // Left column from y + 80: name, then " %Nd" right after it.
    EXPECT_EQ(TextAt(2, 18, 96, 12, 3), "LV  7\nEX 45\n移動力 5");
    // Right column: names at x + 224, values after the longest name (2 cells).
    EXPECT_EQ(TextAt(2, 240, 16, 0, 3), "HP  25 /  30\nSP  20 /  20\n攻撃  14  ( 10)");
}

TEST_F(UnitWindowsTest, HiddenParametersTakeNoRow)
{
    // A hidden row closes up: without SP, attack moves from the third row of the right column to
    // the second, and without entry 10 the movement value follows the level directly.
    System.m_vecParamInfo.At(PARAM_SP).m_bShow = 0;
    System.m_vecParamInfo.At(10).m_bShow = 0;
    cFriend ally = MakeAlly(CLASS_FLYER, "飛");
    DrawStatusWindow(Screen(), ally, 16, 16, 0);
    EXPECT_EQ(TextAt(2, 18, 96, 12, 2), "LV  1\n移動力 6");
    EXPECT_EQ(TextAt(2, 240, 16, 0, 2), "HP  30 /  30\n攻撃  10");
    // The flying mark right after the movement value: 2 + 16 x (3 + 2).
    EXPECT_EQ(CopiesFrom(SystemImage()), (Strings{"98,112 <- 80,16"}));
}

TEST_F(UnitWindowsTest, SenseSymbolsStartAfterTheWordAndWrapAtTheRightColumn)
{
    cSkillList& list = ListAt(LIST_SWORD);
    list.m_szWord = "ABCDE";
    list.m_vecCateg.resize(11);
    for (size_t j = 0; j < list.m_vecCateg.size(); ++j)
        list.m_vecCateg[j].m_nSymbol = 32 + static_cast<int>(j);  // second row of the sheet
    // With the magic list switched off, the icon copies come from the sword list alone.
    ListAt(LIST_MAGIC).m_bSenseInStatus = 0;
    cFriend ally = MakeAlly(CLASS_FIGHTER, "A");
    // This has to follow the resize of the categories: it fits the unit's table to the lists, and
    // the loop below then fills a sense for each of the eleven.
    FitSenseTable(ally.m_vecSense);
    for (int32_t& n : ally.m_vecSense.At(LIST_SWORD))
        n = 2;
    ally.m_vecSense.At(LIST_SWORD).At(3) = 0;  // no symbol for a sense of 0
    DrawStatusWindow(Screen(), ally, 16, 16, 0);
    EXPECT_EQ(TextAt(2, 16, 144, 5), "ABCDE");
    // Ten symbols from x + 80: nine fit before x + 224, the tenth wraps.
    EXPECT_EQ(CopiesFrom(Icons()),
              (Strings{"96,144 <- 0,16", "112,144 <- 16,16", "128,144 <- 32,16", "144,144 <- 64,16",
                       "160,144 <- 80,16", "176,144 <- 96,16", "192,144 <- 112,16", "208,144 <- 128,16",
                       "224,144 <- 144,16", "96,160 <- 160,16"}));
}

TEST_F(UnitWindowsTest, EquippedSkillLineAndDescription)
{
    System.m_nBattleMode = 1;
    cFriend ally = MakeAlly(CLASS_FIGHTER, "A");
    ally.m_szText = "一行目\n二行目";
    const int nEntry = Give(ally, LIST_SWORD, 1);  // physical attack, effect 11
    ASSERT_EQ(SetMainSkill(ally, LIST_SWORD, nEntry), 1);
    DrawStatusWindow(Screen(), ally, 16, 16, 0);
    // The equip marker opens the line at the right column, x + 224 and y + 144, and the skill name
    // follows 32 pixels further on.
    EXPECT_EQ(CopiesFrom(SystemImage()), (Strings{"240,160 <- 64,112"}));
    EXPECT_EQ(TextAt(2, 272, 160, 2), "斬撃");
    EXPECT_EQ(TextAt(2, 480, 160), "威力21");  // attack 10 + 11
    // The description window below: 610 wide, one row per line.
    EXPECT_EQ(CallsNamed("DDBltStretch").back().substr(0, 26), "DDBltStretch 14,184,610,32");
    EXPECT_EQ(TextAt(2, 14, 184, 0, 2), "一行目\n二行目");

    ClearDrawn();
    // The unit still has its main skill; disabling the command is enough to drop the power from
    // the line. CanEquipFromList reads the same entry.
    ListAt(LIST_SWORD).m_vecOrgCmd.At(2).m_bEnable = 0;  // no equip command in the list's menu
    DrawStatusWindow(Screen(), ally, 16, 16, 0);
    EXPECT_EQ(TextAt(2, 480, 160), "");
}

// ---------------------------------------------------------------------------
// Skill windows
// ---------------------------------------------------------------------------

TEST_F(UnitWindowsTest, SkillWindowOfNoRowsIsFrameAndHeader)
{
    cFriend ally = MakeAlly(CLASS_FIGHTER, "A");
    Give(ally, LIST_SWORD, 1);
    DrawSkillWindow_Plain(Screen(), ally, 100, 50, LIST_SWORD, 0, 0, 0);
    EXPECT_EQ(CallsNamed("DDBltStretch").at(0), "DDBltStretch 100,50,224,16,0,0,224,16,1");
    // The header shows the list's name and the unit's current SP. It is drawn even with no rows,
    // and the skill the unit owns must not appear.
    EXPECT_EQ(TextLines(2), (Strings{"100,50:剣技 SP 20"}));
    EXPECT_TRUE(CopiesFrom(Icons()).empty());

    ClearDrawn();
    // Three rows are asked for this time, so the lack of text comes from class 0 and not from the
    // row count.
    ally.m_nClass = 0;
    DrawSkillWindow_Plain(Screen(), ally, 100, 50, LIST_SWORD, 0, 3, 0);
    EXPECT_TRUE(TextLines(2).empty());
}

TEST_F(UnitWindowsTest, SkillRowsGreyWhatCannotBePaid)
{
    cFriend ally = MakeAlly(CLASS_FIGHTER, "A");
    Give(ally, LIST_SWORD, 1);
    Give(ally, LIST_SWORD, 4);  // costs 4 SP
    // One SP short of the second skill's cost. Rows start 16 pixels below the header, and text
    // found under 2 is normal, under 3 grey.
    ally.m_Param[PARAM_SP].m_nCurrent = 3;
    DrawSkillWindow_Plain(Screen(), ally, 0, 0, LIST_SWORD, 0, 3, 0);
    EXPECT_EQ(TextAt(2, 32, 16, 2), "斬撃");
    EXPECT_EQ(TextAt(3, 32, 32, 4), "受け流し");
    ClearDrawn();
    DrawSkillWindow_Plain(Screen(), ally, 0, 0, LIST_SWORD, 0, 3, 1);  // dimmed: every row grey
    EXPECT_EQ(TextAt(3, 32, 16, 2), "斬撃");
    EXPECT_EQ(TextAt(2, 32, 16, 2), "");
}

TEST_F(UnitWindowsTest, SkillRowsOfACommandsContextGreyWhatThatCommandCannotUse)
{
    cFriend ally = MakeAlly(CLASS_FIGHTER, "A");
    Give(ally, LIST_SWORD, 1);
    Give(ally, LIST_SWORD, 4);
    SkillAt(LIST_SWORD, 1).m_bMapSkill = 0;
    SkillAt(LIST_SWORD, 4).m_bMapSkill = 1;
    // The last argument names the use the list is opened for. The unit has SP for both skills, so
    // the grey on the first row comes from m_bMapSkill alone.
    DrawSkillWindow_Plain(Screen(), ally, 0, 0, LIST_SWORD, 0, 3, SKILL_USE_MAP_SKILL);
    EXPECT_EQ(TextAt(3, 32, 16, 2), "斬撃");
    EXPECT_EQ(TextAt(2, 32, 32, 4), "受け流し");
}

TEST_F(UnitWindowsTest, EquipMarkerColumnInAutomaticMode)
{
    System.m_nBattleMode = 1;
    cFriend ally = MakeAlly(CLASS_FIGHTER, "A");
    Give(ally, LIST_SWORD, 2);
    const int nEntry = Give(ally, LIST_SWORD, 1);
    ASSERT_EQ(SetMainSkill(ally, LIST_SWORD, nEntry), 1);
    DrawSkillWindow_Plain(Screen(), ally, 0, 0, LIST_SWORD, 0, 3, 0);
    // The equipped skill was given second, so the marker sits on the second row (y = 32). The
    // marker column moves the names of both rows from x 32 to 48, including the one that has no
    // marker.
    EXPECT_EQ(CopiesFrom(SystemImage()), (Strings{"16,32 <- 64,112"}));
    EXPECT_EQ(TextAt(2, 48, 16, 3), "魔法剣");
    EXPECT_EQ(TextAt(2, 48, 32, 2), "斬撃");
}

TEST_F(UnitWindowsTest, ReserveViewAndSlotTest)
{
    cFriend ally = MakeAlly(CLASS_FIGHTER, "A");
    // The reserve is filled directly, past the acquired slots, so the rows can only come from the
    // reserve view.
    ally.m_vecReserve.At(LIST_SWORD).At(0).m_nSkill = 1;   // category 1
    ally.m_vecReserve.At(LIST_SWORD).At(1).m_nSkill = 2;   // category 0
    DrawSkillWindow_Header(Screen(), ally, 0, 0, LIST_SWORD, 0, 2, 0);
    EXPECT_EQ(TextAt(2, 0, 0), "剣技>リザーブ");
    EXPECT_EQ(TextAt(2, 32, 16, 2), "斬撃");
    ClearDrawn();
    // A slot that takes category 0 and nothing else. The reserve skills stay as they were; passing
    // this slot is what turns the first row grey.
    cSlot onlyFirst;
    onlyFirst.m_bAnyCateg = 0;
    onlyFirst.m_vecAcqCond.resize(1);
    onlyFirst.m_vecAcqCond[0].m_nCateg = 0;
    DrawSkillWindow_Cursor(Screen(), ally, 0, 0, LIST_SWORD, 0, 2, 0, onlyFirst);
    EXPECT_EQ(TextAt(3, 32, 16, 2), "斬撃");    // category 1 does not fit the slot
    EXPECT_EQ(TextAt(2, 32, 32, 3), "魔法剣");
}

TEST_F(UnitWindowsTest, EmptySlotsShowWhatTheyAcceptInThePreparation)
{
    SceneManager.m_nCurrentType = SCENE_READY;
    cFriend ally = MakeAlly(CLASS_MAGE, "B");
    VECTOR_CLASS<cAcqSkill>& slots = ally.m_vecAcqSkill.At(LIST_MAGIC);
    // Three kinds of empty slot, one per row: a single fixed symbol, a symbol for each category,
    // and a symbol for the one category in its conditions.
    slots.At(0).m_Slot.m_bShowAllSymbol = 0;
    slots.At(0).m_Slot.m_nEmptySymbol = 40;
    slots.At(1).m_Slot.m_bShowAllSymbol = 1;
    slots.At(1).m_Slot.m_bAnyCateg = 1;  // both categories: the unit's senses are 3
    slots.At(2).m_Slot.m_bShowAllSymbol = 1;
    slots.At(2).m_Slot.m_bAnyCateg = 0;
    slots.At(2).m_Slot.m_vecAcqCond.resize(1);
    slots.At(2).m_Slot.m_vecAcqCond[0].m_nCateg = 1;
    DrawSkillWindow_Plain(Screen(), ally, 0, 0, LIST_MAGIC, 0, 3, 0);
    // Magic symbols 3 and 4; the list shows senses on its symbols.
    EXPECT_EQ(CopiesFrom(Icons()), (Strings{"16,16 <- 128,16", "16,32 <- 48,0", "32,32 <- 64,0", "16,48 <- 64,0"}));
    // One sense digit for each category symbol, two in the second row and one in the third. The
    // fixed symbol of the first slot gets none.
    EXPECT_EQ(CopiesFrom(&FixedSurfaces[SD_NUMBER_B]).size(), 3u);
    ClearDrawn();
    // The same empty slots stay bare on the map, so the symbols depend on the scene and not on the
    // slots alone.
    SceneManager.m_nCurrentType = SCENE_MAP;
    DrawSkillWindow_Plain(Screen(), ally, 0, 0, LIST_MAGIC, 0, 3, 0);
    EXPECT_TRUE(CopiesFrom(Icons()).empty());
}

TEST_F(UnitWindowsTest, CanEquipFromListOnlyInAutomaticModeWithTheCommand)
{
    // The command is enabled at this point, so the 0 is due to the battle mode. Mode and command
    // are then varied one at a time; both are needed.
    EXPECT_EQ(CanEquipFromList(LIST_SWORD), 0);
    System.m_nBattleMode = 1;
    EXPECT_EQ(CanEquipFromList(LIST_SWORD), 1);
    ListAt(LIST_SWORD).m_vecOrgCmd.At(2).m_bEnable = 0;
    EXPECT_EQ(CanEquipFromList(LIST_SWORD), 0);
    EXPECT_EQ(CanEquipFromList(7), 0);
}

// ---------------------------------------------------------------------------
// Key help, terrain and end conditions
// ---------------------------------------------------------------------------

struct HelpCase
{
    const char* szName;
    int bReserveList;  // the list has a reserve
    int nShown, bReserveView, bListOnly, bNoReserveKey, bUnitKey, bSwapKey;
    // The swap line is this word itself, not a fixed text, so an empty word removes the line even
    // when bSwapKey is set.
    const char* szWord12;
    const char* szExpected;
};

void PrintTo(const HelpCase& c, std::ostream* os) { *os << c.szName; }

class HelpTable : public UnitWindowsTest, public testing::WithParamInterface<HelpCase> {};

TEST_P(HelpTable, LinesPerFlagSet)
{
    const HelpCase& c = GetParam();
    ListAt(LIST_SWORD).m_bReserve = c.bReserveList;
    System.m_vecWord.At(12) = c.szWord12;
    EXPECT_EQ(SkillHelpText(LIST_SWORD, c.nShown, c.bReserveView, c.bListOnly, c.bNoReserveKey, c.bUnitKey,
                            c.bSwapKey),
              c.szExpected);
}

// Lines come in a fixed order (list, unit, reserve, swap), joined by line breaks with none at the
// end. The list key appears when nShown is 2 but not when it is 1. bReserveView drops the list and
// unit keys and turns the reserve line into the way back; bListOnly drops the unit and reserve
// keys although their other conditions hold.
INSTANTIATE_TEST_SUITE_P(Cases, HelpTable, testing::Values(
    HelpCase{"NothingApplies", 0, 1, 0, 0, 0, 0, 1, "", ""},
    HelpCase{"SlotViewWithEverything", 1, 2, 0, 0, 0, 1, 1, "Ｆキー：位置交換",
             "Ｃキー：リスト切替\nＡＳキー：キャラ切替\nＶキー：リザーブスキルへ\nＦキー：位置交換"},
    HelpCase{"EmptySwapWordIsLeftOut", 1, 2, 0, 0, 0, 1, 1, "",
             "Ｃキー：リスト切替\nＡＳキー：キャラ切替\nＶキー：リザーブスキルへ"},
    HelpCase{"ReserveViewNeverShowsListOrUnitKeys", 1, 3, 1, 0, 0, 1, 1, "Ｆキー：位置交換",
             "Ｖキー：メインスキルへ\nＦキー：位置交換"},
    HelpCase{"ShopListsShowOnlyTheListKey", 1, 2, 0, 1, 0, 1, 0, "x", "Ｃキー：リスト切替"},
    HelpCase{"NoReserveKeyWanted", 1, 1, 0, 0, 1, 0, 0, "", ""}),
    [](const testing::TestParamInfo<HelpCase>& info) { return info.param.szName; });

TEST_F(UnitWindowsTest, HelpWindowSitsTwentyPixelsBelowTheList)
{
    ListAt(LIST_SWORD).m_bReserve = 1;
    // The ten rows take 160 pixels, so the text starts at 232 + 160 + 20 = 412.
    DrawSkillHelp(Screen(), 16, 232, LIST_SWORD, 10, 2, 0, 0, 0, 0, 0);
    EXPECT_EQ(TextAt(0, 16, 412, 0, 2), "Ｃキー：リスト切替\nＶキー：リザーブスキルへ");
    ClearDrawn();
    ListAt(LIST_SWORD).m_bReserve = 0;
    System.m_vecWord.At(12) = "";
    // The swap key is wanted but its word is empty and nothing else applies. With no text there
    // must be no window either, not even an empty frame.
    DrawSkillHelp(Screen(), 16, 232, LIST_SWORD, 10, 1, 0, 0, 0, 0, 1);
    EXPECT_TRUE(DDStubCalls().empty());
}

TEST_F(UnitWindowsTest, TerrainWindowHeaders)
{
    // A copy, so the changed movement cost stays out of LandTable.
    cLand plain = LandTable.At(LAND_PLAIN);
    plain.m_nMoveCost = 2;
    EXPECT_EQ(LandInfoText(plain, 1), "平地   移動コスト 2");
    // Ground that cannot be entered has a header of its own without a cost, and its description
    // follows on a second line. With a last argument of 0 the header is left out and the
    // description stands alone.
    EXPECT_EQ(LandInfoText(LandTable.At(LAND_ROCK), 1), "移動不可   岩山\n通れない岩山");
    EXPECT_EQ(LandInfoText(LandTable.At(LAND_FOREST), 0), "木々が茂る森");
    DrawLandInfo(Screen(), plain, 40, 50, 1);
    // One line: the window is as high as one row.
    EXPECT_EQ(CallsNamed("DDBltStretch").at(0), "DDBltStretch 40,50,192,16,0,0,192,16,1");
    EXPECT_EQ(TextAt(2, 40, 50), "平地   移動コスト 2");
    ClearDrawn();
    // This terrain has no description, so without the header no text is left and nothing at all is
    // drawn.
    DrawLandInfo(Screen(), plain, 40, 50, 0);
    EXPECT_TRUE(DDStubCalls().empty());
}

TEST_F(UnitWindowsTest, PositionConditions)
{
    cEndCond cond;
    cond.m_nTarget = 0;
    cond.m_nShowGroupPosNum = 0;
    EXPECT_EQ(IsPositionCondSet(cond), 0);
    // Either field is enough by itself. The count goes back to 0 before the target is set, so the
    // last check rests on the target alone.
    cond.m_nShowGroupPosNum = 2;
    EXPECT_EQ(IsPositionCondSet(cond), 1);
    cond.m_nShowGroupPosNum = 0;
    cond.m_nTarget = 1;
    EXPECT_EQ(IsPositionCondSet(cond), 1);
}

}  // namespace

}  // namespace unitwindows_test
