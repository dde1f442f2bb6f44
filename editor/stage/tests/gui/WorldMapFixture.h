// Test support of the world-map editor's window tests: the world-map window opened over the stage editor, its event layer, and the world-event settings answered while they run.
#pragma once

#include <functional>

#include "editor/stage/WorldChipPalette.h"
#include "editor/stage/WorldEventList.h"
#include "editor/stage/WorldEventSettings.h"
#include "editor/stage/WorldMapDialog.h"
#include "editor/stage/WorldMapEditState.h"
#include "editor/stage/tests/gui/MainDialogFixture.h"
#include "model/WorldMap.h"
#include "test_support/MouseInput.h"

namespace stage_gui_test {

inline const char* const WORLDMAP_FILE = "data\\database\\WorldMap.dat";

// Acts on the modal world-event settings once they show: a timer runs fnAct
// on their window, then the modal loop that fnStart enters ends. The act
// waits for the click that opened them (a popup's item, a cell): one click
// runs at a time, and the settings show while that click still ends.
inline std::function<void(HWND)>& SettingsAction()
{
    static std::function<void(HWND)> s_fnAct;
    return s_fnAct;
}
inline int& SettingsSeen()
{
    static int s_nSeen = 0;
    return s_nSeen;
}
inline void CALLBACK SettingsTick(HWND, UINT, UINT_PTR, DWORD)
{
    if (ClickRunning() || !lpDlgWorldEventSet || !lpDlgWorldEventSet->m_hWnd ||
        !IsWindowVisible(lpDlgWorldEventSet->m_hWnd) || !SettingsAction())
        return;
    ++SettingsSeen();
    std::function<void(HWND)> fnAct = SettingsAction();
    SettingsAction() = nullptr;
    fnAct(lpDlgWorldEventSet->m_hWnd);
}
// Runs fnStart with fnAct played on the settings; 1 when they showed.
inline int WithSettings(const std::function<void(HWND)>& fnAct, const std::function<void()>& fnStart)
{
    SettingsAction() = fnAct;
    SettingsSeen() = 0;
    const UINT_PTR nTimer = SetTimer(nullptr, 0, 40, &SettingsTick);
    fnStart();
    PumpFor(100);
    KillTimer(nullptr, nTimer);
    SettingsAction() = nullptr;
    return SettingsSeen();
}
inline void PostCommand(HWND hDlg, WORD wId, WORD wCode = 0)
{
    PostMessageA(hDlg, WM_COMMAND, MAKEWPARAM(wId, wCode), reinterpret_cast<LPARAM>(GetDlgItem(hDlg, wId)));
}
inline void PressOk(HWND hDlg) { PostCommand(hDlg, IDC_OK); }
inline void PressCancel(HWND hDlg) { PostCommand(hDlg, IDC_CANCEL); }

// The stage editor with the world-map window open on a 20 x 15 map of ten world chips.
class WorldMapWindowTest : public MainDialogFixture
{
protected:
    void SetUp() override
    {
        MainDialogFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(TempFolder::WriteAll(m_Folder.File("e_image\\ToolBar_WorldPalette.bmp"),
                                         PlainBmp(8, 8, BGR{0x60, 0x50, 0x40})));
        m_OldMap = WorldMap;
        WorldMap = cWorldMap();
        WorldMap.m_vecWorldChip.resize(10);
        SendMessageA(Main()->m_hWnd, WM_COMMAND, CMD_WORLDMAP, 0);
        PumpFor(100);
        ASSERT_NE(World(), nullptr);
        ActivateWorld();
    }
    void TearDown() override
    {
        FreeMouse();
        DeleteWnd(&lpDlgWorldMap);
        PumpMessages();
        nEditorMode = EDITOR_MODE_STAGE;
        WorldMapEditState.Reset(WorldMap);
        bWorldMapModified = 0;
        WorldMap = m_OldMap;
        MainDialogFixture::TearDown();
    }
    DLG_WORLDMAP* World() const { return lpDlgWorldMap; }
    void ActivateWorld()
    {
        SetForegroundWindow(World()->m_hWnd);
        SetActiveWindow(World()->m_hWnd);
        SetFocus(World()->m_hWnd);
        PumpFor(50);
    }
    void MoveToWorldCell(int x, int y)
    {
        MoveMouse(World()->m_hWnd, World()->m_nViewX + x * MAP_CELL + MAP_CELL / 2,
                  World()->m_nViewY + y * MAP_CELL + MAP_CELL / 2);
    }
    void ChooseWorldChip(int n)
    {
        ASSERT_NE(lpDlgWorldChip, nullptr);
        ChoosePaletteCell(lpDlgWorldChip, n % 8, n / 8);
        ActivateWorld();
    }
    bool WindowOpen() const { return World() && World()->m_hWnd && IsWindow(World()->m_hWnd); }
    void MakeDatabaseFolder()
    {
        MakeProjectFolders();
        ASSERT_TRUE(CreateDirectoryA(m_Folder.File("data\\database").c_str(), nullptr));
    }

    cWorldMap m_OldMap;
};

// The event layer of the window with two templates: a stage page and a road.
class WorldEventLayerTest : public WorldMapWindowTest
{
protected:
    void SetUp() override
    {
        WorldMapWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        WorldMap.m_vecTemplate.resize(2);
        WorldMap.m_vecTemplate[0] = cWorldEvent();
        WorldMap.m_vecTemplate[0].m_szName = "town";
        WorldMap.m_vecTemplate[1] = cWorldEvent();
        WorldMap.m_vecTemplate[1].m_szName = "road";
        WorldMap.m_vecTemplate[1].m_vecPage[0].m_nType = 1;
        m_nOldOptions[0] = EditConfig.m_bWorldEditPlaced;
        m_nOldOptions[1] = EditConfig.m_bWorldEditBeforePlacing;
        m_nOldOptions[2] = EditConfig.m_bWorldAutoStageNo;
        // Each case turns on the placing options it is about; a dialog opened
        // by one left on would wait for an answer nobody gives.
        EditConfig.m_bWorldEditPlaced = 0;
        EditConfig.m_bWorldEditBeforePlacing = 0;
        EditConfig.m_bWorldAutoStageNo = 0;
        SendMessageA(World()->m_hWnd, WM_COMMAND, CMD_WORLD_LAYER_EVENT_BUTTON, 0);
        PumpFor(50);
        ASSERT_NE(lpDlgWorldEvent, nullptr);
        ActivateWorld();
    }
    void TearDown() override
    {
        EditConfig.m_bWorldEditPlaced = m_nOldOptions[0];
        EditConfig.m_bWorldEditBeforePlacing = m_nOldOptions[1];
        EditConfig.m_bWorldAutoStageNo = m_nOldOptions[2];
        WorldMapWindowTest::TearDown();
    }
    void ClickCell(int x, int y)
    {
        // A second click on the same spot soon after the first is a double click.
        if (x == m_nLastClickX && y == m_nLastClickY)
            PumpFor(GetDoubleClickTime() + 50);
        m_nLastClickX = x;
        m_nLastClickY = y;
        MoveToWorldCell(x, y);
        MouseButton(MOUSEEVENTF_LEFTDOWN);
        MouseButton(MOUSEEVENTF_LEFTUP);
    }
    HWND List() const { return lpDlgWorldEvent->m_hWnd; }
    void SelectRow(int nRow)
    {
        SendDlgItemMessageA(List(), IDC_WORLDEVENT_LIST, LB_SETSEL, FALSE, -1);
        SendDlgItemMessageA(List(), IDC_WORLDEVENT_LIST, LB_SETSEL, TRUE, nRow);
        SendDlgItemMessageA(List(), IDC_WORLDEVENT_LIST, LB_SETCARETINDEX, nRow, 0);
        SendMessageA(List(), WM_COMMAND, MAKEWPARAM(IDC_WORLDEVENT_LIST, LBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(GetDlgItem(List(), IDC_WORLDEVENT_LIST)));
        ActivateWorld();
    }

    int32_t m_nOldOptions[3] = {};
    int m_nLastClickX = -1;
    int m_nLastClickY = -1;
};

}  // namespace stage_gui_test
