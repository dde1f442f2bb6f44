// System page 1 of the database sheet: the bound fields of the game's name, random growth, scouting, stat rates and random change, and its enabling rules.
#include "editor/database/DbSystem1Page.h"

#include <new>

#include "model/System.h"
#include "resources/generated/ids_db_system1.h"

// Ties the page's controls straight to fields of the global System record, so values are loaded
// and stored through the bindings and not by code of this page. The constructor makes the bindings
// while there is no window yet. UpdateEnabled later reads two check boxes and switches the three
// controls that depend on them. The global pointer names the live page for the static dialog
// procedure and is given up in the destructor.
DLG_DBSYSTEM* lpDbSystemPage = nullptr;

namespace {

// The stat rates, in the order HP, SP, 攻撃, 守備, 魔力, 抵抗, 技能, 反応, 敏捷.
const WORD SYS1_RATE_IDS[SYSTEM_STAT_COUNT] = {IDC_DBSYS1_RATE1, IDC_DBSYS1_RATE2, IDC_DBSYS1_RATE3,
                                          IDC_DBSYS1_RATE4, IDC_DBSYS1_RATE5, IDC_DBSYS1_RATE6,
                                          IDC_DBSYS1_RATE7, IDC_DBSYS1_RATE8, IDC_DBSYS1_RATE9};
// Entry i must belong to the same stat as entry i of SYS1_RATE_IDS, since the constructor pairs
// the two arrays by index.
const WORD SYS1_RATE_SPIN_IDS[SYSTEM_STAT_COUNT] = {
    IDC_DBSYS1_RATE1_SPIN, IDC_DBSYS1_RATE2_SPIN, IDC_DBSYS1_RATE3_SPIN, IDC_DBSYS1_RATE4_SPIN, IDC_DBSYS1_RATE5_SPIN,
    IDC_DBSYS1_RATE6_SPIN, IDC_DBSYS1_RATE7_SPIN, IDC_DBSYS1_RATE8_SPIN, IDC_DBSYS1_RATE9_SPIN};

}  // namespace

DLG_DBPAGE* MakeDbSystemPage(DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList)
{
    // The nothrow form gives null when memory runs out, so the caller has to check the result.
    return new (std::nothrow) DLG_DBSYSTEM(IDD_DB_SYSTEM1, lpParent, lpWndList);
}

DLG_DBSYSTEM::DLG_DBSYSTEM(WORD wTemplateId, DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList)
    : DLG_DBSYSTEMPAGE(wTemplateId, lpParent, lpWndList)
{
    lpDbSystemPage = this;
    m_lpfnStaticProc = &DlgStaticProc<DLG_DBSYSTEM, &lpDbSystemPage>;
    // A reference, not a copy: the addresses bound below must point into the global record and
    // outlive this constructor.
    cSystem& s = System;
    BindText(IDC_DBSYS1_NAME, &s.m_szGameName, 17, 16, 1, 1);
    BindInt(IDC_DBSYS1_GROWMIN, &s.m_nGrowthTotalMin, 0, 999999, IDC_DBSYS1_GROWMIN_SPIN);
    BindInt(IDC_DBSYS1_GROWMAX, &s.m_nGrowthTotalMax, 0, 999999, IDC_DBSYS1_GROWMAX_SPIN);
    BindReal(IDC_DBSYS1_GROWSCOUT, &s.m_dGrowthScoutRate, 0, 100, IDC_DBSYS1_GROWSCOUT_SPIN, 0.001);
    BindCheck(IDC_DBSYS1_GROWCAP, &s.m_bGrowthScoutCapped);
    BindInt(IDC_DBSYS1_SENSEMIN, &s.m_nSenseTotalMin, 0, 1000, IDC_DBSYS1_SENSEMIN_SPIN);
    BindInt(IDC_DBSYS1_SENSEMAX, &s.m_nSenseTotalMax, 0, 1000, IDC_DBSYS1_SENSEMAX_SPIN);
    BindReal(IDC_DBSYS1_SENSESCOUT, &s.m_dSenseScoutRate, 0, 100, IDC_DBSYS1_SENSESCOUT_SPIN, 0.001);
    BindCheck(IDC_DBSYS1_SENSECAP, &s.m_bSenseScoutCapped);
    BindCheck(IDC_DBSYS1_SCOUT, &s.m_bScoutPower);
    BindPartyValueCombo(IDC_DBSYS1_SCOUTVALUE, &s.m_nScoutPowerValue);
    // The lower bound of 1 keeps a unit of 0 from being entered.
    BindInt(IDC_DBSYS1_GROWUNIT, &s.m_nGrowthUnit, 1, 9999, IDC_DBSYS1_GROWUNIT_SPIN);
    BindInt(IDC_DBSYS1_SENSEUNIT, &s.m_nSenseUnit, 1, 9999, IDC_DBSYS1_SENSEUNIT_SPIN);
    for (int i = 0; i < SYSTEM_STAT_COUNT; ++i)
        BindReal(SYS1_RATE_IDS[i], &s.m_adStatRate[i], 0, 99.9, SYS1_RATE_SPIN_IDS[i], 0.1);
    BindCheck(IDC_DBSYS1_CHANGE, &s.m_bRandomChange);
    BindInt(IDC_DBSYS1_CHANGEAMOUNT, &s.m_nRandomChangeAmount, 1, 9999, IDC_DBSYS1_CHANGEAMOUNT_SPIN);
    BindInt(IDC_DBSYS1_CHANGECOUNT, &s.m_nRandomChangeCount, 1, 99, IDC_DBSYS1_CHANGECOUNT_SPIN);
    BindInt(IDC_DBSYS1_TIMEMIN, &s.m_nGrowthTimeMin, -10, 10, IDC_DBSYS1_TIMEMIN_SPIN);
    BindInt(IDC_DBSYS1_TIMEMAX, &s.m_nGrowthTimeMax, -10, 10, IDC_DBSYS1_TIMEMAX_SPIN);
}

DLG_DBSYSTEM::~DLG_DBSYSTEM()
{
    // If another page has registered itself since, its pointer is left alone.
    if (lpDbSystemPage == this)
        lpDbSystemPage = nullptr;
}

void DLG_DBSYSTEM::UpdateEnabled()
{
    // Without a window there are no check boxes to read.
    if (!m_hWnd)
        return;
    // Both lookups are used without a null test, so the constructor must go on binding these two
    // ids. The state read is the one on screen, not the stored one.
    const int bScout = FindCtrlById(m_vCheck, IDC_DBSYS1_SCOUT)->GetCheck() == BST_CHECKED;
    const int bChange = FindCtrlById(m_vCheck, IDC_DBSYS1_CHANGE)->GetCheck() == BST_CHECKED;
    EnableCtrlById(m_vCombo, IDC_DBSYS1_SCOUTVALUE, bScout);
    EnableCtrlById(m_vEditVal, IDC_DBSYS1_CHANGEAMOUNT, bChange);
    EnableCtrlById(m_vEditVal, IDC_DBSYS1_CHANGECOUNT, bChange);
}
