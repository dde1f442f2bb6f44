// The recording stand-in of the device font: fixed glyph metrics and a log of the characters drawn.
#include "game/ddstub/FontStub.h"

#include <cstring>
#include <map>
#include <utility>

// Carries out the device calls of Font by logging characters in memory instead of drawing them.
// CreateDeviceFont gives a font its FONT_DEVICE and a new id, BeginText opens it on a target that
// has a picture and can be rendered to, and each DrawGlyph up to EndText adds an entry to one log
// shared by all fonts. FontStubTextOn turns that log back into lines of text.
struct FONT_DEVICE
{
    DD_SURFACE* lpTarget = nullptr;  // target of the open text
    bool bOpen = false;
    int nLost = 0;                   // lost-device calls not yet answered by a restore
};

namespace
{

std::vector<FONT_STUB_GLYPH>& GlyphLog()
{
    static std::vector<FONT_STUB_GLYPH> log;
    return log;
}

// Not reset by FontStubClear; creating a font again gives it a new id.
int nNextFontId = 0;

} // namespace

const std::vector<FONT_STUB_GLYPH>& FontStubGlyphs()
{
    return GlyphLog();
}

void FontStubClear()
{
    GlyphLog().clear();
}

void FontStubGlyphBox(int nCharHeight, const char* szChar, int& nWidth, int& nHeight)
{
    nWidth = std::strlen(szChar) >= 2 ? nCharHeight : nCharHeight / 2;
    nHeight = nCharHeight;
}

std::string FontStubTextOn(const DD_SURFACE* lpTarget, int x, int y, int nPitchX, int nPitchY)
{
    // A character sits up to two pixels off its cell's corner.
    constexpr int SLACK = 2;
    if (nPitchX <= 0 || nPitchY <= 0)
        return std::string();
    std::map<std::pair<int, int>, std::string> cells;  // (line, cell)
    for (const FONT_STUB_GLYPH& g : GlyphLog()) {
        // With x = 100 and a pitch of 8, a glyph at 98 gives 0 and falls in cell 0.
        const int dx = g.x - x + SLACK;
        const int dy = g.y - y + SLACK;
        if (g.lpTarget != lpTarget || dx < 0 || dy < 0 || dy % nPitchY >= 2 * SLACK)
            continue;
        // A glyph drawn later in the same cell replaces the earlier one.
        cells[{dy / nPitchY, dx / nPitchX}] = g.strChar;
    }
    std::string strText;
    int nLine = 0;
    int nCell = 0;
    // The map is sorted by line, then cell, so gaps can be filled in one pass.
    for (const auto& [at, strChar] : cells) {
        for (; nLine < at.first; ++nLine, nCell = 0)
            strText += "\n";
        for (; nCell < at.second; ++nCell)
            strText += " ";
        strText += strChar;
        ++nCell;
    }
    return strText;
}

bool Font::CreateDeviceFont()
{
    ReleaseDeviceFont();
    m_lpDevice = new FONT_DEVICE;
    m_nId = nNextFontId++;
    return true;
}

bool Font::BeginText(DD_SURFACE* lpTarget)
{
    if (!m_lpDevice || !DDHasTexture(lpTarget) || !DDSetRenderTarget(lpTarget))
        return false;
    m_lpDevice->lpTarget = lpTarget;
    m_lpDevice->bOpen = true;
    return true;
}

void Font::DrawGlyph(int x, int y, const char* szChar)
{
    if (m_lpDevice && m_lpDevice->bOpen)
        GlyphLog().push_back({m_nId, m_lpDevice->lpTarget, x, y, szChar, m_dwColor});
}

void Font::MeasureGlyph(const char* szChar, int& nWidth, int& nHeight)
{
    FontStubGlyphBox(m_nCharHeight, szChar, nWidth, nHeight);
}

void Font::EndText()
{
    if (m_lpDevice)
        m_lpDevice->bOpen = false;
}

void Font::OnLostDevice()
{
    if (m_lpDevice)
        ++m_lpDevice->nLost;
}

void Font::Restore()
{
    if (m_lpDevice)
        m_lpDevice->nLost = 0;
}

void Font::ReleaseDeviceFont()
{
    delete m_lpDevice;
    m_lpDevice = nullptr;
}
