// The editor's window registry: live modeless windows and property sheets, their idle calls and the message filter of the main loop.
#pragma once

#include <windows.h>

#include "foundation/Containers.h"

class WND_CLASS;

// What the registry does with a sheet, typed for the sheet's own class.
struct SHEET_OPS
{
    HWND (*pfnGetWindow)(void* lpSheet);
    void (*pfnChangeStyle)(void* lpSheet, DWORD dwBits, int bAdd);
    // Destroys the sheet window and deletes the sheet through its owner variable.
    void (*pfnClose)(void* lpSheet, void* lplpOwner);
};

// A registered sheet and the variable that owns it.
struct SHEET_ENTRY
{
    void* lpSheet;
    void* lplpOwner;    // SHEET** of the sheet's class
    const SHEET_OPS* lpOps;

    bool operator==(const SHEET_ENTRY& other) const { return lpSheet == other.lpSheet; }
};

// The operations for a sheet class. It provides GetSheetWindow() (its window
// or none), Destroy(int) (destroys that window), AddStyle and RemoveStyle.
template <class SHEET>
struct SHEET_OPS_OF
{
    static HWND GetWindow(void* lpSheet) { return static_cast<SHEET*>(lpSheet)->GetSheetWindow(); }
    static void ChangeStyle(void* lpSheet, DWORD dwBits, int bAdd)
    {
        SHEET* p = static_cast<SHEET*>(lpSheet);
        if (bAdd)
            p->AddStyle(dwBits);
        else
            p->RemoveStyle(dwBits);
    }
    static void Close(void* lpSheet, void* lplpOwner)
    {
        SHEET* p = static_cast<SHEET*>(lpSheet);
        SHEET** lplp = static_cast<SHEET**>(lplpOwner);
        p->Destroy(0);
        // The owner variable empties first, so nothing reaches the sheet while it goes.
        if (lplp && *lplp == p)
            *lplp = nullptr;
        delete p;
    }
    static constexpr SHEET_OPS ops = {&GetWindow, &ChangeStyle, &Close};
};

class WND_LIST_CLASS
{
public:
    WND_LIST_CLASS() = default;
    WND_LIST_CLASS(const WND_LIST_CLASS&) = delete;
    WND_LIST_CLASS& operator=(const WND_LIST_CLASS&) = delete;

    // Appends a window once; a window already in the list stays where it is.
    void AddWindow(WND_CLASS* lpWnd);
    // 1 when the window was in the list and has left it.
    int RemoveWindow(WND_CLASS* lpWnd);
    bool HasWindow(const WND_CLASS* lpWnd) const;
    int GetWindowCount() const { return static_cast<int>(m_lWnd.size()); }

    template <class SHEET>
    void AddSheet(SHEET* lpSheet, SHEET** lplpOwner)
    {
        AddSheetEntry(SHEET_ENTRY{lpSheet, lplpOwner, &SHEET_OPS_OF<SHEET>::ops});
    }
    // 1 when an entry with that sheet was found and removed.
    int RemoveSheet(void* lpSheet);
    bool HasSheet(const void* lpSheet) const;
    int GetSheetCount() const { return static_cast<int>(m_lSheet.size()); }

    // One pass of the editor's main loop: the next waiting message of this
    // thread, if any, goes through PreTranslateMessage and then, unless it took
    // it, is translated and dispatched; a sheet that the message finished
    // closes then. 0 when no message waited, -1 for WM_QUIT (left in *lpMsg,
    // not dispatched), else 1.
    int PumpMessage(MSG* lpMsg);
    // 1 when the message (taken with PeekMessageW) was consumed: it is then
    // neither translated nor dispatched.
    int PreTranslateMessage(MSG* lpMsg);
    // The idle call of every registered window.
    void CallIdle();
    void ShowAll(int bShow);
    void EnableAll(int bEnable);
    // After a window that hid (bShow) or disabled (bEnable) the registered
    // windows has gone: they are shown or enabled again, then the window it
    // was opened from (its top-level window) comes back above them and
    // becomes the active window, unless it is still hidden or disabled.
    // Showing a registered window activates it, even one that a modal dialog
    // blocks; the blocking dialog would stay behind it and the editor locked.
    void RestoreAll(int bShow, int bEnable, HWND hOpener);

private:
    void AddSheetEntry(const SHEET_ENTRY& entry);
    // Copies of the lists: a handler may register or remove windows while they are walked.
    VECTOR_CLASS<WND_CLASS*> SnapshotWindows() const;
    VECTOR_CLASS<SHEET_ENTRY> SnapshotSheets() const;
    int TranslateAccelerators(MSG* lpMsg, HWND hActive);
    int CloseFinishedSheet();
    int DialogMessage(MSG* lpMsg);
    int SheetDialogMessage(MSG* lpMsg);

    LIST_CLASS<WND_CLASS*> m_lWnd;
    LIST_CLASS<SHEET_ENTRY> m_lSheet;
};
