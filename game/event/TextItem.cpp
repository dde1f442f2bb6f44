// Text codes and text items of the event messages.
#include "game/event/TextItem.h"

#include <cctype>
#include <cstring>

#include "foundation/Sjis.h"
#include "foundation/TextUtil.h"
#include "game/core/Font.h"
#include "game/core/GameTables.h"
#include "game/core/GameWindow.h"
#include "game/event/EventPicture.h"
#include "game/map/MapScene.h"
#include "game/scenes/Party.h"

namespace {

// Turns the raw text of an event message into a drawn surface and finds where on the screen it
// goes. Setting up a text item expands its codes, measures the result, obtains a surface and
// renders into it, in that order, since each step uses the one before. Updating an item may repeat
// those steps when a value has changed, then places and blits it. The surfaces live in shared
// lists and an item only points at its own. The pinning logic also serves event pictures.
constexpr int32_t VARIABLE_FIRST = 1;
constexpr int32_t VARIABLE_LAST = 999;

enum CODE_TYPE
{
    CODE_NONE,
    CODE_VARIABLE,
    CODE_SYMBOL,
    CODE_KEYWORD,
};

// What ParseCode found: the number and its format fields are filled for variables, strKeyword for
// keywords.
struct TEXT_CODE
{
    CODE_TYPE nType = CODE_NONE;
    size_t nLength = 0;   // from the '#', a closing '.' included
    long long nNumber = 0;
    int nWidth = 0;
    int bZero = 0;
    int bPlus = 0;
    std::string strKeyword;
};

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}
bool IsLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Reads the code that starts at strText[nAt] == '#'.
TEXT_CODE ParseCode(const std::string& strText, size_t nAt)
{
    TEXT_CODE code;
    size_t i = nAt + 1;
    const size_t n = strText.size();
    // The optional '.' ends a code and is swallowed with it, so letters or digits can follow
    // directly. "#C12_4z." at 0 stops at j = 7 and gets length 8.
    auto close = [&](size_t j) {
        if (j < n && strText[j] == '.')
            ++j;
        code.nLength = j - nAt;
    };
    const char c0 = i < n ? strText[i] : '\0';
    const char c1 = i + 1 < n ? strText[i + 1] : '\0';
    if ((c0 == 'C' || c0 == 'c') && IsDigit(c1)) {
        code.nType = CODE_VARIABLE;
        size_t j = i + 1;
        while (j < n && IsDigit(strText[j])) {
            // Further digits are consumed but no longer added, which prevents overflow. The value
            // stays below 1000000, and a capped one is still beyond VARIABLE_LAST.
            if (code.nNumber < 100000)
                code.nNumber = code.nNumber * 10 + (strText[j] - '0');
            ++j;
        }
        if (j < n && strText[j] == '_') {
            ++j;
            // Flags come in any order and the last digit wins, so "_12" means width 2. Other
            // letters are swallowed too, so text that follows directly needs the '.' before it.
            while (j < n && (IsDigit(strText[j]) || IsLetter(strText[j]))) {
                const char c = strText[j];
                if (IsDigit(c))
                    code.nWidth = c - '0';
                else if (c == 'Z' || c == 'z')
                    code.bZero = 1;
                else if (c == 'P' || c == 'p')
                    code.bPlus = 1;
                ++j;
            }
        }
        close(j);
        return code;
    }
    // Tested before keywords, which may also start with P. Length 2 covers just "#P"; the digit is
    // then passed over as ordinary text.
    if ((c0 == 'P' || c0 == 'p') && IsDigit(c1)) {
        code.nType = CODE_SYMBOL;
        code.nLength = 2;
        return code;
    }
    size_t j = i;
    while (j < n && IsLetter(strText[j]))
        code.strKeyword.push_back(strText[j++]);
    // A lone '#' still has length 1, so the caller's scan moves on.
    if (code.strKeyword.empty()) {
        code.nLength = 1;
        return code;
    }
    code.nType = CODE_KEYWORD;
    close(j);
    return code;
}

// Ignores the case of the typed keyword by raising it to capitals; the table's names are compared
// as they stand. The index returned also selects the value in the party's m_vecKeyword, and -1
// means unknown.
int FindKeyword(const std::string& strKeyword)
{
    for (int k = 0; k < TEXT_CODE_KEYWORD_NUM; ++k) {
        const char* szName = TextCodeKeywords[k];
        if (strKeyword.size() != std::strlen(szName))
            continue;
        bool bSame = true;
        for (size_t i = 0; i < strKeyword.size() && bSame; ++i)
            bSame = std::toupper(static_cast<unsigned char>(strKeyword[i])) == szName[i];
        if (bSame)
            return k;
    }
    return -1;
}

} // namespace

// Works in place in one pass from left to right. Codes that cannot be resolved stay in the text as
// typed.
void ExpandTextCodes(std::string& strText)
{
    size_t i = 0;
    while (i < strText.size()) {
        // Both bytes are skipped together, so the second is never examined as a character of its
        // own.
        if (IsDoubleByteAt(strText.c_str() + i)) {
            i += 2;
            continue;
        }
        if (strText[i] != '#') {
            ++i;
            continue;
        }
        const TEXT_CODE code = ParseCode(strText, i);
        switch (code.nType) {
        case CODE_VARIABLE:
            if (code.nNumber >= VARIABLE_FIRST && code.nNumber <= VARIABLE_LAST) {
                std::string strValue;
                IntToText(strValue, CurrentParty().m_vecCommonVal.At(static_cast<int32_t>(code.nNumber)), code.nWidth,
                          code.bZero, code.bPlus);
                strText.replace(i, code.nLength, strValue);
                // Continues behind the inserted value, so a '#' inside it is not expanded again
                // and cannot cause an endless loop.
                i += strValue.size();
            } else {
                i += code.nLength;
            }
            break;
        case CODE_KEYWORD: {
            const int k = FindKeyword(code.strKeyword);
            if (k < 0) {
                i += code.nLength;
                break;
            }
            const std::string strValue = CurrentParty().m_vecKeyword.At(k);
            strText.replace(i, code.nLength, strValue);
            i += strValue.size();
            break;
        }
        default:
            i += code.nLength;
            break;
        }
    }
}

DD_SURFACE_LIST& TextSurfaces()
{
    static DD_SURFACE_LIST list;
    return list;
}

DD_SURFACE_INFO_LIST& TextSurfaceInfos()
{
    static DD_SURFACE_INFO_LIST list;
    return list;
}

// Items still holding a surface pointer are not updated here, so they must not be drawn
// afterwards.
void ReleaseTextSurfaces()
{
    DDReleaseSurfacesInList(TextSurfaces());
    TextSurfaces().clear();
    TextSurfaceInfos().clear();
}

// Codes run centre, left, right within the middle, lower and upper rows: 5 gives (480, 360). Any
// code outside 0 to 8 falls back to the centre.
std::pair<int32_t, int32_t> PositionAnchor(int32_t nPos)
{
    static const int32_t anX[] = {320, 160, 480, 320, 160, 480, 320, 160, 480};
    static const int32_t anY[] = {240, 240, 240, 360, 360, 360, 120, 120, 120};
    if (nPos < 0 || nPos > 8)
        return {anX[0], anY[0]};
    return {anX[nPos], anY[nPos]};
}

std::pair<int32_t, int32_t> MapViewOrigin()
{
    const cMapScene* lpScene = GetMapScene();
    if (!lpScene)
        return {0, 0};
    return {lpScene->m_nViewX * MAP_CELL_SIZE, lpScene->m_nViewY * MAP_CELL_SIZE};
}

// The first call after m_bPosKept is cleared may store the position in the item; later calls then
// reuse it and ignore changed cells or offsets.
template <class Item>
std::pair<int32_t, int32_t> PinnedScreenPos(Item& item, bool bClamp)
{
    const auto [nViewX, nViewY] = MapViewOrigin();
    int32_t x = 0;
    int32_t y = 0;
    // Code 9 takes the cell's pixels as screen coordinates, while 10 subtracts the view. With
    // 32-pixel cells, cell 5 seen from view cell 2 lies at 160 - 64 = 96.
    if (item.m_nPos == 9 || item.m_nPos == 10) {
        x = item.m_nCellX * MAP_CELL_SIZE + item.m_nOffsetX;
        y = item.m_nCellY * MAP_CELL_SIZE + item.m_nOffsetY;
        if (item.m_nPos == 10) {
            x -= nViewX;
            y -= nViewY;
        }
    } else {
        const auto [ax, ay] = PositionAnchor(item.m_nPos);
        x = ax + item.m_nOffsetX - (item.m_nWidth >> 1);
        y = ay + item.m_nOffsetY - (item.m_nHeight >> 1);
    }
    if (item.m_nPos == 10 && item.m_bFollow) {
        if (!item.m_bPosKept) {
            item.m_bPosKept = 1;
            item.m_nKeptX = x;
            item.m_nKeptY = y;
        }
        x = item.m_nKeptX;
        // The first corner is stored in map pixels, so the item scrolls with the map. Shown at x =
        // 220 with the view at 64 it keeps 284, and is drawn at 188 once the view reaches 96.
        y = item.m_nKeptY;
    } else if (item.m_nPos != 10 && !item.m_bFollow) {
        if (!item.m_bPosKept) {
            item.m_bPosKept = 1;
            item.m_nKeptX = x + nViewX;
            item.m_nKeptY = y + nViewY;
        }
        x = item.m_nKeptX - nViewX;
        y = item.m_nKeptY - nViewY;
    }
    // Clamping comes after pinning, so the kept position stays unclamped. The limit is 638 but the
    // target 640: a width of 65 at x = 574 ends at 639 and moves to 575, while 573 stays.
    if (bClamp) {
        if (x < 0)
            x = 0;
        else if (x + item.m_nWidth > 638)
            x = 640 - item.m_nWidth;
        if (y < 0)
            y = 0;
        else if (y + item.m_nHeight > 478)
            y = 480 - item.m_nHeight;
    }
    return {x, y};
}

// The template's body is in this source file, so another item type needs its own instantiation
// here.
template std::pair<int32_t, int32_t> PinnedScreenPos(TextItem& item, bool bClamp);
template std::pair<int32_t, int32_t> PinnedScreenPos(EventPicture& item, bool bClamp);

// ---------------------------------------------------------------------------
// TextItem
// ---------------------------------------------------------------------------

TextItem::TextItem(const char* szRaw, int32_t nPos, int32_t nCellX, int32_t nCellY, int32_t nOffsetX, int32_t nOffsetY,
                   int32_t, int32_t bFollow, int32_t nTimeCode, int32_t nFrames, int32_t bButtonToggle, int32_t,
                   int32_t, int32_t bAutoUpdate, int32_t bWindow, int32_t nSizeMode, int32_t bHasId, int32_t nId)
{
    Set(szRaw, nPos, nCellX, nCellY, nOffsetX, nOffsetY, bFollow, nTimeCode, nFrames, bButtonToggle, bAutoUpdate,
        bWindow, nSizeMode, bHasId, nId, 0);
}

// Unlike the constructor, this draws into the surface the item already has and creates one only if
// there is none.
void TextItem::Reset(const char* szRaw, int32_t nPos, int32_t nCellX, int32_t nCellY, int32_t nOffsetX,
                     int32_t nOffsetY, int32_t, int32_t bFollow, int32_t nTimeCode, int32_t nFrames,
                     int32_t bButtonToggle, int32_t, int32_t, int32_t bAutoUpdate, int32_t bWindow, int32_t nSizeMode,
                     int32_t bHasId, int32_t nId)
{
    Set(szRaw, nPos, nCellX, nCellY, nOffsetX, nOffsetY, bFollow, nTimeCode, nFrames, bButtonToggle, bAutoUpdate,
        bWindow, nSizeMode, bHasId, nId, 1);
}

void TextItem::Set(const char* szRaw, int32_t nPos, int32_t nCellX, int32_t nCellY, int32_t nOffsetX, int32_t nOffsetY,
                   int32_t bFollow, int32_t nTimeCode, int32_t nFrames, int32_t bButtonToggle, int32_t bAutoUpdate,
                   int32_t bWindow, int32_t nSizeMode, int32_t bHasId, int32_t nId, int bReuse)
{
    m_strRaw = szRaw ? szRaw : "";
    m_strText = m_strRaw;
    m_nPos = nPos;
    m_nCellX = nCellX;
    m_nCellY = nCellY;
    m_nOffsetX = nOffsetX;
    m_nOffsetY = nOffsetY;
    m_bFollow = bFollow;
    m_nTimeCode = nTimeCode;
    m_bAutoUpdate = bAutoUpdate;
    m_bWindow = bWindow;
    m_nSizeMode = nSizeMode;
    m_bHasId = bHasId;
    m_nId = nId;
    m_nUpdateInterval = UPDATE_INTERVAL;
    m_bKeepOnScreen = 1;
    // Makes the next position call pin the item afresh.
    m_bPosKept = 0;
    m_lpPicture = nullptr;
    ExpandTextCodes(m_strText);
    const TEXT_ITEM_SIZE size = Measure(m_nSizeMode, m_strText);
    m_nWidth = size.nWidth;
    m_nHeight = size.nHeight;
    m_nFrames = nFrames;
    // The toggle counts only with time code 1; with other codes Update does not hide the item.
    m_bButtonToggle = nTimeCode == 1 ? bButtonToggle : 0;
    if (!bReuse || !m_lpSurface)
        CreateSurface();
    Render(m_lpSurface);
}

// Outside the fixed mode the size is the text's plus a one-pixel border on each side, matching the
// (1, 1) origin in Render.
TEXT_ITEM_SIZE TextItem::Measure(int32_t nSizeMode, const std::string& strText)
{
    if (nSizeMode == 1)
        return {FIXED_WIDTH, FIXED_HEIGHT};
    const FONT_SIZE size = Fonts[FONT_TEXT].MeasureText(nullptr, strText.c_str());
    return {size.nWidth + 2, size.nHeight + 2};
}

// Drops the old pointer without releasing its surface, so Update calls RemoveSurface first. On
// failure the main window is asked to close and the pointer stays null, which Render and Update
// accept.
void TextItem::CreateSurface()
{
    m_lpSurface = nullptr;
    if (!DDAddSurfaceToList(TextSurfaces(), TextSurfaceInfos(), m_nWidth, m_nHeight, 1, 0, 0)) {
        PostMessageA(hMainWnd, WM_CLOSE, 0, 0);
        return;
    }
    // Points into the shared list, so it is valid only while that entry exists.
    m_lpSurface = &TextSurfaces().back();
}

// Clearing the pointer makes a second call harmless. Copies of an item share the surface, and
// their pointers are not cleared.
void TextItem::RemoveSurface()
{
    if (m_lpSurface)
        DDRemoveSurfaceFromList(TextSurfaces(), TextSurfaceInfos(), m_lpSurface);
    m_lpSurface = nullptr;
}

void TextItem::Render(DD_SURFACE* lpSurface)
{
    if (!lpSurface)
        return;
    // The surface may still hold the previous text, so it is wiped before drawing.
    DDFillSurface(lpSurface, 0);
    Font& font = Fonts[FONT_TEXT];
    if (m_bWindow)
        font.DrawWindowText(lpSurface, 1, 1, m_nWidth - 2, m_nHeight - 2, m_strText.c_str(), 0);
    else
        font.Draw(lpSurface, 1, 1, m_strText.c_str());
}

// Not a plain getter: the first call may pin the item through PinnedScreenPos.
std::pair<int32_t, int32_t> TextItem::GetAnchorPos()
{
    return PinnedScreenPos(*this, true);
}

int TextItem::Update(DD_SURFACE* lpTarget, int32_t)
{
    // A hidden item returns before its text is refreshed or its position pinned.
    if (m_bButtonToggle && !CurrentParty().m_bShowText)
        return 0;
    if (m_bAutoUpdate) {
        // Expansion starts from the raw text because m_strText no longer contains the codes.
        std::string strText = m_strRaw;
        ExpandTextCodes(strText);
        if (strText != m_strText) {
            m_strText = strText;
            const TEXT_ITEM_SIZE size = Measure(m_nSizeMode, m_strText);
            // A surface has a fixed size, so a new one is needed only when the measurements
            // change; otherwise the text is redrawn in place.
            if (size.nWidth != m_nWidth || size.nHeight != m_nHeight) {
                m_nWidth = size.nWidth;
                m_nHeight = size.nHeight;
                RemoveSurface();
                CreateSurface();
            }
            Render(m_lpSurface);
        }
    }
    // Taken after the refresh, since centring and clamping depend on the current size.
    const auto [x, y] = GetAnchorPos();
    // A lost surface has lost its pixels, so the text is rendered again before the blit.
    if (m_lpSurface && DDIsSurfaceLost(m_lpSurface)) {
        Render(m_lpSurface);
        DDSetSurfaceLost(m_lpSurface, false);
    }
    if (!m_strText.empty() && m_lpSurface)
        DDBlt(DDGetBackBuffer(), x, y, m_nWidth, m_nHeight, m_lpSurface, 0, 0, 1);
    return 0;
}
