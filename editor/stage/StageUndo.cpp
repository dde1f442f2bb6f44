// Stage undo and redo: snapshots, the depth and memory rules, and the swaps with the working stage.
#include "editor/stage/StageUndo.h"

#include <windows.h>

#include <iterator>

#include "model/EditConfig.h"

namespace {

uint64_t ReadSystemAvailableMemory()
{
    MEMORYSTATUSEX ms;
    ms.dwLength = sizeof(ms);
    if (!GlobalMemoryStatusEx(&ms))
        return 0;
    return ms.ullAvailPhys;
}

AVAILABLE_MEMORY_READER s_pfnAvailableMemory = &ReadSystemAvailableMemory;

// Chip layers that left a history, kept for the next snapshot: copying into
// memory already in use is far cheaper than into fresh memory, and a large
// map's layer is megabytes. Emptied whenever the histories are cleared.
LIST_CLASS<VECTOR_CLASS<int32_t>> s_SpareChips;

// Moves the last chip layer of the list to the spare ones.
void SpareLastChips(LIST_CLASS<VECTOR_CLASS<int32_t>>& lChip)
{
    s_SpareChips.splice(s_SpareChips.end(), lChip, std::prev(lChip.end()));
}

// The newest snapshot of the history becomes the working parts and leaves the history.
void RestoreNewest(STAGE_HISTORY& from, VECTOR_CLASS<int32_t>& vChip, VECTOR_CLASS<cPutEnemy>& vPutEnemy,
                   VECTOR_CLASS<cEvent>& vEvent)
{
    vChip = from.lChip.back();
    vPutEnemy = from.lPutEnemy.back();
    vEvent = from.lEvent.back();
    SpareLastChips(from.lChip);
    from.lPutEnemy.pop_back();
    from.lEvent.pop_back();
}

// A new last entry of the history: the oldest one at the depth, else a spare chip layer or a new one.
void MakeRoom(STAGE_HISTORY& target)
{
    if (target.Count() >= GetUndoDepth()) {
        target.lChip.splice(target.lChip.end(), target.lChip, target.lChip.begin());
        target.lPutEnemy.splice(target.lPutEnemy.end(), target.lPutEnemy, target.lPutEnemy.begin());
        target.lEvent.splice(target.lEvent.end(), target.lEvent, target.lEvent.begin());
        return;
    }
    if (!s_SpareChips.empty())
        target.lChip.splice(target.lChip.end(), s_SpareChips, s_SpareChips.begin());
    else
        target.lChip.emplace_back();
    target.lPutEnemy.emplace_back();
    target.lEvent.emplace_back();
}

bool Swap(STAGE_HISTORY& from, STAGE_HISTORY& to, VECTOR_CLASS<int32_t>& vChip, VECTOR_CLASS<cPutEnemy>& vPutEnemy,
          VECTOR_CLASS<cEvent>& vEvent)
{
    if (from.Empty())
        return false;
    if (!PushUndoSnapshot(to, vChip, vPutEnemy, vEvent))
        return false;
    RestoreNewest(from, vChip, vPutEnemy, vEvent);
    return true;
}

}  // namespace

AVAILABLE_MEMORY_READER SetAvailableMemoryReader(AVAILABLE_MEMORY_READER pfnReader)
{
    AVAILABLE_MEMORY_READER pfnOld = s_pfnAvailableMemory;
    s_pfnAvailableMemory = pfnReader ? pfnReader : &ReadSystemAvailableMemory;
    return pfnOld;
}

uint64_t ReadAvailableMemory()
{
    return s_pfnAvailableMemory();
}

uint64_t EstimateSnapshotBytes(const VECTOR_CLASS<int32_t>& vChip, const VECTOR_CLASS<cPutEnemy>& vPutEnemy,
                               const VECTOR_CLASS<cEvent>& vEvent)
{
    uint64_t nBytes = static_cast<uint64_t>(vChip.size()) * 4;
    for (const cPutEnemy& enemy : vPutEnemy)
        nBytes += 56 + 24 * static_cast<uint64_t>(enemy.m_vecMoveAI.size());
    for (const cEvent& event : vEvent)
        nBytes += 80 + 24 * static_cast<uint64_t>(event.m_vecPage.size());
    return nBytes;
}

int GetUndoDepth()
{
    return EditConfig.m_nUndoDepth < 1 ? 1 : EditConfig.m_nUndoDepth;
}

bool PushUndoSnapshot(STAGE_HISTORY& target, const VECTOR_CLASS<int32_t>& vChip,
                      const VECTOR_CLASS<cPutEnemy>& vPutEnemy, const VECTOR_CLASS<cEvent>& vEvent)
{
    if (s_pfnAvailableMemory() <= EstimateSnapshotBytes(vChip, vPutEnemy, vEvent)) {
        ClearUndoHistory();
        return false;
    }
    // A depth lowered since the last snapshot drops the surplus first.
    while (target.Count() > GetUndoDepth()) {
        target.lChip.pop_front();
        target.lPutEnemy.pop_front();
        target.lEvent.pop_front();
    }
    MakeRoom(target);
    target.lChip.back() = vChip;
    target.lPutEnemy.back() = vPutEnemy;
    target.lEvent.back() = vEvent;
    return true;
}

bool Undo(VECTOR_CLASS<int32_t>& vChip, VECTOR_CLASS<cPutEnemy>& vPutEnemy, VECTOR_CLASS<cEvent>& vEvent)
{
    return Swap(StageEditState.m_Undo, StageEditState.m_Redo, vChip, vPutEnemy, vEvent);
}

bool Redo(VECTOR_CLASS<int32_t>& vChip, VECTOR_CLASS<cPutEnemy>& vPutEnemy, VECTOR_CLASS<cEvent>& vEvent)
{
    return Swap(StageEditState.m_Redo, StageEditState.m_Undo, vChip, vPutEnemy, vEvent);
}

void ClearUndoHistory()
{
    StageEditState.m_Undo.Clear();
    StageEditState.m_Redo.Clear();
    s_SpareChips.clear();
}

bool RecordUndoPoint(cStage& stage)
{
    const bool bRecorded =
        PushUndoSnapshot(StageEditState.m_Undo, stage.m_vecChip, stage.m_vecPutEnemy, stage.m_vecEvent);
    STAGE_HISTORY& redo = StageEditState.m_Redo;
    while (!redo.lChip.empty())
        SpareLastChips(redo.lChip);
    redo.Clear();
    return bRecorded;
}
