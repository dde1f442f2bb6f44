// Test helpers for music: ogg tones encoded on the spot, a small MIDI file, Vox.dll, and a MIDI stream that accepts everything.
#pragma once

#include <windows.h>
#include <mmsystem.h>
#include <dsound.h>

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "foundation/MidiStream.h"
#include "foundation/vox/VoxStream.h"
#include "test_support/TestFiles.h"

// An ogg file of a sine tone: nFrames frames at nRate Hz on nChannels channels.
inline std::string EncodeToneOgg(int nRate, int nChannels, long nFrames, double dFreq = 440.0)
{
    std::string strOut;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, nChannels, nRate, 0.1f) != 0) {
        vorbis_info_clear(&vi);
        return strOut;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 20240601);
    ogg_page og;
    ogg_packet op;
    auto appendPage = [&] {
        strOut.append(reinterpret_cast<const char*>(og.header), og.header_len);
        strOut.append(reinterpret_cast<const char*>(og.body), og.body_len);
    };
    ogg_packet aHeader[3];
    vorbis_analysis_headerout(&vd, &vc, &aHeader[0], &aHeader[1], &aHeader[2]);
    for (ogg_packet& header : aHeader)
        ogg_stream_packetin(&os, &header);
    while (ogg_stream_flush(&os, &og))
        appendPage();
    auto drain = [&] {
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og))
                    appendPage();
            }
        }
    };
    const long CHUNK = 1024;
    for (long nPos = 0; nPos < nFrames; nPos += CHUNK) {
        long n = nFrames - nPos < CHUNK ? nFrames - nPos : CHUNK;
        float** ppBuf = vorbis_analysis_buffer(&vd, static_cast<int>(n));
        for (long i = 0; i < n; ++i) {
            float f = static_cast<float>(0.3 * std::sin(2.0 * 3.14159265358979 * dFreq * (nPos + i) / nRate));
            for (int c = 0; c < nChannels; ++c)
                ppBuf[c][i] = f;
        }
        vorbis_analysis_wrote(&vd, static_cast<int>(n));
        drain();
    }
    vorbis_analysis_wrote(&vd, 0);
    drain();
    while (ogg_stream_flush(&os, &og))
        appendPage();
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return strOut;
}

// A format-0 MIDI file: one note, then the end of the track.
inline std::string MakeSmallMidi()
{
    static const unsigned char abFile[] = {
        'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96,
        'M', 'T', 'r', 'k', 0, 0, 0, 12,
        0x00, 0x90, 0x3C, 0x40,
        0x60, 0x80, 0x3C, 0x40,
        0x00, 0xFF, 0x2F, 0x00,
    };
    return std::string(reinterpret_cast<const char*>(abFile), sizeof(abFile));
}

// Vox.dll from the test's own folder, unloaded at the end.
class VoxLibrary
{
public:
    VoxLibrary()
    {
        m_hLibrary = LoadLibraryA("Vox.dll");
        FARPROC pfn = m_hLibrary ? GetProcAddress(m_hLibrary, "CreateVox") : nullptr;
        m_pfnCreate = reinterpret_cast<VOX_CREATE_PROC>(reinterpret_cast<void*>(pfn));
    }
    ~VoxLibrary()
    {
        if (m_hLibrary)
            FreeLibrary(m_hLibrary);
    }
    VoxLibrary(const VoxLibrary&) = delete;
    VoxLibrary& operator=(const VoxLibrary&) = delete;

    bool IsLoaded() const { return m_pfnCreate != nullptr; }
    IVoxStream* Create() const { return m_pfnCreate ? m_pfnCreate() : nullptr; }

private:
    HMODULE m_hLibrary = nullptr;
    VOX_CREATE_PROC m_pfnCreate = nullptr;
};

// A MIDI stream that opens and accepts every call, installed for its lifetime
// (machines without a MIDI device cannot open a real one). Declare it before
// anything that holds players: they keep the interface they opened with.
class AcceptingMidiStream : public cMidiStreamApi
{
public:
    AcceptingMidiStream() { m_pOld = SetMidiStreamApi(this); }
    ~AcceptingMidiStream() override { SetMidiStreamApi(m_pOld); }
    AcceptingMidiStream(const AcceptingMidiStream&) = delete;
    AcceptingMidiStream& operator=(const AcceptingMidiStream&) = delete;

    MMRESULT Open(HMIDISTRM* lphStream, UINT*, DWORD, DWORD_PTR, DWORD_PTR, DWORD) override
    {
        *lphStream = reinterpret_cast<HMIDISTRM>(static_cast<intptr_t>(0x5150));
        ++m_nOpened;
        return MMSYSERR_NOERROR;
    }
    MMRESULT Property(HMIDISTRM, LPBYTE, DWORD) override { return MMSYSERR_NOERROR; }
    MMRESULT Prepare(HMIDISTRM, MIDIHDR*) override { return MMSYSERR_NOERROR; }
    MMRESULT Out(HMIDISTRM, MIDIHDR*) override { return MMSYSERR_NOERROR; }
    MMRESULT Restart(HMIDISTRM) override { ++m_nRestarts; return MMSYSERR_NOERROR; }
    MMRESULT Stop(HMIDISTRM) override { ++m_nStops; return MMSYSERR_NOERROR; }
    MMRESULT Pause(HMIDISTRM) override { ++m_nPauses; return MMSYSERR_NOERROR; }
    MMRESULT Reset(HMIDISTRM) override { return MMSYSERR_NOERROR; }
    MMRESULT Unprepare(HMIDISTRM, MIDIHDR*) override { return MMSYSERR_NOERROR; }
    MMRESULT Close(HMIDISTRM) override { return MMSYSERR_NOERROR; }

    int m_nOpened = 0;
    int m_nRestarts = 0;
    int m_nStops = 0;
    int m_nPauses = 0;

private:
    cMidiStreamApi* m_pOld = nullptr;
};

// True when DirectSound can open a device here.
inline bool HasSoundDevice()
{
    IDirectSound8* pDevice = nullptr;
    if (FAILED(DirectSoundCreate8(nullptr, &pDevice, nullptr)) || !pDevice)
        return false;
    pDevice->Release();
    return true;
}
