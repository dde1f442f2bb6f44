// Test helpers for log files and message boxes: line splitting and a recording message-box hook.
#pragma once

#include "foundation/Containers.h"
#include "foundation/Log.h"
#include "foundation/MessageBox.h"
#include "foundation/tests/TestFiles.h"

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

// One shown box as the seam saw it.
struct SHOWN_BOX
{
    HWND hOwner;
    std::string strText;
    std::string strCaption;
    UINT uType;
};

// Installs a hook for its lifetime that records every box and presses nAnswer.
class BoxRecorder
{
public:
    explicit BoxRecorder(int nAnswer = IDOK)
    {
        s_nAnswer = nAnswer;
        s_vBoxes.clear();
        m_pfnOld = SetMessageBoxHook(&BoxRecorder::Hook);
    }
    ~BoxRecorder() { SetMessageBoxHook(m_pfnOld); }
    BoxRecorder(const BoxRecorder&) = delete;
    BoxRecorder& operator=(const BoxRecorder&) = delete;

    const std::vector<SHOWN_BOX>& Boxes() const { return s_vBoxes; }
    void Answer(int nAnswer) { s_nAnswer = nAnswer; }

private:
    static int Hook(HWND hOwner, const char* szText, const char* szCaption, UINT uType)
    {
        s_vBoxes.push_back({hOwner, szText ? szText : "<null>", szCaption ? szCaption : "<null>", uType});
        return s_nAnswer;
    }

    static inline std::vector<SHOWN_BOX> s_vBoxes;
    static inline int s_nAnswer = IDOK;
    MESSAGEBOX_HOOK m_pfnOld;
};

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
