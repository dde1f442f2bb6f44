// Window tests of the system pages' layouts: every label, check box, group title and combo item shows its whole text in the dialog font as the system draws it.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "editor/database/tests/gui/DbPageFixture.h"
#include "model/System.h"

namespace dbsystem_layout_gui_test {

namespace {

// A text cut by its control, for the failure message.
struct CUT_TEXT
{
    int nId;
    std::string szText;
    SIZE need;
    SIZE room;
    int nLineWidth;  // the text on one line
};

std::string WindowText(HWND hWnd)
{
    char sz[512] = "";
    GetWindowTextA(hWnd, sz, sizeof(sz));
    return sz;
}

// The size the text takes when wrapped into nWidth pixels, in the control's font.
SIZE WrappedSize(HWND hWnd, const std::string& szText, int nWidth, UINT uFormat)
{
    HDC hDC = GetDC(hWnd);
    HGDIOBJ hOld = SelectObject(hDC, reinterpret_cast<HFONT>(SendMessageA(hWnd, WM_GETFONT, 0, 0)));
    RECT rc = {0, 0, nWidth, 0};
    DrawTextA(hDC, szText.c_str(), -1, &rc, uFormat | DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS);
    SelectObject(hDC, hOld);
    ReleaseDC(hWnd, hDC);
    return {rc.right - rc.left, rc.bottom - rc.top};
}

// Pixels a check box or radio button keeps before its text: the 13-pixel box
// and half a digit's width, as the system's button draws them.
int ButtonBoxWidth(HWND hWnd)
{
    HDC hDC = GetDC(hWnd);
    HGDIOBJ hOld = SelectObject(hDC, reinterpret_cast<HFONT>(SendMessageA(hWnd, WM_GETFONT, 0, 0)));
    INT nDigit = 0;
    GetCharWidth32A(hDC, '0', '0', &nDigit);
    SelectObject(hDC, hOld);
    ReleaseDC(hWnd, hDC);
    return 13 + nDigit / 2;
}

void CheckFits(HWND hWnd, int nRoomW, int nRoomH, UINT uFormat, const std::string& szText,
               std::vector<CUT_TEXT>& vCut)
{
    if (szText.empty())
        return;
    const SIZE need = WrappedSize(hWnd, szText, nRoomW, uFormat);
    if (need.cx > nRoomW || need.cy > nRoomH)
        vCut.push_back({GetDlgCtrlID(hWnd), szText, need, {nRoomW, nRoomH},
                        static_cast<int>(WrappedSize(hWnd, szText, 0, DT_SINGLELINE).cx)});
}

BOOL CALLBACK CheckChild(HWND hWnd, LPARAM lParam)
{
    auto& vCut = *reinterpret_cast<std::vector<CUT_TEXT>*>(lParam);
    const LONG nStyle = GetWindowLongA(hWnd, GWL_STYLE);
    if (!(nStyle & WS_VISIBLE))
        return TRUE;
    char szClass[64] = "";
    GetClassNameA(hWnd, szClass, sizeof(szClass));
    RECT rc;
    GetClientRect(hWnd, &rc);
    const std::string szText = WindowText(hWnd);
    if (lstrcmpiA(szClass, "Static") == 0) {
        if ((nStyle & SS_TYPEMASK) <= SS_RIGHT)
            CheckFits(hWnd, rc.right, rc.bottom, DT_WORDBREAK, szText, vCut);
    } else if (lstrcmpiA(szClass, "Button") == 0) {
        const LONG nType = nStyle & BS_TYPEMASK;
        if (nType == BS_GROUPBOX)
            CheckFits(hWnd, rc.right - 16, rc.bottom, DT_SINGLELINE, szText, vCut);
        else if (nType == BS_CHECKBOX || nType == BS_AUTOCHECKBOX || nType == BS_RADIOBUTTON ||
                 nType == BS_AUTORADIOBUTTON || nType == BS_3STATE || nType == BS_AUTO3STATE)
            CheckFits(hWnd, rc.right - ButtonBoxWidth(hWnd), rc.bottom,
                      (nStyle & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE, szText, vCut);
        else
            CheckFits(hWnd, rc.right - 4, rc.bottom, DT_SINGLELINE, szText, vCut);
    } else if (lstrcmpiA(szClass, "ComboBox") == 0) {
        COMBOBOXINFO info{};
        info.cbSize = sizeof(info);
        GetComboBoxInfo(hWnd, &info);
        // The choice shown in the field, and every item in the dropped list.
        const int nField = info.rcItem.right - info.rcItem.left;
        const int nList = static_cast<int>(SendMessageA(hWnd, CB_GETDROPPEDWIDTH, 0, 0)) -
                          GetSystemMetrics(SM_CXVSCROLL) - 2 * GetSystemMetrics(SM_CXEDGE);
        const int nSel = static_cast<int>(SendMessageA(hWnd, CB_GETCURSEL, 0, 0));
        const int nCount = static_cast<int>(SendMessageA(hWnd, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < nCount; ++i) {
            char sz[512] = "";
            SendMessageA(hWnd, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(sz));
            CheckFits(hWnd, i == nSel ? std::min(nField, nList) : nList, 1000, DT_SINGLELINE, sz, vCut);
        }
    }
    return TRUE;
}

// The sheet open on a project with two party variables.
class DbSystemPagesTest : public DbPageWindowTest
{
protected:
    void SetUp() override
    {
        DbPageWindowTest::SetUp();
        System.SetDefaults();
        Database.m_vecPtVal.resize(3);
        Database.m_vecPtVal[1].m_szName = "所持金";
        Database.m_vecPtVal[2].m_szName = "難易度";
        SaveFiles();
        OpenSheet();
    }
};

class DbSystemLayoutTest : public DbSystemPagesTest, public ::testing::WithParamInterface<int>
{
};

TEST_P(DbSystemLayoutTest, EveryTextOfThePageShowsWhole)
{
    ShowPage(GetParam());
    std::vector<CUT_TEXT> vCut;
    EnumChildWindows(m_hPage, &CheckChild, reinterpret_cast<LPARAM>(&vCut));
    for (const CUT_TEXT& cut : vCut)
        ADD_FAILURE() << "control " << cut.nId << " \"" << cut.szText << "\" needs " << cut.need.cx << "x"
                      << cut.need.cy << " px, has " << cut.room.cx << "x" << cut.room.cy << " (one line: " << cut.nLineWidth
                      << " px)";
}

// System pages 1 to 9.
INSTANTIATE_TEST_SUITE_P(SystemPages, DbSystemLayoutTest, ::testing::Values(15, 16, 17, 18, 19, 20, 21, 22, 23));

// A control's text with the "\r\n" line breaks of a multi-line edit read as "\n".
BOOL CALLBACK CollectText(HWND hWnd, LPARAM lParam)
{
    std::string szText = WindowText(hWnd);
    for (size_t i = szText.find("\r\n"); i != std::string::npos; i = szText.find("\r\n", i))
        szText.erase(i, 1);
    reinterpret_cast<std::vector<std::string>*>(lParam)->push_back(szText);
    return TRUE;
}

// The notes that explain a page to the author, each one text of its page,
// line breaks where they break.
struct PAGE_NOTE
{
    int nPage;
    const char* szText;
};

const PAGE_NOTE PAGE_NOTES[] = {
    {15, "＜解説＞\n・ランダム能力値成長・ランダム能力値変化・ランダムセンス上昇を使用すれば、同じキャラデータからでも能力の異なるキャラが生成される\n\n・キャラの設定で「ランダム能力値成長」がONなら、ランダム能力値成長とランダム能力値変化と「能力値の成長時期」が有効\n\n・キャラの設定で「ランダムセンス上昇」がONなら、ランダムセンス上昇が有効"},
    {15, "・ランダム能力値変化\nランダムで選ばれた能力値が上がるかわりに別のランダムで選ばれた能力値が下がる。キャラの強さ（総合力）を維持しつつ個性を出すための機能。「能力値のレート」は考慮される。変化があるのはLV上限に達するまでに上昇する値"},
    {15, "・ランダム能力値成長\n「ランダム能力値成長値（合計）」を各能力値へランダムに分配。「能力値のレート」×分配されたランダム能力値成長値が実際の成長値。これはLV上限に達するまでに上昇する値。「能力値のレート」が0なら分配対象外\n\n・ランダムセンス上昇\n「ランダムセンス上昇値（合計）」を各カテゴリーのセンスへランダムに分配。各カテゴリーの「レート」×分配されたランダムセンス上昇値が実際の上昇値。各カテゴリーの「レート」が0なら分配対象外"},
    {17, "＜解説＞\n「戦闘時間」は、1回の戦闘で行動値を加算する回数になります。\n実際の敏捷　=　（敏捷の基本値＋キャラの敏捷）×敏捷の修正(%)÷100\n行動加算値　=　200×（突撃側の敏捷÷（突撃側の敏捷＋迎撃側の敏捷））\n　　　　　　　　　　※最小値0、最大値200\n行動値が1000に達すると1回行動できます。"},
};

TEST_F(DbSystemPagesTest, TheNotesOfSystemPagesOneAndThreeReadAsWritten)
{
    for (const PAGE_NOTE& note : PAGE_NOTES) {
        ShowPage(note.nPage);
        std::vector<std::string> vText;
        EnumChildWindows(m_hPage, &CollectText, reinterpret_cast<LPARAM>(&vText));
        EXPECT_TRUE(std::find(vText.begin(), vText.end(), note.szText) != vText.end())
            << "page " << note.nPage << " lacks \"" << note.szText << "\"";
    }
}

}  // namespace

}  // namespace dbsystem_layout_gui_test
