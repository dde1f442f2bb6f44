// The system's midiStream functions behind the replaceable MIDI stream interface.
#include "foundation/MidiStream.h"

#include <atomic>

namespace {

class cSystemMidiStream : public cMidiStreamApi {
public:
    MMRESULT Open(HMIDISTRM* lphStream, UINT* puDeviceID, DWORD cMidi, DWORD_PTR dwCallback,
                  DWORD_PTR dwInstance, DWORD fdwOpen) override
    {
        // Without any MIDI output the mapper has nothing to open. Under the
        // emulator its first open then fails and every later one never
        // returns, which froze the game at its second piece of music.
        if (midiOutGetNumDevs() == 0)
            return MIDIERR_NODEVICE;
        return midiStreamOpen(lphStream, puDeviceID, cMidi, dwCallback, dwInstance, fdwOpen);
    }
    MMRESULT Property(HMIDISTRM hStream, LPBYTE lppropdata, DWORD dwProperty) override
    {
        return midiStreamProperty(hStream, lppropdata, dwProperty);
    }
    MMRESULT Prepare(HMIDISTRM hStream, MIDIHDR* lpHdr) override
    {
        return midiOutPrepareHeader(reinterpret_cast<HMIDIOUT>(hStream), lpHdr, sizeof(MIDIHDR));
    }
    MMRESULT Out(HMIDISTRM hStream, MIDIHDR* lpHdr) override
    {
        return midiStreamOut(hStream, lpHdr, sizeof(MIDIHDR));
    }
    MMRESULT Restart(HMIDISTRM hStream) override { return midiStreamRestart(hStream); }
    MMRESULT Stop(HMIDISTRM hStream) override { return midiStreamStop(hStream); }
    MMRESULT Pause(HMIDISTRM hStream) override { return midiStreamPause(hStream); }
    MMRESULT Reset(HMIDISTRM hStream) override { return midiOutReset(reinterpret_cast<HMIDIOUT>(hStream)); }
    MMRESULT Unprepare(HMIDISTRM hStream, MIDIHDR* lpHdr) override
    {
        return midiOutUnprepareHeader(reinterpret_cast<HMIDIOUT>(hStream), lpHdr, sizeof(MIDIHDR));
    }
    MMRESULT Close(HMIDISTRM hStream) override { return midiStreamClose(hStream); }
};

cSystemMidiStream SystemMidiStream;
std::atomic<cMidiStreamApi*> lpInstalledApi{nullptr};

} // namespace

cMidiStreamApi& GetMidiStreamApi()
{
    cMidiStreamApi* lpApi = lpInstalledApi.load();
    return lpApi ? *lpApi : SystemMidiStream;
}

cMidiStreamApi* SetMidiStreamApi(cMidiStreamApi* lpApi)
{
    return lpInstalledApi.exchange(lpApi);
}
