// Changes of a unit's learned skills (put, swap, park, remove, re-check, teach all), the enemy units made from a stage's placements, and the prices of hiring, reviving and releasing.
#include "game/battle/LearnedSkills.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "game/battle/UnitCreate.h"
#include "game/battle/UnitParams.h"
#include "game/map/MapScene.h"
#include "game/scenes/Party.h"
#include "model/Land.h"
#include "model/Skill.h"
#include "model/System.h"
#include "model/UnitRules.h"

// Changes learned skills while keeping slots, uses, the main mark, the party's stock and the
// computed parameters in step, and builds enemy units from placements. Most skill changes first
// check that the slot, the skill and the stock permit them, then alter the entry and call
// RecalcParams. CheckLearnedSkills applies the same steps to a whole unit, using the party set by
// cCheckPartyScope. Enemy creation inserts the unit into an owning list and a list of pointers
// before it tries to place it on the map through cEnemyPlacer. The prices share one formula.
int bScanningSaveSlots = 0;

namespace {

// Party whose stock CheckLearnedSkills uses; null means the current party. cCheckPartyScope sets
// and restores it.
cParty* lpCheckParty = nullptr;

cParty& CheckParty() { return lpCheckParty ? *lpCheckParty : CurrentParty(); }

bool IsEnemyUnit(const cChara& unit) { return unit.m_nSide == 1; }

// Gives null for a list or an entry past the end, so callers can test both indices with one check.
cAcqSkill* EntryAt(ACQSKILL_TABLE& table, int nList, int nEntry)
{
    if (IsIndexPastEnd(nList, table.size()))
        return nullptr;
    VECTOR_CLASS<cAcqSkill>& entries = table[static_cast<size_t>(nList)];
    return IsIndexPastEnd(nEntry, entries.size()) ? nullptr : &entries[static_cast<size_t>(nEntry)];
}

// Reuses the other form by casting the const away; nothing is written, and the result is const
// again.
const cAcqSkill* EntryAt(const ACQSKILL_TABLE& table, int nList, int nEntry)
{
    return EntryAt(const_cast<ACQSKILL_TABLE&>(table), nList, nEntry);
}

// A unit may not hold the same skill twice in a list unless the list allows it.
int NoDuplicateFor(int nList)
{
    // A list that is not found also forbids duplicates.
    const cSkillList* lpList = FindSkillList(nList);
    return lpList && lpList->m_bSameKind ? 0 : 1;
}

// Clears only the skill and its uses. The slot belongs to the position and the main mark is left
// to KeepOneMainMark.
void EmptyEntry(cAcqSkill& entry)
{
    entry.m_nSkill = 0;
    entry.m_nUses = 0;
}

// Every entry of the lists that the flag selects, removed to the stock.
void DropSkillsWhere(cChara& unit, cParty* lpParty, int32_t cSkillList::*pFlag)
{
    for (size_t i = 0; i < SkillListTable.size() && i < unit.m_vecAcqSkill.size(); ++i) {
        if (!(SkillListTable[i].*pFlag))
            continue;
        // The result is not looked at: a skill that cannot be forgotten, or that the stock does
        // not take, stays with the unit.
        for (size_t n = 0; n < unit.m_vecAcqSkill[i].size(); ++n)
            RemoveLearnedSkill(unit, static_cast<int>(i), static_cast<int>(n), 1, lpParty);
    }
}

// Level times rate plus base, computed in 64 bits and then limited to 32. Level 10 at 30 per level
// with base 100 costs 400; 5,000,000,000 would become INT32_MAX. A unit without a class costs
// nothing.
int PriceOf(const cChara& unit, int32_t nPerLevel, int32_t nBase)
{
    if (unit.m_nClass == 0)
        return 0;
    return static_cast<int>(std::clamp<long long>(static_cast<long long>(unit.m_nLevel) * nPerLevel + nBase,
                                                  INT32_MIN, INT32_MAX));
}

}  // namespace

// Puts the skill into the slot if the unit may learn it there, replacing what was in it; it
// neither takes from the stock nor returns anything to it. Only resource type 1 has its uses
// filled up.
int PutSkillInSlot(cChara& unit, int nList, int nEntry, int nSkill, int bNoDuplicate)
{
    if (nSkill == 0 || !unit.CanLearnSkillAt(nList, nEntry, nSkill, 1, bNoDuplicate))
        return 0;
    cAcqSkill& entry = unit.m_vecAcqSkill.At(nList).At(nEntry);
    entry.m_nSkillList = nList;
    entry.m_nSkill = nSkill;
    const cSkill* lpSkill = FindSkill(nList, nSkill);
    if (lpSkill && lpSkill->m_nResourceType == 1)
        entry.m_nUses = lpSkill->m_nUseLimit;
    RecalcParams(unit);
    return 1;
}

int SwapLearnedSkills(cChara& unit, int nList, int nEntryA, int nEntryB)
{
    cAcqSkill* lpA = EntryAt(unit.m_vecAcqSkill, nList, nEntryA);
    cAcqSkill* lpB = EntryAt(unit.m_vecAcqSkill, nList, nEntryB);
    if (!lpA || !lpB)
        return 0;
    // Both directions are checked before anything moves, so a refusal leaves both entries as they
    // were. The duplicate test is off because both skills are already in this list.
    if (!unit.CanLearnSkill(nList, lpA->m_Slot, lpB->m_nSkill, 1, 0) ||
        !unit.CanLearnSkill(nList, lpB->m_Slot, lpA->m_nSkill, 1, 0))
        return 0;
    SwapSkillContents(*lpA, *lpB);
    RecalcParams(unit);
    return 1;
}

// The slots are not swapped, since they describe the positions and not the skills in them.
void SwapSkillContents(cAcqSkill& a, cAcqSkill& b)
{
    std::swap(a.m_nSkillList, b.m_nSkillList);
    std::swap(a.m_nSkill, b.m_nSkill);
    std::swap(a.m_nUses, b.m_nUses);
    std::swap(a.m_bEquip, b.m_bEquip);
}

// Parks a skill in the first free reserve entry of its list. Because that entry is empty, the swap
// leaves the learned entry empty. Returns 0 for enemy units, lists without a reserve and a full
// reserve.
int MoveToReserve(cChara& unit, int nList, int nEntry)
{
    cAcqSkill* lpEntry = EntryAt(unit.m_vecAcqSkill, nList, nEntry);
    const cSkillList* lpList = FindSkillList(nList);
    if (IsEnemyUnit(unit) || !lpEntry || lpEntry->m_nSkill == 0 || !lpList || !lpList->m_bReserve ||
        IsIndexPastEnd(nList, unit.m_vecReserve.size()))
        return 0;
    for (cAcqSkill& parked : unit.m_vecReserve[static_cast<size_t>(nList)]) {
        if (parked.m_nSkill != 0)
            continue;
        SwapSkillContents(*lpEntry, parked);
        // The swap carries the main mark along, and a parked skill may not keep it.
        KeepOneMainMark(unit);
        RecalcParams(unit);
        return 1;
    }
    return 0;
}

// Enforces at most one main mark per unit, and none in the reserve. The first mark in list and
// entry order stays: with marks in list 1 and list 3, the one in list 3 is cleared.
void KeepOneMainMark(cChara& unit)
{
    for (auto& parked : unit.m_vecReserve)
        for (cAcqSkill& entry : parked)
            entry.m_bEquip = 0;
    bool bMarked = false;
    for (auto& entries : unit.m_vecAcqSkill) {
        for (cAcqSkill& entry : entries) {
            if (bMarked)
                entry.m_bEquip = 0;
            bMarked = bMarked || entry.m_bEquip;
        }
    }
}

// Empties an entry, on request after handing the skill to the stock. An entry that is missing or
// already empty counts as done, which ChangeLearnedSkill relies on. Both refusals come before the
// entry is touched.
int RemoveLearnedSkill(cChara& unit, int nList, int nEntry, int bToStock, cParty* lpParty)
{
    cAcqSkill* lpEntry = EntryAt(unit.m_vecAcqSkill, nList, nEntry);
    if (!lpEntry || lpEntry->m_nSkill == 0)
        return REMOVE_SKILL_DONE;
    const cSkill* lpSkill = FindSkill(nList, lpEntry->m_nSkill);
    if (lpSkill && lpSkill->m_bCannotForget)
        return REMOVE_SKILL_CANNOT_FORGET;
    // The stock's maximum caps a return: a skill that cannot go back stays.
    if (bToStock && (!lpParty || !lpParty->AddStockSkill(nList, lpEntry->m_nSkill, 1)))
        return REMOVE_SKILL_STOCK_REFUSED;
    EmptyEntry(*lpEntry);
    RecalcParams(unit);
    return REMOVE_SKILL_DONE;
}

int ChangeLearnedSkill(cChara& unit, int nList, int nEntry, int nSkill, cParty* lpParty)
{
    // Tested before the old skill is removed, so an unsuitable new skill costs the unit nothing.
    if (!unit.CanLearnSkillAt(nList, nEntry, nSkill, 1, NoDuplicateFor(nList)))
        return CHANGE_SKILL_NOT_LEARNABLE;
    const cSkillList& list = SkillListTable.At(nList);
    if (unit.m_vecAcqSkill.At(nList).At(nEntry).m_nSkill != 0) {
        // Parking already empties the entry, so the removal below finds nothing and reports
        // success; the old skill does not also go to the stock.
        if (list.m_bReserve && !MoveToReserve(unit, nList, nEntry))
            return CHANGE_SKILL_RESERVE_FULL;
        const int nResult = RemoveLearnedSkill(unit, nList, nEntry, list.m_bForgetToStock, lpParty);
        if (nResult == REMOVE_SKILL_CANNOT_FORGET)
            return CHANGE_SKILL_CANNOT_FORGET;
        if (nResult == REMOVE_SKILL_STOCK_REFUSED)
            return CHANGE_SKILL_STOCK_REFUSED;
    }
    if (lpParty)
        lpParty->LearnFromStock(unit, nList, nEntry, nSkill);
    unit.ClearInvalidMarkedSkill();
    return CHANGE_SKILL_DONE;
}

void DropSkillsOnFall(cChara& unit, cParty* lpParty)
{
    DropSkillsWhere(unit, lpParty, &cSkillList::m_bForgetOnDeath);
}

void DropSkillsOnRelease(cChara& unit, cParty* lpParty)
{
    DropSkillsWhere(unit, lpParty, &cSkillList::m_bForgetOnRelease);
}

// Answers 0 only for an existing skill of resource type 1 with fewer uses than its limit, for
// example 3 of 5. Empty entries, other resource types and a switched-off check count as full.
int HasFullUses(const cChara& unit, int nList, int nEntry, int bCheck)
{
    if (!bCheck)
        return 1;
    const cAcqSkill* lpEntry = EntryAt(unit.m_vecAcqSkill, nList, nEntry);
    if (!lpEntry || lpEntry->m_nSkill == 0)
        return 1;
    const cSkill* lpSkill = FindSkill(nList, lpEntry->m_nSkill);
    if (!lpSkill || lpSkill->m_nResourceType != 1)
        return 1;
    return lpEntry->m_nUses >= lpSkill->m_nUseLimit ? 1 : 0;
}

int CanTakeSkillAt(const cChara& unit, int nList, int nEntry, int nCateg, int nNeedSense)
{
    const cAcqSkill* lpEntry = EntryAt(unit.m_vecAcqSkill, nList, nEntry);
    return lpEntry && unit.CanTakeSkill(nList, lpEntry->m_Slot, nCateg, nNeedSense) ? 1 : 0;
}

void LearnAllSkills(cChara& unit)
{
    // The slots have to exist before skills can be learned into them.
    unit.BuildSkillSlots(1);
    for (size_t i = 0; i < SkillListTable.size(); ++i) {
        const cSkillList& list = SkillListTable[i];
        if (!list.m_bTestLearnAll)
            continue;
        // Starts at 1 because skill number 0 stands for an empty entry.
        for (size_t j = 1; j < list.m_vecSkill.size(); ++j)
            if (!list.m_vecSkill[j].m_bNotUsed)
                unit.LearnSkill(static_cast<int>(i), static_cast<int>(j), list.m_bSameKind ? 0 : 1);
    }
    RecalcParams(unit);
    unit.ClearInvalidMarkedSkill();
}

// Tests a unit's skills against the present rules and moves out those that no longer fit: to the
// reserve if the list has one with room, otherwise through RemoveLearnedSkill. If that refuses,
// the skill stays where it is.
void CheckLearnedSkills(cChara& unit)
{
    unit.FixReferences();
    // While save slots are scanned no skill is moved or dropped, so no party's stock changes;
    // references, main mark and parameters are still put in order.
    if (!bScanningSaveSlots) {
        cParty& party = CheckParty();
        for (size_t i = 0; i < unit.m_vecAcqSkill.size() && i < SkillListTable.size(); ++i) {
            const cSkillList& list = SkillListTable[i];
            for (size_t n = 0; n < unit.m_vecAcqSkill[i].size(); ++n) {
                cAcqSkill& entry = unit.m_vecAcqSkill[i][n];
                const int nList = static_cast<int>(i);
                const int nEntry = static_cast<int>(n);
                if (entry.m_nSkill == 0 || unit.CanLearnSkillAt(nList, nEntry, entry.m_nSkill, 1, 0))
                    continue;
                if (list.m_bReserve && MoveToReserve(unit, nList, nEntry))
                    continue;
                // A party without any stock lists has nowhere to take the skill back, so it is
                // simply dropped.
                if (party.m_vecStock.empty()) {
                    EmptyEntry(entry);
                } else if (RemoveLearnedSkill(unit, nList, nEntry, list.m_bForgetToStock, &party) ==
                           REMOVE_SKILL_DONE) {
                    EmptyEntry(entry);
                }
            }
        }
    }
    KeepOneMainMark(unit);
    RecalcParams(unit);
}

// Remembers the previous party so that scopes can be nested; the destructor puts it back. The
// party must live at least as long as the scope.
cCheckPartyScope::cCheckPartyScope(cParty& party) : m_lpPrevious(lpCheckParty)
{
    lpCheckParty = &party;
}

cCheckPartyScope::~cCheckPartyScope()
{
    lpCheckParty = m_lpPrevious;
}

// Entries with class 0 are empty places and are not counted.
int CountCharaInList(const VECTOR_CLASS<cFriend>& units)
{
    return static_cast<int>(
        std::count_if(units.begin(), units.end(), [](const cFriend& unit) { return unit.m_nClass != 0; }));
}

int GetScoutCost(const cChara& unit)
{
    return PriceOf(unit, System.m_nScoutCostPerLevel, System.m_nScoutCost);
}

int GetReviveCost(const cChara& unit)
{
    return PriceOf(unit, System.m_nReviveCostPerLevel, System.m_nReviveCost);
}

int GetReleaseValue(const cChara& unit)
{
    // Only a cFriend carries the no-release flag; for other units the cast gives null and the
    // normal price applies.
    const cFriend* lpAlly = dynamic_cast<const cFriend*>(&unit);
    if (lpAlly && lpAlly->m_bNoRelease)
        return 0;
    return PriceOf(unit, System.m_nReleasePricePerLevel, System.m_nReleasePrice);
}

// ---------------------------------------------------------------------------
// Enemy units
// ---------------------------------------------------------------------------

void SetPlacement(cChara& unit, const cPutEnemy& placement)
{
    unit.m_nNo = placement.m_nEnemy;
    unit.m_nMapX = placement.m_nX;
    unit.m_nMapY = placement.m_nY;
    unit.m_bInGroup = placement.m_bGroup;
    // Group and id are set to 0 when their flags are off, so stale numbers from the placement do
    // not reach the unit.
    unit.m_nGroup = placement.m_bGroup ? placement.m_nGroup : 0;
    unit.m_bHasId = placement.m_bId;
    unit.m_nId = placement.m_bId ? placement.m_nId : 0;
}

void SetPlacement(cEnemy& unit, const cPutEnemy& placement)
{
    // The cast selects the cChara form; without it the function would call itself.
    SetPlacement(static_cast<cChara&>(unit), placement);
    unit.m_vecMoveAI = placement.m_vecMoveAI;
}

int CreateEnemyUnits(ENEMY_OBJECTS& objects, ENEMY_REFS& refs, cEnemyPlacer& placer,
                     const VECTOR_CLASS<cPutEnemy>& placements)
{
    // Both lists are emptied together because refs holds the addresses of the units in objects.
    objects.clear();
    refs.clear();
    int nCreated = 0;
    for (const cPutEnemy& placement : placements) {
        if (placement.m_nEnemy == 0 || IsIndexPastEnd(placement.m_nEnemy, EnemyTable.size()))
            continue;
        // The count of units made serves as the position, so skipped placements leave no gap. The
        // result is ignored because a unit that finds no place still stays in both lists.
        CreateEnemyUnit(objects, refs, placer, nCreated, placement, 0);
        ++nCreated;
    }
    return 1;
}

int CreateEnemyUnit(ENEMY_OBJECTS& objects, ENEMY_REFS& refs, cEnemyPlacer& placer, int nPos,
                    const cPutEnemy& placement, int bExact)
{
    // An event may name an enemy the table does not hold: nothing is made.
    if (placement.m_nEnemy == 0 || IsIndexPastEnd(placement.m_nEnemy, EnemyTable.size()))
        return 0;
    // Limits the position to the list: -3 becomes 0, and 9 with four units becomes 4, the end.
    const size_t nAt = std::min<size_t>(static_cast<size_t>(std::max(nPos, 0)), objects.size());
    objects.insert(std::next(objects.begin(), static_cast<ptrdiff_t>(nAt)), EnemyTable.At(placement.m_nEnemy));
    cEnemy& unit = objects.At(static_cast<int32_t>(nAt));
    SetPlacement(unit, placement);
    SetupForGame(unit);
    const size_t nRefAt = std::min(nAt, refs.size());
    // The address is kept, so the container of the units must not move existing elements when
    // others are inserted.
    refs.insert(std::next(refs.begin(), static_cast<ptrdiff_t>(nRefAt)), &unit);

    const bool bOnMap = unit.m_nMapX >= 0 && unit.m_nMapX < placer.MapWidth() && unit.m_nMapY >= 0 &&
                        unit.m_nMapY < placer.MapHeight();
    if (bOnMap && placer.IsUnitGroupActive(unit)) {
        // Marked as placed before the attempt and unmarked if it fails. The 0 then reports the
        // failed placement, but the unit remains in both lists.
        unit.m_bPlaced = 1;
        if (placer.PlaceUnit(unit, unit.m_nMapX, unit.m_nMapY, bExact))
            return 1;
        unit.m_bPlaced = 0;
        unit.m_bForcedPlace = 0;
        return 0;
    }
    // A position off the map or an inactive group is no failure: the unit is kept unplaced and 1
    // is returned.
    unit.m_bPlaced = 0;
    unit.m_bForcedPlace = 0;
    return 1;
}

// Builds a placement from loose values; the group and id fields keep the defaults of cPutEnemy.
int AddEnemyUnitFromValues(ENEMY_OBJECTS& objects, ENEMY_REFS& refs, cEnemyPlacer& placer, int nPos, int nEnemy,
                           int x, int y, const VECTOR_CLASS<cMoveAI>& moveAI, int bExact)
{
    cPutEnemy placement;
    placement.m_nEnemy = nEnemy;
    placement.m_nX = x;
    placement.m_nY = y;
    placement.m_vecMoveAI = moveAI;
    return CreateEnemyUnit(objects, refs, placer, nPos, placement, bExact);
}

// Makes a fresh unit from the enemy table and then carries over the source's current HP, SP and
// learned skills. If the creation reports 0, nothing is carried over.
int AddEnemyUnitCopy(ENEMY_OBJECTS& objects, ENEMY_REFS& refs, cEnemyPlacer& placer, int nPos,
                     const cEnemy& source, int bExact)
{
    const cEnemy copy = source;  // the source may live in the list that grows
    if (!AddEnemyUnitFromValues(objects, refs, placer, nPos, copy.m_nNo, copy.m_nMapX, copy.m_nMapY,
                                copy.m_vecMoveAI, bExact))
        return 0;
    // Finds the new unit again by repeating the limit used at insertion, with one subtracted
    // because the list has grown: position 9 with formerly four units gives min(9, 4) = 4.
    const size_t nAt = std::min<size_t>(static_cast<size_t>(std::max(nPos, 0)), objects.size() - 1);
    cEnemy& unit = objects.At(static_cast<int32_t>(nAt));
    unit.m_Param[PARAM_HP].m_nCurrent = copy.m_Param[PARAM_HP].m_nCurrent;
    unit.m_Param[PARAM_SP].m_nCurrent = copy.m_Param[PARAM_SP].m_nCurrent;
    unit.m_vecAcqSkill = copy.m_vecAcqSkill;
    return 1;
}

// ---------------------------------------------------------------------------
// The map scene's forms
// ---------------------------------------------------------------------------

int cMapSceneEnemyPlacer::MapWidth() const { return Stage.m_nWidth; }
int cMapSceneEnemyPlacer::MapHeight() const { return Stage.m_nHeight; }
int cMapSceneEnemyPlacer::IsUnitGroupActive(const cChara& unit) { return m_scene.IsUnitGroupActive(&unit); }

int cMapSceneEnemyPlacer::PlaceUnit(cChara& unit, int x, int y, int bExact)
{
    return m_scene.PlaceUnit(&unit, x, y, bExact);
}

// The scene forms wrap the scene in a placer that lives only for the call and pass on the scene's
// own two lists.
int CreateEnemyUnits(cMapScene& scene, const VECTOR_CLASS<cPutEnemy>& placements)
{
    cMapSceneEnemyPlacer placer(scene);
    return CreateEnemyUnits(scene.m_listEnemyObjects, scene.m_listEnemies, placer, placements);
}

int AddEnemyUnitFromValues(cMapScene& scene, int nPos, int nEnemy, int x, int y,
                           const VECTOR_CLASS<cMoveAI>& moveAI, int bExact)
{
    cMapSceneEnemyPlacer placer(scene);
    return AddEnemyUnitFromValues(scene.m_listEnemyObjects, scene.m_listEnemies, placer, nPos, nEnemy, x, y, moveAI,
                                  bExact);
}

int AddEnemyUnitCopy(cMapScene& scene, int nPos, const cEnemy& source, int bExact)
{
    cMapSceneEnemyPlacer placer(scene);
    return AddEnemyUnitCopy(scene.m_listEnemyObjects, scene.m_listEnemies, placer, nPos, source, bExact);
}
