// Test helper that reads what a window shows on the screen.
#pragma once

#include <windows.h>

#include <vector>

// The pixels of hWnd's client area as the screen shows them, row by row from
// the top, as colours; nWidth and nHeight get the area's size. Empty for an
// area of no size.
std::vector<COLORREF> ClientPixels(HWND hWnd, int& nWidth, int& nHeight);
