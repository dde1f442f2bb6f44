// The event thread that runs a page's actions frame by frame, and the request list through which it hands sounds and the map music to the game-loop thread.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

// What the event thread asks of the game-loop thread.
enum EVENT_REQUEST_KIND
{
    EVENT_REQUEST_MAP_BGM = 0,  // start the party's map music (slot 2)
    EVENT_REQUEST_SOUND = 1,    // play an entry of the sound-effect table
};

struct EventRequest
{
    int32_t nKind = 0;
    int32_t nValue = 0;
    int32_t nSpare = 0;
};

// Appends a request at the back; either thread may call it.
void RequestList_Add(int32_t nKind, int32_t nValue, int32_t nSpare);
// Empties the list (a new thread starts with none).
void RequestList_Clear();
// The requests still waiting, front first (tests).
std::vector<EventRequest> RequestList_Snapshot();
// Carries out and removes the requests of the known kinds, front first; on the game-loop thread.
void ServeEventRequests();

// The thread procedure: seeds the random numbers and runs the map scene's interpreter.
unsigned __stdcall EventThreadProc(void* lpArg);
// True while a page runs on the event thread.
bool IsEventThreadRunning();
