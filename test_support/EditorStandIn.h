// A stand-in for the editor's window in whole-program runs of the game: the window a test play reports to, and the notices it got.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

// One test-play notice (WM_COPYDATA) the game sent to the editor's window.
struct TEST_PLAY_NOTICE
{
    ULONG_PTR dwTag;  // 1 started, 0 ended
    int32_t nValue;   // 1 normal, 0 start-up failed; -1 when the data was not 4 bytes
    DWORD cbData;
    HWND hGame;       // the sender's window, as the notice names it
};

// A top-level window of the class and title the game looks for, on the
// calling thread; that thread must pump its messages for notices to arrive.
class EditorStandIn
{
public:
    EditorStandIn(const char* szClass, const char* szTitle);
    ~EditorStandIn();
    EditorStandIn(const EditorStandIn&) = delete;
    EditorStandIn& operator=(const EditorStandIn&) = delete;

    HWND Window() const { return m_hWnd; }
    const std::vector<TEST_PLAY_NOTICE>& Notices() const { return m_vecNotices; }
    void ClearNotices() { m_vecNotices.clear(); }

private:
    static LRESULT CALLBACK Proc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

    std::string m_strClass;
    HWND m_hWnd = nullptr;
    std::vector<TEST_PLAY_NOTICE> m_vecNotices;
};
