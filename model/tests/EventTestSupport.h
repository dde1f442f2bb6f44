// Test support for event records: a fake stage in memory, project tables of chosen sizes and stored action bytes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "model/Chara.h"
#include "model/Database.h"
#include "model/Event.h"
#include "model/Land.h"
#include "model/MoveAI.h"
#include "model/Skill.h"
#include "model/tests/DbTestSupport.h"

// The stored form of one action: kind, int vector, text vector and, for files
// before version 55, the shop-entry vector (one int32 skill per entry).
inline ByteBuilder ActBytes(int32_t nKind, const std::vector<int32_t>& ints, const std::vector<std::string>& texts = {},
                            const std::vector<int32_t>* lpShopSkills = nullptr)
{
    ByteBuilder b;
    b.Int(nKind).Int(static_cast<int32_t>(ints.size()));
    for (int32_t n : ints)
        b.Int(n);
    b.Int(static_cast<int32_t>(texts.size()));
    for (const std::string& sz : texts)
        b.Text(sz);
    if (lpShopSkills) {
        b.Int(static_cast<int32_t>(lpShopSkills->size()));
        for (int32_t n : *lpShopSkills)
            b.Int(n);
    }
    return b;
}

// A one-entry action-palette table file holding the given action bytes.
inline std::string ActPaletteFile(int32_t nVersion, const std::vector<ByteBuilder>& acts, const std::string& szName = "",
                                  const std::string& szText = "")
{
    ByteBuilder entry;
    entry.Text(szName).Text(szText).Int(static_cast<int32_t>(acts.size()));
    for (const ByteBuilder& act : acts)
        entry.Append(act);
    return TableFile(nVersion, 1, entry);
}

inline std::vector<int32_t> Ints(const VECTOR_CLASS<int32_t>& v)
{
    return std::vector<int32_t>(v.begin(), v.end());
}

// A scratch project with a fake stage in memory and project tables of known
// sizes: 5 pictures, 4 sounds, 3 music entries, 6 terrain types, 4 allies,
// two skill lists of 3 and 5 skills; the stage is 20 x 15 with 3 groups.
class EventFixture : public ScratchProject
{
protected:
    void SetUp() override
    {
        ScratchProject::SetUp();
        m_pfnOldSize = SetStageSizeSource(&StageSize);
        m_pfnOldGroups = SetStageGroupCounter(&StageGroups);
        SetStage(20, 15, 3);
        SetTables(5, 4, 3, 6, 4);
        SetSkillLists({3, 5});
        EventPltTable.clear();
        EventActPltTable.clear();
    }

    void TearDown() override
    {
        EventPltTable.clear();
        EventActPltTable.clear();
        LandTable.clear();
        FriendTable.clear();
        SkillListTable.clear();
        SetStageSizeSource(m_pfnOldSize);
        SetStageGroupCounter(m_pfnOldGroups);
        ScratchProject::TearDown();
    }

    static void SetStage(int32_t nWidth, int32_t nHeight, uint32_t nGroups)
    {
        Stage().nWidth = nWidth;
        Stage().nHeight = nHeight;
        Groups() = nGroups;
    }

    static void SetTables(int nPictures, int nSounds, int nBgms, int nLands, int nFriends)
    {
        Database.m_vecPicture.resize(static_cast<size_t>(nPictures));
        Database.m_vecSound.resize(static_cast<size_t>(nSounds));
        Database.m_vecBgm.resize(static_cast<size_t>(nBgms));
        LandTable.resize(static_cast<size_t>(nLands));
        FriendTable.resize(static_cast<size_t>(nFriends));
    }

    static void SetSkillLists(const std::vector<int>& skillsPerList)
    {
        SkillListTable.clear();
        SkillListTable.resize(skillsPerList.size());
        for (size_t i = 0; i < skillsPerList.size(); ++i)
            SkillListTable[i].m_vecSkill.resize(static_cast<size_t>(skillsPerList[i]));
    }

    // Loads a one-entry action palette and returns its actions.
    static const VECTOR_CLASS<cEventAct>& LoadActs(const std::string& szFile)
    {
        Put("data\\EventActionPlt.dat", szFile);
        EXPECT_TRUE(LoadTableFile(EventActPltTable, "data\\EventActionPlt.dat"));
        EXPECT_EQ(EventActPltTable.size(), 1u);
        if (EventActPltTable.empty())
            EventActPltTable.resize(1);
        return EventActPltTable[0].m_vecAct;
    }

    // Loads one action of the given version and stored form.
    static const cEventAct& LoadAct(int32_t nVersion, const ByteBuilder& act)
    {
        const VECTOR_CLASS<cEventAct>& acts = LoadActs(ActPaletteFile(nVersion, {act}));
        EXPECT_EQ(acts.size(), 1u);
        return acts.At(0);
    }

private:
    static STAGE_SIZE& Stage()
    {
        static STAGE_SIZE s_Size{0, 0};
        return s_Size;
    }
    static uint32_t& Groups()
    {
        static uint32_t s_nGroups = 0;
        return s_nGroups;
    }
    static STAGE_SIZE StageSize() { return Stage(); }
    static uint32_t StageGroups() { return Groups(); }

    STAGE_SIZE_SOURCE m_pfnOldSize = nullptr;
    STAGE_GROUP_COUNTER m_pfnOldGroups = nullptr;
};
