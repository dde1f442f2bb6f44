// Whole-program test on a copy of the bundled project: the world map opened from the stage editor, a chip painted and a template event placed, renamed and opened again by real input, saved with Ctrl+S, and the editor started again on it.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "editor/stage/MainDialog.h"
#include "editor/stage/WorldMapDialog.h"
#include "editor/stage/tests/gui/BundledProgram.h"
#include "model/WorldMap.h"
#include "resources/generated/ids_common.h"
#include "resources/generated/ids_worldchip.h"
#include "resources/generated/ids_worldevent.h"
#include "resources/generated/ids_worldevent_set.h"
#include "resources/generated/ids_worldmap.h"

namespace world_map_program_test {

using namespace bundled_program_test;

namespace {

const char* const WORLDMAP_FILE = "data\\database\\WorldMap.dat";
constexpr int CELL = 32;

// The screen point of the centre of cell (x, y) in a window's unscrolled view.
POINT CellIn(HWND hWnd, WORD wView, int x, int y)
{
    POINT pt{x * CELL + CELL / 2, y * CELL + CELL / 2};
    ClientToScreen(GetDlgItem(hWnd, wView), &pt);
    return pt;
}

class WorldMapProgram : public BundledProgramFixture
{
protected:
    // The stage editor's palettes carry the same titles, hidden while the
    // world map is open: the one shown.
    HWND WaitForShownWindow(const char* szTitle)
    {
        HWND hFound = nullptr;
        WaitUntil([&] {
            for (HWND hWnd : Editor().Windows("#32770", szTitle)) {
                if (IsWindowVisible(hWnd))
                    hFound = hWnd;
            }
            return hFound != nullptr;
        });
        return hFound;
    }
    // Opens the world map from the stage editor: the map window and its chip palette.
    void OpenWorldMap()
    {
        Command(CMD_WORLDMAP);
        m_hWorld = WaitForShownWindow("ワールドマップ");
        ASSERT_TRUE(m_hWorld);
        EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(m_hStage); }));
        m_hChips = WaitForShownWindow("マップチップパレット");
        ASSERT_TRUE(m_hChips);
    }
    void BringWorldMapToFront()
    {
        ASSERT_TRUE(BringToFront(m_hWorld));
    }
    // Whether the map window is in front and it or one of its controls holds
    // the keyboard focus: where a key pressed now goes.
    bool MapHoldsTheKeys() const
    {
        GUITHREADINFO info{};
        info.cbSize = sizeof(info);
        return GetForegroundWindow() == m_hWorld &&
               GetGUIThreadInfo(GetWindowThreadProcessId(m_hWorld, nullptr), &info) && info.hwndActive == m_hWorld &&
               info.hwndFocus && (info.hwndFocus == m_hWorld || IsChild(m_hWorld, info.hwndFocus));
    }
    // Ctrl+S pressed once, when the map window holds the keys: the file is
    // written anew.
    void SaveByKey()
    {
        const FILETIME ftBefore = WriteTime();
        ASSERT_NO_FATAL_FAILURE(BringWorldMapToFront());
        ASSERT_TRUE(WaitUntil([&] { return MapHoldsTheKeys(); })) << "the map window never held the keys";
        PressKey('S', VK_CONTROL);
        ASSERT_TRUE(WaitUntil([&] {
            const FILETIME ftNow = WriteTime();
            return CompareFileTime(&ftNow, &ftBefore) != 0;
        })) << "Ctrl+S wrote nothing";
    }
    // Closes the map window: the stage editor comes back.
    void CloseWorldMap()
    {
        PostMessageA(m_hWorld, WM_COMMAND, CMD_WORLD_CLOSE, 0);
        EXPECT_TRUE(WaitUntil([&] { return !IsWindow(m_hWorld); }));
        EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(m_hStage) && IsWindowEnabled(m_hStage); }));
    }
    FILETIME WriteTime() const
    {
        WIN32_FILE_ATTRIBUTE_DATA data{};
        GetFileAttributesExA(File(WORLDMAP_FILE).c_str(), GetFileExInfoStandard, &data);
        return data.ftLastWriteTime;
    }

    HWND m_hWorld = nullptr;
    HWND m_hChips = nullptr;
};

TEST_F(WorldMapProgram, APaintedChipAndARenamedEventAreSavedAndOpenAgainUnchanged)
{
    cWorldMap original;
    ASSERT_TRUE(original.LoadFile(File(WORLDMAP_FILE).c_str()));
    ASSERT_GE(original.m_vecWorldChip.size(), 2u);
    ASSERT_GE(original.m_vecTemplate.size(), 1u);
    ASSERT_EQ(original.FindEvent(3, 2), nullptr);
    // A chip the cell does not hold yet.
    const int nChip = original.Chip(2, 2) == 1 ? 0 : 1;
    const std::string szOriginal = TempFolder::ReadAll(File(WORLDMAP_FILE));

    StartEditor();
    BringStageEditorToFront();
    OpenWorldMap();
    ClickAt(CellIn(m_hChips, IDC_WORLDCHIP_VIEW, nChip % 8, nChip / 8));
    BringWorldMapToFront();
    ClickAt(CellIn(m_hWorld, IDC_WORLDMAP_VIEW, 2, 2));

    // The event layer: its list opens on the first template, which the pen
    // places. The project's configuration has every placing option on: the
    // settings come before placing, and for an event already placed.
    PostMessageA(m_hWorld, WM_COMMAND, CMD_WORLD_LAYER_EVENT_BUTTON, 0);
    HWND hList = WaitForShownWindow("イベントパレット");
    ASSERT_TRUE(hList);
    for (WORD wCheck : {IDC_WORLDEVENT_EDITPLACED, IDC_WORLDEVENT_EDITFIRST})
        ASSERT_EQ(SendDlgItemMessageA(hList, wCheck, BM_GETCHECK, 0, 0), BST_CHECKED) << wCheck;
    BringWorldMapToFront();
    ClickAt(CellIn(m_hWorld, IDC_WORLDMAP_VIEW, 3, 2));
    HWND hSettings = WaitForShownWindow("イベント");
    ASSERT_TRUE(hSettings);
    SetDlgItemTextA(hSettings, IDC_WORLDEVENTSET_NAME, "東の砦");
    PostMessageA(hSettings, WM_COMMAND, MAKEWPARAM(IDC_WORLDEVENTSET_NAME, EN_CHANGE),
                 reinterpret_cast<LPARAM>(GetDlgItem(hSettings, IDC_WORLDEVENTSET_NAME)));
    PostMessageA(hSettings, WM_COMMAND, IDC_OK, reinterpret_cast<LPARAM>(GetDlgItem(hSettings, IDC_OK)));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(hSettings); }));
    // The pen on the placed event opens it, with its new name; Cancel keeps
    // it. (A second click at once would be a double click.)
    PumpFor(GetDoubleClickTime() + 50);
    BringWorldMapToFront();
    ClickAt(CellIn(m_hWorld, IDC_WORLDMAP_VIEW, 3, 2));
    hSettings = WaitForShownWindow("イベント");
    ASSERT_TRUE(hSettings);
    char szName[64] = "";
    GetDlgItemTextA(hSettings, IDC_WORLDEVENTSET_NAME, szName, sizeof(szName));
    EXPECT_STREQ(szName, "東の砦");
    PostMessageA(hSettings, WM_COMMAND, IDC_CANCEL, reinterpret_cast<LPARAM>(GetDlgItem(hSettings, IDC_CANCEL)));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(hSettings); }));

    ASSERT_NO_FATAL_FAILURE(SaveByKey());
    CloseWorldMap();
    QuitEditor();
    EXPECT_EQ(Editor().BoxTexts().size(), 1u);  // the quit question only

    // The chip and the template's event with its new name, and nothing else.
    cWorldMap saved;
    ASSERT_TRUE(saved.LoadFile(File(WORLDMAP_FILE).c_str()));
    EXPECT_EQ(saved.Chip(2, 2), nChip);
    const cWorldEvent* lpEvent = saved.FindEvent(3, 2);
    ASSERT_NE(lpEvent, nullptr);
    EXPECT_EQ(lpEvent->m_szName, "東の砦");
    ASSERT_FALSE(lpEvent->m_vecPage.empty());
    EXPECT_EQ(lpEvent->m_vecPage[0].m_nType, original.m_vecTemplate[0].m_vecPage[0].m_nType);
    EXPECT_EQ(lpEvent->m_vecPage[0].m_nGraphic, original.m_vecTemplate[0].m_vecPage[0].m_nGraphic);
    const std::string szSaved = TempFolder::ReadAll(File(WORLDMAP_FILE));
    saved.Chip(2, 2) = original.Chip(2, 2);
    saved.RemoveEvent(saved.FindEvent(3, 2));
    ASSERT_TRUE(saved.SaveFile(File("without_edits.dat").c_str()));
    EXPECT_TRUE(TempFolder::ReadAll(File("without_edits.dat")) == szOriginal);

    // Started again: the map opens as it was saved; saved again, the same bytes.
    NewEditorRun();
    StartEditor();
    BringStageEditorToFront();
    OpenWorldMap();
    ASSERT_NO_FATAL_FAILURE(SaveByKey());
    CloseWorldMap();
    QuitEditor();
    EXPECT_TRUE(TempFolder::ReadAll(File(WORLDMAP_FILE)) == szSaved);
}

}  // namespace

}  // namespace world_map_program_test
