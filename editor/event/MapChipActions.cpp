// The map-chip change editor: bindings, defaults of a new action, its two rules and its row text.
#include "editor/event/MapChipActions.h"

#include "editor/stage/StageWindows.h"
#include "editor/ui/NameList.h"
#include "foundation/Log.h"
#include "model/Labels.h"
#include "model/Land.h"
#include "resources/generated/ids_eact_mapchip.h"

// Edits the action that changes terrain within an area, and writes its row text. The constructor
// ties five combo boxes to slots 0 to 4 of the action's integer list, OnInitDialog attaches them
// to the window, and UpdateCtrlStates greys the boxes that the chosen area or scope does not use.
// The row text reads slots 0 to 3 by the same numbers, so a slot that moves must move in both
// places.
DLG_EACT_CHANGEMAPCHIP* lpDlgEActChangeMapChip = nullptr;

namespace {

// Compared with the area box's selection, so it must stay the position of that entry in
// MapChipAreaLabels.
constexpr int AREA_GROUP = 6;
constexpr int SCOPE_ALL = 0;
constexpr int SCOPE_SOME = 1;

DLG_CATALOG_ENTRY s_MapChipEntry(IDD_EACT_CHANGEMAPCHIP, "DLG_EACT_CHANGEMAPCHIP",
                                 [](WND_LIST_CLASS* lpList) -> DLG_CLASS* {
                                     return new DLG_EACT_CHANGEMAPCHIP(IDD_EACT_CHANGEMAPCHIP, nullptr, lpList);
                                 });

// Every terrain from record 0, numbered from 001.
void BuildTerrainItems(CTRL_STRINGS& vItems)
{
    MakeNumberedNames(&vItems, &LandTable, nullptr, 0, 1, 3, 1);
}

}  // namespace

void EventActText_CHANGEMAPCHIP(std::string& strText, const cEventAct& act)
{
    // With scope 0 the terrain in slot 2 is ignored, even if an earlier choice is still stored
    // there.
    const std::string strFrom =
        ActionInt(act, 1) == SCOPE_ALL ? std::string("全て") : RecordNameOrMark(LandTable, ActionInt(act, 2));
    std::string strOwn;
    strText += FormatString(strOwn, " : %s の %s を %s に変更", LabelOrMark(MapChipAreaLabels, ActionInt(act, 0)).c_str(),
                            strFrom.c_str(), RecordNameOrMark(LandTable, ActionInt(act, 3)).c_str());
}

DLG_EACT_CHANGEMAPCHIP::DLG_EACT_CHANGEMAPCHIP(WORD wTemplateId, DLG_EVENTACT* lpChooser, WND_LIST_CLASS* lpWndList)
    : DLG_EACT_BASE(wTemplateId, EACT_CHANGEMAPCHIP, lpChooser, lpWndList)
{
    lpDlgEActChangeMapChip = this;
    m_lpfnStaticProc = &DlgStaticProc<DLG_EACT_CHANGEMAPCHIP, &lpDlgEActChangeMapChip>;
    SetWindowName("DLG_EACT_CHANGEMAPCHIP");
    VECTOR_CLASS<int32_t>& v = m_lpAction->m_vecInt;
    if (IsNewAction()) {
        v.At(0) = 0;
        v.At(2) = 0;
        v.At(3) = 0;
        v.At(4) = 1;
    }
    MakeLabelItems(m_vAreaItems, MapChipAreaLabels);
    MakeLabelItems(m_vScopeItems, MapChipScopeLabels);
    BuildTerrainItems(m_vFromItems);
    BuildTerrainItems(m_vToItems);
    BuildStageGroupItems(m_vGroupItems);
    m_vCombo.resize(5);
    // The boxes keep the addresses of the slots, so the integer list must not be reallocated while
    // the dialog lives.
    m_vCombo[0].m_Setup = {IDC_EACT_MAPCHIP_AREA, &v.At(0), nullptr, &m_vAreaItems, 0, nullptr};
    m_vCombo[1].m_Setup = {IDC_EACT_MAPCHIP_SCOPE, &v.At(1), nullptr, &m_vScopeItems, 0, nullptr};
    m_vCombo[2].m_Setup = {IDC_EACT_MAPCHIP_FROM, &v.At(2), nullptr, &m_vFromItems, 0, nullptr};
    m_vCombo[3].m_Setup = {IDC_EACT_MAPCHIP_TO, &v.At(3), nullptr, &m_vToItems, 0, nullptr};
    m_vCombo[4].m_Setup = {IDC_EACT_MAPCHIP_GROUP, &v.At(4), nullptr, &m_vGroupItems, 1, nullptr};
}

DLG_EACT_CHANGEMAPCHIP::~DLG_EACT_CHANGEMAPCHIP()
{
    // The window goes first, while the global that the static procedure is bound to still points
    // here.
    DestroyEditorWindow(this);
    if (lpDlgEActChangeMapChip == this)
        lpDlgEActChangeMapChip = nullptr;
}

void DLG_EACT_CHANGEMAPCHIP::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    DLG_EACT_BASE::OnInitDialog(wParam, lParam);
    AttachCtrls(m_vCombo);
    FinishInit();
}

void DLG_EACT_CHANGEMAPCHIP::UpdateCtrlStates()
{
    EnableIds({IDC_EACT_MAPCHIP_GROUP}, ComboSel(IDC_EACT_MAPCHIP_AREA) == AREA_GROUP ? 1 : 0);
    const int nScope = ComboSel(IDC_EACT_MAPCHIP_SCOPE);
    // Any other selection leaves the source terrain box as it was.
    if (nScope == SCOPE_ALL || nScope == SCOPE_SOME)
        EnableIds({IDC_EACT_MAPCHIP_FROM}, nScope == SCOPE_SOME ? 1 : 0);
}
