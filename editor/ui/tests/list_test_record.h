// The small stored record of the record-list tests, written and compared as letters.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/Containers.h"
#include "foundation/Serial.h"

// A record with a name, a power and a level whose default is not zero.
class cListTestItem : public cSerial
{
public:
    cListTestItem()
    {
        Reset();
        m_nLevel = 1;
    }
    // The record a letter stands for: "B" has power 20 and level 2.
    explicit cListTestItem(char cLetter)
    {
        Reset();
        m_szName.assign(1, cLetter);
        m_nPower = (cLetter - 'A' + 1) * 10;
        m_nLevel = 2;
    }
    int Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion) override
    {
        cFieldList<cListTestItem> f(this, nOp, lpOther, lpFile, nVersion);
        f.Fields(&cListTestItem::m_szName, &cListTestItem::m_nPower, &cListTestItem::m_nLevel);
        return f.Result();
    }

    std::string m_szName;
    int32_t m_nPower = 0;
    int32_t m_nLevel = 0;
};

// Records from letters; '.' is a default record.
inline VECTOR_CLASS<cListTestItem> MakeListItems(const char* szLetters)
{
    VECTOR_CLASS<cListTestItem> v;
    for (const char* lp = szLetters; *lp; ++lp)
        v.push_back(*lp == '.' ? cListTestItem() : cListTestItem(*lp));
    return v;
}

// A record back as its letter: '.' for a default record, '?' for a record
// whose fields do not belong together (a broken copy).
inline char ListItemLetter(const cListTestItem& rec)
{
    if (rec.m_szName.empty())
        return rec.m_nPower == 0 && rec.m_nLevel == 1 ? '.' : '?';
    cListTestItem expected(rec.m_szName[0]);
    return rec.m_szName.size() == 1 && rec.m_nPower == expected.m_nPower && rec.m_nLevel == expected.m_nLevel
               ? rec.m_szName[0]
               : '?';
}

inline std::string ListItemLetters(const VECTOR_CLASS<cListTestItem>& v)
{
    std::string str;
    for (const cListTestItem& rec : v)
        str += ListItemLetter(rec);
    return str;
}

// Row text of the test lists: the record's name.
inline void ListItemRowText(std::string& strText, int32_t, const cListTestItem& rec)
{
    strText = rec.m_szName;
}
