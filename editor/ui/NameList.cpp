// Numbered name items.
#include "editor/ui/NameList.h"

#include "foundation/Log.h"
#include "foundation/TextUtil.h"

// Joins a zero-padded number and a name into one list item: 7, "Sword" and width 3 give "007
// Sword"; unnumbered items are the bare name.
std::string MakeNumberedName(int nNumber, const std::string& strName, int bNumbered, int nWidth)
{
    std::string strItem;
    if (!bNumbered)
        return FormatString(strItem, "%s", strName.c_str());
    std::string strNumber;
    IntToText_ZeroPad(strNumber, nNumber, nWidth);
    return FormatString(strItem, "%s %s", strNumber.c_str(), strName.c_str());
}
