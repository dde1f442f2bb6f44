// Binding to the outside MIDI player library: entries taken by name, wrappers that survive missing ones.
#include "foundation/MidiBinding.h"

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>

#include "foundation/Log.h"
#include "foundation/PathUtil.h"

namespace {

// Binds a MIDI player DLL at run time and drives playback through it. LoadDllFrom fills a table of
// entry pointers indexed by these values, so their order must match the name list. Small wrappers
// cast an entry to its signature and skip the call when it is null. On top of them, Init loads the
// library and opens the device, Play and Resume start a list id, and Stop saves what was playing
// so that Resume can continue it. The handle, the table and the single instance are shared by the
// whole file until Release clears them.
enum GGS_ENTRY {
    GGS_OPEN_DEVICE,
    GGS_CLOSE_DEVICE,
    GGS_ADD_DLS_W,
    GGS_ADD_DLS_A,
    GGS_PLAY,
    GGS_STOP,
    GGS_PAUSE,
    GGS_RESTART,
    GGS_SET_MASTER_TEMPO,
    GGS_SET_MASTER_VOLUME,
    GGS_SET_MASTER_PITCH,
    GGS_GET_PLAYER_STATUS,
    GGS_ADD_LIST_FROM_FILE_W,
    GGS_ADD_LIST_FROM_FILE_A,
    GGS_ADD_LIST_FROM_MEMORY,
    GGS_DELETE_LIST_ITEM,
    GGS_CLEAR_LIST,
    GGS_ENUM_LIST,
    GGS_GET_SMF_INFORMATION,
    GGS_ENTRY_COUNT
};

// Same order as GGS_ENTRY. A list that is too short still compiles and ends in null names, so add
// a name together with its enum value.
const char* const g_aszEntryNames[GGS_ENTRY_COUNT] = {
    "GGS4OpenDevice", "GGS4CloseDevice", "GGS4AddDlsW", "GGS4AddDlsA", "GGS4Play",
    "GGS4Stop", "GGS4Pause", "GGS4Restart", "GGS4SetMasterTempo", "GGS4SetMasterVolume",
    "GGS4SetMasterPitch", "GGS4GetPlayerStatus", "GGS4AddListFromFileW", "GGS4AddListFromFileA",
    "GGS4AddListFromMemory", "GGS4DeleteListItem", "GGS4ClearList", "GGS4EnumList",
    "GGS4GetSmfInformation",
};

const wchar_t LIBRARY_NAME[] = L"GuruGuruSMF4.dll";

HMODULE g_hLibrary = nullptr;
FARPROC g_apfnEntry[GGS_ENTRY_COUNT] = {};
cGgsPlayer* g_pInstance = nullptr;

// Player status record: [0] 1 while playing, [2] the position.
constexpr int STATUS_BYTES = 20;

// Nothing checks the cast: F must carry WINAPI and the exact parameters of the entry. The result
// is null until the library is loaded, or when it lacks the entry.
template <class F>
F Entry(GGS_ENTRY e)
{
    return reinterpret_cast<F>(reinterpret_cast<void*>(g_apfnEntry[e]));
}

int GgsOpenDevice(int nDevice, HWND hWnd)
{
    auto pfn = Entry<int(WINAPI*)(int, HWND)>(GGS_OPEN_DEVICE);
    return pfn ? pfn(nDevice, hWnd) : cGgsPlayer::MISSING_ENTRY;
}

void GgsCloseDevice()
{
    if (auto pfn = Entry<void(WINAPI*)()>(GGS_CLOSE_DEVICE))
        pfn();
}

int GgsAddListFromFileA(const char* szFile, int nOptions, int nId)
{
    auto pfn = Entry<int(WINAPI*)(const char*, int, int)>(GGS_ADD_LIST_FROM_FILE_A);
    return pfn ? pfn(szFile, nOptions, nId) : cGgsPlayer::MISSING_ENTRY;
}

void GgsSetMasterVolume(int nVolume)
{
    if (auto pfn = Entry<void(WINAPI*)(int)>(GGS_SET_MASTER_VOLUME))
        pfn(nVolume);
}

int GgsPlay(int nOptions, int nId, int nStart, int nFadeInMs, int nKeyShift)
{
    auto pfn = Entry<int(WINAPI*)(int, int, int, int, int)>(GGS_PLAY);
    return pfn ? pfn(nOptions, nId, nStart, nFadeInMs, nKeyShift) : cGgsPlayer::MISSING_ENTRY;
}

void GgsGetPlayerStatus(int32_t* pStatus, int nBytes)
{
    if (auto pfn = Entry<void(WINAPI*)(void*, int)>(GGS_GET_PLAYER_STATUS))
        pfn(pStatus, nBytes);
}

void GgsStop(int nFadeOutMs)
{
    if (auto pfn = Entry<void(WINAPI*)(int)>(GGS_STOP))
        pfn(nFadeOutMs);
}

void GgsPause()
{
    if (auto pfn = Entry<void(WINAPI*)()>(GGS_PAUSE))
        pfn();
}

// The library takes only ".mid", in lower case.
bool HasMidExtension(const char* szFileName)
{
    char szExt[MAX_PATH];
    return szFileName && GetExtension(szExt, szFileName) && std::strcmp(szExt, "mid") == 0;
}

}  // namespace

cGgsPlayer& cGgsPlayer::GetInstance()
{
    if (!g_pInstance)
        g_pInstance = new cGgsPlayer();
    return *g_pInstance;
}

bool cGgsPlayer::IsLoaded()
{
    return g_hLibrary != nullptr;
}

int cGgsPlayer::LoadDll()
{
    if (g_hLibrary)
        return 0;
    wchar_t szModule[MAX_PATH] = {};
    DWORD dwLen = GetModuleFileNameW(nullptr, szModule, MAX_PATH);
    // A length of MAX_PATH means the name was cut, so it counts as a failure instead of yielding a
    // wrong folder.
    if (dwLen == 0 || dwLen >= MAX_PATH)
        return 1;
    wchar_t szDrive[_MAX_DRIVE] = {};
    wchar_t szDir[_MAX_DIR] = {};
    if (_wsplitpath_s(szModule, szDrive, _MAX_DRIVE, szDir, _MAX_DIR, nullptr, 0, nullptr, 0) != 0)
        return 1;
    // The directory part keeps its closing backslash, which LoadDllFrom relies on when it appends
    // the library name.
    std::wstring strFolder = std::wstring(szDrive) + szDir;
    return LoadDllFrom(strFolder.c_str());
}

int cGgsPlayer::LoadDllFrom(const wchar_t* szFolder)
{
    if (g_hLibrary)
        return 0;
    std::wstring strPath = std::wstring(szFolder) + LIBRARY_NAME;
    g_hLibrary = LoadLibraryW(strPath.c_str());
    if (!g_hLibrary)
        return 1;
    // A name that is not found stores null and does not fail the load; only the wrapper concerned
    // goes idle.
    for (int i = 0; i < GGS_ENTRY_COUNT; ++i)
        g_apfnEntry[i] = GetProcAddress(g_hLibrary, g_aszEntryNames[i]);
    return 0;
}

int cGgsPlayer::Init(int bDirectMusic)
{
    if (LoadDll() != 0) {
        ECMSP("dllがないテスト");
        return 0;
    }
    // A missing open entry gives 15 and so fails here as well. The library stays loaded after a
    // failure, and a later Init goes straight to opening the device.
    if (GgsOpenDevice(bDirectMusic ? -1100 : -1, nullptr) != 0)
        return 0;
    m_nCurrentId = 0;
    m_nSavedId = 0;
    m_nSavedPosition = 0;
    m_nSavedVolume = 0;
    return 1;
}

void cGgsPlayer::Stop(int bPause)
{
    // Zeroed first, so a missing status entry reads as not playing.
    int32_t aStatus[STATUS_BYTES / 4] = {};
    GgsGetPlayerStatus(aStatus, STATUS_BYTES);
    // Saved only while the status says playing; otherwise the earlier id, position and volume stay
    // available to Resume.
    if (aStatus[0] == 1) {
        m_nSavedId = m_nCurrentId;
        m_nSavedPosition = aStatus[2];
        m_nSavedVolume = m_nVolume;
    }
    if (bPause == 1)
        GgsPause();
    else
        GgsStop(0);
}

int cGgsPlayer::MasterVolumeOf(int nVolume)
{
    // Out-of-range volumes would leave the library's -127..0 range.
    if (nVolume < 0)
        nVolume = 0;
    if (nVolume > 100)
        nVolume = 100;
    // Integer arithmetic: 100 gives 0, 50 gives 6350 / 100 - 127 = -64, and 0 gives -127.
    return nVolume * 127 / 100 - 127;
}

int cGgsPlayer::Play(int nId, const char* szFileName, int bLoop, int nVolume)
{
    // Comes before the checks, so a rejected file still leaves the earlier music paused, with its
    // place saved.
    Stop(1);
    if (!HasMidExtension(szFileName))
        return 0;
    if (GgsAddListFromFileA(szFileName, 0, nId) != 0)
        return 0;
    // m_nVolume holds the converted -127 to 0 value, not the 0 to 100 argument; Stop saves it and
    // Resume hands it back unconverted.
    m_nVolume = MasterVolumeOf(nVolume);
    GgsSetMasterVolume(m_nVolume);
    GgsPlay(bLoop ? 1 : 0, nId, 0, 0, 0);
    m_nCurrentId = nId;
    return 1;
}

void cGgsPlayer::Resume(int nId, int bResume, int bLoop)
{
    // An id other than the saved one starts from the beginning even with bResume, at the master
    // volume already set.
    if (bResume && nId == m_nSavedId) {
        m_nVolume = m_nSavedVolume;
        GgsSetMasterVolume(m_nVolume);
        GgsPlay(bLoop ? 1 : 0, nId, m_nSavedPosition, 1000, 0);
    } else {
        GgsPlay(bLoop ? 1 : 0, nId, 0, 0, 0);
    }
    m_nCurrentId = nId;
}

void cGgsPlayer::Release()
{
    // The device is closed first, while the entry pointers still lead into the loaded library.
    // References from GetInstance die with the delete; the next GetInstance call makes a new
    // object with zeroed fields.
    GgsCloseDevice();
    delete g_pInstance;
    g_pInstance = nullptr;
    if (g_hLibrary)
        FreeLibrary(g_hLibrary);
    g_hLibrary = nullptr;
    // Cleared so that a wrapper called after the unload does nothing instead of jumping into freed
    // code.
    for (FARPROC& pfn : g_apfnEntry)
        pfn = nullptr;
}
