// Every kind editor as it opens from the event settings: centred on the event settings dialog and kept inside the work area, with the keyboard hook for the input method, and with the page rows counted again.
#include <string>
#include <vector>

#include "editor/event/tests/gui/EventFixture.h"
#include "resources/generated/ids_event_set.h"

namespace kind_editors_open_gui_test {

namespace {

using namespace event_gui_test;

// What one kind editor looked like on its first showing.
struct OPENED
{
    int nKind = 0;
    RECT rcWindow{};       // the editor's window on the screen
    POINT ptCentred{};     // where centring on the anchor puts it
    RECT rcWork{};         // the desktop's work area
    bool bHook = false;    // the keyboard hook's property on the window
    std::string strPageRow;  // the settings' first page row meanwhile
};

// The place of a window of rcWindow's size centred on the anchor window:
// anchor left + half its client width - half the own client width, and the
// same downwards.
POINT CentredOn(HWND hAnchor, HWND hWnd)
{
    RECT rcAnchor{};
    RECT rcAnchorClient{};
    RECT rcClient{};
    GetWindowRect(hAnchor, &rcAnchor);
    GetClientRect(hAnchor, &rcAnchorClient);
    GetClientRect(hWnd, &rcClient);
    return POINT{rcAnchor.left + rcAnchorClient.right / 2 - rcClient.right / 2,
                 rcAnchor.top + rcAnchorClient.bottom / 2 - rcClient.bottom / 2};
}

class KindEditorOpenTest : public KindListsFixture
{
protected:
    void SetUp() override
    {
        KindListsFixture::SetUp();
        FriendTable[1].m_szName = "アレン";
        FriendTable[2].m_szName = "リナ";
    }
};

// A new action of every kind that has an editor, inserted into palette event
// 1 and cancelled again: each editor opens centred on the event settings
// (inside the work area), with the hook, and with the page rows written
// again from the pages.
TEST_F(KindEditorOpenTest, EveryKindEditorOpensCentredWithTheHookAndCurrentPageRows)
{
    std::vector<int> vKinds;
    for (int nKind = 1; nKind <= 25; ++nKind)
        if (GetEActKindEntry(nKind).wDialogId != 0)
            vKinds.push_back(nKind);
    ASSERT_EQ(vKinds.size(), 23u);

    SelectPaletteRow(0);
    std::vector<OPENED> vOpened;
    const auto settingsBack = [] { return lpDlgEventAct ? nullptr : EventSetWindow(); };
    std::vector<SCRIPT_STEP> vSteps = {{EventSetWindow, [](HWND hDlg) { Post(hDlg, IDC_EVENTSET_ACT_INSERT); }}};
    for (size_t i = 0; i < vKinds.size(); ++i) {
        const int nKind = vKinds[i];
        vSteps.push_back({ChooserWindow, [nKind](HWND hDlg) {
                              // The page row made stale: the editor must count again.
                              HWND hPages = GetDlgItem(EventSetWindow(), IDC_EVENTSET_PAGES);
                              SendMessageA(hPages, LB_DELETESTRING, 0, 0);
                              SendMessageA(hPages, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("stale"));
                              Post(hDlg, GetEActKindEntry(nKind).wButtonId);
                          }});
        vSteps.push_back({&KindWindow, [&vOpened, nKind](HWND hDlg) {
                              OPENED o;
                              o.nKind = nKind;
                              GetWindowRect(hDlg, &o.rcWindow);
                              o.ptCentred = CentredOn(EventSetWindow(), hDlg);
                              SystemParametersInfoA(SPI_GETWORKAREA, 0, &o.rcWork, 0);
                              o.bHook = GetPropA(hDlg, "cHook") != nullptr;
                              o.strPageRow = ListRow(EventSetWindow(), IDC_EVENTSET_PAGES, 0);
                              vOpened.push_back(o);
                              Post(hDlg, IDC_CANCEL);
                          }});
        const bool bLast = i + 1 == vKinds.size();
        vSteps.push_back({settingsBack, [bLast](HWND hDlg) {
                              Post(hDlg, bLast ? IDC_CANCEL : IDC_EVENTSET_ACT_INSERT);
                          }});
    }
    const size_t nSteps = vSteps.size();
    EXPECT_EQ(RunScript(std::move(vSteps), [&] { SendMessageA(Palette(), WM_COMMAND, IDC_EVENT_EDIT, 0); }), nSteps);

    ASSERT_EQ(vOpened.size(), vKinds.size());
    for (const OPENED& o : vOpened) {
        SCOPED_TRACE("kind " + std::to_string(o.nKind));
        const int nWidth = o.rcWindow.right - o.rcWindow.left;
        const int nHeight = o.rcWindow.bottom - o.rcWindow.top;
        const bool bCentredFits = o.ptCentred.x >= o.rcWork.left && o.ptCentred.y >= o.rcWork.top &&
                                  o.ptCentred.x + nWidth < o.rcWork.right &&
                                  o.ptCentred.y + nHeight < o.rcWork.bottom;
        if (bCentredFits) {
            EXPECT_EQ(o.rcWindow.left, o.ptCentred.x);
            EXPECT_EQ(o.rcWindow.top, o.ptCentred.y);
        } else {
            EXPECT_GE(o.rcWindow.left, o.rcWork.left);
            EXPECT_GE(o.rcWindow.top, o.rcWork.top);
            EXPECT_LE(o.rcWindow.right, o.rcWork.right);
            EXPECT_LE(o.rcWindow.bottom, o.rcWork.bottom);
        }
        EXPECT_TRUE(o.bHook);
        // The new action reaches the page when the chooser has ended.
        EXPECT_EQ(o.strPageRow, "1 ｱｸｼｮﾝ×0");
    }
    // Every new action was taken out again with its editor's Cancel.
    EXPECT_TRUE(EventPltTable[0].m_vecPage[0].m_vecAct.empty());
}

} // namespace

}  // namespace kind_editors_open_gui_test
