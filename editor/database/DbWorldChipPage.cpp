// Page 14 of the database sheet, the world-map chips: bound fields, the chip preview and the numbering commit.
#include "editor/database/DbWorldChipPage.h"

#include <new>

#include "editor/database/DbUnitCommon.h"
#include "editor/stage/CellDraw.h"
#include "resources/generated/ids_db_worldchip.h"

DLG_DBWORLDCHIP* lpDbWorldChipPage = nullptr;

namespace {

constexpr int CHIP_MAX = 999;
constexpr int GRAPHIC_MAX = 255;
const COLORREF CHIP_PREVIEW_BACK = RGB(0, 0, 0);

}  // namespace

void FormatWorldChipRow(std::string& strText, int32_t, const cWorldChip& rec)
{
    strText = rec.m_szName;
}

DLG_DBPAGE* MakeDbWorldChipPage(DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList)
{
    return new (std::nothrow) DLG_DBWORLDCHIP(IDD_DB_WORLDCHIP, lpParent, lpWndList);
}

DLG_DBWORLDCHIP::DLG_DBWORLDCHIP(WORD wTemplateId, DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList)
    : DLG_DBRECORDPAGE<cWorldChip>(wTemplateId, lpParent, lpWndList, &WorldMap.m_vecWorldChip, &cWorldChip::m_nNo)
{
    lpDbWorldChipPage = this;
    m_lpfnStaticProc = &DlgStaticProc<DLG_DBWORLDCHIP, &lpDbWorldChipPage>;
    // Every chip is shown, so the world map needs one.
    if (m_lpTable->empty())
        m_lpTable->push_back(cWorldChip());
    TakeWorkingCopy();
    SetupList(IDC_DBWORLDCHIP_LIST, 0, 1, CHIP_MAX, &FormatWorldChipRow);

    cWorldChip& r = m_EditData;
    m_vEditVal.resize(1);
    m_vEditVal[0].m_Setup = {IDC_DBWORLDCHIP_GRAPHIC, &r.m_nGraphic, 0, GRAPHIC_MAX, IDC_DBWORLDCHIP_GRAPHIC_SPIN, 1};
    m_vEditStr.resize(1);
    m_vEditStr[0].m_Setup = {IDC_DBWORLDCHIP_NAME, &r.m_szName, 9, 8, 1, 1, {0, 0, 0, 0}};
    m_vCheck.resize(1);
    m_vCheck[0].m_Setup = {IDC_DBWORLDCHIP_NOMOVE, &r.m_bNoMove};
    m_vPicture.resize(1);
    m_vPicture[0].m_Setup = {IDC_DBWORLDCHIP_PREVIEW, WORLDCHIP_CELL, WORLDCHIP_CELL, -1, -1};
    m_vButton.resize(1);
    m_vButton[0].m_Setup.wId = IDC_DBWORLDCHIP_COUNT;
}

DLG_DBWORLDCHIP::~DLG_DBWORLDCHIP()
{
    if (lpDbWorldChipPage == this)
        lpDbWorldChipPage = nullptr;
}

void DLG_DBWORLDCHIP::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    InstallFrame(wParam, lParam);
    AttachFrameCtrls();
    FinishInit();
    OnPaint();
}

void DLG_DBWORLDCHIP::DrawChipPreview()
{
    CTRL_PICTURE_CLASS& preview = m_vPicture[0];
    if (preview.m_DrawSurface.IsEmpty())
        return;
    preview.m_DrawSurface.Clear(CHIP_PREVIEW_BACK);
    // The number as typed so far, before the edit stores it.
    DrawWorldChip(&preview.m_DrawSurface, 0, 0, FindCtrlById(m_vEditVal, IDC_DBWORLDCHIP_GRAPHIC)->ParseText());
    preview.Present();
}

void DLG_DBWORLDCHIP::OnPaint()
{
    if (m_bInitialised && !m_vPicture.empty())
        DrawChipPreview();
}

void DLG_DBWORLDCHIP::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The page's own set-up and loading of its controls are no commands of the user's.
    if (IsLoading() || !m_bInitialised)
        return;
    const WORD wId = LOWORD(wParam);
    const WORD wCode = HIWORD(wParam);
    ReturnTrue(wParam, lParam);
    DLG_CLASS::OnCommand(wParam, lParam);

    const bool bSelChange = wId == IDC_DBWORLDCHIP_LIST && wCode == LBN_SELCHANGE;
    if (RunListCommand(wId, wCode)) {
        RefreshExcept(0, &m_List);
    }
    StoreChange(wParam);
    RedrawList();
    // A new chip shows in the preview at once, not only at the next tick.
    if (bSelChange)
        OnPaint();
    SendChanged();
}

INT_PTR DLG_DBWORLDCHIP::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    INT_PTR nResult = DlgProc(hWnd, uMsg, wParam, lParam);
    if (uMsg == WM_DRAWITEM && wParam == IDC_DBWORLDCHIP_PREVIEW) {
        OnPaint();
        return TRUE;
    }
    return OnRecordPageMessage(hWnd, uMsg, wParam, lParam, nResult);
}
