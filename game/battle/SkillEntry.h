// Skill entries (slots, stock, goods, skills to learn): use, cost and stock; skill rows, skill-list windows, the choice of a scene's list and the next-list previews.
#pragma once

#include <cstdint>

#include "foundation/Containers.h"
#include "game/core/DD.h"
#include "game/core/GameRecords.h"
#include "model/Chara.h"
#include "model/Skill.h"

// The party's stock: one fixed-length vector of entries per skill list.
using SKILL_STOCK = VECTOR_CLASS<VECTOR_CLASS<cHasSkill>>;

// Shop goods with this count are unlimited; the count is never drawn.
constexpr int32_t SKILL_COUNT_UNLIMITED = 9999;

// Use contexts of a drawn row: when is it greyed.
enum SKILL_USE_CONTEXT
{
    SKILL_USE_NEVER_GREY = 0,
    SKILL_USE_ALWAYS_GREY = 1,
    SKILL_USE_MAP_SKILL = 2,
    SKILL_USE_MAP_STOCK = 3,
    SKILL_USE_BATTLE_SKILL = 4,
    SKILL_USE_BATTLE_QUICK = 5,
    SKILL_USE_BATTLE_STOCK = 6,
};

// Price column of a row: none, the buying price, the selling price.
enum SKILL_PRICE_MODE
{
    SKILL_PRICE_NONE = 0,
    SKILL_PRICE_BUY = 1,
    SKILL_PRICE_SELL = 2,
};

// A skill record that stands for a real skill: inside its list and not the
// empty skill 0. Entries of other skills count as unusable and draw nothing.
bool SkillExists(const cSkill* lpSkill);

// ---------------------------------------------------------------------------
// cSkillEntry: the head that a unit's slot (cAcqSkill, count = uses left),
// a stock or goods entry (cHasSkill, count = pieces) and a skill to learn
// (cLearnSkill) share: skill list, skill (0 = empty), count. The view works
// on the entry it was made from; a view of a const entry only reads.
// ---------------------------------------------------------------------------
class cSkillEntry
{
public:
    cSkillEntry(const cAcqSkill& entry);
    cSkillEntry(const cHasSkill& entry);
    cSkillEntry(const cLearnSkill& entry);

    int32_t& m_nSkillList;
    int32_t& m_nSkill;
    int32_t& m_nCount;

    // The entry's skill record, or null when the indices leave the tables.
    const cSkill* GetSkill() const;
    // May the skill be used now: an existing skill with uses left (a
    // negative count passes, an unlimited skill always), or enough SP.
    int IsUsable(int nSP) const;
    // Pays one use: a limited skill loses a use (never below 0), an SP
    // skill takes its cost from the SP parameter (never below 0).
    void PayCost(cParam& sp) const;
    // Skill not 0 and count above 0.
    int HasUses() const;
    int IsValid() const;
    // After a use from the stock: one piece less when the skill vanishes
    // from the stock.
    void ConsumeStock(SKILL_STOCK& stock) const;

    // The skill's row without a price, the entry's count as the uses shown.
    void DrawSkillIcon(DD_SURFACE* lpTarget, int x, int y, int nList, int nContext, int bShowCost) const;
    // The skill's description window.
    void DrawSkill(DD_SURFACE* lpTarget, int x, int y) const;
    // One row of a skill-list window: the skill's row (uses shown as the
    // limit over the limit), then the count unless it is unlimited goods.
    void DrawListRow(DD_SURFACE* lpTarget, int x, int y, int nContext, int bShowCost, int bShowCount,
                     int nPriceMode) const;

private:
    cSkillEntry(int32_t* lpList, int32_t* lpSkill, int32_t* lpCount);
};

// ---------------------------------------------------------------------------
// Stock vectors
// ---------------------------------------------------------------------------

// Changes the count of one skill in one list's stock vector, which never
// grows: a new skill takes the first free entry (skill 0 and count 0). 1 when
// the stock changed (and for delta 0); 0 for skill 0, a skill already at its
// stock maximum, a skill whose maximum is 0, no free entry, or taking out a
// skill the vector does not hold. An entry emptied by a take is free again.
int AddSkillStock(VECTOR_CLASS<cHasSkill>& vecStock, int nList, int nSkill, int nDelta);
// Position of the first entry of the skill, -1 when none.
int HasSkill_Find(const VECTOR_CLASS<cHasSkill>& vecStock, int nSkill);
// That entry's count, 0 when none.
int HasSkill_GetCount(const VECTOR_CLASS<cHasSkill>& vecStock, int nSkill);

// ---------------------------------------------------------------------------
// Skill records
// ---------------------------------------------------------------------------

// The price times the system's sell percentage, rounded half away from zero.
int GetSellPrice(const cSkill& skill);
// 1 when a row of the skill is greyed in the use context.
int IsGreyedIn(const cSkill& skill, int nContext);
// Which side the skill may aim at from side nSide: target 0 -> (side = 1),
// 1 -> (side != 1), 2 -> 2, 3 -> 3, else 0.
int CheckTarget(const cSkill& skill, int nSide);
// One skill row at (x, y): icon, required sense on the icon, name, the cost
// column and the price column.
void DrawRow(DD_SURFACE* lpTarget, const cSkill& skill, int x, int y, int nList, int nContext, int bShowCost,
             int nUses, int nPriceMode);
void DrawRowNoPrice(DD_SURFACE* lpTarget, const cSkill& skill, int x, int y, int nList, int nContext, int bShowCost,
                    int nUses);
// The description in a 608 x 16 window, moved left where it would reach
// within 16 pixels of the screen's right edge.
void DrawDescription(DD_SURFACE* lpTarget, const cSkill& skill, int x, int y);
// The battle's announcement of a used skill: its row in a window of its name's width.
void DrawRowWindow(DD_SURFACE* lpTarget, const cSkill& skill, int x, int y, int nList);

// ---------------------------------------------------------------------------
// Skill-list windows
// ---------------------------------------------------------------------------

// The general window of stock or goods entries of one list: 208 pixels wide
// (352 with prices, 64 more when wide), a title row and nRows rows from
// entry nFirst. A learner with its slot greys what it cannot learn there;
// a user greys what it may not use from the stock (when the list asks for
// the learning conditions). szTitle replaces "ストック>list"; szEmpty is
// written on rows of empty entries.
void DrawSkillList(DD_SURFACE* lpTarget, int x, int y, const VECTOR_CLASS<cHasSkill>& vecEntries, int nList,
                   int nFirst, int nRows, int bWide, int nPriceMode, int nContext, const cChara* lpLearner,
                   const cSlot* lpSlot, const cChara* lpUser, const char* szTitle, const char* szEmpty);
void DrawSkillList_Titled(DD_SURFACE* lpTarget, int x, int y, const VECTOR_CLASS<cHasSkill>& vecEntries, int nList,
                          int nFirst, int nRows, int bWide, int nPriceMode, const char* szTitle, const char* szEmpty);
void DrawSkillList_Plain(DD_SURFACE* lpTarget, int x, int y, const VECTOR_CLASS<cHasSkill>& vecEntries, int nList,
                         int nFirst, int nRows, int bWide, int nPriceMode, int nContext);
void DrawSkillList_ForUnit(DD_SURFACE* lpTarget, int x, int y, const VECTOR_CLASS<cHasSkill>& vecEntries,
                           int nList, int nFirst, int nRows, int bWide, int nPriceMode, int nContext,
                           const cChara* lpUser);

// ---------------------------------------------------------------------------
// Which skill list a scene shows (scene numbers of SKILL_SCENE)
// ---------------------------------------------------------------------------

// Whether the list exists and its scene flag nScene is set.
bool IsSkillListShown(int nList, int nScene);
int SkillList_CountShown(int nScene);
// The next shown list after *lpIndex, cyclically (after a full turn the
// starting list itself): 1. None shown: 0 and the index unchanged.
int SkillList_Next(int* lpIndex, int nScene);
// SkillList_Next; when the list changed, top and row go back to 0.
int SkillList_NextAndReset(int* lpIndex, int* lpTop, int* lpRow, int nScene);
// The given list when shown, else the next shown one.
int SkillList_SelectOrNext(int* lpIndex, int nList, int nScene);
// The index as it is when it names a shown list, else the next shown one.
int SkillList_NextFrom(int* lpIndex, int nScene);
// The first shown list in which the unit holds a skill, else SkillList_NextFrom.
int SkillList_FirstWithSkill(int* lpIndex, int nScene, const cChara& unit);
// The first shown list whose stock holds a piece, else SkillList_NextFrom.
int SkillList_FirstWithHeld(int* lpIndex, int nScene, const SKILL_STOCK& stock);
// Automatic battle: the main skill's list when shown, else SkillList_NextFrom;
// manual battle: SkillList_FirstWithSkill.
int SkillList_PickForUnit(int* lpIndex, int nScene, const cChara& unit);

// ---------------------------------------------------------------------------
// Previews of the next list (only with the system's two-list switch on and
// when the next shown list is another one)
// ---------------------------------------------------------------------------

// The list a preview after list nCurrent shows (-1: none) and, in *lpRows,
// how many entries of that list of the table it shows.
int NextSkillListPreview(const ACQSKILL_TABLE& table, int nCurrent, int nScene, int* lpRows);
void ShowNextSkillListWindow(DD_SURFACE* lpTarget, int x, int y, const cChara& unit, int nCurrent, int nScene,
                             int bDimmed);
void ShowNextSkillListWindow_Default(DD_SURFACE* lpTarget, int x, int y, const cChara& unit, int nCurrent,
                                     int nScene);
void ShowNextStockListWindow(DD_SURFACE* lpTarget, int x, int y, const SKILL_STOCK& stock, int nCurrent, int nScene,
                             int nMaxRows, int nContext);
void ShowNextSkillListWindow_ForList(DD_SURFACE* lpTarget, int x, int y, const SKILL_STOCK& stock, int nCurrent,
                                     int nScene, int nMaxRows);
void ShowNextStockListWindow_ForUnit(DD_SURFACE* lpTarget, int x, int y, const SKILL_STOCK& stock, int nCurrent,
                                     const cChara& user, int nScene);
