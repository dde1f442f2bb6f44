// Skill entries (slots, stock, goods, skills to learn): use, cost and stock; skill rows, skill-list windows, the choice of a scene's list and the next-list previews.
#include "game/battle/SkillEntry.h"

#include <algorithm>

#include "foundation/Sjis.h"
#include "game/battle/UnitParams.h"
#include "game/battle/UnitWindows.h"
#include "game/core/Font.h"
#include "game/scenes/MenuCmd.h"
#include "model/Database.h"
#include "model/Land.h"
#include "model/System.h"
#include "model/UnitRules.h"

namespace {

// Reads, pays for, stocks and draws skill entries, and decides which skill list a scene shows.
// cSkillEntry refers to the fields of a slot, stock or learn entry, so paying a cost writes
// straight into that record. Stock vectors keep their length: AddSkillStock fills and frees
// entries in place. List windows draw each filled entry through cSkillEntry::DrawListRow and then
// DrawRow, with greying decided by a use context. The list choosers fall back on SkillList_Next,
// and the previews use the same step to find the list that follows the current one.
constexpr int ROW = 16;
constexpr uint32_t TITLE_LINE_COLOUR = 0xFFFAFAFA;
// Caps the preview of a unit's own skills and the unit's stock preview; the other stock previews
// get their limit from the caller.
constexpr int PREVIEW_MAX_ROWS = 10;
constexpr int DESCRIPTION_WIDTH = 608;
// The description's window never reaches closer to the screen's right edge.
constexpr int DESCRIPTION_MARGIN = 16;

// System words used here.
constexpr int WORD_STOCK = 5;
constexpr int WORD_PIECES = 13;
constexpr int WORD_IN_STOCK = 23;

const char* Word(int n)
{
    return System.m_vecWord.At(n).c_str();
}

// The unit text of the list's trade party value.
const char* TradeUnit(int nList)
{
    return Database.m_vecPtVal.At(SkillListTable.At(nList).m_nTradeVal).m_szUnit.c_str();
}

// Lets the public constructors bind non-const references to a const entry. Writing through such a
// view is defined only if the entry behind it was not itself declared const.
int32_t& Mutable(const int32_t& n)
{
    return const_cast<int32_t&>(n);
}

} // namespace

bool SkillExists(const cSkill* lpSkill)
{
    return lpSkill && lpSkill->m_nNo != 0;
}

// ---------------------------------------------------------------------------
// cSkillEntry
// ---------------------------------------------------------------------------

cSkillEntry::cSkillEntry(int32_t* lpList, int32_t* lpSkill, int32_t* lpCount)
    : m_nSkillList(*lpList), m_nSkill(*lpSkill), m_nCount(*lpCount)
{
}

// The slot's uses left become the view's count, so PayCost lowers m_nUses in the slot itself. The
// view holds references and must not outlive the entry or a reallocation of the vector that holds
// it.
cSkillEntry::cSkillEntry(const cAcqSkill& entry)
    : cSkillEntry(&Mutable(entry.m_nSkillList), &Mutable(entry.m_nSkill), &Mutable(entry.m_nUses))
{
}

cSkillEntry::cSkillEntry(const cHasSkill& entry)
    : cSkillEntry(&Mutable(entry.m_nSkillList), &Mutable(entry.m_nSkill), &Mutable(entry.m_nCount))
{
}

// The level takes the place of the count here, so HasUses is false for an entry of level 0.
cSkillEntry::cSkillEntry(const cLearnSkill& entry)
    : cSkillEntry(&Mutable(entry.m_nSkillList), &Mutable(entry.m_nSkill), &Mutable(entry.m_nLevel))
{
}

const cSkill* cSkillEntry::GetSkill() const
{
    return FindSkill(m_nSkillList, m_nSkill);
}

// Resource type 1 is paid in uses and ignores nSP; other types compare SP and ignore the count. SP
// equal to the cost is enough: 5 SP pay for a cost of 5.
int cSkillEntry::IsUsable(int nSP) const
{
    const cSkill* lpSkill = GetSkill();
    if (!SkillExists(lpSkill))
        return 0;
    if (lpSkill->m_nResourceType == 1)
        return lpSkill->m_bUnlimited || m_nCount != 0 ? 1 : 0;
    return nSP >= lpSkill->m_nSP ? 1 : 0;
}

// Does not ask IsUsable first. With 3 SP and a cost of 5 the clamp leaves 0 SP and nothing is
// reported, so a caller that must refuse the skill has to test beforehand.
void cSkillEntry::PayCost(cParam& sp) const
{
    const cSkill* lpSkill = GetSkill();
    if (!SkillExists(lpSkill))
        return;
    if (lpSkill->m_nResourceType == 1) {
        if (!lpSkill->m_bUnlimited)
            AddClampInt(&m_nCount, -1, 0, lpSkill->m_nUseLimit);
        return;
    }
    // The parameter's m_nValue is the upper bound of its m_nCurrent: a current 20 with a cost of 8
    // becomes 12.
    AddClampInt(&sp.m_nCurrent, -lpSkill->m_nSP, 0, sp.m_nValue);
}

// Looks at the entry alone, without its record, so an unlimited skill with count 0 has no uses
// here although IsUsable accepts it. IsValid adds the record test.
int cSkillEntry::HasUses() const
{
    return m_nSkill != 0 && m_nCount > 0 ? 1 : 0;
}

int cSkillEntry::IsValid() const
{
    return HasUses() && SkillExists(GetSkill()) ? 1 : 0;
}

// The piece is taken from the stock passed in, not from this view's count. If the view was made
// from an entry of that same stock, its count, and on the last piece its skill number, change
// under it.
void cSkillEntry::ConsumeStock(SKILL_STOCK& stock) const
{
    const cSkill* lpSkill = GetSkill();
    if (!HasUses() || !SkillExists(lpSkill) || !lpSkill->m_bVanishFromStock)
        return;
    AddSkillStock(stock.At(m_nSkillList), m_nSkillList, m_nSkill, -1);
}

// The icon comes from the categories of nList, not from the entry's own list, so the caller must
// pass a list whose categories fit the skill.
void cSkillEntry::DrawSkillIcon(DD_SURFACE* lpTarget, int x, int y, int nList, int nContext, int bShowCost) const
{
    if (const cSkill* lpSkill = GetSkill())
        DrawRowNoPrice(lpTarget, *lpSkill, x, y, nList, nContext, bShowCost, m_nCount);
}

void cSkillEntry::DrawSkill(DD_SURFACE* lpTarget, int x, int y) const
{
    if (const cSkill* lpSkill = GetSkill())
        DrawDescription(lpTarget, *lpSkill, x, y);
}

void cSkillEntry::DrawListRow(DD_SURFACE* lpTarget, int x, int y, int nContext, int bShowCost, int bShowCount,
                              int nPriceMode) const
{
    if (m_nSkill == 0)
        return;
    const cSkill* lpSkill = GetSkill();
    if (!SkillExists(lpSkill))
        return;
    // The use limit is passed as the uses, so a limited skill with limit 5 shows 5 over 5. The
    // entry's count means pieces and is drawn separately below.
    DrawRow(lpTarget, *lpSkill, x, y, m_nSkillList, nContext, bShowCost, lpSkill->m_nUseLimit, nPriceMode);
    if (!bShowCount || m_nCount == SKILL_COUNT_UNLIMITED)
        return;
    // The count follows the greying of its row, so both are tested with the same context.
    Font& font = Fonts[IsGreyedIn(*lpSkill, nContext) ? FONT_TEXT_GREY : FONT_TEXT];
    // The count stands to the right of the columns in use: 144 pixels from the row's start after
    // the name alone, 208 with the cost column, and 208 + 112 = 320 with cost and price.
    const int dx = (bShowCost ? 208 : 144) + (nPriceMode ? 112 : 0);
    if (nPriceMode == SKILL_PRICE_BUY)
        font.DrawF(lpTarget, x + dx, y, " %s%2d", Word(WORD_IN_STOCK), m_nCount);
    else
        font.DrawF(lpTarget, x + dx, y, "%2d%s", m_nCount, Word(WORD_PIECES));
}

// ---------------------------------------------------------------------------
// Stock vectors
// ---------------------------------------------------------------------------

namespace {

int StockMaxOf(int nList, int nSkill)
{
    return SkillListTable.At(nList).m_vecSkill.At(nSkill).m_nStockMax;
}

} // namespace

// Adding clamps at the skill's stock maximum and drops the surplus: 98 pieces plus 5 with a
// maximum of 99 gives 99 and returns 1, and a further add returns 0.
int AddSkillStock(VECTOR_CLASS<cHasSkill>& vecStock, int nList, int nSkill, int nDelta)
{
    if (nSkill == 0)
        return 0;
    // Reports success without checking that the skill is held.
    if (nDelta == 0)
        return 1;
    if (nDelta > 0) {
        const int nMax = StockMaxOf(nList, nSkill);
        for (cHasSkill& entry : vecStock) {
            if (entry.m_nSkillList != nList || entry.m_nSkill != nSkill)
                continue;
            const int32_t nOld = entry.m_nCount;
            // Only the first matching entry counts. When it is full the function returns 0 and
            // does not open a second entry for the same skill.
            return AddClampInt(&entry.m_nCount, nDelta, 0, nMax) != nOld ? 1 : 0;
        }
        // A skill that may not be stocked at all (a file may hold maximum 0)
        // must not take a free entry it cannot fill.
        if (nMax <= 0)
            return 0;
        for (cHasSkill& entry : vecStock) {
            // Both fields must be 0, so an entry that still has a count is not overwritten even if
            // its skill number is 0.
            if (entry.m_nSkill != 0 || entry.m_nCount != 0)
                continue;
            entry.m_nSkillList = nList;
            entry.m_nSkill = nSkill;
            entry.m_nCount = 0;
            AddClampInt(&entry.m_nCount, nDelta, 0, nMax);
            return 1;
        }
        return 0;
    }
    const int nPos = HasSkill_Find(vecStock, nSkill);
    if (nPos < 0)
        return 0;
    cHasSkill& entry = vecStock.At(nPos);
    // Taking more than is held is not refused: 3 pieces less 5 leaves 0 and still returns 1.
    // Clearing the skill number at 0 frees the entry for the next new skill; the list number may
    // stay, since the search for a free entry ignores it.
    if (AddClampInt(&entry.m_nCount, nDelta, 0, StockMaxOf(nList, nSkill)) <= 0)
        entry.m_nSkill = 0;
    return 1;
}

// Searching for skill 0 finds the first empty entry, so callers looking for a real skill must not
// pass 0.
int HasSkill_Find(const VECTOR_CLASS<cHasSkill>& vecStock, int nSkill)
{
    for (size_t i = 0; i < vecStock.size(); ++i)
        if (vecStock[i].m_nSkill == nSkill)
            return static_cast<int>(i);
    return -1;
}

// A result of 0 can mean that the skill is absent or that its entry has count 0; HasSkill_Find
// tells the two apart.
int HasSkill_GetCount(const VECTOR_CLASS<cHasSkill>& vecStock, int nSkill)
{
    const int nPos = HasSkill_Find(vecStock, nSkill);
    return nPos < 0 ? 0 : vecStock[static_cast<size_t>(nPos)].m_nCount;
}

// ---------------------------------------------------------------------------
// Skill records
// ---------------------------------------------------------------------------

int GetSellPrice(const cSkill& skill)
{
    // The rate is a percentage: a price of 150 at a rate of 50 sells for 75.
    return ScalePercent(skill.m_nPrice, System.m_nSkillSellRate);
}

// Each map or battle context reads its own flag of the record, so one skill can be grey in one
// window and normal in another. SKILL_USE_NEVER_GREY and unknown contexts reach the default and
// are not greyed.
int IsGreyedIn(const cSkill& skill, int nContext)
{
    switch (nContext) {
    case SKILL_USE_ALWAYS_GREY:
        return 1;
    case SKILL_USE_MAP_SKILL:
        return skill.m_bMapSkill ? 0 : 1;
    case SKILL_USE_MAP_STOCK:
        return skill.m_bMapStock ? 0 : 1;
    case SKILL_USE_BATTLE_SKILL:
        return skill.m_bBattleSkill ? 0 : 1;
    case SKILL_USE_BATTLE_QUICK:
        return skill.m_bBattleQuick ? 0 : 1;
    case SKILL_USE_BATTLE_STOCK:
        return skill.m_bBattleStock ? 0 : 1;
    default:
        return 0;
    }
}

// The result is more than yes or no: targets 2 and 3 return their own number whatever nSide is,
// while 0 and 1 depend on the side. For side 1, target 0 gives 1 and target 1 gives 0.
int CheckTarget(const cSkill& skill, int nSide)
{
    switch (skill.m_nTarget) {
    case 0:
        return nSide == 1 ? 1 : 0;
    case 1:
        return nSide != 1 ? 1 : 0;
    case 2:
        return 2;
    case 3:
        return 3;
    default:
        return 0;
    }
}

namespace {

// The cost column shows for action skills that some command can use.
bool ShowsCostColumn(const cSkill& skill)
{
    // The stock flags are left out on purpose of the test: a skill that can only be used from the
    // stock shows no cost, even when the caller asks for the column.
    return !IsPassiveKind(skill.m_nKind) && (skill.m_bMapSkill || skill.m_bBattleSkill || skill.m_bBattleQuick);
}

void DrawCostColumn(DD_SURFACE* lpTarget, const cSkill& skill, int x, int y, int nUses, Font& nameFont,
                    Font& usesFont)
{
    // The same split as in IsUsable and PayCost: every type other than 1 is shown as an SP cost,
    // and nUses is then ignored.
    if (skill.m_nResourceType != 1) {
        nameFont.DrawF(lpTarget, x + 148, y, "%3d", skill.m_nSP);
        return;
    }
    // Uses over the limit, the slash and the limit stepping down the row.
    if (skill.m_bUnlimited)
        usesFont.Draw(lpTarget, x + 150, y, "-");
    else
        usesFont.DrawF(lpTarget, x + 150, y, "%2d", nUses);
    usesFont.Draw(lpTarget, x + 167, y + 3, "/");
    if (skill.m_bUnlimited)
        usesFont.Draw(lpTarget, x + 174, y + 6, "-");
    else
        usesFont.DrawF(lpTarget, x + 174, y + 6, "%2d", skill.m_nUseLimit);
}

} // namespace

// nUses matters only for limited skills in the cost column, and nPriceMode only for the price.
// Cost and price have fixed offsets, so the columns line up from row to row.
void DrawRow(DD_SURFACE* lpTarget, const cSkill& skill, int x, int y, int nList, int nContext, int bShowCost,
             int nUses, int nPriceMode)
{
    if (!SkillExists(&skill))
        return;
    const bool bGrey = IsGreyedIn(skill, nContext) != 0;
    Font& nameFont = Fonts[bGrey ? FONT_TEXT_GREY : FONT_TEXT];
    Font& usesFont = Fonts[bGrey ? FONT_SMALL_GREY : FONT_SMALL];
    const cSkillList& list = SkillListTable.At(nList);
    DrawSkillIconCell(lpTarget, x, y, list.m_vecCateg.At(skill.m_nCateg).m_nSymbol);
    // The number lies on the lower half of the icon cell, so it has to be drawn after the icon or
    // the icon would cover it.
    if (list.m_bSenseOnSymbol)
        DDDrawNumber(lpTarget, x, y + 8, 8, 8, &FixedSurfaces[SD_NUMBER_B], 0, 0, 1, skill.m_nNeedSense, 2, 0);
    // The name goes in as an argument and not as the format, so a percent sign in it is printed as
    // it stands.
    nameFont.DrawF(lpTarget, x + 16, y, "%s", skill.m_szName.c_str());
    if (bShowCost && ShowsCostColumn(skill))
        DrawCostColumn(lpTarget, skill, x, y, nUses, nameFont, usesFont);
    if (nPriceMode == SKILL_PRICE_BUY)
        nameFont.DrawF(lpTarget, x + 208, y, "%6d%s", skill.m_nPrice, TradeUnit(nList));
    else if (nPriceMode == SKILL_PRICE_SELL)
        nameFont.DrawF(lpTarget, x + 208, y, "%6d%s", GetSellPrice(skill), TradeUnit(nList));
}

void DrawRowNoPrice(DD_SURFACE* lpTarget, const cSkill& skill, int x, int y, int nList, int nContext, int bShowCost,
                    int nUses)
{
    DrawRow(lpTarget, skill, x, y, nList, nContext, bShowCost, nUses, SKILL_PRICE_NONE);
}

void DrawDescription(DD_SURFACE* lpTarget, const cSkill& skill, int x, int y)
{
    if (!SkillExists(&skill))
        return;
    // Drawn beside a list that stands further right (the battle's), the
    // wide window moves left so that it stays on the screen.
    x = std::min(x, DD_SCREEN_WIDTH - DESCRIPTION_MARGIN - DESCRIPTION_WIDTH);
    // Window and text use the same shifted x, so the text stays inside the frame. y is not
    // adjusted.
    Fonts[FONT_TEXT].DrawWindow(lpTarget, x, y, DESCRIPTION_WIDTH, ROW);
    Fonts[FONT_TEXT].Draw(lpTarget, x, y, skill.m_szText.c_str());
}

void DrawRowWindow(DD_SURFACE* lpTarget, const cSkill& skill, int x, int y, int nList)
{
    if (!SkillExists(&skill))
        return;
    // The extra cell makes room for the icon before the name: a name length of 5 gives 16 * 6 = 96
    // pixels.
    Fonts[FONT_TEXT].DrawWindow(lpTarget, x, y, ROW * (CountMessageTextLength(skill.m_szName) + 1), ROW);
    DrawRow(lpTarget, skill, x, y, nList, SKILL_USE_NEVER_GREY, 0, 0, SKILL_PRICE_NONE);
}

// ---------------------------------------------------------------------------
// Skill-list windows
// ---------------------------------------------------------------------------

void DrawSkillList(DD_SURFACE* lpTarget, int x, int y, const VECTOR_CLASS<cHasSkill>& vecEntries, int nList,
                   int nFirst, int nRows, int bWide, int nPriceMode, int nContext, const cChara* lpLearner,
                   const cSlot* lpSlot, const cChara* lpUser, const char* szTitle, const char* szEmpty)
{
    const cSkillList& list = SkillListTable.At(nList);
    // Prices and the wide form add up: 352 + 64 = 416 pixels.
    const int w = (nPriceMode ? 352 : 208) + (bWide ? 64 : 0);
    Font& font = Fonts[FONT_TEXT];
    // The window keeps its full height of nRows plus the title even when fewer entries remain, so
    // its size does not change while scrolling.
    font.DrawWindow(lpTarget, x, y, w, ROW * (nRows + 1));
    DDFillRect(lpTarget, x, y + 15, w, 1, TITLE_LINE_COLOUR);
    if (szTitle)
        font.Draw(lpTarget, x, y, szTitle);
    else
        font.DrawF(lpTarget, x, y, "%s>%s", Word(WORD_STOCK), list.m_szName.c_str());
    // Stops at the end of the vector: with 12 entries, nFirst 8 and 10 rows, four rows are filled.
    // nFirst must be 0 or more.
    for (int i = 0; i < nRows && nFirst + i < static_cast<int>(vecEntries.size()); ++i) {
        const cHasSkill& entry = vecEntries[static_cast<size_t>(nFirst + i)];
        const int nRowY = y + ROW * (i + 1);
        if (entry.m_nSkill == 0) {
            if (szEmpty)
                font.DrawF(lpTarget, x + 16, nRowY, "%s", szEmpty);
            // An empty entry still uses up its row, so row i always stands for entry nFirst + i.
            continue;
        }
        int nRowContext = nContext;
        // The learner test comes first and needs the slot as well; the user test runs only when
        // that pair is incomplete. Either can only force grey. An entry that passes keeps nContext
        // and may still be greyed by it.
        if (lpLearner && lpSlot) {
            if (!lpLearner->CanLearnSkill(nList, *lpSlot, entry.m_nSkill, 1, list.m_bSameKind == 0))
                nRowContext = SKILL_USE_ALWAYS_GREY;
        } else if (lpUser && list.m_bStockAsLearn) {
            if (!lpUser->SkillConditionMet(nList, entry.m_nSkill, 1))
                nRowContext = SKILL_USE_ALWAYS_GREY;
        }
        cSkillEntry(entry).DrawListRow(lpTarget, x + 16, nRowY, nRowContext, 1, 1, nPriceMode);
    }
}

// No use context or unit is passed on, so no row is greyed. A null szTitle falls back to the stock
// title.
void DrawSkillList_Titled(DD_SURFACE* lpTarget, int x, int y, const VECTOR_CLASS<cHasSkill>& vecEntries, int nList,
                          int nFirst, int nRows, int bWide, int nPriceMode, const char* szTitle, const char* szEmpty)
{
    DrawSkillList(lpTarget, x, y, vecEntries, nList, nFirst, nRows, bWide, nPriceMode, SKILL_USE_NEVER_GREY,
                  nullptr, nullptr, nullptr, szTitle, szEmpty);
}

// Without a unit, greying depends on nContext alone; the title is the stock title and empty
// entries leave blank rows.
void DrawSkillList_Plain(DD_SURFACE* lpTarget, int x, int y, const VECTOR_CLASS<cHasSkill>& vecEntries, int nList,
                         int nFirst, int nRows, int bWide, int nPriceMode, int nContext)
{
    DrawSkillList(lpTarget, x, y, vecEntries, nList, nFirst, nRows, bWide, nPriceMode, nContext, nullptr, nullptr,
                  nullptr, nullptr, nullptr);
}

void DrawSkillList_ForUnit(DD_SURFACE* lpTarget, int x, int y, const VECTOR_CLASS<cHasSkill>& vecEntries,
                           int nList, int nFirst, int nRows, int bWide, int nPriceMode, int nContext,
                           const cChara* lpUser)
{
    DrawSkillList(lpTarget, x, y, vecEntries, nList, nFirst, nRows, bWide, nPriceMode, nContext, nullptr, nullptr,
                  lpUser, nullptr, nullptr);
}

// ---------------------------------------------------------------------------
// Which skill list a scene shows
// ---------------------------------------------------------------------------

bool IsSkillListShown(int nList, int nScene)
{
    const cSkillList* lpList = FindSkillList(nList);
    // A scene number beyond the list's own flags counts as not shown, so a list with fewer flags
    // is hidden there instead of being read past its end.
    if (!lpList || nScene < 0 || static_cast<size_t>(nScene) >= lpList->m_vecScene.size())
        return false;
    return lpList->m_vecScene[static_cast<size_t>(nScene)] != 0;
}

int SkillList_CountShown(int nScene)
{
    int n = 0;
    for (size_t i = 0; i < SkillListTable.size(); ++i)
        n += IsSkillListShown(static_cast<int>(i), nScene) ? 1 : 0;
    return n;
}

// Tries each list once, the starting one last, so a single shown list is found again from itself.
// With an empty table the loop does not run and the modulo by 0 is never reached.
int SkillList_Next(int* lpIndex, int nScene)
{
    const int nCount = static_cast<int>(SkillListTable.size());
    int nIndex = *lpIndex;
    for (int i = 0; i < nCount; ++i) {
        // Adding nCount before the second modulo keeps the index in range for negative starts too:
        // with 4 lists, 3 goes to 0, -1 to 0 and -3 to 2.
        nIndex = ((nIndex + 1) % nCount + nCount) % nCount;
        if (IsSkillListShown(nIndex, nScene)) {
            *lpIndex = nIndex;
            return 1;
        }
    }
    return 0;
}

int SkillList_NextAndReset(int* lpIndex, int* lpTop, int* lpRow, int nScene)
{
    const int nOld = *lpIndex;
    if (!SkillList_Next(lpIndex, nScene))
        return 0;
    // When only one list is shown the step returns to it, and the cursor and scroll position are
    // kept.
    if (*lpIndex != nOld) {
        *lpRow = 0;
        *lpTop = 0;
    }
    return 1;
}

int SkillList_SelectOrNext(int* lpIndex, int nList, int nScene)
{
    *lpIndex = nList;
    // The index has already been overwritten here, so when no list is shown it stays at nList and
    // the result is 0.
    return IsSkillListShown(nList, nScene) ? 1 : SkillList_Next(lpIndex, nScene);
}

int SkillList_NextFrom(int* lpIndex, int nScene)
{
    return IsSkillListShown(*lpIndex, nScene) ? 1 : SkillList_Next(lpIndex, nScene);
}

// The index must hold a value on entry, because the fallback keeps it or searches on from it when
// no shown list has a skill.
int SkillList_FirstWithSkill(int* lpIndex, int nScene, const cChara& unit)
{
    // Bounded by both tables, since the unit's table may have fewer lists than SkillListTable.
    for (size_t i = 0; i < SkillListTable.size() && i < unit.m_vecAcqSkill.size(); ++i) {
        if (!IsSkillListShown(static_cast<int>(i), nScene))
            continue;
        for (const cAcqSkill& entry : unit.m_vecAcqSkill[i]) {
            if (entry.m_nSkill != 0) {
                *lpIndex = static_cast<int>(i);
                return 1;
            }
        }
    }
    return SkillList_NextFrom(lpIndex, nScene);
}

int SkillList_FirstWithHeld(int* lpIndex, int nScene, const SKILL_STOCK& stock)
{
    for (size_t i = 0; i < SkillListTable.size() && i < stock.size(); ++i) {
        if (!IsSkillListShown(static_cast<int>(i), nScene))
            continue;
        for (const cHasSkill& entry : stock[i]) {
            // Tests the count and not the skill number, so a list whose entries have all run out
            // is passed over.
            if (entry.m_nCount > 0) {
                *lpIndex = static_cast<int>(i);
                return 1;
            }
        }
    }
    return SkillList_NextFrom(lpIndex, nScene);
}

int SkillList_PickForUnit(int* lpIndex, int nScene, const cChara& unit)
{
    // Battle modes other than 1 take the first list with a skill; mode 1 replaces the caller's
    // index with the main skill's list.
    if (System.m_nBattleMode != 1)
        return SkillList_FirstWithSkill(lpIndex, nScene, unit);
    *lpIndex = GetMainSkillList(unit);
    // With -1 the fallback searches from the start, as SkillList_Next steps from -1 to list 0.
    if (*lpIndex != -1 && IsSkillListShown(*lpIndex, nScene))
        return 1;
    return SkillList_NextFrom(lpIndex, nScene);
}

// ---------------------------------------------------------------------------
// Previews of the next list
// ---------------------------------------------------------------------------

namespace {

// The list the preview shows, or -1 when it would show the current one.
int PreviewList(int nCurrent, int nScene)
{
    // Every preview passes through this switch, so turning it off hides the skill and the stock
    // previews alike.
    if (!System.m_bTwoSkillLists)
        return -1;
    int nNext = nCurrent;
    // The result can be ignored: when no list is shown nNext keeps its value, which ends in -1
    // just as when the step comes back to the current list.
    SkillList_Next(&nNext, nScene);
    return nNext != nCurrent ? nNext : -1;
}

// A list the unit's table does not reach counts as having no entries.
int EntryCount(const ACQSKILL_TABLE& table, int nList)
{
    return IsIndexPastEnd(nList, table.size()) ? 0 : static_cast<int>(table[static_cast<size_t>(nList)].size());
}

} // namespace

// The row count is written in either case, 0 without a preview. A next list of 14 entries gives 10
// rows, one of 6 gives 6.
int NextSkillListPreview(const ACQSKILL_TABLE& table, int nCurrent, int nScene, int* lpRows)
{
    const int nNext = PreviewList(nCurrent, nScene);
    *lpRows = nNext < 0 ? 0 : std::min(PREVIEW_MAX_ROWS, EntryCount(table, nNext));
    return nNext;
}

void ShowNextSkillListWindow(DD_SURFACE* lpTarget, int x, int y, const cChara& unit, int nCurrent, int nScene,
                             int bDimmed)
{
    // A unit of class 0 gets no preview, whatever its table holds.
    if (unit.m_nClass == 0)
        return;
    int nRows = 0;
    const int nNext = NextSkillListPreview(unit.m_vecAcqSkill, nCurrent, nScene, &nRows);
    // Tests the list and not the rows, so a next list without entries still gets its window.
    if (nNext >= 0)
        DrawSkillWindow(lpTarget, unit, x, y, nNext, 0, nRows, bDimmed, nullptr, 0);
}

void ShowNextSkillListWindow_Default(DD_SURFACE* lpTarget, int x, int y, const cChara& unit, int nCurrent,
                                     int nScene)
{
    ShowNextSkillListWindow(lpTarget, x, y, unit, nCurrent, nScene, 0);
}

namespace {

void ShowNextStock(DD_SURFACE* lpTarget, int x, int y, const SKILL_STOCK& stock, int nCurrent, int nScene,
                   int nMaxRows, int nContext, const cChara* lpUser)
{
    const int nNext = PreviewList(nCurrent, nScene);
    if (nNext < 0)
        return;
    // The cast only makes At callable on the const stock; the entries are read and not changed.
    const VECTOR_CLASS<cHasSkill>& entries = const_cast<SKILL_STOCK&>(stock).At(nNext);
    // The window shrinks to the vector: 5 entries with a limit of 8 give 5 rows. Empty entries
    // count, as they have rows of their own.
    const int nRows = std::min(nMaxRows, static_cast<int>(entries.size()));
    DrawSkillList_ForUnit(lpTarget, x, y, entries, nNext, 0, nRows, 1, SKILL_PRICE_NONE, nContext, lpUser);
}

} // namespace

void ShowNextStockListWindow(DD_SURFACE* lpTarget, int x, int y, const SKILL_STOCK& stock, int nCurrent, int nScene,
                             int nMaxRows, int nContext)
{
    ShowNextStock(lpTarget, x, y, stock, nCurrent, nScene, nMaxRows, nContext, nullptr);
}

void ShowNextSkillListWindow_ForList(DD_SURFACE* lpTarget, int x, int y, const SKILL_STOCK& stock, int nCurrent,
                                     int nScene, int nMaxRows)
{
    ShowNextStock(lpTarget, x, y, stock, nCurrent, nScene, nMaxRows, SKILL_USE_NEVER_GREY, nullptr);
}

// Rows can grey for two reasons here: the skill is not usable from the stock in battle, or the
// user fails the learning conditions where the list applies them.
void ShowNextStockListWindow_ForUnit(DD_SURFACE* lpTarget, int x, int y, const SKILL_STOCK& stock, int nCurrent,
                                     const cChara& user, int nScene)
{
    ShowNextStock(lpTarget, x, y, stock, nCurrent, nScene, PREVIEW_MAX_ROWS, SKILL_USE_BATTLE_STOCK, &user);
}
