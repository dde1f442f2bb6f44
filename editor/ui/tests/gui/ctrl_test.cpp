// Window tests of the simple controls: check boxes, combo value maps both ways, refills, pictures, scroll bars and copies.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "editor/ui/Ctrl.h"
#include "editor/ui/Dlg.h"
#include "editor/ui/WndList.h"
#include "editor/ui/tests/gui/dlg_test_dialogs.h"

namespace ctrl_test {

namespace {

// Moves values between a test record and the controls of a hidden dialog, and checks both sides.
// Open builds the dialog over m_List and m_Rec, so a test that needs other starting values sets
// m_Rec first; later changes go to the dialog's m_Work followed by LoadAll, or to a control
// followed by a store. Combo boxes and scroll bars run through tables of cases, each with its own
// dialog. The dialog hangs on a global pointer, which Open clears before reuse and TearDown clears
// after each test.
class CtrlTest : public ::testing::Test
{
protected:
    // A hidden record editor over m_Rec; the controls are bound and loaded.
    DLG_TEST_RECORD* Open()
    {
        DeleteWnd(&g_lpTestRecordDlg);
        g_lpTestRecordDlg = new DLG_TEST_RECORD(&m_List, m_Rec);
        // EXPECT, since an ASSERT can only stand in a function that returns void.
        EXPECT_EQ(g_lpTestRecordDlg->Create(0, 0), 1);
        return g_lpTestRecordDlg;
    }
    // Runs before the fixture's members are destroyed, so the dialog goes while the registry it
    // was given still exists.
    void TearDown() override { DeleteWnd(&g_lpTestRecordDlg); }

    WND_LIST_CLASS m_List;
    TEST_RECORD m_Rec;
};

int CurSel(HWND hDlg, WORD wId)
{
    // CB_GETCURSEL gives CB_ERR, which is -1, when nothing is selected; the tables use the same
    // -1.
    return static_cast<int>(SendDlgItemMessageA(hDlg, wId, CB_GETCURSEL, 0, 0));
}

// ---------------------------------------------------------------------------
// Combo boxes: value -> item on Load, item -> value on Store
// ---------------------------------------------------------------------------

struct COMBO_CASE
{
    // Also the name of the generated test, so it must be unique and made of letters and digits.
    const char* szName;
    WORD wId;
    int nValue;     // bound value loaded
    int nShownSel;  // item the load selects (-1 none)
    int nPick;      // item then picked
    int nStored;    // value stored
};

// The first combo box stores its item number plus 1: value 3 shows item 2, and item 0 stores 1.
// Values 9 and 0 have no item and select nothing. The second goes through a map whose items 0, 1
// and 2 stand for 10, 20 and 40, so 30 finds no item although it lies between two entries.
const COMBO_CASE s_ComboCases[] = {
    {"OffsetValue3ShowsItem2", IDC_TEST_COMBO, 3, 2, 0, 1},
    {"OffsetValue1ShowsItem0", IDC_TEST_COMBO, 1, 0, 3, 4},
    {"OffsetValuePastTheItems", IDC_TEST_COMBO, 9, -1, 1, 2},
    {"OffsetValueBelowTheItems", IDC_TEST_COMBO, 0, -1, 2, 3},
    {"MapValue20ShowsItem1", IDC_TEST_MAPCOMBO, 20, 1, 2, 40},
    {"MapValue30ShowsNothing", IDC_TEST_MAPCOMBO, 30, -1, 0, 10},
    {"MapValue40ShowsItem2", IDC_TEST_MAPCOMBO, 40, 2, 1, 20},
};

class ComboTest : public CtrlTest, public ::testing::WithParamInterface<COMBO_CASE>
{
};

// googletest finds this by the argument's namespace, so it has to stay beside COMBO_CASE; without
// it a failure would print the case as raw bytes.
void PrintTo(const COMBO_CASE& c, std::ostream* os)
{
    *os << c.szName;
}

TEST_P(ComboTest, LoadsAndStoresThroughOffsetOrMap)
{
    const COMBO_CASE& c = GetParam();
    DLG_TEST_RECORD* lpDlg = Open();
    // Points into the dialog's working record, so the load reads from here and the pick writes
    // back to the same place.
    int32_t* lpValue = c.wId == IDC_TEST_COMBO ? &lpDlg->m_Work.nKind : &lpDlg->m_Work.nMapped;
    *lpValue = c.nValue;
    lpDlg->LoadAll();
    EXPECT_EQ(CurSel(lpDlg->m_hWnd, c.wId), c.nShownSel);
    // No StoreAll follows: picking an item must by itself bring the value into the record.
    PickComboItem(lpDlg->m_hWnd, c.wId, c.nPick);
    EXPECT_EQ(*lpValue, c.nStored);
}

INSTANTIATE_TEST_SUITE_P(Cases, ComboTest, ::testing::ValuesIn(s_ComboCases),
                         [](const ::testing::TestParamInfo<COMBO_CASE>& info) { return std::string(info.param.szName); });

TEST_F(CtrlTest, ComboFindValueIndexAndCurValue)
{
    DLG_TEST_RECORD* lpDlg = Open();
    CTRL_COMBO_CLASS<int32_t>& offset = lpDlg->m_vCombo[0];
    CTRL_COMBO_CLASS<int32_t>& mapped = lpDlg->m_vCombo[1];
    EXPECT_EQ(offset.FindValueIndex(3), 2);
    // With a map the bound value is looked up, whatever the argument.
    lpDlg->m_Work.nMapped = 40;
    // The argument 10 would be item 0; the answer is item 2 because the bound value is 40.
    EXPECT_EQ(mapped.FindValueIndex(10), 2);
    lpDlg->m_Work.nMapped = 11;
    EXPECT_EQ(mapped.FindValueIndex(10), -1);
    offset.SetCurSel(-1);
    EXPECT_EQ(offset.GetCurValue(), 0);  // offset - 1 with nothing selected
    mapped.SetCurSel(-1);
    EXPECT_EQ(mapped.GetCurValue(), -1 + 0);
}

TEST_F(CtrlTest, ComboRefillKeepsTheValueWhenTheNewItemsHoldIt)
{
    m_Rec.nKind = 3;
    DLG_TEST_RECORD* lpDlg = Open();
    CTRL_COMBO_CLASS<int32_t>& combo = lpDlg->m_vCombo[0];
    ASSERT_EQ(combo.GetCurSel(), 2);
    // The empty text ends the table and is not an item, hence a count of 6.
    static const char* const s_szLonger[] = {"一", "二", "三", "四", "五", "六", ""};
    combo.SetItemTable(s_szLonger, nullptr);
    EXPECT_EQ(combo.GetCount(), 6);
    EXPECT_EQ(combo.GetCurValue(), 3);
    // Too few items for value 3: the first item is chosen.
    static const char* const s_szShort[] = {"甲", "乙", ""};
    // Two items stand for the values 1 and 2 only.
    combo.SetItemTable(s_szShort, nullptr);
    EXPECT_EQ(combo.GetCount(), 2);
    EXPECT_EQ(combo.GetCurSel(), 0);
    // An empty first text means no items at all.
    static const char* const s_szEmpty[] = {"", "x", ""};
    combo.SetItemTable(s_szEmpty, nullptr);
    EXPECT_EQ(combo.GetCount(), 0);
    // Refilled from a string vector.
    CTRL_STRINGS vStrings = {"a", "b", "c", "d"};
    combo.SetCurSel(-1);
    // A vector carries its own length and needs no empty text at the end. With nothing selected
    // beforehand, the refill again chooses the first item.
    combo.SetItems(&vStrings, nullptr);
    EXPECT_EQ(combo.GetCount(), 4);
    EXPECT_EQ(combo.GetCurSel(), 0);
}

TEST_F(CtrlTest, ComboGivenANewMapSelectsItsFirstItem)
{
    m_Rec.nMapped = 40;
    DLG_TEST_RECORD* lpDlg = Open();
    CTRL_COMBO_CLASS<int32_t>& combo = lpDlg->m_vCombo[1];
    ASSERT_EQ(combo.GetCurSel(), 2);
    // Holds 40, the value loaded before, at item 1. The test can thus tell a reset to the first
    // item from a lookup of the old value, which would select item 1.
    static const CTRL_VALUE_MAP s_vNewMap = {5, 40};
    static const CTRL_STRINGS s_vNewTexts = {"五", "四十"};
    combo.SetItems(&s_vNewTexts, &s_vNewMap);
    EXPECT_EQ(combo.GetCurSel(), 0);
    EXPECT_EQ(combo.GetCurValue(), 5);
    // The same map again keeps the value.
    combo.SetCurSel(1);
    combo.SetItems(&s_vNewTexts, &s_vNewMap);
    EXPECT_EQ(combo.GetCurSel(), 1);
    // More items than map entries: the extra item stands for -1, and a map never forces a selection.
    static const CTRL_STRINGS s_vMoreTexts = {"五", "四十", "余り"};
    combo.SetItems(&s_vMoreTexts, &s_vNewMap);
    combo.SetCurSel(2);
    EXPECT_EQ(combo.GetCurValue(), -1);
    combo.SetCurSel(-1);
    combo.EnsureSelection();
    EXPECT_EQ(combo.GetCurSel(), -1);
}

// ---------------------------------------------------------------------------
// Check boxes
// ---------------------------------------------------------------------------

TEST_F(CtrlTest, CheckBoxesMoveIntAndByteValues)
{
    m_Rec.bFlag = 1;
    m_Rec.byFlag = 0;
    DLG_TEST_RECORD* lpDlg = Open();
    HWND hDlg = lpDlg->m_hWnd;
    EXPECT_EQ(IsDlgButtonChecked(hDlg, IDC_TEST_CHECK), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(hDlg, IDC_TEST_CHECK8), BST_UNCHECKED);
    // CheckDlgButton sets the box without sending the dialog a click notice, so the record keeps
    // its old values until StoreAll runs.
    CheckDlgButton(hDlg, IDC_TEST_CHECK, BST_UNCHECKED);
    CheckDlgButton(hDlg, IDC_TEST_CHECK8, BST_CHECKED);
    EXPECT_EQ(lpDlg->m_vCheck8[0].GetCheck(), 1);
    // Nothing is stored while the dialog loads.
    lpDlg->m_bLoading = 1;
    // Both boxes now differ from the record, so a store that ignored m_bLoading would show in
    // either field.
    lpDlg->StoreAll();
    lpDlg->m_bLoading = 0;
    EXPECT_EQ(lpDlg->m_Work.bFlag, 1);
    EXPECT_EQ(lpDlg->m_Work.byFlag, 0);
    lpDlg->StoreAll();
    EXPECT_EQ(lpDlg->m_Work.bFlag, 0);
    EXPECT_EQ(lpDlg->m_Work.byFlag, 1);
}

// ---------------------------------------------------------------------------
// Pictures
// ---------------------------------------------------------------------------

TEST_F(CtrlTest, PictureWithoutASizeKeepsTheTemplateSize)
{
    DLG_TEST_RECORD* lpDlg = Open();
    HWND hItem = GetDlgItem(lpDlg->m_hWnd, IDC_TEST_PICTURE);
    // The template size in dialog units. With left and top at 0, the mapped right and bottom are
    // directly the width and height in pixels, whatever the dialog's font.
    RECT rcTemplate{0, 0, 60, 30};
    MapDialogRect(lpDlg->m_hWnd, &rcTemplate);
    RECT rcClient{};
    ::GetClientRect(hItem, &rcClient);
    const CTRL_PICTURE_CLASS& pic = lpDlg->m_vPicture[0];
    RECT rcWnd{};
    GetWindowRect(hItem, &rcWnd);
    EXPECT_EQ(rcWnd.right - rcWnd.left, rcTemplate.right);
    EXPECT_EQ(rcWnd.bottom - rcWnd.top, rcTemplate.bottom);
    // The surface follows the client area, not the window rectangle checked above; the two differ
    // when the item has a border.
    EXPECT_EQ(pic.m_DrawSurface.GetWidth(), rcClient.right);
    EXPECT_EQ(pic.m_DrawSurface.GetHeight(), rcClient.bottom);
    EXPECT_EQ(pic.m_DrawSurface.GetBitCount(), 32);
    EXPECT_FALSE(pic.m_WndSurface.IsEmpty());
}

TEST_F(CtrlTest, PictureWithASizeAndAPositionIsPlacedInDialogUnits)
{
    DLG_TEST_RECORD* lpDlg = Open();
    HWND hItem = GetDlgItem(lpDlg->m_hWnd, IDC_TEST_PICTURE2);
    const CTRL_PICTURE_CLASS& pic = lpDlg->m_vPicture[1];
    RECT rcWnd{};
    GetWindowRect(hItem, &rcWnd);
    // The size is given in pixels and is not scaled by the font; only the position is in dialog
    // units.
    EXPECT_EQ(rcWnd.right - rcWnd.left, 40);
    EXPECT_EQ(rcWnd.bottom - rcWnd.top, 24);
    // 4 by 8 dialog units make one base unit of the dialog's font. If that is 6 by 16 pixels, the
    // position 70, 100 becomes 70 * 6 / 4 = 105 and 100 * 16 / 8 = 200.
    RECT rcUnits{0, 0, 4, 8};
    MapDialogRect(lpDlg->m_hWnd, &rcUnits);
    POINT pt{rcWnd.left, rcWnd.top};
    // GetWindowRect gives screen coordinates, while the item's position counts from the dialog's
    // client area.
    ScreenToClient(lpDlg->m_hWnd, &pt);
    EXPECT_EQ(pt.x, 70 * rcUnits.right / 4);
    EXPECT_EQ(pt.y, 100 * rcUnits.bottom / 8);
    EXPECT_EQ(pic.m_DrawSurface.GetWidth(), 40);
    EXPECT_EQ(pic.m_DrawSurface.GetHeight(), 24);
    // The owner position follows the move.
    EXPECT_EQ(pic.m_ptOwner.x, pt.x);
    EXPECT_EQ(pic.m_ptOwner.y, pt.y);
}

// A size without a position keeps the item where the template put it.
TEST_F(CtrlTest, PictureWithASizeOnlyStaysInItsPlace)
{
    DLG_TEST_RECORD* lpDlg = Open();
    HWND hItem = GetDlgItem(lpDlg->m_hWnd, IDC_TEST_PICTURE);
    RECT rcBefore{};
    GetWindowRect(hItem, &rcBefore);
    CTRL_PICTURE_CLASS pic;
    // Width 50 and height 20, with -1 for both coordinates as "no position". This is a second
    // control object on an item that the dialog has already bound.
    pic.m_Setup = {IDC_TEST_PICTURE, 50, 20, -1, -1};
    pic.Bind(lpDlg);
    RECT rcAfter{};
    GetWindowRect(hItem, &rcAfter);
    EXPECT_EQ(rcAfter.left, rcBefore.left);
    EXPECT_EQ(rcAfter.top, rcBefore.top);
    EXPECT_EQ(rcAfter.right - rcAfter.left, 50);
    EXPECT_EQ(rcAfter.bottom - rcAfter.top, 20);
    EXPECT_EQ(pic.m_DrawSurface.GetWidth(), 50);
    EXPECT_EQ(pic.m_DrawSurface.GetHeight(), 20);
}

TEST_F(CtrlTest, AControlWithoutItsItemHasNoWindowAndFailsQuietly)
{
    DLG_TEST_RECORD* lpDlg = Open();
    // Nothing shows the value: it stays, unless the control stores as shown.
    for (bool bAsShown : {false, true}) {
        CTRL_CHECK_CLASS<int32_t> check;
        int32_t nValue = 1;
        // The dialog has no item 2999, so Bind finds no window.
        check.m_Setup = {2999, &nValue};
        if (bAsShown)
            check.StoreAsShown();
        check.Bind(lpDlg);
        EXPECT_EQ(check.m_hWnd, nullptr);
        check.Load();
        check.Store();
        EXPECT_EQ(nValue, bAsShown ? 0 : 1);  // BM_GETCHECK of no window reads 0
    }
    CTRL_PICTURE_CLASS pic;
    pic.m_Setup = {2999, 10, 10, 1, 1};
    pic.Bind(lpDlg);
    // The 10 by 10 size alone makes no surface; that takes a window.
    EXPECT_TRUE(pic.m_DrawSurface.IsEmpty());
}

// ---------------------------------------------------------------------------
// Scroll bars
// ---------------------------------------------------------------------------

struct SCROLL_CASE
{
    const char* szName;
    int nStart;
    WORD wCode;
    // Position afterwards, kept within 0 to 8. Page down from 2 gives 2 + 3 = 5; from 7 it gives
    // 10, cut to 8. Page up from 2 gives -1, raised to 0.
    int nEnd;
    // Expected result of ApplyScrollCode: 1 when the position moved, 0 when it stayed, even if the
    // code was a valid one such as line up at 0.
    int nChanged;
};

// Range 0 to 10 with page 3: the highest position is 10 - 3 + 1 = 8.
const SCROLL_CASE s_ScrollCases[] = {
    {"LineUpAtZeroStays", 0, SB_LINEUP, 0, 0},
    {"LineDown", 4, SB_LINEDOWN, 5, 1},
    {"LineUp", 4, SB_LINEUP, 3, 1},
    {"PageDown", 2, SB_PAGEDOWN, 5, 1},
    {"PageUpClampsAtZero", 2, SB_PAGEUP, 0, 1},
    {"PageDownClampsAtTheEnd", 7, SB_PAGEDOWN, 8, 1},
    {"Top", 6, SB_TOP, 0, 1},
    {"BottomClamps", 1, SB_BOTTOM, 8, 1},
    {"ThumbPositionLeavesIt", 4, SB_THUMBPOSITION, 4, 0},
    {"EndScrollLeavesIt", 4, SB_ENDSCROLL, 4, 0},
};

class ScrollTest : public CtrlTest, public ::testing::WithParamInterface<SCROLL_CASE>
{
};

void PrintTo(const SCROLL_CASE& c, std::ostream* os)
{
    *os << c.szName;
}

TEST_P(ScrollTest, AppliesTheScrollCode)
{
    const SCROLL_CASE& c = GetParam();
    DLG_TEST_RECORD* lpDlg = Open();
    CTRL_SCROLL_CLASS& bar = lpDlg->m_vScroll[0];
    bar.SetPos(c.nStart);
    // A start that did not take would make the expected end and change meaningless, so the case
    // stops here.
    ASSERT_EQ(bar.GetPos(), c.nStart);
    // Scroll messages carry the handle of the bar in lParam; with its own handle the bar accepts
    // the code.
    EXPECT_EQ(bar.ApplyScrollCode(c.wCode, reinterpret_cast<LPARAM>(bar.m_hWnd)), c.nChanged);
    EXPECT_EQ(bar.GetPos(), c.nEnd);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScrollTest, ::testing::ValuesIn(s_ScrollCases),
                         [](const ::testing::TestParamInfo<SCROLL_CASE>& info) { return std::string(info.param.szName); });

TEST_F(CtrlTest, ScrollCodesOfAnotherBarAreNotApplied)
{
    DLG_TEST_RECORD* lpDlg = Open();
    CTRL_SCROLL_CLASS& bar = lpDlg->m_vScroll[0];
    bar.SetPos(4);
    EXPECT_EQ(bar.ApplyScrollCode(SB_LINEDOWN, reinterpret_cast<LPARAM>(lpDlg->m_hWnd)), 0);
    // A window's built-in scroll bars send 0 as the handle, which must not match this control
    // either.
    EXPECT_EQ(bar.ApplyScrollCode(SB_LINEDOWN, 0), 0);
    EXPECT_EQ(bar.GetPos(), 4);
    // StepBy returns the new position: 4 + 2 = 6, then 106 cut to 8. ScrollBy returns whether the
    // bar moved: 0 for a step down at 8, 1 for the step back to 7.
    EXPECT_EQ(bar.StepBy(2), 6);
    EXPECT_EQ(bar.StepBy(100), 8);
    EXPECT_EQ(bar.ScrollBy(1), 0);
    EXPECT_EQ(bar.ScrollBy(-1), 1);
    EXPECT_EQ(bar.GetPos(), 7);
}

TEST_F(CtrlTest, ARightClickOnABoundScrollBarOpensNoMenu)
{
    DLG_TEST_RECORD* lpDlg = Open();
    HWND hBar = lpDlg->m_vScroll[0].m_hWnd;
    ASSERT_NE(hBar, nullptr);
    // The default handling of a right button release sends WM_CONTEXTMENU, which passes up to the
    // dialog. SendMessageA returns after all that, so the count can be checked at once.
    EXPECT_EQ(SendMessageA(hBar, WM_RBUTTONUP, 0, MAKELPARAM(3, 3)), 0);
    EXPECT_EQ(lpDlg->m_nContextMenus, 0);
    // Binding again (the dialog re-created) keeps one working subclassing.
    lpDlg->Create(0, 0);
    // Read again, since creating the dialog anew gives the bar a new window.
    hBar = lpDlg->m_vScroll[0].m_hWnd;
    EXPECT_EQ(SendMessageA(hBar, WM_RBUTTONUP, 0, MAKELPARAM(3, 3)), 0);
    // Ordinary scroll-bar messages must still get through the subclass procedure.
    lpDlg->m_vScroll[0].SetPos(2);
    EXPECT_EQ(lpDlg->m_vScroll[0].GetPos(), 2);
}

// ---------------------------------------------------------------------------
// Copies and the window-class table
// ---------------------------------------------------------------------------

TEST_F(CtrlTest, CopiesCarryTheSetUpAndAssignOnlyTheWindowIdAndTip)
{
    DLG_TEST_RECORD* lpDlg = Open();
    CTRL_COMBO_CLASS<int32_t> copy(lpDlg->m_vCombo[1]);
    // Compares addresses: the copy refers to the same map and does not hold one of its own.
    EXPECT_EQ(copy.m_Setup.lpMap, &g_vTestMap);
    EXPECT_EQ(copy.m_hWnd, lpDlg->m_vCombo[1].m_hWnd);
    EXPECT_EQ(copy.m_lpOwner, lpDlg);
    CTRL_BUTTON_CLASS target;
    lpDlg->m_vButton[0].m_strTip = "tip";
    target.Assign(lpDlg->m_vButton[0]);
    EXPECT_EQ(target.m_hWnd, lpDlg->m_vButton[0].m_hWnd);
    EXPECT_EQ(target.m_wId, IDC_TEST_LABEL);
    EXPECT_EQ(target.m_strTip, "tip");
    // Unlike the copy constructor above, Assign leaves the owner alone, so a fresh target still
    // has none.
    EXPECT_EQ(target.m_lpOwner, nullptr);
    // A picture copy never shares its surfaces.
    CTRL_PICTURE_CLASS pic(lpDlg->m_vPicture[0]);
    EXPECT_TRUE(pic.m_DrawSurface.IsEmpty());
    EXPECT_EQ(pic.m_Setup.wId, IDC_TEST_PICTURE);
}

TEST(CtrlWindowClass, TypesAcceptTheirWindowClasses)
{
    struct CASE
    {
        int nType;
        const char* szClass;
        bool bOk;
    };
    // "button" passes, so case does not count, but the whole name does: "ComboBoxEx32" only begins
    // like a combo box and "Stat" is only the start of "Static". A label may also sit on a button,
    // while a check box may not sit on a static. Type 6 accepts no "Static" window.
    const CASE cases[] = {
        {CTRL_TYPE_LABEL, "Static", true},     {CTRL_TYPE_LABEL, "Button", true},
        {CTRL_TYPE_BUTTON, "button", true},    {CTRL_TYPE_CHECK, "Button", true},
        {CTRL_TYPE_CHECK, "Static", false},    {CTRL_TYPE_COMBO, "ComboBox", true},
        {CTRL_TYPE_COMBO, "ComboBoxEx32", false}, {CTRL_TYPE_EDITVAL, "Edit", true},
        {CTRL_TYPE_EDITSTR, "Edit", true},     {CTRL_TYPE_LIST, "ListBox", true},
        {CTRL_TYPE_PICTURE, "Static", true},   {CTRL_TYPE_SCROLL, "ScrollBar", true},
        {CTRL_TYPE_SPIN, "msctls_updown32", true}, {CTRL_TYPE_SLIDER, "msctls_trackbar32", true},
        {6, "Static", false},                  {CTRL_TYPE_LABEL, "Stat", false},
    };
    // All rows run in one test, so the type and class are added to the message to tell which row
    // failed.
    for (const CASE& c : cases)
        EXPECT_EQ(IsCtrlWindowClass(c.nType, c.szClass), c.bOk) << c.nType << " " << c.szClass;
}

}  // namespace

}  // namespace ctrl_test
