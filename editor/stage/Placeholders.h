// PLACEHOLDERS of windows later parts of the stage editor bring: the enemy and event palettes, and one notice for every command whose window is not there yet.
#pragma once

#include <windows.h>

#include "editor/ui/Dlg.h"

class DLG_MAIN;

enum PLACEHOLDER_PALETTE_KIND
{
    PLACEHOLDER_PALETTE_ENEMY = 0,
    PLACEHOLDER_PALETTE_EVENT = 1
};

// PLACEHOLDER palette of the enemy or the event layer: a small window beside
// the stage editor that names itself as a placeholder. While it is open the
// layer's selection is empty (0 x 0, no palette entry), so the pen places
// nothing. The enemy palette and the event palette replace it.
class PLACEHOLDER_DLG_PALETTE : public DLG_CLASS
{
public:
    PLACEHOLDER_DLG_PALETTE(DLG_MAIN* lpOwner, int nKind, WND_LIST_CLASS* lpWndList);
    ~PLACEHOLDER_DLG_PALETTE() override;

    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;

    int32_t m_nPaletteKind;
    CTRL_LABEL_CLASS m_Notice;
};
extern PLACEHOLDER_DLG_PALETTE* g_lpPlaceholderPaletteDlg;

// Creates the placeholder palette of a layer, modeless and shown, and empties
// the layer's selection. The new window, or none.
DLG_CLASS* CreatePlaceholderPalette(DLG_MAIN* lpOwner, int nKind);

// PLACEHOLDER of a command whose window is not built yet: one notice naming
// the window. The command's own window replaces the call.
void ShowMissingWindowNotice(HWND hOwner, const char* szWindow);
