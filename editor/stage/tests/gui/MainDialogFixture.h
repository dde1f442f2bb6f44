// Test support of the stage editor's window tests: real mouse and key input, and the top-level window with the stage editor on a small stage.
#pragma once

#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>
#include <dlgs.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/stage/App.h"
#include "editor/stage/ChipPalette.h"
#include "editor/stage/MainDialog.h"
#include "editor/stage/StageEditState.h"
#include "editor/stage/StageUndo.h"
#include "editor/stage/ViewMain.h"
#include "editor/ui/FileDialog.h"
#include "foundation/MessageBox.h"
#include "model/EditConfig.h"
#include "model/Land.h"
#include "model/Stage.h"
#include "test_support/BoxRecorder.h"
#include "test_support/ImageBytes.h"
#include "test_support/Messages.h"
#include "test_support/MouseInput.h"
#include "test_support/TestFiles.h"

namespace stage_gui_test {

// Real input: the tools read the mouse themselves, keys pass the keyboard hook.
inline void MoveMouse(HWND hWnd, int x, int y)
{
    POINT pt{x, y};
    ClientToScreen(hWnd, &pt);
    SendPointerTo(pt);
    PumpFor(40);
}

inline void MouseButton(DWORD dwFlag)
{
    SendMouseButton(dwFlag);
    PumpFor(40);
}

inline void TapKey(WORD wVk)
{
    INPUT in[2]{};
    in[0].type = in[1].type = INPUT_KEYBOARD;
    in[0].ki.wVk = in[1].ki.wVk = wVk;
    in[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, in, sizeof(INPUT));
    PumpFor(80);
}

// A placed-enemy entry of an enemy at a cell (x -1: not placed), in a group when nGroup is set.
inline cPutEnemy MakePut(int32_t nEnemy, int32_t x, int32_t y, int32_t bGroup = 0, int32_t nGroup = 0)
{
    cPutEnemy put;
    put.m_nEnemy = nEnemy;
    put.m_nX = x;
    put.m_nY = y;
    put.m_bGroup = bGroup;
    put.m_nGroup = nGroup;
    return put;
}

// The cell of a chip palette's view at (column, row) from its top, clicked.
inline void ChoosePaletteCell(const DLG_CLASS* lpPalette, int nColumn, int nRow)
{
    POINT pt{lpPalette->m_nViewX + nColumn * MAP_CELL + MAP_CELL / 2,
             lpPalette->m_nViewY + nRow * MAP_CELL + MAP_CELL / 2};
    ClientToScreen(lpPalette->m_hWnd, &pt);
    ClickAt(pt);
}

// The top-level window and the stage editor as the start-up makes them, on a
// 20 x 15 stage of chip 0 with ten terrain records.
class MainDialogFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The tool bars' pictures, in a working folder of the test's own.
        GetCurrentDirectoryA(MAX_PATH, m_szOldDir);
        ASSERT_TRUE(CreateDirectoryA(m_Folder.File("e_image").c_str(), nullptr));
        for (const char* szName : {"ToolBar_Palette.bmp", "ToolBar_TestPlay.bmp", "ToolBar_Pen.bmp"})
            ASSERT_TRUE(TempFolder::WriteAll(m_Folder.File(std::string("e_image\\") + szName), PlainBmp(8, 8, BGR{0x60, 0x50, 0x40})));
        ASSERT_TRUE(SetCurrentDirectoryA(m_Folder.Path().c_str()));
        m_OldLands = LandTable;
        LandTable.assign(10, cLand());
        EditConfig.SetDefaults();
        ClearUndoHistory();
        StageEditState.Reset();
        ResetStage(Stage);
        Stage.ClearLayer();
        StageEditState.m_bStageOpen = 1;
        MapCursor.ResetMemory();

        hAppInstance = GetModuleHandleA(nullptr);
        ASSERT_TRUE(RegisterEditorClass(hAppInstance));
        lpViewMain = new VIEW_MAIN();
        m_hWnd = CreateWindowExA(0, EDITOR_WINDOW_CLASS, EDITOR_TITLE, 0, 9999, 9999, 300, 200, nullptr, nullptr,
                                 hAppInstance, nullptr);
        ASSERT_TRUE(m_hWnd);
        SetEndWindow(m_hWnd, 1);
        lpViewMain->Create(&WndList);
        ASSERT_EQ(lpViewMain->CreateMainDialog(), 1);
        PumpFor(100);
        Activate();
    }
    void TearDown() override
    {
        FreeMouse();
        if (IsWindow(m_hWnd))
            DestroyWindow(m_hWnd);
        delete lpViewMain;
        lpViewMain = nullptr;
        PumpMessages();
        SetEndWindow(nullptr, 0);
        UnregisterClassA(EDITOR_WINDOW_CLASS, hAppInstance);
        ClearUndoHistory();
        StageEditState.Reset();
        StageEditState.m_szStagePath.clear();
        ResetStage(Stage);
        LandTable = m_OldLands;
        EditConfig.SetDefaults();
        SetCurrentDirectoryA(m_szOldDir);
    }
    // A capture left behind takes the next click meant for another window:
    // the case that left it fails.
    static void FreeMouse()
    {
        EXPECT_EQ(GetCapture(), nullptr) << "the case left the mouse captured";
        ReleaseCapture();
    }
    DLG_MAIN* Main() const { return lpDlgMain; }
    // The folders the file commands write into: data, data\stg and e_data.
    void MakeProjectFolders()
    {
        for (const char* szDir : {"data", "data\\stg", "e_data"})
            ASSERT_TRUE(CreateDirectoryA(m_Folder.File(szDir).c_str(), nullptr));
    }
    void Activate()
    {
        SetForegroundWindow(Main()->m_hWnd);
        SetActiveWindow(Main()->m_hWnd);
        SetFocus(Main()->m_hWnd);
        PumpFor(50);
    }
    // The centre of map cell (x, y) in the stage editor's client area.
    POINT CellCentre(int x, int y) const
    {
        return POINT{Main()->m_nViewX + x * MAP_CELL + MAP_CELL / 2, Main()->m_nViewY + y * MAP_CELL + MAP_CELL / 2};
    }
    void MoveToCell(int x, int y)
    {
        const POINT pt = CellCentre(x, y);
        MoveMouse(Main()->m_hWnd, pt.x, pt.y);
    }
    void ChooseChip(int n)
    {
        ASSERT_NE(lpDlgChip, nullptr);
        ChoosePaletteCell(lpDlgChip, n % 8, n / 8);
    }
    int ChangedCells() const
    {
        int n = 0;
        for (int y = 0; y < Stage.m_nHeight; ++y)
            for (int x = 0; x < Stage.m_nWidth; ++x)
                n += Stage.Chip(x, y) != 0;
        return n;
    }
    bool MenuEnabled(WORD wId) const
    {
        return (GetMenuState(GetMenu(Main()->m_hWnd), wId, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED)) == 0;
    }
    bool ButtonEnabled(WORD wId) const
    {
        return SendMessageA(Main()->m_hToolBar, TB_ISBUTTONENABLED, wId, 0) != 0;
    }

    TempFolder m_Folder;
    char m_szOldDir[MAX_PATH] = {};
    HWND m_hWnd = nullptr;
    BoxRecorder m_Boxes{IDNO};
    VECTOR_CLASS<cLand> m_OldLands;
};

}  // namespace stage_gui_test

namespace stage_gui_test {

// Answers every file dialog while it lives: types the name into the dialog
// (relative to the folder it opens in) and presses OK, or cancels when the
// name is null. Records each dialog's title and folder.
class FileDialogAnswer
{
public:
    explicit FileDialogAnswer(const char* szName) : m_lpszName(szName)
    {
        Current() = this;
        m_pfnOld = SetFileDialogHook(&Hook);
    }
    ~FileDialogAnswer()
    {
        SetFileDialogHook(m_pfnOld);
        Current() = nullptr;
    }
    FileDialogAnswer(const FileDialogAnswer&) = delete;
    FileDialogAnswer& operator=(const FileDialogAnswer&) = delete;

    void Answer(const char* szName) { m_lpszName = szName; }

    std::vector<std::string> m_vTitles;
    std::vector<std::string> m_vFolders;

private:
    static FileDialogAnswer*& Current()
    {
        static FileDialogAnswer* s_lpCurrent = nullptr;
        return s_lpCurrent;
    }
    static UINT_PTR CALLBACK Hook(HWND hChild, UINT uMsg, WPARAM, LPARAM lParam)
    {
        FileDialogAnswer* lpThis = Current();
        if (!lpThis || uMsg != WM_NOTIFY ||
            reinterpret_cast<const NMHDR*>(lParam)->code != static_cast<UINT>(CDN_INITDONE))
            return 0;
        HWND hDlg = GetParent(hChild);
        char szText[MAX_PATH] = "";
        GetWindowTextA(hDlg, szText, sizeof(szText));
        lpThis->m_vTitles.push_back(szText);
        SendMessageA(hDlg, CDM_GETFOLDERPATH, sizeof(szText), reinterpret_cast<LPARAM>(szText));
        lpThis->m_vFolders.push_back(szText);
        if (!lpThis->m_lpszName) {
            PostMessageA(hDlg, WM_COMMAND, IDCANCEL, 0);
            return 0;
        }
        SetDlgItemTextA(hDlg, cmb13, lpThis->m_lpszName);
        PostMessageA(hDlg, WM_COMMAND, IDOK, 0);
        return 0;
    }

    const char* m_lpszName;
    LPOFNHOOKPROC m_pfnOld = nullptr;
};

}  // namespace stage_gui_test
