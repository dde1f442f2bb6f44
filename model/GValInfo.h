// Names of the common (global) variables: the record and the table of 1000 entries.
#pragma once

#include <string>

#include "foundation/Containers.h"
#include "foundation/Serial.h"

// Number of common variables; entry i names variable i, and 0 stands for no variable.
constexpr int GVALINFO_NUM = 1000;

// The name of one common variable.
class cGValInfo : public cSerial
{
public:
    std::string m_szName;

    cGValInfo();  // empty name
    cGValInfo(const cGValInfo&) = default;
    cGValInfo& operator=(const cGValInfo& other);
    int Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion) override;
};

// The global-variable table (data\GValInfo.dat).
extern VECTOR_CLASS<cGValInfo> GValInfoTable;
