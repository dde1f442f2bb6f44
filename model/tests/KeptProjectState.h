// Test support: the process's project state (every holder the project load fills, the editor configuration, the editor pictures and the image key colour) as a case found it, put back when the case ends.
#pragma once

#include <array>
#include <cstdint>

#include "foundation/Colour.h"
#include "model/Chara.h"
#include "model/Class.h"
#include "model/Database.h"
#include "model/EditConfig.h"
#include "model/EditorPictures.h"
#include "model/Event.h"
#include "model/GValInfo.h"
#include "model/Land.h"
#include "model/MoveAI.h"
#include "model/Skill.h"
#include "model/Stage.h"
#include "model/System.h"
#include "model/TestPlay.h"
#include "model/WorldMap.h"

// A member of a fixture whose cases fill the holders from a whole project
// (the bundled project's generator, LoadProject): made before SetUp, it puts
// the state back after TearDown, so that the next case of the same process
// (a whole or shuffled run) finds what it would find alone. A picture that
// was not loaded when the case began is released; one that was is left as
// it is.
class KeptProjectState
{
public:
    KeptProjectState()
        : m_GValInfo(GValInfoTable),
          m_Database(Database),
          m_System(System),
          m_TestPlay(TestPlay),
          m_Lands(LandTable),
          m_SkillLists(SkillListTable),
          m_Classes(ClassTable),
          m_Friends(FriendTable),
          m_Enemies(EnemyTable),
          m_Stage(Stage),
          m_MoveAITemplates(MoveAITemplateTable),
          m_EventPalette(EventPltTable),
          m_ActionPalette(EventActPltTable),
          m_WorldMap(WorldMap),
          m_StartEvent(StartEvent),
          m_EditConfig(EditConfig),
          m_PictureInfo(EditorPictureInfo)
    {
        for (size_t i = 0; i < EditorPicture.size(); ++i)
            m_abPictureLoaded[i] = !EditorPicture[i].IsEmpty();
        GetImageKeyColor(m_abyKey[0], m_abyKey[1], m_abyKey[2]);
    }
    ~KeptProjectState()
    {
        GValInfoTable = m_GValInfo;
        Database = m_Database;
        System = m_System;
        TestPlay = m_TestPlay;
        LandTable = m_Lands;
        SkillListTable = m_SkillLists;
        ClassTable = m_Classes;
        FriendTable = m_Friends;
        EnemyTable = m_Enemies;
        Stage = m_Stage;
        MoveAITemplateTable = m_MoveAITemplates;
        EventPltTable = m_EventPalette;
        EventActPltTable = m_ActionPalette;
        WorldMap = m_WorldMap;
        StartEvent = m_StartEvent;
        EditConfig = m_EditConfig;
        EditorPictureInfo = m_PictureInfo;
        for (size_t i = 0; i < EditorPicture.size(); ++i)
            if (!m_abPictureLoaded[i])
                EditorPicture[i].Release();
        SetImageKeyColor(m_abyKey[0], m_abyKey[1], m_abyKey[2]);
    }
    KeptProjectState(const KeptProjectState&) = delete;
    KeptProjectState& operator=(const KeptProjectState&) = delete;

private:
    const VECTOR_CLASS<cGValInfo> m_GValInfo;
    const cDatabase m_Database;
    const cSystem m_System;
    const cTestPlay m_TestPlay;
    const VECTOR_CLASS<cLand> m_Lands;
    const VECTOR_CLASS<cSkillList> m_SkillLists;
    const VECTOR_CLASS<cClass> m_Classes;
    const VECTOR_CLASS<cFriend> m_Friends;
    const VECTOR_CLASS<cEnemy> m_Enemies;
    const cStage m_Stage;
    const VECTOR_CLASS<cMoveAITemplate> m_MoveAITemplates;
    const VECTOR_CLASS<cEvent> m_EventPalette;
    const VECTOR_CLASS<cEventActPlt> m_ActionPalette;
    const cWorldMap m_WorldMap;
    const cEvent m_StartEvent;
    const cEditConfig m_EditConfig;
    const std::array<DIB_SURFACE_INFO, EDITOR_PICTURE_COUNT> m_PictureInfo;
    std::array<bool, EDITOR_PICTURE_COUNT> m_abPictureLoaded{};
    uint8_t m_abyKey[3] = {};
};
