// Test support: stage and project folder names whose Shift-JIS bytes hold a backslash, and one save command run over them again and again.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "foundation/DataFile.h"
#include "foundation/PathUtil.h"
#include "test_support/FileTree.h"
#include "test_support/TestFiles.h"

namespace sjis_names {

// ソ is 83 5C, 表 95 5C, 十 8F 5C, 能 94 5C and 予 97 5C: the second byte of
// each is a backslash. 草原 has none.
struct SJIS_NAME_CASE
{
    const char* pszCase;    // the case's name in the test output
    const char* pszFolder;  // the project folder
    const char* pszStage;   // the stage file's title in data\stg
    std::string StagePath() const { return std::string("data\\stg\\") + pszStage + ".stg2"; }
    std::string StageFile() const { return std::string(pszStage) + ".stg2"; }
};

inline void PrintTo(const SJIS_NAME_CASE& c, std::ostream* os) { *os << c.pszCase; }

inline const SJIS_NAME_CASE SjisNameCases[] = {
    {"Sword", "project", "ソード"},
    {"Cover", "project", "表紙"},
    {"Crossroads", "project", "十字路"},
    {"Ability", "project", "能力"},
    {"Notice", "project", "予告"},
    {"FolderOnly", "表ソ", "草原"},
    {"FolderAndStage", "表ソ", "ソード"},
};

inline std::string SjisNameCaseName(const ::testing::TestParamInfo<SJIS_NAME_CASE>& info)
{
    return info.param.pszCase;
}

// Overwrites every file of the tree with bytes no save writes, so that the
// next save must replace each of them.
inline void MakeOld(const std::string& szFolder, const std::map<std::string, std::string>& files)
{
    for (const auto& file : files)
        ASSERT_TRUE(TempFolder::WriteAll(FolderWithSeparator(szFolder) + file.first, "old " + file.first));
}

// How the files of a folder differ from the ones a save wrote, one line a
// file ("<name>: old bytes", "left over", "missing", "other bytes"); none
// when they are the same.
inline std::vector<std::string> TreeChanges(const std::map<std::string, std::string>& saved,
                                            const std::map<std::string, std::string>& now)
{
    std::vector<std::string> vChanges;
    for (const auto& file : saved) {
        const auto it = now.find(file.first);
        if (it == now.end())
            vChanges.push_back(file.first + ": missing");
        else if (it->second == "old " + file.first)
            vChanges.push_back(file.first + ": old bytes");
        else if (it->second != file.second)
            vChanges.push_back(file.first + ": other bytes");
    }
    for (const auto& file : now) {
        if (saved.count(file.first) == 0)
            vChanges.push_back(file.first + ": left over");
    }
    return vChanges;
}

// Makes the project folder with its subfolders and enters it.
inline void EnterProjectFolder(CurrentFolder& current, const std::string& szFolder,
                               std::initializer_list<const char*> subfolders)
{
    ASSERT_TRUE(CreateDirectoryA(szFolder.c_str(), nullptr)) << szFolder;
    ASSERT_TRUE(current.Enter(szFolder));
    for (const char* szDir : subfolders)
        ASSERT_TRUE(CreateDirectoryA(szDir, nullptr)) << szDir;
}

// What a save said when it failed: the boxes it showed, then szProblem when
// bProblem; empty when it saved.
inline std::string SaveFailure(std::vector<std::string> vSaid, bool bProblem, const char* szProblem)
{
    if (bProblem)
        vSaid.push_back(szProblem);
    std::string szText;
    for (const std::string& szLine : vSaid)
        szText += (szText.empty() ? "" : " / ") + szLine;
    return szText;
}

// One save command run in the project folder, the current folder (it
// answers what it said when it failed, empty when it saved): three times in
// a row, each over the files the one before wrote, and then once more cut
// short after its first file was in place, which the next start's recovery
// finishes. Every save leaves exactly the files of the first one, with its
// bytes: nothing old, no temporary file, no old copy and no journal.
inline void SaveThriceAndRecoverACutSave(const std::function<std::string()>& save)
{
    // As the system gives it, without a last separator ("...\表ソ").
    char szCurrent[MAX_PATH] = "";
    ASSERT_NE(GetCurrentDirectoryA(MAX_PATH, szCurrent), 0u);
    const std::string szFolder = szCurrent;
    const std::map<std::string, std::string> before = ReadTree(szFolder);
    ASSERT_EQ(save(), "") << "the first save";
    const std::map<std::string, std::string> saved = ReadTree(szFolder);
    std::map<std::string, std::string> written;
    for (const auto& file : saved) {
        const auto it = before.find(file.first);
        if (it == before.end() || it->second != file.second)
            written.insert(file);
    }
    ASSERT_FALSE(written.empty()) << "the first save wrote nothing";
    for (int nSave = 2; nSave <= 3; ++nSave) {
        ASSERT_NO_FATAL_FAILURE(MakeOld(szFolder, written));
        EXPECT_EQ(save(), "") << "save " << nSave;
        EXPECT_EQ(TreeChanges(saved, ReadTree(szFolder)), std::vector<std::string>{}) << "save " << nSave;
    }
    ASSERT_NO_FATAL_FAILURE(MakeOld(szFolder, written));
    SetDataFileSetStop(1);
    save();
    SetDataFileSetStop(0);
    EXPECT_TRUE(FileExists(FolderWithSeparator(szFolder) + DATA_FILE_SET_JOURNAL)) << "the cut save wrote no journal";
    EXPECT_EQ(RecoverDataFileSet(), SET_RECOVERY_FINISHED);
    EXPECT_EQ(TreeChanges(saved, ReadTree(szFolder)), std::vector<std::string>{}) << "after the recovery";
}

}  // namespace sjis_names
