// The editor's sound preview player on the MCI devices "waveaudio" and "sequencer", one device per slot.
#pragma once

#include <windows.h>
#include <mmsystem.h>

#include <string>
#include <vector>

class cMciPlayer
{
public:
    cMciPlayer();
    ~cMciPlayer();
    cMciPlayer(const cMciPlayer&) = delete;
    cMciPlayer& operator=(const cMciPlayer&) = delete;

    // Closes what was open, then opens one device of the type per name (the list
    // ends with a null entry); a name that fails leaves its slot closed. False only
    // when memory for the slots cannot be had.
    bool Open(const char* szDeviceType, const char* const* apszFiles);
    // Stops (bPause 0, back to the start) or pauses (bPause 1) the slot now playing.
    void Stop(int bPause);
    // Replaces the slot's file by another on a device of the type: true when it opened.
    bool ChangeSound(int nSlot, const char* szDeviceType, const char* szFileName);
    // Plays a slot from nPosition, or (bResume) from where its device stands;
    // with bNotify the window receives MM_MCINOTIFY.
    void Play(HWND hNotify, int nSlot, int bNotify, int bResume, int nPosition);
    // Closes every device and forgets the slots.
    void CloseAll();

    bool IsEnabled() const { return m_bEnabled != 0; }
    int GetCount() const { return m_nCount; }
    int GetCurrent() const { return m_nCurrent; }
    // The open block of a slot (all zero when its device is closed).
    const MCI_OPEN_PARMSA* GetBlock(int nSlot) const;

private:
    bool IsSlot(int nSlot) const { return nSlot >= 0 && nSlot < m_nCount; }
    bool OpenSlot(int nSlot, const char* szDeviceType, const char* szFileName);
    void CloseSlot(int nSlot);

    int m_bEnabled = 0;
    std::vector<MCI_OPEN_PARMSA> m_vBlocks;
    // The texts the blocks point to, one pair per slot.
    std::vector<std::string> m_vDeviceTypes;
    std::vector<std::string> m_vFileNames;
    int m_nCount = 0;
    int m_nCurrent = -1;
};

// Plays a ".mid"/".MID" file on "sequencer" (with notification) or a ".wav"/".WAV"
// file on "waveaudio" in a slot of the player: 1 when it plays (also, doing
// nothing, when the player is disabled), 0 for another extension or a file the
// device cannot open.
int PlayMciFile(HWND hNotify, cMciPlayer* pPlayer, int nSlot, const char* szFileName, int nPosition);
