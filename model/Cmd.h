// A menu command: its text and whether the menu offers it.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/Containers.h"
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

    // A menu shows and counts only its enabled entries; a row of the menu
    // is the position among them, and what a command does goes by its
    // position in the whole vector.

    // Number of enabled entries.
    static int GetEnableNum(const VECTOR_CLASS<cCmd>& vecCmd);
    // Index of the n-th enabled entry (n from 0). A menu with fewer enabled
    // entries gets the debugging box "cCmd::GetCmdNum 番号が不正です！" and 0.
    static int GetCmdNum(int n, const VECTOR_CLASS<cCmd>& vecCmd);
    // Row of entry n among the enabled entries; 0 for a disabled entry, and
    // 0 after the debugging box for an entry past the vector.
    static int GetCursorPos(int n, const VECTOR_CLASS<cCmd>& vecCmd);
    // Longest display length of the enabled texts (0 when none is enabled).
    static int GetMaxLength(const VECTOR_CLASS<cCmd>& vecCmd);
    // nUnit x (that length + 1): the width of the menu's window.
    static int GetMaxWidth(const VECTOR_CLASS<cCmd>& vecCmd, int nUnit);
};
