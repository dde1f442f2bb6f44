// Page 2 of the database sheet, the enemies DLG_DBENEMY: bound fields, the battle-AI entries with their dialog, the symbol browser, control states and the stat preview.
#pragma once

#include <windows.h>

#include <cstdint>

#include "editor/database/DbPage.h"
#include "editor/database/DbSystemPage.h"
#include "model/Chara.h"

class DLG_DBENEMY : public DLG_DBRECORDPAGE<cEnemy>
{
public:
    DLG_DBENEMY(WORD wTemplateId, DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList);
    ~DLG_DBENEMY() override;

    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    // The sheet's tick: the symbol chosen in the browser, enlarged.
    void OnPaint() override;
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    void OnSetActive() override;

    // The random-name list only with a random name; the growth timing only
    // without random growth; the experience only while it is fixed.
    void UpdateControlStates();
    // Classes and party values, the texts of their combos.
    void BuildItemLists();
    // The eighteen preview texts from the edit record, with the enemy
    // correction (kept as they are for a record without a valid class).
    void ShowStatusPreview();
    // Opens DLG_BATTLEAI on the current entry: 1 on OK, 0 on Cancel or
    // without a current entry.
    int EditBattleAI();

    CTRL_LIST_CLASS<cBattleAI> m_AIList;
    // Offset-0 combos keep a value none of their items stands for.
    VECTOR_CLASS<CTRL_COMBO_CLASS<int>> m_vEnemyCombo;
    CTRL_STRINGS m_vClassItems;
    CTRL_STRINGS m_vPartyValueItems;
    CTRL_STRINGS m_vNameItems;
    CTRL_STRINGS m_vSymbolItems;
    int32_t m_nSymbol = 0;  // the symbol browser's choice; no record holds it

protected:
    void OnReloaded() override;

private:
    void SetupControls();
    // A record-list command changed the edit record: every control but the
    // record list again, then the preview.
    void ReloadForRecord();
    // The battle-AI list's own commands; 1 when the entries changed.
    int RunAIListCommand(WORD wId, WORD wCode);
};
extern DLG_DBENEMY* lpDbEnemyPage;
