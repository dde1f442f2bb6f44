// Window tests of the graphic picker, driven by messages inside its modal loop: sizes, clicks, refusals, closing, and what its view shows.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/stage/CellDraw.h"
#include "editor/stage/SelectGraphic.h"
#include "editor/stage/tests/GraphicFixture.h"
#include "editor/ui/tests/gui/dlg_test_dialogs.h"
#include "resources/generated/ids_select_graphic.h"

namespace select_graphic_test {

namespace {

using namespace graphic_test;

// Opens each of the four graphic pickers for real and steers it from inside its own modal loop,
// then checks the return code, the target number and the drawn view. RunPicker is the common path:
// it picks the entry function by mode, waits for nothing but the dialog pointer, and hands the
// window to the test's lambda, which clicks, moves the mouse or closes. What exists just while the
// dialog is open is read inside that lambda, and results are checked after the loop returns. The
// last test opens no window and checks the sheet geometry alone.
typedef INT_PTR (*PICKER)(int* lpTarget, DLG_CLASS* lpOwner, WND_CLASS* lpAnchor);
// Indexed by mode, so the order must follow the SELECT_GRAPHIC_ constants; two entries swapped
// would show in the checks of g_nSelectGraphicMode after a run.
const PICKER s_Pickers[SELECT_GRAPHIC_MODE_COUNT] = {&SelectCharaGraphic, &SelectEffectGraphic,
                                                     &SelectMapChipGraphic, &SelectEventGraphic};

HWND PickerWindow()
{
    // The global is null again once a picker has closed, so this gives a window just while one is
    // open.
    return g_lpSelectGraphicDlg ? g_lpSelectGraphicDlg->m_hWnd : nullptr;
}

void Click(HWND hDlg, int x, int y)
{
    // Sent without a mouse move before it, so the cell has to come from the message's own
    // coordinates. MAKELPARAM keeps the low 16 bits of each, which is how -1 in the refusal cases
    // travels as 0xFFFF.
    SendMessageA(hDlg, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
}

void MoveMouse(HWND hDlg, int x, int y)
{
    SendMessageA(hDlg, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
}

// Opens the picker of a mode with the target and runs fnDrive inside it.
INT_PTR RunPicker(int nMode, int* lpTarget, const std::function<void(HWND)>& fnDrive)
{
    // nMode is used as an index unchecked and must lie in 0 to SELECT_GRAPHIC_MODE_COUNT - 1.
    return RunModal([&] { return s_Pickers[nMode](lpTarget, nullptr, nullptr); },
                    [&] {
                        HWND hDlg = PickerWindow();
                        // A failed ASSERT leaves just this lambda, so fnDrive is never called with
                        // a null window.
                        ASSERT_NE(hDlg, nullptr);
                        fnDrive(hDlg);
                    });
}

class SelectGraphicTest : public GraphicTableTest
{
};

// ---------------------------------------------------------------------------
// Sizes and closing
// ---------------------------------------------------------------------------

TEST_F(SelectGraphicTest, EachModeOpensAtItsSheetSizeAndItsCloseBoxKeepsTheTarget)
{
    const SIZE sizes[SELECT_GRAPHIC_MODE_COUNT] = {{768, 480}, {1024, 512}, {512, 512}, {1024, 512}};
    for (int nMode = 0; nMode < SELECT_GRAPHIC_MODE_COUNT; ++nMode) {
        SCOPED_TRACE(nMode);
        int nTarget = 77;
        RECT rcClient{}, rcView{};
        std::string strCaption;
        // Sizes and caption are copied out here because the window no longer exists when RunPicker
        // returns.
        INT_PTR nResult = RunPicker(nMode, &nTarget, [&](HWND hDlg) {
            GetClientRect(hDlg, &rcClient);
            GetClientRect(GetDlgItem(hDlg, IDC_SELECTGRAPHIC_VIEW), &rcView);
            char sz[64] = "";
            GetWindowTextA(hDlg, sz, sizeof(sz));
            strCaption = sz;
            SendMessageA(hDlg, WM_CLOSE, 0, 0);
        });
        EXPECT_EQ(nResult, 0);
        EXPECT_EQ(nTarget, 77);
        EXPECT_EQ(rcClient.right, sizes[nMode].cx);
        EXPECT_EQ(rcClient.bottom, sizes[nMode].cy);
        EXPECT_EQ(rcView.right, sizes[nMode].cx);
        EXPECT_EQ(rcView.bottom, sizes[nMode].cy);
        EXPECT_EQ(strCaption, "一覧");
        EXPECT_EQ(g_nSelectGraphicMode, nMode);
        // The target's address outlives the dialog in its global, while the dialog's own pointer
        // is reset.
        EXPECT_EQ(g_lpSelectGraphicTarget, &nTarget);
        EXPECT_EQ(g_lpSelectGraphicDlg, nullptr);
    }
}

TEST_F(SelectGraphicTest, EscapeKeepsTheTarget)
{
    int nTarget = 5;
    INT_PTR nResult = RunPicker(SELECT_GRAPHIC_EVENT, &nTarget, [](HWND hDlg) {
        // Puts the mouse over a cell first (column 1, row 1), so that a picker writing its hovered
        // choice on cancel would be caught.
        MoveMouse(hDlg, 40, 40);
        SendCommand(hDlg, IDCANCEL, BN_CLICKED);
    });
    EXPECT_EQ(nResult, 0);
    EXPECT_EQ(nTarget, 5);
}

// ---------------------------------------------------------------------------
// Clicks
// ---------------------------------------------------------------------------

struct CLICK_CASE
{
    const char* szName;
    int nMode;
    int x;
    int y;
    int nExpected;
};

// Characters, effects and events are numbered down the columns: (50, 100) with 48-pixel cells is
// column 1, row 2, and 1 * 10 + 2 = 12; (200, 70) with 64-pixel cells is 3 * 8 + 1 = 25; (70, 40)
// with 32-pixel cells is 2 * 16 + 1 = 33. Map chips run along rows of eight: (44, 40) is 1 * 8 + 1
// = 9.
const CLICK_CASE s_Clicks[] = {
    {"CharacterOnTheFirstSheet", SELECT_GRAPHIC_CHARA, 50, 100, 12},       // column 1, row 2
    {"CharacterOnTheShortSheet", SELECT_GRAPHIC_CHARA, 100, 200, 24},      // column 2, row 4
    {"CharacterNoneInTheCorner", SELECT_GRAPHIC_CHARA, 0, 0, 0},
    {"EffectOnTheSecondSheet", SELECT_GRAPHIC_EFFECT, 200, 70, 25},        // column 3, row 1
    {"EffectLastOfTheFirstSheet", SELECT_GRAPHIC_EFFECT, 127, 511, 15},
    {"MapChipLeftHalf", SELECT_GRAPHIC_MAPCHIP, 44, 40, 9},                // row 1, column 1
    {"MapChipFirst", SELECT_GRAPHIC_MAPCHIP, 0, 0, 0},
    {"EventInTheSecondColumn", SELECT_GRAPHIC_EVENT, 70, 40, 33},          // column 2, row 1
    {"EventLastOfThePicture", SELECT_GRAPHIC_EVENT, 1023, 511, 511},
};

class PickerClickTest : public SelectGraphicTest, public ::testing::WithParamInterface<CLICK_CASE>
{
};

TEST_P(PickerClickTest, AClickOnACellWritesItsNumberAndClosesWithOk)
{
    const CLICK_CASE& c = GetParam();
    // No case expects -5, so even an expected 0 proves that the click wrote the target.
    int nTarget = -5;
    INT_PTR nResult = RunPicker(c.nMode, &nTarget, [&](HWND hDlg) { Click(hDlg, c.x, c.y); });
    EXPECT_EQ(nResult, IDOK);
    EXPECT_EQ(nTarget, c.nExpected);
    EXPECT_EQ(g_nSelectGraphicMode, c.nMode);
}

// The case names become part of the test names, so they must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(Cases, PickerClickTest, ::testing::ValuesIn(s_Clicks),
                         [](const ::testing::TestParamInfo<CLICK_CASE>& info) { return std::string(info.param.szName); });

TEST_F(SelectGraphicTest, AClickInTheMapChipsRightHalfChooses128PlusTheLeftNumber)
{
    // The fixture's chip picture has only its upper half: give it the lower one too.
    MakeSheet(EditorPicture[EPIC_MAPCHIP], 256, 1024);
    ComposeEditorPictures();
    int nTarget = -1;
    // x = 300 is column 9 of 32-pixel cells, which is column 1 of the right half; with row 1 that
    // makes 128 + 1 * 8 + 1 = 137.
    INT_PTR nResult = RunPicker(SELECT_GRAPHIC_MAPCHIP, &nTarget, [](HWND hDlg) { Click(hDlg, 256 + 44, 40); });
    EXPECT_EQ(nResult, IDOK);
    EXPECT_EQ(nTarget, 128 + 9);
}

// Clicks that must not choose: each is followed by the close box, so a
// refused click leaves the target as it was and the picker open.
struct REFUSED_CASE
{
    const char* szName;
    int nMode;
    int x;
    int y;
};

// The first five points lie off the sheet; 768 and 512 are the first pixels past its edge. The
// other four hit a proper cell whose picture is absent: (100, 300) is column 2, row 6, so 2 * 10 +
// 6 = 26, below the five rows that Character2 fills.
const REFUSED_CASE s_Refused[] = {
    {"LeftOfTheSheet", SELECT_GRAPHIC_CHARA, -1, 10},
    {"AboveTheSheet", SELECT_GRAPHIC_EFFECT, 10, -1},
    {"RightOfTheSheet", SELECT_GRAPHIC_CHARA, 768, 10},
    {"BelowTheSheet", SELECT_GRAPHIC_MAPCHIP, 10, 512},
    {"FarOff", SELECT_GRAPHIC_EVENT, 30000, 30000},
    {"BelowTheShortCharacterSheet", SELECT_GRAPHIC_CHARA, 100, 300},     // character 26: Character2 has 5 rows
    {"MissingCharacterSheet", SELECT_GRAPHIC_CHARA, 200, 10},            // character 40: no Character3
    {"MissingEffectSheet", SELECT_GRAPHIC_EFFECT, 300, 10},              // effect 32: no Effect3
    {"MissingLowerHalfOfTheChips", SELECT_GRAPHIC_MAPCHIP, 300, 10},     // chip 129
};

class PickerRefusalTest : public SelectGraphicTest, public ::testing::WithParamInterface<REFUSED_CASE>
{
};

TEST_P(PickerRefusalTest, TheClickIsRefusedAndThePickerStaysOpen)
{
    const REFUSED_CASE& c = GetParam();
    int nTarget = 3;
    bool bOpenAfterClick = false;
    INT_PTR nResult = RunPicker(c.nMode, &nTarget, [&](HWND hDlg) {
        Click(hDlg, c.x, c.y);
        // IsWindow alone would not do: a dialog ended by EndDialog stays a window until its modal
        // loop returns, so the result is asked as well.
        bOpenAfterClick = IsWindow(hDlg) && g_lpSelectGraphicDlg->GetResult() != IDOK;
        SendMessageA(hDlg, WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(nResult, 0);
    EXPECT_EQ(nTarget, 3);
    EXPECT_TRUE(bOpenAfterClick);
}

INSTANTIATE_TEST_SUITE_P(Cases, PickerRefusalTest, ::testing::ValuesIn(s_Refused),
                         [](const ::testing::TestParamInfo<REFUSED_CASE>& info) { return std::string(info.param.szName); });

TEST_F(SelectGraphicTest, AMissingTargetIsNoFault)
{
    // The point lies on an existing character, so the click is accepted and gets as far as the
    // null target.
    INT_PTR nResult = RunPicker(SELECT_GRAPHIC_CHARA, nullptr, [](HWND hDlg) { Click(hDlg, 50, 50); });
    EXPECT_EQ(nResult, IDOK);
}

// ---------------------------------------------------------------------------
// What the view shows
// ---------------------------------------------------------------------------

// The view's cell at the picker's place of graphic n against what a drawer draws for n.
void ExpectCellMatches(const cDibSurface& view, POINT pt, const cDibSurface& drawn, int nSize)
{
    // The ASSERT stops at the first differing pixel and leaves this function alone, so the caller
    // still goes on to send its WM_CLOSE.
    for (int j = 0; j < nSize; ++j)
        for (int i = 0; i < nSize; ++i)
            ASSERT_EQ(PixelAt(view, pt.x + i, pt.y + j), PixelAt(drawn, i, j)) << i << "," << j;
}

struct SHOWN_CASE
{
    int nMode;
    int n;
};

TEST_F(SelectGraphicTest, CellNOfTheSheetIsWhatTheDrawerDrawsForN)
{
    // The numbers include ends of sheets and columns: character 19 closes the first sheet and 23
    // lies on the second, effect 31 closes the second sheet, chip 127 the left half. Event 500 is
    // column 31, row 4 (31 * 16 + 4).
    const SHOWN_CASE cases[] = {
        {SELECT_GRAPHIC_CHARA, 1},   {SELECT_GRAPHIC_CHARA, 13},  {SELECT_GRAPHIC_CHARA, 19},
        {SELECT_GRAPHIC_CHARA, 23},  {SELECT_GRAPHIC_EFFECT, 1},  {SELECT_GRAPHIC_EFFECT, 9},
        {SELECT_GRAPHIC_EFFECT, 31}, {SELECT_GRAPHIC_MAPCHIP, 0}, {SELECT_GRAPHIC_MAPCHIP, 127},
        {SELECT_GRAPHIC_EVENT, 1},   {SELECT_GRAPHIC_EVENT, 47},  {SELECT_GRAPHIC_EVENT, 500},
    };
    for (const SHOWN_CASE& c : cases) {
        SCOPED_TRACE(std::to_string(c.nMode) + " " + std::to_string(c.n));
        const int nSize = GetSelectGraphicSheet(c.nMode).nCell;
        cDibSurface drawn;
        ASSERT_EQ(drawn.Create(nSize, nSize, 24, 0), 1);
        // Every pixel of the cell is compared, also those a drawer leaves untouched, so the
        // reference needs a known ground.
        FillSurface(drawn, RGB(0, 0, 0));
        switch (c.nMode) {
        case SELECT_GRAPHIC_CHARA: DrawCharaCell(&drawn, 0, 0, c.n, 0); break;
        case SELECT_GRAPHIC_EFFECT: DrawEffectCell(&drawn, 0, 0, c.n, 0); break;
        case SELECT_GRAPHIC_MAPCHIP: {
            CELL_SOURCE src;
            // Map chips are copied straight from the sheet and origin found here, with no drawer
            // in between.
            ASSERT_TRUE(LocateMapChip(c.n, src));
            drawn.Blt(0, 0, nSize, nSize, src.lpSheet, src.x, src.y, 0);
            break;
        }
        case SELECT_GRAPHIC_EVENT: DrawEventGraphic(&drawn, 0, 0, c.n, 0); break;
        }
        int nTarget = 0;
        RunPicker(c.nMode, &nTarget, [&](HWND hDlg) {
            // Off the sheet no cell is under the mouse; a white frame would make the cell's edge
            // differ from the drawn reference.
            MoveMouse(hDlg, -1, -1);  // no frame
            ExpectCellMatches(g_lpSelectGraphicDlg->m_ViewPicture.m_DrawSurface, SelectGraphicCellPos(c.nMode, c.n),
                              drawn, nSize);
            SendMessageA(hDlg, WM_CLOSE, 0, 0);
        });
    }
}

TEST_F(SelectGraphicTest, TheCellUnderTheMouseIsFramedInWhite)
{
    int nTarget = 0;
    int nChoice = -1;
    COLORREF rgbEdge = 0, rgbInside = 0, rgbOtherEdge = 0;
    RunPicker(SELECT_GRAPHIC_EFFECT, &nTarget, [&](HWND hDlg) {
        // (158, 222) is column 2, row 3 of 64-pixel cells: 2 * 8 + 3 = 19, with its corner at
        // (128, 192).
        MoveMouse(hDlg, 64 * 2 + 30, 64 * 3 + 30);  // effect 19
        nChoice = g_lpSelectGraphicDlg->GetChoice();
        const cDibSurface& view = g_lpSelectGraphicDlg->m_ViewPicture.m_DrawSurface;
        // Three samples 20 pixels in from a cell's left side: the framed cell's top edge, a point
        // inside it, and the top edge of its left neighbour, effect 11, which must stay unframed.
        rgbEdge = PixelAt(view, 128 + 20, 192);
        rgbInside = PixelAt(view, 128 + 20, 192 + 20);
        rgbOtherEdge = PixelAt(view, 64 + 20, 192);
        SendMessageA(hDlg, WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(nChoice, 19);
    EXPECT_EQ(rgbEdge, RGB(0xFF, 0xFF, 0xFF));
    EXPECT_NE(rgbInside, RGB(0xFF, 0xFF, 0xFF));
    EXPECT_NE(rgbOtherEdge, RGB(0xFF, 0xFF, 0xFF));
}

// ---------------------------------------------------------------------------
// Geometry over the whole sheets
// ---------------------------------------------------------------------------

TEST(SelectGraphicGeometry, EveryCellIsFoundAtItsOwnPlace)
{
    // No fixture and no pictures are needed here: every cell has a number whether or not its
    // graphic exists, so refusing absent graphics is not the geometry's task.
    for (int nMode = 0; nMode < SELECT_GRAPHIC_MODE_COUNT; ++nMode) {
        const SELECT_GRAPHIC_SHEET& sheet = GetSelectGraphicSheet(nMode);
        const int nCells = (sheet.nWidth / sheet.nCell) * (sheet.nHeight / sheet.nCell);
        std::vector<int> vSeen(nCells, 0);
        for (int y = 0; y < sheet.nHeight; y += sheet.nCell)
            for (int x = 0; x < sheet.nWidth; x += sheet.nCell) {
                // Probes the cell's last pixel, while the position checked below is its first, so
                // a cell size off by one shows at either end.
                const int n = SelectGraphicCellAt(nMode, x + sheet.nCell - 1, y + sheet.nCell - 1);
                // Both bounds are asserted before n indexes vSeen, since a number out of range
                // would write outside the vector.
                ASSERT_GE(n, 0);
                ASSERT_LT(n, nCells);
                ++vSeen[n];
                const POINT pt = SelectGraphicCellPos(nMode, n);
                EXPECT_EQ(pt.x, x) << nMode << " " << n;
                EXPECT_EQ(pt.y, y) << nMode << " " << n;
            }
        // There are as many probes as cells, so a count of one everywhere means that no number is
        // shared or skipped.
        for (int n = 0; n < nCells; ++n)
            EXPECT_EQ(vSeen[n], 1) << nMode << " " << n;
    }
}

}  // namespace

}  // namespace select_graphic_test
