// Binding to Vox.dll: the stream operations the music manager needs.
#include "foundation/OggBinding.h"

#include <new>

#include "foundation/MessageBox.h"

// Plays ogg music through a library loaded at run time, with one stream object per channel. Init
// must succeed before Create can make any streams, and Play, SetVolume and Resume then reach them
// through GetStream, which answers nullptr for a channel out of range. m_nCurrent names the one
// stream that Stop acts on, or is -1. The streams come from the library's own code, so Release
// destroys them before it unloads the library.
cOggPlayer::~cOggPlayer()
{
    Release();
}

int cOggPlayer::Init()
{
    // A repeated call must not load again: Release calls FreeLibrary once, which balances a single
    // LoadLibraryA.
    if (m_pfnCreate)
        return 1;
    m_hLibrary = LoadLibraryA(m_strLibrary.c_str());
    FARPROC pfn = m_hLibrary ? GetProcAddress(m_hLibrary, "CreateVox") : nullptr;
    if (!pfn) {
        if (m_hLibrary)
            FreeLibrary(m_hLibrary);
        m_hLibrary = nullptr;
        ErrorBox("oggの初期化に失敗！");
        return 0;
    }
    m_pfnCreate = reinterpret_cast<VOX_CREATE_PROC>(reinterpret_cast<void*>(pfn));
    return 1;
}

int cOggPlayer::Create(int nCount)
{
    // Streams of an earlier set-up would otherwise go on playing unreachable.
    DestroyStreams();
    if (!m_pfnCreate || nCount < 0)
        return 0;
    // The trailing () nulls every slot, so after a failure part way DestroyStreams skips those
    // never filled. A count of 0 still gets one slot, but with m_nCount 0 no channel is valid.
    m_ppStream = new (std::nothrow) IVoxStream*[nCount > 0 ? nCount : 1]();
    if (!m_ppStream) {
        NotifyOutOfMemory();
        return 0;
    }
    m_nCount = nCount;
    for (int i = 0; i < nCount; ++i) {
        m_ppStream[i] = m_pfnCreate();
        if (!m_ppStream[i]) {
            NotifyOutOfMemory();
            return 0;
        }
    }
    return 1;
}

IVoxStream* cOggPlayer::GetStream(int nChannel) const
{
    if (!m_ppStream || nChannel < 0 || nChannel >= m_nCount)
        return nullptr;
    return m_ppStream[nChannel];
}

int cOggPlayer::Play(int nChannel, const OGG_ENTRY* pEntry, int bLoop, int nVolume)
{
    if (!pEntry || pEntry->szFile[0] == '\0')
        return 0;
    IVoxStream* pStream = GetStream(nChannel);
    if (!pStream)
        return 0;
    // This stops the current stream whatever its channel, and sets m_nCurrent to -1, so a failed
    // load below leaves no channel current.
    Stop();
    pStream->Unload();
    if (!pStream->Load(pEntry->szFile))
        return 0;
    // Every piece sets its own volume, so a quiet piece does not leave the next one quiet.
    if (nVolume < 0)
        nVolume = 0;
    if (nVolume > 100)
        nVolume = 100;
    // The stream takes a fraction: 80 becomes 0.8.
    pStream->SetVolume(nVolume * 0.01f);
    pStream->SetLoop(bLoop ? IVoxStream::LOOP_FOREVER : 0);
    pStream->Play();
    m_nCurrent = nChannel;
    return 1;
}

void cOggPlayer::Stop()
{
    // With nothing started m_nCurrent is -1, for which GetStream gives nullptr.
    if (IVoxStream* pStream = GetStream(m_nCurrent))
        pStream->Stop();
    m_nCurrent = -1;
}

void cOggPlayer::SetVolume(int nChannel, float fLevel)
{
    if (IVoxStream* pStream = GetStream(nChannel))
        pStream->SetVolume(fLevel);
}

void cOggPlayer::Resume(int nChannel, int nMode, int bLoop)
{
    IVoxStream* pStream = GetStream(nChannel);
    // A channel that is already current goes on untouched, keeping its position and loop setting.
    if (!pStream || nChannel == m_nCurrent)
        return;
    Stop();
    pStream->SetLoop(bLoop ? IVoxStream::LOOP_FOREVER : 0);
    if (nMode == 0) {
        pStream->Seek(0.0f);
        pStream->Play();
    } else if (nMode == 1) {
        pStream->Play();
    }
    m_nCurrent = nChannel;
}

void cOggPlayer::DestroyStreams()
{
    if (m_ppStream) {
        for (int i = 0; i < m_nCount; ++i) {
            if (m_ppStream[i])
                m_ppStream[i]->Destroy();
        }
        delete[] m_ppStream;
    }
    m_ppStream = nullptr;
    m_nCount = 0;
    m_nCurrent = -1;
}

void cOggPlayer::Release()
{
    DestroyStreams();
    if (m_hLibrary)
        FreeLibrary(m_hLibrary);
    m_hLibrary = nullptr;
    m_pfnCreate = nullptr;
}
