// Page 10 of the database sheet, the battle backgrounds: bound fields, the display-type enabling, the swatch and the image chooser.
#include "editor/database/DbBackPage.h"

#include <new>

#include "editor/database/DbPicturePage.h"
#include "editor/database/DbUnitCommon.h"
#include "model/Database.h"
#include "model/Labels.h"
#include "resources/generated/ids_db_back.h"

// Edits the battle background records on a working copy, with the controls bound to the one record
// being edited. The constructor describes the controls, OnInitDialog attaches and loads them, and
// only then does m_bInitialised let commands and painting through. Each user command passes
// through OnCommand, which runs the list and the image chooser, updates the enabling, stores the
// change and reports it, in that order. The draw type picked in the combo decides which group of
// fields can be edited, while the swatch follows the colour texts as typed.
DLG_DB_BACK* lpDbBackPage = nullptr;

namespace {

constexpr int BACK_MAX = 999;
constexpr int CHIP_SIZE_MAX = 640;
constexpr double SCROLL_X_MAX = 64.0;
constexpr double SCROLL_Y_MAX = 48.0;
constexpr double SCROLL_STEP = 0.1;
constexpr int SWATCH_SIZE = 32;

// The filter is a list of NUL-separated pairs that must end in two NULs: the written one and the
// literal's own. The extensions stand both there and in the last string, so a new one belongs in
// both.
const MEDIA_FILE_CHOOSER BACK_CHOOSER = {"image\\back\\", "画像の選択",
                                         "ImageFile ( *.png;*.bmp )\0*.png;*.bmp\0", "png;bmp"};

// Shared by every page object and filled by the first constructor; the combo setup keeps its
// address, so it has to be static.
CTRL_STRINGS s_vDrawTypeItems;

}  // namespace

void FormatBackRow(std::string& strText, int32_t, const cEdBack& rec)
{
    strText = rec.m_szName;
}

BACK_TYPE_ENABLING GetBackTypeEnabling(int nDrawType)
{
    // An index outside 0 to 2, such as -1 for a combo without a selection, gives all zeros, and
    // the caller then leaves the controls alone.
    if (nDrawType < 0 || nDrawType > 2)
        return {0, 0, 0, 0};
    // Exactly one of the last three flags is set: type 1 gives {1, 0, 1, 0}.
    return {1, nDrawType == 0, nDrawType == 1, nDrawType == 2};
}

DLG_DBPAGE* MakeDbBackPage(DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList)
{
    // Returns null when there is no memory for the page object, so the caller has to test the
    // result.
    return new (std::nothrow) DLG_DB_BACK(IDD_DB_BACK, lpParent, lpWndList);
}

DLG_DB_BACK::DLG_DB_BACK(WORD wTemplateId, DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList)
    : DLG_DBRECORDPAGE<cEdBack>(wTemplateId, lpParent, lpWndList, &Database.m_vecBack, nullptr)
{
    lpDbBackPage = this;
    m_lpfnStaticProc = &DlgStaticProc<DLG_DB_BACK, &lpDbBackPage>;
    // Record 0 is never shown: at least one background must be, and Apply writes it.
    if (m_lpTable->size() < 2)
        m_lpTable->resize(2);
    // Taken after the table is grown, so that the copy also has a record 1.
    TakeWorkingCopy();
    SetupList(IDC_DBBACK_LIST, 1, 1, BACK_MAX, &FormatBackRow);
    if (s_vDrawTypeItems.empty())
        MakeLabelItems(s_vDrawTypeItems, BackDrawLabels);

    // The setups point into this member and not into the table, so their addresses hold whichever
    // record is being edited.
    cEdBack& r = m_EditData;
    m_vEditVal.resize(2);
    m_vEditVal[0].m_Setup = {IDC_DBBACK_CHIPWIDTH, &r.m_nChipWidth, 1, CHIP_SIZE_MAX, IDC_DBBACK_CHIPWIDTH_SPIN, 1};
    m_vEditVal[1].m_Setup = {IDC_DBBACK_CHIPHEIGHT, &r.m_nChipHeight, 1, CHIP_SIZE_MAX, IDC_DBBACK_CHIPHEIGHT_SPIN, 1};
    m_vEditByte.resize(3);
    // The order red, green, blue matters: DrawColourSwatch reads these edits by index.
    m_vEditByte[0].m_Setup = {IDC_DBBACK_RED, &r.m_byRed, 0, 255, IDC_DBBACK_RED_SPIN, 1};
    m_vEditByte[1].m_Setup = {IDC_DBBACK_GREEN, &r.m_byGreen, 0, 255, IDC_DBBACK_GREEN_SPIN, 1};
    m_vEditByte[2].m_Setup = {IDC_DBBACK_BLUE, &r.m_byBlue, 0, 255, IDC_DBBACK_BLUE_SPIN, 1};
    m_vEditReal.resize(2);
    m_vEditReal[0].m_Setup = {IDC_DBBACK_SCROLLX, &r.m_dScrollX, -SCROLL_X_MAX, SCROLL_X_MAX, IDC_DBBACK_SCROLLX_SPIN,
                              SCROLL_STEP};
    m_vEditReal[1].m_Setup = {IDC_DBBACK_SCROLLY, &r.m_dScrollY, -SCROLL_Y_MAX, SCROLL_Y_MAX, IDC_DBBACK_SCROLLY_SPIN,
                              SCROLL_STEP};
    m_vEditStr.resize(2);
    // The first size counts the terminating NUL and the second is the longest text, one less.
    m_vEditStr[0].m_Setup = {IDC_DBBACK_NAME, &r.m_szName, MEDIA_NAME_LENGTH + 1, MEDIA_NAME_LENGTH, 1, 1, {0, 0, 0, 0}};
    m_vEditStr[1].m_Setup = {IDC_DBBACK_PATH, &r.m_szPath, MEDIA_PATH_BYTES, MEDIA_PATH_BYTES - 1, 1, 0, {0, 0, 0, 0}};
    m_vBackCombo.resize(1);
    // The item order must match the draw types 0 to 2, because GetBackTypeEnabling is given the
    // selected index.
    m_vBackCombo[0].m_Setup = {IDC_DBBACK_DRAWTYPE, &r.m_nDrawType, nullptr, &s_vDrawTypeItems, 0, nullptr};
    m_vPicture.resize(1);
    m_vPicture[0].m_Setup = {IDC_DBBACK_SWATCH, SWATCH_SIZE, SWATCH_SIZE, -1, -1};
    m_vButton.resize(2);
    m_vButton[0].m_Setup.wId = IDC_DBBACK_COUNT;
    m_vButton[1].m_Setup.wId = IDC_DBBACK_CHOOSE;
}

DLG_DB_BACK::~DLG_DB_BACK()
{
    if (lpDbBackPage == this)
        lpDbBackPage = nullptr;
}

void DLG_DB_BACK::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    InstallFrame(wParam, lParam);
    AttachCtrls(m_vEditVal);
    AttachCtrls(m_vEditByte);
    AttachCtrls(m_vEditReal);
    AttachCtrls(m_vEditStr);
    AttachCtrls(m_vBackCombo);
    AttachCtrls(m_vPicture);
    AttachCtrls(m_vButton);
    FitComboList(m_vBackCombo[0].m_hWnd);
    // Named explicitly to bypass this class's override; the enabling follows below, once the combo
    // has its value.
    DLG_DBRECORDPAGE<cEdBack>::OnSetActive();
    m_List.SetCurSel(0, 1);
    LoadAllAfterInstall();
    UpdateDisplayTypeControls();
    // OnPaint does nothing while this is 0, so it must be set before the first swatch is drawn.
    m_bInitialised = 1;
    OnPaint();
}

void DLG_DB_BACK::OnSetActive()
{
    // Read before the base call, which may clear the flag.
    const int bReload = m_bReload;
    DLG_DBRECORDPAGE<cEdBack>::OnSetActive();
    if (bReload && m_bInitialised)
        UpdateDisplayTypeControls();
}

void DLG_DB_BACK::UpdateDisplayTypeControls()
{
    if (m_vBackCombo.empty() || !m_vBackCombo[0].m_hWnd)
        return;
    // Asks the combo and not the record, since OnCommand calls this before the new choice is
    // stored.
    const BACK_TYPE_ENABLING e = GetBackTypeEnabling(m_vBackCombo[0].GetCurSel());
    if (!e.bChanged)
        return;
    EnableCtrlById(m_vEditVal, IDC_DBBACK_CHIPWIDTH, e.bChipSize);
    EnableCtrlById(m_vEditVal, IDC_DBBACK_CHIPHEIGHT, e.bChipSize);
    EnableCtrlById(m_vEditStr, IDC_DBBACK_PATH, e.bImage);
    EnableCtrlById(m_vButton, IDC_DBBACK_CHOOSE, e.bImage);
    EnableCtrlById(m_vEditByte, IDC_DBBACK_RED, e.bColour);
    EnableCtrlById(m_vEditByte, IDC_DBBACK_GREEN, e.bColour);
    EnableCtrlById(m_vEditByte, IDC_DBBACK_BLUE, e.bColour);
}

void DLG_DB_BACK::DrawColourSwatch()
{
    if (m_vPicture.empty() || m_vEditByte.size() < 3)
        return;
    CTRL_PICTURE_CLASS& swatch = m_vPicture[0];
    if (swatch.m_DrawSurface.IsEmpty())
        return;
    // The texts as typed so far, before the edits store them.
    swatch.m_DrawSurface.Clear(RGB(m_vEditByte[0].ParseText(), m_vEditByte[1].ParseText(),
                                   m_vEditByte[2].ParseText()));
    swatch.Present();
}

void DLG_DB_BACK::OnPaint()
{
    if (m_bInitialised)
        DrawColourSwatch();
}

void DLG_DB_BACK::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The page's own set-up and loading of its controls are no commands of the user's.
    if (IsLoading() || !m_bInitialised)
        return;
    const WORD wId = LOWORD(wParam);
    const WORD wCode = HIWORD(wParam);
    ReturnTrue(wParam, lParam);
    DLG_CLASS::OnCommand(wParam, lParam);

    // Noted here for the repaint at the end, after the newly selected record's colours have
    // reached the edits.
    const bool bSelChange = wId == IDC_DBBACK_LIST && wCode == LBN_SELCHANGE;
    if (RunListCommand(wId, wCode)) {
        RefreshExcept(0, &m_List);
    }
    if (wId == IDC_DBBACK_CHOOSE && wCode == BN_CLICKED) {
        std::string strPath;
        // Negative ends the command, 0 leaves the path as it was, and a positive result puts the
        // chosen path into the edit.
        const int nChosen = ChooseMediaFile(m_hWnd, BACK_CHOOSER, strPath);
        // A file that cannot be named relative to the project ends the command: nothing is stored.
        if (nChosen < 0)
            return;
        // Must come before StoreChange, so that the new text is already in the edit when the
        // change is stored.
        if (nChosen > 0)
            FindCtrlById(m_vEditStr, IDC_DBBACK_PATH)->SetText(strPath.c_str());
    }
    UpdateDisplayTypeControls();
    StoreChange(wParam);
    RedrawList();
    // A new record shows in the swatch at once, not only at the next tick.
    if (bSelChange)
        OnPaint();
    SendChanged();
}

INT_PTR DLG_DB_BACK::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    INT_PTR nResult = DlgProc(hWnd, uMsg, wParam, lParam);
    // For WM_DRAWITEM, wParam is the control's id, and TRUE tells Windows that the item has been
    // drawn.
    if (uMsg == WM_DRAWITEM && wParam == IDC_DBBACK_SWATCH) {
        OnPaint();
        return TRUE;
    }
    return OnRecordPageMessage(hWnd, uMsg, wParam, lParam, nResult);
}
