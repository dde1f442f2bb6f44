// The event palette DLG_EVENT: the project's template events beside the stage editor, the two placing options, and the event the pen places.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "editor/ui/CtrlList.h"
#include "editor/ui/Dlg.h"
#include "model/Event.h"
#include "resources/generated/ids_event_palette.h"

class DLG_MAIN;

// Command ids of the palette's list: table 117's keys and popup menu 116's items.
enum EVENT_PALETTE_COMMAND : WORD
{
    CMD_EVENTPLT_KEY_CUT = 40030,
    CMD_EVENTPLT_KEY_COPY = 40031,
    CMD_EVENTPLT_KEY_PASTE = 40032,
    CMD_EVENTPLT_KEY_DELETE = 40034,
    CMD_EVENTPLT_KEY_INSERT = 40069,
    CMD_EVENTPLT_MENU_CUT = 40027,
    CMD_EVENTPLT_MENU_COPY = 40024,
    CMD_EVENTPLT_MENU_PASTE = 40025,
    CMD_EVENTPLT_MENU_INSERT = 40070,
    CMD_EVENTPLT_MENU_DELETE = 40029,
};
constexpr WORD IDA_EVENT_LIST = 117;
constexpr WORD IDM_EVENT_LIST = 116;

// The row text of a template event: its name.
void EventNameRowText(std::string& strText, int32_t nIndex, const cEvent& event);

class DLG_EVENT : public DLG_CLASS
{
public:
    DLG_EVENT(DLG_MAIN* lpOwner, WND_LIST_CLASS* lpWndList);
    ~DLG_EVENT() override;

    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;

    // The list's current row to the stage edit state: the event the pen
    // places (a copy of the current event, 1 x 1) or none (-1, 0 x 0).
    void SyncSelection();

    VECTOR_CLASS<CTRL_CHECK_CLASS<int32_t>> m_vCheck;
    VECTOR_CLASS<CTRL_BUTTON_CLASS> m_vButton;
    CTRL_LIST_CLASS<cEvent> m_List;
    int32_t m_bInitialized = 0;

private:
    void InsertAndEdit();
    void EditCurrent();
    void DeleteSelected();
    void AskCount();
    // Cut, copy, paste and delete of the list's keys and popup: 1 when it was one of them.
    int RunListCommand(WORD wId);
    // The palette changed: the save question and the save commands see it.
    void MarkModified();
    // Runs the event settings on palette event nIndex: 1 on OK.
    int RunSettings(int nIndex);
};
extern DLG_EVENT* lpDlgEvent;

// The stage editor's hook: the palette, modeless and shown beside lpOwner.
DLG_CLASS* CreateEventPalette(DLG_CLASS* lpOwner);
// The stage editor's hook: the event copied or cut on the map goes to the
// palette list's own clipboard too, so that the palette's paste takes it.
void SetEventPaletteClipboard(const cEvent& event);
