// Window tests of the database previews: the colour shift of the class and skill previews and the skill page's running effect read back from their pixels, the animation pages' preview paced by the editor's own idle step, and the music preview that ends with its page.
#include "editor/database/tests/gui/DbUnitWindowTest.h"

#include <commctrl.h>

#include <atomic>
#include <ostream>
#include <thread>

#include "editor/database/AnimPreview.h"
#include "editor/database/DbCharaAnimPage.h"
#include "editor/database/DbClassPage.h"
#include "editor/database/DbSkillListPage.h"
#include "editor/database/DbSkillPage.h"
#include "editor/stage/CellDraw.h"
#include "editor/stage/tests/GraphicFixture.h"
#include "foundation/BgmManager.h"
#include "foundation/tests/MusicTestSupport.h"
#include "model/Database.h"
#include "model/EditorPictures.h"
#include "resources/generated/ids_db_charaanim.h"
#include "resources/generated/ids_db_class.h"
#include "resources/generated/ids_db_skill.h"
#include "resources/generated/ids_db_skilllist.h"
#include "resources/generated/ids_db_system4.h"
#include "resources/generated/ids_db_bgm.h"
#include "test_support/BoxRecorder.h"

namespace dbpreview_gui_test {

using namespace dbunit_test;
using namespace graphic_test;

namespace {

constexpr COLORREF RED = RGB(255, 0, 0);
constexpr COLORREF GREEN = RGB(0, 255, 0);
constexpr COLORREF BLUE = RGB(0, 0, 255);

class DbPreviewTest : public DbUnitWindowTest
{
protected:
    void SetUp() override
    {
        DbUnitWindowTest::SetUp();
        for (int i : {EPIC_WORK_STRIP48, EPIC_WORK_STRIP64})
            ASSERT_EQ(EditorPicture[i].LoadImage(EditorPictureInfo[i]), 1) << i;
        // Character 1 and effect 1: row 1 of the first sheets.
        MakeSheet(EditorPicture[EPIC_CHARACTER1], 10 * CHARA_CELL, 20 * CHARA_CELL);
        MakeSheet(EditorPicture[EPIC_EFFECT1], 8 * EFFECT_CELL, 16 * EFFECT_CELL);
    }
    void TearDown() override
    {
        DbUnitWindowTest::TearDown();
        Database.m_vecCharaAnim.clear();
        Database.m_vecEffectAnim.clear();
        AnimPreviewPlayer.Reset({});
        for (cDibSurface& surface : EditorPicture)
            surface.Release();
    }

    // The first pixel of cell nColumn of effect 1.
    static void MarkEffectCell(int nColumn, COLORREF rgb)
    {
        SetPixelAt(EditorPicture[EPIC_EFFECT1], nColumn * EFFECT_CELL, EFFECT_CELL, rgb);
    }
    // The table becomes the reserved entry 0 and one pattern of graphic 1
    // per list of frames, each frame a cell and its display time.
    template <class TPat, class TFrame>
    static void SetPatterns(VECTOR_CLASS<TPat>& table, std::initializer_list<std::vector<std::pair<int, int>>> patterns)
    {
        table.clear();
        table.resize(1);
        for (const auto& frames : patterns) {
            TPat pat;
            pat.m_nPreviewImage = 1;
            pat.m_vecAnim.clear();
            for (const auto& f : frames) {
                TFrame frame;
                frame.m_nFrame = f.first;
                frame.m_nTime = f.second;
                pat.m_vecAnim.push_back(frame);
            }
            table.push_back(pat);
        }
    }
    // The database sheet on the skill-list page, then the skills of list 0.
    void OpenSkills()
    {
        Open(3);
        SelectRow(IDC_DBSKILLLIST_LIST, 0);
        Command(IDC_DBSKILLLIST_SKILLS, BN_CLICKED);
        ASSERT_NE(lpDbSkillPage, nullptr);
        m_hPage = lpDbSkillPage->m_hWnd;
        ASSERT_NE(m_hPage, nullptr);
    }
    void Slide(int nId, int nPos)
    {
        SendMessageA(Item(nId), TBM_SETPOS, TRUE, nPos);
        SendMessageA(m_hPage, WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, nPos), reinterpret_cast<LPARAM>(Item(nId)));
        Pump();
    }
    COLORREF SkillPreview() const { return PixelAt(lpDbSkillPage->m_vPicture[1].m_DrawSurface, 0, 0); }
};

// ---------------------------------------------------------------------------
// Colour shifts: pure red through hue, saturation and value shifts
// ---------------------------------------------------------------------------

struct SHIFT_CASE
{
    const char* szName;
    int nHue, nSaturation, nValue;
    COLORREF rgbShown;
};

void PrintTo(const SHIFT_CASE& c, std::ostream* os)
{
    *os << c.szName;
}

// Red is hue 0 at full saturation and value (255): a third of the circle
// turns it green, two thirds blue; no saturation leaves white, half the
// value a darker red.
const SHIFT_CASE SHIFT_CASES[] = {
    {"HueByAThirdIsGreen", 120, 0, 0, GREEN},
    {"HueByTwoThirdsIsBlue", 240, 0, 0, BLUE},
    {"SaturationTakenAwayIsWhite", 0, -255, 0, RGB(255, 255, 255)},
    {"ValueHalvedIsDarkRed", 0, 0, -128, RGB(127, 0, 0)},
};

class DbColourShiftTest : public DbPreviewTest, public ::testing::WithParamInterface<SHIFT_CASE>
{
};

TEST_P(DbColourShiftTest, TheClassPreviewShowsTheGraphicShiftedByTheThreeSliders)
{
    const SHIFT_CASE& c = GetParam();
    SetPixelAt(EditorPicture[EPIC_CHARACTER1], 0, CHARA_CELL, RED);
    ClassTable[1].m_nGraphic = 1;
    Open(0);
    ASSERT_NE(lpDbClassPage, nullptr);
    lpDatabase->Tick(1);
    const cDibSurface& preview = lpDbClassPage->m_vPicture[0].m_DrawSurface;
    ASSERT_EQ(PixelAt(preview, 0, 0), RED);
    Slide(IDC_DBCLASS_HUE, c.nHue);
    Slide(IDC_DBCLASS_SATURATION, c.nSaturation);
    Slide(IDC_DBCLASS_BRIGHTNESS, c.nValue);
    lpDatabase->Tick(1);
    EXPECT_EQ(PixelAt(preview, 0, 0), c.rgbShown);
}

TEST_P(DbColourShiftTest, TheSkillsEffectPreviewShowsTheEffectShiftedByTheThreeSliders)
{
    const SHIFT_CASE& c = GetParam();
    MarkEffectCell(0, RED);
    SetPatterns<cEffectAnimPat, cEffectAnim>(Database.m_vecEffectAnim, {{{0, 1}}});
    SkillListTable[0].m_vecSkill[1].m_nEffectGraphic = 1;
    SkillListTable[0].m_vecSkill[1].m_nEffectAnim = 1;
    OpenSkills();
    lpDbSkillPage->DrawIcons(0);
    ASSERT_EQ(SkillPreview(), RED);
    Slide(IDC_DBSKILL_HUE, c.nHue);
    Slide(IDC_DBSKILL_SATURATION, c.nSaturation);
    Slide(IDC_DBSKILL_BRIGHTNESS, c.nValue);
    lpDbSkillPage->DrawIcons(0);
    EXPECT_EQ(SkillPreview(), c.rgbShown);
}

INSTANTIATE_TEST_SUITE_P(Shifts, DbColourShiftTest, ::testing::ValuesIn(SHIFT_CASES),
                         [](const ::testing::TestParamInfo<SHIFT_CASE>& info) { return info.param.szName; });

// ---------------------------------------------------------------------------
// The skill page's running effect
// ---------------------------------------------------------------------------

// Effect animation 1 shows cell 2 for one tick and cell 5 for two; animation 2 cell 7.
TEST_F(DbPreviewTest, TheSkillsEffectRunsThroughItsFramesAndStartsAgainOnEveryCommand)
{
    MarkEffectCell(2, RED);
    MarkEffectCell(5, GREEN);
    MarkEffectCell(7, BLUE);
    SetPatterns<cEffectAnimPat, cEffectAnim>(Database.m_vecEffectAnim, {{{2, 1}, {5, 2}}, {{7, 1}}});
    SkillListTable[0].m_vecSkill[1].m_nEffectGraphic = 1;
    SkillListTable[0].m_vecSkill[1].m_nEffectAnim = 1;
    OpenSkills();
    SelectRow(IDC_DBSKILL_LIST, 0);  // a command: the animation starts from its first frame
    EXPECT_EQ(SkillPreview(), RED);

    // Each idle call shows the next tick: cell 2 once, cell 5 twice, then again from the start.
    std::vector<COLORREF> vShown;
    for (int i = 0; i < 5; ++i) {
        lpDbSkillPage->OnIdle();
        vShown.push_back(SkillPreview());
    }
    EXPECT_EQ(vShown, (std::vector<COLORREF>{RED, GREEN, GREEN, RED, GREEN}));

    // An edit of any field starts the animation again; so does another animation.
    TypeText(IDC_DBSKILL_NAME, "閃光");
    EXPECT_EQ(SkillPreview(), RED);
    lpDbSkillPage->OnIdle();
    lpDbSkillPage->OnIdle();
    EXPECT_EQ(SkillPreview(), GREEN);
    PickCombo(m_hPage, IDC_DBSKILL_EFFECTANIM, 1);
    Pump();
    EXPECT_EQ(SkillPreview(), BLUE);
    lpDbSkillPage->OnIdle();
    EXPECT_EQ(SkillPreview(), BLUE);
}

// ---------------------------------------------------------------------------
// The animation pages' preview paced by the editor's idle step
// ---------------------------------------------------------------------------

// Posts a message to the test's thread every second after the first five,
// until stopped: an idle step that waits for messages then still returns.
class Waker
{
public:
    Waker() : m_dwThread(GetCurrentThreadId()), m_hStop(CreateEventA(nullptr, TRUE, FALSE, nullptr))
    {
        m_Thread = std::thread([this] {
            DWORD dwWait = 5000;
            while (WaitForSingleObject(m_hStop, dwWait) == WAIT_TIMEOUT) {
                m_bWoke = true;
                PostThreadMessageA(m_dwThread, WM_NULL, 0, 0);
                dwWait = 1000;
            }
        });
    }
    ~Waker() { Stop(); }
    // True when a wake-up message had to be sent.
    bool Stop()
    {
        if (m_Thread.joinable()) {
            SetEvent(m_hStop);
            m_Thread.join();
            CloseHandle(m_hStop);
        }
        return m_bWoke;
    }

private:
    DWORD m_dwThread;
    HANDLE m_hStop;
    std::atomic<bool> m_bWoke{false};
    std::thread m_Thread;
};

class DbIdlePacingTest : public DbPreviewTest
{
protected:
    void SetUp() override
    {
        DbPreviewTest::SetUp();
        EDITOR_IDLE_HOOKS hooks{};
        hooks.pfnIsPreviewAnimated = &IsDatabaseIdlePaced;
        hooks.pfnTickSheets = &TickDatabaseSheets;
        m_OldIdleHooks = SetEditorIdleHooks(hooks);
    }
    void TearDown() override
    {
        SetEditorIdleHooks(m_OldIdleHooks);
        DbPreviewTest::TearDown();
    }
    // Idle steps of the editor's loop with no message arriving, the preview's
    // first pixel after each; bWaited tells whether a step waited until woken.
    std::vector<COLORREF> IdleSteps(const cDibSurface& preview, int nSteps, bool& bWaited)
    {
        Pump();
        SetFocus(nullptr);  // no caret blinks in a focused edit
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        std::vector<COLORREF> vShown;
        Waker waker;
        for (int i = 0; i < nSteps; ++i) {
            IdleStep();
            vShown.push_back(PixelAt(preview, 0, 0));
        }
        bWaited = waker.Stop();
        return vShown;
    }

    EDITOR_IDLE_HOOKS m_OldIdleHooks{};
};

TEST_F(DbIdlePacingTest, TheAnimationPagesPreviewsRunWithoutAnyMessageAndTheOtherPagesWait)
{
    // Character animation 1 of graphic 1: cells 0, 1 and 2, one tick each.
    const COLORREF CELLS[] = {RED, GREEN, BLUE};
    for (int nColumn = 0; nColumn < 3; ++nColumn)
        SetPixelAt(EditorPicture[EPIC_CHARACTER1], nColumn * CHARA_CELL, CHARA_CELL, CELLS[nColumn]);
    SetPatterns<cCharaAnimPat, cCharaAnim>(Database.m_vecCharaAnim, {{{0, 1}, {1, 1}, {2, 1}}});
    SetPatterns<cEffectAnimPat, cEffectAnim>(Database.m_vecEffectAnim, {{{0, 1}}});
    Open(DATABASE_PAGE_CHARAANIM);
    ASSERT_NE(lpDbCharaAnimPage, nullptr);
    SelectRow(IDC_DBCHARAANIM_LIST, 0);  // the preview starts from the first frame

    EXPECT_TRUE(IsDatabaseIdlePaced());
    bool bWaited = false;
    const std::vector<COLORREF> vShown = IdleSteps(lpDbCharaAnimPage->m_vPicture[0].m_DrawSurface, 4, bWaited);
    EXPECT_FALSE(bWaited) << "an idle step waited for a message";
    EXPECT_EQ(vShown, (std::vector<COLORREF>{RED, GREEN, BLUE, RED}));

    SendMessageA(m_hSheet, PSM_SETCURSEL, DATABASE_PAGE_EFFECTANIM, 0);
    Pump();
    EXPECT_TRUE(IsDatabaseIdlePaced());
    SendMessageA(m_hSheet, PSM_SETCURSEL, 5, 0);
    Pump();
    EXPECT_FALSE(IsDatabaseIdlePaced());
}

// ---------------------------------------------------------------------------
// The music preview ends with its page
// ---------------------------------------------------------------------------

struct MUSIC_CASE
{
    const char* szName;
    int nPage;
    int nPlayId;
    int nComboId;  // the row's music combo, or 0 (the page plays its own record)
};

void PrintTo(const MUSIC_CASE& c, std::ostream* os)
{
    *os << c.szName;
}

const MUSIC_CASE MUSIC_CASES[] = {
    {"MusicPage", 12, IDC_DBBGM_PLAY, 0},
    {"SystemPage4", 18, IDC_DBSYS4_BGMPLAY0, IDC_DBSYS4_BGM0},
};

// The editor's music manager set up as at start-up, MIDI through a stream
// that takes every call; music 1 is a MIDI file of the project.
class DbMusicPreviewTest : public DbUnitWindowTest, public ::testing::WithParamInterface<MUSIC_CASE>
{
protected:
    void SetUp() override
    {
        DbUnitWindowTest::SetUp();
        ASSERT_EQ(g_BgmManager.Init(1, m_Tables.vOgg.data(), m_Tables.vMidi.data(), 1, 0), 1);
        CreateDirectoryA("bgm", nullptr);
        Put("bgm\\Field.mid", MakeSmallMidi());
        Database.m_vecBgm.resize(2);
        Database.m_vecBgm[1].m_szName = "Field";
        Database.m_vecBgm[1].m_szPath = "bgm\\Field.mid";
        Database.m_vecBgm[1].m_nVolume = 100;
    }
    void TearDown() override
    {
        DbUnitWindowTest::TearDown();
        g_BgmManager.Release();
        Database.m_vecBgm.clear();
    }
    int MidiState() const
    {
        cSmfPlay* lpPlayer = g_BgmManager.GetSmfPlayList().GetPlayer(0);
        return lpPlayer ? lpPlayer->GetState() : -1;
    }

    AcceptingMidiStream m_Midi;  // outlives the manager's MIDI players
    BGM_TABLES m_Tables = MakeEditorBgmTables();
    BoxRecorder m_Boxes{IDYES};  // Cancel after the combo's edit asks first
};

TEST_P(DbMusicPreviewTest, ThePlayingPreviewStopsWhenThePageGoes)
{
    const MUSIC_CASE& c = GetParam();
    Open(c.nPage);
    if (c.nComboId)
        PickCombo(m_hPage, c.nComboId, 1);
    Command(c.nPlayId, BN_CLICKED);
    ASSERT_EQ(MidiState(), cSmfPlay::STATE_PLAY);
    PropSheet_PressButton(m_hSheet, PSBTN_CANCEL);
    Pump();
    ASSERT_EQ(lpDatabase, nullptr);
    EXPECT_EQ(MidiState(), cSmfPlay::STATE_STOP);
}

INSTANTIATE_TEST_SUITE_P(Pages, DbMusicPreviewTest, ::testing::ValuesIn(MUSIC_CASES),
                         [](const ::testing::TestParamInfo<MUSIC_CASE>& info) { return info.param.szName; });

}  // namespace

}  // namespace dbpreview_gui_test
