// System page 2 of the database sheet: the bound fields of the enemies' class correction, experience, money and turn rules.
#include "editor/database/DbSystem2Page.h"

#include <new>

#include "model/System.h"
#include "resources/generated/ids_db_system2.h"

// Binds the controls of the page to the global System record and leaves loading, range checks and
// storing to the bindings and the base page. All the work is done once, in the constructor. No
// control here depends on another, so there is no update step to run after a command. The global
// pointer follows the life of the page object.
DLG_DBSYSTEM_2* lpDbSystem2Page = nullptr;

namespace {

// The enemies' class correction, in the order HP, SP, 攻撃, 守備, 魔力, 抵抗, 技能, 反応, 敏捷.
const WORD SYS2_RATE_IDS[SYSTEM_STAT_COUNT] = {IDC_DBSYS2_RATE1, IDC_DBSYS2_RATE2, IDC_DBSYS2_RATE3,
                                          IDC_DBSYS2_RATE4, IDC_DBSYS2_RATE5, IDC_DBSYS2_RATE6,
                                          IDC_DBSYS2_RATE7, IDC_DBSYS2_RATE8, IDC_DBSYS2_RATE9};
// Matched by index with SYS2_RATE_IDS; a stat moved in one array has to move in the other and in
// m_anEnemyClassRate.
const WORD SYS2_RATE_SPIN_IDS[SYSTEM_STAT_COUNT] = {
    IDC_DBSYS2_RATE1_SPIN, IDC_DBSYS2_RATE2_SPIN, IDC_DBSYS2_RATE3_SPIN, IDC_DBSYS2_RATE4_SPIN, IDC_DBSYS2_RATE5_SPIN,
    IDC_DBSYS2_RATE6_SPIN, IDC_DBSYS2_RATE7_SPIN, IDC_DBSYS2_RATE8_SPIN, IDC_DBSYS2_RATE9_SPIN};

// Shared ceiling of the six cost and price fields, base amounts and per-level amounts alike.
constexpr int MONEY_MAX = 999999;

}  // namespace

DLG_DBPAGE* MakeDbSystem2Page(DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList)
{
    // Null on a failed allocation; nothing is thrown, so the caller tests the pointer.
    return new (std::nothrow) DLG_DBSYSTEM_2(IDD_DB_SYSTEM2, lpParent, lpWndList);
}

DLG_DBSYSTEM_2::DLG_DBSYSTEM_2(WORD wTemplateId, DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList)
    : DLG_DBSYSTEMPAGE(wTemplateId, lpParent, lpWndList)
{
    lpDbSystem2Page = this;
    // The procedure is instantiated on the address of the global pointer, not on this object,
    // which is why the pointer is set in the constructor and why one page of this class is served
    // at a time.
    m_lpfnStaticProc = &DlgStaticProc<DLG_DBSYSTEM_2, &lpDbSystem2Page>;
    // Has to stay a reference, because the bindings keep addresses of its fields after the
    // constructor returns.
    cSystem& s = System;
    for (int i = 0; i < SYSTEM_STAT_COUNT; ++i)
        BindInt(SYS2_RATE_IDS[i], &s.m_anEnemyClassRate[i], 0, 999, SYS2_RATE_SPIN_IDS[i]);
    BindInt(IDC_DBSYS2_EXPBASE, &s.m_nExpBase, 0, 1000, IDC_DBSYS2_EXPBASE_SPIN);
    BindReal(IDC_DBSYS2_EXPLEVEL, &s.m_dExpLevelRate, 0, 100, IDC_DBSYS2_EXPLEVEL_SPIN, 0.1);
    // The one field of this page that may go below zero, so a difficulty can also lower the
    // experience.
    BindReal(IDC_DBSYS2_EXPDIFF, &s.m_dExpDifficultyRate, -100, 100, IDC_DBSYS2_EXPDIFF_SPIN, 0.1);
    BindReal(IDC_DBSYS2_EXPFINISH, &s.m_dExpFinishRate, 0, 100, IDC_DBSYS2_EXPFINISH_SPIN, 0.1);
    BindInt(IDC_DBSYS2_EXPMIN, &s.m_nExpMin, 0, 9999, IDC_DBSYS2_EXPMIN_SPIN);
    BindInt(IDC_DBSYS2_EXPMAX, &s.m_nExpMax, 0, 9999, IDC_DBSYS2_EXPMAX_SPIN);
    BindPartyValueCombo(IDC_DBSYS2_MONEY, &s.m_nMoneyValue);
    BindInt(IDC_DBSYS2_HIRE, &s.m_nScoutCost, 0, MONEY_MAX, IDC_DBSYS2_HIRE_SPIN);
    BindInt(IDC_DBSYS2_HIRELV, &s.m_nScoutCostPerLevel, 0, MONEY_MAX, IDC_DBSYS2_HIRELV_SPIN);
    BindPartyValueCombo(IDC_DBSYS2_HIREVALUE, &s.m_nScoutValue);
    BindInt(IDC_DBSYS2_REVIVE, &s.m_nReviveCost, 0, MONEY_MAX, IDC_DBSYS2_REVIVE_SPIN);
    BindInt(IDC_DBSYS2_REVIVELV, &s.m_nReviveCostPerLevel, 0, MONEY_MAX, IDC_DBSYS2_REVIVELV_SPIN);
    BindPartyValueCombo(IDC_DBSYS2_REVIVEVALUE, &s.m_nReviveValue);
    BindInt(IDC_DBSYS2_RELEASE, &s.m_nReleasePrice, 0, MONEY_MAX, IDC_DBSYS2_RELEASE_SPIN);
    BindInt(IDC_DBSYS2_RELEASELV, &s.m_nReleasePricePerLevel, 0, MONEY_MAX, IDC_DBSYS2_RELEASELV_SPIN);
    BindPartyValueCombo(IDC_DBSYS2_RELEASEVALUE, &s.m_nReleaseValue);
    BindInt(IDC_DBSYS2_SKILLSELL, &s.m_nSkillSellRate, 0, 999, IDC_DBSYS2_SKILLSELL_SPIN);
    BindCheck(IDC_DBSYS2_ACTAGAIN, &s.m_bActAgainOnDefeat);
    BindCheck(IDC_DBSYS2_AUTOEND, &s.m_bAutoTurnEnd);
    BindCheck(IDC_DBSYS2_REVIVECLEAR, &s.m_bReviveAfterClear);
}

DLG_DBSYSTEM_2::~DLG_DBSYSTEM_2()
{
    // Clears the pointer only while it still names this object, so a page made later stays
    // registered.
    if (lpDbSystem2Page == this)
        lpDbSystem2Page = nullptr;
}
