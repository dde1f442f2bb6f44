// The bundled project's sounds and music: synthesized PCM wave effects and short looping standard MIDI tunes.
#include "tools/projectgen/ProjectGen.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <vector>

namespace {

// Both the sample count of a tone and the rate fields of the wave header come from this value, so
// changing it keeps pitch and length as they are.
constexpr int SAMPLE_RATE = 22050;
constexpr double kPi = 3.14159265358979;

// One effect: a tone that glides from one pitch to another, with a wave shape and noise share.
struct TONE
{
    // The pitch moves linearly from dFrom to dTo over the tone; equal values hold it steady.
    double dFrom, dTo;   // Hz
    double dSeconds;
    int nShape;          // 0 sine, 1 square, 2 triangle
    double dNoise;       // 0 to 1
};

// A sound made of up to three tones played one after another.
struct EFFECT
{
    const char* szPath;
    // Tones left out of an initializer are zero, so their length is 0 seconds and Synthesize adds
    // no samples for them.
    TONE aTones[3];
};

// The eighteen system slots, in slot order, then the editor's own sounds.
const EFFECT kEffects[] = {
    {"wave\\Cursor.wav", {{880, 880, 0.04, 1, 0}}},
    {"wave\\Decide.wav", {{660, 660, 0.06, 1, 0}, {990, 990, 0.09, 1, 0}}},
    {"wave\\Cancel.wav", {{520, 330, 0.12, 2, 0}}},
    {"wave\\Error.wav", {{180, 180, 0.10, 1, 0}, {150, 150, 0.14, 1, 0}}},
    {"wave\\Menu.wav", {{440, 880, 0.10, 0, 0}}},
    {"wave\\Switch.wav", {{700, 900, 0.06, 2, 0}}},
    {"wave\\SkillSwap.wav", {{500, 750, 0.07, 2, 0}, {750, 500, 0.07, 2, 0}}},
    {"wave\\SkillEquip.wav", {{600, 600, 0.05, 1, 0}, {900, 1200, 0.08, 0, 0}}},
    {"wave\\Trade.wav", {{1320, 1320, 0.05, 0, 0}, {1760, 1760, 0.12, 0, 0}}},
    {"wave\\Hire.wav", {{392, 392, 0.08, 2, 0}, {523, 523, 0.08, 2, 0}, {659, 659, 0.14, 2, 0}}},
    {"wave\\Revive.wav", {{300, 1200, 0.35, 0, 0.05}}},
    {"wave\\Release.wav", {{800, 200, 0.25, 2, 0.1}}},
    {"wave\\Save.wav", {{523, 523, 0.08, 0, 0}, {784, 784, 0.08, 0, 0}, {1047, 1047, 0.16, 0, 0}}},
    {"wave\\Message.wav", {{1200, 1200, 0.02, 1, 0}}},
    {"wave\\Damage.wav", {{220, 60, 0.18, 1, 0.6}}},
    {"wave\\Critical.wav", {{300, 40, 0.12, 1, 0.7}, {200, 40, 0.2, 1, 0.8}}},
    {"wave\\Heal.wav", {{600, 1400, 0.30, 0, 0}}},
    {"wave\\StageClear.wav", {{523, 523, 0.12, 2, 0}, {659, 659, 0.12, 2, 0}, {1047, 1047, 0.4, 2, 0}}},
    {"wave\\決定.wav", {{660, 990, 0.08, 1, 0}}},
    {"wave\\キャンセル.wav", {{520, 330, 0.10, 2, 0}}},
    {"wave\\エラー.wav", {{160, 160, 0.18, 1, 0}}},
    {"wave\\コピー.wav", {{1000, 1000, 0.04, 0, 0}, {1500, 1500, 0.05, 0, 0}}},
    {"wave\\free.wav", {{440, 440, 0.2, 2, 0}}},
    // The skills' own sounds in battle.
    {"wave\\Slash.wav", {{1800, 400, 0.10, 0, 0.5}}},
    {"wave\\Fire.wav", {{200, 90, 0.30, 1, 0.8}}},
    {"wave\\Chime.wav", {{880, 880, 0.10, 0, 0}, {1320, 1320, 0.20, 0, 0}}},
    {"wave\\Whoosh.wav", {{300, 1200, 0.20, 2, 0.4}}},
};

// Index of Slash.wav in kEffects: 18 system rows and 5 editor rows come before it. A row added
// ahead of it must move this number too.
constexpr int SKILL_SOUND_FIRST = 23;

// SystemSoundFiles takes this many rows from the top of kEffects, so the system slots must stay
// first and in order.
constexpr int SYSTEM_SOUNDS = 18;

// Lowest byte first, as RIFF wants its numbers. nBytes may be 4 at most, since a shift by 32 bits
// is undefined.
void PutLE(std::vector<uint8_t>& out, uint32_t nValue, int nBytes)
{
    for (int i = 0; i < nBytes; ++i)
        out.push_back(static_cast<uint8_t>(nValue >> (8 * i)));
}

// Highest byte first, as standard MIDI files want their numbers; the same limit of 4 bytes holds.
void PutBE(std::vector<uint8_t>& out, uint32_t nValue, int nBytes)
{
    for (int i = nBytes - 1; i >= 0; --i)
        out.push_back(static_cast<uint8_t>(nValue >> (8 * i)));
}

bool WriteBytes(const std::string& szPath, const std::vector<uint8_t>& bytes)
{
    std::FILE* fp = std::fopen(szPath.c_str(), "wb");
    if (!fp)
        return GenFailed(szPath);
    const bool bOk = std::fwrite(bytes.data(), 1, bytes.size(), fp) == bytes.size();
    // fclose flushes buffered data and can fail on its own, so its result counts as well. It comes
    // first in the test so that the file is closed even after a short write.
    if (std::fclose(fp) != 0 || !bOk)
        return GenFailed(szPath);
    return true;
}

std::vector<int16_t> Synthesize(const EFFECT& effect)
{
    std::vector<int16_t> samples;
    uint32_t nNoise = 22222;  // fixed seed: the same file every time
    // Counted in cycles, not radians, and carried over from tone to tone, so the wave does not
    // jump where the pitch changes.
    double dPhase = 0;
    for (const TONE& tone : effect.aTones) {
        // For example, 0.04 s gives 882 samples. With a length of 0 the loop is skipped, and with
        // it the division by n.
        const int n = static_cast<int>(tone.dSeconds * SAMPLE_RATE);
        for (int i = 0; i < n; ++i) {
            const double t = static_cast<double>(i) / n;
            // Pitch divided by rate is the share of a cycle one sample covers: at 880 Hz about
            // 0.04, or some 25 samples a wave.
            dPhase += (tone.dFrom + (tone.dTo - tone.dFrom) * t) / SAMPLE_RATE;
            const double x = dPhase - std::floor(dPhase);
            // x is the position within the cycle, 0 up to 1. The triangle starts at 1, crosses 0
            // at x = 0.25 and reaches -1 at 0.5.
            double v = tone.nShape == 1 ? (x < 0.5 ? 1.0 : -1.0)
                     : tone.nShape == 2 ? 4.0 * std::fabs(x - 0.5) - 1.0
                                        : std::sin(2 * kPi * x);
            // A linear congruential step that relies on unsigned wraparound.
            nNoise = nNoise * 1103515245u + 12345u;
            // Takes 15 of the upper bits, which vary better than the low ones, and maps 0..32767
            // to -1..1.
            const double dNoise = static_cast<double>((nNoise >> 16) & 0x7FFF) / 16383.5 - 1.0;
            v = v * (1 - tone.dNoise) + dNoise * tone.dNoise;
            // A short attack and a falling tail, so no effect clicks.
            const double env = std::min(1.0, i / 60.0) * std::pow(1.0 - t, 1.5);
            // v and env stay within -1..1, so the peak is about 14745 and the cast to 16 bits
            // cannot overflow.
            samples.push_back(static_cast<int16_t>(v * env * 0.45 * 32767));
        }
    }
    return samples;
}

bool WriteWave(const EFFECT& effect)
{
    const std::vector<int16_t> samples = Synthesize(effect);
    const uint32_t nData = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> out;
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out the first 8 bytes: 4 for WAVE, 24 for the format chunk and 8 for
    // the data header make 36. 882 samples give 1764 data bytes and a size of 1800.
    PutLE(out, 36 + nData, 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutLE(out, 16, 4);
    PutLE(out, 1, 2);                // PCM
    PutLE(out, 1, 2);                // mono
    PutLE(out, SAMPLE_RATE, 4);
    PutLE(out, SAMPLE_RATE * 2, 4);  // bytes per second
    PutLE(out, 2, 2);                // block align
    PutLE(out, 16, 2);               // bits per sample
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    PutLE(out, nData, 4);
    for (int16_t s : samples)
        PutLE(out, static_cast<uint16_t>(s), 2);
    return WriteBytes(effect.szPath, out);
}

// ---------------------------------------------------------------------------
// Music
// ---------------------------------------------------------------------------

struct TUNE
{
    const char* szName;      // slot name: bgm\<name>.mid
    int nTempo;              // beats per minute
    int nRoot;               // MIDI note of the key
    bool bMinor;
    int nLead, nBass;        // General MIDI programs
    int aMelody[16];         // scale degrees per eighth note, -1 = rest
};

const TUNE kTunes[] = {
    {"Title", 96, 60, false, 48, 32, {0, 2, 4, 7, 4, 2, 0, -1, 5, 4, 2, 4, 0, -1, -1, -1}},
    {"WorldMap", 112, 62, false, 73, 33, {4, 4, 5, 7, 7, 5, 4, 2, 0, 0, 2, 4, 4, 2, 2, -1}},
    {"Stage", 120, 57, true, 71, 33, {0, 2, 3, 2, 0, -1, 3, 5, 7, 5, 3, 2, 0, -1, -1, -1}},
    {"Battle", 150, 64, true, 30, 38, {0, 0, 3, 0, 5, 0, 6, 5, 0, 0, 3, 0, 7, 6, 5, 3}},
    {"Option", 88, 65, false, 11, 32, {7, 5, 4, 2, 4, 5, 7, -1, 9, 7, 5, 4, 2, 0, -1, -1}},
    {"Free", 100, 60, false, 0, 32, {0, 4, 7, 4, 0, 4, 7, 4, 2, 5, 9, 5, 2, 5, 9, 5}},
};

// Seven degrees make an octave: in major on root 60, degree 9 is 60 + 12 + 4 = 76. nDegree must
// not be negative, or the table index would be too, so callers filter out rests first.
int Degree(int nRoot, bool bMinor, int nDegree)
{
    static const int kMajor[] = {0, 2, 4, 5, 7, 9, 11};
    static const int kMinor[] = {0, 2, 3, 5, 7, 8, 10};
    return nRoot + 12 * (nDegree / 7) + (bMinor ? kMinor : kMajor)[nDegree % 7];
}

// MIDI variable-length number: seven bits a byte, highest group first, the top bit set on all but
// the last byte. The groups are collected lowest first and written out backwards: 240 becomes 0x81
// 0x70. Four bytes hold values up to 28 bits.
void PutVarLen(std::vector<uint8_t>& out, uint32_t n)
{
    uint8_t aBuf[4];
    int k = 0;
    aBuf[k++] = static_cast<uint8_t>(n & 0x7F);
    while (n >>= 7)
        aBuf[k++] = static_cast<uint8_t>(0x80 | (n & 0x7F));
    while (k)
        out.push_back(aBuf[--k]);
}

// Format 0, 480 ticks a beat: a four-bar phrase played twice, melody on
// channel 0 and a root bass on channel 1; the piece ends on a bar line so
// that a looping player starts the phrase again in time.
std::vector<uint8_t> ComposeMidi(const TUNE& tune)
{
    constexpr int EIGHTH = 240;
    struct EVENT { uint32_t nTick; uint8_t aMsg[3]; };
    std::vector<EVENT> events;
    // The note-off comes 10 ticks before the note's full length, so a repeated pitch is released
    // before it is struck again. nLen must therefore be above 10.
    auto note = [&events](uint32_t nTick, uint32_t nLen, int nChannel, int nNote, int nVel) {
        events.push_back({nTick, {static_cast<uint8_t>(0x90 | nChannel), static_cast<uint8_t>(nNote), static_cast<uint8_t>(nVel)}});
        events.push_back({nTick + nLen - 10, {static_cast<uint8_t>(0x80 | nChannel), static_cast<uint8_t>(nNote), 0}});
    };
    static const int kBassDegrees[] = {0, 5, 3, 4};
    for (int rep = 0; rep < 2; ++rep) {
        const uint32_t nBase = static_cast<uint32_t>(rep) * 16 * 2 * EIGHTH;
        // Each melody entry fills one beat with two eighth notes: its own degree, then that of the
        // entry three places on, wrapping at 16. If that one is a rest, its own degree repeats; a
        // rest at i silences the whole beat. Title begins with degrees 0 and 7, notes 60 and 72.
        for (int i = 0; i < 16; ++i)
            if (tune.aMelody[i] >= 0)
                for (int half = 0; half < 2; ++half)
                    note(nBase + (i * 2 + half) * EIGHTH, EIGHTH, 0, Degree(tune.nRoot, tune.bMinor, tune.aMelody[(i + half * 3) % 16] >= 0 ? tune.aMelody[(i + half * 3) % 16] : tune.aMelody[i]), 92);
        // The bass lies two octaves down, one note a beat, alternating the bar's degree with the
        // one four steps above: 36, 43, 36, 43 in the first bar on root 60.
        for (int bar = 0; bar < 4; ++bar)
            for (int beat = 0; beat < 4; ++beat)
                note(nBase + (bar * 8 + beat * 2) * EIGHTH, 2 * EIGHTH, 1,
                     Degree(tune.nRoot - 24, tune.bMinor, kBassDegrees[bar] + (beat % 2 ? 4 : 0)), 80);
    }
    const uint32_t nEnd = 2 * 16 * 2 * EIGHTH;
    // Melody and bass were added in separate loops, but the track stores unsigned time
    // differences, which would wrap if a tick went backwards.
    std::stable_sort(events.begin(), events.end(), [](const EVENT& a, const EVENT& b) { return a.nTick < b.nTick; });

    std::vector<uint8_t> track;
    // Microseconds per beat, 500000 at tempo 120. The three-byte field needs a tempo of 4 or more.
    const uint32_t nMicros = 60000000u / static_cast<uint32_t>(tune.nTempo);
    track.insert(track.end(), {0x00, 0xFF, 0x51, 0x03});
    PutBE(track, nMicros, 3);
    track.insert(track.end(), {0x00, 0xC0, static_cast<uint8_t>(tune.nLead), 0x00, 0xC1, static_cast<uint8_t>(tune.nBass)});
    track.insert(track.end(), {0x00, 0xB0, 0x07, 100, 0x00, 0xB1, 0x07, 90});
    uint32_t nTick = 0;
    for (const EVENT& e : events) {
        PutVarLen(track, e.nTick - nTick);
        nTick = e.nTick;
        track.insert(track.end(), e.aMsg, e.aMsg + 3);
    }
    // The last bass note ends at tick 15350, so this waits the 10 ticks left to the bar line at
    // 15360.
    PutVarLen(track, nEnd - nTick);
    track.insert(track.end(), {0xFF, 0x2F, 0x00});

    std::vector<uint8_t> out = {'M', 'T', 'h', 'd'};
    PutBE(out, 6, 4);
    PutBE(out, 0, 2);    // format 0
    PutBE(out, 1, 2);    // one track
    PutBE(out, 480, 2);  // ticks per beat
    out.insert(out.end(), {'M', 'T', 'r', 'k'});
    PutBE(out, static_cast<uint32_t>(track.size()), 4);
    out.insert(out.end(), track.begin(), track.end());
    return out;
}

} // namespace

const std::vector<std::string>& SystemSoundFiles()
{
    static const std::vector<std::string> files = [] {
        std::vector<std::string> v;
        for (int i = 0; i < SYSTEM_SOUNDS; ++i)
            v.push_back(kEffects[i].szPath);
        return v;
    }();
    return files;
}

// SKILL_LOOK_DEF::nSound indexes this list, and FillBattleLook appends it to the sound table in
// this order, so reordering the rows changes which skill plays what.
const std::vector<std::string>& SkillSoundFiles()
{
    static const std::vector<std::string> files = [] {
        std::vector<std::string> v;
        for (size_t i = SKILL_SOUND_FIRST; i < std::size(kEffects); ++i)
            v.push_back(kEffects[i].szPath);
        return v;
    }();
    return files;
}

// Same order as kTunes; WriteMusic pairs path and tune by index.
const std::vector<std::string>& MusicFiles()
{
    static const std::vector<std::string> files = [] {
        std::vector<std::string> v;
        for (const TUNE& tune : kTunes)
            v.push_back(std::string("bgm\\") + tune.szName + ".mid");
        return v;
    }();
    return files;
}

// Stops at the first file that fails; those already written stay on disk.
bool WriteSounds()
{
    for (const EFFECT& effect : kEffects)
        if (!WriteWave(effect))
            return false;
    return true;
}

bool WriteMusic()
{
    for (size_t i = 0; i < std::size(kTunes); ++i)
        if (!WriteBytes(MusicFiles()[i], ComposeMidi(kTunes[i])))
            return false;
    return true;
}
