// Changes of a unit's learned skills (put, swap, park, remove, re-check, teach all), the enemy units made from a stage's placements, and the prices of hiring, reviving and releasing.
#pragma once

#include <cstdint>

#include "foundation/Containers.h"
#include "model/Chara.h"
#include "model/Stage.h"

class cMapScene;
class cParty;

// The skill operations address an entry by skill list and its position in
// that list's learned (slot) entries.

// Puts the skill into the entry when it may go there: uses filled for a skill
// limited by uses, parameters recomputed, 1; 0 and nothing changed otherwise.
int PutSkillInSlot(cChara& unit, int nList, int nEntry, int nSkill, int bNoDuplicate);
// Exchanges two entries' skills when each may go into the other's slot: 1.
int SwapLearnedSkills(cChara& unit, int nList, int nEntryA, int nEntryB);
// Exchanges list, skill, uses and mark; each entry keeps its own slot.
void SwapSkillContents(cAcqSkill& a, cAcqSkill& b);
// Parks the entry's skill in the first empty reserve entry of its list: 1;
// 0 for an empty entry, a list without reserve, a full reserve or an enemy.
// A main skill parked there is the main skill no more.
int MoveToReserve(cChara& unit, int nList, int nEntry);
// The unit holds at most one main-skill mark: none in the reserve, and of
// the learned skills only the first marked one (lists, then entries, in order).
void KeepOneMainMark(cChara& unit);

// Results of RemoveLearnedSkill.
enum REMOVE_SKILL_RESULT
{
    REMOVE_SKILL_DONE = 0,
    REMOVE_SKILL_CANNOT_FORGET = 1,
    REMOVE_SKILL_STOCK_REFUSED = 2,  // no party, or its stock cannot take it back (full)
};
// Empties the entry (its mark stays), first returning the skill to the
// party's stock when bToStock: REMOVE_SKILL_*. An empty entry: DONE, nothing done.
int RemoveLearnedSkill(cChara& unit, int nList, int nEntry, int bToStock, cParty* lpParty);

// Results of ChangeLearnedSkill.
enum CHANGE_SKILL_RESULT
{
    CHANGE_SKILL_DONE = 0,
    CHANGE_SKILL_RESERVE_FULL = 1,
    CHANGE_SKILL_CANNOT_FORGET = 2,
    CHANGE_SKILL_STOCK_REFUSED = 3,
    CHANGE_SKILL_NOT_LEARNABLE = 4,
};
// Replaces the entry's skill by one taken from the party's stock: the old
// one goes to the reserve when the list has one, else is forgotten (back to
// the stock when the list says so). CHANGE_SKILL_*.
int ChangeLearnedSkill(cChara& unit, int nList, int nEntry, int nSkill, cParty* lpParty);

// Every skill of the lists that forget all on death (on release) is removed
// to the stock when possible.
void DropSkillsOnFall(cChara& unit, cParty* lpParty);
void DropSkillsOnRelease(cChara& unit, cParty* lpParty);

// 0 only when bCheck is set and the entry's skill, limited by uses, has
// fewer uses left than its limit.
int HasFullUses(const cChara& unit, int nList, int nEntry, int bCheck);
// The reserve's acceptance test with the slot of a learned entry.
int CanTakeSkillAt(const cChara& unit, int nList, int nEntry, int nCateg, int nNeedSense);

// Test command F8: fresh slots and every skill of the lists that say so.
void LearnAllSkills(cChara& unit);

// The reference fix-up, then (except while the save slots are scanned) every
// learned skill that may no longer sit in its slot goes to the reserve, or is
// forgotten; one main-skill mark at most is kept; then the parameters are
// recomputed.
void CheckLearnedSkills(cChara& unit);
// Set while the save slots are scanned: the learned-skill check then leaves
// the skills alone, since it would consult the current party.
extern int bScanningSaveSlots;
// While it lives, the learned-skill check returns skills to this party's
// stock in place of the current party's (a save being read into a party
// that is not yet current).
class cCheckPartyScope
{
public:
    explicit cCheckPartyScope(cParty& party);
    ~cCheckPartyScope();
    cCheckPartyScope(const cCheckPartyScope&) = delete;
    cCheckPartyScope& operator=(const cCheckPartyScope&) = delete;

private:
    cParty* m_lpPrevious;
};

// Units with a class among the allies.
int CountCharaInList(const VECTOR_CLASS<cFriend>& units);

// Prices; 0 for a unit without a class (and a release of an ally that may
// not be released).
int GetScoutCost(const cChara& unit);
int GetReviveCost(const cChara& unit);
int GetReleaseValue(const cChara& unit);

// ---------------------------------------------------------------------------
// Enemy units on a map
// ---------------------------------------------------------------------------

// What the map gives the enemy creation: its size, whether a unit's group is
// active, and the placement of a unit on a cell.
class cEnemyPlacer
{
public:
    virtual ~cEnemyPlacer() = default;
    virtual int MapWidth() const = 0;
    virtual int MapHeight() const = 0;
    virtual int IsUnitGroupActive(const cChara& unit) = 0;
    // 1 when the unit now stands on (or, without bExact, next to) the cell.
    virtual int PlaceUnit(cChara& unit, int x, int y, int bExact) = 0;
};

// The map scene's two enemy lists: the units, and references to them in the same order.
using ENEMY_OBJECTS = LIST_CLASS<cEnemy>;
using ENEMY_REFS = LIST_CLASS<cChara*>;

// Database index, cell, group and identification of a placement, and a copy
// of its movement rules.
void SetPlacement(cChara& unit, const cPutEnemy& placement);
void SetPlacement(cEnemy& unit, const cPutEnemy& placement);

// Empties both lists, then creates a unit of every placement that names an
// enemy of the table; 1.
int CreateEnemyUnits(ENEMY_OBJECTS& objects, ENEMY_REFS& refs, cEnemyPlacer& placer,
                     const VECTOR_CLASS<cPutEnemy>& placements);
// One enemy unit at position nPos of both lists, set up for play and placed
// when its cell lies on the map and its group is active: 1; 0 for enemy 0 or
// a failed placement.
int CreateEnemyUnit(ENEMY_OBJECTS& objects, ENEMY_REFS& refs, cEnemyPlacer& placer, int nPos,
                    const cPutEnemy& placement, int bExact);
int AddEnemyUnitFromValues(ENEMY_OBJECTS& objects, ENEMY_REFS& refs, cEnemyPlacer& placer, int nPos, int nEnemy,
                           int x, int y, const VECTOR_CLASS<cMoveAI>& moveAI, int bExact);
// A new unit of the source's kind at its cell with its HP, SP and learned skills.
int AddEnemyUnitCopy(ENEMY_OBJECTS& objects, ENEMY_REFS& refs, cEnemyPlacer& placer, int nPos,
                     const cEnemy& source, int bExact);

// The map scene as the placer: the stage's size, its groups and its cells.
class cMapSceneEnemyPlacer : public cEnemyPlacer
{
public:
    explicit cMapSceneEnemyPlacer(cMapScene& scene) : m_scene(scene) {}
    int MapWidth() const override;
    int MapHeight() const override;
    int IsUnitGroupActive(const cChara& unit) override;
    int PlaceUnit(cChara& unit, int x, int y, int bExact) override;

private:
    cMapScene& m_scene;
};

// The forms on the map scene's own lists.
int CreateEnemyUnits(cMapScene& scene, const VECTOR_CLASS<cPutEnemy>& placements);
int AddEnemyUnitFromValues(cMapScene& scene, int nPos, int nEnemy, int x, int y,
                           const VECTOR_CLASS<cMoveAI>& moveAI, int bExact);
int AddEnemyUnitCopy(cMapScene& scene, int nPos, const cEnemy& source, int bExact);
