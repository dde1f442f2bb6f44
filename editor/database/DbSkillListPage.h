// Page 3 of the database sheet, the skill lists DLG_DBSKILLLIST: the list's options, menu words, question words and scenes, its categories and slots with their lists, and the rules that keep a cleared list whole.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "editor/database/DbPage.h"
#include "model/Skill.h"

class PROP_DBSKILL;

// A cleared skill list ("ｸﾘｱ", Delete, "データのクリア"): every number 0 and
// every text empty, as the record's field list resets it, but it keeps its
// fixed entries (menu commands, question words, scene flags; texts empty,
// flags 0) and one emptied category, so that no control, row text or later
// page reads past a vector. A new list (append, count) is a constructed one.
template <>
struct LIST_RECORD_RESET<cSkillList>
{
    static void Reset(cSkillList& rec);
};

// A cleared category is the field list's reset (rate 0.0); a new one
// (append, count) is a constructed one (rate 1.0).
template <>
struct LIST_RECORD_RESET<cCateg>
{
    static void Reset(cCateg& rec);
};

// The fixed entries every skill list has, which the page's controls stand for.
constexpr int SKILLLIST_CMD_NUM = 7;    // menu commands
constexpr int SKILLLIST_WORD_NUM = 2;   // words of each of the three questions

// Grows the fixed entries of a list that holds fewer (a cleared list, a
// short file) with empty, disabled entries; never removes any.
void FitSkillListEntries(cSkillList& rec);

// The row of a slot: "無制限" when it accepts every category, else the name
// of each condition's category followed by a blank. A condition naming a
// category past vCateg reads as category 0 (empty without categories).
void FormatSlotConditions(std::string& strText, const cSlot& slot, const VECTOR_CLASS<cCateg>& vCateg);
// Conditions of the slots that do not accept every category and name a
// category past nCategs become category 0, as their rows show them.
// Returns the number of conditions changed.
int FixSlotCategories(VECTOR_CLASS<cSlot>& vSlot, int nCategs);

// Row texts of the page's three lists (the slot row reads the categories of
// the live page's edit record).
void FormatSkillListRow(std::string& strText, int32_t nIndex, const cSkillList& rec);
void FormatCategRow(std::string& strText, int32_t nIndex, const cCateg& categ);
void FormatSkillSlotRow(std::string& strText, int32_t nIndex, const cSlot& slot);

// Whether slot type n enables the slot list and its buttons: 1 for type 0,
// 0 for types 1 and 2, -1 (leave them) for anything else.
int SlotControlsEnabledFor(int nSlotType);

class DLG_DBSKILLLIST : public DLG_DBRECORDPAGE<cSkillList>
{
public:
    DLG_DBSKILLLIST(WORD wTemplateId, DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList);
    ~DLG_DBSKILLLIST() override;

    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    void OnSetActive() override;

    // Enables the controls that depend on a check box or the slot type, as
    // the controls show them (not the record).
    void UpdateEnables();
    // Opens the category (slot) dialog on the current row: 1 on OK.
    int EditCateg();
    int EditSlot();

    CTRL_LIST_CLASS<cCateg> m_CategList;
    CTRL_LIST_CLASS<cSlot> m_SlotList;
    CTRL_STRINGS m_vSlotTypeItems;  // combo 1388
    CTRL_STRINGS m_vTradeItems;     // combo 1390
    PROP_DBSKILL* m_lpSkillSheet = nullptr;  // the skill sheet while it is open

private:
    void SetupControls();
    // The controls of the fixed entries point into the edit record's
    // vectors: after the edit record changed they point there again.
    void BindFixedEntries();
    // The edit record changed: every control but the skill-list list again.
    void ReloadForRecord();
    // The slot rows after the categories or the slots changed, with the
    // category fix-up written into the edit record.
    void RebuildSlotRows();
    // The edit record into the working copy.
    void ApplyEdit();
    // Each list's own commands; 1 when it changed its data.
    int RunCategCommand(WORD wId, WORD wCode);
    int RunSlotCommand(WORD wId, WORD wCode);
};
extern DLG_DBSKILLLIST* lpDbSkillListPage;
