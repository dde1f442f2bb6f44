// Fills of the map kept between calls while the stage's land stays as it was.
#include "game/map/RouteKeep.h"

#include <algorithm>

#include "model/Land.h"
#include "model/Stage.h"

namespace {

// Kept fields together hold at most this many cells (16 MB), and never more
// than this many fields.
constexpr size_t MAX_KEPT_CELLS = size_t{1} << 22;
constexpr size_t MAX_FIELDS = 64;
// Fields asked for once, remembered in a ring.
constexpr size_t MAX_ASKED = 256;

}  // namespace

bool cRouteKeep::IsUsable()
{
    // The lands are compared cell by cell on each call, so any edit of the stage is noticed
    // without the stage having to report it.
    const bool bSame = m_nWidth == Stage.m_nWidth && m_nHeight == Stage.m_nHeight && m_nShift == Stage.m_nShift &&
                       m_vecChip.size() == Stage.m_vecChip.size() &&
                       std::equal(m_vecChip.begin(), m_vecChip.end(), Stage.m_vecChip.begin());
    if (!bSame) {
        Drop();
        m_vecChip.assign(Stage.m_vecChip.begin(), Stage.m_vecChip.end());
        m_nWidth = Stage.m_nWidth;
        m_nHeight = Stage.m_nHeight;
        m_nShift = Stage.m_nShift;
    }
    // The table's size can change while the stage stays the same, so it calls for a new check too.
    // Land costs need none, since they are part of each field's key.
    if (!bSame || m_nLands != LandTable.size()) {
        m_nLands = LandTable.size();
        // The cast turns a negative land into a huge number, so one comparison rejects both ends
        // of the range.
        m_bLandsKnown = std::all_of(m_vecChip.begin(), m_vecChip.end(),
                                    [&](int32_t nLand) { return static_cast<uint32_t>(nLand) < m_nLands; });
    }
    if (!m_bLandsKnown)
        Drop();
    return m_bLandsKnown;
}

void cRouteKeep::Drop()
{
    m_vecFields.clear();
    m_vecAsked.clear();
    m_nNextAsked = 0;
    // The key itself stays behind; IsPassableKept tests this flag before it looks at the key.
    m_bPassableKept = false;
}

const std::vector<int32_t>* cRouteKeep::FindField(const std::vector<int32_t>& vecStepCost, int32_t nSource,
                                                  bool* lpAgain, bool bNote)
{
    ++m_nCalls;
    *lpAgain = false;
    for (FIELD& field : m_vecFields)
        if (field.nSource == nSource && field.vecStepCost == vecStepCost) {
            field.nUsed = m_nCalls;
            *lpAgain = true;
            return &field.vecValue;
        }
    // A remembered ask stays in the ring after a match, so later asks also report true until it is
    // overwritten.
    for (const ASKED& asked : m_vecAsked)
        if (asked.nSource == nSource && asked.vecStepCost == vecStepCost) {
            *lpAgain = true;
            return nullptr;
        }
    if (!bNote)
        return nullptr;
    if (m_vecAsked.size() < MAX_ASKED) {
        m_vecAsked.push_back({vecStepCost, nSource});
    } else {
        // In a full ring the next slot holds the oldest ask. The index goes from 0 to 255 and then
        // back to 0.
        m_vecAsked[m_nNextAsked] = {vecStepCost, nSource};
        m_nNextAsked = (m_nNextAsked + 1) % MAX_ASKED;
    }
    return nullptr;
}

// The key is not looked up here: a second call with the same one would add a second field. Growing
// the list can move the fields, so pointers and references handed out earlier must not be used
// after this call.
std::vector<int32_t>& cRouteKeep::NewField(const std::vector<int32_t>& vecStepCost, int32_t nSource, size_t nCells)
{
    FIELD* lpField = nullptr;
    if (m_vecFields.size() < Room(nCells)) {
        lpField = &m_vecFields.emplace_back();
    } else {
        lpField = &*std::min_element(m_vecFields.begin(), m_vecFields.end(),
                                     [](const FIELD& a, const FIELD& b) { return a.nUsed < b.nUsed; });
    }
    lpField->vecStepCost = vecStepCost;
    lpField->nSource = nSource;
    lpField->nUsed = ++m_nCalls;
    // A reused field keeps its old values up to the new size, so the caller has to write every
    // cell.
    lpField->vecValue.resize(nCells);
    return lpField->vecValue;
}

size_t cRouteKeep::Room(size_t nCells)
{
    // For 512 x 512 cells this gives 4194304 / 262144 = 16 fields; for 100 x 100 the quotient 419
    // is cut to 64. Larger maps still get one field, and zero cells do not divide by zero.
    return std::clamp<size_t>(MAX_KEPT_CELLS / std::max<size_t>(nCells, 1), 1, MAX_FIELDS);
}

bool cRouteKeep::IsPassableKept(const std::vector<int32_t>& vecCrossable) const
{
    return m_bPassableKept && m_vecPassableKey == vecCrossable;
}

void cRouteKeep::KeepPassable(const std::vector<int32_t>* lpCrossable)
{
    m_bPassableKept = lpCrossable != nullptr;
    if (lpCrossable != nullptr)
        m_vecPassableKey = *lpCrossable;
}
