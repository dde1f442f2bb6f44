// The party state cParty (recruits, fallen, stock and goods, world-map place, cleared stages, common variables, keywords, display switches, window colour, music slots, training record), the party values and the roster operations.
#include "game/scenes/Party.h"

#include <algorithm>
#include <cstdio>

#include "foundation/DataFile.h"
#include "foundation/TextUtil.h"
#include "game/battle/LearnedSkills.h"
#include "game/battle/UnitCreate.h"
#include "game/battle/UnitParams.h"
#include "game/core/Fade.h"
#include "game/core/GameTables.h"
#include "game/core/GameWindow.h"
#include "game/event/PartyActs.h"
#include "model/Database.h"
#include "model/Media.h"
#include "model/Land.h"
#include "model/Skill.h"
#include "model/System.h"
#include "model/UnitRules.h"
#include "model/WorldMap.h"

namespace {

// Save times are stored from this version on.
constexpr int SAVE_TIME_VERSION = 32;
// Serialize reads each later field only from its version on. These numbers describe files that
// already exist, so changing one would shift every field read after it.
constexpr int SKILL_ICON_SWITCH_VERSION = 61;
constexpr int WINDOW_COLOR_VERSION = 63;
constexpr int KEYWORD_VERSION = 103;
constexpr int ENEMY_MET_VERSION = 104;
constexpr int HP_GAUGE_VERSION = 110;
// Files before this version lack the keyword INC.
constexpr int KEYWORD_INC_VERSION = 242;

// The common variables the party values are bound to.
VECTOR_CLASS<int32_t>* lpBoundValues = nullptr;

// The pointer leads into the database's own table; null stands for an index the table does not
// hold, and callers test for it.
const cPtVal* Definition(int i)
{
    return IsIndexPastEnd(i, Database.m_vecPtVal.size()) ? nullptr : &Database.m_vecPtVal[static_cast<size_t>(i)];
}

// The bound common variable of definition i; null without a binding or for
// a definition the table does not hold.
int32_t* BoundValue(int i)
{
    // Two lookups are chained: the definition names a common variable, and that number indexes the
    // bound vector. If definition 2 has m_nGValNo 40, party value 2 lives in common variable 40.
    const cPtVal* lpDef = Definition(i);
    if (!lpDef || !lpBoundValues || IsIndexPastEnd(lpDef->m_nGValNo, lpBoundValues->size()))
        return nullptr;
    return &(*lpBoundValues)[static_cast<size_t>(lpDef->m_nGValNo)];
}

// An unbound or undefined value reads as 0, which a caller cannot tell from a stored 0.
int ReadValue(int i)
{
    const int32_t* lpValue = BoundValue(i);
    return lpValue ? *lpValue : 0;
}

int AddClampedValue(int i, int nDelta)
{
    int32_t* lpValue = BoundValue(i);
    if (!lpValue)
        return 0;
    // Definition cannot be null here, because BoundValue has already found the same definition.
    const cPtVal& def = *Definition(i);
    return AddClampInt(lpValue, nDelta, def.m_nMin, def.m_nMax);
}

// Writes the number as given, without the definition's limits; ClampValue or the next
// AddClampedValue brings it back into range. Without a binding nothing happens.
void StoreValue(int i, int nValue)
{
    if (int32_t* lpValue = BoundValue(i))
        *lpValue = nValue;
}

// Adding 0 changes nothing but the range: with a maximum of 999, a stored 1200 becomes 999.
void ClampValue(int i)
{
    AddClampedValue(i, 0);
}

// The first free roster slot (class 0) among the first 64, -1 when all are taken.
int FirstFreeSlot()
{
    VECTOR_CLASS<cFriend>& roster = PartyRoster();
    // The roster may be shorter or longer than the party's 64 places, so the search stops at
    // whichever end comes first.
    const size_t nSlots = std::min<size_t>(roster.size(), PARTY_ROSTER_NUM);
    for (size_t i = 0; i < nSlots; ++i)
        if (roster[i].m_nClass == 0)
            return static_cast<int>(i);
    return -1;
}

// A stock or goods vector of a list fitted to the list: n entries, each one
// either a skill of that list or reset.
void FitSkillVector(VECTOR_CLASS<cHasSkill>& entries, size_t nList, size_t nCount)
{
    // Resizing comes first so that the loop also checks the entries just added. The stock passes
    // the list's skill count, while goods pass their own length and so only have bad entries
    // reset.
    entries.resize(nCount);
    const size_t nSkills = SkillListTable[nList].m_vecSkill.size();
    for (cHasSkill& entry : entries)
        if (entry.m_nSkillList != static_cast<int32_t>(nList) || IsIndexPastEnd(entry.m_nSkill, nSkills))
            entry = cHasSkill();
}

// The remembered place of a stock window: the list shown in the scene and
// the entry's skill usable there, else the first shown list's top.
int RememberedStockPos(const SKILL_STOCK& stock, int nList, int nEntry, int nScene, int32_t cSkill::*pUsable,
                       int* lpList, int* lpEntry)
{
    *lpList = nList;
    *lpEntry = nEntry;
    // pUsable chooses which skill flag counts, so the map and the battle window share this search.
    // The remembered place holds only if list, entry and skill all still fit.
    if (IsSkillListShown(nList, nScene) && !IsIndexPastEnd(nList, stock.size())) {
        const VECTOR_CLASS<cHasSkill>& entries = stock[static_cast<size_t>(nList)];
        if (!IsIndexPastEnd(nEntry, entries.size())) {
            const cSkill* lpSkill = FindSkill(nList, entries[static_cast<size_t>(nEntry)].m_nSkill);
            if (lpSkill && lpSkill->*pUsable)
                return 1;
        }
    }
    *lpList = 0;
    *lpEntry = 0;
    // Starts again from list 0 and lets SkillList_NextFrom move on to a shown list; its result
    // tells the caller whether one was found.
    return SkillList_NextFrom(lpList, nScene);
}

// Sort numbers and plain skill numbers share one scale: a skill 7 with sort number 2.5 is placed
// between skills 2 and 3 that have none.
double StockOrderKey(const cHasSkill& entry)
{
    const cSkill* lpSkill = FindSkill(entry.m_nSkillList, entry.m_nSkill);
    if (lpSkill && lpSkill->m_bSortNoOn)
        return lpSkill->m_dSortNo;
    return entry.m_nSkill;
}

}  // namespace

// ---------------------------------------------------------------------------
// cTraining
// ---------------------------------------------------------------------------

cTraining::cTraining()
{
    Reset();
}

cTraining& cTraining::operator=(const cTraining& other)
{
    CopyFrom(other);
    return *this;
}

int cTraining::Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion)
{
    // One field list serves reading, writing, copying, comparing and resetting, so the order of
    // the fields is also their order in the file.
    cFieldList<cTraining> f(this, nOp, lpOther, lpFile, nVersion);
    f.Fields(&cTraining::m_nTrainSide, &cTraining::m_bTrainEnemy, &cTraining::m_nTrainLand,
             &cTraining::m_nTrainWins);
    return f.Result();
}

void cTraining::FixReferences()
{
    for (int i = 0; i < 2; ++i) {
        ClampInt(&m_nTrainSide[i], 0, INT32_MAX);
        ClampInt(&m_bTrainEnemy[i], 0, 1);
        // A roster slot past the roster names nobody; the enemy entries
        // depend on the defeated enemies and are checked by the training.
        if (!m_bTrainEnemy[i] && m_nTrainSide[i] >= PARTY_ROSTER_NUM)
            m_nTrainSide[i] = 0;
    }
    // Entry 0 of the training's land list is the random land; then come
    // the lands selectable in training.
    const auto nLands =
        std::count_if(LandTable.begin(), LandTable.end(), [](const cLand& land) { return land.m_bTraining != 0; });
    // nLands is itself a valid entry because of the random land at 0: with 3 training lands the
    // entries run from 0 to 3, hence > and not >=.
    if (m_nTrainLand < 0 || m_nTrainLand > nLands)
        m_nTrainLand = 0;
    ClampInt(&m_nTrainWins, 0, PARTY_TRAIN_WINS_MAX);
}

// ---------------------------------------------------------------------------
// cParty: record
// ---------------------------------------------------------------------------

cParty::cParty()
{
    // A new party thus already has its flags, variables, keywords and music slots at full size.
    ResetForNewGame();
}

cParty& cParty::operator=(const cParty& other)
{
    CopyFrom(other);
    // Serialize does not cover the save time, so the field copy misses it. Another member kept out
    // of Serialize would need its own line here.
    m_stSaveTime = other.m_stSaveTime;
    return *this;
}

int cParty::Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion)
{
    // The calls below fix the file layout. A new field needs a version check of its own, as the
    // icon switch and the keywords have, or older saves would be read out of step.
    cFieldList<cParty> f(this, nOp, lpOther, lpFile, nVersion);
    f.Fields(&cParty::m_nWorldX, &cParty::m_nWorldY, &cParty::m_nStageNo);
    // The page is a reference in memory: its 32 bits in a file mean nothing.
    if (nOp == SERIAL_READ || nOp == SERIAL_WRITE) {
        // A placeholder keeps the 32 bits in their place: writing stores 0, and reading drops what
        // was there, so that the fields after it stay aligned.
        int32_t nStagePage = 0;
        f.Add(SerializeInt(nOp, &nStagePage, nullptr, lpFile));
    } else if (nOp == SERIAL_RESET) {
        m_lpStagePage = nullptr;
    } else if (nOp == SERIAL_COPY && f.Other()) {
        m_lpStagePage = f.Other()->m_lpStagePage;
    } else if (nOp == SERIAL_COMPARE && f.Other() && m_lpStagePage != f.Other()->m_lpStagePage) {
        // The page is compared by address, and a different one is entered as a failed field in the
        // overall result.
        f.Add(0);
    }
    f.Fields(&cParty::m_nRound, &cParty::m_nWorldDir, &cParty::m_bBackFromStage, &cParty::m_nWorldPrevX,
             &cParty::m_nWorldPrevY, &cParty::m_bShowText);
    if (f.FromVersion(SKILL_ICON_SWITCH_VERSION))
        f.Field(&cParty::m_bShowSkillIcon);
    if (f.FromVersion(HP_GAUGE_VERSION))
        f.Field(&cParty::m_bShowHpGauge);
    if (f.FromVersion(WINDOW_COLOR_VERSION))
        f.Fields(&cParty::m_nWindowHue, &cParty::m_nWindowSat, &cParty::m_nWindowVal);
    f.Fields(&cParty::m_nMapSkillList, &cParty::m_nMapSkillEntry, &cParty::m_nBattleSkillList,
             &cParty::m_nBattleSkillEntry, &cParty::m_nLastSlot, &cParty::m_vecBgm, &cParty::m_vecRecruit,
             &cParty::m_vecFallen, &cParty::m_vecStock, &cParty::m_vecShop, &cParty::m_vecClearFlag,
             &cParty::m_vecCommonVal);
    if (f.FromVersion(KEYWORD_VERSION))
        f.Field(&cParty::m_vecKeyword);
    if (f.FromVersion(ENEMY_MET_VERSION))
        f.Field(&cParty::m_vecEnemyMet);
    f.Field(&cParty::m_Training);
    return f.Result();
}

void cParty::Load(cDataFile* lpFile)
{
    cSerial::Load(lpFile);
    const int nVersion = nFileVersion;
    // The time stands behind all serialized fields, where Save puts it. A failed read leaves a
    // zero time instead of a half-filled one.
    if (nVersion >= SAVE_TIME_VERSION && !DataFileRead(lpFile, &m_stSaveTime, sizeof(m_stSaveTime)))
        m_stSaveTime = SYSTEMTIME{};
    if (nVersion < SAVE_TIME_VERSION)
        m_stSaveTime = SYSTEMTIME{};
    // Older files hold no icon switch, so it gets the value a new game starts with.
    if (nVersion < SKILL_ICON_SWITCH_VERSION)
        m_bShowSkillIcon = 1;
    if (nVersion < KEYWORD_INC_VERSION) {
        // INC came in after CHANGE: the later texts move up one place and INC
        // starts as a copy of CHANGE.
        m_vecKeyword.resize(PARTY_KEYWORD_NUM);
        // Runs from the top down so that each text is moved before its place is overwritten; going
        // upwards would spread the first text over all the later places.
        for (int k = KEYWORD_BTLENEMY; k >= KEYWORD_INC; --k)
            m_vecKeyword[static_cast<size_t>(k + 1)] = m_vecKeyword[static_cast<size_t>(k)];
        m_vecKeyword[KEYWORD_INC] = m_vecKeyword[KEYWORD_CHANGE];
    }
    // Comes last, because it also checks what the steps above have filled in for older files.
    FixReferences();
}

void cParty::Save(cDataFile* lpFile)
{
    // The repair works on the live party and not on a copy, so saving can itself change sizes,
    // positions and values in memory.
    FixReferences();
    cSerial::Save(lpFile);
    if (nDataVersion >= SAVE_TIME_VERSION)
        DataFileWrite(lpFile, &m_stSaveTime, sizeof(m_stSaveTime));
}

void cParty::ResetForNewGame()
{
    // Reset clears every serialized field first; the lines after it set only what must not start
    // at zero or empty. The stock gets its size later, in FixReferences.
    Reset();
    m_vecClearFlag.assign(PARTY_CLEAR_FLAG_NUM, 0);
    // Flag 0 is set from the start, and RecordStageClear sets it again after clearing the others.
    m_vecClearFlag[0] = 1;
    m_vecCommonVal.assign(PARTY_COMMON_VAL_NUM, 0);
    m_vecKeyword.assign(PARTY_KEYWORD_NUM, std::string());
    m_bShowText = 1;
    m_bShowSkillIcon = 1;
    m_bShowHpGauge = 0;
    m_nWindowVal = PARTY_START_WINDOW_ALPHA;
    m_vecShop.assign(PARTY_SHOP_LIST_NUM, VECTOR_CLASS<cHasSkill>());
    m_vecBgm.assign(PARTY_BGM_SLOT_NUM, 0);
    m_stSaveTime = SYSTEMTIME{};
}

// Brings the party into line with the loaded project tables. It runs after a load, before a save
// and at game start, and repeating it on a repaired party should change nothing more.
void cParty::FixReferences()
{
    // Each axis is corrected by itself: a column past the map's width falls back to the map's
    // cursor column while a fitting row stays.
    if (m_nWorldX >= WorldMap.m_nWidth)
        m_nWorldX = WorldMap.m_nCursorX;
    if (m_nWorldY >= WorldMap.m_nHeight)
        m_nWorldY = WorldMap.m_nCursorY;
    // A save is read as it was written: sizes the game relies on are brought
    // back, so that no later access runs past a vector.
    m_vecClearFlag.resize(PARTY_CLEAR_FLAG_NUM, 0);
    m_vecCommonVal.resize(PARTY_COMMON_VAL_NUM, 0);
    m_vecKeyword.resize(PARTY_KEYWORD_NUM);
    m_vecBgm.resize(PARTY_BGM_SLOT_NUM, 0);
    m_Training.FixReferences();
    // Binding must follow the resize of m_vecCommonVal, since it also clamps the values through
    // their variable numbers.
    BindPartyValues(Database.m_vecPtVal, m_vecCommonVal);
    m_vecEnemyMet.resize(EnemyTable.size(), 0);

    const size_t nLists = SkillListTable.size();
    m_vecStock.resize(nLists);
    // Goods follow the skill table as the stock does: the shop addresses them by list number.
    m_vecShop.resize(std::max<size_t>(nLists, PARTY_SHOP_LIST_NUM));
    for (size_t i = 0; i < nLists; ++i) {
        // The stock has one entry per skill of its list, so it follows the list's size; goods keep
        // the length they have.
        FitSkillVector(m_vecStock[i], i, SkillListTable[i].m_vecSkill.size());
        FitSkillVector(m_vecShop[i], i, m_vecShop[i].size());
    }
    // Goods lists beyond the skill table have no skills to be checked against, so they are emptied
    // but kept.
    for (size_t i = nLists; i < m_vecShop.size(); ++i)
        m_vecShop[i].clear();

    for (cFriend& unit : m_vecRecruit)
        CheckLearnedSkills(unit);
    for (cFriend& unit : m_vecFallen)
        CheckLearnedSkills(unit);

    auto fixPos = [this](int32_t* lpList, int32_t* lpEntry) {
        // The unsigned cast catches negative numbers as well: -1 becomes 4294967295 and is reset
        // to 0. The list is repaired before the entry because the entry's limit depends on it.
        if (static_cast<uint32_t>(*lpList) >= m_vecStock.size())
            *lpList = 0;
        const size_t nEntries = m_vecStock.empty() ? 0 : m_vecStock[static_cast<size_t>(*lpList)].size();
        if (static_cast<uint32_t>(*lpEntry) >= nEntries)
            *lpEntry = 0;
    };
    fixPos(&m_nMapSkillList, &m_nMapSkillEntry);
    fixPos(&m_nBattleSkillList, &m_nBattleSkillEntry);
}

// ---------------------------------------------------------------------------
// Party values
// ---------------------------------------------------------------------------

int BindPartyValues(const VECTOR_CLASS<cPtVal>& definitions, VECTOR_CLASS<int32_t>& values)
{
    // Only the address is kept, so the vector must outlive the binding. There is one binding for
    // all parties: the last call decides whose variables the party values read and write.
    lpBoundValues = &values;
    if (definitions.empty())
        return 0;
    ClampPartyValues();
    return 1;
}

// Needs a binding to have any effect; without one, ClampValue finds no variable and leaves
// everything as it is.
void ClampPartyValues()
{
    for (size_t i = 0; i < Database.m_vecPtVal.size(); ++i)
        ClampValue(static_cast<int>(i));
}

int cParty::GetPartyValue(int i) const { return ReadValue(i); }
int cParty::AddPartyValue(int i, int nDelta) { return AddClampedValue(i, nDelta); }

std::string cParty::GetPartyValueUnit(int i) const
{
    const cPtVal* lpDef = Definition(i);
    return lpDef ? lpDef->m_szUnit : std::string();
}

int cParty::GetMoney() const { return ReadValue(System.m_nMoneyValue); }
// SetMoney stores the number unchecked, while AddMoney keeps it within the limits of the
// definition that the system settings name as money.
void cParty::SetMoney(int nValue) { StoreValue(System.m_nMoneyValue, nValue); }
int cParty::AddMoney(int nDelta) { return AddClampedValue(System.m_nMoneyValue, nDelta); }

int cParty::GetOptionalValue() const
{
    // With the system switch off the value reads as 0 and both writers below do nothing, so
    // callers need not test the switch.
    return System.m_bScoutPower ? ReadValue(System.m_nScoutPowerValue) : 0;
}

void cParty::SetOptionalValue(int nValue)
{
    if (System.m_bScoutPower)
        StoreValue(System.m_nScoutPowerValue, nValue);
}

int cParty::AddOptionalValue(int nDelta)
{
    return System.m_bScoutPower ? AddClampedValue(System.m_nScoutPowerValue, nDelta) : 0;
}

int cParty::GetExpFactorValue() const { return ReadValue(System.m_nExpFactorValue); }
// Hands out the common variable itself, or null when unbound. The pointer goes stale as soon as
// the vector of common variables is resized.
int32_t* cParty::GetExpFactorRef() { return BoundValue(System.m_nExpFactorValue); }
void cParty::SetExpFactorValue(int nValue) { StoreValue(System.m_nExpFactorValue, nValue); }

// Each skill list names the party value it is traded in, so lists naming the same one draw on a
// shared amount. An unknown list has 0.
int cParty::GetListCurrency(int nList) const
{
    const cSkillList* lpList = FindSkillList(nList);
    return lpList ? ReadValue(lpList->m_nTradeVal) : 0;
}

int cParty::AddListCurrency(int nList, int nDelta)
{
    const cSkillList* lpList = FindSkillList(nList);
    return lpList ? AddClampedValue(lpList->m_nTradeVal, nDelta) : 0;
}

// ---------------------------------------------------------------------------
// Roster and lists
// ---------------------------------------------------------------------------

int cParty::AddFriend(const cFriend& ally, int bSetup, std::string* lpName)
{
    const int nSlot = FirstFreeSlot();
    if (nSlot < 0)
        return 0;
    // Setup works on a copy, so the caller's unit stays as it was; the reported name is taken from
    // the copy, after its setup.
    cFriend copy = ally;
    if (bSetup)
        SetupForGame(copy);
    PartyRoster()[static_cast<size_t>(nSlot)] = copy;
    if (lpName)
        *lpName = copy.m_szName;
    return 1;
}

// Fails with 0 and no change when the roster is full or the entry does not exist.
int cParty::HireRecruit(int nEntry)
{
    const int nSlot = FirstFreeSlot();
    if (IsIndexPastEnd(nEntry, m_vecRecruit.size()) || nSlot < 0)
        return 0;
    cFriend& entry = m_vecRecruit[static_cast<size_t>(nEntry)];
    // The unit must be copied before the erase below, because entry refers into the list and is
    // invalid afterwards.
    PartyRoster()[static_cast<size_t>(nSlot)] = entry;
    if (!entry.m_bHireAgain) {
        m_vecRecruit.erase(m_vecRecruit.begin() + nEntry);
        return 1;
    }
    // Hired any number of times: the offer is made anew.
    if (!IsIndexPastEnd(entry.m_nNo, FriendTable.size()))
        entry = FriendTable[static_cast<size_t>(entry.m_nNo)];
    SetupForGame(entry);
    return 1;
}

// Moves a unit from the fallen back into the first free slot. The fallen entry is erased only
// after the slot is complete, so a full roster loses nobody.
int cParty::ReviveFallen(int nEntry)
{
    const int nSlot = FirstFreeSlot();
    if (IsIndexPastEnd(nEntry, m_vecFallen.size()) || nSlot < 0)
        return 0;
    cFriend& slot = PartyRoster()[static_cast<size_t>(nSlot)];
    slot = m_vecFallen[static_cast<size_t>(nEntry)];
    slot.m_bDefeated = 0;
    // The flags of the map it fell on would otherwise stay in the roster
    // until the preparation is next entered (a save in between keeps them).
    ClearMapFlags(slot);
    m_vecFallen.erase(m_vecFallen.begin() + nEntry);
    return 1;
}

int cParty::AddFallenUnit(const cFriend& unit)
{
    if (unit.m_nClass == 0)
        return 0;
    // Skills are dropped and HP restored on a copy; the unit passed in stays unchanged, and
    // removing it from the roster is left to the caller.
    cFriend fallen = unit;
    DropSkillsOnFall(fallen, this);
    FullRecover(fallen);
    m_vecFallen.push_back(fallen);
    return 1;
}

int cParty::AddToRecruitList(const cFriend& ally, std::string* lpName)
{
    if (ally.m_nClass == 0)
        return 0;
    // A recruit that can be hired repeatedly needs only one offer, so a second one counts as
    // success without a new entry, and lpName is not written. Other recruits may be listed more
    // than once.
    if (ally.m_bHireAgain && std::any_of(m_vecRecruit.begin(), m_vecRecruit.end(),
                                         [&ally](const cFriend& entry) { return entry.m_nNo == ally.m_nNo; }))
        return 1;
    cFriend copy = ally;
    SetupForGame(copy);
    if (lpName)
        *lpName = copy.m_szName;
    m_vecRecruit.push_back(copy);
    return 1;
}

// Only adds: the list is not cleared first, so a second call would offer the recruits that can be
// hired once a second time.
void cParty::InitRecruitList()
{
    for (size_t i = 0; i < FriendTable.size(); ++i)
        if (FriendTable[i].m_bRegistered)
            AddToRecruitList(FriendTable[i], nullptr);
}

void cParty::RefreshRecruitList()
{
    for (cFriend& entry : m_vecRecruit) {
        if (!entry.m_bRegenerate || IsIndexPastEnd(entry.m_nNo, FriendTable.size()))
            continue;
        // The entry is replaced in place by a fresh copy of its template, so the order of the list
        // and the positions held by others stay valid.
        entry = FriendTable[static_cast<size_t>(entry.m_nNo)];
        SetupForGame(entry);
    }
}

void cParty::SetLeader(int i)
{
    VECTOR_CLASS<cFriend>& roster = PartyRoster();
    // Every mark is removed first, so that just one unit is leader afterwards; the keyword text is
    // set along with the mark.
    for (cFriend& unit : roster)
        unit.m_bLeader = 0;
    cFriend& leader = roster.At(i);
    leader.m_bLeader = 1;
    m_vecKeyword.At(KEYWORD_LEADER) = leader.m_szName;
}

// Drops all keyword texts and refills two: the turn starts at "1" and the leader's name comes from
// the roster. If several units carry the mark, the last one wins.
void cParty::RefreshPartyTexts()
{
    m_vecKeyword.assign(PARTY_KEYWORD_NUM, std::string());
    char szTurn[16];
    std::snprintf(szTurn, sizeof(szTurn), "%d", 1);
    m_vecKeyword[KEYWORD_TURN] = szTurn;
    for (const cFriend& unit : PartyRoster())
        if (unit.m_bLeader && unit.m_nClass != 0)
            m_vecKeyword[KEYWORD_LEADER] = unit.m_szName;
}

// Begins the next round: the cleared stages are forgotten except for flag 0, and the party returns
// to the map's cursor position. The flag vector keeps its size.
void cParty::RecordStageClear()
{
    ++m_nRound;
    m_vecClearFlag.Fill(0);
    if (!m_vecClearFlag.empty())
        m_vecClearFlag[0] = 1;
    m_nWorldX = WorldMap.m_nCursorX;
    m_nWorldY = WorldMap.m_nCursorY;
}

void cParty::SetBgmSlots(const VECTOR_CLASS<int32_t>& vecSource)
{
    // Copies only as far as both vectors reach: a source of 3 entries replaces slots 0 to 2 and
    // leaves the others as they were.
    const size_t n = std::min(vecSource.size(), m_vecBgm.size());
    for (size_t i = 0; i < n; ++i)
        m_vecBgm[i] = vecSource[i];
}

void cParty::SetBgm(int nMusic, int nSlot)
{
    m_vecBgm.At(nSlot) = nMusic;
}

// ---------------------------------------------------------------------------
// Stock and goods
// ---------------------------------------------------------------------------

int cParty::GetStockCount(int nList, int nSkill) const
{
    if (IsIndexPastEnd(nList, m_vecStock.size()))
        return 0;
    return HasSkill_GetCount(m_vecStock[static_cast<size_t>(nList)], nSkill);
}

int cParty::AddStockSkill(int nList, int nSkill, int n)
{
    return AddSkillStock(m_vecStock.At(nList), nList, nSkill, n);
}

void cParty::StockAllSkills()
{
    for (size_t i = 0; i < SkillListTable.size(); ++i) {
        const cSkillList& list = SkillListTable[i];
        if (!list.m_bTestObtainAll)
            continue;
        // Starts at 1 because skill number 0 stands for an empty place, as LearnFromStock's test
        // of nOld shows.
        for (size_t j = 1; j < list.m_vecSkill.size(); ++j)
            if (!list.m_vecSkill[j].m_bNotUsed)
                AddStockSkill(static_cast<int>(i), static_cast<int>(j), 1);
    }
}

// Exchanges a unit's slot content with the stock: the old skill goes back, the new one is taken
// out, then the slot is filled. It returns 1 only if all of that held.
int cParty::LearnFromStock(cChara& unit, int nList, int nSlot, int nSkill)
{
    VECTOR_CLASS<cHasSkill>& stock = m_vecStock.At(nList);
    const int nOld = unit.m_vecAcqSkill.At(nList).At(nSlot).m_nSkill;
    // Returning the old skill comes first: if the stock cannot take it, nothing has changed yet
    // and the call can simply fail.
    if (nOld != 0 && !AddSkillStock(stock, nList, nOld, 1))
        return 0;
    AddSkillStock(stock, nList, nSkill, -1);
    const cSkillList& list = SkillListTable.At(nList);
    // The list's flag is passed on inverted: a list with m_bSameKind set gives 0 as the last
    // argument.
    if (!PutSkillInSlot(unit, nList, nSlot, nSkill, list.m_bSameKind ? 0 : 1)) {
        // The slot refused the skill: the stock gets back what it gave and
        // lent, so that no skill is lost.
        AddSkillStock(stock, nList, nSkill, 1);
        if (nOld != 0)
            AddSkillStock(stock, nList, nOld, -1);
        // The parameters are worked out anew on failure too, since the attempt may have touched
        // the slot.
        RecalcParams(unit);
        return 0;
    }
    RecalcParams(unit);
    return 1;
}

// Unlimited goods are a special count and not a large number, so both an entry that is unlimited
// already and an unlimited delivery are handled before any adding.
int cParty::AddHasSkill(const cHasSkill& entry, int n)
{
    VECTOR_CLASS<cHasSkill>& goods = m_vecShop.At(entry.m_nSkillList);
    const int nPos = HasSkill_Find(goods, entry.m_nSkill);
    if (nPos >= 0) {
        cHasSkill& held = goods[static_cast<size_t>(nPos)];
        if (held.m_nCount == SKILL_COUNT_UNLIMITED)
            return 1;
        if (n == SKILL_COUNT_UNLIMITED) {
            held.m_nCount = SKILL_COUNT_UNLIMITED;
            return 1;
        }
        return AddSkillStock(goods, entry.m_nSkillList, entry.m_nSkill, n);
    }
    // Goods hold no entry for a skill not yet on sale, so an empty one is appended for
    // AddSkillStock to fill.
    goods.push_back(cHasSkill());
    const int nResult = AddSkillStock(goods, entry.m_nSkillList, entry.m_nSkill, n);
    if (n == SKILL_COUNT_UNLIMITED) {
        // The entry is searched again because AddSkillStock chooses where the skill goes; the
        // unlimited mark is then written directly.
        const int nAt = HasSkill_Find(goods, entry.m_nSkill);
        if (nAt >= 0)
            goods[static_cast<size_t>(nAt)].m_nCount = SKILL_COUNT_UNLIMITED;
    }
    return nResult;
}

void cParty::SortHasSkills()
{
    // The stable sort keeps goods with equal keys in the order they came in.
    for (VECTOR_CLASS<cHasSkill>& goods : m_vecShop)
        std::stable_sort(goods.begin(), goods.end(), CompareStockOrder);
}

bool CompareStockOrder(const cHasSkill& a, const cHasSkill& b)
{
    return StockOrderKey(a) < StockOrderKey(b);
}

void cParty::DrawStockWindow(DD_SURFACE* lpTarget, int x, int y, int nList, int nFirst, int nRows, int nPriceMode,
                             int nContext, const cChara* lpUser) const
{
    DrawSkillList_ForUnit(lpTarget, x, y, m_vecStock.At(nList), nList, nFirst, nRows, 1, nPriceMode, nContext,
                          lpUser);
}

void cParty::DrawStockWindow(DD_SURFACE* lpTarget, int x, int y, int nList, int nFirst, int nRows, int nPriceMode,
                             int nContext) const
{
    DrawSkillList_Plain(lpTarget, x, y, m_vecStock.At(nList), nList, nFirst, nRows, 1, nPriceMode, nContext);
}

void cParty::DrawStockWindow(DD_SURFACE* lpTarget, int x, int y, int nList, int nFirst, int nRows,
                             const cChara& learner, const cSlot& slot) const
{
    // While learning, entries are judged against the learner and the slot, so the use check is
    // switched off and no price is shown.
    DrawSkillList(lpTarget, x, y, m_vecStock.At(nList), nList, nFirst, nRows, 1, SKILL_PRICE_NONE,
                  SKILL_USE_NEVER_GREY, &learner, &slot, nullptr, nullptr, nullptr);
}

int cParty::GetMapSkillWindowPos(int* lpList, int* lpEntry) const
{
    return RememberedStockPos(m_vecStock, m_nMapSkillList, m_nMapSkillEntry, SKILL_SCENE_MAP_STOCK,
                              &cSkill::m_bMapStock, lpList, lpEntry);
}

int cParty::GetBattleSkillWindowPos(int* lpList, int* lpEntry) const
{
    return RememberedStockPos(m_vecStock, m_nBattleSkillList, m_nBattleSkillEntry, SKILL_SCENE_BATTLE_STOCK,
                              &cSkill::m_bBattleStock, lpList, lpEntry);
}

cPartyWindowColor cParty::GetWindowColor() const
{
    // The names differ on the two sides: the party's m_nWindowSat is handed over as brightness and
    // m_nWindowVal as alpha.
    cPartyWindowColor color;
    color.m_nWindowHue = m_nWindowHue;
    color.m_nWindowBright = m_nWindowSat;
    color.m_nWindowAlpha = m_nWindowVal;
    return color;
}

// ---------------------------------------------------------------------------
// The two parties and their seams in the core
// ---------------------------------------------------------------------------

cParty& CurrentParty()
{
    // Built on first use, so the constructor's new-game reset runs then and not at program start.
    static cParty party;
    return party;
}

cParty& PartyBackup()
{
    static cParty party;
    return party;
}

namespace {

cPartyWindowColor PartyWindowColor() { return CurrentParty().GetWindowColor(); }

int32_t CurrentBgmEntry(int nSlot)
{
    const VECTOR_CLASS<int32_t>& bgm = CurrentParty().m_vecBgm;
    // A slot the party does not hold reports music id 0.
    return IsIndexPastEnd(nSlot, bgm.size()) ? 0 : bgm[static_cast<size_t>(nSlot)];
}

void AddMoneyCommand(int nAmount) { CurrentParty().AddMoney(nAmount); }
void AddOptionalValueCommand(int nAmount) { CurrentParty().AddOptionalValue(nAmount); }
void StockAllSkillsCommand() { CurrentParty().StockAllSkills(); }

void LearnAllSkillsCommand()
{
    // Roster places of class 0 are empty and are left out.
    for (cFriend& unit : PartyRoster())
        if (unit.m_nClass != 0)
            LearnAllSkills(unit);
}

}  // namespace

// The order matters: FixReferences gives the music slots their full number, and SetBgmSlots copies
// only into slots that exist.
void PrepareGameStart()
{
    PrepareGameUnits();
    cParty& party = CurrentParty();
    party.FixReferences();
    party.SetBgmSlots(System.m_vecBgm);
}

// Hands the core plain function pointers, so that it can ask for party data without knowing
// cParty. Each function fetches the current party when called, so installing once is enough.
void InstallPartySeams()
{
    SetPartyWindowColorReader(&PartyWindowColor);
    SetPartyBgmReader(&CurrentBgmEntry);
    TEST_COMMAND_HOOKS& hooks = TestCommandHooks();
    hooks.pfnAddMoney = &AddMoneyCommand;
    hooks.pfnAddOptionalValue = &AddOptionalValueCommand;
    hooks.pfnStockAllSkills = &StockAllSkillsCommand;
    hooks.pfnLearnAllSkills = &LearnAllSkillsCommand;
    InstallCommonActHandlers();
}
