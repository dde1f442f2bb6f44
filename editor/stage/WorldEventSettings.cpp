// The world-event settings DLG_WORLDEVENT_SET: controls bound to the current page, the page list, the enabled states, the preview, renames and OK with its undo point.
#include "editor/stage/WorldEventSettings.h"

#include <algorithm>
#include <new>

#include "editor/stage/StageWindows.h"
#include "editor/stage/WorldMapDialog.h"
#include "editor/ui/FileDialog.h"
#include "editor/ui/InputDialog.h"
#include "editor/ui/NameList.h"
#include "foundation/DataFile.h"
#include "foundation/MessageBox.h"
#include "foundation/PathUtil.h"
#include "model/EditorPictures.h"
#include "model/GValInfo.h"
#include "model/Labels.h"
#include "model/Project.h"
#include "model/ProjectPaths.h"

// Edits one world event, its name and its pages, in a working copy that only OK writes back. The
// controls are bound to a single page buffer, m_PageBuf; the page list moves pages between that
// buffer and its own rows in m_vPage. A changed control is stored into the buffer and then into
// the current row, while a change of page reloads the controls from the buffer.
// RunWorldEventSettings is the way in: it creates the window, runs it modally and deletes it
// again.
DLG_WORLDEVENT_SET* lpDlgWorldEventSet = nullptr;

namespace {

// Both the side of the preview and the height of one row in the world-event picture.
constexpr int PREVIEW_SIZE = 32;
constexpr int MAX_PAGES = 99;
constexpr int STAGE_NO_LIMIT = 999;
constexpr int VALUE_LIMIT = 999999;
// The constructor copies this many entries from CompareOpLabels, so that array must hold at least
// 8.
constexpr int COMPARE_CODES = 8;
// Each name and pattern ends in a zero character. The written one at the end and the literal's own
// make the double zero that closes a Windows filter list.
const char STAGE_FILTER[] = "StageFile ( *.stg2 )\0*.stg2\0";

// Unlike the template list, insert has its id in these tables: a new page opens no further window,
// so the list's own insert is enough.
const WORD s_wPageAccelIds[LIST_COMMAND_COUNT] = {40030, 40031, 40032, 0, 40069, 0, 40034};
const WORD s_wPageMenuIds[LIST_COMMAND_COUNT] = {40027, 40024, 40025, 0, 40070, 0, 40029};

// A 0 in the tables marks a command without an id. The test keeps a command with id 0 from
// matching such a place.
bool IsListCommand(const WORD* lpIds, WORD wId)
{
    return wId != 0 && FindListCommand(lpIds, wId) >= 0;
}

// A page on stage 5 is listed as "ステージ番号 5".
void PageRowText(std::string& strText, int32_t, const cWorldEventPage& page)
{
    FormatString(strText, "ステージ番号 %d", static_cast<int>(page.m_nStageNo));
}

// With no event the window edits an empty one, and OK has nothing to write it back to.
DLG_CLASS* MakeWorldEventSettings(WND_LIST_CLASS* lpWndList)
{
    return new DLG_WORLDEVENT_SET(nullptr, lpWndList, nullptr);
}

DLG_CATALOG_ENTRY s_WorldEventSettingsEntry(IDD_WORLDEVENTSET, "DLG_WORLDEVENT_SET", &MakeWorldEventSettings);

}  // namespace

// Works only on the values given, without touching a window; UpdateEnables applies the result.
// With type 0, variable 3 and no variation, the condition's value and operator and the stage
// controls are enabled and the three variation controls are disabled. With type 1 the stage and
// variation controls are all disabled and bClearStageNo is set.
WORLD_PAGE_ENABLES WorldPageEnables(const WORLD_PAGE_SWITCHES& sw)
{
    WORLD_PAGE_ENABLES out;
    const int bGVal = sw.nGVal != 0;
    out.vEnable.push_back({IDC_WORLDEVENTSET_GVAL_VALUE, bGVal});
    out.vEnable.push_back({IDC_WORLDEVENTSET_GVAL_OP, bGVal});
    int bStage = 0;
    int bVariation = 0;
    if (sw.nType == WORLD_EVENT_STAGE) {
        bStage = 1;
        bVariation = sw.bVariation ? 1 : 0;
    } else if (sw.nType == 1 || sw.nType == 2) {
        out.bClearStageNo = true;
    } else {
        // An unknown type, such as a combo with nothing chosen, lists only the two condition
        // controls, so the others keep their present state.
        return out;
    }
    for (WORD wId : {IDC_WORLDEVENTSET_STAGENO, IDC_WORLDEVENTSET_STAGENAME, IDC_WORLDEVENTSET_STAGEFILE,
                     IDC_WORLDEVENTSET_VARIATION})
        out.vEnable.push_back({wId, bStage});
    // These need both a stage and the variation tick: on a road or wall they are disabled even if
    // the box is still ticked.
    for (WORD wId : {IDC_WORLDEVENTSET_VAR_GVAL, IDC_WORLDEVENTSET_VAR_RENAME, IDC_WORLDEVENTSET_VAR_VALUE})
        out.vEnable.push_back({wId, bVariation});
    for (WORD wId : {IDC_WORLDEVENTSET_PASSABLE, IDC_WORLDEVENTSET_REPLAY, IDC_WORLDEVENTSET_GAMECLEAR})
        out.vEnable.push_back({wId, bStage});
    return out;
}

// ---------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------

DLG_WORLDEVENT_SET::DLG_WORLDEVENT_SET(DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList, cWorldEvent* lpEvent)
    : DLG_CLASS(IDD_WORLDEVENTSET, lpParent, WND_KIND_DIALOG, lpWndList), m_lpEvent(lpEvent)
{
    lpDlgWorldEventSet = this;
    m_lpfnStaticProc = &DlgStaticProc<DLG_WORLDEVENT_SET, &lpDlgWorldEventSet>;
    SetWindowName("DLG_WORLDEVENT_SET");
    SetLayout(0, 0, PALETTE_MIN_SIZE, PALETTE_MIN_SIZE, PALETTE_MAX_WIDTH, PALETTE_MAX_HEIGHT, 0, 0, 0, 0, 0, 0);
    // Everything is edited in this copy, so Cancel only has to drop it.
    if (lpEvent)
        m_Work = *lpEvent;
    BuildGraphicItems();
    BuildVariableItems();
    m_vTypeItems = {"ステージ", "道", "壁"};
    m_vClearItems = {"しない", "2周目へ突入", "ゲーム終了"};
    m_vCompareItems.assign(CompareOpLabels, CompareOpLabels + COMPARE_CODES);
    SetUpControls();
}

DLG_WORLDEVENT_SET::~DLG_WORLDEVENT_SET()
{
    DestroyEditorWindow(this);
    // A new settings window can be constructed before the old one in its slot is deleted. The
    // pointer then belongs to the new one and must not be cleared.
    if (lpDlgWorldEventSet == this)
        lpDlgWorldEventSet = nullptr;
}

void DLG_WORLDEVENT_SET::BuildGraphicItems()
{
    // One graphic per 32 pixels of height, with any remainder dropped: a picture 100 pixels high
    // gives the entries 1 to 3.
    const int nRows = EditorPicture[EPIC_WORLDEVENT].GetHeight() / PREVIEW_SIZE;
    m_vGraphicItems.clear();
    // A missing picture still offers its first row, so the combo keeps a value.
    for (int i = 1; i <= (nRows > 0 ? nRows : 1); ++i)
        m_vGraphicItems.push_back(std::to_string(i));
}

void DLG_WORLDEVENT_SET::BuildVariableItems()
{
    // The first list opens with a "no condition" entry, so its value 0 means none. The second has
    // no such entry and starts at variable 1.
    MakeNumberedNames(&m_vGValItems, &GValInfoTable, "コモン変数条件なし", 0, 1, 3, 0);
    MakeNumberedNames(&m_vVarItems, &GValInfoTable, nullptr, 1, 1, 3, 0);
}

void DLG_WORLDEVENT_SET::SetUpControls()
{
    // The controls keep the addresses of members of this object. Changing the page therefore
    // replaces the contents of m_PageBuf, and the bindings stay valid.
    cWorldEventPage& p = m_PageBuf;
    m_vEditVal.resize(4);
    m_vEditVal[0].m_Setup = {IDC_WORLDEVENTSET_STAGENO, &p.m_nStageNo, 0, STAGE_NO_LIMIT,
                             IDC_WORLDEVENTSET_STAGENO_SPIN, 1};
    m_vEditVal[1].m_Setup = {IDC_WORLDEVENTSET_NEEDSTAGE, &p.m_nNeedStage, 0, STAGE_NO_LIMIT,
                             IDC_WORLDEVENTSET_NEEDSTAGE_SPIN, 1};
    m_vEditVal[2].m_Setup = {IDC_WORLDEVENTSET_GVAL_VALUE, &p.m_nGValValue, -VALUE_LIMIT, VALUE_LIMIT,
                             IDC_WORLDEVENTSET_GVAL_SPIN, 1};
    m_vEditVal[3].m_Setup = {IDC_WORLDEVENTSET_VAR_VALUE, &p.m_nVarValue, -VALUE_LIMIT, VALUE_LIMIT,
                             IDC_WORLDEVENTSET_VAR_SPIN, 1};

    m_vEditStr.resize(3);
    // The name is bound to the event itself and not to the page buffer, since all pages share it.
    m_vEditStr[0].m_Setup = {IDC_WORLDEVENTSET_NAME, &m_Work.m_szName, 21, 20, 1, 0, {0, 0, 0, 0}};
    m_vEditStr[1].m_Setup = {IDC_WORLDEVENTSET_STAGENAME, &p.m_szStageName, 31, 30, 1, 0, {0, 0, 0, 0}};
    m_vEditStr[2].m_Setup = {IDC_WORLDEVENTSET_STAGEFILE, &p.m_szStageFile, 261, 260, 1, 0, {0, 0, 0, 0}};

    m_vCheck.resize(3);
    m_vCheck[0].m_Setup = {IDC_WORLDEVENTSET_PASSABLE, &p.m_bPassable};
    m_vCheck[1].m_Setup = {IDC_WORLDEVENTSET_REPLAY, &p.m_bReplay};
    m_vCheck[2].m_Setup = {IDC_WORLDEVENTSET_VARIATION, &p.m_bVariation};

    m_vCombo.resize(6);
    m_vCombo[0].m_Setup = {IDC_WORLDEVENTSET_TYPE, &p.m_nType, nullptr, &m_vTypeItems, 0, nullptr};
    m_vCombo[1].m_Setup = {IDC_WORLDEVENTSET_GRAPHIC, &p.m_nGraphic, nullptr, &m_vGraphicItems, 0, nullptr};
    m_vCombo[2].m_Setup = {IDC_WORLDEVENTSET_GAMECLEAR, &p.m_nGameClear, nullptr, &m_vClearItems, 0, nullptr};
    m_vCombo[3].m_Setup = {IDC_WORLDEVENTSET_GVAL, &p.m_nGVal, nullptr, &m_vGValItems, 0, nullptr};
    m_vCombo[4].m_Setup = {IDC_WORLDEVENTSET_GVAL_OP, &p.m_nGValOp, nullptr, &m_vCompareItems, 0, nullptr};
    // The 1 where the other combos have 0 goes with a list that starts at variable 1.
    // RenameVariable uses the combo's value directly as the table index, so the two must agree.
    m_vCombo[5].m_Setup = {IDC_WORLDEVENTSET_VAR_GVAL, &p.m_nVarGVal, nullptr, &m_vVarItems, 1, nullptr};

    m_vButton.resize(5);
    m_vButton[0].m_Setup.wId = IDC_WORLDEVENTSET_INSERT;
    m_vButton[1].m_Setup.wId = IDC_WORLDEVENTSET_DELETE;
    m_vButton[2].m_Setup.wId = IDC_WORLDEVENTSET_BROWSE;
    m_vButton[3].m_Setup.wId = IDC_WORLDEVENTSET_GVAL_RENAME;
    m_vButton[4].m_Setup.wId = IDC_WORLDEVENTSET_VAR_RENAME;
    m_Picture.m_Setup = {IDC_WORLDEVENTSET_PREVIEW, PREVIEW_SIZE, PREVIEW_SIZE, -1, -1};

    // The pages are edited in m_vPage, with the current one in m_PageBuf. They return to
    // m_Work.m_vecPage only through WriteToSource in Ok.
    m_PageList.m_Setup = {IDC_WORLDEVENTSET_PAGES, 1, 1, &m_Work.m_vecPage, nullptr, &m_vPage, nullptr, &m_PageBuf,
                          1, 1, MAX_PAGES, 0, 1, 0, &PageRowText};
}

void DLG_WORLDEVENT_SET::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    DLG_CLASS::OnInitDialog(wParam, lParam);
    ShowWindow(GetDlgItem(m_hWnd, IDC_WORLDEVENTSET_HIDDEN), SW_HIDE);
    m_PageList.Bind(this);
    AddCtrl(&m_PageList);
    AttachCtrls(m_vEditVal);
    AttachCtrls(m_vEditStr);
    AttachCtrls(m_vCheck);
    AttachCtrls(m_vCombo);
    m_Picture.Bind(this);
    AddCtrl(&m_Picture);
    AttachCtrls(m_vButton);
    AddAccelerators(m_PageList.m_hWnd, IDA_WORLD_PAGE_LIST);
    m_PageList.SetAccelIds(s_wPageAccelIds);
    m_PageList.SetPopupMenu(IDM_WORLD_PAGE_LIST, s_wPageMenuIds);
    m_PageList.SetMenuIds(s_wPageMenuIds);
    // The first page is selected before LoadAll, so that the controls are filled from that page.
    m_PageList.SelectOnly(0, 1);
    LoadAll();
    UpdateEnables();
    // Set last: until then OnCommand neither updates the enabled states nor stores, so
    // notifications sent while the controls are being filled cannot write half-loaded values into
    // a page.
    m_bInitialized = 1;
}

// ---------------------------------------------------------------------------
// Enabled states and preview
// ---------------------------------------------------------------------------

void DLG_WORLDEVENT_SET::EnableBound(WORD wId, int bEnable)
{
    EnableBoundCtrl(this, wId, bEnable);
}

void DLG_WORLDEVENT_SET::UpdateEnables()
{
    if (!m_hWnd)
        return;
    WORLD_PAGE_SWITCHES sw{};
    // The values are read from the controls and not from m_PageBuf, because OnCommand calls this
    // before StoreChange has brought the buffer up to date.
    sw.nType = FindCtrlById(m_vCombo, IDC_WORLDEVENTSET_TYPE)->GetCurValue();
    // A combo with nothing chosen (no variables at all) counts as no condition.
    sw.nGVal = std::max(0, FindCtrlById(m_vCombo, IDC_WORLDEVENTSET_GVAL)->GetCurValue());
    sw.bVariation = FindCtrlById(m_vCheck, IDC_WORLDEVENTSET_VARIATION)->GetCheck() == BST_CHECKED;
    const WORLD_PAGE_ENABLES enables = WorldPageEnables(sw);
    if (enables.bClearStageNo) {
        CTRL_EDITVAL_CLASS<int32_t>* lpStageNo = FindCtrlById(m_vEditVal, IDC_WORLDEVENTSET_STAGENO);
        // A road or wall has no stage. The 0 goes into the text, the buffer and the current row,
        // so that the page list shows it too; a number that is already 0 is left alone.
        if (lpStageNo->ParseText() != 0) {
            lpStageNo->SetValueText(0);
            lpStageNo->Store();
            m_PageList.ApplyCurrent();
        }
    }
    for (const std::pair<WORD, int>& one : enables.vEnable)
        EnableBound(one.first, one.second);
}

void DLG_WORLDEVENT_SET::OnPaint()
{
    DLG_CLASS::OnPaint();
    DrawPreview();
}

void DLG_WORLDEVENT_SET::DrawPreview()
{
    cDibSurface& view = m_Picture.m_DrawSurface;
    // Messages can arrive before the controls exist or after they are gone, and the code below
    // reads the stage number and the graphic from them.
    if (!m_Picture.m_hWnd || view.IsEmpty() || m_vEditVal.empty() || !m_vEditVal[0].m_hWnd)
        return;
    view.Clear(RGB(0, 0, 0));
    const int nGraphic = FindCtrlById(m_vCombo, IDC_WORLDEVENTSET_GRAPHIC)->GetCurValue();
    // The number comes from the edit text, so the preview follows the typing before the value is
    // stored.
    DrawWorldEventCell(&view, 0, 0, PREVIEW_SIZE, nGraphic, m_vEditVal[0].ParseText(), 0);
    m_Picture.Present();
}

// ---------------------------------------------------------------------------
// Messages and commands
// ---------------------------------------------------------------------------

INT_PTR DLG_WORLDEVENT_SET::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    const INT_PTR nResult = DlgProc(hWnd, uMsg, wParam, lParam);
    switch (uMsg) {
    case WM_CONTEXTMENU:
        if (OnListContextMenu(wParam, lParam))
            return 1;
        break;
    case WM_CLOSE:
        // Closing the window counts as Cancel: RunWorldEventSettings gives 1 only for IDOK.
        Close(0);
        return 1;
    }
    // Any handled message may have changed what the preview shows. WM_PAINT is left out because
    // OnPaint draws the preview itself.
    if (nResult && m_bInitialized && uMsg != WM_PAINT)
        DrawPreview();
    return nResult;
}

int DLG_WORLDEVENT_SET::OnListContextMenu(WPARAM wParam, LPARAM lParam)
{
    return ShowListPopup(this, m_PageList, wParam, lParam);
}

void DLG_WORLDEVENT_SET::OnCommand(WPARAM wParam, LPARAM lParam)
{
    ReturnTrue(wParam, lParam);
    DLG_CLASS::OnCommand(wParam, lParam);
    const WORD wId = LOWORD(wParam);
    const WORD wCode = HIWORD(wParam);
    switch (wId) {
    case IDC_OK:
        // Ok and Cancel return at once, since the steps after the switch are for a window that
        // stays open.
        Ok();
        return;
    case IDC_CANCEL:
        Close(0);
        return;
    case IDC_WORLDEVENTSET_GRAPHIC:
    case IDC_WORLDEVENTSET_STAGENO:
        DrawPreview();
        break;
    case IDC_WORLDEVENTSET_BROWSE:
        if (wCode == BN_CLICKED)
            BrowseStageFile();
        break;
    case IDC_WORLDEVENTSET_GVAL_RENAME:
        RenameVariable(IDC_WORLDEVENTSET_GVAL);
        break;
    case IDC_WORLDEVENTSET_VAR_RENAME:
        RenameVariable(IDC_WORLDEVENTSET_VAR_GVAL);
        break;
    default:
        RunPageCommand(wId, wCode);
        break;
    }
    // The window may have gone while the command ran; the steps below need its controls.
    if (!m_hWnd)
        return;
    // The stage number is not one of the switches, and UpdateEnables may write it itself. Leaving
    // it out keeps that write from leading back into UpdateEnables.
    if (m_bInitialized && wId != IDC_WORLDEVENTSET_STAGENO)
        UpdateEnables();
    // Only a command that reports a changed control is stored, so a button or a mere change of
    // focus does not rewrite the page.
    if (m_bInitialized && FindChangedCtrl(wParam))
        StoreChange();
    RedrawList();
}

// Every control but the list into the page buffer, the buffer into its page, the rows again.
void DLG_WORLDEVENT_SET::StoreChange()
{
    StoreIntoCurrentRow(this, m_PageList);
}

void DLG_WORLDEVENT_SET::ReloadPage()
{
    // The list is left out because it is where the new page came from; the other controls take
    // their values from the buffer.
    RefreshExcept(0, &m_PageList);
    if (m_bInitialized)
        UpdateEnables();
    DrawPreview();
}

// Returns 1 if the command belonged to the page list and 0 if not. List notifications other than a
// new selection count as handled but reload nothing.
int DLG_WORLDEVENT_SET::RunPageCommand(WORD wId, WORD wCode)
{
    if (wId == IDC_WORLDEVENTSET_PAGES) {
        if (wCode != LBN_SELCHANGE)
            return 1;
        m_PageList.OnSelChange();
    } else if (wId == IDC_WORLDEVENTSET_INSERT) {
        m_PageList.Insert();
    } else if (wId == IDC_WORLDEVENTSET_DELETE) {
        m_PageList.Delete(-1, 0);
        // The append row has no page: the controls show a new one.
        if (m_PageList.GetCurDataIndex() < 0)
            m_PageBuf = cWorldEventPage();
    } else if (IsListCommand(s_wPageAccelIds, wId) || IsListCommand(s_wPageMenuIds, wId)) {
        if (!m_PageList.OnAccelCommand(wId))
            m_PageList.OnMenuCommand(wId);
    } else {
        return 0;
    }
    ReloadPage();
    return 1;
}

void DLG_WORLDEVENT_SET::BrowseStageFile()
{
    char szPath[MAX_PATH] = {};
    if (!ChooseOpenFile(m_hWnd, szPath, sizeof(szPath), "data\\stg", "ステージファイルの選択", STAGE_FILTER, "stg2", 0,
                        nullptr))
        return;
    // A path that cannot be made relative is dropped, and the page keeps its earlier file.
    if (!MakePathRelative(szPath))
        return;
    CTRL_EDITSTR_CLASS* lpEdit = FindCtrlById(m_vEditStr, IDC_WORLDEVENTSET_STAGEFILE);
    // Follows the same way as typed text: into the edit control, from there into the page buffer,
    // and then into the current row.
    SetWindowTextA(lpEdit->m_hWnd, szPath);
    lpEdit->Store();
    m_PageList.ApplyCurrent();
}

void DLG_WORLDEVENT_SET::RenameVariable(WORD wComboId)
{
    CTRL_COMBO_CLASS<int32_t>* lpCombo = FindCtrlById(m_vCombo, wComboId);
    const int nVar = lpCombo ? lpCombo->GetCurValue() : 0;
    // Value 0 is the "no condition" entry and a negative one means nothing is chosen; neither has
    // a name to edit. With a table of 10 entries, 1 to 9 are accepted.
    if (nVar <= 0 || nVar >= static_cast<int>(GValInfoTable.size())) {
        MessageBeep(MB_OK);
        return;
    }
    // The name is edited directly in the shared variable table and not in the working copy, so a
    // later Cancel of the settings does not bring the old name back.
    if (!AskText(this, m_lpWndList, &GValInfoTable.At(nVar).m_szName, 12, 0, "変数名の入力", nullptr, 1))
        return;
    // Both combos show the names as ready-made text, so both lists are built again and handed
    // over, whichever button was pressed.
    BuildVariableItems();
    FindCtrlById(m_vCombo, IDC_WORLDEVENTSET_GVAL)->SetItems(&m_vGValItems, nullptr);
    FindCtrlById(m_vCombo, IDC_WORLDEVENTSET_VAR_GVAL)->SetItems(&m_vVarItems, nullptr);
    // The new name is kept at once; a name that could not be written says so.
    const char* szPath = ProjectPathTable[PATH_GVALINFO].c_str();
    if (!SaveTableFile(GValInfoTable, szPath))
        ShowSaveFailure(szPath);
}

// The working copy goes back to the event after the world map's undo point,
// so that one undo brings back the map as it was before.
void DLG_WORLDEVENT_SET::Ok()
{
    // The order matters: the controls go into the current page first, then the pages go into
    // m_Work, and only then is m_Work copied to the event. Without the first step, an edit not yet
    // stored would be lost.
    StoreChange();
    m_PageList.WriteToSource();
    if (lpDlgWorldMap)
        lpDlgWorldMap->PushUndo();
    if (m_lpEvent)
        *m_lpEvent = m_Work;
    bWorldMapModified = 1;
    Close(IDOK);
}

int RunWorldEventSettings(DLG_CLASS* lpParent, DLG_CLASS** lplpSlot, cWorldEvent* lpEvent, int nFlags)
{
    DLG_WORLDEVENT_SET* lpDlg =
        new (std::nothrow) DLG_WORLDEVENT_SET(lpParent, lpParent ? lpParent->m_lpWndList : nullptr, lpEvent);
    // The nothrow form of new gives null when the memory for the window is refused. The slot has
    // not been touched yet at this point.
    if (!lpDlg) {
        NotifyOutOfMemory();
        return 0;
    }
    // The slot holds one window at a time, so one left from before is deleted before the new one
    // takes its place.
    DeleteWnd(lplpSlot);
    *lplpSlot = lpDlg;
    const INT_PTR nResult = lpDlg->DoModal(nFlags);
    // The window object outlives DoModal and is deleted here. The result was taken before, so
    // nothing is read from the object afterwards.
    DeleteWnd(lplpSlot);
    return nResult == IDOK ? 1 : 0;
}
