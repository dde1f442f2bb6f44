// Event pictures: zoom, mirrors, placement beside a message, pinning, and the picture action's IDs and display times.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "game/core/Font.h"
#include "game/ddstub/DDStub.h"
#include "game/event/EventPicture.h"
#include "game/event/EventThread.h"
#include "game/event/TextItem.h"
#include "game/event/tests/EventWorld.h"
#include "model/Database.h"

namespace eventpicture_test {

namespace {

constexpr const char* PICTURE_FILE = "image\\picture\\Test.png";

class EventPictures : public EventWorld
{
protected:
    void SetUp() override
    {
        EventWorld::SetUp();
        m_Pictures = Database.m_vecPicture;
        Database.m_vecPicture.resize(2);
        Database.m_vecPicture.At(1).m_szPath = PICTURE_FILE;
        DDStubAddImage(PICTURE_FILE, 65, 40);
        m_nFrameRate = SceneManager.m_nFrameRate;
        RequestList_Clear();
    }
    void TearDown() override
    {
        Scene().m_listPictures.clear();
        Scene().m_listTextItems.clear();
        ReleasePictureSurfaces();
        ReleaseTextSurfaces();
        RequestList_Clear();
        SceneManager.m_nFrameRate = m_nFrameRate;
        Database.m_vecPicture = m_Pictures;
        EventWorld::TearDown();
    }
    static EventPicture Picture(int32_t nPos, int32_t nZoom, int32_t bMirrorX, int32_t bMirrorY, int32_t bFollow = 1)
    {
        return EventPicture::Create(1, nPos, 0, 0, 0, 0, 1, bFollow, nZoom, bMirrorX, bMirrorY, 255, 1, 0, 0, 0, 0, 0,
                                    0, 0, nullptr, 0);
    }
    int PictureAction(std::vector<int32_t> values)
    {
        m_Act = cEventAct();
        m_Act.m_nKind = EACT_PICTURE;
        m_Act.m_vecInt.assign(static_cast<size_t>(EventActKindTable[EACT_PICTURE].nIntNum), 0);
        for (size_t i = 0; i < values.size(); ++i)
            m_Act.m_vecInt.At(static_cast<int32_t>(i)) = values[i];
        Scene().m_pAction = &m_Act;
        Scene().m_nActionStep = 0;
        return Scene().EAct_Picture();
    }

    VECTOR_CLASS<cEdPicture> m_Pictures;
    int32_t m_nFrameRate = 60;
};

TEST_F(EventPictures, ZoomRoundsHalfAwayFromZeroAndMirrorsFlipTheSource)
{
    EventPicture plain = Picture(0, 100, 0, 0);
    EXPECT_EQ(plain.m_nWidth, 65);
    EXPECT_EQ(plain.m_bStretch, 0);
    EventPicture half = Picture(0, 50, 0, 0);
    EXPECT_EQ(half.m_nWidth, 33);
    EXPECT_EQ(half.m_nHeight, 20);
    EXPECT_EQ(half.m_bStretch, 1);

    // (mirror x, mirror y, source rectangle)
    const int cases[][6] = {{0, 0, 0, 0, 65, 40}, {0, 1, 0, 40, 65, -40}, {1, 0, 65, 0, -65, 40}, {1, 1, 65, 40, -65, -40}};
    for (const auto& c : cases) {
        EventPicture picture = Picture(9, 150, c[0], c[1]);
        DDStubClearCalls();
        picture.Draw(DDGetBackBuffer(), picture.m_lpSurface);
        const std::vector<DD_STUB_CALL> calls = DDStubCallsNamed("DDBltStretch");
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].vArgs, (std::vector<int64_t>{0, 0, 98, 60, c[2], c[3], c[4], c[5], 1}))
            << "mirrors " << c[0] << c[1];
    }
}

// At its own size a picture is copied as it is, its transparent colour left out as when zoomed.
TEST_F(EventPictures, APictureAtItsOwnSizeIsCopiedWithItsTransparentColour)
{
    EventPicture plain = Picture(9, 100, 0, 0);
    ASSERT_EQ(plain.m_bStretch, 0);
    DDStubClearCalls();
    plain.Draw(DDGetBackBuffer(), plain.m_lpSurface);
    const std::vector<DD_STUB_CALL> calls = DDStubCallsNamed("DDBltStretch");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].vArgs, (std::vector<int64_t>{0, 0, 65, 40, 0, 0, 65, 40, 1}));
}

TEST_F(EventPictures, AMessagesPictureSitsBesideItByItsRelativePosition)
{
    // A message 200 x 40 at (100, 300), a picture 65 x 40 (w2 = 32).
    TextItem item("A", 9, 0, 0, 100, 300, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    item.m_nWidth = 200;
    item.m_nHeight = 40;
    // (relative, x, y): centre c = 200
    const int cases[][3] = {
        {0, 200 - 32, 300 - 40}, {1, 100 + 50 - 32, 260}, {2, 100 + 150 - 32, 260}, {3, 168, 340},
        {4, 118, 340},           {5, 218, 340},           {6, 100 - 65, 300},       {7, 300, 300},
        {8, 0, 0},
    };
    for (const auto& c : cases) {
        EventPicture picture = EventPicture::Create(1, 0, 0, 0, 0, 0, 1, 1, 100, 0, 0, 255, 1, 0, 0, 0, 0, 0, 0, 0,
                                                    &item, c[0]);
        EXPECT_EQ(picture.m_nPos, 9);
        EXPECT_EQ(picture.m_nOffsetX, c[1]) << "relative " << c[0];
        EXPECT_EQ(picture.m_nOffsetY, c[2]) << "relative " << c[0];
    }
    // Narrower message than the picture at its upper left: moved left so that
    // its centre does not pass the message's.
    item.m_nWidth = 40;  // c = 120
    EventPicture narrow =
        EventPicture::Create(1, 0, 0, 0, 0, 0, 1, 1, 100, 0, 0, 255, 1, 0, 0, 0, 0, 0, 0, 0, &item, 1);
    EXPECT_EQ(narrow.m_nOffsetX, 120 - 32);
}

TEST_F(EventPictures, AStagePictureStaysOnItsCellOrOnTheScreen)
{
    EventPicture onCell = EventPicture::Create(1, 10, 5, 5, 0, 0, 0, 0, 100, 0, 0, 255, 1, 0, 0, 0, 0, 0, 0, 0, nullptr, 0);
    EventPicture onScreen =
        EventPicture::Create(1, 10, 5, 5, 0, 0, 0, 1, 100, 0, 0, 255, 1, 0, 0, 0, 0, 0, 0, 0, nullptr, 0);
    EXPECT_EQ(onCell.GetPos(), (std::pair<int32_t, int32_t>(160, 160)));
    EXPECT_EQ(onScreen.GetPos(), (std::pair<int32_t, int32_t>(160, 160)));
    Scene().m_nViewX = 2;
    Scene().m_nViewY = 1;
    EXPECT_EQ(onCell.GetPos(), (std::pair<int32_t, int32_t>(96, 128)));
    EXPECT_EQ(onScreen.GetPos(), (std::pair<int32_t, int32_t>(160, 160)));
}

TEST_F(EventPictures, ATimedPictureCountsTenthsOfASecondAtTheFrameRate)
{
    // (frame rate, calls until it is gone): 10 tenths are one second at either rate.
    const int cases[][2] = {{30, 31}, {60, 61}};
    for (const auto& c : cases) {
        SceneManager.m_nFrameRate = c[0];
        int nCalls = 1;
        int nDone = PictureAction({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 1, 1, 100, 2, 10});
        EXPECT_EQ(Scene().m_listPictures.size(), 1u);
        while (!nDone && nCalls < 1000) {
            nDone = Scene().EAct_Picture();
            ++nCalls;
        }
        EXPECT_EQ(nCalls, c[1]) << "at " << c[0];
        EXPECT_TRUE(Scene().m_listPictures.empty());
        EXPECT_TRUE(PictureSurfaces().empty());
    }
}

TEST_F(EventPictures, APictureIdReplacesOrErasesItsPicture)
{
    // Until the stage ends: ID 3 at zoom 100, another without ID, then ID 3 at zoom 200.
    EXPECT_EQ(PictureAction({1, 1, 3, 0, 0, 0, 0, 0, 0, 0, 0, 255, 1, 1, 100, 1}), 1);
    PictureAction({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 1, 1, 100, 1});
    PictureAction({1, 1, 3, 0, 0, 0, 0, 0, 0, 0, 0, 255, 1, 1, 200, 1});
    ASSERT_EQ(Scene().m_listPictures.size(), 2u);
    EXPECT_EQ(Scene().m_listPictures.front().m_nWidth, 130);
    EXPECT_EQ(Scene().m_nCurPicture, 0);
    EXPECT_EQ(PictureSurfaces().size(), 2u);
    EXPECT_EQ(PictureAction({1, 1, 3, 1}), 1);  // erase
    ASSERT_EQ(Scene().m_listPictures.size(), 1u);
    EXPECT_EQ(Scene().m_listPictures.front().m_nWidth, 65);
    EXPECT_EQ(PictureAction({1, 1, 9, 1}), 1);  // an unknown ID: nothing
    EXPECT_EQ(PictureAction({1, 0, 0, 1}), 1);
    EXPECT_EQ(Scene().m_listPictures.size(), 1u);
}

// Where the map frame draws the picture that lies on the surface (65 x 40).
std::pair<int64_t, int64_t> DrawnAt(cMapScene& scene, const DD_SURFACE* lpSurface)
{
    DDStubClearCalls();
    scene.DrawMap();
    for (const DD_STUB_CALL& call : DDStubCallsNamed("DDBltStretch"))
        if (call.lpSrc == lpSurface)
            return {call.vArgs.at(0), call.vArgs.at(1)};
    return {-9999, -9999};
}

// The picture action's slot 9 mirrors the picture left-right, slot 10
// upside-down: the map frame copies it from the far side of its source.
TEST_F(EventPictures, ThePictureActionsMirrorSlotsFlipWhatTheMapDraws)
{
    struct CASE
    {
        int32_t nSlot9, nSlot10;
        std::vector<int64_t> vSource;  // x, y, width, height of the picture (65 x 40) read
    };
    const CASE cases[] = {{0, 0, {0, 0, 65, 40}}, {1, 0, {65, 0, -65, 40}}, {0, 1, {0, 40, 65, -40}}};
    for (const CASE& c : cases) {
        Scene().m_listPictures.clear();
        ReleasePictureSurfaces();
        ASSERT_EQ(PictureAction({1, 0, 0, 0, 9, 0, 0, 100, 50, c.nSlot9, c.nSlot10, 255, 1, 1, 100, 1}), 1);
        ASSERT_EQ(Scene().m_listPictures.size(), 1u);
        const DD_SURFACE* lpSurface = Scene().m_listPictures.front().m_lpSurface;
        DDStubClearCalls();
        Scene().DrawMap();
        std::vector<std::vector<int64_t>> drawn;
        for (const DD_STUB_CALL& call : DDStubCallsNamed("DDBltStretch"))
            if (call.lpSrc == lpSurface)
                drawn.emplace_back(call.vArgs.begin() + 4, call.vArgs.begin() + 8);
        EXPECT_EQ(drawn, std::vector<std::vector<int64_t>>{c.vSource}) << "slots 9, 10: " << c.nSlot9 << c.nSlot10;
    }
}

// A picture shown by the picture action at a screen point: kept on the
// screen it is pulled inside (x past 638 or y past 478 counts as off it),
// otherwise it stays where the author put it, partly off the screen.
TEST_F(EventPictures, KeptOnTheScreenAPictureIsPulledInsideElseItStaysWhereItWasPut)
{
    struct CASE
    {
        int32_t x, y, bKeep;
        int64_t nDrawnX, nDrawnY;
    };
    const CASE cases[] = {
        {-20, 100, 1, 0, 100},          {-20, 100, 0, -20, 100},       {600, 460, 1, 640 - 65, 480 - 40},
        {600, 460, 0, 600, 460},        {10, -5, 1, 10, 0},            {10, -5, 0, 10, -5},
        {574, 438, 1, 640 - 65, 438},   {573, 439, 1, 573, 480 - 40},  {200, 300, 1, 200, 300},
    };
    for (const CASE& c : cases) {
        Scene().m_listPictures.clear();
        ReleasePictureSurfaces();
        ASSERT_EQ(PictureAction({1, 0, 0, 0, 9, 0, 0, c.x, c.y, 0, 0, 255, c.bKeep, 1, 100, 1}), 1);
        ASSERT_EQ(Scene().m_listPictures.size(), 1u);
        EXPECT_EQ(DrawnAt(Scene(), Scene().m_listPictures.front().m_lpSurface), std::make_pair(c.nDrawnX, c.nDrawnY))
            << "at " << c.x << "," << c.y << " keep " << c.bKeep;
    }
}

// A message's picture is always kept on the screen: beside a message at the
// right edge or above one at the top it is pulled inside.
TEST_F(EventPictures, AMessagesPictureNearTheEdgeIsPulledOntoTheScreen)
{
    struct CASE
    {
        int32_t x, y, nRelative;
    };
    const CASE cases[] = {{600, 200, 7}, {300, 10, 0}, {2, 200, 6}, {300, 460, 3}};
    for (const CASE& c : cases) {
        Scene().m_listPictures.clear();
        Scene().m_listTextItems.clear();
        ReleasePictureSurfaces();
        ReleaseTextSurfaces();
        m_Act = cEventAct();
        m_Act.m_nKind = EACT_MESSAGE;
        m_Act.m_vecInt.assign(static_cast<size_t>(EventActKindTable[EACT_MESSAGE].nIntNum), 0);
        m_Act.m_vecText.assign(1, "見張り台");
        const int32_t values[26] = {9, 0, 0, c.x, c.y, 1, 1, 1, 0, 0, 1, 0, 0,
                                    0, 0, 0, 1, 1, c.nRelative, 0, 0, 0, 0, 255, 1, 100};
        for (int32_t i = 0; i < 26; ++i)
            m_Act.m_vecInt.At(i) = values[i];
        Scene().m_pAction = &m_Act;
        Scene().m_nActionStep = 0;
        ASSERT_EQ(Scene().EAct_Message(), 1);
        ASSERT_EQ(Scene().m_listPictures.size(), 1u);
        ASSERT_EQ(Scene().m_listTextItems.size(), 1u);
        TextItem& item = Scene().m_listTextItems.front();
        const auto [xm, ym] = item.GetAnchorPos();
        const int32_t W = item.m_nWidth;
        const int32_t H = item.m_nHeight;
        // Beside the message as placed, then inside the screen.
        int64_t x = xm + (W >> 1) - 32;
        int64_t y = c.nRelative == 0 ? ym - 40 : ym + H;
        if (c.nRelative >= 6) {
            x = c.nRelative == 6 ? xm - 65 : xm + W;
            y = ym + (H >> 1) - 20;
        }
        x = x < 0 ? 0 : (x + 65 > 638 ? 640 - 65 : x);
        y = y < 0 ? 0 : (y + 40 > 478 ? 480 - 40 : y);
        EXPECT_EQ(DrawnAt(Scene(), Scene().m_listPictures.front().m_lpSurface), std::make_pair(x, y))
            << "message at " << c.x << "," << c.y << " picture " << c.nRelative;
    }
}

} // namespace

}  // namespace eventpicture_test
