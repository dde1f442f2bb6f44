// Test support for the database tables: a scratch project folder as working folder, captured boxes, versioned files.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/Log.h"
#include "foundation/MessageBox.h"
#include "foundation/Serial.h"
#include "model/Database.h"
#include "model/Project.h"
#include "test_support/BoxRecorder.h"
#include "test_support/Bytes.h"
#include "test_support/TestFiles.h"

// A data file as stored: the version word, then the body.
inline std::string VersionedFile(int32_t nVersion, const ByteBuilder& body)
{
    return ByteBuilder().Int(nVersion).Append(body).Bytes();
}

// A table file: the version word, the record count, then the records.
inline std::string TableFile(int32_t nVersion, int32_t nCount, const ByteBuilder& records)
{
    return ByteBuilder().Int(nVersion).Int(nCount).Append(records).Bytes();
}

// Writes or reads a file of the project, relative to the working folder.
inline void Put(const std::string& szPath, const std::string& szBytes)
{
    ASSERT_TRUE(TempFolder::WriteAll(szPath, szBytes)) << szPath;
}
inline std::string Get(const std::string& szPath) { return TempFolder::ReadAll(szPath); }

// A fresh project folder set as the working folder (data\database\ made),
// with its own report log and every message box answered OK and recorded.
// The database and the persistence state are back at their defaults before
// and after each test.
class ScratchProject : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Current.Enter(m_Folder.Path()));
        CreateDirectoryA("data", nullptr);
        CreateDirectoryA("data\\database", nullptr);
        ASSERT_TRUE(CreateReportFile(m_Folder.File("Report_Test.txt").c_str()));
        RestoreState();
    }

    void TearDown() override
    {
        RestoreState();
        m_Current.Leave();
    }

    // The texts of the boxes shown since the test began, in showing order.
    std::vector<std::string> Boxes() const { return m_Boxes.Texts(); }

    BoxRecorder m_Boxes;

private:
    static void RestoreState()
    {
        nDataVersion = CURRENT_DATA_VERSION;
        bNormalizeOnLoad = 0;
        bFileTooNew = 0;
        Database.MakeDefaultTables();
        ClearUnreadProjectFiles();
    }

    TempFolder m_Folder;
    CurrentFolder m_Current;
};
