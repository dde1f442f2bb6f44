// Sound effects: the DirectSound device, PCM wave loading and the sound-effect entries with their buffer rings.
#include "game/core/Sound.h"

#include <mmreg.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>

#include "foundation/Log.h"
#include "foundation/WorkAhead.h"

// Opens DirectSound, loads PCM wave files and plays them as sound effects. Each entry holds a ring
// of buffers over the same samples, so a sound can overlap itself. DS_BeginInit does the opening
// and loading on a worker, and DS_EndInit or ReleaseAllSoundData waits for it. PlaySoundEffect
// sends a message to the window, for which OnPlaySoundRequest plays the entry, while
// PlaySoundEntry plays on the calling thread. The Device record is shared by all of this: while
// its lpDS is null, creating buffers succeeds without making any and cSoundData::Play does
// nothing.
static_assert(sizeof(WAVEFORMATEX) == 18, "WAVEFORMATEX is stored packed");

// Hundredths of a decibel, as DirectSound takes them, with 0 as full volume. A step out of range
// is clamped in SoundVolumeLevel: step -1 gives -10000 and step 99 gives 0.
const int32_t SOUND_VOLUME_LEVELS[SOUND_VOLUME_STEPS] = {
    -10000, -3000, -2000, -1300, -800, -500, -300, -150, -80, -30, 0,
};

int32_t SoundVolumeLevel(int nStep)
{
    return SOUND_VOLUME_LEVELS[std::clamp(nStep, 0, SOUND_VOLUME_STEPS - 1)];
}

namespace {

// The process-wide sound device.
struct SOUND_DEVICE {
    LPDIRECTSOUND lpDS = nullptr;
    LPDIRECTSOUNDBUFFER lpPrimary = nullptr;
    HWND hWnd = nullptr;
    // Borrowed from the caller: the tables must stay alive until ReleaseAllSoundData has run.
    SOUND_TABLE* lpSounds = nullptr;
    const SOUND_DESC_TABLE* lpDescs = nullptr;
};
SOUND_DEVICE Device;

// DS_Init and the sounds begun on a worker thread (DS_BeginInit): its
// result and the report lines it held back.
cWorkAhead InitAhead;
bool bInitAheadResult = false;
std::string strInitAheadLines;

// Waits for the worker; its report lines are written, or dropped.
bool WaitForInitAhead(bool bWriteLines)
{
    if (!InitAhead.Wait())
        return false;
    if (bWriteLines)
        ReportHeldLines(strInitAheadLines);
    strInitAheadLines.clear();
    return bInitAheadResult;
}

// Plays come from the game-loop thread and the window thread; one lock keeps a
// buffer's stop-rewind-play and the ring step together.
std::mutex SoundLock;

void ReleaseDevice()
{
    // The primary buffer belongs to the device object and goes first; the null pointers make a
    // second call do nothing.
    if (Device.lpPrimary) {
        Device.lpPrimary->Release();
        Device.lpPrimary = nullptr;
    }
    if (Device.lpDS) {
        Device.lpDS->Release();
        Device.lpDS = nullptr;
    }
}

BOOL CALLBACK CountDevice(LPGUID, LPCSTR, LPCSTR, LPVOID lpContext)
{
    ++*static_cast<int*>(lpContext);
    return TRUE;
}

// True when the system offers no sound output device at all.
bool NoSoundDevice(HRESULT hr)
{
    if (hr == DSERR_NODRIVER)
        return true;
    int nCount = 0;
    return SUCCEEDED(DirectSoundEnumerateA(CountDevice, &nCount)) && nCount == 0;
}

uint64_t FileSize(const char* szFileName)
{
    WIN32_FILE_ATTRIBUTE_DATA fad;
    // An unreadable size counts as 0, so ReadWave refuses every wave whose data chunk is not
    // empty.
    if (!GetFileAttributesExA(szFileName, GetFileExInfoStandard, &fad))
        return 0;
    return (uint64_t(fad.nFileSizeHigh) << 32) | fad.nFileSizeLow;
}

// A PCM format the device can take: something to play in every field.
bool IsUsablePcm(const WAVEFORMATEX& wfx)
{
    return wfx.nChannels && wfx.nSamplesPerSec && wfx.wBitsPerSample && wfx.nBlockAlign;
}

bool ReadWave(HMMIO hmmio, const char* szFileName, WAVE_DATA* lpWave)
{
    MMCKINFO ckRiff = {};
    ckRiff.fccType = mmioFOURCC('W', 'A', 'V', 'E');
    if (mmioDescend(hmmio, &ckRiff, nullptr, MMIO_FINDRIFF) != MMSYSERR_NOERROR) {
        ReportAndEC("%s の読み込みに失敗しました…\n不正なファイルです。", szFileName);
        return false;
    }
    MMCKINFO ck = {};
    ck.ckid = mmioFOURCC('f', 'm', 't', ' ');
    if (mmioDescend(hmmio, &ck, &ckRiff, MMIO_FINDCHUNK) != MMSYSERR_NOERROR)
        return false;
    // A PCM format is 16 bytes (18 with its extra-size field); the tag is looked at first so
    // that a compressed file is named as such whatever the size of its format.
    WAVEFORMATEX wfx = {};
    // At most 18 bytes are read. A 16-byte format leaves cbSize at the zero it was initialised
    // with.
    const LONG nWant = LONG(std::min<DWORD>(ck.cksize, sizeof(WAVEFORMATEX)));
    const bool bRead = mmioRead(hmmio, reinterpret_cast<HPSTR>(&wfx), nWant) == nWant;
    // WAVE_FORMAT_EXTENSIBLE passes this test only to be refused by the next one, whose message
    // speaks of an unsupported format.
    if (bRead && nWant >= 2 && wfx.wFormatTag != WAVE_FORMAT_PCM && wfx.wFormatTag != WAVE_FORMAT_EXTENSIBLE) {
        ReportAndEC("%s の読み込みに失敗しました…\nPCM形式以外の形式です。\n本ソフトではPCM形式のみ再生できます。",
                    szFileName);
        return false;
    }
    if (!bRead || ck.cksize >= 19 || ck.cksize < 16 || wfx.wFormatTag != WAVE_FORMAT_PCM || !IsUsablePcm(wfx)) {
        ReportAndEC("%s の読み込みに失敗しました…\n対応していない形式か、不正なwavファイルです。\n"
                    "本ソフトではPCM形式のみ再生できます。",
                    szFileName);
        return false;
    }
    wfx.cbSize = 0;
    // The search for the data chunk runs forward from the end of the format chunk, so the format
    // has to come first in the file.
    if (mmioAscend(hmmio, &ck, 0) != MMSYSERR_NOERROR)
        return false;
    ck.ckid = mmioFOURCC('d', 'a', 't', 'a');
    if (mmioDescend(hmmio, &ck, &ckRiff, MMIO_FINDCHUNK) != MMSYSERR_NOERROR)
        return false;
    // A length past the end of the file can never be read: refuse it before allocating.
    if (ck.cksize > FileSize(szFileName) || ck.cksize > 0x7FFFFFFF)
        return false;
    try {
        lpWave->vSamples.assign(ck.cksize, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (ck.cksize && mmioRead(hmmio, reinterpret_cast<HPSTR>(lpWave->vSamples.data()), LONG(ck.cksize)) !=
                         LONG(ck.cksize)) {
        FreeWaveData(lpWave);
        return false;
    }
    lpWave->wfx = wfx;
    lpWave->dwSize = ck.cksize;
    return true;
}

} // namespace

bool DS_Init(HWND hWnd, DWORD dwSamplesPerSec, WORD wBitsPerSample, WORD nChannels)
{
    if (Device.lpDS)
        return true;
    HRESULT hr = DirectSoundCreate(nullptr, &Device.lpDS, nullptr);
    // True can also mean that there is no sound hardware: lpDS then stays null, and DS_IsReady
    // tells the two cases apart.
    if (FAILED(hr)) {
        Device.lpDS = nullptr;
        ECWriteLine("DIRECTSOUNDCREATE_ERR!");
        // A machine without any sound output still plays the game, silently.
        return NoSoundDevice(hr);
    }
    // The priority level is what allows SetFormat on the primary buffer below.
    if (FAILED(Device.lpDS->SetCooperativeLevel(hWnd, DSSCL_PRIORITY))) {
        ECWriteLine("SETCOOPERATIVELEVEL_ERR!");
        ReleaseDevice();
        return false;
    }
    DSBUFFERDESC desc = {};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN;
    if (FAILED(Device.lpDS->CreateSoundBuffer(&desc, &Device.lpPrimary, nullptr))) {
        Device.lpPrimary = nullptr;
        ECWriteLine("CREATESOUNDBUFFER_ERR!");
        ReleaseDevice();
        return false;
    }
    WAVEFORMATEX wfx = {};
    wfx.wFormatTag = WAVE_FORMAT_PCM;
    wfx.nChannels = nChannels;
    wfx.nSamplesPerSec = dwSamplesPerSec;
    wfx.wBitsPerSample = wBitsPerSample;
    wfx.nBlockAlign = WORD(nChannels * wBitsPerSample / 8);
    wfx.nAvgBytesPerSec = dwSamplesPerSec * wfx.nBlockAlign;
    Device.lpPrimary->SetFormat(&wfx);
    Device.hWnd = hWnd;
    Device.lpSounds = nullptr;
    Device.lpDescs = nullptr;
    return true;
}

void DS_BeginInit(HWND hWnd, DWORD dwSamplesPerSec, WORD wBitsPerSample, WORD nChannels, SOUND_TABLE* lpSounds,
                  const SOUND_DESC_TABLE* lpDescs, int32_t nVolume)
{
    // The arguments are copied into the worker, but the tables are only pointed at and must
    // outlive it. The result and the held lines may be read only after the wait.
    InitAhead.Start([=] {
        cReportHold hold;
        bInitAheadResult = DS_Init(hWnd, dwSamplesPerSec, wBitsPerSample, nChannels);
        // A silent machine also gets here: CreateAllSoundData then records the tables and leaves
        // the entries without buffers.
        if (bInitAheadResult && lpSounds && lpDescs)
            CreateAllSoundData(lpSounds, lpDescs, nVolume);
        strInitAheadLines = hold.Lines();
    });
}

bool DS_EndInit()
{
    return WaitForInitAhead(true);
}

bool DS_IsReady()
{
    return Device.lpDS != nullptr;
}

bool LoadWaveFile(const char* szFileName, WAVE_DATA* lpWave)
{
    // Read aside: a refused file leaves the caller's wave as it was.
    WAVE_DATA wave;
    HMMIO hmmio = mmioOpenA(const_cast<LPSTR>(szFileName), nullptr, MMIO_READ | MMIO_ALLOCBUF);
    if (!hmmio)
        return false;
    const bool bRead = ReadWave(hmmio, szFileName, &wave);
    mmioClose(hmmio, 0);
    if (bRead)
        std::swap(*lpWave, wave);
    return bRead;
}

void FreeWaveData(WAVE_DATA* lpWave)
{
    std::vector<uint8_t>().swap(lpWave->vSamples);
    lpWave->dwSize = 0;
}

bool DS_CreateBufferFromWave(LPDIRECTSOUNDBUFFER* lplpBuffer, const char* szFileName)
{
    *lplpBuffer = nullptr;
    if (!Device.lpDS)
        return true;
    WAVE_DATA wave;
    if (!LoadWaveFile(szFileName, &wave)) {
        ECSP("%s読み込み失敗！", szFileName);
        return false;
    }
    DSBUFFERDESC desc = {};
    desc.dwSize = sizeof(desc);
    // Volume, pan and frequency can be changed later only on a buffer created with these control
    // flags; cSoundData::SetVolume depends on the first.
    desc.dwFlags = DSBCAPS_STATIC | DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN | DSBCAPS_CTRLFREQUENCY |
                   DSBCAPS_GETCURRENTPOSITION2;
    desc.dwBufferBytes = wave.dwSize;
    desc.lpwfxFormat = &wave.wfx;
    if (FAILED(Device.lpDS->CreateSoundBuffer(&desc, lplpBuffer, nullptr))) {
        *lplpBuffer = nullptr;
        ECSP("%s生成失敗！", szFileName);
        return false;
    }
    void* lpPart1 = nullptr;
    void* lpPart2 = nullptr;
    DWORD dwPart1 = 0;
    DWORD dwPart2 = 0;
    // The whole buffer is locked from its start, so the samples go into the first part alone; the
    // copy is bounded by both sizes.
    if (SUCCEEDED((*lplpBuffer)->Lock(0, 0, &lpPart1, &dwPart1, &lpPart2, &dwPart2, DSBLOCK_ENTIREBUFFER))) {
        memcpy(lpPart1, wave.vSamples.data(), std::min<DWORD>(dwPart1, wave.dwSize));
        (*lplpBuffer)->Unlock(lpPart1, dwPart1, lpPart2, dwPart2);
    }
    FreeWaveData(&wave);
    return true;
}

bool DS_DuplicateBuffer(LPDIRECTSOUNDBUFFER* lplpBuffer, LPDIRECTSOUNDBUFFER lpSource)
{
    *lplpBuffer = nullptr;
    if (!Device.lpDS)
        return true;
    // The duplicate shares the samples of lpSource but has its own play position, which is what
    // lets a ring overlap.
    if (!lpSource || FAILED(Device.lpDS->DuplicateSoundBuffer(lpSource, lplpBuffer))) {
        *lplpBuffer = nullptr;
        return false;
    }
    return true;
}

bool cSoundData::Create(const char* szFileName, int nRingSize, int32_t nVolume)
{
    m_szName.clear();
    // This drops the pointers without releasing them, so an entry that still holds buffers must go
    // through ReleaseSoundData first.
    m_vBuffers.clear();
    m_nCount = 0;
    m_nNext = 0;
    if (!Device.lpDS)
        return true;
    try {
        m_vBuffers.assign(size_t(std::max(nRingSize, 1)), nullptr);
    } catch (const std::exception&) {
        ECSP("%sのメモリ確保失敗！", szFileName);
        return false;
    }
    if (!DS_CreateBufferFromWave(&m_vBuffers[0], szFileName)) {
        m_vBuffers.clear();
        return false;
    }
    for (size_t i = 1; i < m_vBuffers.size(); ++i) {
        if (!DS_DuplicateBuffer(&m_vBuffers[i], m_vBuffers[0])) {
            ECSP("%sのメモリ共用バッファの生成失敗！", szFileName);
            // Nothing half-made stays behind: the entry is left without buffers.
            m_nCount = int(i);
            ReleaseSoundData(this);
            return false;
        }
    }
    // The count must be set before the volumes, because SetVolume refuses an index at or above
    // m_nCount. Volume 0 needs no call: a new buffer already plays at full volume.
    m_nCount = int(m_vBuffers.size());
    m_szName = szFileName;
    if (nVolume != 0) {
        for (int i = 0; i < m_nCount; ++i)
            SetVolume(i, nVolume, 0);
    }
    return true;
}

void cSoundData::Play(DWORD dwFlags)
{
    std::lock_guard<std::mutex> hold(SoundLock);
    if (!Device.lpDS || m_nCount <= 0 || size_t(m_nCount) > m_vBuffers.size())
        return;
    if (m_nNext < 0 || m_nNext >= m_nCount)
        m_nNext = 0;
    LPDIRECTSOUNDBUFFER lpBuffer = m_vBuffers[size_t(m_nNext)];
    if (!lpBuffer)
        return;
    // The buffer may still be sounding from an earlier round, and Play alone would not restart it.
    // With a ring of 3 the fourth play cuts off the first.
    lpBuffer->Stop();
    lpBuffer->SetCurrentPosition(0);
    lpBuffer->Play(0, 0, dwFlags);
    m_nNext = (m_nNext + 1) % m_nCount;
}

int32_t cSoundData::GetVolume(int nBuffer) const
{
    if (!Device.lpDS || nBuffer < 0 || nBuffer >= m_nCount || size_t(nBuffer) >= m_vBuffers.size() ||
        !m_vBuffers[size_t(nBuffer)])
        return 0;
    LONG lVolume = 0;
    if (FAILED(m_vBuffers[size_t(nBuffer)]->GetVolume(&lVolume)))
        return 0;
    return lVolume;
}

int32_t cSoundData::SetVolume(int nBuffer, int32_t nVolume, int bRelative)
{
    if (!Device.lpDS || nBuffer < 0 || nBuffer >= m_nCount || size_t(nBuffer) >= m_vBuffers.size() ||
        !m_vBuffers[size_t(nBuffer)])
        return 0;
    // The sum is made in 64 bits so that a large relative step cannot overflow before the clamp.
    // At -500, a relative -300 sets and returns -800.
    int64_t nSet = nVolume;
    if (bRelative)
        nSet += GetVolume(nBuffer);
    nSet = std::clamp<int64_t>(nSet, DS_VOLUME_MIN, DS_VOLUME_MAX);
    m_vBuffers[size_t(nBuffer)]->SetVolume(LONG(nSet));
    return int32_t(nSet);
}

int CreateAllSoundData(SOUND_TABLE* lpSounds, const SOUND_DESC_TABLE* lpDescs, int32_t nVolume)
{
    Device.lpSounds = lpSounds;
    Device.lpDescs = lpDescs;
    if (!lpSounds || !lpDescs)
        return 1;
    // With 100 entries and 80 descriptions only the first 80 are filled. Entries that already hold
    // buffers are skipped, so a repeated call tries just the empty ones.
    const size_t nCount = std::min(lpSounds->size(), lpDescs->size());
    for (size_t i = 0; i < nCount; ++i) {
        cSoundData& entry = (*lpSounds)[i];
        if (!entry.m_vBuffers.empty())
            continue;
        const SOUND_DESC& desc = (*lpDescs)[i];
        // A nonzero nVolume replaces each description's own volume. The result is not looked at,
        // so one bad file leaves only that entry silent.
        entry.Create(desc.szFileName, desc.nRingSize, nVolume != 0 ? nVolume : desc.nVolume);
    }
    return 1;
}

void ReleaseSoundData(cSoundData* lpEntry)
{
    if (!lpEntry || lpEntry->m_vBuffers.empty())
        return;
    std::vector<LPDIRECTSOUNDBUFFER>& vBuffers = lpEntry->m_vBuffers;
    // Duplicates first: they share the samples of buffer 0.
    for (size_t i = vBuffers.size(); i-- > 1;) {
        if (vBuffers[i])
            vBuffers[i]->Release();
    }
    if (vBuffers[0])
        vBuffers[0]->Release();
    vBuffers.clear();
    lpEntry->m_nCount = 0;
    lpEntry->m_nNext = 0;
}

void ReleaseAllSoundData()
{
    // The worker may still be filling the entries, so it is waited for before the lock is taken.
    // Buffers are then released before the device that made them, and the tables are forgotten
    // last so that later plays find nothing.
    WaitForInitAhead(false);
    std::lock_guard<std::mutex> hold(SoundLock);
    if (Device.lpSounds) {
        for (cSoundData& entry : *Device.lpSounds)
            ReleaseSoundData(&entry);
    }
    ReleaseDevice();
    Device.lpSounds = nullptr;
    Device.lpDescs = nullptr;
    Device.hWnd = nullptr;
}

SOUND_TABLE* GetSoundTable()
{
    return Device.lpSounds;
}

void SetSoundTableVolume(int32_t nVolume)
{
    if (!Device.lpSounds)
        return;
    for (cSoundData& sound : *Device.lpSounds)
        for (size_t i = 0; i < sound.m_vBuffers.size(); ++i)
            sound.SetVolume(static_cast<int>(i), nVolume, 0);
}

namespace {
// When set, it takes over every play request made through PlaySoundEffect and PlaySoundEntry; its
// second argument is 0 for the first and 1 for the second.
SOUND_EFFECT_PLAYER pfnSoundPlayer = nullptr;
} // namespace

SOUND_EFFECT_PLAYER SetSoundEffectPlayer(SOUND_EFFECT_PLAYER pfnPlayer)
{
    SOUND_EFFECT_PLAYER pfnOld = pfnSoundPlayer;
    pfnSoundPlayer = pfnPlayer;
    return pfnOld;
}

void PlaySoundEffect(int nSound)
{
    if (pfnSoundPlayer) {
        pfnSoundPlayer(nSound, 0);
        return;
    }
    if (!Device.lpDS || !Device.hWnd)
        return;
    // SendMessage returns only after the window procedure has handled the request, so the caller
    // waits for the window's thread.
    SendMessageA(Device.hWnd, MSG_PLAY_SOUND, WPARAM(nSound), 0);
}

void PlaySoundEntry(int nSound)
{
    if (pfnSoundPlayer) {
        pfnSoundPlayer(nSound, 1);
        return;
    }
    SOUND_TABLE* lpSounds = Device.lpSounds;
    if (!lpSounds || nSound < 0 || size_t(nSound) >= lpSounds->size())
        return;
    (*lpSounds)[size_t(nSound)].Play(0);
}

void OnPlaySoundRequest(WPARAM wParam)
{
    SOUND_TABLE* lpSounds = Device.lpSounds;
    // A negative number sent by PlaySoundEffect arrives as a huge unsigned WPARAM and fails the
    // size test.
    if (!lpSounds || wParam >= lpSounds->size())
        return;
    (*lpSounds)[wParam].Play(0);
}

void PlayCursorSound(const uint16_t* lpwDirBits, int nWhich, int nSound)
{
    if (!lpwDirBits)
        return;
    // Bit 1 of nWhich watches direction bits 1 and 2, bit 2 watches 4 and 8. With nWhich 3 and
    // direction bits 1 and 4 both set, the sound is played twice.
    if ((nWhich & 1) && (*lpwDirBits & (1 | 2)))
        PlaySoundEntry(nSound);
    if ((nWhich & 2) && (*lpwDirBits & (4 | 8)))
        PlaySoundEntry(nSound);
}
