// System page 3 of the database sheet: the bound battle fields, the turn-mode enabling and the reference action counts.
#include "editor/database/DbSystem3Page.h"

#include <new>

#include "model/Labels.h"
#include "model/System.h"
#include "resources/generated/ids_db_system3.h"

// Binds the battle settings to the global System record and keeps two parts of the page in step
// with the turn mode: which controls are enabled, and the two reference action counts. A command
// from one of the listed controls leads through OnPageCommand to UpdateTurnModeControls. That
// method reads the values as typed, not as stored, has CalcPageActionCounts work out the counts
// and writes them into their edits. The record itself is changed by the commit, which takes the
// shown counts along with the other fields.
DLG_DBSYSTEM_3* lpDbSystem3Page = nullptr;

namespace {

// The enemies' stat rises, in the order HP, SP, 攻撃, 守備, 魔力, 抵抗, 技能, 反応, 敏捷.
const WORD RISE_IDS[SYSTEM_STAT_COUNT] = {IDC_DBSYS3_RISE1, IDC_DBSYS3_RISE2, IDC_DBSYS3_RISE3,
                                          IDC_DBSYS3_RISE4, IDC_DBSYS3_RISE5, IDC_DBSYS3_RISE6,
                                          IDC_DBSYS3_RISE7, IDC_DBSYS3_RISE8, IDC_DBSYS3_RISE9};
// Runs parallel to RISE_IDS and to m_anEnemyRise; the constructor joins the three by index.
const WORD RISE_SPIN_IDS[SYSTEM_STAT_COUNT] = {
    IDC_DBSYS3_RISE1_SPIN, IDC_DBSYS3_RISE2_SPIN, IDC_DBSYS3_RISE3_SPIN, IDC_DBSYS3_RISE4_SPIN, IDC_DBSYS3_RISE5_SPIN,
    IDC_DBSYS3_RISE6_SPIN, IDC_DBSYS3_RISE7_SPIN, IDC_DBSYS3_RISE8_SPIN, IDC_DBSYS3_RISE9_SPIN};

// Controls of the time mode and of the simple mode (numeric edits; the check
// box and the combo are handled beside them).
const WORD TIME_EDIT_IDS[] = {IDC_DBSYS3_TIME, IDC_DBSYS3_INIT0, IDC_DBSYS3_INIT1, IDC_DBSYS3_AGI0, IDC_DBSYS3_AGI1,
                              IDC_DBSYS3_AGIBASE};
// These ids are switched opposite to TIME_EDIT_IDS, so an edit belongs in one of the two arrays,
// never in both.
const WORD SIMPLE_EDIT_IDS[] = {IDC_DBSYS3_BASE0, IDC_DBSYS3_BASE1, IDC_DBSYS3_DIFF0, IDC_DBSYS3_DIFF1,
                                IDC_DBSYS3_MAX0,  IDC_DBSYS3_MAX1};

// The commands after which the counts or the enabling may have changed.
const WORD TURN_MODE_COMMAND_IDS[] = {IDC_DBSYS3_WAIT, IDC_DBSYS3_AGI0,  IDC_DBSYS3_AGI1,  IDC_DBSYS3_TIME,    IDC_DBSYS3_INIT0,
                                      IDC_DBSYS3_INIT1, IDC_DBSYS3_BASE0, IDC_DBSYS3_BASE1, IDC_DBSYS3_TURNMODE};

}  // namespace

// Everything comes in as a parameter, so the page can pass values that are not yet in the record.
// Both entries of adOut are meant to be filled, whichever way the mode goes.
void CalcPageActionCounts(int nTurnMode, int32_t nBattleTime, const int32_t anInitAction[2],
                          const int32_t anAgiRate[2], int32_t bDefenderWaits, const int32_t anBaseActCount[2],
                          double adOut[2])
{
    // Any mode but 0 takes this branch, -1 included. Base counts of 2 and 3 come out as 2.0 and
    // 3.0; the time, the rates and the wait flag are then ignored.
    if (nTurnMode != 0)
        PairToDoubles(anBaseActCount, adOut);
    else
        EstimateActionCounts(nBattleTime, anInitAction, anAgiRate, bDefenderWaits, adOut);
}

DLG_DBPAGE* MakeDbSystem3Page(DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList)
{
    // A failed allocation gives null and no exception.
    return new (std::nothrow) DLG_DBSYSTEM_3(IDD_DB_SYSTEM3, lpParent, lpWndList);
}

DLG_DBSYSTEM_3::DLG_DBSYSTEM_3(WORD wTemplateId, DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList)
    : DLG_DBSYSTEMPAGE(wTemplateId, lpParent, lpWndList)
{
    lpDbSystem3Page = this;
    m_lpfnStaticProc = &DlgStaticProc<DLG_DBSYSTEM_3, &lpDbSystem3Page>;
    // The item lists are filled before the combos are bound to them, and they are members because
    // the bindings are handed their addresses.
    MakeLabelItems(m_vBattleModeItems, BattleCommandModeLabels);
    MakeLabelItems(m_vTurnModeItems, BattleTimeModeLabels);
    MakeLabelItems(m_vOrderItems, BattleTurnOrderLabels);
    // The bindings below store addresses of fields, so this must refer to the global record
    // itself.
    cSystem& s = System;
    BindCombo(IDC_DBSYS3_BATTLEMODE, &s.m_nBattleMode, &m_vBattleModeItems, 0);
    BindCombo(IDC_DBSYS3_TURNMODE, &s.m_nTurnMode, &m_vTurnModeItems, 0);
    BindCheck(IDC_DBSYS3_SHOWORDER, &s.m_bShowActOrder);
    BindInt(IDC_DBSYS3_TIME, &s.m_nBattleTime, 0, 100, IDC_DBSYS3_TIME_SPIN);
    BindInt(IDC_DBSYS3_INIT0, &s.m_anInitAction[0], 0, 9999, IDC_DBSYS3_INIT0_SPIN);
    BindInt(IDC_DBSYS3_INIT1, &s.m_anInitAction[1], 0, 9999, IDC_DBSYS3_INIT1_SPIN);
    BindInt(IDC_DBSYS3_AGI0, &s.m_anAgiRate[0], 0, 9999, IDC_DBSYS3_AGI0_SPIN);
    BindInt(IDC_DBSYS3_AGI1, &s.m_anAgiRate[1], 0, 9999, IDC_DBSYS3_AGI1_SPIN);
    // Read only: the commit stores the counts shown; the model recomputes
    // them before every save.
    BindReal(IDC_DBSYS3_REF0, &s.m_adRefActCount[0], 0, 999.9, 0, 0.1);
    // The spin id 0 stands in the place where the editable fields name their spin control: these
    // two counts have none.
    BindReal(IDC_DBSYS3_REF1, &s.m_adRefActCount[1], 0, 999.9, 0, 0.1);
    BindCheck(IDC_DBSYS3_WAIT, &s.m_bDefenderWaits);
    BindInt(IDC_DBSYS3_AGIBASE, &s.m_nAgiBase, 0, 999999, IDC_DBSYS3_AGIBASE_SPIN);
    BindCombo(IDC_DBSYS3_ORDER, &s.m_nActOrderType, &m_vOrderItems, 0);
    BindInt(IDC_DBSYS3_BASE0, &s.m_anBaseActCount[0], 0, 99, IDC_DBSYS3_BASE0_SPIN);
    BindInt(IDC_DBSYS3_DIFF0, &s.m_anAgiDiffPerAct[0], 0, 9999, IDC_DBSYS3_DIFF0_SPIN);
    BindInt(IDC_DBSYS3_MAX0, &s.m_anMaxActCount[0], 0, 99, IDC_DBSYS3_MAX0_SPIN);
    BindInt(IDC_DBSYS3_BASE1, &s.m_anBaseActCount[1], 0, 99, IDC_DBSYS3_BASE1_SPIN);
    BindInt(IDC_DBSYS3_DIFF1, &s.m_anAgiDiffPerAct[1], 0, 9999, IDC_DBSYS3_DIFF1_SPIN);
    BindInt(IDC_DBSYS3_MAX1, &s.m_anMaxActCount[1], 0, 99, IDC_DBSYS3_MAX1_SPIN);
    BindReal(IDC_DBSYS3_HIT, &s.m_dHitFactor, 0, 99.9, IDC_DBSYS3_HIT_SPIN, 0.1);
    BindCheck(IDC_DBSYS3_MISSFREE, &s.m_bMissCostsNothing);
    BindCheck(IDC_DBSYS3_NOEVADE, &s.m_bNoEvadeUnderGuard);
    BindReal(IDC_DBSYS3_CRIT, &s.m_dCriticalFactor, 0, 99.9, IDC_DBSYS3_CRIT_SPIN, 0.1);
    BindReal(IDC_DBSYS3_ATK, &s.m_dAttackFactor, 0, 99.9, IDC_DBSYS3_ATK_SPIN, 0.1);
    BindReal(IDC_DBSYS3_DEF, &s.m_dDefenceFactor, 0, 99.9, IDC_DBSYS3_DEF_SPIN, 0.1);
    BindInt(IDC_DBSYS3_DMGMIN, &s.m_nDamageRateMin, 0, 999, IDC_DBSYS3_DMGMIN_SPIN);
    BindInt(IDC_DBSYS3_DMGMAX, &s.m_nDamageRateMax, 0, 999, IDC_DBSYS3_DMGMAX_SPIN);
    BindInt(IDC_DBSYS3_HEAL, &s.m_nHealRate, 0, 999, IDC_DBSYS3_HEAL_SPIN);
    BindPartyValueCombo(IDC_DBSYS3_DIFFVALUE, &s.m_nExpFactorValue);
    BindInt(IDC_DBSYS3_DIFFINIT, &s.m_nInitDifficulty, 0, 10, IDC_DBSYS3_DIFFINIT_SPIN);
    BindCheck(IDC_DBSYS3_RISEPCT, &s.m_bEnemyRiseInPercent);
    // Nine rises share one range; i picks the edit, its spin control and the field together.
    for (int i = 0; i < SYSTEM_STAT_COUNT; ++i)
        BindInt(RISE_IDS[i], &s.m_anEnemyRise[i], 0, 999999, RISE_SPIN_IDS[i]);
}

DLG_DBSYSTEM_3::~DLG_DBSYSTEM_3()
{
    // A later page may already have taken over the pointer, and then it must not be cleared here.
    if (lpDbSystem3Page == this)
        lpDbSystem3Page = nullptr;
}

int DLG_DBSYSTEM_3::TypedInt(WORD wId)
{
    // As the edit would store it: parsed and held to its range.
    CTRL_EDITVAL_CLASS<int>* lpEdit = FindCtrlById(m_vEditVal, wId);
    // Reads the control and not the bound field, so the counts follow typing before any commit.
    // The id must be one the constructor bound as an integer, as the lookup is not tested for
    // null.
    int nValue = lpEdit->ParseText();
    // With the battle time's range of 0 to 100, a typed 150 counts as 100, so the preview agrees
    // with what a commit would store.
    return ClampValue(nValue, lpEdit->m_tMin, lpEdit->m_tMax);
}

void DLG_DBSYSTEM_3::UpdateTurnModeControls()
{
    // The controls can be read and switched only once the page has its window.
    if (!m_hWnd)
        return;
    // With nothing selected GetCurSel gives -1, which makes bTime 0 and so enables the simple
    // mode's controls.
    const int nTurnMode = FindCtrlById(m_vCombo, IDC_DBSYS3_TURNMODE)->GetCurSel();
    const int bTime = nTurnMode == 0 ? 1 : 0;
    for (WORD wId : TIME_EDIT_IDS)
        EnableCtrlById(m_vEditVal, wId, bTime);
    EnableCtrlById(m_vCheck, IDC_DBSYS3_WAIT, bTime);
    for (WORD wId : SIMPLE_EDIT_IDS)
        EnableCtrlById(m_vEditVal, wId, !bTime);
    EnableCtrlById(m_vCombo, IDC_DBSYS3_ORDER, !bTime);

    // Disabled edits are read too. They keep their text, and the calculation picks the inputs its
    // mode needs.
    const int32_t anInit[2] = {TypedInt(IDC_DBSYS3_INIT0), TypedInt(IDC_DBSYS3_INIT1)};
    const int32_t anAgi[2] = {TypedInt(IDC_DBSYS3_AGI0), TypedInt(IDC_DBSYS3_AGI1)};
    const int32_t anBase[2] = {TypedInt(IDC_DBSYS3_BASE0), TypedInt(IDC_DBSYS3_BASE1)};
    const int32_t bWait = FindCtrlById(m_vCheck, IDC_DBSYS3_WAIT)->GetCheck() == BST_CHECKED ? 1 : 0;
    double adCount[2] = {};
    // Passes the mode as 0 or 1 derived from bTime, so the counts and the enabling above cannot
    // disagree about an empty selection.
    CalcPageActionCounts(bTime ? 0 : 1, TypedInt(IDC_DBSYS3_TIME), anInit, anAgi, bWait, anBase, adCount);
    // The ids of the two reference edits are missing from TURN_MODE_COMMAND_IDS on purpose of
    // order: a notification caused by these writes does not start the update again.
    FindCtrlById(m_vEditReal, IDC_DBSYS3_REF0)->SetValueText(adCount[0]);
    FindCtrlById(m_vEditReal, IDC_DBSYS3_REF1)->SetValueText(adCount[1]);
}

void DLG_DBSYSTEM_3::OnPageCommand(WORD wId, WORD)
{
    // The notification code is not looked at, so any command of a listed control runs the update.
    // An input added to the calculation needs its id in that array as well, or the counts shown go
    // stale.
    for (WORD wListed : TURN_MODE_COMMAND_IDS) {
        if (wId == wListed) {
            UpdateTurnModeControls();
            return;
        }
    }
}
