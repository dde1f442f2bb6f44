// The menu command record.
#include "model/Cmd.h"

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
