// The message-box family, its test seam and the game's full-screen route.
#include "foundation/MessageBox.h"

#include "foundation/Containers.h"

#include <atomic>
#include <string>

namespace {

// Shows message boxes through replaceable function pointers. The helpers settle text and caption
// and end in ShowMessageBoxOwner, which tries the full-screen route first and otherwise calls
// SystemMessageBox, where a hook can stand in for MessageBoxA. The pointers are atomic, so they
// can be set while another thread shows a box.
std::atomic<MESSAGEBOX_HOOK> g_pfnHook{nullptr};
std::atomic<FULLSCREEN_BOX> g_pfnFullScreenBox{nullptr};
std::atomic<FULLSCREEN_TEST> g_pfnIsFullScreen{nullptr};

const char* const ERROR_CAPTION = "エラー";

} // namespace

MESSAGEBOX_HOOK SetMessageBoxHook(MESSAGEBOX_HOOK pfnHook)
{
    return g_pfnHook.exchange(pfnHook);
}

int SystemMessageBox(HWND hOwner, const char* szText, const char* szCaption, UINT uType)
{
    if (!szText)
        szText = "";
    // Read once into a local, so a hook removed between the test and the call cannot lead to a
    // null call.
    MESSAGEBOX_HOOK pfnHook = g_pfnHook;
    if (pfnHook)
        return pfnHook(hOwner, szText, szCaption, uType);
    return MessageBoxA(hOwner, szText, szCaption, uType);
}

void SetFullScreenBoxRoute(FULLSCREEN_BOX pfnBox, FULLSCREEN_TEST pfnIsFullScreen)
{
    g_pfnIsFullScreen = nullptr;  // never a test without its box
    g_pfnFullScreenBox = pfnBox;
    // Set last: ShowMessageBoxOwner reads the test before the box, so a reader that sees the new
    // test finds its box already stored.
    g_pfnIsFullScreen = pfnIsFullScreen;
}

int ShowMessageBoxOwner(HWND hOwner, const char* szText, const char* szCaption, UINT uType)
{
    FULLSCREEN_TEST pfnIsFullScreen = g_pfnIsFullScreen;
    FULLSCREEN_BOX pfnBox = g_pfnFullScreenBox;
    if (pfnIsFullScreen && pfnBox && pfnIsFullScreen())
        return pfnBox(szText ? szText : "", szCaption, uType);
    return SystemMessageBox(hOwner, szText, szCaption, uType);
}

int ShowMessageBox(const char* szText, const char* szCaption, UINT uType)
{
    return ShowMessageBoxOwner(GetActiveWindow(), szText, szCaption, uType);
}

int ErrorBoxText(const char* szText)
{
    return ShowMessageBox(szText, ERROR_CAPTION, MB_OK);
}

int ErrorBox(const char* szFormat, ...)
{
    std::string strText;
    FORMAT_VARGS(strText, FORMAT_BUFFER_SIZE - 1, szFormat);
    return ErrorBoxText(strText.c_str());
}

void NotifyOutOfMemory()
{
    ErrorBoxText("メモリが不足しています！");
    // Posted, not sent, so this returns before the window handles the close; with no end window
    // only the box appears.
    if (HWND hWnd = GetEndWindow())
        PostMessageA(hWnd, WM_CLOSE, 0, 0);
}

bool ConfirmQuit(HWND hOwner, int bEnglish)
{
    const char* szText = bEnglish ? "Would you like to quit?\n" : "終了しますか？\n";
    const char* szCaption = bEnglish ? "End confirmation" : "終了確認";
    return ShowMessageBoxOwner(hOwner, szText, szCaption, MB_YESNO) == IDYES;
}
