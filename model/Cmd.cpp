// The menu command record.
#include "model/Cmd.h"

#include <algorithm>

#include "foundation/Log.h"
#include "foundation/Sjis.h"

// Answers a menu's questions about a vector of commands, some of them disabled. Disabled commands
// stay in the vector but take no row, so there are two numberings: GetCmdNum turns a row into an
// index, GetCursorPos an index into a row.
cCmd::cCmd()
{
    Reset();
    m_bEnable = 1;
}

cCmd::cCmd(const char* szText) : cCmd()
{
    m_szText = szText;
}

int cCmd::Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion)
{
    cFieldList<cCmd> f(this, nOp, lpOther, lpFile, nVersion);
    f.Fields(&cCmd::m_szText, &cCmd::m_bEnable);
    return f.Result();
}

int cCmd::GetEnableNum(const VECTOR_CLASS<cCmd>& vecCmd)
{
    return static_cast<int>(std::count_if(vecCmd.begin(), vecCmd.end(), [](const cCmd& c) { return c.m_bEnable != 0; }));
}

// With flags 1, 0, 1, row 1 gives index 2. A row that does not exist is logged and gives 0, which
// is also a valid index.
int cCmd::GetCmdNum(int n, const VECTOR_CLASS<cCmd>& vecCmd)
{
    int nSeen = 0;
    for (size_t i = 0; i < vecCmd.size(); ++i) {
        if (!vecCmd[i].m_bEnable)
            continue;
        if (nSeen == n)
            return static_cast<int>(i);
        ++nSeen;
    }
    ECMSP("cCmd::GetCmdNum 番号が不正です！");
    return 0;
}

int cCmd::GetCursorPos(int n, const VECTOR_CLASS<cCmd>& vecCmd)
{
    // The range is tested before the entry is read.
    if (n < 0 || static_cast<size_t>(n) >= vecCmd.size()) {
        ECMSP("cCmd::GetCursorPos 番号が不正です！");
        return 0;
    }
    if (!vecCmd[static_cast<size_t>(n)].m_bEnable)
        return 0;
    // Starts at -1 so that the first enabled command lands on row 0.
    int nRow = -1;
    for (int i = 0; i <= n; ++i)
        nRow += vecCmd[static_cast<size_t>(i)].m_bEnable ? 1 : 0;
    return nRow;
}

int cCmd::GetMaxLength(const VECTOR_CLASS<cCmd>& vecCmd)
{
    int nMax = 0;
    for (const cCmd& c : vecCmd)
        if (c.m_bEnable)
            nMax = std::max(nMax, CountMessageTextLength(c.m_szText));
    return nMax;
}

int cCmd::GetMaxWidth(const VECTOR_CLASS<cCmd>& vecCmd, int nUnit)
{
    // One unit wider than the longest enabled text, so an empty menu is still one unit wide.
    return nUnit * (GetMaxLength(vecCmd) + 1);
}
