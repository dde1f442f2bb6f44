// Vox.dll: ogg streams played through DirectSound, refilled by one worker thread per playing stream.
#include <windows.h>
#include <mmsystem.h>
#include <dsound.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "foundation/vox/OggDecoder.h"
#include "foundation/vox/VoxStream.h"

namespace {

// Seconds of audio held in the sound buffer; the worker keeps it topped up.
constexpr DWORD BUFFER_MS = 1000;
// Worker wake-up period.
constexpr DWORD REFILL_MS = 20;

class cLock
{
public:
    explicit cLock(CRITICAL_SECTION& cs) : m_cs(cs) { EnterCriticalSection(&m_cs); }
    ~cLock() { LeaveCriticalSection(&m_cs); }
    cLock(const cLock&) = delete;
    cLock& operator=(const cLock&) = delete;

private:
    CRITICAL_SECTION& m_cs;
};

// 0.0 .. 1.0 to DirectSound's hundredths of a decibel.
LONG VolumeToDirectSound(float fVolume)
{
    if (fVolume <= 0.0001f)
        return DSBVOLUME_MIN;
    double dCentiBel = 2000.0 * std::log10(static_cast<double>(fVolume));
    return static_cast<LONG>(std::clamp<double>(dCentiBel, DSBVOLUME_MIN, DSBVOLUME_MAX));
}

class cVoxStream final : public IVoxStream
{
public:
    cVoxStream() { InitializeCriticalSection(&m_cs); }
    ~cVoxStream() { DeleteCriticalSection(&m_cs); }
    cVoxStream(const cVoxStream&) = delete;
    cVoxStream& operator=(const cVoxStream&) = delete;

    bool Load(const char* szFileName) override;
    void Play() override;
    void Stop() override;
    void Unload() override;
    void SetLoop(int32_t nLoop) override;
    int32_t GetLoop() override;
    void SetVolume(float fVolume) override;
    float GetVolume() override;
    int32_t IsPlaying() override;
    void Destroy() override;
    float GetLength() override;
    float GetPosition() override;
    void Seek(float fSeconds) override;

private:
    bool OpenDevice();
    bool PrepareBuffer();
    void ReleaseBuffer();
    void JoinWorker();
    bool Pump();
    void Write(DWORD dwBytes);
    void FillAudio(BYTE* pDst, DWORD dwBytes, uint64_t qwStreamPos);
    int64_t HeardFrame();
    static DWORD WINAPI WorkerProc(LPVOID lpParam);

    CRITICAL_SECTION m_cs;
    cOggDecoder m_Decoder;
    int32_t m_nLoop = 0;
    float m_fVolume = 1.0f;

    IDirectSound8* m_pDevice = nullptr;
    IDirectSoundBuffer* m_pBuffer = nullptr;
    int m_nBufChannels = 0;
    int m_nBufRate = 0;
    DWORD m_dwBufBytes = 0;
    DWORD m_dwGuard = 0;        // bytes kept free before the play cursor
    HANDLE m_hWorker = nullptr;
    HANDLE m_hQuit = nullptr;

    // Streaming state, shared with the worker under m_cs.
    bool m_bPlaying = false;
    bool m_bFinished = false;   // played to the end with no repeat left
    bool m_bDecoderEnd = false; // nothing more to decode; silence is written
    uint64_t m_qwWritten = 0;   // bytes written since Play
    uint64_t m_qwPlayed = 0;    // bytes the play cursor passed since Play
    uint64_t m_qwEndMark = 0;   // m_qwWritten at the end of the audio
    DWORD m_dwWriteOff = 0;
    DWORD m_dwLastPlay = 0;
    bool m_bDecodedSinceRewind = false;
};

bool cVoxStream::Load(const char* szFileName)
{
    Unload();
    cLock lock(m_cs);
    m_bFinished = false;
    return m_Decoder.Open(szFileName);
}

bool cVoxStream::OpenDevice()
{
    if (m_pDevice)
        return true;
    IDirectSound8* pDevice = nullptr;
    if (FAILED(DirectSoundCreate8(nullptr, &pDevice, nullptr)) || !pDevice)
        return false;   // no sound device: the stream stays silent
    // Music has no window of its own; the desktop window serves as focus window
    // and the buffer plays with global focus.
    if (FAILED(pDevice->SetCooperativeLevel(GetDesktopWindow(), DSSCL_NORMAL))) {
        pDevice->Release();
        return false;
    }
    m_pDevice = pDevice;
    return true;
}

bool cVoxStream::PrepareBuffer()
{
    const int nChannels = m_Decoder.GetChannels();
    const int nRate = m_Decoder.GetRate();
    if (m_pBuffer && m_nBufChannels == nChannels && m_nBufRate == nRate)
        return true;
    ReleaseBuffer();
    const DWORD dwAlign = static_cast<DWORD>(m_Decoder.GetBlockAlign());
    WAVEFORMATEX wfx{};
    wfx.wFormatTag = WAVE_FORMAT_PCM;
    wfx.nChannels = static_cast<WORD>(nChannels);
    wfx.nSamplesPerSec = static_cast<DWORD>(nRate);
    wfx.nBlockAlign = static_cast<WORD>(dwAlign);
    wfx.nAvgBytesPerSec = wfx.nSamplesPerSec * dwAlign;
    wfx.wBitsPerSample = 16;
    DSBUFFERDESC desc{};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DSBCAPS_CTRLVOLUME | DSBCAPS_GETCURRENTPOSITION2 | DSBCAPS_GLOBALFOCUS;
    desc.dwBufferBytes = static_cast<DWORD>(static_cast<uint64_t>(wfx.nAvgBytesPerSec) * BUFFER_MS / 1000) / dwAlign * dwAlign;
    desc.lpwfxFormat = &wfx;
    if (FAILED(m_pDevice->CreateSoundBuffer(&desc, &m_pBuffer, nullptr)) || !m_pBuffer) {
        m_pBuffer = nullptr;
        return false;
    }
    m_nBufChannels = nChannels;
    m_nBufRate = nRate;
    m_dwBufBytes = desc.dwBufferBytes;
    m_dwGuard = (m_dwBufBytes / 8) / dwAlign * dwAlign;
    return true;
}

void cVoxStream::ReleaseBuffer()
{
    if (m_pBuffer) {
        m_pBuffer->Stop();
        m_pBuffer->Release();
    }
    m_pBuffer = nullptr;
    m_nBufChannels = 0;
    m_nBufRate = 0;
    m_dwBufBytes = 0;
}

void cVoxStream::Play()
{
    JoinWorker();   // a worker that ended by itself at the end of the audio
    cLock lock(m_cs);
    if (!m_Decoder.IsOpen() || m_bPlaying)
        return;
    if (m_bFinished || m_Decoder.TellFrame() >= m_Decoder.GetTotalFrames()) {
        if (!m_Decoder.SeekFrame(0))
            return;
    }
    m_bFinished = false;
    if (!OpenDevice() || !PrepareBuffer())
        return;
    m_qwWritten = m_qwPlayed = m_qwEndMark = 0;
    m_dwWriteOff = m_dwLastPlay = 0;
    m_bDecoderEnd = false;
    m_bDecodedSinceRewind = true;
    m_pBuffer->SetCurrentPosition(0);
    Write(m_dwBufBytes - m_dwGuard);
    m_pBuffer->SetVolume(VolumeToDirectSound(m_fVolume));
    if (FAILED(m_pBuffer->Play(0, 0, DSBPLAY_LOOPING))) {
        m_Decoder.SeekFrame(0);
        return;
    }
    m_bPlaying = true;
    m_hQuit = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    m_hWorker = m_hQuit ? CreateThread(nullptr, 0, WorkerProc, this, 0, nullptr) : nullptr;
    if (!m_hWorker) {
        // Without a worker the buffer would repeat its one second forever.
        m_pBuffer->Stop();
        m_bPlaying = false;
        m_Decoder.SeekFrame(0);
    }
}

DWORD WINAPI cVoxStream::WorkerProc(LPVOID lpParam)
{
    auto* pThis = static_cast<cVoxStream*>(lpParam);
    while (WaitForSingleObject(pThis->m_hQuit, REFILL_MS) == WAIT_TIMEOUT) {
        cLock lock(pThis->m_cs);
        if (!pThis->Pump())
            break;
    }
    return 0;
}

void cVoxStream::JoinWorker()
{
    if (m_hWorker) {
        SetEvent(m_hQuit);
        WaitForSingleObject(m_hWorker, INFINITE);
        CloseHandle(m_hWorker);
        m_hWorker = nullptr;
    }
    if (m_hQuit) {
        CloseHandle(m_hQuit);
        m_hQuit = nullptr;
    }
}

// One refill step of the worker: follows the play cursor and writes what it freed.
// False when the audio has been heard to its end.
bool cVoxStream::Pump()
{
    DWORD dwPlay = 0, dwWrite = 0;
    if (FAILED(m_pBuffer->GetCurrentPosition(&dwPlay, &dwWrite)))
        return true;
    m_qwPlayed += (dwPlay + m_dwBufBytes - m_dwLastPlay) % m_dwBufBytes;
    m_dwLastPlay = dwPlay;
    if (m_bDecoderEnd && m_qwPlayed >= m_qwEndMark) {
        m_pBuffer->Stop();
        m_bPlaying = false;
        m_bFinished = true;
        return false;
    }
    if (m_qwPlayed > m_qwWritten) {
        // The worker fell behind by more than the buffer: go on from the cursor.
        m_qwWritten = m_qwPlayed;
        m_dwWriteOff = dwPlay;
    }
    const uint64_t qwAhead = m_qwWritten - m_qwPlayed;
    const uint64_t qwLimit = m_dwBufBytes - m_dwGuard;
    if (qwAhead < qwLimit) {
        const DWORD dwAlign = static_cast<DWORD>(m_Decoder.GetBlockAlign());
        DWORD dwFree = static_cast<DWORD>(qwLimit - qwAhead) / dwAlign * dwAlign;
        if (dwFree > 0)
            Write(dwFree);
    }
    return true;
}

void cVoxStream::Write(DWORD dwBytes)
{
    void* p1 = nullptr;
    void* p2 = nullptr;
    DWORD n1 = 0, n2 = 0;
    HRESULT hr = m_pBuffer->Lock(m_dwWriteOff, dwBytes, &p1, &n1, &p2, &n2, 0);
    if (hr == DSERR_BUFFERLOST) {
        m_pBuffer->Restore();
        hr = m_pBuffer->Lock(m_dwWriteOff, dwBytes, &p1, &n1, &p2, &n2, 0);
    }
    if (FAILED(hr))
        return;
    FillAudio(static_cast<BYTE*>(p1), n1, m_qwWritten);
    if (p2)
        FillAudio(static_cast<BYTE*>(p2), n2, m_qwWritten + n1);
    m_pBuffer->Unlock(p1, n1, p2, n2);
    m_dwWriteOff = (m_dwWriteOff + n1 + n2) % m_dwBufBytes;
    m_qwWritten += n1 + n2;
}

// Decodes into the buffer, starting again at the end while repeats are left;
// after the last frame it writes silence and marks where the audio ended.
void cVoxStream::FillAudio(BYTE* pDst, DWORD dwBytes, uint64_t qwStreamPos)
{
    const DWORD dwAlign = static_cast<DWORD>(m_Decoder.GetBlockAlign());
    DWORD dwDone = 0;
    while (dwDone < dwBytes && !m_bDecoderEnd) {
        long nFrames = m_Decoder.Read(reinterpret_cast<int16_t*>(pDst + dwDone),
                                      static_cast<long>((dwBytes - dwDone) / dwAlign));
        if (nFrames > 0) {
            dwDone += static_cast<DWORD>(nFrames) * dwAlign;
            m_bDecodedSinceRewind = true;
            continue;
        }
        // A pass that decoded nothing would rewind forever.
        bool bRepeat = nFrames == 0 && m_nLoop != 0 && m_bDecodedSinceRewind && m_Decoder.SeekFrame(0);
        if (bRepeat) {
            if (m_nLoop != LOOP_FOREVER && m_nLoop > 0)
                --m_nLoop;
            m_bDecodedSinceRewind = false;
        } else {
            m_bDecoderEnd = true;
            m_qwEndMark = qwStreamPos + dwDone;
        }
    }
    if (dwDone < dwBytes)
        std::memset(pDst + dwDone, 0, dwBytes - dwDone);
}

// The frame being heard: the decoder's frame at the write head minus what is still queued.
int64_t cVoxStream::HeardFrame()
{
    const int64_t llTotal = m_Decoder.GetTotalFrames();
    if (m_bFinished)
        return llTotal;
    if (!m_bPlaying)
        return m_Decoder.TellFrame();
    int64_t llHead = m_bDecoderEnd ? llTotal : m_Decoder.TellFrame();
    uint64_t qwQueued = 0;
    if (m_bDecoderEnd)
        qwQueued = m_qwEndMark > m_qwPlayed ? m_qwEndMark - m_qwPlayed : 0;
    else
        qwQueued = m_qwWritten - m_qwPlayed;
    int64_t llFrame = llHead - static_cast<int64_t>(qwQueued / static_cast<uint64_t>(m_Decoder.GetBlockAlign()));
    if (llFrame < 0 && llTotal > 0)
        llFrame = ((llFrame % llTotal) + llTotal) % llTotal;   // queued audio from before a repeat
    return llFrame;
}

void cVoxStream::Stop()
{
    JoinWorker();
    cLock lock(m_cs);
    if (!m_bPlaying)
        return;
    DWORD dwPlay = 0, dwWrite = 0;
    if (m_pBuffer && SUCCEEDED(m_pBuffer->GetCurrentPosition(&dwPlay, &dwWrite)))
        m_qwPlayed += (dwPlay + m_dwBufBytes - m_dwLastPlay) % m_dwBufBytes;
    if (m_pBuffer)
        m_pBuffer->Stop();
    int64_t llHeard = HeardFrame();
    m_bPlaying = false;
    m_bDecoderEnd = false;
    m_Decoder.SeekFrame(llHeard);
}

void cVoxStream::Unload()
{
    Stop();
    cLock lock(m_cs);
    ReleaseBuffer();
    m_Decoder.Close();
    m_bFinished = false;
}

void cVoxStream::SetLoop(int32_t nLoop)
{
    cLock lock(m_cs);
    m_nLoop = nLoop < 0 ? 0 : nLoop;
}

int32_t cVoxStream::GetLoop()
{
    cLock lock(m_cs);
    return m_nLoop;
}

void cVoxStream::SetVolume(float fVolume)
{
    cLock lock(m_cs);
    if (!(fVolume >= 0.0f))     // also catches NaN
        fVolume = 0.0f;
    m_fVolume = std::min(fVolume, 1.0f);
    if (m_pBuffer)
        m_pBuffer->SetVolume(VolumeToDirectSound(m_fVolume));
}

float cVoxStream::GetVolume()
{
    cLock lock(m_cs);
    return m_fVolume;
}

int32_t cVoxStream::IsPlaying()
{
    cLock lock(m_cs);
    DWORD dwStatus = 0;
    return m_bPlaying && m_pBuffer && SUCCEEDED(m_pBuffer->GetStatus(&dwStatus)) &&
           (dwStatus & DSBSTATUS_PLAYING) ? 1 : 0;
}

void cVoxStream::Destroy()
{
    Unload();
    if (m_pDevice)
        m_pDevice->Release();
    m_pDevice = nullptr;
    delete this;
}

float cVoxStream::GetLength()
{
    cLock lock(m_cs);
    if (!m_Decoder.IsOpen())
        return 0.0f;
    return static_cast<float>(static_cast<double>(m_Decoder.GetTotalFrames()) / m_Decoder.GetRate());
}

float cVoxStream::GetPosition()
{
    cLock lock(m_cs);
    if (!m_Decoder.IsOpen())
        return 0.0f;
    if (m_bPlaying && m_pBuffer) {
        DWORD dwPlay = 0, dwWrite = 0;
        if (SUCCEEDED(m_pBuffer->GetCurrentPosition(&dwPlay, &dwWrite))) {
            m_qwPlayed += (dwPlay + m_dwBufBytes - m_dwLastPlay) % m_dwBufBytes;
            m_dwLastPlay = dwPlay;
        }
    }
    return static_cast<float>(static_cast<double>(HeardFrame()) / m_Decoder.GetRate());
}

void cVoxStream::Seek(float fSeconds)
{
    bool bWasPlaying = false;
    {
        cLock lock(m_cs);
        bWasPlaying = m_bPlaying;
    }
    Stop();
    {
        cLock lock(m_cs);
        if (!m_Decoder.IsOpen())
            return;
        double dSeconds = fSeconds > 0.0f ? fSeconds : 0.0;   // NaN and negatives go to the start
        m_Decoder.SeekFrame(static_cast<int64_t>(dSeconds * m_Decoder.GetRate()));
        m_bFinished = false;
    }
    if (bWasPlaying)
        Play();
}

}  // namespace

extern "C" __declspec(dllexport) IVoxStream* CreateVox()
{
    return new (std::nothrow) cVoxStream();
}
