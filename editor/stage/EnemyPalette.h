// The enemy palette DLG_ENEMY: the open stage's placed enemies beside the stage editor and the entry the enemy-layer pen places.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

#include "editor/ui/CtrlList.h"
#include "editor/ui/Dlg.h"
#include "model/Stage.h"
#include "resources/generated/ids_enemy_palette.h"

class DLG_MAIN;

// Command ids of the palette's list: table 117's keys and popup menu 116's items.
enum ENEMY_PALETTE_COMMAND : WORD
{
    CMD_ENEMYPLT_KEY_CUT = 40030,
    CMD_ENEMYPLT_KEY_COPY = 40031,
    CMD_ENEMYPLT_KEY_PASTE = 40032,
    CMD_ENEMYPLT_KEY_DELETE = 40034,
    CMD_ENEMYPLT_KEY_INSERT = 40069,
    CMD_ENEMYPLT_MENU_CUT = 40027,
    CMD_ENEMYPLT_MENU_COPY = 40024,
    CMD_ENEMYPLT_MENU_PASTE = 40025,
    CMD_ENEMYPLT_MENU_INSERT = 40070,
    CMD_ENEMYPLT_MENU_DELETE = 40029,
};
constexpr WORD IDA_ENEMY_LIST = 117;
constexpr WORD IDM_ENEMY_LIST = 116;

// The row text of a placed enemy: its group, its cell and the database
// enemy's number, name and level; "未設定" while no enemy is chosen.
void EnemyPaletteRowText(std::string& strText, int32_t nIndex, const cPutEnemy& enemy);

class DLG_ENEMY : public DLG_CLASS
{
public:
    DLG_ENEMY(DLG_MAIN* lpOwner, WND_LIST_CLASS* lpWndList);
    ~DLG_ENEMY() override;

    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;

    // The list's current row to the stage edit state: the placed enemy the
    // pen moves (1 x 1) or none (-1, 0 x 0).
    void PublishSelection();
    // The rows again from the stage's placed enemies, which changed beneath the list.
    void RefillRows();

    VECTOR_CLASS<CTRL_BUTTON_CLASS> m_vButton;
    CTRL_LIST_CLASS<cPutEnemy> m_List;
    int32_t m_bInitialized = 0;

private:
    // Delete, cut, copy and paste of the keys, the popup and 1067: 1 when it was one of them.
    int RunListCommand(WORD wId);
    void AskCount();
    // A default entry at the current row, opened in the placement dialog at
    // once; Cancel takes it out again and leaves the stage unmarked.
    void InsertAndEdit();
    // The placement dialog on the current entry; the stage counts as changed either way.
    void EditCurrent();
    // The placement dialog on one entry, other windows disabled: 1 on OK.
    int RunEnemySet(cPutEnemy* lpEntry, std::function<void()> fnUndoPoint);
    // A change of the stage's enemies: the map shows it, the pen follows, the stage is to be saved.
    void AfterChange();
};
extern DLG_ENEMY* lpDlgEnemy;

// The palette, modeless and shown beside the stage editor. The new window, or none.
DLG_ENEMY* CreateEnemyPalette(DLG_MAIN* lpOwner);
