// The MCI preview player: open, replace, play and stop one device per slot.
#include "foundation/MciPlayer.h"

#include <cstring>
#include <new>

#include "foundation/Log.h"
#include "foundation/PathUtil.h"

namespace {

// Plays preview sounds through MCI, keeping one open block per slot and the index of the slot
// started last. PlayMciFile picks a device from the file's extension, ChangeSound reopens the slot
// on that file, and Play starts it. Slots are opened by OpenSlot and emptied by CloseSlot, so a
// zero wDeviceID marks a closed one. The blocks hold raw pointers into the two string vectors,
// which is why the three vectors are sized and cleared together.
const char SEQUENCER[] = "sequencer";

}  // namespace

cMciPlayer::cMciPlayer() : m_bEnabled(1) {}

cMciPlayer::~cMciPlayer()
{
    // CloseAll returns at once when the player is disabled, so the flag may drop only after it.
    CloseAll();
    m_bEnabled = 0;
}

const MCI_OPEN_PARMSA* cMciPlayer::GetBlock(int nSlot) const
{
    return IsSlot(nSlot) ? &m_vBlocks[nSlot] : nullptr;
}

bool cMciPlayer::Open(const char* szDeviceType, const char* const* apszFiles)
{
    if (!m_bEnabled)
        return true;
    CloseAll();
    int nCount = 0;
    while (apszFiles && apszFiles[nCount])
        ++nCount;
    // All three vectors get their final size before a slot opens: OpenSlot stores c_str()
    // pointers, and a later reallocation would leave them dangling. On failure m_nCount is still 0
    // from CloseAll, so IsSlot rejects every index.
    try {
        m_vBlocks.assign(nCount, MCI_OPEN_PARMSA{});
        m_vDeviceTypes.assign(nCount, std::string());
        m_vFileNames.assign(nCount, std::string());
    } catch (const std::bad_alloc&) {
        m_vBlocks.clear();
        m_vDeviceTypes.clear();
        m_vFileNames.clear();
        return false;
    }
    m_nCount = nCount;
    for (int i = 0; i < nCount; ++i)
        OpenSlot(i, szDeviceType, apszFiles[i]);
    m_nCurrent = -1;
    return true;
}

bool cMciPlayer::OpenSlot(int nSlot, const char* szDeviceType, const char* szFileName)
{
    MCI_OPEN_PARMSA& block = m_vBlocks[nSlot];
    m_vDeviceTypes[nSlot] = szDeviceType ? szDeviceType : "";
    m_vFileNames[nSlot] = szFileName ? szFileName : "";
    block = MCI_OPEN_PARMSA{};
    block.lpstrDeviceType = m_vDeviceTypes[nSlot].c_str();
    block.lpstrElementName = m_vFileNames[nSlot].c_str();
    MCIERROR mr = mciSendCommandA(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_ELEMENT, reinterpret_cast<DWORD_PTR>(&block));
    if (mr != 0 || block.wDeviceID == 0) {
        block = MCI_OPEN_PARMSA{};
        return false;
    }
    return true;
}

void cMciPlayer::CloseSlot(int nSlot)
{
    MCI_OPEN_PARMSA& block = m_vBlocks[nSlot];
    if (block.wDeviceID != 0) {
        MCIERROR mr = mciSendCommandA(block.wDeviceID, MCI_CLOSE, MCI_WAIT, 0);
        if (mr != 0)
            ECSP("MCI_CLOSE失敗！ %d", nSlot);
    }
    // Emptied even when MCI_CLOSE failed, so a second CloseSlot on this slot sends nothing.
    block = MCI_OPEN_PARMSA{};
}

void cMciPlayer::Stop(int bPause)
{
    if (!m_bEnabled || !IsSlot(m_nCurrent))
        return;
    const MCIDEVICEID id = m_vBlocks[m_nCurrent].wDeviceID;
    MCI_GENERIC_PARMS generic{};
    if (bPause == 0) {
        MCIERROR mr = mciSendCommandA(id, MCI_STOP, MCI_WAIT, reinterpret_cast<DWORD_PTR>(&generic));
        if (mr != 0)
            ECSP("Stop失敗！ mr = %8x stop =%d", static_cast<unsigned>(mr), m_nCurrent);
        else
            ECSP("Stop成功！ mr = %8x stop =%d", static_cast<unsigned>(mr), m_nCurrent);
        // MCI_STOP does not rewind; the seek does, so a later play without MCI_FROM begins at the
        // start.
        MCI_SEEK_PARMS seek{};
        mciSendCommandA(id, MCI_SEEK, MCI_SEEK_TO_START | MCI_WAIT, reinterpret_cast<DWORD_PTR>(&seek));
    } else {
        mciSendCommandA(id, MCI_PAUSE, MCI_WAIT, reinterpret_cast<DWORD_PTR>(&generic));
    }
    // Pausing forgets the slot too. The Stop(0) inside Play then finds nothing current and does
    // not rewind the paused device, which lets bResume go on from there.
    m_nCurrent = -1;
}

bool cMciPlayer::ChangeSound(int nSlot, const char* szDeviceType, const char* szFileName)
{
    if (!m_bEnabled)
        return true;
    if (!IsSlot(nSlot) || !szDeviceType || !szFileName)
        return false;
    // Must come before the closing below: CloseSlot leaves m_nCurrent alone, and Stop needs the
    // device id still in the block.
    Stop(0);
    if (std::strcmp(szDeviceType, SEQUENCER) != 0) {
        CloseSlot(nSlot);
    } else {
        // Only one sequencer opens at a time, so every device is closed first.
        // Their slots are emptied too: a closed device's id may be handed out again.
        for (int i = 0; i < m_nCount; ++i)
            CloseSlot(i);
    }
    if (!OpenSlot(nSlot, szDeviceType, szFileName)) {
        ECSP("ChangeSound失敗！ %s", szFileName);
        return false;
    }
    return true;
}

void cMciPlayer::Play(HWND hNotify, int nSlot, int bNotify, int bResume, int nPosition)
{
    if (!m_bEnabled)
        return;
    // Whatever plays is stopped even when the requested slot then proves invalid or closed.
    Stop(0);
    if (!IsSlot(nSlot) || m_vBlocks[nSlot].wDeviceID == 0)
        return;
    MCI_PLAY_PARMS play{};
    play.dwCallback = reinterpret_cast<DWORD_PTR>(hNotify);
    play.dwFrom = static_cast<DWORD>(nPosition);
    // MCI reads dwCallback only with MCI_NOTIFY and dwFrom only with MCI_FROM, so nPosition is
    // ignored on resume. Without MCI_WAIT the call returns while the sound plays.
    DWORD dwFlags = (bNotify ? MCI_NOTIFY : 0) | (bResume ? 0 : MCI_FROM);
    mciSendCommandA(m_vBlocks[nSlot].wDeviceID, MCI_PLAY, dwFlags, reinterpret_cast<DWORD_PTR>(&play));
    m_nCurrent = nSlot;
}

void cMciPlayer::CloseAll()
{
    if (!m_bEnabled)
        return;
    for (int i = 0; i < m_nCount; ++i)
        CloseSlot(i);
    m_vBlocks.clear();
    m_vDeviceTypes.clear();
    m_vFileNames.clear();
    m_nCount = 0;
    m_nCurrent = -1;
}

int PlayMciFile(HWND hNotify, cMciPlayer* pPlayer, int nSlot, const char* szFileName, int nPosition)
{
    if (!pPlayer)
        return 0;
    if (!pPlayer->IsEnabled())
        return 1;
    char szExt[MAX_PATH];
    if (!szFileName || !GetExtension(szExt, szFileName))
        return 0;
    char szFile[MAX_PATH];
    const char* szDevice = nullptr;
    int bNotify = 0;
    // Only the two spellings compared here match: "Mid" or "Wav" falls through to the last branch
    // and gives 0.
    if (std::strcmp(szExt, "mid") == 0 || std::strcmp(szExt, "MID") == 0) {
        if (!ChangeExtension(szFile, szFileName, "mid"))
            return 0;
        szDevice = SEQUENCER;
        bNotify = 1;
    } else if (std::strcmp(szExt, "wav") == 0 || std::strcmp(szExt, "WAV") == 0) {
        if (!ChangeExtension(szFile, szFileName, szExt))
            return 0;
        szDevice = "waveaudio";
    } else {
        return 0;
    }
    // For a MIDI file this closes the devices of all slots, not just nSlot.
    if (!pPlayer->ChangeSound(nSlot, szDevice, szFile))
        return 0;
    pPlayer->Play(hNotify, nSlot, bNotify, 0, nPosition);
    return 1;
}
