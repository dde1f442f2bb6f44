// System page 4 of the database sheet: the attribute list and its dialog, colour, background, font preview, menu music and sounds.
#include "editor/database/DbSystem4Page.h"

#include <new>

#include "editor/database/DbUnitCommon.h"
#include "editor/stage/ComboPreview.h"
#include "editor/stage/ItemBuilders.h"
#include "editor/ui/FileDialog.h"
#include "editor/ui/NameList.h"
#include "foundation/BgmManager.h"
#include "foundation/PathUtil.h"
#include "model/Database.h"
#include "model/Labels.h"
#include "resources/generated/ids_db_elem.h"
#include "resources/generated/ids_db_system4.h"

// Binds the page's settings to the global System record and runs the parts that need more than a
// binding: the attribute list, the font preview, and the buttons that choose or play music and
// sounds. Attribute edits go to the list's working copy, through DLG_ELEM for a single name. The
// previews read what the controls show, so a choice can be tried before it is applied. Commands
// arrive in OnPageCommand, which offers them to the list first and then to the row tables.
// OnMessage redraws the preview after handled messages.
DLG_DBSYSTEM_4* lpDbSystem4Page = nullptr;
DLG_ELEM* lpElemDlg = nullptr;

const char FONT_PREVIEW_TEXT[] = "abc ABC あいう 剣魔龍";

namespace {

constexpr int ELEM_MAX = 99;                // visible attributes
constexpr int SE_PATH_BYTES = 261;
constexpr int SE_LINE_LENGTH = 1024;
constexpr int PREVIEW_WIDTH = 380;
constexpr int PREVIEW_HEIGHT = 19;
constexpr int PREVIEW_FONT_HEIGHT = 16;
// Pairs of label and pattern, split by NUL characters. The written NUL at the end and the
// literal's own terminator form the double NUL that closes the list.
const char SOUND_FILTER[] = "WaveFile ( *.wav )\0*.wav\0";

// Control ids of one sound row: the path's edit, the browse button and the play button. The row's
// index is also the index into m_vecSe.
struct SE_ROW
{
    WORD wEdit, wBrowse, wPlay;
};
// The menu sounds, element i of the sound list.
const SE_ROW SE_ROWS[SYSTEM_SE_COUNT] = {
    {IDC_DBSYS4_SE0, IDC_DBSYS4_SEBROWSE0, IDC_DBSYS4_SEPLAY0},
    {IDC_DBSYS4_SE1, IDC_DBSYS4_SEBROWSE1, IDC_DBSYS4_SEPLAY1},
    {IDC_DBSYS4_SE2, IDC_DBSYS4_SEBROWSE2, IDC_DBSYS4_SEPLAY2},
    {IDC_DBSYS4_SE3, IDC_DBSYS4_SEBROWSE3, IDC_DBSYS4_SEPLAY3},
    {IDC_DBSYS4_SE4, IDC_DBSYS4_SEBROWSE4, IDC_DBSYS4_SEPLAY4},
    {IDC_DBSYS4_SE5, IDC_DBSYS4_SEBROWSE5, IDC_DBSYS4_SEPLAY5},
    {IDC_DBSYS4_SE6, IDC_DBSYS4_SEBROWSE6, IDC_DBSYS4_SEPLAY6},
    {IDC_DBSYS4_SE7, IDC_DBSYS4_SEBROWSE7, IDC_DBSYS4_SEPLAY7},
    {IDC_DBSYS4_SE8, IDC_DBSYS4_SEBROWSE8, IDC_DBSYS4_SEPLAY8},
    {IDC_DBSYS4_SE9, IDC_DBSYS4_SEBROWSE9, IDC_DBSYS4_SEPLAY9},
    {IDC_DBSYS4_SE10, IDC_DBSYS4_SEBROWSE10, IDC_DBSYS4_SEPLAY10},
    {IDC_DBSYS4_SE11, IDC_DBSYS4_SEBROWSE11, IDC_DBSYS4_SEPLAY11},
    {IDC_DBSYS4_SE12, IDC_DBSYS4_SEBROWSE12, IDC_DBSYS4_SEPLAY12},
    {IDC_DBSYS4_SE13, IDC_DBSYS4_SEBROWSE13, IDC_DBSYS4_SEPLAY13},
    {IDC_DBSYS4_SE14, IDC_DBSYS4_SEBROWSE14, IDC_DBSYS4_SEPLAY14},
    {IDC_DBSYS4_SE15, IDC_DBSYS4_SEBROWSE15, IDC_DBSYS4_SEPLAY15},
    {IDC_DBSYS4_SE16, IDC_DBSYS4_SEBROWSE16, IDC_DBSYS4_SEPLAY16},
    {IDC_DBSYS4_SE17, IDC_DBSYS4_SEBROWSE17, IDC_DBSYS4_SEPLAY17},
};

// Control ids of one music row. Its index serves both m_vecBgm and m_BgmKeep, whose sizes are
// tested separately.
struct BGM_ROW
{
    WORD wCombo, wLoop, wPlay;
};
// The menu music, element i of the music and loop lists (row 2 is hidden).
const BGM_ROW BGM_ROWS[SYSTEM_BGM_COUNT] = {
    {IDC_DBSYS4_BGM0, IDC_DBSYS4_BGMLOOP0, IDC_DBSYS4_BGMPLAY0},
    {IDC_DBSYS4_BGM1, IDC_DBSYS4_BGMLOOP1, IDC_DBSYS4_BGMPLAY1},
    {IDC_DBSYS4_BGM2, IDC_DBSYS4_BGMLOOP2, IDC_DBSYS4_BGMPLAY2},
    {IDC_DBSYS4_BGM3, IDC_DBSYS4_BGMLOOP3, IDC_DBSYS4_BGMPLAY3},
    {IDC_DBSYS4_BGM4, IDC_DBSYS4_BGMLOOP4, IDC_DBSYS4_BGMPLAY4},
};

// The font table up to its empty end marker.
int FontCount()
{
    return CountLabels(FontNames);
}

}  // namespace

void FormatElemRow(std::string& strText, int32_t, const cElem& elem)
{
    strText = elem.m_szName;
}

const char* PreviewFaceOf(int nFont)
{
    // Covers the -1 of a combo with no selection as well as a stored index past the table. The
    // returned pointer belongs to FontNames, so the caller must not free it.
    return nFont >= 0 && nFont < FontCount() ? FontNames[nFont].c_str() : "";
}

// ---------------------------------------------------------------------------
// DLG_ELEM
// ---------------------------------------------------------------------------

DLG_ELEM::DLG_ELEM(WORD wTemplateId, DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList, HWND hCentreOn,
                   cElem* lpElem)
    : DLG_CLASS(wTemplateId, lpParent, WND_KIND_DIALOG, lpWndList, nullptr, 0), m_hCentreOn(hCentreOn)
{
    lpElemDlg = this;
    m_lpfnStaticProc = &DlgStaticProc<DLG_ELEM, &lpElemDlg>;
    // One full-width character, as the game draws an attribute's mark.
    m_vEditStr.resize(1);
    // The edit is bound to the caller's element, so that element must stay in place for as long as
    // the dialog is open.
    m_vEditStr[0].m_Setup = {IDC_ELEM_NAME, &lpElem->m_szName, 2, 1, 1, 1, {0, 0, 0, 0}};
}

DLG_ELEM::~DLG_ELEM()
{
    if (lpElemDlg == this)
        lpElemDlg = nullptr;
}

void DLG_ELEM::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    DLG_CLASS::OnInitDialog(wParam, lParam);
    RECT rcOn{}, rcDlg{};
    // With no window to centre on, or when either rectangle cannot be read, the dialog stays where
    // it was created.
    if (m_hCentreOn && GetWindowRect(m_hCentreOn, &rcOn) && GetWindowRect(m_hWnd, &rcDlg)) {
        const int nWidth = rcDlg.right - rcDlg.left;
        const int nHeight = rcDlg.bottom - rcDlg.top;
        // Puts the two centres on one point. For a list from x = 100 to 300 and a dialog 120 wide,
        // (100 + 300 - 120) / 2 = 140, so the dialog spans 140 to 260 around 200. The zero size is
        // ignored because of SWP_NOSIZE.
        SetWindowPos(m_hWnd, nullptr, (rcOn.left + rcOn.right - nWidth) / 2, (rcOn.top + rcOn.bottom - nHeight) / 2, 0,
                     0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // The edit has to be attached to its window before LoadAll can put the name into it.
    AttachCtrls(m_vEditStr);
    LoadAll();
    m_bInitialised = 1;
}

void DLG_ELEM::OnCommand(WPARAM wParam, LPARAM lParam)
{
    OnOkCancel(wParam, lParam);
}

INT_PTR DLG_ELEM::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return CloseOnWmClose(hWnd, uMsg, wParam, lParam);
}

// ---------------------------------------------------------------------------
// The page
// ---------------------------------------------------------------------------

DLG_DBPAGE* MakeDbSystem4Page(DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList)
{
    // Gives null when the page cannot be allocated.
    return new (std::nothrow) DLG_DBSYSTEM_4(IDD_DB_SYSTEM4, lpParent, lpWndList);
}

DLG_DBSYSTEM_4::DLG_DBSYSTEM_4(WORD wTemplateId, DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList)
    : DLG_DBSYSTEMPAGE(wTemplateId, lpParent, lpWndList)
{
    lpDbSystem4Page = this;
    m_lpfnStaticProc = &DlgStaticProc<DLG_DBSYSTEM_4, &lpDbSystem4Page>;
    cSystem& s = System;
    // The list is given both the record's attributes and the working copy m_vecWork; the edits of
    // this page are made in the copy.
    m_List.m_Setup = {IDC_DBSYS4_ELEMLIST, 1, 1, &s.m_vecElem, nullptr, &m_vecWork, nullptr, &m_EditData, 1, 1,
                      ELEM_MAX, 1, 1, 0, &FormatElemRow};
    // Runs before the combos are bound, so that the item lists they point to are already filled.
    BuildItemLists();

    BindByte(IDC_DBSYS4_TRANSR, &s.m_byTransR, 0, 255, IDC_DBSYS4_TRANSR_SPIN);
    BindByte(IDC_DBSYS4_TRANSG, &s.m_byTransG, 0, 255, IDC_DBSYS4_TRANSG_SPIN);
    BindByte(IDC_DBSYS4_TRANSB, &s.m_byTransB, 0, 255, IDC_DBSYS4_TRANSB_SPIN);
    BindCombo(IDC_DBSYS4_READYBACK, &s.m_nReadyBack, &m_vBackItems, 1);
    BindCombo(IDC_DBSYS4_FONT, &s.m_nFont, &m_vFontItems, 0);
    BindCheck(IDC_DBSYS4_EVENSPACING, &s.m_bEvenSpacing);
    // Entry 0 is not set up here; entry 1 is the font preview, which OnPaint relies on.
    m_vPicture.resize(2);
    m_vPicture[1].m_Setup = {IDC_DBSYS4_PREVIEW, PREVIEW_WIDTH, PREVIEW_HEIGHT, -1, -1};
    // Rows past a shorter list (a file the editor did not write) bind nothing.
    for (int i = 0; i < SYSTEM_SE_COUNT; ++i) {
        // The binding holds the address of a vector element, so m_vecSe must not be resized while
        // the page exists.
        if (i < static_cast<int>(s.m_vecSe.size()))
            BindText(SE_ROWS[i].wEdit, &s.m_vecSe[static_cast<size_t>(i)], SE_PATH_BYTES, SE_LINE_LENGTH, 1, 0);
        // The buttons are registered for every row, bound or not; UpdateEnabled turns off those
        // without a sound.
        m_vButton.push_back({});
        m_vButton.back().m_Setup.wId = SE_ROWS[i].wBrowse;
        m_vButton.push_back({});
        m_vButton.back().m_Setup.wId = SE_ROWS[i].wPlay;
    }
    for (int i = 0; i < SYSTEM_BGM_COUNT; ++i) {
        if (i < static_cast<int>(s.m_vecBgm.size()))
            BindCombo(BGM_ROWS[i].wCombo, &s.m_vecBgm[static_cast<size_t>(i)], &m_vBgmItems, 0);
        // Tested apart from the music list, as the two can differ in length. With five pieces of
        // music and three loop flags, rows 3 and 4 have a bound combo but no bound loop box.
        if (i < static_cast<int>(s.m_BgmKeep.size()))
            BindCheckByte(BGM_ROWS[i].wLoop, &s.m_BgmKeep[static_cast<size_t>(i)]);
        m_vButton.push_back({});
        m_vButton.back().m_Setup.wId = BGM_ROWS[i].wPlay;
    }
    for (WORD wId : {IDC_DBSYS4_ELEMNEW, IDC_DBSYS4_ELEMEDIT, IDC_DBSYS4_ELEMCLEAR, IDC_DBSYS4_ELEMCOUNT}) {
        m_vButton.push_back({});
        m_vButton.back().m_Setup.wId = wId;
    }
}

DLG_DBSYSTEM_4::~DLG_DBSYSTEM_4()
{
    if (lpDbSystem4Page == this)
        lpDbSystem4Page = nullptr;
}

void DLG_DBSYSTEM_4::BuildItemLists()
{
    // Rebuilds the vectors in place, so the addresses given to the combos stay valid, but an open
    // combo shows the new texts only after SetItems.
    MakeNumberedNames(&m_vBgmItems, &Database.m_vecBgm, "なし", 0, 1, 3, 0);
    BuildBackItemTexts(&m_vBackItems, &Database.m_vecBack, nullptr, 1, 1, 3, 0);
    MakeLabelItems(m_vFontItems, FontNames);
}

void DLG_DBSYSTEM_4::InstallLists()
{
    m_bPreviewDrawn = 0;  // a new window has a new, empty surface
    // Comes before the accelerator and menu calls, which need the list's window.
    InstallList(m_List);
    AddAccelerators(m_List.m_hWnd, IDA_DBPAGE_LIST);
    m_List.SetAccelIds(DBPAGE_LIST_ACCEL_IDS);
    m_List.SetPopupMenu(IDM_DBPAGE_LIST, DBPAGE_LIST_MENU_IDS);
    m_List.SetMenuIds(DBPAGE_LIST_MENU_IDS);
    m_List.SetCurSel(0, 1);
}

void DLG_DBSYSTEM_4::OnSetActive()
{
    // The names come from database records that other pages can change. The combos get their new
    // items before the base class reloads the values, so that each value is matched against the
    // current list. The font combo is left out because its names do not come from the database.
    if (m_bReload && HasWindow()) {
        BuildItemLists();
        FindCtrlById(m_vCombo, IDC_DBSYS4_READYBACK)->SetItems(&m_vBackItems, nullptr);
        for (const BGM_ROW& row : BGM_ROWS) {
            // Null for a row that was never bound because the music list was too short.
            CTRL_COMBO_CLASS<int>* lpCombo = FindCtrlById(m_vCombo, row.wCombo);
            if (lpCombo)
                lpCombo->SetItems(&m_vBgmItems, nullptr);
        }
    }
    // The frame reloads every control, the list's working copy included.
    DLG_DBSYSTEMPAGE::OnSetActive();
}

void DLG_DBSYSTEM_4::UpdateEnabled()
{
    if (!m_hWnd)
        return;
    // Uses the window handles and not the control objects, since rows past the end of a list have
    // no object. With ten sounds in the record, rows 0 to 9 are enabled and the rest are disabled.
    const cSystem& s = System;
    for (int i = 0; i < SYSTEM_SE_COUNT; ++i) {
        const BOOL bRow = i < static_cast<int>(s.m_vecSe.size());
        for (WORD wId : {SE_ROWS[i].wEdit, SE_ROWS[i].wBrowse, SE_ROWS[i].wPlay})
            EnableWindow(GetItem(wId), bRow);
    }
    for (int i = 0; i < SYSTEM_BGM_COUNT; ++i) {
        EnableWindow(GetItem(BGM_ROWS[i].wCombo), i < static_cast<int>(s.m_vecBgm.size()));
        EnableWindow(GetItem(BGM_ROWS[i].wPlay), i < static_cast<int>(s.m_vecBgm.size()));
        EnableWindow(GetItem(BGM_ROWS[i].wLoop), i < static_cast<int>(s.m_BgmKeep.size()));
    }
}

void DLG_DBSYSTEM_4::OnPaint()
{
    // Skips the preview until the page is initialised and the picture has a surface to draw on.
    if (m_bInitialised && m_vPicture.size() > 1 && !m_vPicture[1].m_DrawSurface.IsEmpty()) {
        // The text is drawn again only for another face: this step runs
        // after nearly every message of the page.
        const char* szFace = PreviewFaceOf(FindCtrlById(m_vCombo, IDC_DBSYS4_FONT)->GetCurSel());
        // Two reasons to draw: nothing drawn yet on this surface, or another face chosen.
        // Comparing names alone would miss a new surface under an unchanged font.
        if (!m_bPreviewDrawn || m_strPreviewFace != szFace) {
            cDibSurface& surface = m_vPicture[1].m_DrawSurface;
            surface.Clear(RGB(0, 0, 0));
            m_strPreviewFace = szFace;
            surface.CreateFont(szFace, 0, PREVIEW_FONT_HEIGHT);
            // Starting at row 1, text 16 high ends within the 19 rows of the surface.
            surface.TextOutF(0, 1, "%s", FONT_PREVIEW_TEXT);
            m_bPreviewDrawn = 1;
        }
        // Shown on each pass, even when the text was not redrawn.
        m_vPicture[1].Present();
    }
    DLG_DBSYSTEMPAGE::OnPaint();
}

INT_PTR DLG_DBSYSTEM_4::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    // The list gets the first chance at the context menu; if it takes it, the base page does not
    // see the message.
    if (uMsg == WM_CONTEXTMENU && OnSubListContextMenu(this, m_List, wParam, lParam))
        return TRUE;
    // The music preview ends with the page.
    if (uMsg == WM_DESTROY)
        StopBgmPreview();
    INT_PTR nResult = DLG_DBSYSTEMPAGE::OnMessage(hWnd, uMsg, wParam, lParam);
    // A new font is chosen through an ordinary command message, so painting here shows it at once.
    // WM_DESTROY is left out because the page's window is going away.
    if (nResult && uMsg != WM_DESTROY)
        OnPaint();
    return nResult;
}

// Returns 1 when a list operation ran, which ends the handling in OnPageCommand. A mere change of
// selection updates the list but returns 0.
int DLG_DBSYSTEM_4::RunListCommand(WORD wId, WORD wCode)
{
    int bRan = 0;
    if (wId == IDC_DBSYS4_ELEMNEW)
        bRan = m_List.Append();
    else if (wId == IDC_DBSYS4_ELEMCLEAR)
        bRan = m_List.Clear();
    else if (wId == IDC_DBSYS4_ELEMCOUNT)
        bRan = m_List.AskDataCount();
    else if (wId == IDC_DBSYS4_ELEMLIST && wCode == LBN_SELCHANGE)
        m_List.OnSelChange();
    // Asked for every id, since accelerators and menu items use ids of their own, apart from the
    // buttons above. The menu is asked only if the accelerators did not take the id.
    if (m_List.OnAccelCommand(wId) || m_List.OnMenuCommand(wId))
        bRan = 1;
    return bRan;
}

int DLG_DBSYSTEM_4::EditElem()
{
    const int nIndex = m_List.GetCurDataIndex();
    // Rejects a missing selection, entries before the list's first visible one and an index past
    // the working copy.
    if (nIndex < m_List.m_nStartIdx || nIndex >= static_cast<int>(m_vecWork.size()))
        return 0;
    // The dialog edits the element inside m_vecWork directly, so the working copy must not change
    // size before it closes.
    lpElemDlg = new (std::nothrow) DLG_ELEM(IDD_ELEM, this, m_lpWndList, m_List.m_hWnd, &m_vecWork.At(nIndex));
    if (!RunDbUnitDialog(&lpElemDlg))
        return 0;
    // The name was changed behind the list's back, so the row texts have to be built again before
    // redrawing.
    m_List.FillRows();
    m_List.Redraw();
    return 1;
}

void DLG_DBSYSTEM_4::PlayBgm(int nRow)
{
    CTRL_COMBO_CLASS<int>* lpCombo = FindCtrlById(m_vCombo, BGM_ROWS[nRow].wCombo);
    // Plays the music selected in the combo at this moment, applied or not.
    if (lpCombo)
        PlayBgmRecord(lpCombo->GetCurSel());
}

void DLG_DBSYSTEM_4::ChooseSoundFile(int nRow)
{
    char szPath[MAX_PATH] = "";
    // On Cancel the edit keeps its old path.
    if (!ChooseOpenFile(m_hWnd, szPath, sizeof(szPath), "wave\\", "効果音の選択", SOUND_FILTER, "wav", 0, nullptr))
        return;
    // A file with no relative path (another drive) is refused without a word.
    if (!MakePathRelative(szPath))
        return;
    // Only the text on screen changes here; the record follows with the commit.
    SetDlgItemTextA(m_hWnd, SE_ROWS[nRow].wEdit, szPath);
}

void DLG_DBSYSTEM_4::PlaySound(int nRow)
{
    char szPath[SE_PATH_BYTES] = "";
    // Reads the edit, so a path just typed or chosen can be heard before Apply. Text beyond 260
    // bytes is cut to leave room for the terminator.
    GetDlgItemTextA(m_hWnd, SE_ROWS[nRow].wEdit, szPath, sizeof(szPath));
    if (szPath[0])
        PlaySoundFile(m_hWnd, szPath);
}

void DLG_DBSYSTEM_4::OnPageCommand(WORD wId, WORD wCode)
{
    // The other controls show the record, not the list: nothing of theirs
    // is reloaded, so values typed since the last Apply stay.
    if (RunListCommand(wId, wCode)) {
        return;
    }
    // A double click on the list does the same as the edit button. This must stand before the
    // BN_CLICKED test, which would drop LBN_DBLCLK.
    if (wId == IDC_DBSYS4_ELEMEDIT || (wId == IDC_DBSYS4_ELEMLIST && wCode == LBN_DBLCLK)) {
        EditElem();
        return;
    }
    // Only clicks of the buttons preview or browse.
    if (wCode != BN_CLICKED)
        return;
    // The row found by its play button is the index handed on; an id that matches no row falls
    // through and does nothing.
    for (int i = 0; i < SYSTEM_BGM_COUNT; ++i) {
        if (wId == BGM_ROWS[i].wPlay)
            return PlayBgm(i);
    }
    for (int i = 0; i < SYSTEM_SE_COUNT; ++i) {
        if (wId == SE_ROWS[i].wBrowse)
            return ChooseSoundFile(i);
        if (wId == SE_ROWS[i].wPlay)
            return PlaySound(i);
    }
}
