// Test support for the unit rules: a small world of system settings, classes and skill lists, restored after each test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "model/Chara.h"
#include "model/Class.h"
#include "model/Skill.h"
#include "model/System.h"
#include "model/UnitRules.h"

// System settings at their defaults with every parameter maximum 999,
// manual battle mode, empty class and skill-list tables and the editor's
// unit rules; everything is put back afterwards.
class UnitWorld : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_SavedSystem.CopyFrom(System);
        System.SetDefaults();
        for (int k = 0; k < cChara::PARAM_NUM; ++k)
            System.m_vecParamInfo.At(k).m_nMax = 999;
        System.m_nBattleMode = 0;
        ClassTable.clear();
        SkillListTable.clear();
        SetUnitRules(nullptr, nullptr);
        bNoRandomGrowth = 0;
    }

    void TearDown() override
    {
        System.CopyFrom(m_SavedSystem);
        ClassTable.clear();
        SkillListTable.clear();
        SetUnitRules(nullptr, nullptr);
        bNoRandomGrowth = 0;
    }

    // A skill list of a slot type with nSkills numbered skills (skill 0 the
    // empty one; kind 0, no sense needed, category 0) and nCategs categories
    // of rate 1.0; no reserve, the list's one default slot.
    static cSkillList MakeSkillList(int nSlotType, int nSkills, int nCategs)
    {
        cSkillList list;
        list.m_nSlotType = nSlotType;
        list.m_nFreeSlotNum = 3;
        list.m_bReserve = 0;
        list.m_vecCateg.resize(static_cast<size_t>(nCategs));
        list.m_vecSkill.resize(static_cast<size_t>(nSkills));
        for (int j = 0; j < nSkills; ++j) {
            list.m_vecSkill[static_cast<size_t>(j)].m_nNo = j;
            list.m_vecSkill[static_cast<size_t>(j)].m_nNeedSense = 0;
        }
        return list;
    }

    // Class 0 (no class) and class 1 with the level cap and the same initial
    // and final value for every parameter, shaped to the skill lists.
    static void MakeClasses(int32_t nLvCap, int32_t nInit, int32_t nFinal)
    {
        ClassTable.resize(2);
        for (cClass& cls : ClassTable) {
            cls.m_nLvCap = nLvCap;
            for (int k = 0; k < cClass::PARAM_NUM; ++k) {
                cls.m_anInitParam[k] = nInit;
                cls.m_anFinalParam[k] = nFinal;
            }
            cls.FixReferences();
        }
    }

    static cClass& Class1() { return ClassTable.At(1); }

    // A slot rule that accepts only the given categories.
    static cSlot SlotFor(std::initializer_list<int32_t> categs, int32_t nSymbol = 0)
    {
        cSlot slot;
        slot.m_bAnyCateg = 0;
        slot.m_nEmptySymbol = nSymbol;
        for (int32_t n : categs) {
            cAcqCond cond;
            cond.m_nCateg = n;
            slot.m_vecAcqCond.push_back(cond);
        }
        return slot;
    }

    // Puts a skill into an entry, keeping the entry's slot rules.
    static void Hold(cAcqSkill& entry, int32_t nList, int32_t nSkill)
    {
        entry.m_nSkillList = nList;
        entry.m_nSkill = nSkill;
    }

    static cLearnSkill ToLearn(int32_t nList, int32_t nSkill, int32_t nLevel)
    {
        cLearnSkill learn;
        learn.m_nSkillList = nList;
        learn.m_nSkill = nSkill;
        learn.m_nLevel = nLevel;
        return learn;
    }

    // The skills held by a row of entries, in order (0 for an empty entry).
    static std::vector<int32_t> SkillsOf(const VECTOR_CLASS<cAcqSkill>& entries)
    {
        std::vector<int32_t> out;
        for (const cAcqSkill& entry : entries)
            out.push_back(entry.m_nSkill);
        return out;
    }

    static int64_t Sum(const VECTOR_CLASS<int32_t>& vec)
    {
        int64_t n = 0;
        for (int32_t v : vec)
            n += v;
        return n;
    }

private:
    cSystem m_SavedSystem;
};
