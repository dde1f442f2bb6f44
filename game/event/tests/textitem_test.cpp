// Message texts: the "#" codes, the size and place of a text item on the screen, the text drawn on its surface, and the message action that shows, replaces and erases them.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "game/core/Font.h"
#include "game/core/Input.h"
#include "game/ddstub/FontStub.h"
#include "game/event/EventThread.h"
#include "game/event/TextItem.h"
#include "game/event/tests/EventWorld.h"

namespace textitem_test {

namespace {

class TextItems : public EventWorld
{
protected:
    void SetUp() override
    {
        EventWorld::SetUp();
        m_nPitchX = Fonts[2].m_nPitchX;
        m_nPitchY = Fonts[2].m_nPitchY;
        Fonts[2].m_nPitchX = 16;
        Fonts[2].m_nPitchY = 16;
        m_nFrameRate = SceneManager.m_nFrameRate;
        RequestList_Clear();
    }
    void TearDown() override
    {
        Scene().m_listTextItems.clear();
        ReleaseTextSurfaces();
        RequestList_Clear();
        InputDevices().At(0).m_wButton = 0;
        SceneManager.m_nFrameRate = m_nFrameRate;
        Fonts[2].m_nPitchX = m_nPitchX;
        Fonts[2].m_nPitchY = m_nPitchY;
        EventWorld::TearDown();
    }
    static std::string Expand(std::string strText)
    {
        ExpandTextCodes(strText);
        return strText;
    }
    // A text item of the given size at a position code, with the view at (vx, vy).
    TextItem Item(int32_t nPos, int32_t cx, int32_t cy, int32_t ox, int32_t oy, int32_t bFollow, int w, int h)
    {
        TextItem item("A", nPos, cx, cy, ox, oy, 1, bFollow, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0);
        item.m_nWidth = w;
        item.m_nHeight = h;
        return item;
    }
    // Calls the message action once with the values and the text.
    int Message(std::vector<int32_t> values, const std::string& strText)
    {
        m_Msg = cEventAct();
        m_Msg.m_nKind = EACT_MESSAGE;
        m_Msg.m_vecInt.assign(static_cast<size_t>(EventActKindTable[EACT_MESSAGE].nIntNum), 0);
        for (size_t i = 0; i < values.size(); ++i)
            m_Msg.m_vecInt.At(static_cast<int32_t>(i)) = values[i];
        m_Msg.m_vecText.assign(1, strText);
        Scene().m_pAction = &m_Msg;
        Scene().m_nActionStep = 0;
        return Scene().EAct_Message();
    }
    int Again() { return Scene().EAct_Message(); }
    // The text on an item's surface, read from (1, 1) in the message font's cells.
    static std::string TextOn(const DD_SURFACE* lpSurface)
    {
        return FontStubTextOn(lpSurface, 1, 1, Fonts[FONT_TEXT].m_nPitchX, Fonts[FONT_TEXT].m_nPitchY);
    }
    // Whether the whole surface was filled (cleared).
    static bool Cleared(const DD_SURFACE* lpSurface)
    {
        for (const DD_STUB_CALL& call : DDStubCallsNamed("DDFillRect"))
            if (call.lpDest == lpSurface && call.vArgs.at(0) == 0 && call.vArgs.at(1) == 0 &&
                call.vArgs.at(2) == lpSurface->nWidth && call.vArgs.at(3) == lpSurface->nHeight)
                return true;
        return false;
    }
    // The window frames drawn on a surface, as {x, y, width, height}.
    static std::vector<std::vector<int64_t>> WindowsOn(const DD_SURFACE* lpSurface)
    {
        std::vector<std::vector<int64_t>> windows;
        for (const DD_STUB_CALL& call : DDStubCallsNamed("DDBltStretch"))
            if (call.lpDest == lpSurface && call.lpSrc == Fonts[FONT_TEXT].m_lpWindow)
                windows.push_back({call.vArgs.at(0), call.vArgs.at(1), call.vArgs.at(2), call.vArgs.at(3)});
        return windows;
    }
    const TextItem& ItemAt(int n) const { return *std::next(m_lpScene->m_listTextItems.begin(), n); }

    cEventAct m_Msg;
    int32_t m_nPitchX = 0;
    int32_t m_nPitchY = 0;
    int32_t m_nFrameRate = 60;
};

TEST_F(TextItems, CodesExpandToVariablesAndKeywords)
{
    cParty& party = CurrentParty();
    party.m_vecCommonVal.At(12) = 35;
    party.m_vecCommonVal.At(999) = 7;
    party.m_vecKeyword.At(KEYWORD_TURN) = "3";
    party.m_vecKeyword.At(KEYWORD_LEADER) = "アレン";
    party.m_vecKeyword.At(KEYWORD_CHARA) = "";
    const std::pair<const char*, const char*> cases[] = {
        {"#C12_4z.", "0035"},
        {"#C12_4.", "  35"},
        {"#C12_4zp.", "+0035"},
        {"#C12.", "35"},
        {"#c12 turns", "35 turns"},
        {"#C12_2x4z.", "0035"},  // other letters skipped, the last width wins
        {"#C999.", "7"},
        {"#C0.", "#C0."},
        {"#C1000.", "#C1000."},
        {"turn #turn.", "turn 3"},
        {"#Turn", "3"},
        {"#TURNX.", "#TURNX."},
        {"#LEADERは", "アレンは"},
        {"[#CHARA.]", "[]"},
        {"#P3.剣", "#P3.剣"},
        {"100#", "100#"},
        {"# #.", "# #."},
        {"", ""},
    };
    for (const auto& [szIn, szOut] : cases)
        EXPECT_EQ(Expand(szIn), szOut) << szIn;
    party.m_vecCommonVal.At(12) = -35;
    EXPECT_EQ(Expand("#C12_4z."), "-0035");
}

TEST_F(TextItems, AFixedWindowHasOneSizeAndAFittedOneIsTheTextPlusTwo)
{
    EXPECT_EQ(TextItem::Measure(1, "A").nWidth, 482);
    EXPECT_EQ(TextItem::Measure(1, "A long text of many cells").nHeight, 66);
    const TEXT_ITEM_SIZE size = TextItem::Measure(0, "ABCD");
    EXPECT_EQ(size.nWidth, 4 * 16 + 2);
    EXPECT_EQ(size.nHeight, 16 + 2);
    EXPECT_EQ(TextItem::Measure(0, "あいう").nWidth, 3 * 16 + 2);
}

TEST_F(TextItems, AnchorsOfEveryKindOfPositionKeptOnTheScreen)
{
    Scene().m_nViewX = 1;
    Scene().m_nViewY = 1;
    struct CASE
    {
        int32_t nPos, cx, cy, ox, oy, bFollow, w, h, x, y;
    };
    const CASE cases[] = {
        {0, 0, 0, 0, 0, 1, 100, 20, 270, 230},
        {1, 0, 0, 0, 0, 1, 100, 20, 110, 230},
        {5, 0, 0, 0, 0, 1, 100, 20, 430, 350},
        {8, 0, 0, 10, -5, 1, 100, 20, 440, 105},
        {9, 2, 3, 4, 5, 1, 100, 20, 68, 101},
        {10, 2, 3, 4, 5, 0, 100, 20, 36, 69},
        {0, 0, 0, 0, 0, 1, 702, 20, 0, 230},      // left edge first: the right part stays off the screen
        {2, 0, 0, 0, 0, 1, 400, 20, 240, 230},     // right edge
        {3, 0, 0, 0, 0, 1, 100, 300, 270, 180},    // bottom edge
        {6, 0, 0, 0, -200, 1, 100, 20, 270, 0},    // top edge
        {0, 0, 0, 0, 229, 1, 100, 20, 270, 460},   // y + height = 479 counts as past the bottom
    };
    for (const CASE& c : cases) {
        TextItem item = Item(c.nPos, c.cx, c.cy, c.ox, c.oy, c.bFollow, c.w, c.h);
        const auto [x, y] = item.GetAnchorPos();
        EXPECT_EQ(x, c.x) << "position " << c.nPos << " width " << c.w;
        EXPECT_EQ(y, c.y) << "position " << c.nPos << " height " << c.h;
    }
}

TEST_F(TextItems, PinnedItemsMoveWithTheMapOrStayOnTheScreen)
{
    TextItem withMap = Item(0, 0, 0, 0, 0, 0, 100, 20);
    TextItem onScreen = Item(10, 5, 5, 0, 0, 1, 100, 20);
    TextItem fresh = Item(10, 5, 5, 0, 0, 0, 100, 20);
    EXPECT_EQ(withMap.GetAnchorPos(), (std::pair<int32_t, int32_t>(270, 230)));
    EXPECT_EQ(onScreen.GetAnchorPos(), (std::pair<int32_t, int32_t>(160, 160)));
    Scene().m_nViewX = 2;
    Scene().m_nViewY = 1;
    EXPECT_EQ(withMap.GetAnchorPos(), (std::pair<int32_t, int32_t>(206, 198)));
    EXPECT_EQ(onScreen.GetAnchorPos(), (std::pair<int32_t, int32_t>(160, 160)));
    EXPECT_EQ(fresh.GetAnchorPos(), (std::pair<int32_t, int32_t>(96, 128)));
}

TEST_F(TextItems, ATimedMessageCountsTenthsOfASecondAtTheFrameRate)
{
    // (frame rate, calls until the message is gone): 10 tenths are 30 frames at 30.
    const int cases[][2] = {{30, 31}, {60, 61}};
    for (const auto& c : cases) {
        SceneManager.m_nFrameRate = c[0];
        int nCalls = 1;
        int nDone = Message({0, 0, 0, 0, 0, 0, 0, 2, 10}, "Hello");
        EXPECT_EQ(Scene().m_listTextItems.size(), 1u);
        while (!nDone && nCalls < 1000) {
            nDone = Again();
            ++nCalls;
        }
        EXPECT_EQ(nCalls, c[1]) << "at " << c[0];
        EXPECT_TRUE(Scene().m_listTextItems.empty());
    }
}

TEST_F(TextItems, AMessageUntilTheKeySoundsWhenShownAndWhenDismissed)
{
    EXPECT_EQ(Message({0, 0, 0, 0, 0, 0, 0, 0}, "Press"), 0);
    EXPECT_EQ(Again(), 0);
    EXPECT_EQ(Scene().m_listTextItems.size(), 1u);
    InputDevices().At(0).m_wButton = 1;
    EXPECT_EQ(Again(), 1);
    EXPECT_TRUE(Scene().m_listTextItems.empty());
    const std::vector<EventRequest> requests = RequestList_Snapshot();
    ASSERT_EQ(requests.size(), 2u);
    for (const EventRequest& r : requests) {
        EXPECT_EQ(r.nKind, EVENT_REQUEST_SOUND);
        EXPECT_EQ(r.nValue, 13);
    }
}

TEST_F(TextItems, AMessageIdReusesReplacesOrErasesItsItem)
{
    // Until the stage ends, with ID 5, then another with ID 6 behind it.
    const std::vector<int32_t> id5 = {0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 5};
    EXPECT_EQ(Message(id5, "AAAA"), 1);
    Message({0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 6}, "other");
    const DD_SURFACE* lpFirst = ItemAt(0).m_lpSurface;

    Message(id5, "BBBB");  // same size: the item is set anew in place
    ASSERT_EQ(Scene().m_listTextItems.size(), 2u);
    EXPECT_EQ(ItemAt(0).m_strText, "BBBB");
    EXPECT_EQ(ItemAt(0).m_lpSurface, lpFirst);
    EXPECT_EQ(Scene().m_nCurMessage, 0);

    Message(id5, "CCCCCC");  // another size: a new item takes the old one's place
    ASSERT_EQ(Scene().m_listTextItems.size(), 2u);
    EXPECT_EQ(ItemAt(0).m_strText, "CCCCCC");
    EXPECT_EQ(ItemAt(0).m_nWidth, 6 * 16 + 2);
    EXPECT_EQ(ItemAt(1).m_strText, "other");
    EXPECT_EQ(TextSurfaces().size(), 2u);

    std::vector<int32_t> erase = id5;
    erase.push_back(1);
    EXPECT_EQ(Message(erase, ""), 1);
    ASSERT_EQ(Scene().m_listTextItems.size(), 1u);
    EXPECT_EQ(ItemAt(0).m_strText, "other");
    erase[14] = 9;  // an ID that no item has
    EXPECT_EQ(Message(erase, ""), 1);
    EXPECT_EQ(Scene().m_listTextItems.size(), 1u);
    std::vector<int32_t> eraseNoId(16, 0);
    eraseNoId[15] = 1;
    EXPECT_EQ(Message(eraseNoId, "x"), 1);
    EXPECT_EQ(Scene().m_listTextItems.size(), 1u);
}

// The same text under the same ID with the other window size: the fixed
// window of four lines is drawn from a surface of its own size, and a text
// fitted again from one of the text's size.
TEST_F(TextItems, AMessageShownAgainWithTheOtherWindowSizeHasASurfaceOfThatSize)
{
    std::vector<int32_t> fit = {0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 1, 5};
    std::vector<int32_t> fixed = fit;
    fixed[11] = 1;
    for (const std::vector<int32_t>* lpValues : {&fit, &fixed, &fit}) {
        const bool bFixed = (*lpValues)[11] == 1;
        SCOPED_TRACE(bFixed ? "fixed" : "fitted");
        Message(*lpValues, "AAAA");
        ASSERT_EQ(Scene().m_listTextItems.size(), 1u);
        const TextItem& item = ItemAt(0);
        EXPECT_EQ(item.m_nWidth, bFixed ? TextItem::FIXED_WIDTH : 4 * 16 + 2);
        EXPECT_EQ(item.m_nHeight, bFixed ? TextItem::FIXED_HEIGHT : 16 + 2);
        ASSERT_NE(item.m_lpSurface, nullptr);
        EXPECT_EQ(item.m_lpSurface->nWidth, item.m_nWidth);
        EXPECT_EQ(item.m_lpSurface->nHeight, item.m_nHeight);
    }
}

// What a message shows is drawn on its item's own surface: cleared, then
// the expanded text from (1, 1), inside a window frame at (1, 1) two pixels
// smaller than the surface when the message has a window.
TEST_F(TextItems, TheTextIsDrawnOnTheItemsSurface)
{
    CurrentParty().m_vecCommonVal.At(12) = 35;
    struct CASE
    {
        const char* szName;
        int32_t bWindow;
        int32_t nSizeMode;
        const char* szRaw;
        const char* szShown;
        int32_t nWidth;  // 16 a cell and 2, or the fixed 482 x 66
        int32_t nHeight;
    };
    const CASE cases[] = {
        {"plain", 0, 0, "Gold #C12.", "Gold 35", 7 * 16 + 2, 16 + 2},
        {"window fitted", 1, 0, "Gold #C12.", "Gold 35", 7 * 16 + 2, 16 + 2},
        {"plain of two lines", 0, 0, "勇者 #C12.\nAB", "勇者 35\nAB", 5 * 16 + 2, 2 * 16 + 2},
        {"fixed window of two lines", 1, 1, "AB\n#C12.", "AB\n35", 482, 66},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.szName);
        Scene().m_listTextItems.clear();
        ReleaseTextSurfaces();
        ClearDrawn();
        // Until the stage ends.
        ASSERT_EQ(Message({0, 0, 0, 0, 0, 0, 0, 1, 0, 0, c.bWindow, c.nSizeMode}, c.szRaw), 1);
        ASSERT_EQ(Scene().m_listTextItems.size(), 1u);
        const DD_SURFACE* lpSurface = ItemAt(0).m_lpSurface;
        ASSERT_NE(lpSurface, nullptr);
        EXPECT_EQ(lpSurface->nWidth, c.nWidth);
        EXPECT_EQ(lpSurface->nHeight, c.nHeight);
        EXPECT_TRUE(Cleared(lpSurface));
        EXPECT_EQ(TextOn(lpSurface), c.szShown);
        const std::vector<std::vector<int64_t>> windows =
            c.bWindow ? std::vector<std::vector<int64_t>>{{1, 1, c.nWidth - 2, c.nHeight - 2}}
                      : std::vector<std::vector<int64_t>>{};
        EXPECT_EQ(WindowsOn(lpSurface), windows);
    }
}

// The surface is drawn again whenever what it shows changes: an item that
// updates itself when its value changes (on a larger surface when the text
// grows), a surface the device lost, and a message shown again under its ID
// at the same size; while the text stays, it is only copied to the screen.
TEST_F(TextItems, TheSurfaceIsDrawnAgainWhenWhatItShowsChanges)
{
    cParty& party = CurrentParty();
    party.m_vecCommonVal.At(12) = 35;
    // Until the stage ends, updating itself, with ID 5.
    const std::vector<int32_t> values = {0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 5};
    ASSERT_EQ(Message(values, "Gold #C12."), 1);
    ASSERT_EQ(Scene().m_listTextItems.size(), 1u);
    TextItem& item = Scene().m_listTextItems.front();
    EXPECT_EQ(TextOn(item.m_lpSurface), "Gold 35");
    const auto frame = [&] {
        ClearDrawn();
        item.Update(Screen(), 0);
    };

    frame();
    EXPECT_EQ(TextOn(item.m_lpSurface), "");
    party.m_vecCommonVal.At(12) = 47;
    frame();
    EXPECT_EQ(TextOn(item.m_lpSurface), "Gold 47");
    party.m_vecCommonVal.At(12) = 1234;
    frame();
    ASSERT_NE(item.m_lpSurface, nullptr);
    EXPECT_EQ(item.m_lpSurface->nWidth, 9 * 16 + 2);
    EXPECT_EQ(TextOn(item.m_lpSurface), "Gold 1234");
    DDSetSurfaceLost(item.m_lpSurface, true);
    frame();
    EXPECT_EQ(TextOn(item.m_lpSurface), "Gold 1234");
    EXPECT_FALSE(DDIsSurfaceLost(item.m_lpSurface));

    ClearDrawn();
    ASSERT_EQ(Message(values, "Rest #C12."), 1);
    ASSERT_EQ(Scene().m_listTextItems.size(), 1u);
    EXPECT_EQ(TextOn(Scene().m_listTextItems.front().m_lpSurface), "Rest 1234");
}

} // namespace

}  // namespace textitem_test
