// The common file dialogs with the editor's flags, the file-manager call and the cursor helpers.
#include "editor/ui/FileDialog.h"

#include <shellapi.h>

#include <cstring>

#include "foundation/Log.h"
#include "foundation/PathUtil.h"

namespace {

LPOFNHOOKPROC s_pfnHook = nullptr;

// The shared description of both dialogs; a relative initial folder is made
// full against the project folder, since the dialog may not resolve it.
struct FILE_DIALOG_DESC
{
    OPENFILENAMEA ofn{};
    char szInitialDir[MAX_PATH] = "";

    FILE_DIALOG_DESC(HWND hOwner, char* lpBuffer, int nBufferSize, const char* szInitial, const char* szTitle,
                     const char* szFilter, const char* szDefExt, DWORD dwFlags)
    {
        ofn.lStructSize = sizeof(ofn);
        ofn.hwndOwner = hOwner;
        ofn.hInstance = GetModuleHandleA(nullptr);
        ofn.lpstrFilter = szFilter;
        ofn.lpstrFile = lpBuffer;
        ofn.nMaxFile = static_cast<DWORD>(nBufferSize);
        ofn.lpstrFileTitle = nullptr;
        ofn.nMaxFileTitle = MAX_PATH;
        if (szInitial && *szInitial && strlen(szInitial) < sizeof(szInitialDir)) {
            strcpy(szInitialDir, szInitial);
            MakePathAbsolute(szInitialDir);
            ofn.lpstrInitialDir = szInitialDir;
        }
        ofn.lpstrTitle = szTitle;
        ofn.lpstrDefExt = szDefExt;
        ofn.Flags = dwFlags;
        if (s_pfnHook) {
            ofn.Flags |= OFN_ENABLEHOOK;
            ofn.lpfnHook = s_pfnHook;
        }
    }
};

constexpr DWORD OPEN_FLAGS =
    OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_FILEMUSTEXIST | OFN_NONETWORKBUTTON | OFN_EXPLORER;
// A save names a file that may not exist yet, and only one.
constexpr DWORD SAVE_FLAGS =
    OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_NONETWORKBUTTON | OFN_EXPLORER;

// The path made full against the current folder into szFull (MAX_PATH); false when it cannot be.
bool MakeFullPath(const char* szPath, char* szFull)
{
    if (!szPath || strlen(szPath) >= MAX_PATH)
        return false;
    strcpy(szFull, szPath);
    return MakePathAbsolute(szFull) != 0;
}

// Under Wine the server ends the desktop's program (explorer.exe, which
// also owns the window every program clips the cursor with) once it counts
// no other thread using the desktop, and it counts a program of one thread
// one short while the desktop's own worker threads end, as they do a moment
// after a file manager closes. The editor runs on one thread: its next drag
// of a title bar then reached the destroyed clipping window and ended the
// editor with an X error. A second thread, idle for the rest of the run,
// keeps the editor counted.
DWORD WINAPI IdleForever(LPVOID)
{
    Sleep(INFINITE);
    return 0;
}

void KeepCountedOnDesktop()
{
    static HANDLE s_hIdle = nullptr;
    if (!s_hIdle)
        s_hIdle = CreateThread(nullptr, 0, &IdleForever, nullptr, 0, nullptr);
}

}  // namespace

LPOFNHOOKPROC SetFileDialogHook(LPOFNHOOKPROC pfnHook)
{
    LPOFNHOOKPROC pfnPrev = s_pfnHook;
    s_pfnHook = pfnHook;
    return pfnPrev;
}

void AppendChosenFiles(const char* lpBuffer, size_t nBufferSize, VECTOR_CLASS<std::string>& vPaths)
{
    VECTOR_CLASS<std::string> vParts;
    size_t nPos = 0;
    while (nPos < nBufferSize && lpBuffer[nPos]) {
        size_t nLen = strnlen(lpBuffer + nPos, nBufferSize - nPos);
        vParts.push_back(std::string(lpBuffer + nPos, nLen));
        nPos += nLen + 1;
    }
    if (vParts.size() <= 1) {
        if (!vParts.empty())
            vPaths.push_back(vParts[0]);
        return;
    }
    for (size_t i = 1; i < vParts.size(); ++i) {
        std::string strPath;
        FormatString(strPath, "%s\\%s", vParts[0].c_str(), vParts[i].c_str());
        vPaths.push_back(strPath);
    }
}

bool ChooseOpenFile(HWND hOwner, char* lpBuffer, int nBufferSize, const char* szInitialDir, const char* szTitle,
                    const char* szFilter, const char* szDefExt, int bMultiSelect,
                    VECTOR_CLASS<std::string>* lpPaths)
{
    if (!lpBuffer || nBufferSize <= 0)
        return false;
    memset(lpBuffer, 0, static_cast<size_t>(nBufferSize));
    FILE_DIALOG_DESC desc(hOwner, lpBuffer, nBufferSize, szInitialDir, szTitle, szFilter, szDefExt,
                          OPEN_FLAGS | (bMultiSelect ? OFN_ALLOWMULTISELECT : 0));
    if (!GetOpenFileNameA(&desc.ofn))
        return false;
    if (lpPaths)
        AppendChosenFiles(lpBuffer, static_cast<size_t>(nBufferSize), *lpPaths);
    return true;
}

bool ChooseSaveFile(HWND hOwner, char* lpBuffer, const char* szInitialDir, const char* szTitle, const char* szFilter,
                    const char* szDefExt, int bKeep)
{
    if (!lpBuffer)
        return false;
    if (!bKeep)
        memset(lpBuffer, 0, MAX_PATH);
    lpBuffer[MAX_PATH - 1] = '\0';
    FILE_DIALOG_DESC desc(hOwner, lpBuffer, MAX_PATH, szInitialDir, szTitle, szFilter, szDefExt, SAVE_FLAGS);
    return GetSaveFileNameA(&desc.ofn) != FALSE;
}

std::string ExplorerSelectParameters(const char* szPath)
{
    // A bare or relative name would make the file manager open at the desktop.
    char szFull[MAX_PATH] = "";
    if (!MakeFullPath(szPath, szFull))
        return std::string();
    std::string strParams;
    return FormatString(strParams, "/select,\"%s\"", szFull);
}

BOOL ShowInExplorer(const char* szPath, HWND hOwner)
{
    char szFolder[MAX_PATH] = "";
    const std::string strParams = ExplorerSelectParameters(szPath);
    if (strParams.empty() || !MakeFullPath(szPath, szFolder))
        return FALSE;
    StripFileName(szFolder);
    char szWindows[MAX_PATH] = "";
    GetWindowsDirectoryA(szWindows, sizeof(szWindows));
    std::string strProgram;
    FormatString(strProgram, "%s\\EXPLORER.EXE", szWindows);
    KeepCountedOnDesktop();
    SHELLEXECUTEINFOA sei{};
    sei.cbSize = sizeof(sei);
    sei.fMask = SEE_MASK_NOCLOSEPROCESS;
    sei.hwnd = hOwner;
    sei.lpVerb = "open";
    sei.lpFile = strProgram.c_str();
    sei.lpParameters = strParams.c_str();
    sei.lpDirectory = szFolder;
    sei.nShow = SW_SHOWNORMAL;
    BOOL bResult = ShellExecuteExA(&sei);
    if (sei.hProcess)
        CloseHandle(sei.hProcess);
    return bResult;
}

void SetWaitCursor()
{
    SetCursor(LoadCursor(nullptr, IDC_WAIT));
}

void SetArrowCursor()
{
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
}
