// Pieces the stage editor's windows share: tool-bar buttons, the status bar, the view that fills the client, and the end of a window.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "editor/ui/Dlg.h"

// A tool-bar button of an image, a command and a style, enabled.
TBBUTTON ToolbarButton(int nImage, WORD wId, BYTE fsStyle);
// A tool-bar separator.
TBBUTTON ToolbarSeparator();
// The window's status bar (id 1) showing one simple part with the text; none when it cannot be made.
HWND CreateSimpleStatusBar(DLG_CLASS* lpDlg, const char* szText);
// Shows the text in the simple part of a status bar.
void SetStatusText(HWND hStatusBar, const char* szText);
// The view picture takes the view's place and size, its back surface too.
void FitViewToClient(DLG_CLASS* lpDlg);
// Destroys the window of a dialog object that goes; a window that cannot
// leave the registry says so.
void DestroyEditorWindow(DLG_CLASS* lpDlg);
