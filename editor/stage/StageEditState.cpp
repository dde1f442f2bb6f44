// The stage editor's working state: reset, pen mode and the per-layer views.
#include "editor/stage/StageEditState.h"

#include "model/Project.h"

// Holds the one state object that the stage editor's commands share, with its reset and its
// per-layer memory of tool and selection. The open flag and path are references to the project's
// own variables, so writing them here changes the project's marks too. SaveLayerView and
// RestoreLayerView work as a pair around a layer change, and neither touches m_nLayer.
cStageEditState StageEditState;

namespace {

const STAGE_LAYER_VIEW DEFAULT_LAYER_VIEW = {PEN_MODE_PEN, PEN_MODE_PEN, 0, 0, 1, 1};

}  // namespace

void STAGE_HISTORY::Clear()
{
    lChip.clear();
    lPutEnemy.clear();
    lEvent.clear();
}

cStageEditState::cStageEditState() : m_bStageOpen(bStageOpen), m_szStagePath(szStagePath)
{
    for (STAGE_LAYER_VIEW& view : m_LayerView)
        view = DEFAULT_LAYER_VIEW;
    Reset();
}

void cStageEditState::Reset()
{
    // Writes through the reference, so the project's flag falls too; the path is left alone.
    m_bStageOpen = 0;
    m_bStageModified = 0;
    m_bEventPltModified = 0;
    m_nLayer = STAGE_LAYER_CHIP;
    m_nPenMode = PEN_MODE_PEN;
    m_nToolMode = PEN_MODE_PEN;
    m_lpCurrentEvent = nullptr;
    m_nPltNum = 0;
    m_nPltRow = 0;
    m_nSelWidth = 1;
    m_nSelHeight = 1;
    m_nPickX = -1;
    m_nPickY = -1;
}

void cStageEditState::ResetKeepingStage()
{
    // Reset clears both marks, so they are carried across it in locals.
    const int bOpen = m_bStageOpen;
    const int bPltModified = m_bEventPltModified;
    Reset();
    m_bStageOpen = bOpen;
    m_bEventPltModified = bPltModified;
}

void cStageEditState::SetPenMode(int nMode)
{
    m_nPenMode = nMode;
    m_nToolMode = nMode;
}

void cStageEditState::SaveLayerView(int nLayer)
{
    // An out-of-range layer uses the chip slot: 3 becomes 0.
    m_LayerView[ClampEditLayer(nLayer)] = {m_nPenMode, m_nToolMode, m_nPltNum, m_nPltRow, m_nSelWidth, m_nSelHeight};
}

void cStageEditState::RestoreLayerView(int nLayer)
{
    const STAGE_LAYER_VIEW& view = m_LayerView[ClampEditLayer(nLayer)];
    m_nPenMode = view.nPenMode;
    m_nToolMode = view.nToolMode;
    m_nPltNum = view.nPltNum;
    m_nPltRow = view.nPltRow;
    m_nSelWidth = view.nSelWidth;
    m_nSelHeight = view.nSelHeight;
}

int ClampEditLayer(int nLayer)
{
    return nLayer >= STAGE_LAYER_CHIP && nLayer < STAGE_LAYER_COUNT ? nLayer : STAGE_LAYER_CHIP;
}
