// Standard MIDI file reader and its stream player: format 0/1 merged into one track, played in blocks.
#pragma once

#include <windows.h>
#include <mmsystem.h>

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/Containers.h"

class cMidiStreamApi;

// Reads a MIDI variable-length number from [lpBytes, lpEnd); returns the bytes used (1 to 4),
// or 0 when it runs past the end or is longer than 4 bytes.
int ReadVarLen(const uint8_t* lpBytes, const uint8_t* lpEnd, uint32_t* lpdwValue);

// Writes a variable-length number; returns the bytes written (1 to 4), 0 above 0x0FFFFFFF.
int WriteVarLen(uint8_t* lpBytes, uint32_t dwValue);

// The system's text for a multimedia error code.
std::string MciErrorText(MMRESULT mr);

// A standard MIDI file of format 0 or 1, merged in time order into one format-0 image.
class SmfFormat {
public:
    explicit SmfFormat(const char* szFileName);
    virtual ~SmfFormat();

    SmfFormat(const SmfFormat&) = delete;
    SmfFormat& operator=(const SmfFormat&) = delete;

    bool HasImage() const { return !m_vImage.empty(); }
    const std::vector<uint8_t>& GetImage() const { return m_vImage; }
    const std::string& GetFileName() const { return m_szFileName; }

    // Offset of the first event in the merged image.
    static constexpr size_t EVENT_START = 22;

protected:
    int Create();
    int ReadHeader(const uint8_t* lpData, size_t nSize);
    int MergeTracks(const uint8_t* lpData, size_t nSize);

    std::vector<uint8_t> m_vImage;   // empty when the file could not be read
    std::string m_szFileName;
};

// Plays a merged image through a MIDI stream, two blocks in flight, refilled from its own thread.
class cSmfPlay : public SmfFormat {
public:
    enum { STATE_STOP = 0, STATE_PLAY = 1, STATE_PAUSE = 2 };
    static constexpr DWORD BLOCK_SIZE = 24000;

    explicit cSmfPlay(const char* szFileName);
    ~cSmfPlay() override;

    void Play(int bLoop);
    void Stop(int bPause);

    int GetState() const;
    bool IsStreamOpen() const { return m_hStream != nullptr; }

private:
    int OpenStream();
    void CloseStream();
    void FillBuffer();
    DWORD EncodeBlock(uint8_t* lpBlock);
    void StopLocked(int bPause);
    void PlayLocked(int bLoop);
    void OnPositionCallback(const MIDIHDR* lpHdr);
    void OnBufferDone();
    void EndThread();
    void Log(const char* szWhat, MMRESULT mr) const;
    static DWORD WINAPI ThreadProc(LPVOID lpParam);

    cMidiStreamApi* m_lpApi = nullptr;
    HMIDISTRM m_hStream = nullptr;
    MIDIHDR m_Hdr[2] = {};
    std::vector<uint8_t> m_vBlock[2];
    HANDLE m_hThread = nullptr;
    DWORD m_dwThreadId = 0;

    // Shared with the callback thread; guarded by m_mtxLock.
    mutable std::mutex m_mtxLock;
    int m_nNextBuffer = 0;
    size_t m_nReadPos = EVENT_START;
    int m_nState = STATE_STOP;
    int m_bLoop = 0;
    bool m_bClosing = false;
};

// One player (or none) per music channel.
class cSmfPlayList {
public:
    cSmfPlayList() = default;
    ~cSmfPlayList();

    cSmfPlayList(const cSmfPlayList&) = delete;
    cSmfPlayList& operator=(const cSmfPlayList&) = delete;

    // Deletes every player and gives the list one empty place per channel.
    void SetChannelCount(int nCount);
    int GetChannelCount() const { return static_cast<int>(m_lstPlayers.size()); }

    // Replaces every player by a new one for the file on the channel; 1 when it plays.
    int Play(int nChannel, const char* szFileName, int bLoop);
    void StopAll(int bPause);
    void DeleteAll();

    // The channel's player, or nullptr (also for a channel outside the list).
    cSmfPlay* GetPlayer(int nChannel) const;

private:
    LIST_CLASS<cSmfPlay*> m_lstPlayers;
};
