// Binding to the outside MIDI player library GuruGuruSMF4.dll, loaded from the program's folder when present.
#pragma once

#include <windows.h>

#include <cstdint>

// The library is optional: without it (or when its device does not open) the
// music manager plays MIDI with its own stream player. Every entry is taken
// by name; a missing entry makes its wrapper do nothing (and report 15 where
// the function has a result).
class cGgsPlayer
{
public:
    // The process-wide binding object, created on first use.
    static cGgsPlayer& GetInstance();

    // Loads the library from the program's own folder and takes its entries:
    // 0 when loaded (also when it was loaded already), 1 when it is missing.
    static int LoadDll();
    // The same from another folder (ends with a backslash); tests use it.
    static int LoadDllFrom(const wchar_t* szFolder);
    static bool IsLoaded();

    // Loads the library and opens its device (DirectMusic with bDirectMusic): 1 when ready.
    int Init(int bDirectMusic);
    // Remembers what plays (id, position, volume), then pauses or stops it.
    void Stop(int bPause);
    // Pauses what plays, then plays a ".mid" file under the list id at volume 0 to 100: 1 when started.
    int Play(int nId, const char* szFileName, int bLoop, int nVolume);
    // Continues the paused id where it stood (bResume) with a short fade-in, else starts it again.
    void Resume(int nId, int bResume, int bLoop);
    // Closes the device, deletes the binding object and unloads the library.
    static void Release();

    int GetCurrentId() const { return m_nCurrentId; }
    int GetVolume() const { return m_nVolume; }
    int GetSavedId() const { return m_nSavedId; }
    int GetSavedPosition() const { return m_nSavedPosition; }
    int GetSavedVolume() const { return m_nSavedVolume; }

    // Master volume (-127 to 0) for a volume of 0 to 100.
    static int MasterVolumeOf(int nVolume);

    // Result of every wrapper whose entry is missing.
    static constexpr int MISSING_ENTRY = 15;

private:
    cGgsPlayer() = default;

    int m_nCurrentId = 0;
    int m_nVolume = 0;
    int m_nSavedId = 0;
    int m_nSavedPosition = 0;
    int m_nSavedVolume = 0;
};
