// The category and slot dialogs: bound copies of one category or slot, the symbol previews, the condition list with its insert and delete, and the enabling rules.
#include "editor/database/DbCategSlotDialogs.h"

#include <windowsx.h>

#include "editor/stage/CellDraw.h"
#include "editor/stage/ItemBuilders.h"
#include "resources/generated/ids_db_categ.h"
#include "resources/generated/ids_db_slot.h"

// Both dialogs let their controls edit m_Work and assign it to the record on OK. A slot's
// condition holds only an index into the category list given to the dialog; FormatCondRow turns it
// into a name by way of lpSlotDlg, so the rows have text only while a slot dialog exists. The
// previews are drawn from the symbol combo's current value, not from the stored field, and are
// repeated on every OnPaint, on WM_DRAWITEM and on a new selection. Drawing is held back until
// m_bInitialised is set at the end of loading.
DLG_CATEG* lpCategDlg = nullptr;
DLG_SLOT* lpSlotDlg = nullptr;

const WORD SLOT_COND_ACCEL_IDS[LIST_COMMAND_COUNT] = {40030, 40031, 40032, 40082, 0, 40083, 40034};

namespace {

constexpr int COND_MAX = 99;
constexpr int CATEG_PREVIEW = 32;  // pixels
constexpr int SLOT_PREVIEW = 16;
const COLORREF SLOT_PREVIEW_BACK = RGB(0, 0, 0);

// The dialog catalogue opens every template with its class: stand-in records.
cCateg s_CatalogCateg;
cSlot s_CatalogSlot;
// Holds one category, so the slot dialog opens with one item to choose and m_nChosenCateg starts
// at 0, not -1.
VECTOR_CLASS<cCateg> s_CatalogCategs(1);
DLG_CLASS* MakeCatalogueCateg(WND_LIST_CLASS* lpWndList)
{
    DeleteWnd(&lpCategDlg);
    return new DLG_CATEG(IDD_CATEG, nullptr, lpWndList, nullptr, 0, &s_CatalogCateg);
}
DLG_CLASS* MakeCatalogueSlot(WND_LIST_CLASS* lpWndList)
{
    // As with the category dialog, the earlier instance must go before the constructor replaces
    // the global.
    DeleteWnd(&lpSlotDlg);
    return new DLG_SLOT(IDD_SLOT, nullptr, lpWndList, nullptr, 0, &s_CatalogSlot, &s_CatalogCategs);
}
DLG_CATALOG_ENTRY s_CategEntry(IDD_CATEG, "DLG_CATEG", &MakeCatalogueCateg);
DLG_CATALOG_ENTRY s_SlotEntry(IDD_SLOT, "DLG_SLOT", &MakeCatalogueSlot);

// Does nothing while the picture has no surface yet. The surface is cleared before drawing,
// because the previous symbol would otherwise remain wherever the new one leaves pixels unpainted;
// Present then brings the finished picture to the window.
void DrawSymbolPicture(VECTOR_CLASS<CTRL_PICTURE_CLASS>& vPicture, int nSymbol, int nSize)
{
    if (vPicture.empty())
        return;
    CTRL_PICTURE_CLASS& picture = vPicture[0];
    if (picture.m_DrawSurface.IsEmpty())
        return;
    picture.m_DrawSurface.Clear(SLOT_PREVIEW_BACK);
    DrawSymbolEnlarged(&picture.m_DrawSurface, 0, 0, nSymbol, nSize);
    picture.Present();
}

}  // namespace

// The row callback gets no dialog argument, hence the detour through the global. The text is
// cleared first, so each way out without a name leaves an empty row: with two categories, indices
// 0 and 1 find a name, while -1 and 2 do not.
void FormatCondRow(std::string& strText, int32_t, const cAcqCond& cond)
{
    strText.clear();
    const VECTOR_CLASS<cCateg>* lpCateg = lpSlotDlg ? lpSlotDlg->m_lpCateg : nullptr;
    if (lpCateg && cond.m_nCateg >= 0 && cond.m_nCateg < static_cast<int>(lpCateg->size()))
        strText = lpCateg->At(cond.m_nCateg).m_szName;
}

// Only the text counts from 1: category 0 becomes the item starting with "1". The item's position
// remains the category's index, which InsertCondition relies on.
void BuildCategItems(CTRL_STRINGS* lpItems, const VECTOR_CLASS<cCateg>& vCateg)
{
    lpItems->clear();
    std::string strItem;
    for (int i = 0; i < static_cast<int>(vCateg.size()); ++i)
        lpItems->push_back(FormatString(strItem, "%d %s", i + 1, vCateg.At(i).m_szName.c_str()));
}

// ---------------------------------------------------------------------------
// DLG_CATEG
// ---------------------------------------------------------------------------

DLG_CATEG::DLG_CATEG(WORD wTemplateId, DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList, WND_CLASS* lpAnchor,
                     int bCentre, cCateg* lpCateg)
    : DLG_CLASS(wTemplateId, lpParent, WND_KIND_DIALOG, lpWndList, lpAnchor, bCentre), m_lpCateg(lpCateg)
{
    lpCategDlg = this;
    m_lpfnStaticProc = &DlgStaticProc<DLG_CATEG, &lpCategDlg>;
    // The setups below point into m_Work, so the record is copied into it and not bound itself. A
    // null record leaves the initial values, and OK then has nothing to write to.
    if (m_lpCateg)
        m_Work = *m_lpCateg;
    BuildSymbolNumberItems(&m_vSymbolItems);
    m_vEditVal.resize(1);
    m_vEditVal[0].m_Setup = {IDC_CATEG_RATE, &m_Work.m_dRate, 0.0, 99.9, IDC_CATEG_RATE_SPIN, 0.1};
    m_vEditStr.resize(1);
    m_vEditStr[0].m_Setup = {IDC_CATEG_NAME, &m_Work.m_szName, 2, 1, 1, 1, {0, 0, 0, 0}};
    m_vCombo.resize(1);
    m_vCombo[0].m_Setup = {IDC_CATEG_SYMBOL, &m_Work.m_nSymbol, nullptr, &m_vSymbolItems, 0, nullptr};
    m_vPicture.resize(1);
    m_vPicture[0].m_Setup = {IDC_CATEG_PICTURE, CATEG_PREVIEW, CATEG_PREVIEW, 74, 27};
}

DLG_CATEG::~DLG_CATEG()
{
    if (lpCategDlg == this)
        lpCategDlg = nullptr;
}

void DLG_CATEG::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    DLG_CLASS::OnInitDialog(wParam, lParam);
    AttachCtrls(m_vEditVal);
    AttachCtrls(m_vEditStr);
    AttachCtrls(m_vCombo);
    AttachCtrls(m_vPicture);
    LoadAll();
    m_bInitialised = 1;
    // Must follow the flag, since DrawSymbol returns without drawing until it is set.
    DrawSymbol();
}

void DLG_CATEG::DrawSymbol()
{
    // The flag keeps a paint that comes before the end of OnInitDialog from asking a combo that is
    // not loaded yet.
    if (m_bInitialised)
        DrawSymbolPicture(m_vPicture, m_vCombo[0].GetCurValue(), CATEG_PREVIEW);
}

void DLG_CATEG::OnPaint()
{
    DrawSymbol();
}

void DLG_CATEG::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const WORD wId = LOWORD(wParam);
    const WORD wCode = HIWORD(wParam);
    // Runs first so that the controls have stored their values in m_Work before it is copied to
    // the category.
    OnOkCancel(wParam, lParam);
    if (wId == IDC_OK && m_lpCateg)
        *m_lpCateg = m_Work;
    else if (wId == IDC_CATEG_SYMBOL && wCode == CBN_SELCHANGE)
        DrawSymbol();
}

INT_PTR DLG_CATEG::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    // For WM_DRAWITEM wParam is the control's id; TRUE tells Windows that the picture has been
    // drawn.
    if (uMsg == WM_DRAWITEM && wParam == IDC_CATEG_PICTURE) {
        DrawSymbol();
        return TRUE;
    }
    return CloseOnWmClose(hWnd, uMsg, wParam, lParam);
}

// ---------------------------------------------------------------------------
// DLG_SLOT
// ---------------------------------------------------------------------------

DLG_SLOT::DLG_SLOT(WORD wTemplateId, DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList, WND_CLASS* lpAnchor, int bCentre,
                   cSlot* lpSlot, const VECTOR_CLASS<cCateg>* lpCateg)
    : DLG_CLASS(wTemplateId, lpParent, WND_KIND_DIALOG, lpWndList, lpAnchor, bCentre), m_lpSlot(lpSlot),
      m_lpCateg(lpCateg)
{
    lpSlotDlg = this;
    m_lpfnStaticProc = &DlgStaticProc<DLG_SLOT, &lpSlotDlg>;
    if (m_lpSlot)
        m_Work = *m_lpSlot;
    // Replaces a missing category list by an empty one that outlives the dialog, so the later code
    // can use m_lpCateg without a null test.
    static const VECTOR_CLASS<cCateg> s_vNone;
    if (!m_lpCateg)
        m_lpCateg = &s_vNone;
    BuildCategItems(&m_vCategItems, *m_lpCateg);
    // The first category is chosen; without categories nothing is.
    m_nChosenCateg = m_vCategItems.empty() ? -1 : 0;
    // This list has two vectors: m_Work.m_vecAcqCond is the slot's field and m_vecCond the copy
    // whose rows are edited. Code that changes a row must write to m_vecCond, as InsertCondition
    // does.
    m_CondList.m_Setup = {IDC_SLOT_CONDS, 1, 1, &m_Work.m_vecAcqCond, nullptr, &m_vecCond, nullptr, nullptr, 1, 0,
                          COND_MAX, 0, 1, 0, &FormatCondRow};
    m_vCheck.resize(2);
    m_vCheck[0].m_Setup = {IDC_SLOT_ANYCATEG, &m_Work.m_bAnyCateg};
    m_vCheck[1].m_Setup = {IDC_SLOT_SHOWALL, &m_Work.m_bShowAllSymbol};
    BuildSymbolNumberItems(&m_vSymbolItems);
    m_vCombo.resize(2);
    // Bound to a member of the dialog, not of the slot: the choice only tells InsertCondition
    // which category to use and is not saved with the record.
    m_vCombo[0].m_Setup = {IDC_SLOT_CATEG, &m_nChosenCateg, nullptr, &m_vCategItems, 0, nullptr};
    m_vCombo[1].m_Setup = {IDC_SLOT_SYMBOL, &m_Work.m_nEmptySymbol, nullptr, &m_vSymbolItems, 0, nullptr};
    m_vButton.resize(2);
    m_vButton[0].m_Setup.wId = IDC_SLOT_INSERT;
    m_vButton[1].m_Setup.wId = IDC_SLOT_DELETE;
    m_vPicture.resize(1);
    m_vPicture[0].m_Setup = {IDC_SLOT_PICTURE, SLOT_PREVIEW, SLOT_PREVIEW, 162, 168};
}

DLG_SLOT::~DLG_SLOT()
{
    // Only the current instance clears the global, so that a newer dialog keeps its messages and
    // its row names.
    if (lpSlotDlg == this)
        lpSlotDlg = nullptr;
}

void DLG_SLOT::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    DLG_CLASS::OnInitDialog(wParam, lParam);
    m_CondList.Install(this, m_CondList.m_Setup);
    AddCtrl(&m_CondList);
    m_CondList.SetAccelIds(SLOT_COND_ACCEL_IDS);
    AttachCtrls(m_vCheck);
    AttachCtrls(m_vCombo);
    AttachCtrls(m_vButton);
    AttachCtrls(m_vPicture);
    LoadAll();
    // Reads the check boxes, so it comes after LoadAll has set them.
    UpdateEnables();
    m_bInitialised = 1;
    DrawSymbol();
}

void DLG_SLOT::UpdateEnables()
{
    // With the any-category box checked this is 0, and the category combo, both buttons and the
    // list are greyed together. The conditions themselves are not removed, so unchecking the box
    // makes them editable again.
    const int bConditions = FindCtrlById(m_vCheck, IDC_SLOT_ANYCATEG)->GetCheck() ? 0 : 1;
    EnableCtrlById(m_vCombo, IDC_SLOT_CATEG, bConditions);
    EnableCtrlById(m_vButton, IDC_SLOT_INSERT, bConditions);
    EnableCtrlById(m_vButton, IDC_SLOT_DELETE, bConditions);
    m_CondList.Enable(bConditions);
    // Independent of the conditions: the symbol combo is greyed while the show-all box is checked.
    EnableCtrlById(m_vCombo, IDC_SLOT_SYMBOL, FindCtrlById(m_vCheck, IDC_SLOT_SHOWALL)->GetCheck() ? 0 : 1);
}

void DLG_SLOT::DrawSymbol()
{
    if (m_bInitialised)
        DrawSymbolPicture(m_vPicture, m_vCombo[1].GetCurValue(), SLOT_PREVIEW);
}

void DLG_SLOT::OnPaint()
{
    DrawSymbol();
}

int DLG_SLOT::InsertCondition()
{
    const int nCateg = m_vCombo[0].GetCurValue();
    // With three categories the values 0 to 2 pass; -1, which stands for no choice, is refused
    // before any row is added.
    if (nCateg < 0 || nCateg >= static_cast<int>(m_lpCateg->size())) {
        ListRefuseBeep();
        return 0;
    }
    if (!m_CondList.Insert())
        return 0;
    // Insert adds the row without knowing the category, so the new condition is found through the
    // current row and given its index afterwards.
    const int nRow = m_CondList.GetCurDataIndex();
    if (nRow >= 0)
        m_vecCond.At(nRow).m_nCateg = nCateg;
    // The row's text is derived from m_nCateg, so the rows are built again after it is set;
    // otherwise the new row could still show the text from before the assignment.
    m_CondList.FillRows();
    return 1;
}

void DLG_SLOT::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const WORD wId = LOWORD(wParam);
    const WORD wCode = HIWORD(wParam);
    // Has to come before the switch: the OK case copies m_Work, which must hold the controls'
    // values by then. Cancel returns without copying, so the slot stays as it was.
    OnOkCancel(wParam, lParam);
    switch (wId) {
    case IDC_OK:
        if (m_lpSlot)
            *m_lpSlot = m_Work;
        return;
    case IDC_CANCEL:
        return;
    case IDC_SLOT_SYMBOL:
        if (wCode == CBN_SELCHANGE)
            DrawSymbol();
        break;
    case IDC_SLOT_CONDS:
        if (wCode == LBN_SELCHANGE)
            m_CondList.OnSelChange();
        break;
    case IDC_SLOT_INSERT:
        InsertCondition();
        break;
    case IDC_SLOT_DELETE:
        m_CondList.Delete(-1, 0);
        break;
    }
    // Commands that left the switch by break are offered to the list's keys first and to its menu
    // only if no key matched. The rows are rebuilt only when one of them reports a change.
    if (m_CondList.OnAccelCommand(wId) || m_CondList.OnMenuCommand(wId))
        m_CondList.FillRows();
    // UpdateEnables uses the controls it looks up without a null test, so commands sent before
    // OnInitDialog has finished must not reach it.
    if (m_bInitialised)
        UpdateEnables();
    RedrawList();
}

INT_PTR DLG_SLOT::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (uMsg == WM_DRAWITEM && wParam == IDC_SLOT_PICTURE) {
        DrawSymbol();
        return TRUE;
    }
    // A right click only makes the row under it current: the list has no menu here.
    if (uMsg == WM_CONTEXTMENU && reinterpret_cast<HWND>(wParam) == m_CondList.m_hWnd && m_CondList.m_hWnd) {
        // The message carries signed screen coordinates. On a monitor left of the main one x can
        // be -5, which GET_X_LPARAM keeps, whereas LOWORD would make it 65531.
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        m_CondList.SelectAtPoint(pt);
        return TRUE;
    }
    return CloseOnWmClose(hWnd, uMsg, wParam, lParam);
}
