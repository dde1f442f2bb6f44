// Window tests of the font preview of system page 4, read from the window the author looks at: white sample text on black in the chosen face, following the font combo before any Apply.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "editor/database/DbSystem4Page.h"
#include "editor/database/tests/gui/DbPageFixture.h"
#include "model/System.h"
#include "resources/generated/ids_db_system4.h"
#include "test_support/ClientPixels.h"
#include "test_support/Progress.h"
#include "test_support/WindowState.h"

namespace dbsystem4_preview_gui_test {

namespace {

constexpr int PAGE_SYSTEM4 = 18;
constexpr int PREVIEW = 1628;
constexpr int FONT_COMBO = 1596;

// The stage editor with default system settings, the sheet open on system
// page 4 and in front.
class DbSystem4PreviewTest : public DbPageWindowTest
{
protected:
    void SetUp() override
    {
        DbPageWindowTest::SetUp();
        System.SetDefaults();
        ClassTable.resize(2);
        SaveFiles();
        OpenSheet();
        ShowPage(PAGE_SYSTEM4);
        ASSERT_TRUE(BringToFront(m_hSheet));
    }
    void TearDown() override
    {
        DbPageWindowTest::TearDown();
        System.SetDefaults();
    }
    // The preview as the window shows it: "" while it is not the page's
    // drawing, else its pixels as '#' (lit) and '.' (black), row by row.
    std::string ShownPreview()
    {
        int w = 0;
        int h = 0;
        const std::vector<COLORREF> shown = ClientPixels(Item(PREVIEW), w, h);
        HDC hDrawn = lpDbSystem4Page->m_vPicture[1].m_DrawSurface.GetHDC();
        std::string strRows;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const COLORREF c = shown[static_cast<size_t>(y * w + x)];
                if (c != GetPixel(hDrawn, x, y)) {
                    char sz[96];
                    std::snprintf(sz, sizeof(sz), "%dx%d box shows %06lX at %d,%d where the page drew %06lX", w, h,
                                  static_cast<unsigned long>(c), x, y,
                                  static_cast<unsigned long>(GetPixel(hDrawn, x, y)));
                    m_strMismatch = sz;
                    return "";
                }
                strRows += c == RGB(0, 0, 0) ? '.' : '#';
            }
            strRows += '\n';
        }
        return strRows;
    }
    // Runs the editor's loop until the window shows the page's drawing: the
    // waiting messages, then the idle step's calls, the sheet's tick among
    // them (a static control repaints its own face over the preview, and the
    // tick draws the preview again). The loop's passes are its progress: on a
    // machine of its own the drawing shows within a pass or two.
    std::string WaitForPreview()
    {
        constexpr uint64_t PREVIEW_PASSES = 250;
        std::string strShown;
        uint64_t nPasses = 0;
        PROGRESS progress;
        progress.fnCount = [&] { return nPasses; };
        progress.nLimit = PREVIEW_PASSES;
        progress.dwLookMs = 20;
        WaitWhileProgressing([&] {
            Pump();
            m_List.CallIdle();
            TickDatabaseSheet();
            ++nPasses;
            return !(strShown = ShownPreview()).empty();
        }, progress);
        return strShown;
    }

    std::string m_strMismatch;  // the last difference the box showed
};

// The box shows white text on black as soon as the page is open; after
// another face is chosen it shows the page's new drawing, before Apply; and
// when the box was painted over (another window passed over it), the
// preview comes back.
TEST_F(DbSystem4PreviewTest, TheWindowShowsTheSampleTextWhiteOnBlack)
{
    const std::string strFirst = WaitForPreview();
    ASSERT_FALSE(strFirst.empty()) << "the preview box never showed the page's drawing: " << m_strMismatch;
    EXPECT_NE(strFirst.find('#'), std::string::npos) << "no text in the preview";
    EXPECT_NE(strFirst.find('.'), std::string::npos) << "no black around the text";

    Choose(FONT_COMBO, 24);  // "Courier New"
    const std::string strChosen = WaitForPreview();
    ASSERT_FALSE(strChosen.empty()) << "the preview box never showed the new face: " << m_strMismatch;
    EXPECT_NE(strChosen.find('#'), std::string::npos) << "no text in the preview";
    EXPECT_EQ(System.m_nFont, 0);

    RedrawWindow(Item(PREVIEW), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    EXPECT_TRUE(ShownPreview().empty()) << "the box did not paint its own face";
    EXPECT_EQ(WaitForPreview(), strChosen) << m_strMismatch;
}

} // namespace

}  // namespace dbsystem4_preview_gui_test
