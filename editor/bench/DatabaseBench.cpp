// Benchmark case of the database sheet: opening it on a large project.
#include <windows.h>
#include <prsht.h>

#include <string>

#include "editor/bench/EditorBench.h"
#include "editor/database/DbSheet.h"
#include "editor/stage/App.h"
#include "model/Chara.h"
#include "model/Class.h"
#include "model/Skill.h"

namespace {

// 1,000 skills in ten skill lists, and 500 classes, allies and enemies, named and sized as a project keeps them.
void MakeLargeTables()
{
    SkillListTable.clear();
    SkillListTable.resize(10);
    for (size_t i = 0; i < SkillListTable.size(); ++i) {
        cSkillList& list = SkillListTable[i];
        list.m_szName = "スキル群" + std::to_string(i);
        list.m_vecCateg.resize(4);
        for (size_t c = 0; c < list.m_vecCateg.size(); ++c)
            list.m_vecCateg[c].m_szName = "種別" + std::to_string(c);
        list.m_vecSkill.resize(101);
        for (size_t s = 1; s < list.m_vecSkill.size(); ++s)
            list.m_vecSkill[s].m_szName = "技" + std::to_string(i * 100 + s);
    }
    ClassTable.clear();
    ClassTable.resize(501);
    for (size_t i = 0; i < ClassTable.size(); ++i) {
        ClassTable[i].m_nNo = static_cast<int32_t>(i);
        ClassTable[i].m_szName = "クラス" + std::to_string(i);
        ClassTable[i].FixReferences();
    }
    FriendTable.clear();
    FriendTable.resize(501);
    EnemyTable.clear();
    EnemyTable.resize(501);
    // Every enemy fights by three battle-AI entries of two conditions each.
    cBattleAI ai;
    ai.m_nAction = BATTLEAI_ACTION_SKILL;
    ai.m_vecCond.resize(2);
    for (cEnemy& enemy : EnemyTable)
        enemy.m_vecBattleAI.assign(3, ai);
}

void OpenDatabase(EDITOR_BENCH& bench)
{
    bench.Measure("open and close the database sheet on the project as loaded", 10, [] {
        OpenDatabaseSheet(nullptr, &WndList);
        DeleteWnd(&lpDatabase);
    });
    // Pages 18 to 23: the system pages of attributes, font, sounds, words and menus.
    bench.Measure("the same, then system pages 4 to 9 shown", 10, [] {
        OpenDatabaseSheet(nullptr, &WndList);
        const HWND hSheet = lpDatabase->GetSheetWindow();
        for (int nPage = 18; nPage <= 23; ++nPage)
            SendMessageA(hSheet, PSM_SETCURSEL, nPage, 0);
        DeleteWnd(&lpDatabase);
    });
    MakeLargeTables();
    bench.Measure("open and close the database sheet (1,000 skills; 500 classes, allies, enemies)", 10, [] {
        OpenDatabaseSheet(nullptr, &WndList);
        DeleteWnd(&lpDatabase);
    });
    bench.Measure("the same, then its ally and enemy pages shown", 10, [] {
        OpenDatabaseSheet(nullptr, &WndList);
        const HWND hSheet = lpDatabase->GetSheetWindow();
        SendMessageA(hSheet, PSM_SETCURSEL, 1, 0);
        SendMessageA(hSheet, PSM_SETCURSEL, 2, 0);
        DeleteWnd(&lpDatabase);
    });
    bench.Measure("the same, then its skill-list page shown", 10, [] {
        OpenDatabaseSheet(nullptr, &WndList);
        SendMessageA(lpDatabase->GetSheetWindow(), PSM_SETCURSEL, 3, 0);
        DeleteWnd(&lpDatabase);
    });
}

const EDITOR_BENCH_CASE s_OpenDatabase("database sheet", &OpenDatabase);

}  // namespace
