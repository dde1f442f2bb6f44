// Test helpers: hand-built RIFF wave files.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

// A chunk: its four-character id, little-endian length, body and a pad byte for odd lengths.
inline std::string RiffChunk(const char* szId, const std::string& body)
{
    std::string s(szId, 4);
    const uint32_t n = uint32_t(body.size());
    s.append(reinterpret_cast<const char*>(&n), 4);
    s += body;
    if (body.size() % 2)
        s += '\0';
    return s;
}

// A "fmt " body: tag, channels, rate, block align and bits, with nExtra more bytes
// (an 18-byte PCM format has nExtra 2: its zero extra-size field).
inline std::string WaveFormat(uint16_t wTag, uint16_t nChannels, uint32_t nRate, uint16_t wBits, size_t nExtra = 0)
{
    const uint16_t nAlign = uint16_t(nChannels * wBits / 8);
    const uint32_t nBytesPerSec = nRate * nAlign;
    std::string s;
    s.append(reinterpret_cast<const char*>(&wTag), 2);
    s.append(reinterpret_cast<const char*>(&nChannels), 2);
    s.append(reinterpret_cast<const char*>(&nRate), 4);
    s.append(reinterpret_cast<const char*>(&nBytesPerSec), 4);
    s.append(reinterpret_cast<const char*>(&nAlign), 2);
    s.append(reinterpret_cast<const char*>(&wBits), 2);
    s.append(nExtra, '\0');
    return s;
}

// RIFF "WAVE" around the given chunks.
inline std::string RiffWave(const std::string& chunks)
{
    return RiffChunk("RIFF", "WAVE" + chunks);
}

// nSamples of an 8-bit unsigned tone (about 441 Hz at 22050 Hz).
inline std::string Tone8(size_t nSamples)
{
    std::string s(nSamples, '\0');
    for (size_t i = 0; i < nSamples; ++i)
        s[i] = char(128 + int(60 * std::sin(double(i) * 2 * 3.14159265358979 / 50)));
    return s;
}

// A playable 22050 Hz, 8-bit, mono PCM wave of nSamples.
inline std::string PcmWave8(size_t nSamples)
{
    return RiffWave(RiffChunk("fmt ", WaveFormat(1, 1, 22050, 8)) + RiffChunk("data", Tone8(nSamples)));
}
