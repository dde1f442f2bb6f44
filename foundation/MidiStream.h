// The MIDI stream calls the standard MIDI file player makes, behind a replaceable interface.
#pragma once

#include <windows.h>
#include <mmsystem.h>

// The system's midiStream functions by default; a test installs its own sink to see
// what would be sent (no MIDI device exists on some machines).
class cMidiStreamApi {
public:
    virtual ~cMidiStreamApi() = default;
    virtual MMRESULT Open(HMIDISTRM* lphStream, UINT* puDeviceID, DWORD cMidi, DWORD_PTR dwCallback,
                          DWORD_PTR dwInstance, DWORD fdwOpen) = 0;
    virtual MMRESULT Property(HMIDISTRM hStream, LPBYTE lppropdata, DWORD dwProperty) = 0;
    virtual MMRESULT Prepare(HMIDISTRM hStream, MIDIHDR* lpHdr) = 0;
    virtual MMRESULT Out(HMIDISTRM hStream, MIDIHDR* lpHdr) = 0;
    virtual MMRESULT Restart(HMIDISTRM hStream) = 0;
    virtual MMRESULT Stop(HMIDISTRM hStream) = 0;
    virtual MMRESULT Pause(HMIDISTRM hStream) = 0;
    virtual MMRESULT Reset(HMIDISTRM hStream) = 0;
    virtual MMRESULT Unprepare(HMIDISTRM hStream, MIDIHDR* lpHdr) = 0;
    virtual MMRESULT Close(HMIDISTRM hStream) = 0;
};

// The interface in use (the system's own unless a test replaced it).
cMidiStreamApi& GetMidiStreamApi();

// Installs an interface (nullptr restores the system's); returns the one it replaces,
// or nullptr when that was the system's. Players keep the interface they opened with.
cMidiStreamApi* SetMidiStreamApi(cMidiStreamApi* lpApi);
