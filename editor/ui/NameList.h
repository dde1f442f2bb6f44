// Numbered name lists ("001 name") of a project table, the items of the combo boxes that pick a record by number.
#pragma once

#include <string>

#include "foundation/Containers.h"

// One item: "%s %s" of the number written with leading zeros to nWidth
// digits (more when it has more) and the name, or the name alone.
std::string MakeNumberedName(int nNumber, const std::string& strName, int bNumbered, int nWidth);

// Refills lpDest with one item per record from nFirstIndex to the end of the
// table: record i gets the number nBase + i. szFirst (when given) replaces
// the item of the first listed record. The record's name is its m_szName.
template <class T>
void MakeNumberedNames(VECTOR_CLASS<std::string>* lpDest, const VECTOR_CLASS<T>* lpTable, const char* szFirst,
                       int nFirstIndex, int bNumbered, int nWidth, int nBase)
{
    if (!lpDest)
        return;
    lpDest->clear();
    if (!lpTable)
        return;
    if (nFirstIndex < 0)
        nFirstIndex = 0;
    int nCount = static_cast<int>(lpTable->size());
    if (nFirstIndex >= nCount)
        return;
    lpDest->resize(static_cast<size_t>(nCount - nFirstIndex));
    for (int i = nFirstIndex; i < nCount; ++i) {
        std::string& strItem = (*lpDest)[static_cast<size_t>(i - nFirstIndex)];
        if (i == nFirstIndex && szFirst)
            strItem = szFirst;
        else
            strItem = MakeNumberedName(nBase + i, (*lpTable)[static_cast<size_t>(i)].m_szName, bNumbered, nWidth);
    }
}

// Records 1 to count - 1, numbered from 001.
template <class T>
void MakeNumberedNames(VECTOR_CLASS<std::string>* lpDest, const VECTOR_CLASS<T>* lpTable)
{
    MakeNumberedNames(lpDest, lpTable, nullptr, 1, 1, 3, 0);
}
