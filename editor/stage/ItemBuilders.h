// Item texts of the combo boxes that choose a skill list and skill, a symbol, a party value or a background; names in row texts.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "editor/ui/Ctrl.h"
#include "foundation/Containers.h"
#include "model/Database.h"
#include "model/Media.h"

class DLG_CLASS;

typedef VECTOR_CLASS<CTRL_COMBO_CLASS<int>> COMBO_CTRLS;

// The items of skill list nList (of SkillListTable): "%s %s-%s" of the skill
// number (three digits), its category's name and its name, for skills 1 to
// count - 1 (skill 0, the empty skill, is not listed). A list number outside
// the table, or a list with skill 0 alone, gives no items.
void BuildSkillItems(CTRL_STRINGS* lpItems, int nList);

// Refills the skill items for the list chosen in combo wListId (list 0 while
// the dialog is not initialised). Once the dialog is initialised, a skill
// combo wSkillId whose value is not below the list's skill count moves to its
// first item, and the items are loaded into it. Returns the list number.
// A dialog counts as initialised once it has its window and the combos are
// bound to their items.
int FillSkillCombo(CTRL_STRINGS* lpItems, DLG_CLASS* lpDlg, COMBO_CTRLS* lpCombos, WORD wListId, WORD wSkillId);

// The numbered names of every skill list ("01 name" from list 0, numbered
// from 1) into lpListNames; the same move of the skill combo as above; the
// skill items of list nList into lpSkillItems (not loaded into the combo).
void BuildSkillListAndSkillItems(CTRL_STRINGS* lpListNames, CTRL_STRINGS* lpSkillItems, int nList, DLG_CLASS* lpDlg,
                                 COMBO_CTRLS* lpCombos, WORD wSkillId);

// "0" to "n - 1" for the n = (width / 16) x (height / 16) cells of the symbol
// picture (none when it is not loaded). Returns n.
int BuildSymbolNumberItems(CTRL_STRINGS* lpItems);

// The texts of a label table up to its empty end marker, as combo items.
void MakeLabelItems(CTRL_STRINGS& vItems, const std::string* lpLabels);

// One item per party value 1 .. count - 1: "%s %s" of its three-digit number and its name.
void BuildPartyValueItems(CTRL_STRINGS* lpDest, const VECTOR_CLASS<cPtVal>* lpTable = &Database.m_vecPtVal);

// Numbered names of the battle backgrounds, as MakeNumberedNames does them:
// from nFirstIndex on, numbered nBase + index to nWidth digits when
// bNumbered, szFirst (when given) in place of the first item.
void BuildBackItemTexts(CTRL_STRINGS* lpDest, const VECTOR_CLASS<cEdBack>* lpTable, const char* szFirst,
                        int nFirstIndex, int bNumbered, int nWidth, int nBase);

// ---------------------------------------------------------------------------
// Names in row texts. A row never ends the editor: a reference outside its
// table (a no-selection -1, or a table shrunk since) shows a marked text.
// ---------------------------------------------------------------------------

// "【範囲外 n】".
std::string OutOfTableMark(int32_t nIndex);
// The name of record nIndex of a table, or the marked text.
template <class T>
std::string RecordNameOrMark(const VECTOR_CLASS<T>& table, int32_t nIndex)
{
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= table.size())
        return OutOfTableMark(nIndex);
    return table[static_cast<size_t>(nIndex)].m_szName;
}
// The name of skill nSkill of skill list nList, or the marked text of the
// first reference outside its table.
std::string SkillNameOrMark(int32_t nList, int32_t nSkill);
