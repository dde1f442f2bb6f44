// Save slots and save files: the file of a slot, saving and loading the party with the ally roster, the scan that fills the save-slot list and its drawing.
#pragma once

#include <cstdint>

#include "foundation/Containers.h"
#include "game/core/DD.h"
#include "game/core/GameRecords.h"

class cParty;

constexpr int SAVE_FILE_NAME_SIZE = 260;

// user_data\SaveData01.dat for slot 0 .. user_data\SaveData99.dat for slot 98.
void GetSaveFileName(char* szBuffer, int nSlot);

// Writes the current party and the ally roster to the slot through a
// temporary file that replaces the old one only when every write succeeded:
// 1, with the party's save time and the slot's entry of the save-slot list
// brought up to date. 0 leaves the old file, the entry and the save time as
// they were.
int SaveGame(int nSlot);
// Reads the slot into the current party and the ally roster, taking them
// only when the whole file was read: 1. A missing, newer, damaged or cut
// file answers 0 and changes nothing.
int LoadGame(int nSlot);

// The same on a file named directly.
int SaveGameFile(const char* szPath);
int LoadGameFile(const char* szPath);

// Why a slot file could not be read (the scan keeps it beside the entry).
enum SAVE_SLOT_STATE
{
    SAVE_SLOT_EMPTY = 0,     // no file
    SAVE_SLOT_USABLE = 1,
    SAVE_SLOT_NEWER = 2,     // written by a newer program
    SAVE_SLOT_DAMAGED = 3,   // damaged or cut
};
// Reads every slot's party (and checks its roster) into the list: usable
// slots exist with their save time and party values; the others do not and
// keep their state. The current party and roster are not touched.
void ScanSaveSlots(VECTOR_CLASS<cSaveFileInfo>& slots);
// The state the last scan found for a slot.
int GetSaveSlotState(int nSlot);

// Exists with the party's save time and the (variable, value) pairs of the
// common variables that party values name.
void SetSaveInfoFromParty(cSaveFileInfo& info, const cParty& party);

// One slot's description: its save time and the party values shown in the
// save list, each right-aligned to the width of its maximum. A slot that
// cannot be loaded says why.
void DrawSaveInfoLine(const cSaveFileInfo& info, int nState, DD_SURFACE* lpTarget, int x, int y);
// The save-slot window: heading, then rows of slots from nFirst.
void DrawSaveSlotList(DD_SURFACE* lpTarget, int x, int y, const VECTOR_CLASS<cSaveFileInfo>& slots, int nFirst,
                      int nRows);
