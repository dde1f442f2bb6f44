// Binding to the ogg player library Vox.dll: one stream object per music channel, loaded by name at run time.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "foundation/vox/VoxStream.h"

// One ogg slot of a program's music table.
struct OGG_ENTRY
{
    char szFile[MAX_PATH];
    int32_t nVolume;    // 0 to 100
};

class cOggPlayer
{
public:
    cOggPlayer() = default;
    ~cOggPlayer();
    cOggPlayer(const cOggPlayer&) = delete;
    cOggPlayer& operator=(const cOggPlayer&) = delete;

    // Loads the library and finds CreateVox; 0 (after the error box) when either is missing.
    int Init();
    // Makes one stream per channel; 0 (after the out-of-memory notice) when one cannot be had.
    int Create(int nCount);
    // Loads the entry's file on the channel and plays it at the volume (0 to 100): 1 when it plays.
    int Play(int nChannel, const OGG_ENTRY* pEntry, int bLoop, int nVolume);
    // Stops the stream last started.
    void Stop();
    void SetVolume(int nChannel, float fLevel);
    // Continues a channel's stream: mode 0 from the beginning, 1 from where it stood, other modes silently.
    void Resume(int nChannel, int nMode, int bLoop);
    // Destroys the streams and unloads the library.
    void Release();

    bool IsLoaded() const { return m_pfnCreate != nullptr; }
    int GetCount() const { return m_nCount; }
    int GetCurrent() const { return m_nCurrent; }
    IVoxStream* GetStream(int nChannel) const;

    // The library loaded by Init ("Vox.dll"); tests name a missing one.
    void SetLibraryName(const char* szName) { m_strLibrary = szName; }

private:
    void DestroyStreams();

    std::string m_strLibrary = "Vox.dll";
    HMODULE m_hLibrary = nullptr;
    VOX_CREATE_PROC m_pfnCreate = nullptr;
    IVoxStream** m_ppStream = nullptr;
    int m_nCount = 0;
    int m_nCurrent = -1;
};
