// Compatibility types and their influences on hit rate, critical rate and damage.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/Containers.h"
#include "foundation/Serial.h"

// One influence: how an attack of the owning type fares against one target type.
class cInfl : public cSerial
{
public:
    int32_t m_nTargetType = 0;  // index into the compatibility types
    int32_t m_nAspect = 0;      // 0 hit rate, 1 critical rate, 2 damage
    int32_t m_nOperator = 0;    // value operation code 0..6
    int32_t m_nValue = 0;       // the operand

    cInfl();
    void Reset();
    int Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion) override;
};

// A compatibility type. Type 0 stands for no type.
class cCompatiType : public cSerial
{
public:
    std::string m_szName;
    VECTOR_CLASS<cInfl> m_vecInfl;

    cCompatiType();
    void Reset();
    int Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion) override;
    void Load(cDataFile* lpFile) override;
    void Save(cDataFile* lpFile) override;

    // Drops the influences whose target lies past the end of the type table
    // (the compatibility types of the global database).
    void FixReferences();
};
