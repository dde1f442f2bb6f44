// The system-page frame of the database sheet: binding to the system record, commit, reload after Apply, the change notice and the black paint step.
#include "editor/database/DbSystemPage.h"

#include <algorithm>
#include <vector>

#include "editor/database/DbSheet.h"
#include "editor/stage/ItemBuilders.h"
#include "model/Labels.h"

namespace {

// The dropped list as wide as its widest item (nWidest pixels), never
// narrower than the combo.
void SetDroppedWidth(HWND hCombo, int nWidest)
{
    RECT rc{};
    GetWindowRect(hCombo, &rc);
    // Room for the list's scroll bar, its edges and the item margins.
    const int nNeed = nWidest + GetSystemMetrics(SM_CXVSCROLL) + 2 * GetSystemMetrics(SM_CXEDGE) + 8;
    SendMessageA(hCombo, CB_SETDROPPEDWIDTH, std::max(nNeed, static_cast<int>(rc.right - rc.left)), 0);
}

// Texts of 512 bytes or more are not measured.
constexpr size_t FIT_TEXT_MAX = 512;

// The widest of the texts in the combo's font, in pixels.
int MeasureWidest(HWND hCombo, const CTRL_STRINGS& vTexts)
{
    HDC hDC = GetDC(hCombo);
    HGDIOBJ hOld = SelectObject(hDC, reinterpret_cast<HFONT>(SendMessageA(hCombo, WM_GETFONT, 0, 0)));
    int nWidest = 0;
    for (const std::string& str : vTexts) {
        const int nLen = lstrlenA(str.c_str());
        if (static_cast<size_t>(nLen) >= FIT_TEXT_MAX)
            continue;
        SIZE size{};
        GetTextExtentPoint32A(hDC, str.c_str(), nLen, &size);
        nWidest = std::max(nWidest, static_cast<int>(size.cx));
    }
    SelectObject(hDC, hOld);
    ReleaseDC(hCombo, hDC);
    return nWidest;
}

}  // namespace

void FitComboList(HWND hCombo)
{
    CTRL_STRINGS vTexts;
    const int nCount = static_cast<int>(SendMessageA(hCombo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < nCount; ++i) {
        char sz[FIT_TEXT_MAX] = "";
        if (SendMessageA(hCombo, CB_GETLBTEXTLEN, i, 0) >= static_cast<LRESULT>(sizeof(sz)))
            continue;
        SendMessageA(hCombo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(sz));
        vTexts.push_back(sz);
    }
    SetDroppedWidth(hCombo, MeasureWidest(hCombo, vTexts));
}

DLG_DBSYSTEMPAGE::DLG_DBSYSTEMPAGE(WORD wTemplateId, DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList)
    : DLG_DBPAGE(wTemplateId, lpParent, lpWndList)
{
    // The page's drawing surface: the template's own hidden picture.
    m_vPicture.resize(1);
    m_vPicture[0].m_Setup = {IDC_DBPAGE_BUILTIN_PICTURE, 0, 0, -1, -1};
}

// ---------------------------------------------------------------------------
// Binding
// ---------------------------------------------------------------------------

// The system record's numbers (here and in the three binders below) are
// stored as their boxes show them: a value past a box's range is written
// clamped at the first commit of its page.
void DLG_DBSYSTEMPAGE::BindInt(WORD wId, int32_t* lpValue, int nMin, int nMax, WORD wSpinId)
{
    m_vEditVal.push_back({});
    m_vEditVal.back().m_Setup = {wId, lpValue, nMin, nMax, wSpinId, 1};
    m_vEditVal.back().StoreAsShown();
}

void DLG_DBSYSTEMPAGE::BindShort(WORD wId, int16_t* lpValue, short nMin, short nMax, WORD wSpinId)
{
    m_vEditShort.push_back({});
    m_vEditShort.back().m_Setup = {wId, lpValue, nMin, nMax, wSpinId, 1};
    m_vEditShort.back().StoreAsShown();
}

void DLG_DBSYSTEMPAGE::BindByte(WORD wId, uint8_t* lpValue, unsigned char nMin, unsigned char nMax, WORD wSpinId)
{
    m_vEditByte.push_back({});
    m_vEditByte.back().m_Setup = {wId, lpValue, nMin, nMax, wSpinId, 1};
    m_vEditByte.back().StoreAsShown();
}

void DLG_DBSYSTEMPAGE::BindReal(WORD wId, double* lpValue, double dMin, double dMax, WORD wSpinId, double dStep)
{
    m_vEditReal.push_back({});
    m_vEditReal.back().m_Setup = {wId, lpValue, dMin, dMax, wSpinId, dStep};
    m_vEditReal.back().StoreAsShown();
}

void DLG_DBSYSTEMPAGE::BindText(WORD wId, std::string* lpText, int nByteLimit, int nLineLength, int nLineCount,
                                int bMessageText)
{
    m_vEditStr.push_back({});
    m_vEditStr.back().m_Setup = {wId, lpText, nByteLimit, nLineLength, nLineCount, bMessageText, {0, 0, 0, 0}};
}

void DLG_DBSYSTEMPAGE::BindCheck(WORD wId, int32_t* lpValue)
{
    m_vCheck.push_back({});
    m_vCheck.back().m_Setup = {wId, lpValue};
}

void DLG_DBSYSTEMPAGE::BindCheckByte(WORD wId, uint8_t* lpValue)
{
    m_vCheckByte.push_back({});
    m_vCheckByte.back().m_Setup = {wId, lpValue};
}

void DLG_DBSYSTEMPAGE::BindCombo(WORD wId, int32_t* lpValue, const CTRL_STRINGS* lpItems, int nOffset)
{
    m_vCombo.push_back({});
    m_vCombo.back().m_Setup = {wId, lpValue, nullptr, lpItems, nOffset, nullptr};
}

void DLG_DBSYSTEMPAGE::BindPartyValueCombo(WORD wId, int32_t* lpValue)
{
    if (m_vPartyValueComboIds.empty())
        BuildPartyValueItems(&m_vPartyValueItems);
    m_vPartyValueComboIds.push_back(wId);
    BindCombo(wId, lpValue, &m_vPartyValueItems, 1);
    // A variable the table no longer holds becomes none at the commit.
    m_vCombo.back().StoreAsShown();
}

// ---------------------------------------------------------------------------
// Page steps
// ---------------------------------------------------------------------------

void DLG_DBSYSTEMPAGE::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    DLG_CLASS::OnInitDialog(wParam, lParam);
    HideBuiltInPicture();
    InstallLists();
    AttachCtrls(m_vEditVal);
    AttachCtrls(m_vEditShort);
    AttachCtrls(m_vEditByte);
    AttachCtrls(m_vEditReal);
    AttachCtrls(m_vEditStr);
    AttachCtrls(m_vCheck);
    AttachCtrls(m_vCheckByte);
    AttachCtrls(m_vCombo);
    AttachCtrls(m_vButton);
    AttachCtrls(m_vPicture);
    FitComboLists();
    OnSetActive();
    LoadAll();
    WithoutCommands([this] { UpdateEnabled(); });
    m_bInitialised = 1;
}

void DLG_DBSYSTEMPAGE::OnSetActive()
{
    if (!m_bReload)
        return;
    m_bReload = 0;
    // The items first: a stored variable that was added since shows selected.
    RefillPartyValueCombos();
    WithoutCommands([this] {
        Refresh(0);
        UpdateEnabled();
    });
}

void DLG_DBSYSTEMPAGE::RefillPartyValueCombos()
{
    if (m_vPartyValueComboIds.empty())
        return;
    BuildPartyValueItems(&m_vPartyValueItems);
    for (WORD wId : m_vPartyValueComboIds) {
        CTRL_COMBO_CLASS<int>* lpCombo = FindCtrlById(m_vCombo, wId);
        if (lpCombo && lpCombo->m_hWnd)
            lpCombo->SetItems(&m_vPartyValueItems, nullptr);
    }
    FitComboLists();
}

void DLG_DBSYSTEMPAGE::FitComboLists()
{
    // Combos that hold one vector of items in one font are measured once:
    // page 4's five music combos share a list that may run to 999 tunes.
    struct MEASURED
    {
        const CTRL_STRINGS* lpItems;
        HFONT hFont;
        int nWidest;
    };
    std::vector<MEASURED> vMeasured;
    for (CTRL_COMBO_CLASS<int>& combo : m_vCombo) {
        if (!combo.m_hWnd)
            continue;
        if (!combo.m_lpStrings) {
            FitComboList(combo.m_hWnd);
            continue;
        }
        const auto hFont = reinterpret_cast<HFONT>(SendMessageA(combo.m_hWnd, WM_GETFONT, 0, 0));
        auto it = std::find_if(vMeasured.begin(), vMeasured.end(), [&](const MEASURED& m) {
            return m.lpItems == combo.m_lpStrings && m.hFont == hFont;
        });
        if (it == vMeasured.end())
            it = vMeasured.insert(vMeasured.end(),
                                  {combo.m_lpStrings, hFont, MeasureWidest(combo.m_hWnd, *combo.m_lpStrings)});
        SetDroppedWidth(combo.m_hWnd, it->nWidest);
    }
}

void DLG_DBSYSTEMPAGE::CommitPage()
{
    // A page never shown since the sheet opened has nothing to store.
    if (HasWindow())
        StoreAll();
}

void DLG_DBSYSTEMPAGE::CommitUnedited()
{
    if (!HasWindow())
        return;
    for (CTRL_CLASS* lpCtrl : m_vCtrl) {
        if (lpCtrl->m_nType != CTRL_TYPE_LIST && lpCtrl->m_bUnshown)
            lpCtrl->Store();
    }
}

void DLG_DBSYSTEMPAGE::OnPaint()
{
    if (!m_bInitialised || m_vPicture.empty())
        return;
    CTRL_PICTURE_CLASS& surface = m_vPicture[0];
    if (surface.m_DrawSurface.IsEmpty())
        return;
    surface.m_DrawSurface.Clear(RGB(0, 0, 0));
    surface.Present();
}

void DLG_DBSYSTEMPAGE::OnPageCommand(WORD, WORD)
{
    UpdateEnabled();
}

void DLG_DBSYSTEMPAGE::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The page's own set-up, loading and updates are no commands of the user's.
    if (IsLoading() || !m_bInitialised || m_nSelfUpdate)
        return;
    ReturnTrue(wParam, lParam);
    DLG_CLASS::OnCommand(wParam, lParam);
    WithoutCommands([&] { OnPageCommand(LOWORD(wParam), HIWORD(wParam)); });
    RedrawList();
    SendChanged();
}

INT_PTR DLG_DBSYSTEMPAGE::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    INT_PTR nResult = DlgProc(hWnd, uMsg, wParam, lParam);
    if (uMsg == WM_DESTROY) {
        m_bInitialised = 0;
        return TRUE;
    }
    INT_PTR nNotify = OnPageNotify(hWnd, uMsg, lParam);
    return nNotify >= 0 ? nNotify : nResult;
}
