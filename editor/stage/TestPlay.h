// Test play from the stage editor: finding the game program, the running mark and the game's process, and the settings dialog DLG_TESTPLAY.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>

#include "editor/ui/CtrlEdit.h"
#include "editor/ui/Dlg.h"
#include "foundation/Containers.h"
#include "model/TestPlay.h"
#include "resources/generated/ids_testplay.h"

// A request less than this long after the last start is taken as the same
// request (a double click, a repeated key) and ignored.
constexpr DWORD TESTPLAY_REPEAT_MS = 3000;

// Posted to the top-level window when the game's process has ended; wParam
// is the number of the run it belonged to.
constexpr UINT WM_TESTPLAY_PROCESS_ENDED = WM_APP + 1;

// The game program's path (a buffer of MAX_PATH bytes): the configured one
// when a file is there, or the automatic search's. False with an empty buffer.
bool ResolveGameProgram(char* lpBuffer);
// The first *.exe of the current folder whose string 1 reads "GAME".
bool FindGameProgram(char* lpBuffer);
// The names of the *.exe files of the current folder in the order the
// system lists them (appended); false when there is none.
bool ListExeFiles(VECTOR_CLASS<std::string>& vNames);
// String nId of the module's string table, or none.
std::unique_ptr<wchar_t[]> LoadModuleString(HMODULE hModule, UINT nId);

// The game's process of the current run: kept so that a game that ends
// without its end notice (a crash, a kill) still clears the running mark.
// Starts the game program with the shell (verb "open", show command 5, the
// top-level window as owner); false when it could not be started.
bool StartGameProcess(HWND hOwner, const char* szProgram);
// The watched process ended: when nRun is the current run, the running mark
// is cleared. True when it was the current run.
bool OnGameProcessEnded(WPARAM nRun);
// Lets go of the process of any run (the editor ends).
void ReleaseGameProcess();
// The time of the last start (timeGetTime).
DWORD GetTestPlayStartTime();
void SetTestPlayStartTime(DWORD dwTime);

// The test-play settings dialog (template 232, modal): works on a copy of
// the settings; OK stores it back and writes e_data\Testplay.dat.
class DLG_TESTPLAY : public DLG_CLASS
{
public:
    DLG_TESTPLAY(DLG_CLASS* lpOwner, WND_LIST_CLASS* lpWndList);
    ~DLG_TESTPLAY() override;

    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;

    cTestPlay m_Work;
    VECTOR_CLASS<CTRL_CHECK_CLASS<int32_t>> m_vCheck;
    VECTOR_CLASS<CTRL_EDITSTR_CLASS> m_vEdit;
    VECTOR_CLASS<CTRL_BUTTON_CLASS> m_vButton;
    VECTOR_CLASS<CTRL_COMBO_CLASS<int32_t>> m_vCombo;

private:
    // The path edit is for a path typed by hand: enabled exactly while the
    // automatic search is off.
    void UpdatePathEnable();
    void Browse();
    void StoreAndSave();
};
extern DLG_TESTPLAY* lpDlgTestPlay;
