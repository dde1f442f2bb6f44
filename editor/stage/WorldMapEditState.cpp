// The world-map editor's document state: reset, layer views, the block, the undo history and the pen and pick rules.
#include "editor/stage/WorldMapEditState.h"

#include <algorithm>
#include <cstdlib>

#include "editor/stage/StageUndo.h"
#include "model/MapGrid.h"

// Holds what the world-map editor knows beside the map itself: layer, pen, chip block, clipboard,
// and the undo and redo histories. Reset prepares it for a newly opened map, and SaveLayerView and
// RestoreLayerView swap the pen and palette settings when the layer changes. An undo point is a
// full copy of the chips and events; undoing or redoing moves the present contents to one history
// and takes the newest entry from the other. The free functions at the end apply the block or the
// current template to a map, or fill the block from it.
cWorldMapEditState WorldMapEditState;

namespace {

// Bytes counted per placed event and per page of it.
constexpr uint64_t EVENT_SNAPSHOT_BYTES = 64;
// Used only for an estimate: an event with two pages counts 64 + 2 * 24 = 112 bytes.
constexpr uint64_t PAGE_SNAPSHOT_BYTES = 24;

}  // namespace

// The two lists run in parallel, one entry each per undo point, so they are emptied together.
void WORLD_HISTORY::Clear()
{
    lChip.clear();
    lEvent.clear();
}

cWorldMapEditState::cWorldMapEditState()
{
    m_vecBlock.assign(static_cast<size_t>(WORLD_BLOCK_ROWS) * WORLD_BLOCK_COLUMNS, 0);
}

// Starts on the chip layer with a block of one cell. The event layer's stored view is prepared as
// well, because the first switch to it restores that view: row 0 if the map has a template,
// otherwise row -1 and an empty block.
void cWorldMapEditState::Reset(const cWorldMap& map)
{
    m_lpEventAtCursor = nullptr;
    m_nLayer = WORLD_LAYER_CHIP;
    m_nPenMode = 0;
    m_bBlockFromDrag = 0;
    m_nPltNum = 0;
    m_nListRow = 0;
    m_nBlockWidth = 1;
    m_nBlockHeight = 1;
    m_nPickX = -1;
    m_nPickY = -1;
    m_bPicking = 0;
    m_bClipboardValid = 0;
    WORLD_LAYER_VIEW& events = m_LayerView[WORLD_LAYER_EVENT];
    if (!map.m_vecTemplate.empty()) {
        events.nPltNum = 0;
        events.nListRow = 0;
        events.nBlockWidth = 1;
        events.nBlockHeight = 1;
        m_CurrentTemplate = map.m_vecTemplate[0];
    } else {
        events.nPltNum = -1;
        events.nListRow = -1;
        events.nBlockWidth = 0;
        events.nBlockHeight = 0;
    }
    ClearUndoHistory();
}

void cWorldMapEditState::SaveLayerView()
{
    // Any layer number other than the event layer counts as the chip layer, so the index stays
    // inside the array.
    WORLD_LAYER_VIEW& view = m_LayerView[m_nLayer == WORLD_LAYER_EVENT ? WORLD_LAYER_EVENT : WORLD_LAYER_CHIP];
    view = {m_nPenMode, m_bBlockFromDrag, m_nPltNum, m_nListRow, m_nBlockWidth, m_nBlockHeight};
}

void cWorldMapEditState::RestoreLayerView()
{
    const WORLD_LAYER_VIEW& view = m_LayerView[m_nLayer == WORLD_LAYER_EVENT ? WORLD_LAYER_EVENT : WORLD_LAYER_CHIP];
    m_nPenMode = view.nPenMode;
    m_bBlockFromDrag = view.bBlockFromDrag;
    m_nPltNum = view.nPltNum;
    m_nListRow = view.nListRow;
    m_nBlockWidth = view.nBlockWidth;
    m_nBlockHeight = view.nBlockHeight;
}

// Mode 0 also drops the mark of a block taken by dragging; other modes leave it alone.
void cWorldMapEditState::SetPenMode(int nMode)
{
    m_nPenMode = nMode;
    if (nMode == 0)
        m_bBlockFromDrag = 0;
}

// The block is stored row by row with a fixed stride of WORLD_BLOCK_COLUMNS, whatever its current
// width. Row 2, column 3 is therefore at 2 * WORLD_BLOCK_COLUMNS + 3.
int32_t& cWorldMapEditState::Block(int nRow, int nColumn)
{
    return m_vecBlock.At(nRow * WORLD_BLOCK_COLUMNS + nColumn);
}

void cWorldMapEditState::ChooseChip(int32_t nChip)
{
    m_nPltNum = nChip;
    Block(0, 0) = nChip;
    m_nBlockWidth = 1;
    m_nBlockHeight = 1;
}

// For 100 chips and one event with two pages this gives 400 + 64 + 48 = 512 bytes.
uint64_t cWorldMapEditState::UndoSnapshotSize(const VECTOR_CLASS<int32_t>& vChip,
                                              const VECTOR_CLASS<cWorldEvent>& vEvent)
{
    uint64_t nBytes = vChip.size() * sizeof(int32_t);
    for (const cWorldEvent& event : vEvent)
        nBytes += EVENT_SNAPSHOT_BYTES + PAGE_SNAPSHOT_BYTES * event.m_vecPage.size();
    return nBytes;
}

// Adds a copy to the given history and returns 1. If the available memory does not exceed the
// estimate, it empties both histories, not just the target, and returns 0.
int cWorldMapEditState::PushUndo(WORLD_HISTORY& target, const VECTOR_CLASS<int32_t>& vChip,
                                 const VECTOR_CLASS<cWorldEvent>& vEvent)
{
    if (ReadAvailableMemory() <= UndoSnapshotSize(vChip, vEvent)) {
        ClearUndoHistory();
        return 0;
    }
    // At full depth the oldest entry makes room, taken from both lists so that they stay paired.
    if (target.Count() >= WORLD_UNDO_DEPTH) {
        target.lChip.pop_front();
        target.lEvent.pop_front();
    }
    target.lChip.push_back(vChip);
    target.lEvent.push_back(vEvent);
    return 1;
}

namespace {

// If an edit turned A into B, the undo history ends with A: undoing pushes B onto the redo history
// and puts A into the map. An empty source changes nothing.
bool RestoreFrom(cWorldMapEditState& state, WORLD_HISTORY& from, WORLD_HISTORY& to, VECTOR_CLASS<int32_t>& vChip,
                 VECTOR_CLASS<cWorldEvent>& vEvent)
{
    if (from.Empty())
        return false;
    // Must come before the map is overwritten. A failed push has also emptied the source history,
    // so returning here keeps back() from being called on an empty list.
    if (!state.PushUndo(to, vChip, vEvent))
        return false;
    vChip = from.lChip.back();
    from.lChip.pop_back();
    vEvent = from.lEvent.back();
    from.lEvent.pop_back();
    return true;
}

}  // namespace

bool cWorldMapEditState::Undo(VECTOR_CLASS<int32_t>& vChip, VECTOR_CLASS<cWorldEvent>& vEvent)
{
    return RestoreFrom(*this, m_Undo, m_Redo, vChip, vEvent);
}

bool cWorldMapEditState::Redo(VECTOR_CLASS<int32_t>& vChip, VECTOR_CLASS<cWorldEvent>& vEvent)
{
    return RestoreFrom(*this, m_Redo, m_Undo, vChip, vEvent);
}

void cWorldMapEditState::ClearUndoHistory()
{
    m_Undo.Clear();
    m_Redo.Clear();
}

// A new edit starts from the present map, so states kept for redo no longer follow from it and are
// dropped.
void cWorldMapEditState::RecordUndoPoint(cWorldMap& map)
{
    PushUndo(m_Undo, map.m_vecChip, map.m_vecEvent);
    m_Redo.Clear();
}

// ---------------------------------------------------------------------------
// Pen and pick
// ---------------------------------------------------------------------------

void StampWorldChips(cWorldMap& map, const cWorldMapEditState& state, int x, int y)
{
    const int32_t nChips = static_cast<int32_t>(map.m_vecWorldChip.size());
    const int nRows = std::min(state.m_nBlockHeight, WORLD_BLOCK_ROWS);
    const int nColumns = std::min(state.m_nBlockWidth, WORLD_BLOCK_COLUMNS);
    for (int i = 0; i < nRows && y + i < map.m_nHeight; ++i) {
        for (int k = 0; k < nColumns && x + k < map.m_nWidth; ++k) {
            const int32_t nChip = state.m_vecBlock[static_cast<size_t>(i * WORLD_BLOCK_COLUMNS + k)];
            // Block cells left of or above the map are skipped, as are chip numbers the map's chip
            // list lacks. With 10 chips, 9 is written, while 10 and -1 leave the cell as it was.
            if (x + k >= 0 && y + i >= 0 && nChip >= 0 && nChip < nChips)
                map.Chip(x + k, y + i) = nChip;
        }
    }
}

void PickWorldChips(const cWorldMap& map, cWorldMapEditState& state, int nStartX, int nStartY, int nEndX, int nEndY)
{
    // Larger maps than the block are read from the file as they are: the pick keeps to the block.
    state.m_nBlockWidth = std::min(std::abs(nEndX - nStartX) + 1, WORLD_BLOCK_COLUMNS);
    // Both end cells count, and the drag may run in any direction: from (5, 7) to (3, 4) gives 3
    // columns and 4 rows with the top left at (3, 4), if the block is large enough.
    state.m_nBlockHeight = std::min(std::abs(nEndY - nStartY) + 1, WORLD_BLOCK_ROWS);
    const int nLeft = std::min(nStartX, nEndX);
    const int nTop = std::min(nStartY, nEndY);
    for (int i = 0; i < state.m_nBlockHeight && nTop + i < map.m_nHeight; ++i) {
        for (int j = 0; j < state.m_nBlockWidth && nLeft + j < map.m_nWidth; ++j) {
            // Cells outside the map are not read; their places in the block keep the earlier
            // values.
            if (nLeft + j >= 0 && nTop + i >= 0)
                state.Block(i, j) = map.m_vecChip.At(GridCellIndex(nLeft + j, nTop + i, map.m_nShift));
        }
    }
}

void PlaceWorldTemplate(cWorldMap& map, const cWorldMapEditState& state, int x, int y, int bAutoNumber)
{
    // A copy, so that numbering the pages for this cell leaves the template unchanged for the next
    // placement.
    cWorldEvent event = state.m_CurrentTemplate;
    if (bAutoNumber)
        map.NumberEventPages(event, map.FindEvent(x, y));
    map.PlaceEvent(event, x, y);
}
