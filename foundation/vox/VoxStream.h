// The stream object of Vox.dll: the operations the music manager calls, in the order of the object's table.
#pragma once

#include <cstdint>

// Vox.dll exports one entry point, looked up by name at run time:
//   IVoxStream* CreateVox();
// Each call makes one independent stream (one per music channel).
//
// The order of the virtual operations below is the binary contract with the
// callers (they call by slot number): never reorder, insert or remove one.
// No virtual destructor on purpose: it would take table slots of its own.
class IVoxStream
{
public:
    // slot 0: reads and checks an ogg file (ANSI name); true when it can be decoded.
    virtual bool Load(const char* szFileName) = 0;
    // slot 1: starts or continues output from the current position.
    virtual void Play() = 0;
    // slot 2: stops output; the position stays where playing stopped.
    virtual void Stop() = 0;
    // slot 3: stops and forgets the loaded file.
    virtual void Unload() = 0;
    // slot 4: how many times to start again at the end: 0 plays once, LOOP_FOREVER loops.
    virtual void SetLoop(int32_t nLoop) = 0;
    // slot 5: the loop count as set (counting down while finite repeats play).
    virtual int32_t GetLoop() = 0;
    // slot 6: volume 0.0 (silent) to 1.0 (full); kept for every file loaded later.
    virtual void SetVolume(float fVolume) = 0;
    // slot 7: the volume as set.
    virtual float GetVolume() = 0;
    // slot 8: 1 while output runs on the sound device, else 0.
    virtual int32_t IsPlaying() = 0;
    // slot 9: stops, frees everything and deletes the object.
    virtual void Destroy() = 0;
    // slot 10: length of the loaded file in seconds (0 when none is loaded).
    virtual float GetLength() = 0;
    // slot 11: the position heard now, in seconds from the beginning.
    virtual float GetPosition() = 0;
    // slot 12: moves to a position in seconds (clamped into the file); output continues from there.
    virtual void Seek(float fSeconds) = 0;

    static constexpr int32_t LOOP_FOREVER = 0x7FFFFFFF;

protected:
    ~IVoxStream() = default;
};

typedef IVoxStream* (*VOX_CREATE_PROC)();
