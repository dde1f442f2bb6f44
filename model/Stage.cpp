// Stage: field lists of the stage and its placed enemies, position groups and conditions; new stage, resize, fix-ups and event-cell operations.
#include "model/Stage.h"

#include <algorithm>

#include "foundation/DataFile.h"
#include "foundation/TextUtil.h"
#include "model/Chara.h"
#include "model/Database.h"
#include "model/Land.h"
#include "model/MapGrid.h"

// Reads, writes and repairs stages, together with the enemies, position groups and end conditions
// they hold. Loading starts from the new-stage defaults, runs the fields in file order through
// Serialize, then pulls indexes and positions back into range; saving repairs first and writes
// afterwards. Nested records have no link to their stage, so they look it up through a shared
// working-stage pointer, which Load, Save and FixReferences set for as long as they run. Files
// older than version 68 store groups last, so their group checks are put off and repeated once the
// read is complete.
cStage Stage;

namespace {

// The stage that the fix-ups of movement rules, pages and actions check
// against: the one being read, saved or fixed, otherwise the program's.
cStage* lpWorkingStage = nullptr;
// Set while a file is read whose position groups follow its enemies and events.
int nGroupsPendingDepth = 0;

// Outside a Load, Save or FixReferences of a stage the pointer is null, and checks then run
// against the global Stage.
cStage& WorkingStage() { return lpWorkingStage ? *lpWorkingStage : Stage; }

class WORKING_STAGE_SCOPE
{
public:
    // Scopes nest: Save opens one and the FixReferences it calls opens another. Each scope puts
    // back the pointer it found rather than null, so the outer one still holds when the inner one
    // ends.
    explicit WORKING_STAGE_SCOPE(cStage* lpStage) : m_lpOld(lpWorkingStage) { lpWorkingStage = lpStage; }
    ~WORKING_STAGE_SCOPE() { lpWorkingStage = m_lpOld; }
    WORKING_STAGE_SCOPE(const WORKING_STAGE_SCOPE&) = delete;
    WORKING_STAGE_SCOPE& operator=(const WORKING_STAGE_SCOPE&) = delete;

private:
    cStage* m_lpOld;
};

class GROUPS_PENDING_SCOPE
{
public:
    // A depth counter rather than a flag, so that the end of an inner scope does not end the outer
    // one.
    GROUPS_PENDING_SCOPE() { ++nGroupsPendingDepth; }
    ~GROUPS_PENDING_SCOPE() { --nGroupsPendingDepth; }
    GROUPS_PENDING_SCOPE(const GROUPS_PENDING_SCOPE&) = delete;
    GROUPS_PENDING_SCOPE& operator=(const GROUPS_PENDING_SCOPE&) = delete;
};

// Version from which position groups precede the placed enemies and events.
constexpr int GROUPS_FIRST_VERSION = 68;

}  // namespace

uint32_t CountWorkingStageGroups()
{
    // Groups not read yet: keep every group number until they are.
    if (nGroupsPendingDepth > 0)
        return INT32_MAX;
    return static_cast<uint32_t>(WorkingStage().m_vecGroupPos.size());
}

STAGE_SIZE WorkingStageSize()
{
    // Width and height are the first fields of cStage::Serialize, so records read later from the
    // same file already see the size of that file.
    const cStage& stage = WorkingStage();
    return STAGE_SIZE{stage.m_nWidth, stage.m_nHeight};
}

namespace {

// The records that check against the stage ask through these two.
const bool bStageSourcesInstalled =
    (SetStageGroupCounter(&CountWorkingStageGroups), SetStageSizeSource(&WorkingStageSize), true);

}  // namespace

// ---------------------------------------------------------------------------
// cPutEnemy
// ---------------------------------------------------------------------------

cPutEnemy::cPutEnemy() { ResetUnplaced(); }

cPutEnemy& cPutEnemy::operator=(const cPutEnemy& other)
{
    CopyFrom(other);
    return *this;
}

int cPutEnemy::Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion)
{
    cFieldList<cPutEnemy> f(this, nOp, lpOther, lpFile, nVersion);
    f.Fields(&cPutEnemy::m_nEnemy, &cPutEnemy::m_nX, &cPutEnemy::m_nY);
    if (f.FromVersion(46))
        f.Field(&cPutEnemy::m_bGroup);
    f.Field(&cPutEnemy::m_nGroup);
    if (f.FromVersion(52))
        f.Fields(&cPutEnemy::m_bId, &cPutEnemy::m_nId);
    f.Field(&cPutEnemy::m_vecMoveAI);
    return f.Result();
}

// The switch can be derived only after the read, since it depends on m_nGroup. In a version 40
// file, group 3 turns m_bGroup on and group 0 leaves it off.
void cPutEnemy::Load(cDataFile* lpFile)
{
    cSerial::Load(lpFile);
    // Before the group switch existed, any group number put the enemy in it.
    if (nFileVersion < 46)
        m_bGroup = m_nGroup != 0;
    FixReferences();
}

void cPutEnemy::Save(cDataFile* lpFile)
{
    FixReferences();
    cSerial::Save(lpFile);
}

void cPutEnemy::ResetUnplaced()
{
    Reset();
    // Column 0, row 0 is a real cell, so the coordinates must be set to -1 after Reset for
    // IsPlaced to return false.
    m_nX = -1;
    m_nY = -1;
}

void cPutEnemy::FixReferences()
{
    // An enemy whose index lies past the table is kept and becomes enemy 0; it is not removed.
    FixIndexRef(&m_nEnemy, EnemyTable.size(), 0);
    ClampMoveAIRefs();
}

// The rules check against the working stage. Call this for an enemy of another stage only while
// that stage is the working one, otherwise the limits come from the wrong map.
void cPutEnemy::ClampMoveAIRefs()
{
    for (cMoveAI& rule : m_vecMoveAI)
        rule.FixReferences();
}

// ---------------------------------------------------------------------------
// cGroupPos
// ---------------------------------------------------------------------------

cGroupPos::cGroupPos() { Init(); }

cGroupPos& cGroupPos::operator=(const cGroupPos& other)
{
    CopyFrom(other);
    return *this;
}

int cGroupPos::Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion)
{
    cFieldList<cGroupPos> f(this, nOp, lpOther, lpFile, nVersion);
    f.Fields(&cGroupPos::m_nCenterX, &cGroupPos::m_nCenterY, &cGroupPos::m_szName, &cGroupPos::m_vecPos);
    return f.Result();
}

void cGroupPos::Load(cDataFile* lpFile)
{
    cSerial::Load(lpFile);
    FixReferences();
}

void cGroupPos::Save(cDataFile* lpFile)
{
    FixReferences();
    cSerial::Save(lpFile);
}

void cGroupPos::Init() { Reset(); }

void cGroupPos::FixReferences()
{
    // Uses the stage being read or saved, so a group loaded on its own is trimmed to the size of
    // the global Stage.
    const cStage& stage = WorkingStage();
    FixReferences(stage.m_nWidth, stage.m_nHeight);
}

void cGroupPos::FixReferences(int32_t nWidth, int32_t nHeight)
{
    std::erase_if(m_vecPos, [nWidth, nHeight](const std::pair<int32_t, int32_t>& pos) {
        return IsCellOutside(pos.first, pos.second, nWidth, nHeight);
    });
    // The axes are checked separately: on a 20 by 15 map a centre of (25, 4) becomes (0, 4),
    // keeping its valid row.
    if (m_nCenterX < 0 || m_nCenterX >= nWidth)
        m_nCenterX = 0;
    if (m_nCenterY < 0 || m_nCenterY >= nHeight)
        m_nCenterY = 0;
}

// ---------------------------------------------------------------------------
// cEndCond
// ---------------------------------------------------------------------------

cEndCond::cEndCond() { Reset(); }

cEndCond& cEndCond::operator=(const cEndCond& other)
{
    CopyFrom(other);
    return *this;
}

int cEndCond::Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion)
{
    cFieldList<cEndCond> f(this, nOp, lpOther, lpFile, nVersion);
    f.Fields(&cEndCond::m_nTarget, &cEndCond::m_nCharaId, &cEndCond::m_nGroupPos, &cEndCond::m_nX, &cEndCond::m_nY,
             &cEndCond::m_nShowGroupPosNum, &cEndCond::m_szText);
    return f.Result();
}

// The limits come in as arguments because conditions have no Load or Save of their own here;
// cStage::FixReferences checks them once the groups and the size are known.
void cEndCond::FixReferences(size_t nGroups, int32_t nWidth, int32_t nHeight)
{
    FixIndexRef(&m_nGroupPos, nGroups, 1);
    // Unlike a group centre, a coordinate moves to the nearest edge: x 25 on a map 20 wide becomes
    // 19. The size must be at least 1, or the upper limit would fall below the lower.
    ClampInt(&m_nX, 0, nWidth - 1);
    ClampInt(&m_nY, 0, nHeight - 1);
    FixIndexRef(&m_nShowGroupPosNum, nGroups, 0);
}

// ---------------------------------------------------------------------------
// cStage
// ---------------------------------------------------------------------------

cStage::cStage() { ResetStage(*this); }

cStage& cStage::operator=(const cStage& other)
{
    CopyFrom(other);
    return *this;
}

// The order of the calls is the file layout. A new field needs a version test of its own, or
// everything after it would be misread in existing files.
int cStage::Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion)
{
    cFieldList<cStage> f(this, nOp, lpOther, lpFile, nVersion);
    f.Fields(&cStage::m_nWidth, &cStage::m_nHeight, &cStage::m_nPitch, &cStage::m_nShift, &cStage::m_nStartGroup);
    if (f.FromVersion(87))
        f.Field(&cStage::m_nRewardVal);
    f.Field(&cStage::m_nReward);
    // A version 100 file has neither this field nor the percent switch below, so after Load they
    // keep the ResetStage values 0 and 1.
    if (f.FromVersion(118))
        f.Field(&cStage::m_nRewardTurnDec);
    if (f.FromVersion(127))
        f.Field(&cStage::m_bRewardTurnPercent);
    f.Fields(&cStage::m_nRepeatRate, &cStage::m_nExpRate, &cStage::m_nExpRateCleared);
    if (f.FromVersion(87))
        f.Fields(&cStage::m_nMoneyRate, &cStage::m_nMoneyRateCleared);
    f.Field(&cStage::m_szName);
    if (f.FromVersion(66))
        f.Field(&cStage::m_nBack);
    f.Field(&cStage::m_nBgm);
    if (f.FromVersion(47))
        f.Field(&cStage::m_bAllGroups);
    if (f.FromVersion(84))
        f.Fields(&cStage::m_bShowClear, &cStage::m_bShowGameOver);
    f.Field(&cStage::m_vecChip);
    // Must follow the chip vector, whose length is checked against the size, pitch and shift.
    // Later cell access relies on these fitting together.
    RefuseBadGeometry(f, m_nWidth, m_nHeight, m_nPitch, m_nShift, m_vecChip.size());
    if (f.FromVersion(GROUPS_FIRST_VERSION)) {
        f.Fields(&cStage::m_vecGroupPos, &cStage::m_vecPutEnemy);
        // The old event list sits before the events in versions 68 to 107 and after them in
        // earlier files. It has to be read even though it is unused, to reach the fields behind
        // it.
        if (f.BeforeVersion(108))
            f.Field(&cStage::m_vecOldEvent);
        f.Field(&cStage::m_vecEvent);
    } else {
        f.Fields(&cStage::m_vecPutEnemy, &cStage::m_vecEvent, &cStage::m_vecOldEvent, &cStage::m_vecGroupPos);
    }
    f.Fields(&cStage::m_vecWinCond, &cStage::m_vecLoseCond, &cStage::m_vecOtherCond);
    return f.Result();
}

void cStage::Load(cDataFile* lpFile)
{
    // Set before reading, because the nested records run their own checks while they are being
    // loaded.
    WORKING_STAGE_SCOPE working(this);
    // Fields an older file lacks take the new-stage values, not the last stage's.
    ResetStage(*this);
    if (nFileVersion < GROUPS_FIRST_VERSION) {
        // The events and enemies come before the groups they name: their
        // stage checks wait until the whole stage is read.
        GROUPS_PENDING_SCOPE pending;
        cOutsideStageScope outside;
        cSerial::Load(lpFile);
    } else {
        cSerial::Load(lpFile);
    }
    // A damaged read is put back by the caller; its fields are not to be trusted.
    if (DataFileIsDamaged(lpFile))
        return;
    // The pending scope has closed by now, so the recheck sees the real number of groups.
    if (nFileVersion < GROUPS_FIRST_VERSION)
        RecheckOldFileEvents();
    FixReferences();
}

void cStage::Save(cDataFile* lpFile)
{
    // FixReferences drops its own scope on return, but the records written afterwards check
    // themselves again and still need this stage. Saving therefore also changes the stage in
    // memory wherever a repair is needed.
    WORKING_STAGE_SCOPE working(this);
    FixReferences();
    cSerial::Save(lpFile);
}

void cStage::RecheckOldFileEvents()
{
    for (cEvent& event : m_vecEvent) {
        for (cEventPage& page : event.m_vecPage) {
            page.FixReferences();
            for (cEventAct& act : page.m_vecAct)
                act.FitValuesToKind();
        }
    }
}

// Changes only the geometry and the chip layer. After shrinking, enemies, events, groups and
// conditions may lie outside the map until FixReferences runs.
void cStage::Resize(int32_t nWidth, int32_t nHeight)
{
    // Taken before the members are overwritten: the old shift is needed to find the existing
    // cells, whose indexes move when the stride changes.
    GRID_GEOMETRY old{m_nWidth, m_nHeight, m_nShift};
    m_nWidth = ClampGridSide(nWidth);
    m_nHeight = ClampGridSide(nHeight);
    // A power of two greater than the width, so a row always has spare room.
    m_nShift = CountBinaryDigits(static_cast<uint32_t>(m_nWidth));
    // Width 20 has five binary digits, giving shift 5 and pitch 32. Width 16 also has five, so its
    // pitch is 32 and not 16.
    m_nPitch = 1 << m_nShift;
    ResizeGridLayer(m_vecChip, old, GRID_GEOMETRY{m_nWidth, m_nHeight, m_nShift});
}

void cStage::FixReferences()
{
    // Needed for callers other than Load and Save, so that movement rules check against this stage
    // and not the global one.
    WORKING_STAGE_SCOPE working(this);
    const size_t nGroups = m_vecGroupPos.size();
    FixIndexRef(&m_nStartGroup, nGroups, 0);
    FixIndexRef(&m_nRewardVal, Database.m_vecPtVal.size(), 1);
    // Visits the cells of the map only; the spare columns between width and pitch are not checked.
    for (int32_t y = 0; y < m_nHeight; ++y)
        for (int32_t x = 0; x < m_nWidth; ++x)
            FixIndexRef(&Chip(x, y), LandTable.size(), 0);
    for (cPutEnemy& enemy : m_vecPutEnemy) {
        enemy.FixReferences();
        // Outside the map the enemy stays in the list, unplaced.
        if (IsCellOutside(enemy.m_nX, enemy.m_nY, m_nWidth, m_nHeight)) {
            // Both coordinates are cleared even if just one was outside, so (25, 4) on a map 20
            // wide becomes (-1, -1).
            enemy.m_nX = -1;
            enemy.m_nY = -1;
        }
    }
    // Events outside the map are deleted, whereas enemies outside it are kept as unplaced.
    RemoveEventsOutside(m_vecEvent, m_nWidth, m_nHeight);
    for (cGroupPos& group : m_vecGroupPos)
        group.FixReferences(m_nWidth, m_nHeight);
    for (VECTOR_CLASS<cEndCond>* lpConds : {&m_vecWinCond, &m_vecLoseCond, &m_vecOtherCond})
        for (cEndCond& cond : *lpConds)
            cond.FixReferences(nGroups, m_nWidth, m_nHeight);
    FixIndexRef(&m_nBack, Database.m_vecBack.size(), 1);
    FixIndexRef(&m_nBgm, Database.m_vecBgm.size(), 0);
}

void cStage::ClearLayer() { m_vecChip.Fill(0); }

// With shift 5, cell (3, 2) is at index 2 * 32 + 3 = 67. Callers must keep x below the width,
// since a column in the spare part of the row still has an index inside the vector.
int32_t& cStage::Chip(int32_t x, int32_t y) { return m_vecChip.At(GridCellIndex(x, y, m_nShift)); }

bool cStage::HasEventAt(int32_t x, int32_t y) { return FindEventAtCell(m_vecEvent, x, y) != nullptr; }

// Null when the cell has no event. Do not keep the pointer across changes to the event list, which
// may move or remove the event.
cEvent* cStage::FindEvent(int32_t x, int32_t y) { return FindEventAtCell(m_vecEvent, x, y); }

int cStage::RemoveEventsAt(int32_t x, int32_t y) { return RemoveEventsAtCell(m_vecEvent, x, y); }

// Expects a pointer to an event held by this stage, such as FindEvent returns; an equal copy held
// elsewhere does not count.
int cStage::RemoveEvent(const cEvent* lpEvent) { return m_vecEvent.ErasePtr(lpEvent); }

void cStage::PlaceEvent(cEvent& event, int32_t x, int32_t y) { PlaceEventAtCell(m_vecEvent, event, x, y); }

// ---------------------------------------------------------------------------
// New stage
// ---------------------------------------------------------------------------

void ResetStage(cStage& stage)
{
    stage.Reset();
    stage.m_szName = "ステージ";
    // Has to come after Reset, which would otherwise wipe the geometry set here.
    stage.Resize(20, 15);
    stage.m_vecPutEnemy.clear();
    stage.m_vecEvent.clear();
    stage.m_vecOldEvent.clear();
    // Two groups make both fallback numbers valid: 0 for the start group and the shown group, 1
    // for the target group of a condition.
    stage.m_vecGroupPos.assign(2, cGroupPos());
    stage.m_vecWinCond.clear();
    stage.m_vecLoseCond.clear();
    stage.m_vecOtherCond.clear();
    stage.m_nRewardVal = 1;
    stage.m_nReward = 0;
    stage.m_nRewardTurnDec = 0;
    stage.m_bRewardTurnPercent = 1;
    stage.m_nRepeatRate = 50;
    stage.m_nExpRate = 100;
    stage.m_nExpRateCleared = 50;
    stage.m_nMoneyRate = 100;
    stage.m_nMoneyRateCleared = 50;
    stage.m_nBack = 1;
    stage.m_bAllGroups = 1;
    stage.m_bShowClear = 1;
    stage.m_bShowGameOver = 1;
}
