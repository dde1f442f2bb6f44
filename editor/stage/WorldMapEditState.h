// The world-map editor's document state: layer, pen block, chosen template, clipboard, layer views and the undo history.
#pragma once

#include <cstdint>

#include "foundation/Containers.h"
#include "model/WorldMap.h"

enum WORLD_LAYER
{
    WORLD_LAYER_CHIP = 0,
    WORLD_LAYER_EVENT = 1,
    WORLD_LAYER_COUNT = 2
};

// The pen's block: large enough for a pick over the largest map the
// settings allow (200 x 150).
constexpr int WORLD_BLOCK_ROWS = 150;
constexpr int WORLD_BLOCK_COLUMNS = 200;
// Undo points kept in each direction.
constexpr int WORLD_UNDO_DEPTH = 3;

// What a layer remembers while the other one is shown.
struct WORLD_LAYER_VIEW
{
    int32_t nPenMode = 0;
    int32_t bBlockFromDrag = 0;
    int32_t nPltNum = 0;
    int32_t nListRow = 0;
    int32_t nBlockWidth = 1;
    int32_t nBlockHeight = 1;
};

// Whole copies of what the author changes on the map; entry k of both lists
// is one undo point, the newest last.
struct WORLD_HISTORY
{
    LIST_CLASS<VECTOR_CLASS<int32_t>> lChip;
    LIST_CLASS<VECTOR_CLASS<cWorldEvent>> lEvent;

    int Count() const { return static_cast<int>(lChip.size()); }
    bool Empty() const { return lChip.empty(); }
    void Clear();
};

class cWorldMapEditState
{
public:
    cWorldMapEditState();

    // Every opening of the world-map window: layer 0, chosen chip 0, the
    // first template chosen for the event layer (none when there is none),
    // clipboard and history empty.
    void Reset(const cWorldMap& map);
    // Saves the shown layer's view and restores the other's.
    void SaveLayerView();
    void RestoreLayerView();
    void SetPenMode(int nMode);

    int32_t& Block(int nRow, int nColumn);
    // A chip (or a template) becomes the 1 x 1 block.
    void ChooseChip(int32_t nChip);

    // Estimated bytes of one undo point.
    static uint64_t UndoSnapshotSize(const VECTOR_CLASS<int32_t>& vChip, const VECTOR_CLASS<cWorldEvent>& vEvent);
    // One undo point on the history: 1, or 0 when the memory is short (the
    // whole history is then empty).
    int PushUndo(WORLD_HISTORY& target, const VECTOR_CLASS<int32_t>& vChip, const VECTOR_CLASS<cWorldEvent>& vEvent);
    // Back or forward one point; true when the map changed.
    bool Undo(VECTOR_CLASS<int32_t>& vChip, VECTOR_CLASS<cWorldEvent>& vEvent);
    bool Redo(VECTOR_CLASS<int32_t>& vChip, VECTOR_CLASS<cWorldEvent>& vEvent);
    void ClearUndoHistory();
    // An edit's undo point: the map onto the undo history, the redo history emptied.
    void RecordUndoPoint(cWorldMap& map);

    int32_t m_nLayer = WORLD_LAYER_CHIP;
    int32_t m_nPenMode = 0;
    int32_t m_bBlockFromDrag = 0;
    VECTOR_CLASS<int32_t> m_vecBlock;
    cWorldEvent m_CurrentTemplate;
    cWorldEvent* m_lpEventAtCursor = nullptr;
    int32_t m_bClipboardValid = 0;
    cWorldEvent m_ClipboardEvent;
    int32_t m_nPltNum = 0;
    int32_t m_nListRow = 0;
    int32_t m_nPickX = -1;
    int32_t m_nPickY = -1;
    int32_t m_nBlockWidth = 1;
    int32_t m_nBlockHeight = 1;
    int32_t m_bPicking = 0;
    WORLD_LAYER_VIEW m_LayerView[WORLD_LAYER_COUNT];
    WORLD_HISTORY m_Undo;
    WORLD_HISTORY m_Redo;
};

extern cWorldMapEditState WorldMapEditState;

// ---------------------------------------------------------------------------
// The pen and the pick on the map, without a window.
// ---------------------------------------------------------------------------

// Stamps the chip block with its top-left cell at (x, y): cells past the
// map's edges and block values that name no world chip are left alone.
void StampWorldChips(cWorldMap& map, const cWorldMapEditState& state, int x, int y);
// The rectangle between the two cells (corners included) goes into the
// block, top-left first: cells past the map's edges, and past the block,
// are not copied. The block size is the rectangle's, clamped to the block.
void PickWorldChips(const cWorldMap& map, cWorldMapEditState& state, int nStartX, int nStartY, int nEndX, int nEndY);
// A copy of the chosen template at (x, y), numbered when bAutoNumber (the
// event standing there excluded); it replaces what stood there.
void PlaceWorldTemplate(cWorldMap& map, const cWorldMapEditState& state, int x, int y, int bAutoNumber);
