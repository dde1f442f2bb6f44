// System functions found when first called instead of through the import table.
#pragma once

#include <windows.h>

// Every library named in a program's import table is loaded, with the
// libraries it names in turn, before the program's first line runs. A
// function that the game calls late or never (the shell's file copy, the
// common controls' set-up, a date conversion) is found through here instead,
// so that its library costs nothing at the game's launch.
//
// The function szName of the system library szLibrary: the library is loaded
// from the system folder only (a file of that name beside the program or in
// the project folder is never taken) and stays loaded; each request loads it
// once more, so callers keep the answer. Null when the library or the
// function is missing.
FARPROC LateProcAddress(const char* szLibrary, const char* szName);

template <class FN>
FN LateProc(const char* szLibrary, const char* szName)
{
    return reinterpret_cast<FN>(reinterpret_cast<void*>(LateProcAddress(szLibrary, szName)));
}
