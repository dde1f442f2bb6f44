// Page 0 of the database sheet, the classes DLG_DBCLASS: bound fields, the recoloured preview, the normal attack, the sense, resistance and slot lists with the sense dialog DLG_SENSE and the organisation-slot dialog DLG_ORGSLOT; it runs the sheet's Apply.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "editor/database/DbPage.h"
#include "model/Class.h"
#include "model/Skill.h"

class PROP_DATABASE;

// Row texts of the class's sub-lists. Indices that point past the skill
// lists, their categories or the attributes read as empty names.
// Row i of the sense list: "<list name> - " then "<category><value> " per value.
void FormatClassSenseRow(std::string& strText, int32_t nIndex, const VECTOR_CLASS<int32_t>& vSense);
// Row i of the resistance list: "<attribute name> <percent>".
void FormatClassResistRow(std::string& strText, int32_t nIndex, const int32_t& nRate);
// Row i of the slot list: "<list name> - " then per slot "無制限 " or the
// names of its categories followed by a blank.
void FormatClassSlotRow(std::string& strText, int32_t nIndex, const cOrgSlotList& slots);
// The class list's row: its name.
void FormatClassRow(std::string& strText, int32_t nIndex, const cClass& rec);
// A slot condition naming a category that skill list i does not have gets
// category 0, as the slot rows show it. Returns the number of conditions changed.
int FixClassSlotCategories(cClass& rec);

// The number dialog of the resistance and sense edits. Tests put their own
// answer in; null restores the dialog. Returns the previous one.
typedef DBPAGE_NUMBER_ASKER DBCLASS_NUMBER_ASKER;
DBCLASS_NUMBER_ASKER SetDbClassNumberAsker(DBCLASS_NUMBER_ASKER pfnAsker);

// Row j of the sense dialog: "<category j> <value>".
void FormatSenseRow(std::string& strText, int32_t nIndex, const int32_t& nSense);
// A slot of the organisation-slot dialog: "無制限", or its categories' names
// each followed by a blank.
void FormatOrgSlotRow(std::string& strText, int32_t nIndex, const cSlot& slot);

// The sense values of a class for one skill list, edited on a copy that
// reaches the class only on OK.
class DLG_SENSE : public DLG_CLASS
{
public:
    DLG_SENSE(WORD wTemplateId, DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList, WND_CLASS* lpAnchor, int bCentre,
              int nList, VECTOR_CLASS<int32_t>* lpSense);
    ~DLG_SENSE() override;

    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    // The number dialog on the current value: 1 when it changed.
    int EditValue();

    int32_t m_nList;  // the skill list whose categories the rows name
    VECTOR_CLASS<int32_t> m_vecSense;  // the list's working copy
    CTRL_LIST_CLASS<int32_t> m_List;
    int32_t m_bInitialised = 0;
};
extern DLG_SENSE* lpSenseDlg;

// The organisation slots of a class for one skill list, edited on a copy
// (slot-dialog edits included) that reaches the class only on OK.
class DLG_ORGSLOT : public DLG_CLASS
{
public:
    DLG_ORGSLOT(WORD wTemplateId, DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList, WND_CLASS* lpAnchor, int bCentre,
                int nList, cOrgSlotList* lpSlots);
    ~DLG_ORGSLOT() override;

    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    // The slot list and its buttons while "このクラス独自のスロットを使用" is ticked.
    void UpdateEnable();
    // The slot dialog on the current slot: 1 on OK.
    int EditSlot();

    int32_t m_nList;
    cOrgSlotList* m_lpSlots;
    cOrgSlotList m_Work;               // the switch's copy
    VECTOR_CLASS<cSlot> m_vecSlot;     // the list's working copy
    CTRL_LIST_CLASS<cSlot> m_List;
    VECTOR_CLASS<CTRL_CHECK_CLASS<int>> m_vCheck;
    VECTOR_CLASS<CTRL_BUTTON_CLASS> m_vButton;
    int32_t m_bInitialised = 0;

private:
    // The categories of the skill list the dialog edits (none past the table).
    const VECTOR_CLASS<cCateg>& Categs() const;
    // The slot rows, after conditions past the categories became category 0.
    void RebuildRows();
};
extern DLG_ORGSLOT* lpOrgSlotDlg;

class DLG_DBCLASS : public DLG_DBRECORDPAGE<cClass>
{
public:
    DLG_DBCLASS(WORD wTemplateId, DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList);
    ~DLG_DBCLASS() override;

    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    // The sheet's tick while this page is shown: the preview again.
    void OnPaint() override;
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    void OnSetActive() override;

    // The items of the normal-attack combos: the skill lists, and the skills
    // of the skill list the edit record names.
    void BuildSkillItems();
    // The normal-attack combos are off while "no normal attack" is ticked.
    void UpdateNormalAttackControls();
    // Recolours the preview only when the graphic or a shift changed.
    void UpdatePreview();
    // The recoloured cell onto picture 1070.
    void DrawPreview();

    // How often the recolouring ran (the preview cache missed).
    int GetRecolourCount() const { return m_nRecolourCount; }

    CTRL_LIST_CLASS<VECTOR_CLASS<int32_t>> m_SenseList;
    CTRL_LIST_CLASS<int32_t> m_ResistList;
    CTRL_LIST_CLASS<cOrgSlotList> m_SlotList;
    VECTOR_CLASS<CTRL_SLIDER_CLASS<short>> m_vSlider;
    DLG_CLASS* m_lpSenseDlg = nullptr;    // open sense dialog, none while closed
    DLG_CLASS* m_lpOrgSlotDlg = nullptr;  // open slot dialog, none while closed
    int32_t m_nPreviewGraphic = -1;       // the preview cache: what was last recoloured
    int32_t m_nPreviewHue = 0;
    int32_t m_nPreviewSaturation = 0;
    int32_t m_nPreviewValue = 0;
    CTRL_STRINGS m_vListItems;   // combo 1517
    CTRL_STRINGS m_vSkillItems;  // combo 1518

protected:
    void OnReloaded() override;

private:
    void SetupControls();
    void SetupSubLists();
    // Rebuilds the sub-lists' rows after the edit record changed.
    void ReloadForRecord();
    // The skill combo's items follow the skill list the edit record names.
    void RefillSkillCombo();
    void EditResistance();
    // The sense (slot) dialog on the current row of its list: 1 on OK.
    int EditSense();
    int EditOrgSlot();
    PROP_DATABASE* Sheet() const;

    int32_t m_nRecolourCount = 0;
};
extern DLG_DBCLASS* lpDbClassPage;
