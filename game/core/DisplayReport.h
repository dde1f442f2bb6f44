// The display lines of the game's report log: written by the graphics back-end in use.
#pragma once

// Appends the mode and depth lines and, with the device set up, the display
// lines to the report log; 0 when the log cannot be opened.
int ReportDisplayMode(int bFormatTable);
// The slow part of the display lines (the system's own description) starts
// being gathered here, so that ReportDisplayMode waits less; the lines and
// their order stay the same.
void BeginDisplayReport();
// Leaves that part to BeginDisplayReport, called later: ReportDisplayMode
// then writes the mode and depth lines, asks Direct3D, and holds the report
// log until the rest of its lines are written (the log keeps their place;
// what is reported meanwhile follows them).
void DeferDisplayReport();
// Waits for that gathering when start-up ended before the report used it;
// a deferred report still waiting gets its lines now.
void EndDisplayReport();
