// The display lines of the game's report log: written by the graphics back-end in use.
#pragma once

// Appends the mode and depth lines and, with the device set up, the display
// lines to the report log; 0 when the log cannot be opened.
int ReportDisplayMode(int bFormatTable);
// From now on a report leaves its display lines pending in the report log
// (they keep their place; the next line reported writes them first): the
// system's own description, which slows every Direct3D call while it is
// gathered, is asked only once frames are shown.
void DeferDisplayReport();
// Each frame: asks for the pending lines' description on a thread of its
// own, and writes the lines once it has answered.
void UpdateDisplayReport();
// Writes lines still pending and waits for the question to end.
void EndDisplayReport();
