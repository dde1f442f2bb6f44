// Item texts of the combo boxes that choose a skill list and skill, a symbol, a party value or a background; names in row texts.
#include "editor/stage/ItemBuilders.h"

#include <string>

#include "editor/ui/Dlg.h"
#include "editor/ui/NameList.h"
#include "editor/stage/CellDraw.h"
#include "foundation/Log.h"
#include "model/EditorPictures.h"
#include "model/Labels.h"
#include "model/Skill.h"
#include "model/UnitRules.h"

namespace {

// A list number outside the table names no list (FindSkillList gives null):
// nothing to list, and no checked access that would end the editor over a
// stale combo value.
int SkillCount(int nList)
{
    const cSkillList* lpList = FindSkillList(nList);
    return lpList ? static_cast<int>(lpList->m_vecSkill.size()) : 0;
}

// The combo when the dialog is initialised (it has its window and the combo is bound), else none.
CTRL_COMBO_CLASS<int>* BoundCombo(DLG_CLASS* lpDlg, COMBO_CTRLS* lpCombos, WORD wId)
{
    if (!lpDlg || !lpDlg->m_hWnd || !lpCombos)
        return nullptr;
    CTRL_COMBO_CLASS<int>* lpCombo = FindCtrlById(*lpCombos, wId);
    return lpCombo && lpCombo->m_hWnd ? lpCombo : nullptr;
}

// A skill chosen past the end of the list (after the list changed) falls back to the first item.
void KeepSkillInList(CTRL_COMBO_CLASS<int>* lpSkillCombo, int nList)
{
    if (lpSkillCombo && lpSkillCombo->GetCurValue() >= SkillCount(nList))
        lpSkillCombo->SetCurSel(0);
}

} // namespace

void BuildSkillItems(CTRL_STRINGS* lpItems, int nList)
{
    if (!lpItems)
        return;
    lpItems->clear();
    const cSkillList* lpList = FindSkillList(nList);
    if (!lpList)
        return;
    for (size_t i = 1; i < lpList->m_vecSkill.size(); ++i) {
        const cSkill& skill = lpList->m_vecSkill[i];
        const int nCateg = skill.m_nCateg;
        const bool bCategKnown = nCateg >= 0 && static_cast<size_t>(nCateg) < lpList->m_vecCateg.size();
        std::string strText = bCategKnown ? lpList->m_vecCateg[static_cast<size_t>(nCateg)].m_szName : std::string();
        strText += "-";
        strText += skill.m_szName;
        lpItems->push_back(MakeNumberedName(static_cast<int>(i), strText, 1, 3));
    }
}

int FillSkillCombo(CTRL_STRINGS* lpItems, DLG_CLASS* lpDlg, COMBO_CTRLS* lpCombos, WORD wListId, WORD wSkillId)
{
    CTRL_COMBO_CLASS<int>* lpListCombo = BoundCombo(lpDlg, lpCombos, wListId);
    CTRL_COMBO_CLASS<int>* lpSkillCombo = BoundCombo(lpDlg, lpCombos, wSkillId);
    const int nList = lpListCombo ? lpListCombo->GetCurValue() : 0;
    KeepSkillInList(lpSkillCombo, nList);
    BuildSkillItems(lpItems, nList);
    if (lpSkillCombo && lpItems)
        lpSkillCombo->SetItems(lpItems, lpSkillCombo->m_lpMap);
    return nList;
}

void BuildSkillListAndSkillItems(CTRL_STRINGS* lpListNames, CTRL_STRINGS* lpSkillItems, int nList, DLG_CLASS* lpDlg,
                                 COMBO_CTRLS* lpCombos, WORD wSkillId)
{
    MakeNumberedNames(lpListNames, &SkillListTable, nullptr, 0, 1, 2, 1);
    KeepSkillInList(BoundCombo(lpDlg, lpCombos, wSkillId), nList);
    BuildSkillItems(lpSkillItems, nList);
}

int BuildSymbolNumberItems(CTRL_STRINGS* lpItems)
{
    const cDibSurface& symbols = EditorPicture[EPIC_SYMBOL];
    const int nCount = symbols.IsEmpty() ? 0 : (symbols.GetWidth() / SYMBOL_CELL) * (symbols.GetHeight() / SYMBOL_CELL);
    if (lpItems) {
        lpItems->clear();
        for (int i = 0; i < nCount; ++i)
            lpItems->push_back(std::to_string(i));
    }
    return nCount;
}

void MakeLabelItems(CTRL_STRINGS& vItems, const std::string* lpLabels)
{
    vItems.clear();
    for (int i = 0; i < CountLabels(lpLabels); ++i)
        vItems.push_back(lpLabels[i]);
}

void BuildPartyValueItems(CTRL_STRINGS* lpDest, const VECTOR_CLASS<cPtVal>* lpTable)
{
    MakeNumberedNames(lpDest, lpTable);
}

void BuildBackItemTexts(CTRL_STRINGS* lpDest, const VECTOR_CLASS<cEdBack>* lpTable, const char* szFirst,
                        int nFirstIndex, int bNumbered, int nWidth, int nBase)
{
    MakeNumberedNames(lpDest, lpTable, szFirst, nFirstIndex, bNumbered, nWidth, nBase);
}

std::string OutOfTableMark(int32_t nIndex)
{
    std::string str;
    return FormatString(str, "【範囲外 %d】", static_cast<int>(nIndex));
}

std::string SkillNameOrMark(int32_t nList, int32_t nSkill)
{
    if (nList < 0 || static_cast<size_t>(nList) >= SkillListTable.size())
        return OutOfTableMark(nList);
    return RecordNameOrMark(SkillListTable[static_cast<size_t>(nList)].m_vecSkill, nSkill);
}
