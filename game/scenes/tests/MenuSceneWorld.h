// The unit-rule world with what the menu scenes touch besides: the world map, the start event, the save slots in a scratch folder, the options, the cursor, the scene manager's requests, the common event-action handlers and the data-file flags, all put back afterwards; sounds and boxes are recorded.
#pragma once

#include <memory>

#include "game/battle/tests/GameUnitWorld.h"
#include "game/core/GameRecords.h"
#include "foundation/Serial.h"
#include "game/scenes/MenuCmd.h"
#include "game/scenes/SaveData.h"
#include "game/scenes/TitleScene.h"
#include "model/Event.h"
#include "model/WorldMap.h"
#include "test_support/BoxRecorder.h"
#include "test_support/TestFiles.h"

// Keeps the common event-action handlers from construction and puts them
// back on destruction: the party's seams fill the table for the whole
// process once installed.
class CommonActHandlersKept
{
public:
    CommonActHandlersKept()
    {
        for (int k = 0; k <= EVENTACT_KIND_NUM; ++k)
            m_apfnSaved[k] = GetCommonActHandler(k);
    }
    ~CommonActHandlersKept()
    {
        for (int k = 0; k <= EVENTACT_KIND_NUM; ++k)
            SetCommonActHandler(k, m_apfnSaved[k]);
    }
    CommonActHandlersKept(const CommonActHandlersKept&) = delete;
    CommonActHandlersKept& operator=(const CommonActHandlersKept&) = delete;

    // No kind has a handler, as before the event code registers its own.
    static void ClearAll()
    {
        for (int k = 0; k <= EVENTACT_KIND_NUM; ++k)
            SetCommonActHandler(k, nullptr);
    }

private:
    COMMON_ACT_HANDLER m_apfnSaved[EVENTACT_KIND_NUM + 1] = {};
};

class MenuSceneWorld : public GameUnitWorld
{
protected:
    void SetUp() override
    {
        GameUnitWorld::SetUp();
        m_savedWorldMap = WorldMap;
        m_savedStartEvent = StartEvent;
        m_savedSlots = SaveFileInfoTable();
        m_savedOption = GameOption();
        m_savedCursor = GameCursor();
        m_nSavedNext = SceneManager.m_nNextType;
        m_nSavedPrev = SceneManager.m_nPrevType;
        m_nSavedTitleCursor = SceneManager.m_nTitleCursor;
        m_nSavedTooNew = bFileTooNew;
        m_nSavedFileVersion = nFileVersion;
        SceneManager.m_lpLastBgmSource = nullptr;
        SceneManager.m_bLastBgmKeep = 0;
        ASSERT_TRUE(m_folder.Enter(m_temp.Path()));
        CreateDirectoryA("user_data", nullptr);
        ResetSaveFileInfoTable();
        ScanSaveSlots(SaveFileInfoTable());
        m_lpSounds = std::make_unique<SoundRecorder>();
        m_lpBoxes = std::make_unique<BoxRecorder>();
    }

    void TearDown() override
    {
        m_lpBoxes.reset();
        m_lpSounds.reset();
        m_folder.Leave();
        SaveFileInfoTable() = m_savedSlots;
        ScanSaveSlots(SaveFileInfoTable());
        bFileTooNew = m_nSavedTooNew;
        nFileVersion = m_nSavedFileVersion;
        GameOption() = m_savedOption;
        GameCursor() = m_savedCursor;
        SceneManager.m_nNextType = m_nSavedNext;
        SceneManager.m_nPrevType = m_nSavedPrev;
        SceneManager.m_nTitleCursor = m_nSavedTitleCursor;
        SceneManager.m_lpLastBgmSource = nullptr;
        SceneManager.m_bLastBgmKeep = 0;
        StartEvent = m_savedStartEvent;
        WorldMap = m_savedWorldMap;
        GameUnitWorld::TearDown();
    }

    // Runs frames without keys until the scene stands in nState (at most 200).
    static void RunUntilState(cScene& scene, int nState)
    {
        for (int i = 0; i < 200 && scene.m_nState != nState; ++i)
            RunSceneFrames(scene, {}, 1);
        ASSERT_EQ(scene.m_nState, nState);
    }

    // One frame holding the directions (CURSOR_KEY_*) and buttons, then one released frame.
    static void Press(cScene& scene, uint16_t wDir, uint16_t wButton)
    {
        RunSceneFrames(scene, {{wDir, wButton}, {0, 0}}, 2);
    }

    std::vector<int> Sounds() const { return m_lpSounds->Numbers(); }
    void ClearSounds()
    {
        m_lpSounds.reset();
        m_lpSounds = std::make_unique<SoundRecorder>();
    }
    BoxRecorder& Boxes() { return *m_lpBoxes; }

private:
    CommonActHandlersKept m_handlers;
    TempFolder m_temp;
    CurrentFolder m_folder;
    cWorldMap m_savedWorldMap;
    cEvent m_savedStartEvent;
    VECTOR_CLASS<cSaveFileInfo> m_savedSlots;
    cOption m_savedOption;
    CURSOR_CLASS m_savedCursor;
    int32_t m_nSavedNext = 0;
    int32_t m_nSavedPrev = 0;
    int32_t m_nSavedTitleCursor = 0;
    int m_nSavedTooNew = 0;
    int32_t m_nSavedFileVersion = 0;
    std::unique_ptr<SoundRecorder> m_lpSounds;
    std::unique_ptr<BoxRecorder> m_lpBoxes;
};
