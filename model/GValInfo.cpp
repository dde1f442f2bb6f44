// Names of the common variables: field list and the table.
#include "model/GValInfo.h"

VECTOR_CLASS<cGValInfo> GValInfoTable;

cGValInfo::cGValInfo()
{
    Reset();
}

cGValInfo& cGValInfo::operator=(const cGValInfo& other)
{
    CopyFrom(other);
    return *this;
}

int cGValInfo::Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion)
{
    cFieldList<cGValInfo> f(this, nOp, lpOther, lpFile, nVersion);
    f.Field(&cGValInfo::m_szName);
    return f.Result();
}
