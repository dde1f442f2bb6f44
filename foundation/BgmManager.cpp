// The music manager: slots registered by extension, played on channels by the ogg or a MIDI engine.
#include "foundation/BgmManager.h"

#include <cstring>

#include "foundation/Log.h"
#include "foundation/MidiBinding.h"
#include "foundation/PathUtil.h"

// Plays background music by slot number, through the ogg player or through one of two MIDI engines
// that Init chooses. Init keeps pointers to the caller's two tables, which Register fills and Play
// reads, so they must live until Release. Play stops or pauses the kind of music it did not start
// and notes for the channel which engine did; RestartBgm goes by that note. The current slot lets
// a repeated request for the same music pass without starting it again.
cBgmManager g_BgmManager;

void StopBgmPreview()
{
    g_BgmManager.StopBgmPreview();
}

namespace {

// Entry i of both tables gets the same base name: "Title" gives bgm\Title.ogg and bgm\Title.mid.
// The manager points into these vectors, so they must not be resized while it uses them.
BGM_TABLES MakeBgmTables(const char* const* apszNames, int nCount, int nVolume)
{
    BGM_TABLES tables;
    tables.vOgg.resize(nCount);
    tables.vMidi.resize(nCount);
    for (int i = 0; i < nCount; ++i) {
        OGG_ENTRY& ogg = tables.vOgg[i];
        MIDI_ENTRY& midi = tables.vMidi[i];
        ogg = OGG_ENTRY{};
        midi = MIDI_ENTRY{};
        wsprintfA(ogg.szFile, "bgm\\%s.ogg", apszNames[i]);
        wsprintfA(midi.szFile, "bgm\\%s.mid", apszNames[i]);
        ogg.nVolume = nVolume;
        midi.nVolume = nVolume;
    }
    return tables;
}

// Copies a name that fits an entry; false (and the entry emptied) when it does not.
bool CopyName(char (&szDest)[MAX_PATH], const char* szName)
{
    size_t nLen = std::strlen(szName);
    // MAX_PATH is 260, so the longest name that fits has 259 characters and its terminator.
    if (nLen >= MAX_PATH) {
        szDest[0] = '\0';
        return false;
    }
    std::memcpy(szDest, szName, nLen + 1);
    return true;
}

}  // namespace

BGM_TABLES MakeGameBgmTables()
{
    static const char* const apszNames[] = {"Title", "WorldMap", "Stage", "Battle", "Option"};
    // The count must match the list above, whose order fixes the slot numbers: Title is 0, Option
    // is 4.
    return MakeBgmTables(apszNames, 5, 100);
}

BGM_TABLES MakeEditorBgmTables()
{
    static const char* const apszNames[] = {"Free"};
    return MakeBgmTables(apszNames, 1, 0);
}

cBgmManager::~cBgmManager()
{
    Release();
}

int cBgmManager::Init(int nChannels, OGG_ENTRY* pOggTable, MIDI_ENTRY* pMidiTable, int nSlots, int bDirectMusic)
{
    m_bInitialised = 1;
    m_nCurrentSlot = -1;
    if (cGgsPlayer::GetInstance().Init(bDirectMusic)) {
        m_bOutsideMidi = 1;
    } else {
        m_bOutsideMidi = 0;
        m_SmfPlayList.DeleteAll();
    }
    // The ogg player is required even if only MIDI will be played. m_bOutsideMidi is already set,
    // so Release closes the MIDI engine chosen above.
    if (!m_OggPlayer.Init() || nChannels < 1 || nSlots < 1 || !pOggTable || !pMidiTable) {
        Release();
        return 0;
    }
    if (!m_bOutsideMidi)
        m_SmfPlayList.SetChannelCount(nChannels);
    if (!m_OggPlayer.Create(nChannels)) {
        Release();
        return 0;
    }
    // The lengths of this vector and of m_vSlotKind are the limits that CheckIndex applies to
    // channels and slots.
    m_vChannelEngine.assign(nChannels, ENGINE_SILENT);
    m_pOggTable = pOggTable;
    m_pMidiTable = pMidiTable;
    // SLOT_ANY lets a table that already holds names play without a Register call.
    m_vSlotKind.assign(nSlots, SLOT_ANY);
    return 1;
}

// A slot or channel outside the tables is a broken invariant of the caller:
// it takes the checked-access failure path, and the tables are not touched.
bool cBgmManager::CheckIndex(VECTOR_CLASS<int>& vTable, int nIndex)
{
    if (nIndex >= 0 && static_cast<size_t>(nIndex) < vTable.size())
        return true;
    POSTCLOSE_SCOPE scope;
    // The index is known to be out of range; At is called only for its own failure handling.
    vTable.At(nIndex);
    return false;
}

// A plain query: a bad slot gets SLOT_ANY without the failure path of CheckIndex, and so does
// every slot before Init.
int cBgmManager::GetSlotKind(int nSlot) const
{
    if (nSlot < 0 || static_cast<size_t>(nSlot) >= m_vSlotKind.size())
        return SLOT_ANY;
    return m_vSlotKind[nSlot];
}

int cBgmManager::GetChannelEngine(int nChannel) const
{
    if (nChannel < 0 || static_cast<size_t>(nChannel) >= m_vChannelEngine.size())
        return ENGINE_SILENT;
    return m_vChannelEngine[nChannel];
}

int cBgmManager::Register(int nSlot, const char* szFileName, int nVolume)
{
    if (!m_bInitialised)
        return 1;
    if (!CheckIndex(m_vSlotKind, nSlot))
        return 0;
    OGG_ENTRY& ogg = m_pOggTable[nSlot];
    MIDI_ENTRY& midi = m_pMidiTable[nSlot];
    char szExt[MAX_PATH];
    // A name that does not fit an entry is kept as no file at all.
    if (!szFileName || std::strlen(szFileName) >= MAX_PATH || !GetExtension(szExt, szFileName)) {
        ogg.szFile[0] = '\0';
        midi.szFile[0] = '\0';
        ogg.nVolume = 0;
        midi.nVolume = 0;
        m_vSlotKind.At(nSlot) = SLOT_ANY;
        return 0;
    }
    // The comparison is case-sensitive: an extension that arrives as "Mid" matches no branch and
    // ends in the fallback below.
    if (std::strcmp(szExt, "mid") == 0 || std::strcmp(szExt, "MID") == 0) {
        ChangeExtension(midi.szFile, szFileName, "mid");
        midi.nVolume = nVolume;
        // The ogg entry keeps its earlier name and volume; this kind is what keeps Play from using
        // it.
        m_vSlotKind.At(nSlot) = SLOT_MIDI;
        return 1;
    }
    if (std::strcmp(szExt, "ogg") == 0 || std::strcmp(szExt, "OGG") == 0) {
        // The result needs no check, because the length was tested at the top.
        CopyName(ogg.szFile, szFileName);
        ogg.nVolume = nVolume;
        m_vSlotKind.At(nSlot) = SLOT_OGG;
        return 1;
    }
    // With another extension both entries take the name, and Play tries it as ogg, then as MIDI. A
    // result of 0 therefore does not mean that the slot is empty.
    CopyName(ogg.szFile, szFileName);
    CopyName(midi.szFile, szFileName);
    ogg.nVolume = nVolume;
    midi.nVolume = nVolume;
    m_vSlotKind.At(nSlot) = SLOT_ANY;
    return 0;
}

int cBgmManager::PlayOgg(int nChannel, int nSlot, int bLoop)
{
    const OGG_ENTRY& ogg = m_pOggTable[nSlot];
    return m_OggPlayer.Play(nChannel, &ogg, bLoop, ogg.nVolume);
}

int cBgmManager::PlayMidi(int nChannel, int nSlot, int bLoop)
{
    const MIDI_ENTRY& midi = m_pMidiTable[nSlot];
    // The entry's volume reaches only the outside player; the own list is started without one.
    if (m_bOutsideMidi)
        return cGgsPlayer::GetInstance().Play(nChannel, midi.szFile, bLoop, midi.nVolume);
    return m_SmfPlayList.Play(nChannel, midi.szFile, bLoop);
}

// Only a bPause of exactly 1 pauses; 2, for instance, is passed on as 0.
void cBgmManager::StopMidi(int bPause)
{
    if (m_bOutsideMidi)
        cGgsPlayer::GetInstance().Stop(bPause == 1 ? 1 : 0);
    else
        m_SmfPlayList.StopAll(bPause == 1 ? 1 : 0);
}

int cBgmManager::Play(int nChannel, int nSlot, int bLoop, int bPauseMidi, int bForce)
{
    // The channel is not compared: the current slot is skipped on another channel too, unless
    // bForce is set.
    if (!m_bInitialised || (nSlot == m_nCurrentSlot && !bForce))
        return 1;
    if (!CheckIndex(m_vChannelEngine, nChannel) || !CheckIndex(m_vSlotKind, nSlot))
        return 0;
    m_nCurrentSlot = nSlot;
    const int nKind = m_vSlotKind.At(nSlot);
    // If the ogg does not start, a SLOT_ANY slot goes on to MIDI, while a SLOT_OGG slot ends in
    // the silent case below.
    if ((nKind == SLOT_ANY || nKind == SLOT_OGG) && PlayOgg(nChannel, nSlot, bLoop)) {
        m_vChannelEngine.At(nChannel) = ENGINE_OGG;
        // Only a slot of either kind may keep the MIDI paused for later.
        StopMidi(nKind == SLOT_ANY ? bPauseMidi : 0);
        return 1;
    }
    if ((nKind == SLOT_ANY || nKind == SLOT_MIDI) && PlayMidi(nChannel, nSlot, bLoop)) {
        m_vChannelEngine.At(nChannel) = ENGINE_MIDI;
        m_OggPlayer.Stop();
        return 1;
    }
    m_vChannelEngine.At(nChannel) = ENGINE_SILENT;
    // Without this, the next request for the slot would return 1 at the top while nothing plays.
    m_nCurrentSlot = -1;
    m_OggPlayer.Stop();
    StopMidi(0);
    return 0;
}

void cBgmManager::StopBgmPreview()
{
    if (!m_bInitialised)
        return;
    // The current slot and the channel's engine stay noted, so RestartBgm can still continue the
    // music, but for the same slot it needs bForce.
    StopMidi(0);
    m_OggPlayer.Stop();
}

void cBgmManager::RestartBgm(int nChannel, int nSlot, int bLoop, int bPause, int bForce, int nMode)
{
    if (!m_bInitialised || (nSlot == m_nCurrentSlot && !bForce))
        return;
    // Only the channel indexes a table here. nSlot is merely remembered; what continues is
    // whatever the channel last started.
    if (!CheckIndex(m_vChannelEngine, nChannel))
        return;
    m_nCurrentSlot = nSlot;
    switch (m_vChannelEngine.At(nChannel)) {
    case ENGINE_OGG: {
        // Modes 0 (from the beginning) and 1 (where it stood) choose; others defer to the pause flag.
        int nOggMode = (nMode == 0 || nMode == 1) ? nMode : bPause;
        // For example, nMode 2 with bPause 1 passes 1, while nMode 0 passes 0 whatever bPause
        // says.
        m_OggPlayer.Resume(nChannel, nOggMode, bLoop);
        if (m_bOutsideMidi)
            cGgsPlayer::GetInstance().Stop(bPause == 1 ? 1 : 0);
        else
            m_SmfPlayList.StopAll(0);
        break;
    }
    case ENGINE_MIDI:
        if (!m_bOutsideMidi) {
            // The own MIDI player has no restart, as the message says: nothing continues, yet the
            // slot is already current and the ogg is stopped below.
            ECMSP("MIDI(smfplay)のリスタートは非対応！");
        } else {
            // Mode 1 resumes, mode 0 does not, and other modes resume only when bPause is 1.
            int bResume = nMode == 1 || (nMode != 0 && bPause == 1);
            cGgsPlayer::GetInstance().Resume(nChannel, bResume, bLoop);
        }
        m_OggPlayer.Stop();
        break;
    default:
        // The channel has nothing to continue, so the slot is forgotten and a later Play of it is
        // not skipped.
        m_nCurrentSlot = -1;
        m_OggPlayer.Stop();
        StopMidi(bPause);
        break;
    }
}

void cBgmManager::Release()
{
    m_OggPlayer.Release();
    // This flag tells which MIDI engine to close, so it is read before it is reset below.
    if (m_bOutsideMidi)
        cGgsPlayer::Release();
    else
        m_SmfPlayList.DeleteAll();
    m_bOutsideMidi = 0;
    m_bInitialised = 0;
    m_nCurrentSlot = -1;
    // The tables belong to the caller; only the pointers are dropped.
    m_pOggTable = nullptr;
    m_pMidiTable = nullptr;
    m_vSlotKind.clear();
    m_vChannelEngine.clear();
}
