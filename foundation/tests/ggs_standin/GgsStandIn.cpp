// Test-only stand-in for the outside MIDI player library: records every call the binding makes.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

// Exports the entry points of the player library and, instead of making sound, appends each call
// with its arguments to one text, closing every entry with a semicolon. Play, Stop and Pause also
// move a playing flag, which GetPlayerStatus hands back with a preset position, so the binding can
// be led through its save and resume paths. StandInReset sets the answers and empties the log, and
// StandInLog reads it. All state is global to the loaded DLL.
std::string g_strLog;
int g_nOpenResult = 0;
int g_nAddResult = 0;
int g_bPlaying = 0;
int g_nPosition = 0;

void Append(const char* szFormat, ...) __attribute__((format(__MINGW_PRINTF_FORMAT, 1, 2)));
void Append(const char* szFormat, ...)
{
    // An entry longer than 511 characters is cut here, not overrun.
    char sz[512];
    va_list args;
    va_start(args, szFormat);
    std::vsnprintf(sz, sizeof(sz), szFormat, args);
    va_end(args);
    g_strLog += sz;
    g_strLog += ';';
}

}  // namespace

#define STANDIN_EXPORT extern "C" __declspec(dllexport)

STANDIN_EXPORT int WINAPI GGS4OpenDevice(int nDevice, HWND hWnd)
{
    // The window is logged as 1 or 0, since a handle's value differs from run to run.
    Append("OpenDevice(%d,%d)", nDevice, hWnd ? 1 : 0);
    return g_nOpenResult;
}

STANDIN_EXPORT void WINAPI GGS4CloseDevice()
{
    Append("CloseDevice()");
}

STANDIN_EXPORT int WINAPI GGS4AddListFromFileA(const char* szFile, int nOptions, int nId)
{
    Append("AddListFromFileA(%s,%d,%d)", szFile, nOptions, nId);
    return g_nAddResult;
}

STANDIN_EXPORT void WINAPI GGS4SetMasterVolume(int nVolume)
{
    Append("SetMasterVolume(%d)", nVolume);
}

STANDIN_EXPORT int WINAPI GGS4Play(int nOptions, int nId, int nStart, int nFadeIn, int nKeyShift)
{
    Append("Play(%d,%d,%d,%d,%d)", nOptions, nId, nStart, nFadeIn, nKeyShift);
    g_bPlaying = 1;
    return 0;
}

STANDIN_EXPORT void WINAPI GGS4GetPlayerStatus(void* pStatus, int nSize)
{
    Append("GetPlayerStatus(%d)", nSize);
    // Fields 0 and 2 are written, which takes three ints or 12 bytes. The rest of the caller's
    // buffer keeps what it held.
    if (pStatus && nSize >= 12) {
        int* pn = static_cast<int*>(pStatus);
        pn[0] = g_bPlaying;
        pn[2] = g_nPosition;
    }
}

STANDIN_EXPORT void WINAPI GGS4Stop(int nFadeOut)
{
    Append("Stop(%d)", nFadeOut);
    g_bPlaying = 0;
}

STANDIN_EXPORT void WINAPI GGS4Pause()
{
    Append("Pause()");
    // A status query after a pause therefore reports nothing playing, just as after a stop.
    g_bPlaying = 0;
}

// Entries the binding looks up but never calls.
STANDIN_EXPORT int WINAPI GGS4AddDlsW(const wchar_t*) { Append("AddDlsW()"); return 0; }
STANDIN_EXPORT int WINAPI GGS4AddDlsA(const char*) { Append("AddDlsA()"); return 0; }
STANDIN_EXPORT void WINAPI GGS4Restart() { Append("Restart()"); }
STANDIN_EXPORT void WINAPI GGS4SetMasterTempo(float) { Append("SetMasterTempo()"); }
STANDIN_EXPORT void WINAPI GGS4SetMasterPitch(int) { Append("SetMasterPitch()"); }
STANDIN_EXPORT int WINAPI GGS4AddListFromFileW(const wchar_t*, int, int) { Append("AddListFromFileW()"); return 0; }
STANDIN_EXPORT int WINAPI GGS4AddListFromMemory(int, const void*, int, int) { Append("AddListFromMemory()"); return 0; }
STANDIN_EXPORT void WINAPI GGS4DeleteListItem(int) { Append("DeleteListItem()"); }
STANDIN_EXPORT void WINAPI GGS4ClearList() { Append("ClearList()"); }
STANDIN_EXPORT void* WINAPI GGS4EnumList() { Append("EnumList()"); return nullptr; }
STANDIN_EXPORT int WINAPI GGS4GetSmfInformation(void*, int, int) { Append("GetSmfInformation()"); return 0; }

// Test controls.
STANDIN_EXPORT const char* StandInLog()
{
    // The pointer is good until the next recorded call or reset changes the text, so the caller
    // should copy it at once.
    return g_strLog.c_str();
}

STANDIN_EXPORT void StandInReset(int nOpenResult, int nAddResult, int nPosition)
{
    g_strLog.clear();
    g_nOpenResult = nOpenResult;
    g_nAddResult = nAddResult;
    g_nPosition = nPosition;
    g_bPlaying = 0;
}
