// The editor program's entry point.
#include <windows.h>

#include "editor/main/Startup.h"

// The command line and the show command are not used.
int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR, int)
{
    return RunEditor(hInstance);
}
