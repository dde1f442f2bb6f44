// The bundled sample game's events hold what the editor writes itself: every palette, stage and start event's settings, the action palette and every action's editor opened on them and closed with OK untouched, then saved as the editor saves them, give each file back byte for byte.
#include <functional>
#include <set>
#include <string>

#include "editor/event/ActionPalette.h"
#include "editor/event/tests/gui/EventFixture.h"
#include "model/Event.h"
#include "model/Project.h"
#include "model/ProjectPaths.h"
#include "tools/projectgen/ProjectGen.h"

namespace event_bundle_gui_test {

namespace {

using namespace event_gui_test;

class EventBundleTest : public KindListsFixture
{
protected:
    // The bundled project written into the test's folder and loaded as the editor loads it.
    void LoadBundle()
    {
        ASSERT_TRUE(GenerateProjectHere());
        ASSERT_EQ(LoadProject(0), 1);
    }
    // The event's settings as the stage editor opens them, closed with OK at
    // once; then the editor of every action of every page, each closed with OK.
    void ConfirmEvent(cEvent& event, int bStartEvent)
    {
        int nResult = -1;
        EXPECT_EQ(RunScript({{&EventSetWindow, &PressOk}},
                            [&] { nResult = Main()->RunEventSettings(nullptr, &event, bStartEvent); }),
                  1u)
            << event.m_szName;
        EXPECT_EQ(nResult, 1) << event.m_szName;
        for (cEventPage& page : event.m_vecPage)
            ConfirmActions(page.m_vecAct, bStartEvent, event.m_szName);
    }
    // The editor of every action with one, closed with OK at once.
    void ConfirmActions(VECTOR_CLASS<cEventAct>& vActs, int bStartEvent, const std::string& strOwner)
    {
        for (cEventAct& act : vActs) {
            if (!GetEActKindEntry(act.m_nKind).pfnLaunch)
                continue;
            EXPECT_EQ(RunEditor(act, 0, {&PressOk}, bStartEvent), 1) << strOwner << " kind " << act.m_nKind;
            m_Kinds.insert(act.m_nKind);
        }
    }
    // The action palette on a working copy of its table, closed with OK at once (which writes its file).
    bool ConfirmActionPalette()
    {
        VECTOR_CLASS<cEventActPlt> vWork = EventActPltTable;
        int nResult = -1;
        EXPECT_EQ(RunScript({{[] { return lpDlgEventActPlt ? lpDlgEventActPlt->m_hWnd : nullptr; }, &PressOk}},
                            [&] {
                                DLG_EVENTACTPLT* lpDlg =
                                    new DLG_EVENTACTPLT(Main(), Main()->m_lpWndList, ACTION_PALETTE_MANAGE, &vWork);
                                nResult = static_cast<int>(lpDlg->DoModal(0));
                                DeleteWnd(&lpDlg);
                            }),
                  1u);
        return nResult == 1;
    }
    // The file's bytes after fnConfirmAndSave, which confirms the dialogs of
    // its records and saves them into it, against its bytes before.
    void ExpectFileKept(const std::string& strPath, const std::function<bool(const char*)>& fnConfirmAndSave)
    {
        const std::string strBefore = Bytes(strPath);
        ASSERT_FALSE(strBefore.empty()) << strPath;
        ASSERT_TRUE(fnConfirmAndSave(strPath.c_str())) << strPath;
        EXPECT_TRUE(Bytes(strPath) == strBefore) << strPath;
    }
    static std::string Bytes(const std::string& strPath) { return TempFolder::ReadAll(strPath); }

    std::set<int32_t> m_Kinds;  // the kinds whose editors were opened
};

// The event palette, the start event, the action palette and the events of
// every stage, each event's settings, the action palette and each action's
// editor closed with OK untouched: the palette files, the start event's file
// (written by the settings' OK) and every stage file keep their bytes, and
// every kind with an editor was opened.
TEST_F(EventBundleTest, EveryEventDialogClosedUntouchedGivesEveryFileBack)
{
    LoadBundle();
    ExpectFileKept(ProjectPathTable[PATH_EVENT_PLT], [this](const char* szPath) {
        for (cEvent& event : EventPltTable)
            ConfirmEvent(event, 0);
        return SaveEventPaletteFile(EventPltTable, szPath) == 1;
    });
    ExpectFileKept(ProjectPathTable[PATH_START_EVENT], [this](const char* szPath) {
        ConfirmEvent(StartEvent, 1);
        return SaveStartEventFile(StartEvent, szPath) == 1;
    });
    // The action palette: its entries' actions, then the palette, whose OK writes its file.
    ExpectFileKept(ProjectPathTable[PATH_EVENT_ACTION_PLT], [this](const char*) {
        for (cEventActPlt& entry : EventActPltTable)
            ConfirmActions(entry.m_vecAct, 0, entry.m_szName);
        return ConfirmActionPalette();
    });

    WIN32_FIND_DATAA fd;
    HANDLE hFind = FindFirstFileA("data\\stg\\*.stg2", &fd);
    ASSERT_NE(hFind, INVALID_HANDLE_VALUE);
    size_t nStageEvents = 0;
    do {
        ExpectFileKept(std::string("data\\stg\\") + fd.cFileName, [this, &nStageEvents](const char* szPath) {
            if (!Stage.LoadFile(szPath))
                return false;
            for (cEvent& event : Stage.m_vecEvent)
                ConfirmEvent(event, 0);
            nStageEvents += Stage.m_vecEvent.size();
            return static_cast<bool>(Stage.SaveFile(szPath));
        });
    } while (FindNextFileA(hFind, &fd));
    FindClose(hFind);
    EXPECT_GT(nStageEvents, 0u);

    for (int32_t nKind = 0; nKind <= EACT_GOBACK; ++nKind) {
        if (GetEActKindEntry(nKind).pfnLaunch) {
            EXPECT_EQ(m_Kinds.count(nKind), 1u) << "kind " << nKind << " in no event of the sample";
        }
    }
}

}  // namespace

}  // namespace event_bundle_gui_test
