// Shift-JIS character tests and the display length of message texts.
#pragma once

#include <string>

// True when the byte is a code page 932 lead byte followed by a valid trail
// byte. Reads at most these two bytes and never past a NUL.
bool IsDoubleByteAt(const char* pszPos);

// When the text at pszPos starts with "#P" (P in either case), collects the
// digits that follow into strDigits, passing over '.' and double-byte lead
// bytes, up to the first other byte. 1 when any digit was collected, else 0.
int ParsePartyTextCode(const char* pszPos, std::string& strDigits);

// The message-text character at pszPos (not at the NUL): its length in bytes,
// and in *pnCells its display cells: a double-byte character, and a "#P" code
// with its digits and one '.' right after them, count one each; a line feed
// counts 0; every other byte counts 1.
int MessageTextCharAt(const char* pszPos, int* pnCells);

// Display cells of one line of a message text (the sum of MessageTextCharAt
// over the text). Stops at a NUL.
int CountMessageTextLength(const char* pszText);
inline int CountMessageTextLength(const std::string& strText)
{
    return CountMessageTextLength(strText.c_str());
}

// The part of a message text from display cell nStart on that is nLength
// cells long, counted as CountMessageTextLength counts, so that it never
// splits a double-byte character or a "#P" code. A negative start shortens
// the length by as much and starts at 0; a start or length past the end is
// cut to the text. Line feeds (0 cells) inside the part are kept.
std::string SubstringToGlobalMbcs(const std::string& strText, int nStart, int nLength);

// 0 for an empty text, else 1 + the number of line feeds; the text ends at
// its first NUL.
int CountLines(const char* pszText);
inline int CountLines(const std::string& strText)
{
    return CountLines(strText.c_str());
}
