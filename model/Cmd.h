// A menu command: its text and whether the menu offers it.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/Serial.h"

// One entry of a menu; a menu is a VECTOR_CLASS<cCmd>.
class cCmd : public cSerial
{
public:
    std::string m_szText;    // the word shown in the menu
    int32_t m_bEnable = 0;   // 0: the menu neither shows nor counts the entry

    cCmd();
    explicit cCmd(const char* szText);  // an enabled entry with this text
    int Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion) override;
};
