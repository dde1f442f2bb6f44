// Sound effects: the DirectSound device, PCM wave loading and the sound-effect entries with their buffer rings.
#pragma once

#include <windows.h>
#include <mmsystem.h>
#include <dsound.h>

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/Containers.h"

// Window request that plays a sound effect on the window thread (wParam = sound number).
constexpr UINT MSG_PLAY_SOUND = 1028;

// The sound volume option's steps 0 to 10 in hundredths of a decibel (step 10 = full volume).
constexpr int SOUND_VOLUME_STEPS = 11;
extern const int32_t SOUND_VOLUME_LEVELS[SOUND_VOLUME_STEPS];
// Level of a volume step; steps outside 0..10 are taken as the nearest step.
int32_t SoundVolumeLevel(int nStep);

constexpr int32_t DS_VOLUME_MIN = -10000;   // silence
constexpr int32_t DS_VOLUME_MAX = 0;        // full volume

// A PCM wave file in memory.
struct WAVE_DATA {
    WAVEFORMATEX wfx = {};
    std::vector<uint8_t> vSamples;
    DWORD dwSize = 0;
};

// One sound effect's file, ring size and volume (hundredths of a decibel, 0 = full), as the start-up fills them.
struct SOUND_DESC {
    char szFileName[260] = "";
    int32_t nRingSize = 1;
    int32_t nVolume = 0;
};

// One sound effect: buffer 0 holds the wave, buffers 1 to count-1 share its samples,
// and plays take the buffers in turn so one effect can sound several times at once.
class cSoundData {
public:
    std::string m_szName;
    std::vector<LPDIRECTSOUNDBUFFER> m_vBuffers;
    int m_nCount = 0;
    int m_nNext = 0;

    bool Create(const char* szFileName, int nRingSize, int32_t nVolume);
    void Play(DWORD dwFlags);
    int32_t GetVolume(int nBuffer) const;
    int32_t SetVolume(int nBuffer, int32_t nVolume, int bRelative);
};

typedef VECTOR_CLASS<cSoundData> SOUND_TABLE;
typedef VECTOR_CLASS<SOUND_DESC> SOUND_DESC_TABLE;

// Creates the device with a primary buffer of the given format. Without any sound device
// in the system the game runs silent: the device stays absent and the result is true.
bool DS_Init(HWND hWnd, DWORD dwSamplesPerSec, WORD wBitsPerSample, WORD nChannels);
// DS_Init on a worker thread, for a start-up that has other work to do
// meanwhile, and when it succeeds CreateAllSoundData with the tables given
// (none: no sounds made). The worker's report lines are held back:
// DS_EndInit waits for it, writes them and gives DS_Init's result (false
// when none was begun). ReleaseAllSoundData waits for one still running and
// drops its lines.
void DS_BeginInit(HWND hWnd, DWORD dwSamplesPerSec, WORD wBitsPerSample, WORD nChannels,
                  SOUND_TABLE* lpSounds = nullptr, const SOUND_DESC_TABLE* lpDescs = nullptr, int32_t nVolume = 0);
bool DS_EndInit();
// True while a DirectSound device is set up.
bool DS_IsReady();

// Reads a PCM wave file into lpWave: true when read; a refused file leaves lpWave as it was.
bool LoadWaveFile(const char* szFileName, WAVE_DATA* lpWave);
void FreeWaveData(WAVE_DATA* lpWave);
bool DS_CreateBufferFromWave(LPDIRECTSOUNDBUFFER* lplpBuffer, const char* szFileName);
bool DS_DuplicateBuffer(LPDIRECTSOUNDBUFFER* lplpBuffer, LPDIRECTSOUNDBUFFER lpSource);

// Remembers both tables and creates every entry that has no buffers yet; nVolume 0 takes each descriptor's.
int CreateAllSoundData(SOUND_TABLE* lpSounds, const SOUND_DESC_TABLE* lpDescs, int32_t nVolume);
void ReleaseSoundData(cSoundData* lpEntry);
// Releases every remembered entry, the primary buffer and the device.
void ReleaseAllSoundData();

// The sound table given to CreateAllSoundData (nullptr before).
SOUND_TABLE* GetSoundTable();
// Every buffer of that table at the volume nVolume (hundredths of a decibel).
void SetSoundTableVolume(int32_t nVolume);

// Asks the window thread to play a sound and waits until it has started it.
void PlaySoundEffect(int nSound);
// Plays entry nSound of the sound table at once on the calling thread (the
// game loop serving the event thread's sound requests); numbers outside the
// table play nothing.
void PlaySoundEntry(int nSound);

// Test seam: every sound-effect play (PlaySoundEffect with bDirect 0, the
// direct plays of PlaySoundEntry and PlayCursorSound with bDirect 1) goes to
// the player when one is set, with or without a sound device. Null restores
// the device; the previous player is returned.
typedef void (*SOUND_EFFECT_PLAYER)(int nSound, int bDirect);
SOUND_EFFECT_PLAYER SetSoundEffectPlayer(SOUND_EFFECT_PLAYER pfnPlayer);
// The window thread's side of MSG_PLAY_SOUND: numbers outside the table play nothing.
void OnPlaySoundRequest(WPARAM wParam);
// Plays a sound when the direction bits hold a horizontal (which & 1) or vertical (which & 2) direction.
void PlayCursorSound(const uint16_t* lpwDirBits, int nWhich, int nSound);
