// Background music by slot: ogg through Vox.dll, MIDI through the outside player or the own stream player.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "foundation/Containers.h"
#include "foundation/OggBinding.h"
#include "foundation/SmfPlayer.h"

// One MIDI slot of a program's music table.
struct MIDI_ENTRY
{
    char szFile[MAX_PATH];
    int32_t nUnused;
    int32_t nVolume;    // 0 to 100
};

// A program's two music tables, one entry per slot.
struct BGM_TABLES
{
    std::vector<OGG_ENTRY> vOgg;
    std::vector<MIDI_ENTRY> vMidi;
};
// The game's five slots: Title, WorldMap, Stage, Battle, Option (".ogg"/".mid" under bgm\), volume 100.
BGM_TABLES MakeGameBgmTables();
// The editor's one preview slot: bgm\Free.ogg / bgm\Free.mid, volume 0 until a preview registers its file.
BGM_TABLES MakeEditorBgmTables();

class cBgmManager
{
public:
    // Which file of a slot plays.
    enum { SLOT_ANY = 0, SLOT_OGG = 1, SLOT_MIDI = 2 };
    // What a channel last started.
    enum { ENGINE_SILENT = 0, ENGINE_OGG = 1, ENGINE_MIDI = 2 };

    cBgmManager() = default;
    ~cBgmManager();
    cBgmManager(const cBgmManager&) = delete;
    cBgmManager& operator=(const cBgmManager&) = delete;

    // Sets up the players for nChannels channels over the caller's tables of nSlots
    // slots (kept, not copied): 1, or 0 when the ogg library is missing (the manager
    // then stays silent and every call succeeds doing nothing).
    int Init(int nChannels, OGG_ENTRY* pOggTable, MIDI_ENTRY* pMidiTable, int nSlots, int bDirectMusic);
    // Stores a file for a slot by its extension: 1 for ".ogg"/".OGG" and ".mid"/".MID", 0 otherwise.
    int Register(int nSlot, const char* szFileName, int nVolume);
    // Plays a slot on a channel (ogg first for a slot of either kind): 1 when something plays.
    int Play(int nChannel, int nSlot, int bLoop, int bPauseMidi, int bForce);
    // Stops whatever plays; the current slot stays current.
    void StopBgmPreview();
    // Continues what the channel last played (game): see the mode rules in the source.
    void RestartBgm(int nChannel, int nSlot, int bLoop, int bPause, int bForce, int nMode);
    // Releases both players; the manager is uninitialised afterwards.
    void Release();

    bool IsInitialised() const { return m_bInitialised != 0; }
    bool IsOutsideMidiInUse() const { return m_bOutsideMidi != 0; }
    int GetCurrentSlot() const { return m_nCurrentSlot; }
    int GetSlotKind(int nSlot) const;
    int GetChannelEngine(int nChannel) const;
    cOggPlayer& GetOggPlayer() { return m_OggPlayer; }
    cSmfPlayList& GetSmfPlayList() { return m_SmfPlayList; }

private:
    bool CheckIndex(VECTOR_CLASS<int>& vTable, int nIndex);
    int PlayOgg(int nChannel, int nSlot, int bLoop);
    int PlayMidi(int nChannel, int nSlot, int bLoop);
    void StopMidi(int bPause);

    int m_bInitialised = 0;
    cOggPlayer m_OggPlayer;
    OGG_ENTRY* m_pOggTable = nullptr;
    int m_bOutsideMidi = 0;
    cSmfPlayList m_SmfPlayList;
    MIDI_ENTRY* m_pMidiTable = nullptr;
    int m_nCurrentSlot = -1;
    VECTOR_CLASS<int> m_vSlotKind;
    VECTOR_CLASS<int> m_vChannelEngine;
};

// The program's music manager.
extern cBgmManager g_BgmManager;

// Stops the program's music preview (editor pages call it when they close).
void StopBgmPreview();
