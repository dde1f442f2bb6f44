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
#include "model/Land.h"
#include "model/Skill.h"
#include "model/Stage.h"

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

// EventWindowFixture with three pictures (the third named "顔"), three
// terrains, three position groups and three skill lists (skills 1-4, skill 0
// alone, skills 1-2, each named "スキル" with its list and skill number, of one
// category "技"), so that the kind editors' lists hold the values the tests
// choose; put back at the end.
class KindListsFixture : public EventWindowFixture
{
protected:
    void SetUp() override
    {
        EventWindowFixture::SetUp();
        m_OldPictures = Database.m_vecPicture;
        Database.m_vecPicture.assign(3, cEdPicture());
        Database.m_vecPicture[2].m_szName = "顔";
        m_OldLand = LandTable;
        m_OldGroups = Stage.m_vecGroupPos;
        m_OldSkill = SkillListTable;
        LandTable.assign(3, cLand());
        Stage.m_vecGroupPos.assign(3, cGroupPos());
        SkillListTable.assign(3, cSkillList());
        const size_t anSkills[3] = {5, 1, 3};
        for (size_t i = 0; i < 3; ++i) {
            cSkillList& list = SkillListTable[i];
            list.m_szName = "リスト" + std::to_string(i);
            list.m_vecCateg.assign(1, cCateg());
            list.m_vecCateg[0].m_szName = "技";
            list.m_vecSkill.assign(anSkills[i], cSkill());
            for (size_t j = 1; j < anSkills[i]; ++j)
                list.m_vecSkill[j].m_szName = "スキル" + std::to_string(i) + std::to_string(j);
        }
    }
    void TearDown() override
    {
        Database.m_vecPicture = m_OldPictures;
        LandTable = m_OldLand;
        Stage.m_vecGroupPos = m_OldGroups;
        SkillListTable = m_OldSkill;
        EventWindowFixture::TearDown();
    }

    // The kind editor's window while it runs.
    static HWND KindWindow()
    {
        return lpDlgEventAct && lpDlgEventAct->m_lpKindDlg ? lpDlgEventAct->m_lpKindDlg->m_hWnd : nullptr;
    }
    // Runs the editor of act's kind on act through a chooser that is never
    // shown (bStartEvent: as the start event's), with the steps of the script.
    int RunEditorScript(cEventAct& act, int bNew, std::vector<SCRIPT_STEP> vSteps, int bStartEvent = 0)
    {
        DLG_EVENTACT chooser(nullptr, Main()->m_lpWndList, nullptr);
        chooser.m_lpAction = &act;
        chooser.m_bNewAction = bNew;
        chooser.m_bStartEvent = bStartEvent;
        const EACT_KIND_ENTRY& entry = GetEActKindEntry(act.m_nKind);
        EXPECT_NE(entry.pfnLaunch, nullptr);
        if (!entry.pfnLaunch)
            return -1;
        int nResult = -1;
        const size_t nSteps = vSteps.size();
        EXPECT_EQ(RunScript(std::move(vSteps), [&] { nResult = entry.pfnLaunch(&chooser, entry.wDialogId); }), nSteps);
        return nResult;
    }
    int RunEditor(cEventAct& act, int bNew, std::vector<std::function<void(HWND)>> vActs, int bStartEvent = 0)
    {
        std::vector<SCRIPT_STEP> vSteps;
        for (auto& fn : vActs)
            vSteps.push_back({&KindWindow, fn});
        return RunEditorScript(act, bNew, std::move(vSteps), bStartEvent);
    }
    static void PressOk(HWND hDlg) { Post(hDlg, IDC_OK); }

    VECTOR_CLASS<cEdPicture> m_OldPictures;
    VECTOR_CLASS<cLand> m_OldLand;
    VECTOR_CLASS<cGroupPos> m_OldGroups;
    VECTOR_CLASS<cSkillList> m_OldSkill;
};

}  // namespace event_gui_test
