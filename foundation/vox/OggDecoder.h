// Ogg Vorbis decoding from a file read whole into memory: 16-bit interleaved frames, seeking by frame.
#pragma once

#include <vorbis/vorbisfile.h>

#include <cstdint>
#include <vector>

class cOggDecoder
{
public:
    cOggDecoder() = default;
    ~cOggDecoder();
    cOggDecoder(const cOggDecoder&) = delete;
    cOggDecoder& operator=(const cOggDecoder&) = delete;

    // Reads the file and checks that its first audio decodes; false leaves the decoder closed.
    bool Open(const char* szFileName);
    void Close();
    bool IsOpen() const { return m_bOpen; }

    int GetChannels() const { return m_nChannels; }
    int GetRate() const { return m_nRate; }
    int64_t GetTotalFrames() const { return m_llTotal; }
    int GetBlockAlign() const { return m_nChannels * 2; }

    // Decodes up to nFrames frames; the frame count, 0 at the end of the audio,
    // or -1 when the rest of the stream cannot be decoded.
    long Read(int16_t* pOut, long nFrames);
    // Moves to a frame (clamped into the file); false when the stream refuses.
    bool SeekFrame(int64_t llFrame);
    // The next frame Read will return.
    int64_t TellFrame();

    // Largest file accepted; bigger files are refused rather than read.
    static constexpr uint64_t MAX_FILE_BYTES = 256u * 1024u * 1024u;

private:
    static size_t ReadProc(void* pDst, size_t nSize, size_t nCount, void* pSource);
    static int SeekProc(void* pSource, ogg_int64_t llOffset, int nWhence);
    static long TellProc(void* pSource);

    bool ReadWholeFile(const char* szFileName);
    bool CheckStream();

    std::vector<unsigned char> m_vData;
    size_t m_nPos = 0;
    OggVorbis_File m_vf{};
    bool m_bOpen = false;
    int m_nChannels = 0;
    int m_nRate = 0;
    int64_t m_llTotal = 0;
};
