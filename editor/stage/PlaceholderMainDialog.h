// PLACEHOLDER of the stage editor window DLG_MAIN: an empty modeless dialog that stands in its place until the stage editor is built.
#pragma once

#include <windows.h>

#include <cstdint>

#include "editor/ui/Dlg.h"
#include "resources/generated/ids_main.h"

class WND_LIST_CLASS;

// Stands where the stage editor will be: the visible main window inside the
// off-screen top-level window. It shows only a notice, edits nothing, owns no
// palettes, and hands its close and Escape to the top-level window, which
// asks whether to quit. The stage editor replaces this class and its template.
class PLACEHOLDER_DLG_MAIN : public DLG_CLASS
{
public:
    // Becomes the current stage editor.
    PLACEHOLDER_DLG_MAIN(WORD wTemplateId, HWND hParent, WND_CLASS* lpOwner, int nKind, WND_LIST_CLASS* lpWndList);
    ~PLACEHOLDER_DLG_MAIN() override;

    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;

    // Shows the window (there are no palettes yet) / hides it.
    void ShowAll(int bShow);
    void HideAll();
    // Hides the window, sets the minimised flag and minimises the top-level window.
    void Minimize();

    WND_CLASS* m_lpOwner;
    int32_t m_bInitialized = 0;
    int32_t m_bMinimized = 0;

private:
    // Closing the editor is the top-level window's question.
    void AskToQuit();
    // The top-level window that owns this one, or none.
    HWND OwnerWindow() const;
};

// The name the rest of the editor uses for its stage editor window.
using DLG_MAIN = PLACEHOLDER_DLG_MAIN;

// The current stage editor (none while there is none); cleared when its window goes.
extern DLG_MAIN* lpDlgMain;
