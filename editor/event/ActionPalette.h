// The action palette: named sets of event actions kept in data\EventActionPlt.dat, their menus in the action list's popup and the list dialog DLG_EVENTACTPLT.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "editor/ui/CtrlEdit.h"
#include "editor/ui/CtrlList.h"
#include "editor/ui/Dlg.h"
#include "foundation/Containers.h"
#include "model/Event.h"

class DLG_EVENT_SET;

// At most this many entries are kept.
constexpr int ACTION_PALETTE_MAX = 999;

// Menu ids of entry i: the first hundred keep their long-standing ids; the
// later ones have ranges of their own, so that every listed entry works and
// no overwrite id equals a paste id.
WORD ActionPalettePasteId(int nEntry);
WORD ActionPaletteOverwriteId(int nEntry);
// The entry a menu id stands for, -1 for none; *lpbPaste tells which command.
int ActionPaletteEntryOf(WORD wId, int* lpbPaste);

// Rebuilds the paste and the overwrite sub-menus of the action list's popup
// from the project's table: "%.2d %s" of the entry's number from 1 and its name.
void BuildActionPaletteMenu(HMENU hPopup);

// The palette's commands of the action list's popup (new, manage, paste and
// overwrite of an entry): 1 when wId was one of them.
int RunActionPaletteCommand(DLG_EVENT_SET* lpDlg, WORD wId);

// Writes the project's table through its temporary file; a failure keeps the
// old file and names it in an error box. 1 when written.
int SaveActionPalette();

enum ACTION_PALETTE_MODE
{
    ACTION_PALETTE_MANAGE = 0,
    ACTION_PALETTE_COLLECT = 1,  // the last entry was just appended and is to be named
};

// Modal dialog 218 on a working copy of the table: OK makes the copy the
// project's table and writes it; Cancel and the close box leave both alone.
class DLG_EVENTACTPLT : public DLG_CLASS
{
public:
    DLG_EVENTACTPLT(DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList, int nMode,
                    VECTOR_CLASS<cEventActPlt>* lpWorkTable);
    ~DLG_EVENTACTPLT() override;

    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;

    // The content line: the kinds of the current entry's actions.
    void ShowContent();

    int32_t m_nMode;
    VECTOR_CLASS<cEventActPlt>* m_lpWorkTable;
    VECTOR_CLASS<cEventActPlt> m_vecList;
    cEventActPlt m_EditBuffer;
    CTRL_LIST_CLASS<cEventActPlt> m_List;
    VECTOR_CLASS<CTRL_EDITSTR_CLASS> m_vEditStr;
    VECTOR_CLASS<CTRL_LABEL_CLASS> m_vLabel;
    VECTOR_CLASS<CTRL_BUTTON_CLASS> m_vButton;
    // The content line as last shown.
    std::string m_strContent;
    int32_t m_bInitialized = 0;
};
extern DLG_EVENTACTPLT* lpDlgEventActPlt;
