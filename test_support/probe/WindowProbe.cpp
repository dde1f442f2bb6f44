// Window probe of the whole-program tests that drive a program with real X input from outside Wine: where on the screen a control of a top-level window lies.
//   window_probe.exe TITLE ID       the centre of the first shown control ID inside the window TITLE
//   window_probe.exe TITLE tab N    the centre of tab N of the window's tab control
// prints "X Y" (screen pixels) and ends with 0; 1 when there is no such window or control.
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cwchar>

namespace {

struct FOUND
{
    int nId;
    const wchar_t* szClass;
    HWND hWnd;
};

// The first shown descendant with the id (nId 0: of the class), in window order.
BOOL CALLBACK FindChild(HWND hWnd, LPARAM lParam)
{
    FOUND* lpFound = reinterpret_cast<FOUND*>(lParam);
    if (!IsWindowVisible(hWnd))
        return TRUE;
    wchar_t szClass[64] = L"";
    GetClassNameW(hWnd, szClass, 64);
    const bool bMatch = lpFound->szClass ? _wcsicmp(szClass, lpFound->szClass) == 0 : GetDlgCtrlID(hWnd) == lpFound->nId;
    if (!bMatch)
        return TRUE;
    lpFound->hWnd = hWnd;
    return FALSE;
}

HWND FindShownChild(HWND hTop, int nId, const wchar_t* szClass)
{
    FOUND found{nId, szClass, nullptr};
    EnumChildWindows(hTop, &FindChild, reinterpret_cast<LPARAM>(&found));
    return found.hWnd;
}

// The rectangle of a tab item: the tab control belongs to another program,
// so the rectangle is asked for in that program's memory and read back.
bool GetTabItemRect(HWND hTab, int nItem, RECT& rc)
{
    DWORD dwProcess = 0;
    GetWindowThreadProcessId(hTab, &dwProcess);
    HANDLE hProcess = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ, FALSE, dwProcess);
    if (!hProcess)
        return false;
    void* lpRemote = VirtualAllocEx(hProcess, nullptr, sizeof(RECT), MEM_COMMIT, PAGE_READWRITE);
    bool bDone = lpRemote && SendMessageW(hTab, TCM_GETITEMRECT, static_cast<WPARAM>(nItem),
                                          reinterpret_cast<LPARAM>(lpRemote)) &&
                 ReadProcessMemory(hProcess, lpRemote, &rc, sizeof(rc), nullptr);
    if (lpRemote)
        VirtualFreeEx(hProcess, lpRemote, 0, MEM_RELEASE);
    CloseHandle(hProcess);
    return bDone;
}

int PrintCentre(HWND hWnd, RECT rc)
{
    MapWindowPoints(hWnd, nullptr, reinterpret_cast<POINT*>(&rc), 2);
    printf("%ld %ld\n", (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    return 0;
}

}  // namespace

int main()
{
    int nArgs = 0;
    wchar_t** szArgs = CommandLineToArgvW(GetCommandLineW(), &nArgs);
    if (!szArgs || (nArgs != 3 && nArgs != 4))
        return 1;
    HWND hTop = FindWindowW(nullptr, szArgs[1]);
    if (!hTop)
        return 1;
    if (nArgs == 4) {
        HWND hTab = FindShownChild(hTop, 0, WC_TABCONTROLW);
        RECT rc{};
        if (!hTab || !GetTabItemRect(hTab, _wtoi(szArgs[3]), rc))
            return 1;
        return PrintCentre(hTab, rc);
    }
    HWND hCtrl = FindShownChild(hTop, _wtoi(szArgs[2]), nullptr);
    RECT rc{};
    if (!hCtrl || !GetClientRect(hCtrl, &rc))
        return 1;
    return PrintCentre(hCtrl, rc);
}
