// Window tests of the subclassing helper: installed once, handed to a new owner, messages passed on, the window's own procedure back when it goes.
#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "editor/ui/Subclass.h"

namespace subclass_test {

namespace {

// Registered in SetUp and removed in TearDown, so each test starts with a class whose procedure is
// OwnProc.
const char TEST_CLASS[] = "V2_SUBCLASS_TEST";

// What the window's own procedure saw.
std::vector<UINT> s_vOwnMessages;
// What our procedure saw.
std::vector<UINT> s_vOurMessages;

LRESULT CALLBACK OwnProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    s_vOwnMessages.push_back(uMsg);
    return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}

// Declared ahead because the descriptor below needs its address, while its body needs the
// descriptor to find the previous procedure.
LRESULT CALLBACK OurProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
// The two names keep the owner and the previous procedure of this kind of subclassing apart from
// those of another kind on the same window, so they must differ between descriptors.
const WND_SUBCLASS TEST_SUBCLASS = {"V2_TEST_OWNER", "V2_TEST_PREV", &OurProc};

LRESULT CALLBACK OurProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    s_vOurMessages.push_back(uMsg);
    if (uMsg == WM_USER + 1)
        return 7;  // kept from the window's own procedure
    return CallSubclassPrev(hWnd, TEST_SUBCLASS, uMsg, wParam, lParam);
}

bool Saw(const std::vector<UINT>& v, UINT uMsg)
{
    for (UINT u : v)
        if (u == uMsg)
            return true;
    return false;
}

class SubclassTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WNDCLASSA wc{};
        wc.lpfnWndProc = &OwnProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = TEST_CLASS;
        RegisterClassA(&wc);
        m_hWnd = CreateWindowExA(0, TEST_CLASS, "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(m_hWnd, nullptr);
        // Cleared after the window exists, so the messages of its creation do not count in a test.
        s_vOwnMessages.clear();
        s_vOurMessages.clear();
    }
    void TearDown() override
    {
        // Tests that destroy the window themselves set m_hWnd to null. The window must be gone
        // first, as a class with open windows cannot be unregistered.
        if (m_hWnd && IsWindow(m_hWnd))
            DestroyWindow(m_hWnd);
        UnregisterClassA(TEST_CLASS, GetModuleHandleA(nullptr));
    }
    // The class was registered with the A function, so the A getter returns the plain address; the
    // W getter may return a handle that compares unequal.
    WNDPROC CurrentProc() const { return reinterpret_cast<WNDPROC>(GetWindowLongPtrA(m_hWnd, GWLP_WNDPROC)); }

    HWND m_hWnd = nullptr;
    // Only the addresses of these two are used, as two owners that can be told apart.
    int m_nOwnerA = 0;
    int m_nOwnerB = 0;
};

TEST_F(SubclassTest, InstalledOnceAndASecondOwnerOnlyTakesTheWindowOver)
{
    EXPECT_EQ(InstallSubclass(m_hWnd, TEST_SUBCLASS, &m_nOwnerA), &OwnProc);
    EXPECT_EQ(CurrentProc(), &OurProc);
    EXPECT_EQ(GetSubclassOwner(m_hWnd, TEST_SUBCLASS), &m_nOwnerA);

    // Installing again must not put our procedure in front of itself.
    EXPECT_EQ(InstallSubclass(m_hWnd, TEST_SUBCLASS, &m_nOwnerB), &OwnProc);
    EXPECT_EQ(GetSubclassPrev(m_hWnd, TEST_SUBCLASS), &OwnProc);
    EXPECT_EQ(GetSubclassOwner(m_hWnd, TEST_SUBCLASS), &m_nOwnerB);

    // The 7 can come only from OurProc, which stops this message; the next one it passes on, so it
    // shows up in both lists.
    EXPECT_EQ(SendMessageA(m_hWnd, WM_USER + 1, 0, 0), 7);
    SendMessageA(m_hWnd, WM_USER + 2, 0, 0);
    EXPECT_FALSE(Saw(s_vOwnMessages, WM_USER + 1));
    EXPECT_TRUE(Saw(s_vOwnMessages, WM_USER + 2));
}

TEST_F(SubclassTest, RemovedByHandGivesTheOwnProcedureBack)
{
    InstallSubclass(m_hWnd, TEST_SUBCLASS, &m_nOwnerA);
    RemoveSubclass(m_hWnd, TEST_SUBCLASS);
    EXPECT_EQ(CurrentProc(), &OwnProc);
    EXPECT_EQ(GetSubclassPrev(m_hWnd, TEST_SUBCLASS), nullptr);
    EXPECT_EQ(GetSubclassOwner(m_hWnd, TEST_SUBCLASS), nullptr);
    // After the removal this message no longer meets OurProc, whose list has been empty since
    // SetUp.
    SendMessageA(m_hWnd, WM_USER + 1, 0, 0);
    EXPECT_TRUE(s_vOurMessages.empty());
}

TEST_F(SubclassTest, TheWindowLeavesThroughItsOwnProcedureToTheLastMessage)
{
    InstallSubclass(m_hWnd, TEST_SUBCLASS, &m_nOwnerA);
    // WM_NCDESTROY is the last message a window gets, so the helper has to let go of the window
    // there and still pass the message on.
    ASSERT_TRUE(DestroyWindow(m_hWnd));
    // Both saw the end; the own procedure got the last message too.
    EXPECT_TRUE(Saw(s_vOurMessages, WM_NCDESTROY));
    EXPECT_TRUE(Saw(s_vOwnMessages, WM_DESTROY));
    EXPECT_TRUE(Saw(s_vOwnMessages, WM_NCDESTROY));
    m_hWnd = nullptr;
}

TEST_F(SubclassTest, AGoneWindowHasNoOwnerAndNoPreviousProcedureLeft)
{
    InstallSubclass(m_hWnd, TEST_SUBCLASS, &m_nOwnerA);
    // The handle value is kept for the queries below, because m_hWnd has to be emptied to stop
    // TearDown from using it.
    const HWND hGone = m_hWnd;
    ASSERT_TRUE(DestroyWindow(m_hWnd));
    m_hWnd = nullptr;
    // The handle may come back for another window: nothing of ours may stay behind it.
    EXPECT_EQ(GetSubclassOwner(hGone, TEST_SUBCLASS), nullptr);
    EXPECT_EQ(GetSubclassPrev(hGone, TEST_SUBCLASS), nullptr);
}

TEST_F(SubclassTest, EachKindOfSubclassingKeepsItsOwnOwner)
{
    // OwnProc serves here only as an address different from OurProc. The chain becomes this one
    // first, then OurProc, then the class's procedure.
    const WND_SUBCLASS other = {"V2_TEST_OTHER_OWNER", "V2_TEST_OTHER_PREV", &OwnProc};
    InstallSubclass(m_hWnd, TEST_SUBCLASS, &m_nOwnerA);
    InstallSubclass(m_hWnd, other, &m_nOwnerB);
    EXPECT_EQ(GetSubclassOwner(m_hWnd, TEST_SUBCLASS), &m_nOwnerA);
    EXPECT_EQ(GetSubclassOwner(m_hWnd, other), &m_nOwnerB);
    EXPECT_EQ(GetSubclassPrev(m_hWnd, other), &OurProc);
    // Taken off in the reverse order of installing, which puts OurProc back as the window's
    // current procedure.
    RemoveSubclass(m_hWnd, other);
    EXPECT_EQ(GetSubclassOwner(m_hWnd, other), nullptr);
    EXPECT_EQ(GetSubclassOwner(m_hWnd, TEST_SUBCLASS), &m_nOwnerA);
    EXPECT_EQ(CurrentProc(), &OurProc);
}

TEST(Subclass, NoWindowIsLeftAlone)
{
    EXPECT_EQ(InstallSubclass(nullptr, TEST_SUBCLASS, nullptr), nullptr);
    RemoveSubclass(nullptr, TEST_SUBCLASS);
}

}  // namespace

}  // namespace subclass_test
