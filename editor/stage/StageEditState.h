// The stage editor's working state cStageEditState: open stage, layer, tool, selection block, palette selection, layer views, event clipboard and the undo histories.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/Containers.h"
#include "model/Event.h"
#include "model/Stage.h"

// Edit layers (the configuration stores the last one).
constexpr int STAGE_LAYER_CHIP = 0;
constexpr int STAGE_LAYER_ENEMY = 1;
constexpr int STAGE_LAYER_EVENT = 2;
constexpr int STAGE_LAYER_COUNT = 3;

// Pen modes; the tool display mode is the pen mode, or TOOL_MODE_PICK during a pick.
enum PEN_MODE
{
    PEN_MODE_PEN = 0,
    PEN_MODE_LINE = 1,
    PEN_MODE_RECT = 2,
    PEN_MODE_FILL = 3,
    PEN_MODE_COUNT = 4,
    TOOL_MODE_PICK = 5
};

// The selection block holds at most this many rows and columns.
constexpr int SELECTION_SIDE = 64;

// One layer's remembered tool and selection.
struct STAGE_LAYER_VIEW
{
    int32_t nPenMode;
    int32_t nToolMode;
    int32_t nPltNum;
    int32_t nPltRow;
    int32_t nSelWidth;
    int32_t nSelHeight;
};

// Snapshots of the three editable parts of a stage; entry k of each list
// together form snapshot k, the newest last.
struct STAGE_HISTORY
{
    LIST_CLASS<VECTOR_CLASS<int32_t>> lChip;
    LIST_CLASS<VECTOR_CLASS<cPutEnemy>> lPutEnemy;
    LIST_CLASS<VECTOR_CLASS<cEvent>> lEvent;

    int Count() const { return static_cast<int>(lChip.size()); }
    bool Empty() const { return lChip.empty(); }
    void Clear();
};

class cStageEditState
{
public:
    cStageEditState();
    cStageEditState(const cStageEditState&) = delete;
    cStageEditState& operator=(const cStageEditState&) = delete;

    // Stage closed, nothing modified, chip layer, pen, palette selection 0,
    // selection 1 x 1, no pick anchor, no current event. The saved layer
    // views, the clipboard and the histories stay.
    void Reset();
    // Reset for a rebuilt stage editor window: the open flag and path stay,
    // and so does the event palette's mark (the palette is the project's, not
    // the window's: its edits are still unsaved).
    void ResetKeepingStage();
    // Pen mode and tool display mode both become nMode (0..3).
    void SetPenMode(int nMode);
    void SaveLayerView(int nLayer);
    void RestoreLayerView(int nLayer);
    // The next layer (chips after events).
    void CycleLayer();

    // Selection block entries (row i, column j), each 0..63.
    int32_t& SelChip(int i, int j) { return m_anSelChip[i * SELECTION_SIDE + j]; }
    int32_t& SelEnemy(int i, int j) { return m_anSelEnemy[i * SELECTION_SIDE + j]; }
    int32_t SelChip(int i, int j) const { return m_anSelChip[i * SELECTION_SIDE + j]; }
    int32_t SelEnemy(int i, int j) const { return m_anSelEnemy[i * SELECTION_SIDE + j]; }
    // The first entry of the enemy block: the enemy the pen places.
    int32_t& PutEnemy() { return m_anSelEnemy[0]; }

    // The open flag and the path are the project's own marks (one state for
    // the start-up, the file commands and this editor).
    int& m_bStageOpen;
    std::string& m_szStagePath;
    int32_t m_bStageModified = 0;
    int32_t m_bEventPltModified = 0;
    int32_t m_nLayer = STAGE_LAYER_CHIP;
    int32_t m_nPenMode = PEN_MODE_PEN;
    int32_t m_nToolMode = PEN_MODE_PEN;
    int32_t m_anSelChip[SELECTION_SIDE * SELECTION_SIDE] = {};
    int32_t m_anSelEnemy[SELECTION_SIDE * SELECTION_SIDE] = {};
    cEvent m_PutEvent;                    // the event palette's current event, to place
    cEvent* m_lpCurrentEvent = nullptr;   // the event being edited
    int32_t m_nEventEditMode = 0;         // 1 an existing event, 0 a new one
    int32_t m_bEventClipboard = 0;
    cEvent m_EventClipboard;
    int32_t m_nPltNum = 0;                // chip number, enemy palette row or event palette index
    int32_t m_nPltRow = 0;                // the palette's remembered list row
    int32_t m_nPickX = -1;
    int32_t m_nPickY = -1;
    int32_t m_nSelWidth = 1;
    int32_t m_nSelHeight = 1;
    int32_t m_nLineX = 0;
    int32_t m_nLineY = 0;
    int32_t m_nRectX = 0;
    int32_t m_nRectY = 0;
    int32_t m_nRectWidth = 1;
    int32_t m_nRectHeight = 1;
    STAGE_LAYER_VIEW m_LayerView[STAGE_LAYER_COUNT];
    STAGE_HISTORY m_Undo;
    STAGE_HISTORY m_Redo;
};

// The one stage edit state of the editor.
extern cStageEditState StageEditState;

// The layer the configuration names, brought into 0..2.
int ClampEditLayer(int nLayer);
