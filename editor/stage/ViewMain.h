// The editor's top-level window VIEW_MAIN: off the screen, owner of the taskbar button and of the stage editor window.
#pragma once

#include <windows.h>

#include <cstdint>

#include "editor/stage/MainDialog.h"
#include "editor/ui/Wnd.h"

class WND_LIST_CLASS;

class VIEW_MAIN : public VIEW_CLASS
{
public:
    VIEW_MAIN() = default;
    // Deletes the stage editor window it owns.
    ~VIEW_MAIN() override;

    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnCreate(WPARAM wParam, LPARAM lParam) override;

    // Finishes the object once its window exists: the registry, and the
    // forwarder as the window procedure.
    void Create(WND_LIST_CLASS* lpWndList);
    // Deletes any stage editor window and creates a new one, modeless and
    // shown, as the current one: 1, or 0 when its window cannot be created.
    int CreateMainDialog();
    // Restores the top-level window and shows the working window again.
    void RestoreEditorWindows();
    // The game's test-play notices, noted in the report log: only the end
    // notice (tag 0) changes anything.
    void OnCopyData(HWND hSender, const COPYDATASTRUCT* lpData);
    // The watched game's process has ended (with or without its end notice):
    // the stage editor is made active again.
    void OnGameEnded(WPARAM nRun);
    // Posted as WM_USER after New, Open and Close of a stage: rebuilds the stage editor window (flag 1).
    void RebuildMainDialog(WPARAM nFlag);

    // The window procedure of the window class: every message to the one instance.
    static LRESULT CALLBACK ForwardProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

    DLG_MAIN* m_lpMainDlg = nullptr;
    int32_t m_bCreated = 0;
    int32_t m_bFirstMessage = 0;

private:
    void OnActivateApp(WPARAM bActive, LPARAM dwThread);
    // The stage editor window when it exists with a window.
    DLG_MAIN* LiveMainDialog() const;
};

// The one instance (none before the start-up makes it).
extern VIEW_MAIN* lpViewMain;
