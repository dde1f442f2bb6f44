// Page 5 of the database sheet, the terrain: controls, attribute percentages, map-chip picker and previews.
#include "editor/database/DbLandPage.h"

#include <new>

#include "editor/database/DbClassPage.h"
#include "editor/database/DbSheet.h"
#include "editor/stage/CellDraw.h"
#include "editor/stage/ItemBuilders.h"
#include "editor/stage/SelectGraphic.h"
#include "editor/ui/InputDialog.h"
#include "model/Database.h"
#include "model/Labels.h"
#include "resources/generated/ids_db_land.h"

// Edits the terrain records: move cost, map chip, stat modifiers, background, special effect and a
// percentage per attribute. The constructor binds the controls to m_EditData, and OnInitDialog
// attaches and loads them. OnCommand first serves the page's own buttons and attribute list, then
// the record list's commands, and last stores a changed control into the edit record and the
// working copy, which the base class writes to LandTable at commit. OnPaint draws the map chip and
// the symbol from what the controls show at that moment, so the previews can run ahead of the
// stored record.
DLG_DBLAND* lpDbLandPage = nullptr;

namespace {

// Never null: ReplaceNumberAsker turns null into the default dialog, so EditElemRate passes it on
// unchecked.
DBLAND_NUMBER_ASKER s_pfnAsker = &AskDbPageNumber;

// The nine stat modifiers, in the order HP, SP, 攻撃, 守備, 魔力, 抵抗, 技能, 反応, 敏捷.
const WORD PARAM_IDS[cLand::PARAM_NUM] = {IDC_DBLAND_PARAM1, IDC_DBLAND_PARAM2, IDC_DBLAND_PARAM3,
                                          IDC_DBLAND_PARAM4, IDC_DBLAND_PARAM5, IDC_DBLAND_PARAM6,
                                          IDC_DBLAND_PARAM7, IDC_DBLAND_PARAM8, IDC_DBLAND_PARAM9};
// Entry i belongs to the edit in PARAM_IDS[i] and to m_anParam[i], so the two tables must be
// reordered together.
const WORD PARAM_SPIN_IDS[cLand::PARAM_NUM] = {
    IDC_DBLAND_PARAM1_SPIN, IDC_DBLAND_PARAM2_SPIN, IDC_DBLAND_PARAM3_SPIN, IDC_DBLAND_PARAM4_SPIN,
    IDC_DBLAND_PARAM5_SPIN, IDC_DBLAND_PARAM6_SPIN, IDC_DBLAND_PARAM7_SPIN, IDC_DBLAND_PARAM8_SPIN,
    IDC_DBLAND_PARAM9_SPIN};

constexpr int PREVIEW_SIZE = 32;
const COLORREF LAND_PREVIEW_BACK = RGB(0, 0, 0);

// Filled by the first page constructed and kept for later ones. The special-effect combo holds its
// address, so it must outlive the page.
CTRL_STRINGS s_vSpecialItems;

}  // namespace

DBLAND_NUMBER_ASKER SetDbLandNumberAsker(DBLAND_NUMBER_ASKER pfnAsker)
{
    return ReplaceNumberAsker(s_pfnAsker, pfnAsker);
}

void FormatLandRow(std::string& strText, int32_t, const cLand& rec)
{
    strText = rec.m_szName;
}

DLG_DBPAGE* MakeDbLandPage(DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList)
{
    return new (std::nothrow) DLG_DBLAND(IDD_DB_LAND, lpParent, lpWndList);
}

// Names m_nNo as the index field, so a commit sets each record's m_nNo to its position in the
// table: the third record gets 2.
DLG_DBLAND::DLG_DBLAND(WORD wTemplateId, DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList)
    : DLG_DBRECORDPAGE<cLand>(wTemplateId, lpParent, lpWndList, &LandTable, &cLand::m_nNo)
{
    lpDbLandPage = this;
    m_lpfnStaticProc = &DlgStaticProc<DLG_DBLAND, &lpDbLandPage>;
    // Every terrain entry is shown, so the table needs one.
    if (LandTable.empty())
        LandTable.push_back(cLand());
    TakeWorkingCopy();
    SetupList(IDC_DBLAND_LIST, 0, 1, 999, &FormatLandRow);
    // OnReloaded repeats this call with the same arguments; change both together, or the
    // background items would differ after an Apply.
    BuildBackItemTexts(&m_vBackItems, &Database.m_vecBack, nullptr, 1, 1, 3, 0);
    BuildSymbolNumberItems(&m_vSymbolItems);
    if (s_vSpecialItems.empty())
        MakeLabelItems(s_vSpecialItems, LandEffectLabels);
    m_nSymbol = 0;
    SetupControls();
}

DLG_DBLAND::~DLG_DBLAND()
{
    // A page constructed later may already own the pointer, so only its own is cleared.
    if (lpDbLandPage == this)
        lpDbLandPage = nullptr;
}

void DLG_DBLAND::SetupControls()
{
    cLand& r = m_EditData;
    // Slots 0 and 1 hold move cost and map chip, the stat modifiers follow from 2, and the special
    // value is last. With nine modifiers these are 2 to 10, the special value is 11 and the size
    // is 12.
    m_vEditVal.resize(3 + cLand::PARAM_NUM);
    m_vEditVal[0].m_Setup = {IDC_DBLAND_MOVE, &r.m_nMoveCost, 1, 9, IDC_DBLAND_MOVE_SPIN, 1};
    // The upper limit is one below the chip count because chips are numbered from 0.
    m_vEditVal[1].m_Setup = {IDC_DBLAND_GRAPHIC, &r.m_nGraphic, 0, MAPCHIP_COUNT - 1, IDC_DBLAND_GRAPHIC_SPIN, 1};
    for (int i = 0; i < cLand::PARAM_NUM; ++i)
        m_vEditVal[2 + i].m_Setup = {PARAM_IDS[i], &r.m_anParam[i], -999999, 999999, PARAM_SPIN_IDS[i], 1};
    m_vEditVal[2 + cLand::PARAM_NUM].m_Setup = {IDC_DBLAND_SPECIALVALUE, &r.m_nSpecialValue, 0, 999999,
                                                IDC_DBLAND_SPECIALVALUE_SPIN, 1};

    m_vEditStr.resize(2);
    m_vEditStr[0].m_Setup = {IDC_DBLAND_NAME, &r.m_szName, 9, 8, 1, 1, {0, 0, 0, 0}};
    m_vEditStr[1].m_Setup = {IDC_DBLAND_TEXT, &r.m_szText, 33, 32, 1, 1, {0, 0, 0, 0}};

    m_vCheck.resize(3);
    m_vCheck[0].m_Setup = {IDC_DBLAND_NOMOVE, &r.m_bNoMove};
    m_vCheck[1].m_Setup = {IDC_DBLAND_PERCENT, &r.m_bPercent};
    m_vCheck[2].m_Setup = {IDC_DBLAND_TRAINING, &r.m_bTraining};

    m_vLandCombo.resize(3);
    // The positions matter: OnReloaded refills slot 0 as the backgrounds, and OnPaint reads the
    // symbol from slot 2.
    m_vLandCombo[0].m_Setup = {IDC_DBLAND_BACK, &r.m_nBack, nullptr, &m_vBackItems, 1, nullptr};
    m_vLandCombo[1].m_Setup = {IDC_DBLAND_SPECIAL, &r.m_nSpecial, nullptr, &s_vSpecialItems, 0, nullptr};
    m_vLandCombo[2].m_Setup = {IDC_DBLAND_SYMBOL, &m_nSymbol, nullptr, &m_vSymbolItems, 0, nullptr};

    m_vPicture.resize(2);
    // OnPaint draws the map chip into slot 0 and the symbol into slot 1.
    m_vPicture[0].m_Setup = {IDC_DBLAND_PREVIEW, PREVIEW_SIZE, PREVIEW_SIZE, -1, -1};
    m_vPicture[1].m_Setup = {IDC_DBLAND_SYMBOL_PREVIEW, PREVIEW_SIZE, PREVIEW_SIZE, -1, -1};

    m_vButton.resize(2);
    m_vButton[0].m_Setup.wId = IDC_DBLAND_COUNT;
    m_vButton[1].m_Setup.wId = IDC_DBLAND_CHOOSE;

    // The attribute list works on the edit record's percentages; attribute 0
    // is not shown, and the list has no commands of its own.
    m_ElemList.m_Setup = {IDC_DBLAND_ELEM, 1, 1, nullptr, nullptr, &r.m_vecElemRate, nullptr, nullptr, 0, 1, 99, 1, 1,
                          0, &FormatClassResistRow};
}

void DLG_DBLAND::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    InstallFrame(wParam, lParam);
    InstallList(m_ElemList);
    AttachCtrls(m_vEditVal);
    AttachCtrls(m_vEditStr);
    AttachCtrls(m_vCheck);
    AttachCtrls(m_vLandCombo);
    AttachCtrls(m_vPicture);
    AttachCtrls(m_vButton);
    // Runs after the record list is installed, since it copies that list's current record into
    // m_EditData, which the attribute list reads.
    DLG_DBRECORDPAGE<cLand>::OnSetActive();
    m_List.SetCurSel(0, 1);
    // The list starts at attribute 1, so row 0 selected here is m_vecElemRate[1].
    m_ElemList.SetCurSel(0, 0);
    LoadAllAfterInstall();
    // Opens OnCommand and OnPaint, which return early until now; the paint below depends on it.
    m_bInitialised = 1;
    OnPaint();
}

// Reached from the base's OnSetActive once the record list has been refreshed after an Apply. The
// backgrounds may have changed by then, so the items are rebuilt before the combo loads its choice
// from the edit record again.
void DLG_DBLAND::OnReloaded()
{
    BuildBackItemTexts(&m_vBackItems, &Database.m_vecBack, nullptr, 1, 1, 3, 0);
    CTRL_COMBO_CLASS<int>& back = m_vLandCombo[0];
    back.SetItems(&m_vBackItems, nullptr);
    back.Load();
}

void DLG_DBLAND::ReloadForRecord()
{
    // The record list is left out because it is where the change came from.
    RefreshExcept(0, &m_List);
}

void DLG_DBLAND::EditElemRate()
{
    // EditRateRow does the whole job: it asks for 0 to 999, and on OK writes the value into the
    // edit record, refills the rows and updates the working copy. On Cancel, or without a current
    // row, nothing changes, so the result is not needed here.
    EditRateRow(m_ElemList, m_EditData.m_vecElemRate, s_pfnAsker, "属性修正(%)");
}

void DLG_DBLAND::OnPaint()
{
    if (!m_bInitialised || m_vPicture.size() < 2)
        return;
    CTRL_PICTURE_CLASS& symbol = m_vPicture[1];
    // A picture without a drawing surface is skipped by itself; the other one is still drawn.
    if (!symbol.m_DrawSurface.IsEmpty()) {
        symbol.m_DrawSurface.Clear(LAND_PREVIEW_BACK);
        DrawSymbolEnlarged(&symbol.m_DrawSurface, 0, 0, m_vLandCombo[2].GetCurValue(), PREVIEW_SIZE);
        symbol.Present();
    }
    // The lookup below is used without a null check because SetupControls binds the map-chip edit;
    // keep that entry when changing the controls.
    CTRL_PICTURE_CLASS& chip = m_vPicture[0];
    if (!chip.m_DrawSurface.IsEmpty()) {
        chip.m_DrawSurface.Clear(LAND_PREVIEW_BACK);
        // The number as typed so far, before the edit stores it.
        DrawMapChip(&chip.m_DrawSurface, 0, 0, FindCtrlById(m_vEditVal, IDC_DBLAND_GRAPHIC)->ParseText());
        chip.Present();
    }
}

void DLG_DBLAND::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The page's own set-up and loading of its controls are no commands of the user's.
    if (IsLoading() || !m_bInitialised)
        return;
    const WORD wId = LOWORD(wParam);
    const WORD wCode = HIWORD(wParam);
    ReturnTrue(wParam, lParam);
    DLG_CLASS::OnCommand(wParam, lParam);

    const bool bSelChange = wId == IDC_DBLAND_LIST && wCode == LBN_SELCHANGE;
    switch (wId) {
    case IDC_DBLAND_ELEM:
        if (wCode == LBN_SELCHANGE)
            m_ElemList.OnSelChange();
        else if (wCode == LBN_DBLCLK)
            EditElemRate();
        break;
    case IDC_DBLAND_ELEM_EDIT:
        EditElemRate();
        break;
    case IDC_DBLAND_CHOOSE: {
        int nChip = 0;
        // On OK the chosen chip goes to the bound edit and not straight into m_nGraphic, so the
        // preview, which reads the edit's text, agrees with it. Cancel leaves the edit alone.
        if (SelectMapChipGraphic(&nChip, this, this) == IDOK)
            FindCtrlById(m_vEditVal, IDC_DBLAND_GRAPHIC)->SetValueText(nChip);
        break;
    }
    }
    // The controls must show the newly current record before StoreChange runs, because storing
    // writes all bound controls but the lists back into the edit record.
    if (RunListCommand(wId, wCode)) {
        ReloadForRecord();
    }
    StoreChange(wParam);
    RedrawList();
    // A new record shows in the previews at once, not only at the next tick.
    if (bSelChange)
        OnPaint();
    SendChanged();
}

INT_PTR DLG_DBLAND::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    INT_PTR nResult = DlgProc(hWnd, uMsg, wParam, lParam);
    switch (uMsg) {
    case WM_CONTEXTMENU:
        // Answers 0 for a right click outside the record list, and the message then goes on to the
        // steps below.
        if (OnListContextMenu(wParam, lParam))
            return TRUE;
        break;
    case WM_DRAWITEM:
        // Either picture asking to be drawn repaints both, as OnPaint does not tell them apart.
        if (wParam == IDC_DBLAND_PREVIEW || wParam == IDC_DBLAND_SYMBOL_PREVIEW) {
            OnPaint();
            return TRUE;
        }
        break;
    case WM_DESTROY:
        // From here on OnCommand and OnPaint do nothing, so messages sent while the window goes
        // down cannot store or draw.
        m_bInitialised = 0;
        return TRUE;
    }
    // Gives -1 for anything but WM_NOTIFY, and then DlgProc's own result stands.
    INT_PTR nNotify = OnPageNotify(hWnd, uMsg, lParam);
    return nNotify >= 0 ? nNotify : nResult;
}
