// The scratch project and the large tables that several benchmark cases share.
#include "editor/bench/BenchProject.h"

#include <windows.h>

#include "model/Chara.h"
#include "model/Class.h"
#include "model/Database.h"
#include "model/Skill.h"

namespace {

// Makes every folder below szFrom again below szTo, with its files when bFiles.
void CopyTree(const std::string& szFrom, const std::string& szTo, bool bFiles)
{
    // CreateDirectoryA makes one level only, so each folder is made here before the recursion goes
    // below it. One that is already there makes the call fail, which does no harm.
    CreateDirectoryA(szTo.c_str(), nullptr);
    WIN32_FIND_DATAA found;
    HANDLE hFind = FindFirstFileA((szFrom + "\\*").c_str(), &found);
    if (hFind == INVALID_HANDLE_VALUE)
        return;
    do {
        const std::string szName = found.cFileName;
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
            if (bFiles)
                CopyFileA((szFrom + "\\" + szName).c_str(), (szTo + "\\" + szName).c_str(), FALSE);
        } else if (szName != "." && szName != "..") {
            // The entries "." and ".." must stay out, or the recursion would go round in the same
            // folder and up into its parent.
            CopyTree(szFrom + "\\" + szName, szTo + "\\" + szName, bFiles);
        }
    } while (FindNextFileA(hFind, &found));
    FindClose(hFind);
}

// Empties szDir from the bottom up, since RemoveDirectoryA takes only an empty folder. A folder
// that does not exist is no error: the search finds nothing and the last call just fails.
void RemoveTree(const std::string& szDir)
{
    WIN32_FIND_DATAA found;
    HANDLE hFind = FindFirstFileA((szDir + "\\*").c_str(), &found);
    if (hFind != INVALID_HANDLE_VALUE) {
        do {
            const std::string szName = found.cFileName;
            const std::string szPath = szDir + "\\" + szName;
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                DeleteFileA(szPath.c_str());
            else if (szName != "." && szName != "..")
                RemoveTree(szPath);
        } while (FindNextFileA(hFind, &found));
        // Closed before the folder is removed, because an open search handle keeps the folder in
        // use.
        FindClose(hFind);
    }
    RemoveDirectoryA(szDir.c_str());
}

}  // namespace

// Copies whatever folder is current, so the project's folder must be entered first. m_szHome is
// read before the switch, for the destructor to return to.
SCRATCH_PROJECT::SCRATCH_PROJECT(bool bFiles)
{
    char szHome[MAX_PATH] = "";
    GetCurrentDirectoryA(sizeof(szHome), szHome);
    m_szHome = szHome;
    char szTemp[MAX_PATH] = "";
    GetTempPathA(sizeof(szTemp), szTemp);
    // GetTempPathA ends its path with a backslash, so the name follows directly. The name is
    // fixed: only one scratch project may exist at a time, and what an earlier run left there is
    // removed before the copy.
    m_szDir = std::string(szTemp) + "v2bench_save";
    RemoveTree(m_szDir);
    CopyTree(m_szHome, m_szDir, bFiles);
    SetCurrentDirectoryA(m_szDir.c_str());
}

SCRATCH_PROJECT::~SCRATCH_PROJECT()
{
    // Windows does not remove a process's current folder, so the way home comes before RemoveTree.
    SetCurrentDirectoryA(m_szHome.c_str());
    RemoveTree(m_szDir);
}

void MakeLargeTables()
{
    // Cleared before the resize, so that every record starts from its defaults and keeps nothing
    // of the loaded project.
    SkillListTable.clear();
    SkillListTable.resize(10);
    for (size_t i = 0; i < SkillListTable.size(); ++i) {
        cSkillList& list = SkillListTable[i];
        list.m_szName = "スキル群" + std::to_string(i);
        list.m_vecCateg.resize(4);
        for (size_t c = 0; c < list.m_vecCateg.size(); ++c)
            list.m_vecCateg[c].m_szName = "種別" + std::to_string(c);
        list.m_vecSkill.resize(101);
        // Slot 0 stays unnamed. The numbers run on from list to list: list 0 ends at 100, list 1
        // starts at 1 * 100 + 1 = 101, and list 9 ends at 1000.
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

void MakeLargeMediaTables()
{
    auto fill = [](auto& table, const char* szFolder, const char* szExt) {
        // No clear here: records already present keep their other fields, and record 0 is left as
        // it was. Only names and paths are set, as "image\picture\素材5.png" for picture 5; no such
        // file is made.
        table.resize(1000);
        for (size_t i = 1; i < table.size(); ++i) {
            table[i].m_szName = "素材" + std::to_string(i);
            table[i].m_szPath = std::string(szFolder) + "素材" + std::to_string(i) + szExt;
        }
    };
    fill(Database.m_vecPicture, "image\\picture\\", ".png");
    fill(Database.m_vecBack, "image\\back\\", ".png");
    fill(Database.m_vecSound, "wave\\", ".wav");
    fill(Database.m_vecBgm, "bgm\\", ".ogg");
    cEdHelp help;
    help.m_szParent = "基本";
    help.m_szHeading = "見出し";
    help.m_vecText.resize(3);
    for (cEdHelpText& text : help.m_vecText)
        text.m_szText = "ユニットを選ぶと移動できる範囲が\r\n青く表示されます。";
    Database.m_vecHelp.assign(999, help);
}
