// The display lines of the game's report log: written by the graphics back-end in use.
#pragma once

// Appends the mode and depth lines and, with the device set up, the display
// lines to the report log; 0 when the log cannot be opened.
int ReportDisplayMode(int bFormatTable);
// The slow part of the display lines (the system's own description) starts
// being gathered here, early in start-up, so that ReportDisplayMode waits
// less; the lines and their order stay the same.
void BeginDisplayReport();
// Waits for that gathering when start-up ended before the report used it.
void EndDisplayReport();
