// The display lines of the game's report log: written by the graphics back-end in use.
#pragma once

// Appends the mode and depth lines and, with the device set up, the display
// lines to the report log; 0 when the log cannot be opened.
int ReportDisplayMode(int bFormatTable);
