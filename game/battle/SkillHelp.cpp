// The key-help window under a skill list, the terrain window, and the test whether an end condition points at something.
#include "game/battle/SkillHelp.h"

#include "foundation/Log.h"
#include "game/core/Font.h"
#include "model/Skill.h"
#include "model/System.h"

namespace {


// System words of the key help and the terrain header.
constexpr int WORD_LIST_KEY = 8;
constexpr int WORD_MAIN_KEY = 9;
constexpr int WORD_RESERVE_KEY = 10;
constexpr int WORD_UNIT_KEY = 11;
constexpr int WORD_SWAP_KEY = 12;
constexpr int WORD_MOVE_COST = 50;
constexpr int WORD_NO_MOVE = 51;

const std::string& Word(int n)
{
    return System.m_vecWord.At(n);
}

// The break goes before each line but the first, so the text never ends in an empty line.
void AddLine(std::string& strText, const std::string& strLine)
{
    if (!strText.empty())
        strText += "\n";
    strText += strLine;
}

} // namespace

// The order of the tests is the order of the lines. The reserve view leaves out the list and unit
// keys, and bListOnly leaves out the unit and reserve keys, so the result can be empty.
std::string SkillHelpText(int nList, int nShownLists, int bReserveView, int bListOnly, int bNoReserveKey,
                          int bUnitKey, int bSwapKey)
{
    std::string strText;
    if (!bReserveView) {
        if (nShownLists >= 2)
            AddLine(strText, Word(WORD_LIST_KEY));
        if (!bListOnly && bUnitKey)
            AddLine(strText, Word(WORD_UNIT_KEY));
    }
    // One line serves both directions: it names the way back to the main view while the reserve is
    // shown, and the way to the reserve otherwise.
    if (!bListOnly && SkillListTable.At(nList).m_bReserve && !bNoReserveKey)
        AddLine(strText, Word(bReserveView ? WORD_MAIN_KEY : WORD_RESERVE_KEY));
    // An empty system word drops the line, since adding it would leave a blank one.
    if (bSwapKey && !Word(WORD_SWAP_KEY).empty())
        AddLine(strText, Word(WORD_SWAP_KEY));
    return strText;
}

void DrawSkillHelp(DD_SURFACE* lpTarget, int x, int y, int nList, int nRows, int nShownLists, int bReserveView,
                   int bListOnly, int bNoReserveKey, int bUnitKey, int bSwapKey)
{
    const std::string strText =
        SkillHelpText(nList, nShownLists, bReserveView, bListOnly, bNoReserveKey, bUnitKey, bSwapKey);
    // With 4 rows the help starts 16 * 4 + 20 = 84 pixels below y, which leaves 4 pixels under a
    // title and four rows of 16. No text means no window.
    if (!strText.empty())
        Fonts[FONT_SMALL].DrawWindowText_Auto(lpTarget, x, y + 16 * nRows + 20, strText.c_str());
}

// Land that cannot be entered shows the no-move word before its name in place of a cost.
std::string LandInfoText(const cLand& land, int bWithHeader)
{
    std::string strText;
    if (bWithHeader) {
        if (land.m_bNoMove)
            FormatString(strText, "%s   %s\n", Word(WORD_NO_MOVE).c_str(), land.m_szName.c_str());
        else
            FormatString(strText, "%s   %s %d\n", land.m_szName.c_str(), Word(WORD_MOVE_COST).c_str(),
                         land.m_nMoveCost);
    }
    // Without a description the header stays one line: its line break would
    // give the window an empty second line.
    if (land.m_szText.empty() && !strText.empty())
        strText.pop_back();
    return strText + land.m_szText;
}

void DrawLandInfo(DD_SURFACE* lpTarget, const cLand& land, int x, int y, int bWithHeader)
{
    const std::string strText = LandInfoText(land, bWithHeader);
    if (!strText.empty())
        Fonts[FONT_TEXT].DrawWindowText(lpTarget, x, y, 0, 0, strText.c_str(), 0);
}

// Either field alone is enough; both must be 0 for the result to be 0.
int IsPositionCondSet(const cEndCond& cond)
{
    return cond.m_nTarget != 0 || cond.m_nShowGroupPosNum != 0 ? 1 : 0;
}
