// Test helpers for log files: line splitting and a fixture with fresh report and error-capture logs.
#pragma once

#include "foundation/Containers.h"
#include "foundation/Log.h"
#include "foundation/MessageBox.h"
#include "test_support/BoxRecorder.h"
#include "test_support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Splits file bytes at "\r\n"; a last line without its line end is marked.
inline std::vector<std::string> SplitCrLfLines(const std::string& strBytes)
{
    std::vector<std::string> v;
    size_t nPos = 0;
    for (size_t nEnd; (nEnd = strBytes.find("\r\n", nPos)) != std::string::npos; nPos = nEnd + 2)
        v.push_back(strBytes.substr(nPos, nEnd - nPos));
    if (nPos < strBytes.size())
        v.push_back(strBytes.substr(nPos) + "<no line end>");
    return v;
}

// A fresh report log and an enabled error-capture log in a scratch folder;
// afterwards error capture is off again and no end window is set.
class LogFilesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CreateReportFile(ReportPath().c_str()));
        SetECFile(1, ECPath().c_str());
        SetEndWindow(nullptr, 0);
    }
    void TearDown() override
    {
        SetEndWindow(nullptr, 0);
        SetECFile(0, "");
    }
    std::string ReportPath() const { return m_dir.File("report.txt"); }
    std::string ECPath() const { return m_dir.File("ec.txt"); }
    std::vector<std::string> ReportLines() const { return SplitCrLfLines(TempFolder::ReadAll(ReportPath())); }
    std::vector<std::string> ECLines() const { return SplitCrLfLines(TempFolder::ReadAll(ECPath())); }
    bool ECFileExists() const { return GetFileAttributesA(ECPath().c_str()) != INVALID_FILE_ATTRIBUTES; }

    TempFolder m_dir;
};
