// Test support: a whole project folder written by the project's own save from default records, with small bmp pictures.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "foundation/DataFile.h"
#include "model/Chara.h"
#include "model/Class.h"
#include "model/Database.h"
#include "model/EditConfig.h"
#include "model/EditorPictures.h"
#include "model/Event.h"
#include "model/GValInfo.h"
#include "model/Project.h"
#include "model/Land.h"
#include "model/MoveAI.h"
#include "model/ProjectPaths.h"
#include "model/Skill.h"
#include "model/Stage.h"
#include "model/System.h"
#include "model/TestPlay.h"
#include "model/WorldMap.h"
#include "test_support/ImageBytes.h"
#include "test_support/TestFiles.h"

namespace stage_test {

// Names the fixture gives the first common variables, to find them again after a save.
inline const char* CommonVariableName(int n)
{
    static const char* const s_Names[] = {"", "所持金フラグ", "イベント進行", "隠し変数"};
    return n >= 1 && n <= 3 ? s_Names[n] : "";
}

// The file of a path relative to the folder.
inline std::string In(const std::string& szFolder, const std::string& szPath) { return szFolder + szPath; }

inline bool Exists(const std::string& szPath) { return GetFileAttributesA(szPath.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Runs fn with szFolder as the working folder (the savers take project-relative paths).
template <class FN>
void InFolder(const std::string& szFolder, FN fn)
{
    char szOld[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, szOld);
    ASSERT_TRUE(SetCurrentDirectoryA(szFolder.c_str()));
    fn();
    SetCurrentDirectoryA(szOld);
}

// Every file a project needs, from default records, into szFolder (which ends with "\"):
// data\ with every table, the default stage and a second stage "data\stg\test.stg2"
// named "テストステージ", the editor's pictures, and System.ini.
inline void WriteProject(const std::string& szFolder)
{
    InFolder(szFolder, [] {
        for (const char* szDir : {"data", "data\\database", "data\\stg", "e_data", "image"})
            CreateDirectoryA(szDir, nullptr);
        GValInfoTable.clear();
        GValInfoTable.resize(GVALINFO_NUM);
        for (int n = 1; n <= 3; ++n)
            GValInfoTable[n].m_szName = CommonVariableName(n);
        // The working stage is saved as the default stage: a fresh one for the fixture.
        const cStage working = Stage;
        ResetStage(Stage);
        const int bSaved = SaveProject();
        Stage.m_szName = "テストステージ";
        const int bSecondSaved = Stage.SaveFile("data\\stg\\test.stg2");
        Stage = working;
        ASSERT_EQ(bSaved, 1);
        ASSERT_TRUE(bSecondSaved);
        for (int nSlot = 0; nSlot < EPIC_WORK_CHARACTERS; ++nSlot) {
            const DIB_SURFACE_INFO& info = EditorPictureInfo[nSlot];
            if (nSlot == EPIC_WORLDBACK || info.bOptional)
                continue;
            std::string szName = info.szName;
            ASSERT_TRUE(TempFolder::WriteAll(szName.substr(0, szName.size() - 1) + "bmp", PlainBmp(8, 8, BGR{0x60, 0x50, 0x40}))) << szName;
        }
        ASSERT_TRUE(TempFolder::WriteAll("System.ini", "FrameRate=45\nExit\n"));
    });
}

// Writes an editor configuration whose last stage is szLastStage to szPath (relative to the folder).
inline void WriteEditConfig(const std::string& szFolder, const std::string& szPath, const std::string& szLastStage)
{
    InFolder(szFolder, [&] {
        cEditConfig config;
        config.m_szLastStage = szLastStage;
        ASSERT_TRUE(config.SaveFile(szPath.c_str()));
    });
}

// The configuration stored at szPath (relative to the folder); false when it cannot be read.
inline bool ReadEditConfig(const std::string& szFolder, const std::string& szPath, cEditConfig& config)
{
    return config.LoadFile((szFolder + szPath).c_str()) != 0;
}

}  // namespace stage_test
