// Stage undo and redo: whole snapshots of the chip layer, the placed enemies and the events, bounded by the configured depth and the free physical memory.
#pragma once

#include <cstdint>

#include "editor/stage/StageEditState.h"

// Reads the available physical memory in bytes; tests put their own reader in.
typedef uint64_t (*AVAILABLE_MEMORY_READER)();
// Sets the reader (null restores the system's); returns the previous one.
AVAILABLE_MEMORY_READER SetAvailableMemoryReader(AVAILABLE_MEMORY_READER pfnReader);
// The available physical memory through the current reader (the world map's history reads it too).
uint64_t ReadAvailableMemory();

// A cheap lower bound of a snapshot's size: 4 bytes per chip cell, 56 + 24
// per movement rule for each placed enemy, 80 + 24 per page for each event.
uint64_t EstimateSnapshotBytes(const VECTOR_CLASS<int32_t>& vChip, const VECTOR_CLASS<cPutEnemy>& vPutEnemy,
                               const VECTOR_CLASS<cEvent>& vEvent);

// The configuration's undo depth; a stored value below 1 counts as 1.
int GetUndoDepth();

// Appends copies of the three parts to the history, dropping its oldest
// snapshot once it holds the depth. When the memory available is not above
// the estimate, every history of the stage editor is emptied instead and
// the answer is false (no message).
bool PushUndoSnapshot(STAGE_HISTORY& target, const VECTOR_CLASS<int32_t>& vChip,
                      const VECTOR_CLASS<cPutEnemy>& vPutEnemy, const VECTOR_CLASS<cEvent>& vEvent);

// The working parts go back one snapshot (the current state joins the redo
// history first); nothing when there is none. When the current state's
// snapshot is refused, the histories are empty and the parts stay. true when
// the parts changed.
bool Undo(VECTOR_CLASS<int32_t>& vChip, VECTOR_CLASS<cPutEnemy>& vPutEnemy, VECTOR_CLASS<cEvent>& vEvent);
// The mirror image of Undo.
bool Redo(VECTOR_CLASS<int32_t>& vChip, VECTOR_CLASS<cPutEnemy>& vPutEnemy, VECTOR_CLASS<cEvent>& vEvent);
// Empties all six lists.
void ClearUndoHistory();
// An undo point of the working stage: a snapshot into the undo history, then
// the redo history is emptied (also when the snapshot was refused).
bool RecordUndoPoint(cStage& stage);
