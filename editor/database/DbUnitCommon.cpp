// What the ally and enemy pages share: bound unit fields, item lists, safe skill names, row texts and the record-dialog runner.
#include "editor/database/DbUnitCommon.h"

#include "editor/database/DbSheet.h"
#include "editor/stage/App.h"
#include "editor/stage/ItemBuilders.h"
#include "editor/ui/NameList.h"
#include "foundation/Log.h"
#include "model/Class.h"
#include "model/Labels.h"
#include "model/Skill.h"
#include "model/UnitRules.h"
#include "resources/generated/ids_db_friend.h"

// Supplies the unit pages with value edits, combo items, row texts and a replaceable way to run
// record dialogs. The id tables run parallel to the parameter arrays of cChara, so index k names
// the same parameter in the edit, its spin control and the record. The row formatters look up
// skills and labels through helpers that return empty text for a missing entry, so a row can still
// be built when its reference is stale. Dialogs go through s_pfnRunner, which is modal until
// another runner is installed.
const WORD DBUNIT_INIT_IDS[cChara::PARAM_NUM] = {IDC_DBUNIT_INIT1, IDC_DBUNIT_INIT2, IDC_DBUNIT_INIT3,
                                                IDC_DBUNIT_INIT4, IDC_DBUNIT_INIT5, IDC_DBUNIT_INIT6,
                                                IDC_DBUNIT_INIT7, IDC_DBUNIT_INIT8, IDC_DBUNIT_INIT9};
const WORD DBUNIT_INIT_SPIN_IDS[cChara::PARAM_NUM] = {
    IDC_DBUNIT_INIT1_SPIN, IDC_DBUNIT_INIT2_SPIN, IDC_DBUNIT_INIT3_SPIN, IDC_DBUNIT_INIT4_SPIN, IDC_DBUNIT_INIT5_SPIN,
    IDC_DBUNIT_INIT6_SPIN, IDC_DBUNIT_INIT7_SPIN, IDC_DBUNIT_INIT8_SPIN, IDC_DBUNIT_INIT9_SPIN};
const WORD DBUNIT_FINAL_IDS[cChara::PARAM_NUM] = {IDC_DBUNIT_FINAL1, IDC_DBUNIT_FINAL2, IDC_DBUNIT_FINAL3,
                                                 IDC_DBUNIT_FINAL4, IDC_DBUNIT_FINAL5, IDC_DBUNIT_FINAL6,
                                                 IDC_DBUNIT_FINAL7, IDC_DBUNIT_FINAL8, IDC_DBUNIT_FINAL9};
const WORD DBUNIT_FINAL_SPIN_IDS[cChara::PARAM_NUM] = {
    IDC_DBUNIT_FINAL1_SPIN, IDC_DBUNIT_FINAL2_SPIN, IDC_DBUNIT_FINAL3_SPIN, IDC_DBUNIT_FINAL4_SPIN,
    IDC_DBUNIT_FINAL5_SPIN, IDC_DBUNIT_FINAL6_SPIN, IDC_DBUNIT_FINAL7_SPIN, IDC_DBUNIT_FINAL8_SPIN,
    IDC_DBUNIT_FINAL9_SPIN};

namespace {

constexpr int UNIT_LEVEL_MAX = 99;
constexpr int GROWTH_TIME_LIMIT = 10;
constexpr int PARAM_VALUE_MAX = 999999;

INT_PTR RunModal(DLG_CLASS* lpDlg) { return lpDlg->DoModal(0); }
DBUNIT_DIALOG_RUNNER s_pfnRunner = &RunModal;

}  // namespace

// The edits keep pointers into rec, so rec must outlive them and stay at the same address.
void AddUnitValueEdits(VECTOR_CLASS<CTRL_EDITVAL_CLASS<int>>& vEdits, cChara& rec, WORD wGrowthId,
                       WORD wGrowthSpinId)
{
    const size_t nFirst = vEdits.size();
    // Grows the vector once for level, growth, and both parameter groups: with nine parameters, 2
    // + 2 * 9 = 20 new edits. Edits already present keep their places, and n fills the new ones
    // from nFirst on.
    vEdits.resize(nFirst + 2 + 2 * cChara::PARAM_NUM);
    size_t n = nFirst;
    vEdits[n++].m_Setup = {IDC_DBUNIT_LEVEL, &rec.m_nLevel, 1, UNIT_LEVEL_MAX, IDC_DBUNIT_LEVEL_SPIN, 1};
    vEdits[n++].m_Setup = {wGrowthId, &rec.m_nGrowthTime, -GROWTH_TIME_LIMIT, GROWTH_TIME_LIMIT, wGrowthSpinId, 1};
    for (int k = 0; k < cChara::PARAM_NUM; ++k)
        vEdits[n++].m_Setup = {DBUNIT_INIT_IDS[k], &rec.m_anInitParam[k], 0, PARAM_VALUE_MAX, DBUNIT_INIT_SPIN_IDS[k], 1};
    for (int k = 0; k < cChara::PARAM_NUM; ++k)
        vEdits[n++].m_Setup = {DBUNIT_FINAL_IDS[k], &rec.m_anFinalParam[k], 0, PARAM_VALUE_MAX,
                               DBUNIT_FINAL_SPIN_IDS[k], 1};
}

void BuildUnitClassItems(CTRL_STRINGS* lpItems)
{
    MakeNumberedNames(lpItems, &ClassTable);
}

void BuildRandomNameItems(CTRL_STRINGS* lpItems)
{
    if (!lpItems)
        return;
    lpItems->clear();
    for (const std::string& str : RandomNameSets)
        lpItems->push_back(str);
}

std::string SkillNameOf(int32_t nList, int32_t nSkill)
{
    const cSkill* lpSkill = FindSkill(nList, nSkill);
    return lpSkill ? lpSkill->m_szName : std::string();
}

std::string SkillCategNameOf(int32_t nList, int32_t nSkill)
{
    const cSkill* lpSkill = FindSkill(nList, nSkill);
    const cSkillList* lpList = FindSkillList(nList);
    // The category number is an index into this list's categories: with three of them, 0 to 2
    // pass, while -1 and 3 give an empty name.
    if (!lpSkill || !lpList || lpSkill->m_nCateg < 0 ||
        lpSkill->m_nCateg >= static_cast<int32_t>(lpList->m_vecCateg.size()))
        return std::string();
    return lpList->m_vecCateg[static_cast<size_t>(lpSkill->m_nCateg)].m_szName;
}

void FormatLearnSkillRow(std::string& strText, int32_t, const cLearnSkill& learn)
{
    // A level 5 entry whose skill is gone reads "LV5 -", as both names come back empty.
    FormatString(strText, "LV%d %s-%s", learn.m_nLevel, SkillCategNameOf(learn.m_nSkillList, learn.m_nSkill).c_str(),
                 SkillNameOf(learn.m_nSkillList, learn.m_nSkill).c_str());
}

void FormatBattleAIRow(std::string& strText, int32_t, const cBattleAI& ai)
{
    const std::string strCateg = SkillCategNameOf(ai.m_nSkillList, ai.m_nSkill);
    const std::string strSkill = SkillNameOf(ai.m_nSkillList, ai.m_nSkill);
    switch (ai.m_nAction) {
    case BATTLEAI_ACTION_ATTACK:
        FormatString(strText, "攻撃 (優先%d-%d)", ai.m_nPriorityLevel, ai.m_nPriorityValue);
        break;
    case BATTLEAI_ACTION_SKILL:
        FormatString(strText, "スキル %s-%s (優先%d-%d)", strCateg.c_str(), strSkill.c_str(), ai.m_nPriorityLevel,
                     ai.m_nPriorityValue);
        break;
    case BATTLEAI_ACTION_QUICK:
        FormatString(strText, "クイック %s-%s (優先%d-%d)", strCateg.c_str(), strSkill.c_str(), ai.m_nPriorityLevel,
                     ai.m_nPriorityValue);
        break;
    // strText may still hold another row's text, so an unknown action clears it.
    default:
        strText.clear();
        break;
    }
}

namespace {

// Label i of a table that ends with an empty text; empty past its end.
const std::string& LabelAt(const std::string* lpLabels, int nCount, int32_t i)
{
    // Static because the function returns a reference, which must stay valid after the call.
    static const std::string strNone;
    return i >= 0 && i < nCount ? lpLabels[i] : strNone;
}

// N is deduced from the array and counts the closing empty text: a table of four strings has
// labels 0 to 2, and index 3 yields strNone.
template <size_t N>
const std::string& LabelOf(const std::string (&labels)[N], int32_t i)
{
    // The closing empty text is not a label.
    return LabelAt(labels, static_cast<int>(N) - 1, i);
}

}  // namespace

void FormatBattleAICondRow(std::string& strText, int32_t, const cBattleAICond& cond)
{
    // The full-width "％" is ordinary text to the formatter, unlike "%", so it needs no doubling.
    // Both formats take the same four arguments in the same order.
    FormatString(strText, cond.m_bPercent ? "%s の %s が %d％ %s" : "%s の %s が %d %s",
                 LabelOf(BattleAISideLabels, cond.m_nSubject).c_str(),
                 LabelOf(BattleAICondItemLabels, cond.m_nParam).c_str(), cond.m_nValue,
                 LabelOf(CompareOpLabels, cond.m_nOperator).c_str());
}

void BuildLabelItems(CTRL_STRINGS* lpItems, const std::string* lpLabels)
{
    if (lpItems)
        MakeLabelItems(*lpItems, lpLabels);
}

DBUNIT_DIALOG_RUNNER SetDbUnitDialogRunner(DBUNIT_DIALOG_RUNNER pfnRunner)
{
    DBUNIT_DIALOG_RUNNER pfnOld = s_pfnRunner;
    // Null is replaced by RunModal, so s_pfnRunner can be called without a check. The returned
    // runner lets a caller put the previous one back.
    s_pfnRunner = pfnRunner ? pfnRunner : &RunModal;
    return pfnOld;
}

int RunDbUnitDialogOnce(DLG_CLASS* lpDlg)
{
    // Any result other than IDOK, including Cancel or an error code, counts as 0.
    return s_pfnRunner(lpDlg) == IDOK ? 1 : 0;
}

