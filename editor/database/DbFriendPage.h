// Page 1 of the database sheet, the allies DLG_DBFRIEND: bound fields, learned skills with their dialog DLG_LEARNSKILL, control states and the stat preview.
#pragma once

#include <windows.h>

#include <cstdint>

#include "editor/database/DbPage.h"
#include "editor/database/DbSystemPage.h"
#include "model/Chara.h"

// A cleared ally ("ｸﾘｱ", Delete, "データのクリア") is a new one with its six
// switches off; a new ally (append, count) keeps them on.
template <>
struct LIST_RECORD_RESET<cFriend>
{
    static void Reset(cFriend& rec);
};

// One learned-skill entry, edited in place; OK stores, Cancel leaves it.
class DLG_LEARNSKILL : public DLG_CLASS
{
public:
    DLG_LEARNSKILL(WORD wTemplateId, DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList, WND_CLASS* lpAnchor,
                   int bCentre, cLearnSkill* lpEntry);
    ~DLG_LEARNSKILL() override;

    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;

    cLearnSkill* m_lpEntry;
    cLearnSkill m_Work;  // the controls' copy: the entry changes only on OK
    VECTOR_CLASS<CTRL_EDITVAL_CLASS<int>> m_vEditVal;
    VECTOR_CLASS<CTRL_COMBO_CLASS<int>> m_vCombo;
    CTRL_STRINGS m_vListItems;
    CTRL_STRINGS m_vSkillItems;
    int32_t m_bInitialised = 0;
};
extern DLG_LEARNSKILL* lpLearnSkillDlg;

class DLG_DBFRIEND : public DLG_DBRECORDPAGE<cFriend>
{
public:
    DLG_DBFRIEND(WORD wTemplateId, DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList);
    ~DLG_DBFRIEND() override;

    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    void OnSetActive() override;

    // The random-name list only with a random name; the growth timing only
    // without random growth.
    void UpdateControlStates();
    void BuildClassItems();
    // The eighteen preview texts from the edit record (kept as they are for
    // a record without a valid class).
    void ShowStatusPreview();
    // Opens DLG_LEARNSKILL on the current learned skill: 1 on OK, 0 on
    // Cancel or without a current entry.
    int EditLearnSkill();

    CTRL_LIST_CLASS<cLearnSkill> m_LearnList;
    // The random-name list keeps a list number no item stands for (fewer
    // lists found here than where the ally was made) instead of storing -1.
    VECTOR_CLASS<CTRL_COMBO_CLASS<int>> m_vNameCombo;
    CTRL_STRINGS m_vClassItems;
    CTRL_STRINGS m_vNameItems;

protected:
    void OnReloaded() override;

private:
    void SetupControls();
    // A record-list command changed the edit record: every control but the
    // record list again, then the preview.
    void ReloadForRecord();
    // The learned-skill list's own commands; 1 when the entries changed.
    int RunLearnListCommand(WORD wId, WORD wCode);
};
extern DLG_DBFRIEND* lpDbFriendPage;
