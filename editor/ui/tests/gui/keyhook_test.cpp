// Window tests of the keyboard hook: real keys fed to a foreground window, copies to the dialog, Escape, Ctrl and composition.
#include "editor/ui/KeyHook.h"

#include "editor/ui/Dlg.h"
#include "resources/generated/ids_test_keyhook.h"
#include "test_support/Messages.h"
#include "test_support/Progress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace keyhook_test {

namespace {

// The parent, its child and the extra windows of the tests share this class; what tells their logs
// apart is the pointer in each window's user data.
const char* const TEST_CLASS = "KeyHookTestWnd";
// Ends every key sequence; the test pumps until the focused window saw it go up.
const WORD MARKER_KEY = 'Z';
// The marker comes after every key fed: waiting for it waits until they were
// handled. The limit only guards against a hang.
constexpr DWORD MARKER_GUARD_MS = PROGRESS_STALL_MS;

// ---------------------------------------------------------------------------
// The input method as the test wants it: a context or none, composing or not.
// ---------------------------------------------------------------------------
struct FAKE_IME
{
    // False makes FakeGetContext return null, as for a window without an input context.
    bool bContext = true;
    // Length that the fake reports for the composition string; above 0 means that a composition is
    // running.
    LONG nCompLen = 0;
    // Counts every request, including those answered with null, so 0 proves that the hook never
    // asked the input method.
    int nGet = 0;
    // Counts the requests that gave a context. nRelease has to match this number and not nGet,
    // since a null context needs no release.
    int nGetValid = 0;
    int nRelease = 0;
};
// Shared by the three fake functions and the tests; SetUp of KeyHookTest resets it, so counts
// start at 0 in each of its tests.
FAKE_IME g_Ime;

HIMC WINAPI FakeGetContext(HWND)
{
    ++g_Ime.nGet;
    if (!g_Ime.bContext)
        return nullptr;
    ++g_Ime.nGetValid;
    // Any non-null value does, because the fakes never look behind the handle.
    return reinterpret_cast<HIMC>(static_cast<INT_PTR>(0x1234));
}
// Answers with a length alone and writes nothing to the buffer, which is enough to tell composing
// from not composing.
LONG WINAPI FakeGetCompositionString(HIMC, DWORD dwIndex, LPVOID, DWORD)
{
    return dwIndex == GCS_COMPSTR ? g_Ime.nCompLen : 0;
}
BOOL WINAPI FakeReleaseContext(HWND, HIMC)
{
    ++g_Ime.nRelease;
    return TRUE;
}
const IME_FUNCS FAKE_IME_FUNCS = {&FakeGetContext, &FakeGetCompositionString, &FakeReleaseContext};

// ---------------------------------------------------------------------------
// Windows that log their key messages.
// ---------------------------------------------------------------------------
typedef std::pair<UINT, WPARAM> KEY_MSG;
typedef std::vector<KEY_MSG> KEY_LOG;

// Appends to the log whose address is in the window's user data. That is null until SetUp stores
// it, so messages sent during creation are not logged.
LRESULT CALLBACK LogProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    KEY_LOG* lpLog = reinterpret_cast<KEY_LOG*>(GetWindowLongPtrA(hWnd, GWLP_USERDATA));
    if (lpLog && (uMsg == WM_KEYDOWN || uMsg == WM_KEYUP || uMsg == WM_HOOK_DIALOGKEY))
        lpLog->push_back(KEY_MSG(uMsg, wParam));
    return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}

// Registers once per process. The flag is set only on success, so a failed attempt is repeated by
// the next test.
void RegisterTestClass()
{
    static bool s_bDone = false;
    if (s_bDone)
        return;
    WNDCLASSA wc{};
    wc.lpfnWndProc = &LogProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = TEST_CLASS;
    s_bDone = RegisterClassA(&wc) != 0;
}

// A key as SendInput feeds it.
struct KEY_STEP
{
    WORD wVk;
    bool bUp;
};

// Each key goes down and up before the next one starts: {A, B} gives A down, A up, B down, B up.
// Chords that need a key held, such as CTRL_C, are written out by hand.
std::vector<KEY_STEP> Tap(std::initializer_list<WORD> keys)
{
    std::vector<KEY_STEP> v;
    for (WORD w : keys) {
        v.push_back({w, false});
        v.push_back({w, true});
    }
    return v;
}

// Passes all steps in a single SendInput call, which keeps other input from slipping in between
// them. The keys go to whatever window is in the foreground, so a fixture must have claimed it
// first.
void Feed(const std::vector<KEY_STEP>& steps)
{
    std::vector<INPUT> inputs;
    for (const KEY_STEP& s : steps) {
        INPUT in{};
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = s.wVk;
        in.ki.dwFlags = s.bUp ? KEYEVENTF_KEYUP : 0;
        inputs.push_back(in);
    }
    if (!inputs.empty())
        SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

void PumpPending() { PumpMessages(); }

// Drops both the press and the release of the marker, so expected logs need not list it.
KEY_LOG WithoutMarker(const KEY_LOG& log)
{
    KEY_LOG out;
    for (const KEY_MSG& m : log)
        if (m.second != MARKER_KEY)
            out.push_back(m);
    return out;
}

// Gives text for failure messages, for example "down(13) up(13) " for Enter. LogProc records three
// kinds of message, so whatever is neither down nor up is the dialog key.
std::string Describe(const KEY_LOG& log)
{
    std::string s;
    for (const KEY_MSG& m : log) {
        const char* szMsg = m.first == WM_KEYDOWN ? "down" : m.first == WM_KEYUP ? "up" : "dlgkey";
        s += std::string(szMsg) + "(" + std::to_string(m.second) + ") ";
    }
    return s;
}

// ---------------------------------------------------------------------------
// Fixture: a visible foreground window with a focused child.
// ---------------------------------------------------------------------------
class KeyHookTest : public ::testing::Test
{
protected:
    // Fakes and Ctrl state are set before any window exists, and the logs are attached once both
    // windows do. The parent logs into m_Dialog, the focused child into m_Focused.
    void SetUp() override
    {
        RegisterTestClass();
        g_Ime = FAKE_IME{};
        m_Previous = SetImeFuncs(&FAKE_IME_FUNCS);
        cHook::SetCtrlState(0);
        m_hWnd = CreateWindowExA(0, TEST_CLASS, "keyhook", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 60, 60, 320, 200,
                                 nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(m_hWnd, nullptr);
        m_hChild = CreateWindowExA(0, TEST_CLASS, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10, 10, 100, 30, m_hWnd,
                                   nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(m_hChild, nullptr);
        SetWindowLongPtrA(m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&m_Dialog));
        SetWindowLongPtrA(m_hChild, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&m_Focused));
        SetForegroundWindow(m_hWnd);
        SetActiveWindow(m_hWnd);
        SetFocus(m_hChild);
        PumpPending();
        // Windows may refuse to bring a window to the front. Stopping here keeps the test from
        // typing into some other program.
        ASSERT_EQ(GetForegroundWindow(), m_hWnd);
        ASSERT_EQ(GetFocus(), m_hChild);
    }
    void TearDown() override
    {
        // The hook object goes first, while its window still exists. The real input method
        // functions come back after the last messages have been pumped.
        m_lpHook.reset();
        if (m_hWnd)
            DestroyWindow(m_hWnd);
        PumpPending();
        SetImeFuncs(&m_Previous);
        cHook::SetCtrlState(0);
    }

    // Registers the window with a hook object, as a dialog does when it initialises.
    void Register(int bModeless, int bEscape)
    {
        m_lpHook = std::make_unique<cHook>();
        ASSERT_EQ(m_lpHook->Install(m_hWnd, bModeless, bEscape), 1);
    }
    // Feeds the keys and the marker, then pumps until the marker has gone through.
    void Run(const std::vector<KEY_STEP>& steps)
    {
        // A window without a hook object still needs the keyboard hook itself running. The
        // temporary object installs it and is gone at the end of this block, while the hook stays.
        if (!cHook::GetHookHandle()) {
            // Installs the hook; the window loses the object's mark with it.
            cHook temporary;
            ASSERT_EQ(temporary.Install(m_hWnd, 0, 0), 1);
        }
        // Input keeps its order, so once the marker's release has arrived all earlier keys have
        // been handled as well.
        Feed(steps);
        Feed(Tap({MARKER_KEY}));
        DWORD dwEnd = GetTickCount() + MARKER_GUARD_MS;
        while (!SawMarkerUp() && GetTickCount() < dwEnd) {
            PumpPending();
            Sleep(2);
        }
        // Collects copies for the parent that may still be queued when the child sees the marker.
        PumpPending();
        ASSERT_TRUE(SawMarkerUp()) << "the keys never reached the focused window";
        // Removing the marker also prepares the next Run of the same test: SawMarkerUp would
        // otherwise find the old one and return before the new keys arrive. Other entries stay, so
        // the logs add up over several runs.
        m_Dialog = WithoutMarker(m_Dialog);
        m_Focused = WithoutMarker(m_Focused);
    }
    bool SawMarkerUp() const
    {
        for (const KEY_MSG& m : m_Focused)
            if (m.first == WM_KEYUP && m.second == MARKER_KEY)
                return true;
        return false;
    }
    // A swallowed key shows up here as a missing press; releases are left out.
    KEY_LOG FocusedDowns() const
    {
        KEY_LOG out;
        for (const KEY_MSG& m : m_Focused)
            if (m.first == WM_KEYDOWN)
                out.push_back(m);
        return out;
    }

    IME_FUNCS m_Previous{};
    HWND m_hWnd = nullptr;
    // Destroyed together with its parent, so TearDown does not destroy it separately.
    HWND m_hChild = nullptr;
    std::unique_ptr<cHook> m_lpHook;
    KEY_LOG m_Dialog;   // what the hook copied to the window
    KEY_LOG m_Focused;  // what the focused control got
};

KEY_MSG Down(WPARAM w) { return KEY_MSG(WM_KEYDOWN, w); }
KEY_MSG Up(WPARAM w) { return KEY_MSG(WM_KEYUP, w); }
KEY_MSG DlgKey(WPARAM w) { return KEY_MSG(WM_HOOK_DIALOGKEY, w); }

// ---------------------------------------------------------------------------
// Table of key sequences
// ---------------------------------------------------------------------------
enum HOOK_OWNER
{
    OWNER_NONE,    // a window without a hook object (the top-level window)
    OWNER_DIALOG,  // a registered dialog, Escape flag 0
    OWNER_ESCAPE   // a registered window that swallows Escape too
};

struct HOOK_CASE
{
    const char* szName;
    HOOK_OWNER owner;
    // Has no effect with OWNER_NONE, as Register is not called then.
    int bModeless;
    bool bContext;
    LONG nCompLen;
    std::vector<KEY_STEP> keys;
    KEY_LOG expectDialog;
    std::vector<WPARAM> expectFocused;  // key-downs of the focused control
};

// GoogleTest finds this overload by argument type and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const HOOK_CASE& c, std::ostream* os)
{
    *os << c.szName;
}

// Ctrl stays down around the C. Has to stand before HOOK_CASES, which copies it during
// initialisation; objects in one source file are initialised in the order of their definition.
const std::vector<KEY_STEP> CTRL_C = {{VK_CONTROL, false}, {'C', false}, {'C', true}, {VK_CONTROL, true}};

// In each row the first list is what the parent receives and the second is what the child sees
// pressed. Enter with a composition of length 4, for instance, copies just its release to the
// dialog, yet the child still gets the press. A swallowed Escape is missing from both lists, and
// the 'A' after it shows that later keys pass again.
const HOOK_CASE HOOK_CASES[] = {
    {"EnterCopiedWithoutComposition", OWNER_DIALOG, 0, true, 0, Tap({VK_RETURN}),
     {Down(VK_RETURN), Up(VK_RETURN)}, {VK_RETURN}},
    {"EnterLeftToComposition", OWNER_DIALOG, 0, true, 4, Tap({VK_RETURN}), {Up(VK_RETURN)}, {VK_RETURN}},
    {"ArrowInModelessArrivesAsDialogKey", OWNER_DIALOG, 1, true, 0, Tap({VK_LEFT}),
     {DlgKey(VK_LEFT), Up(VK_LEFT)}, {VK_LEFT}},
    {"ArrowWhileComposingIsPlainCopy", OWNER_DIALOG, 0, true, 2, Tap({VK_DOWN}),
     {Down(VK_DOWN), Up(VK_DOWN)}, {VK_DOWN}},
    {"DialogKeysEndAtF8", OWNER_DIALOG, 0, true, 0, Tap({VK_SPACE, VK_DELETE, VK_F1, VK_F8, VK_F9}),
     {DlgKey(VK_SPACE), Up(VK_SPACE), DlgKey(VK_DELETE), Up(VK_DELETE), DlgKey(VK_F1), Up(VK_F1), DlgKey(VK_F8),
      Up(VK_F8), Down(VK_F9), Up(VK_F9)},
     {VK_SPACE, VK_DELETE, VK_F1, VK_F8, VK_F9}},
    {"TabOnlyReleaseCopied", OWNER_DIALOG, 0, true, 0, Tap({VK_TAB}), {Up(VK_TAB)}, {VK_TAB}},
    {"NoContextCountsAsNoComposition", OWNER_DIALOG, 0, false, 0, Tap({VK_RETURN, VK_UP}),
     {Down(VK_RETURN), Up(VK_RETURN), DlgKey(VK_UP), Up(VK_UP)}, {VK_RETURN, VK_UP}},
    {"EscapeReachesRegisteredDialog", OWNER_DIALOG, 1, true, 0, Tap({VK_ESCAPE}),
     {Down(VK_ESCAPE), Up(VK_ESCAPE)}, {VK_ESCAPE}},
    {"EscapeSwallowedWhenFlagSet", OWNER_ESCAPE, 0, true, 0, Tap({VK_ESCAPE, 'A'}), {Down('A'), Up('A')}, {'A'}},
    {"EscapeSwallowedWithoutHookObject", OWNER_NONE, 0, true, 0, Tap({VK_ESCAPE, 'A'}), {}, {'A'}},
    {"EscapeCancelsComposition", OWNER_NONE, 0, true, 3, Tap({VK_ESCAPE}), {}, {VK_ESCAPE}},
    {"EscapeKeptWithoutContext", OWNER_NONE, 0, false, 0, Tap({VK_ESCAPE}), {}, {VK_ESCAPE}},
    {"CtrlComboInModelessNotCopied", OWNER_DIALOG, 1, true, 0, CTRL_C, {Up(VK_CONTROL)}, {VK_CONTROL, 'C'}},
    {"CtrlComboInModalCopied", OWNER_DIALOG, 0, true, 0, CTRL_C,
     {Down(VK_CONTROL), Down('C'), Up('C'), Up(VK_CONTROL)}, {VK_CONTROL, 'C'}},
};

class KeyHookCases : public KeyHookTest, public ::testing::WithParamInterface<HOOK_CASE>
{
};

TEST_P(KeyHookCases, CopiesSwallowsAndPassesKeys)
{
    const HOOK_CASE& c = GetParam();
    g_Ime.bContext = c.bContext;
    g_Ime.nCompLen = c.nCompLen;
    // With OWNER_NONE the window stays unmarked, and Run sees to it that the hook is installed.
    if (c.owner != OWNER_NONE)
        Register(c.bModeless, c.owner == OWNER_ESCAPE);
    Run(c.keys);

    KEY_LOG expectFocused;
    for (WPARAM w : c.expectFocused)
        expectFocused.push_back(Down(w));
    EXPECT_EQ(m_Dialog, c.expectDialog) << "copies: " << Describe(m_Dialog);
    EXPECT_EQ(FocusedDowns(), expectFocused) << "focused: " << Describe(FocusedDowns());
    // Every context taken is given back.
    EXPECT_EQ(g_Ime.nRelease, g_Ime.nGetValid);
    // Holds for the Ctrl rows too, since their sequences end with the release of Ctrl.
    EXPECT_EQ(cHook::GetCtrlState(), 0);
}

// The names become part of the test names, so they must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Keys, KeyHookCases, ::testing::ValuesIn(HOOK_CASES),
                         [](const ::testing::TestParamInfo<HOOK_CASE>& info) { return info.param.szName; });

// ---------------------------------------------------------------------------
// Enter in an edit: a multi-line edit that takes it starts a new line and the
// dialog gets no copy (its own key handling would press the default button);
// any other edit leaves Enter to the dialog as before.
// ---------------------------------------------------------------------------
struct EDIT_ENTER_CASE
{
    const char* szName;
    DWORD dwStyle;
    // Holds Ctrl down around the Enter.
    bool bCtrl;
    // Whether the press of Enter must appear in the parent's log.
    bool bCopied;
    const char* szText;  // the edit's text after "a", Enter, "b" and the marker key
};

void PrintTo(const EDIT_ENTER_CASE& c, std::ostream* os) { *os << c.szName; }

const EDIT_ENTER_CASE EDIT_ENTER_CASES[] = {
    {"WantReturn", ES_MULTILINE | ES_WANTRETURN, false, false, "a\r\nbz"},
    {"CtrlEnterInWantReturn", ES_MULTILINE | ES_WANTRETURN, true, false, "a\r\nbz"},
    {"CtrlEnterInMultiLine", ES_MULTILINE, true, false, "a\r\nbz"},
    {"EnterInMultiLineWithoutWantReturn", ES_MULTILINE, false, true, nullptr},
    {"ReadOnly", ES_MULTILINE | ES_WANTRETURN | ES_READONLY, false, true, nullptr},
    {"SingleLine", ES_AUTOHSCROLL, false, true, nullptr},
};

class EditEnterCases : public KeyHookTest, public ::testing::WithParamInterface<EDIT_ENTER_CASE>
{
};

// Does not use Run: the focus is on a real Edit control, which does not write to m_Focused, so
// SawMarkerUp would never succeed. The wait looks for the marker's copy in the parent's log
// instead.
TEST_P(EditEnterCases, OnlyALineBreakInTheEditIsKeptFromTheDialog)
{
    const EDIT_ENTER_CASE& c = GetParam();
    HWND hEdit = CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | c.dwStyle, 10, 50, 200, 60, m_hWnd,
                                 nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(hEdit, nullptr);
    SetFocus(hEdit);
    Register(0, 0);
    std::vector<KEY_STEP> keys = Tap({'A'});
    if (c.bCtrl)
        keys.push_back({VK_CONTROL, false});
    keys.push_back({VK_RETURN, false});
    keys.push_back({VK_RETURN, true});
    // Ctrl must be up again before the 'B', or the edit would get a Ctrl combination in place of a
    // letter.
    if (c.bCtrl)
        keys.push_back({VK_CONTROL, true});
    for (const KEY_STEP& k : Tap({'B', MARKER_KEY}))
        keys.push_back(k);
    Feed(keys);
    // The marker's copy ends the sequence at the window.
    const DWORD dwEnd = GetTickCount() + MARKER_GUARD_MS;
    while (GetTickCount() < dwEnd &&
           std::find(m_Dialog.begin(), m_Dialog.end(), Up(MARKER_KEY)) == m_Dialog.end()) {
        PumpPending();
        Sleep(2);
    }
    PumpPending();
    ASSERT_NE(std::find(m_Dialog.begin(), m_Dialog.end(), Up(MARKER_KEY)), m_Dialog.end());
    // The press alone decides; a copied release does not count as a copy of Enter.
    const bool bCopied = std::find(m_Dialog.begin(), m_Dialog.end(), Down(VK_RETURN)) != m_Dialog.end();
    EXPECT_EQ(bCopied, c.bCopied) << Describe(m_Dialog);
    // A null text marks the rows where Enter is left to the dialog; the edit's content is not
    // checked there.
    if (c.szText) {
        char szText[64] = "";
        GetWindowTextA(hEdit, szText, sizeof(szText));
        EXPECT_STREQ(szText, c.szText);
    }
    DestroyWindow(hEdit);
}

INSTANTIATE_TEST_SUITE_P(Edits, EditEnterCases, ::testing::ValuesIn(EDIT_ENTER_CASES),
                         [](const ::testing::TestParamInfo<EDIT_ENTER_CASE>& info) { return info.param.szName; });

// ---------------------------------------------------------------------------
// Single behaviours
// ---------------------------------------------------------------------------

TEST_F(KeyHookTest, CtrlStateFollowsTheKey)
{
    // Ctrl stays down across the whole first Run, marker included. This works because the marker
    // is recognised by its key messages and not by a typed letter. The second Run releases Ctrl,
    // which also matters for later tests, as SendInput changes the key state of the system.
    Register(1, 0);
    Run({{VK_CONTROL, false}});
    EXPECT_EQ(cHook::GetCtrlState(), 1);
    Run({{VK_CONTROL, true}});
    EXPECT_EQ(cHook::GetCtrlState(), 0);
}

TEST_F(KeyHookTest, KeysOfAnotherActiveWindowAreNotCopied)
{
    // The hook object names a different window than the active one.
    HWND hOther = CreateWindowExA(0, TEST_CLASS, "", WS_OVERLAPPED, 0, 0, 50, 50, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(hOther, nullptr);
    Register(0, 0);
    // Changed after Install, so the mark is on m_hWnd while the object names hOther. This mismatch
    // is what must stop the copies.
    m_lpHook->m_hWnd = hOther;
    Run(Tap({VK_RETURN, VK_LEFT}));
    EXPECT_TRUE(m_Dialog.empty()) << Describe(m_Dialog);
    EXPECT_EQ(FocusedDowns(), (KEY_LOG{Down(VK_RETURN), Down(VK_LEFT)}));
    // Put back before TearDown deletes the object, which takes its mark off its window.
    m_lpHook->m_hWnd = m_hWnd;
    DestroyWindow(hOther);
}

// HC_NOREMOVE means that a program looked at the key without taking it from the queue. The same
// key comes again with HC_ACTION, so acting on the peek would copy it twice.
TEST_F(KeyHookTest, PeekedKeysAreNotCopied)
{
    Register(0, 0);
    EXPECT_EQ(cHook::HookProc(HC_NOREMOVE, VK_RETURN, 0), 0);
    EXPECT_EQ(cHook::HookProc(HC_NOREMOVE, VK_ESCAPE, 0), 0);
    PumpPending();
    EXPECT_TRUE(m_Dialog.empty()) << Describe(m_Dialog);
    // The hook must return before it asks for an input context.
    EXPECT_EQ(g_Ime.nGet, 0);
}

// Alt+T opens a menu and its T picks the item: a copy of the T would pick a second one.
TEST_F(KeyHookTest, KeysTypedWithAltAreNotCopied)
{
    Register(0, 0);
    // Bit 29 of lParam says that Alt is down and the low word is the repeat count: 0x2000 shifted
    // by 16, plus 1, gives 0x20000001.
    const LPARAM lAltDown = static_cast<LPARAM>(static_cast<DWORD>(KF_ALTDOWN) << 16) | 1;
    // Bits 30 and 31 mark a key that was down and is now released, which gives 0xE0000001.
    const LPARAM lAltUp = lAltDown | static_cast<LPARAM>(0xC0000000u);
    cHook::HookProc(HC_ACTION, 'T', lAltDown);
    cHook::HookProc(HC_ACTION, 'T', lAltUp);
    PumpPending();
    EXPECT_TRUE(m_Dialog.empty()) << Describe(m_Dialog);
    // Without Alt the same key is copied.
    cHook::HookProc(HC_ACTION, 'T', 1);
    PumpPending();
    EXPECT_EQ(m_Dialog, (KEY_LOG{Down('T')}));
}

TEST_F(KeyHookTest, InstallMarksWindowAndKeepsOneHook)
{
    Register(1, 0);
    HHOOK hHook = cHook::GetHookHandle();
    ASSERT_NE(hHook, nullptr);
    // The window property holds the address of the hook object itself.
    EXPECT_EQ(GetPropA(m_hWnd, "cHook"), m_lpHook.get());
    EXPECT_EQ(m_lpHook->m_hWnd, m_hWnd);
    EXPECT_EQ(m_lpHook->m_bModeless, 1);

    // Installing for another window succeeds but leaves the handle as it was: one keyboard hook
    // serves all objects.
    cHook second;
    EXPECT_EQ(second.Install(m_hChild, 0, 0), 1);
    EXPECT_EQ(cHook::GetHookHandle(), hHook);
}

TEST_F(KeyHookTest, DeletedHookObjectLeavesItsWindow)
{
    Register(0, 0);
    // Deleting the object takes the mark off the window, but the window itself stays in the
    // foreground and keeps receiving keys.
    m_lpHook.reset();
    EXPECT_EQ(GetPropA(m_hWnd, "cHook"), nullptr);
    // The window is now one without a hook object: a stray Escape goes.
    Run(Tap({VK_ESCAPE, VK_RETURN}));
    EXPECT_TRUE(m_Dialog.empty()) << Describe(m_Dialog);
    // Escape is swallowed and Enter passes, neither with a copy to the window.
    EXPECT_EQ(FocusedDowns(), KEY_LOG{Down(VK_RETURN)});
}

TEST_F(KeyHookTest, RemovedHookCopiesNothingAndComesBack)
{
    Register(0, 0);
    ASSERT_EQ(cHook::RemoveHook(), 1);
    EXPECT_EQ(cHook::GetHookHandle(), nullptr);
    // Removing a hook that is already gone counts as success.
    EXPECT_EQ(cHook::RemoveHook(), 1);
    // Feed and not Run, because Run would install the hook again as soon as it finds no handle.
    Feed(Tap({VK_RETURN}));
    // No copy is expected, so there is no event to wait for and the loop pumps for a fixed time.
    DWORD dwEnd = GetTickCount() + 300;
    while (GetTickCount() < dwEnd) {
        PumpPending();
        Sleep(2);
    }
    EXPECT_TRUE(m_Dialog.empty()) << Describe(m_Dialog);
    // The next dialog that initialises installs it again.
    EXPECT_EQ(m_lpHook->Install(m_hWnd, 0, 0), 1);
    EXPECT_NE(cHook::GetHookHandle(), nullptr);
}

// ---------------------------------------------------------------------------
// A modeless dialog of the framework: it installs the hook when it initialises.
// ---------------------------------------------------------------------------
class KeyDlg : public DLG_CLASS
{
public:
    KEY_LOG log;  // message 2024 and WM_KEYDOWN as the dialog saw them
    // The static procedure is a template on g_lpKeyDlg, which is declared after this class, so
    // SetUp passes it in.
    KeyDlg(DLGPROC pfnProc) : DLG_CLASS(IDD_TEST_KEYHOOK, nullptr, WND_KIND_DIALOG, nullptr)
    {
        m_lpfnStaticProc = pfnProc;
    }
    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override
    {
        // Logged before DlgProc handles the message. The marker is left out here, so the tests can
        // compare the log directly.
        if ((uMsg == WM_KEYDOWN || uMsg == WM_HOOK_DIALOGKEY) && wParam != MARKER_KEY)
            log.push_back(KEY_MSG(uMsg, wParam));
        return DlgProc(hWnd, uMsg, wParam, lParam);
    }
};
KeyDlg* g_lpKeyDlg = nullptr;

// Sets no fake input method and calls no Install itself: creating the dialog has to install the
// hook, which SetUp checks through the window property.
class KeyHookDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_lpKeyDlg = new KeyDlg(&DlgStaticProc<KeyDlg, &g_lpKeyDlg>);
        ASSERT_EQ(g_lpKeyDlg->Create(0, 1), 1);
        m_hEdit = GetDlgItem(g_lpKeyDlg->m_hWnd, IDC_TEST_KEYHOOK_EDIT);
        ASSERT_NE(m_hEdit, nullptr);
        SetWindowTextA(m_hEdit, "abc");
        SetForegroundWindow(g_lpKeyDlg->m_hWnd);
        SetActiveWindow(g_lpKeyDlg->m_hWnd);
        SetFocus(m_hEdit);
        // Puts the caret behind "abc"; the expected texts of the tests depend on this position.
        SendMessageA(m_hEdit, EM_SETSEL, 3, 3);
        PumpPending();
        ASSERT_EQ(GetFocus(), m_hEdit);
        ASSERT_EQ(GetPropA(g_lpKeyDlg->m_hWnd, "cHook"), &g_lpKeyDlg->m_Hook);
        cHook::SetCtrlState(0);
    }
    void TearDown() override
    {
        DeleteWnd(&g_lpKeyDlg);
        PumpPending();
        cHook::SetCtrlState(0);
    }
    // Feeds the keys and the marker; done when the marker's letter is in the field.
    std::string Type(const std::vector<KEY_STEP>& steps)
    {
        Feed(steps);
        Feed(Tap({MARKER_KEY}));
        char szText[64] = {};
        DWORD dwEnd = GetTickCount() + MARKER_GUARD_MS;
        // The marker types a lower-case z, as Shift is not held. The field must not contain that
        // letter beforehand, or the wait would end at once.
        while (!std::strchr(szText, 'z') && GetTickCount() < dwEnd) {
            PumpPending();
            Sleep(2);
            GetWindowTextA(m_hEdit, szText, sizeof(szText));
        }
        PumpPending();
        return szText;
    }
    HWND m_hEdit = nullptr;
};

TEST_F(KeyHookDialog, ArrowReachesDialogAsDialogKeyWhileTheFieldMovesToo)
{
    // The caret went one place left before the marker was typed.
    EXPECT_EQ(Type(Tap({VK_LEFT})), "abzc");
    // The dialog sees the arrow first as WM_HOOK_DIALOGKEY and then as WM_KEYDOWN; the plain
    // window in the table gets just the first of the two.
    EXPECT_EQ(g_lpKeyDlg->log, (KEY_LOG{DlgKey(VK_LEFT), Down(VK_LEFT)})) << Describe(g_lpKeyDlg->log);
}

TEST_F(KeyHookDialog, CtrlCombinationInModelessDialogIsNotCopied)
{
    // Nothing is selected, so Ctrl+C leaves the text alone and the marker lands at the end.
    EXPECT_EQ(Type(CTRL_C), "abcz");
    EXPECT_TRUE(g_lpKeyDlg->log.empty()) << Describe(g_lpKeyDlg->log);
    EXPECT_EQ(cHook::GetCtrlState(), 0);
}

}  // namespace

}  // namespace keyhook_test
