// Test support of the event editor's window tests: the stage editor on the event layer with the event windows plugged in, a small project, and a script that drives a chain of modal dialogs.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editor/event/ActionFrame.h"
#include "editor/event/ActionKinds.h"
#include "editor/event/EventPalette.h"
#include "editor/event/EventSettings.h"
#include "editor/stage/tests/gui/MainDialogFixture.h"
#include "model/Chara.h"
#include "model/Database.h"
#include "model/GValInfo.h"

namespace event_gui_test {

using namespace stage_gui_test;

// ---------------------------------------------------------------------------
// A script of steps over nested modal dialogs: each step waits until its
// window is there, shown and enabled (the top of the chain), then acts on it.
// Steps act by posting, so that no modal loop runs inside a step.
// ---------------------------------------------------------------------------
struct SCRIPT_STEP
{
    std::function<HWND()> fnWindow;
    std::function<void(HWND)> fnAct;
};

inline std::vector<SCRIPT_STEP>& ScriptSteps()
{
    static std::vector<SCRIPT_STEP> s_vSteps;
    return s_vSteps;
}
inline size_t& ScriptStep()
{
    static size_t s_nStep = 0;
    return s_nStep;
}

inline void CALLBACK ScriptTick(HWND, UINT, UINT_PTR, DWORD)
{
    std::vector<SCRIPT_STEP>& vSteps = ScriptSteps();
    if (ScriptStep() >= vSteps.size())
        return;
    const HWND hWnd = vSteps[ScriptStep()].fnWindow();
    if (!hWnd || !IsWindowVisible(hWnd) || !IsWindowEnabled(hWnd))
        return;
    vSteps[ScriptStep()++].fnAct(hWnd);
}

// Runs fnStart (which enters the modal chain and returns when it ends) with
// the steps played on it; the number of steps that ran.
inline size_t RunScript(std::vector<SCRIPT_STEP> vSteps, const std::function<void()>& fnStart)
{
    ScriptSteps() = std::move(vSteps);
    ScriptStep() = 0;
    const UINT_PTR nTimer = SetTimer(nullptr, 0, 40, &ScriptTick);
    fnStart();
    KillTimer(nullptr, nTimer);
    const size_t nRan = ScriptStep();
    ScriptSteps().clear();
    return nRan;
}

// The windows of the chain.
inline HWND EventSetWindow() { return lpDlgEventSet ? lpDlgEventSet->m_hWnd : nullptr; }
inline HWND ChooserWindow() { return lpDlgEventAct ? lpDlgEventAct->m_hWnd : nullptr; }
inline HWND EventPicWindow() { return lpDlgEActChangeEventPic ? lpDlgEActChangeEventPic->m_hWnd : nullptr; }
inline HWND SoundWindow() { return lpDlgEActPlaySound ? lpDlgEActPlaySound->m_hWnd : nullptr; }
inline HWND BgmWindow() { return lpDlgEActChangeBgm ? lpDlgEActChangeBgm->m_hWnd : nullptr; }

inline void Post(HWND hDlg, WORD wId, WORD wCode = 0)
{
    PostMessageA(hDlg, WM_COMMAND, MAKEWPARAM(wId, wCode), reinterpret_cast<LPARAM>(GetDlgItem(hDlg, wId)));
}
// Selects a combo item as the user does: the selection, then its notice.
inline void ChooseItem(HWND hDlg, WORD wId, int nItem)
{
    SendDlgItemMessageA(hDlg, wId, CB_SETCURSEL, nItem, 0);
    Post(hDlg, wId, CBN_SELCHANGE);
}
inline void Click(HWND hDlg, WORD wId)
{
    SendDlgItemMessageA(hDlg, wId, BM_SETCHECK, SendDlgItemMessageA(hDlg, wId, BM_GETCHECK, 0, 0) ? 0 : 1, 0);
    Post(hDlg, wId, BN_CLICKED);
}
inline std::string ItemText(HWND hDlg, WORD wId)
{
    char sz[256] = "";
    GetDlgItemTextA(hDlg, wId, sz, sizeof(sz));
    return sz;
}
inline std::string ListRow(HWND hDlg, WORD wId, int nRow)
{
    char sz[512] = "";
    SendDlgItemMessageA(hDlg, wId, LB_GETTEXT, nRow, reinterpret_cast<LPARAM>(sz));
    return sz;
}
inline bool Enabled(HWND hDlg, WORD wId) { return IsWindowEnabled(GetDlgItem(hDlg, wId)) != FALSE; }

// The bytes data\EventPlt.dat would hold for a palette.
inline std::string PaletteBytes(VECTOR_CLASS<cEvent>& table, const TempFolder& folder)
{
    const std::string szPath = folder.File("palette_bytes.dat");
    EXPECT_EQ(SaveEventPaletteFile(table, szPath.c_str()), 1);
    std::string szBytes = TempFolder::ReadAll(szPath);
    DeleteFileA(szPath.c_str());
    return szBytes;
}

// The stage editor on the event layer of a 20 x 15 stage, with the event
// palette and the event settings plugged in. The project has three palette
// events, three sound and three music records (files that are not there),
// two allies and named common variables; everything is put back at the end.
class EventWindowFixture : public MainDialogFixture
{
protected:
    void SetUp() override
    {
        MainDialogFixture::SetUp();
        MakeProjectFolders();
        CreateDirectoryA(m_Folder.File("data\\database").c_str(), nullptr);
        m_OldPalette = EventPltTable;
        m_OldStart = StartEvent;
        m_OldSound = Database.m_vecSound;
        m_OldBgm = Database.m_vecBgm;
        m_OldGVal = GValInfoTable;
        m_OldFriend = FriendTable;
        EventPltTable.assign(3, cEvent());
        const char* const aszNames[3] = {"宝箱", "看板", "扉"};
        for (int i = 0; i < 3; ++i)
            EventPltTable[i].m_szName = aszNames[i];
        StartEvent = cEvent();
        Database.m_vecSound.assign(3, cEdSound());
        Database.m_vecBgm.assign(3, cEdBgm());
        for (int i = 0; i < 3; ++i) {
            Database.m_vecSound[i].m_szName = "効果音" + std::to_string(i);
            Database.m_vecSound[i].m_szPath = "wave\\missing" + std::to_string(i) + ".wav";
            Database.m_vecBgm[i].m_szName = "曲" + std::to_string(i);
            Database.m_vecBgm[i].m_szPath = "bgm\\missing" + std::to_string(i) + ".ogg";
        }
        GValInfoTable.assign(GVALINFO_NUM, cGValInfo());
        GValInfoTable[1].m_szName = "鍵";
        FriendTable.assign(3, cFriend());
        EDITOR_WINDOW_HOOKS hooks = GetEditorWindowHooks();
        hooks.pfnCreateEventPalette = &CreateEventPalette;
        hooks.pfnCreateEventSettings = &CreateEventSettings;
        hooks.pfnSetEventPaletteClipboard = &SetEventPaletteClipboard;
        m_OldHooks = SetEditorWindowHooks(hooks);
        EditConfig.m_bEditPlacedEvent = 0;
        EditConfig.m_bEditBeforePlacing = 0;
        SwitchEditLayer(STAGE_LAYER_EVENT);
        PumpFor(50);
        ASSERT_NE(lpDlgEvent, nullptr);
        Activate();
    }
    void TearDown() override
    {
        MainDialogFixture::TearDown();
        SetEditorWindowHooks(m_OldHooks);
        EventPltTable = m_OldPalette;
        StartEvent = m_OldStart;
        Database.m_vecSound = m_OldSound;
        Database.m_vecBgm = m_OldBgm;
        GValInfoTable = m_OldGVal;
        FriendTable = m_OldFriend;
    }
    HWND Palette() const { return lpDlgEvent ? lpDlgEvent->m_hWnd : nullptr; }
    // Palette row n becomes the only selected row, as a click makes it.
    void SelectPaletteRow(int nRow)
    {
        SendDlgItemMessageA(Palette(), IDC_EVENT_LIST, LB_SETSEL, FALSE, -1);
        SendDlgItemMessageA(Palette(), IDC_EVENT_LIST, LB_SETSEL, TRUE, nRow);
        SendDlgItemMessageA(Palette(), IDC_EVENT_LIST, LB_SETCARETINDEX, nRow, 0);
        SendMessageA(Palette(), WM_COMMAND, MAKEWPARAM(IDC_EVENT_LIST, LBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(GetDlgItem(Palette(), IDC_EVENT_LIST)));
    }

    VECTOR_CLASS<cEvent> m_OldPalette;
    cEvent m_OldStart;
    VECTOR_CLASS<cEdSound> m_OldSound;
    VECTOR_CLASS<cEdBgm> m_OldBgm;
    VECTOR_CLASS<cGValInfo> m_OldGVal;
    VECTOR_CLASS<cFriend> m_OldFriend;
    EDITOR_WINDOW_HOOKS m_OldHooks{};
};

}  // namespace event_gui_test
