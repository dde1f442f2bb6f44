// The map's picture read back from the recording stand-in: the layers in their order and batches, chip and event cells, the units and the display switches.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/core/Input.h"
#include "game/core/Sound.h"
#include "game/core/Font.h"
#include "game/core/GameTables.h"
#include "game/ddstub/DDStub.h"
#include "game/ddstub/FontStub.h"
#include "game/scenes/MenuCmd.h"
#include "game/event/EventPicture.h"
#include "game/event/TextItem.h"
#include "game/event/tests/EventWorld.h"
#include "model/Land.h"
#include "model/System.h"

namespace mapdraw_test {

namespace {

std::vector<int> g_Played;

void RecordSound(int nSound, int)
{
    g_Played.push_back(nSound);
}

class MapDraw : public EventWorld
{
protected:
    void SetUp() override
    {
        EventWorld::SetUp();
        m_Lands = LandTable;
        LandTable.At(LAND_PLAIN).m_nGraphic = 10;
        LandTable.At(LAND_FOREST).m_nGraphic = 3;
        SetMap({"........", "..f.....", "........", "........", "........", "........"});
        Stage.m_vecEvent.clear();
        m_nBattleMode = System.m_nBattleMode;
        m_pfnSound = SetSoundEffectPlayer(&RecordSound);
        g_Played.clear();
        InputDevices().At(0).m_wButton = 0;
    }
    void TearDown() override
    {
        InputDevices().At(0).m_wButton = 0;
        SetSoundEffectPlayer(m_pfnSound);
        System.m_nBattleMode = m_nBattleMode;
        Stage.m_vecEvent.clear();
        LandTable = m_Lands;
        EventWorld::TearDown();
    }
    std::vector<DD_STUB_CALL> Draw()
    {
        DDStubClearCalls();
        Scene().DrawMap();
        return DDStubCalls();
    }
    static std::vector<DD_STUB_CALL> From(const std::vector<DD_STUB_CALL>& calls, const DD_SURFACE* lpSrc)
    {
        std::vector<DD_STUB_CALL> found;
        for (const DD_STUB_CALL& call : calls)
            if (call.strName == "DDBltStretch" && call.lpSrc == lpSrc)
                found.push_back(call);
        return found;
    }
    cEvent& AddEvent(int x, int y, int32_t nGraphic)
    {
        cEvent& event = Stage.m_vecEvent.emplace_back();
        event.m_nX = x;
        event.m_nY = y;
        event.m_vecPage.At(0).m_nGraphic = nGraphic;
        return event;
    }

    VECTOR_CLASS<cLand> m_Lands;
    int32_t m_nBattleMode = 0;
    SOUND_EFFECT_PLAYER m_pfnSound = nullptr;
};

TEST_F(MapDraw, LayersComeInOrderAndInBatches)
{
    AddAlly(0, 0, 1, 1);
    const std::vector<DD_STUB_CALL> calls = Draw();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0].strName, "DDFillRect");
    EXPECT_EQ(calls[0].vArgs, (std::vector<int64_t>{0, 0, 640, 480, 0xFF505050}));
    std::vector<int64_t> batches;
    for (const DD_STUB_CALL& call : calls)
        if (call.strName == "DDBeginDrawQueue")
            batches.push_back(call.vArgs.at(0));
    // chips and event graphics unsorted, the units sorted
    EXPECT_EQ(batches, (std::vector<int64_t>{0, 0, 1}));
}

TEST_F(MapDraw, ChipsOfEveryMapCellFromTheLandsGraphic)
{
    const std::vector<DD_STUB_CALL> chips = From(Draw(), &FixedSurfaces[SD_MAPCHIP]);
    ASSERT_EQ(chips.size(), 8u * 6u);
    // (0, 0) plain: chip 10 at (64, 32); (2, 1) forest: chip 3 at (96, 0); opaque
    EXPECT_EQ(chips[0].vArgs, (std::vector<int64_t>{0, 0, 32, 32, 64, 32, 32, 32, 0}));
    EXPECT_EQ(chips[8 + 2].vArgs, (std::vector<int64_t>{64, 32, 32, 32, 96, 0, 32, 32, 0}));
}

TEST_F(MapDraw, ChipsOfTheViewOnlyWhenItScrolled)
{
    Scene().m_nViewX = 5;
    Scene().m_nViewY = 4;
    const std::vector<DD_STUB_CALL> chips = From(Draw(), &FixedSurfaces[SD_MAPCHIP]);
    ASSERT_EQ(chips.size(), 3u * 2u);  // cells 5..7 of rows 4..5
    EXPECT_EQ(chips[0].vArgs.at(0), 0);
    EXPECT_EQ(chips[0].vArgs.at(1), 0);
}

TEST_F(MapDraw, EventGraphicsOfTheActivePageInTheView)
{
    AddEvent(3, 2, 33);
    cEvent& hidden = AddEvent(4, 2, 5);
    hidden.m_vecPage.At(0).m_bTurnA = 1;
    hidden.m_vecPage.At(0).m_nTurnAValue = 99;  // no page passes
    Scene().m_nViewX = 1;
    AddEvent(0, 0, 7);                            // left of the view
    const std::vector<DD_STUB_CALL> events = From(Draw(), &FixedSurfaces[SD_EVENT]);
    ASSERT_EQ(events.size(), 1u);
    const std::vector<int64_t>& a = events[0].vArgs;
    EXPECT_EQ(a.at(0), (3 - 1) * 32);
    EXPECT_EQ(a.at(1), 2 * 32);
    EXPECT_EQ(a.at(4) & ~int64_t(32), 64);  // graphic 33: second pair of columns, either frame
    EXPECT_EQ(a.at(5), 32);
    EXPECT_EQ(a.at(8), 1);
}

TEST_F(MapDraw, HoldingButtonFourHidesTheUnitsAndIgnoresTheSwitches)
{
    AddAlly(0, 0, 1, 1);
    cParty& party = CurrentParty();
    party.m_bShowHpGauge = 0;
    const size_t nShown = From(Draw(), &FixedSurfaces[SD_MAPCHARA]).size();
    EXPECT_GT(nShown, 0u);
    InputDevices().At(0).m_wButton = 0x08 | 0x40;
    EXPECT_TRUE(From(Draw(), &FixedSurfaces[SD_MAPCHARA]).empty());
    EXPECT_EQ(party.m_bShowHpGauge, 0);
    EXPECT_TRUE(g_Played.empty());
    InputDevices().At(0).m_wButton = 0x40;
    Draw();
    EXPECT_EQ(party.m_bShowHpGauge, 1);
    EXPECT_EQ(g_Played, (std::vector<int>{5}));
}

TEST_F(MapDraw, SkillIconsFollowTheSixthButtonOnlyInAutomaticBattles)
{
    cParty& party = CurrentParty();
    party.m_bShowSkillIcon = 1;
    System.m_nBattleMode = 0;
    Draw();
    EXPECT_EQ(party.m_bShowSkillIcon, 0);
    System.m_nBattleMode = 1;
    InputDevices().At(0).m_wButton = 0x20;
    Draw();
    EXPECT_EQ(party.m_bShowSkillIcon, 1);
    DDStubClearCalls();
    Scene().DrawMapFrame(0, 0, nullptr, 0);  // switches off: the button is not read
    EXPECT_EQ(party.m_bShowSkillIcon, 1);
}

// The action menu in the main font, one entry a row from (224, 224), each
// inside the window; a long special command widens the 80-pixel window.
TEST_F(MapDraw, TheActionMenuIsReadableAndHoldsItsEntries)
{
    for (const char* szSpecial : {"調べる", "見張り台を調べる"}) {
        SCOPED_TRACE(szSpecial);
        cMapScene& scene = Scene();
        scene.m_vecActionMenu.clear();
        for (const char* szText : {szSpecial, "待機", "装備", "スキル", "ストック"})
            scene.m_vecActionMenu.emplace_back(szText);
        DDStubClearCalls();
        FontStubClear();
        scene.DrawActionMenu();
        const std::vector<std::string> lines = PlayWorld::TextLines(FONT_TEXT);
        EXPECT_EQ(lines, (std::vector<std::string>{std::string("224,224:") + szSpecial, "224,240:待機", "224,256:装備",
                                                   "224,272:スキル", "224,288:ストック"}));
        const std::vector<DD_STUB_CALL> windows = From(DDStubCalls(), &FixedSurfaces[SD_WINDOW]);
        ASSERT_EQ(windows.size(), 1u);
        const int64_t nRight = windows[0].vArgs[0] + windows[0].vArgs[2];
        EXPECT_EQ(windows[0].vArgs[0], 208);
        EXPECT_EQ(windows[0].vArgs[2], std::max<int64_t>(80, 16 * (MeasureString(szSpecial) + 1)));
        for (const FONT_STUB_GLYPH& g : FontStubGlyphs()) {
            int w = 0;
            int h = 0;
            FontStubGlyphBox(Fonts[FONT_TEXT].m_nCharHeight, g.strChar.c_str(), w, h);
            EXPECT_LE(g.x + w, nRight) << g.strChar;
        }
    }
}

// What the player sees of the things the fifth button switches, drawn by
// the free cursor's frame over the forest at (2, 1): the land window (its
// name line at y 440 and below), a message and a picture marked for the
// button, and a message that is not marked.
class FifthButton : public MapDraw
{
protected:
    static constexpr int STATE_PLAYER_CURSOR = 9;  // the free cursor
    static constexpr const char* PICTURE_FILE = "image\\picture\\Sign.png";

    void SetUp() override
    {
        MapDraw::SetUp();
        m_Pictures = Database.m_vecPicture;
        Database.m_vecPicture.resize(2);
        Database.m_vecPicture.At(1).m_szPath = PICTURE_FILE;
        DDStubAddImage(PICTURE_FILE, 48, 24);
        CurrentParty().ResetForNewGame();
        GameCursor().ResetMemory();
        Scene().SetCursorCell(*GameCursor().GetCurrent(), 2, 1);
        Scene().m_nState = STATE_PLAYER_CURSOR;
        Scene().m_nSubState = 1;
    }
    void TearDown() override
    {
        Scene().m_listPictures.clear();
        Scene().m_listTextItems.clear();
        ReleasePictureSurfaces();
        ReleaseTextSurfaces();
        Database.m_vecPicture = m_Pictures;
        MapDraw::TearDown();
    }
    // A message shown until the stage ends, at a screen point.
    DD_SURFACE* AddText(const char* szText, int x, int y, int bButton)
    {
        Scene().m_listTextItems.push_back(TextItem(szText, 9, 0, 0, x, y, 1, 1, 1, 0, bButton, 0, 0, 0, 1, 0, 0, 0));
        return Scene().m_listTextItems.back().m_lpSurface;
    }
    DD_SURFACE* AddPicture(int x, int y, int bButton)
    {
        Scene().m_listPictures.push_back(EventPicture::Create(1, 9, 0, 0, x, y, 1, 1, 100, 0, 0, 255, 1, 0, bButton,
                                                              0, 0, 0, 0, 0, nullptr, 0));
        return Scene().m_listPictures.back().m_lpSurface;
    }
    // One frame of the free cursor with nothing pressed: what it showed.
    std::vector<std::string> Seen()
    {
        ClearDrawn();
        RunSceneFrames(Scene(), {}, 1);
        std::vector<std::string> seen;
        // The window's first line names the land and its cost.
        const std::string strHeader = LandTable.At(LAND_FOREST).m_szName + "   ";
        for (const std::string& strLine : TextLines(FONT_TEXT)) {
            const size_t nComma = strLine.find(',');
            const size_t nColon = strLine.find(':');
            if (std::stoi(strLine.substr(nComma + 1, nColon - nComma - 1)) >= 440 &&
                strLine.compare(nColon + 1, strHeader.size(), strHeader) == 0)
                seen.push_back("land window");
        }
        for (const DD_STUB_CALL& call : DDStubCalls()) {
            if (call.lpDest != Screen())
                continue;
            if (call.lpSrc == m_lpMarkedText)
                seen.push_back("marked message");
            else if (call.lpSrc == m_lpMarkedPicture)
                seen.push_back("marked picture");
            else if (call.lpSrc == m_lpText)
                seen.push_back("message");
        }
        std::sort(seen.begin(), seen.end());
        return seen;
    }

    VECTOR_CLASS<cEdPicture> m_Pictures;
    DD_SURFACE* m_lpMarkedText = nullptr;
    DD_SURFACE* m_lpMarkedPicture = nullptr;
    DD_SURFACE* m_lpText = nullptr;
};

// A new game shows the land window and the marked messages and pictures;
// each press of the fifth button (sound 5) hides or shows them together,
// and a message that is not marked stays.
TEST_F(FifthButton, ShowsAndHidesTheLandWindowTogetherWithTheMarkedMessagesAndPictures)
{
    m_lpMarkedText = AddText("見張り台", 16, 16, 1);
    m_lpMarkedPicture = AddPicture(300, 16, 1);
    m_lpText = AddText("残り3ターン", 16, 64, 0);
    const std::vector<std::string> all = {"land window", "marked message", "marked picture", "message"};
    EXPECT_EQ(Seen(), all);
    const std::vector<std::vector<std::string>> afterPress = {{"message"}, all};
    for (const std::vector<std::string>& expected : afterPress) {
        g_Played.clear();
        RunSceneFrames(Scene(), PressButtons({0x10}), 2);
        EXPECT_EQ(g_Played, (std::vector<int>{5}));
        EXPECT_EQ(Seen(), expected);
        EXPECT_EQ(Scene().m_nState, STATE_PLAYER_CURSOR);
    }
}

} // namespace

}  // namespace mapdraw_test
