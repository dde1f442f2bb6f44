// A 24-bit drawing canvas for the bundled project's pictures, with simple shapes, a small block font and png/bmp writers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One colour; the project's transparent key colour is pure black, so every
// figure is drawn in colours that are never (0, 0, 0).
struct RGB8
{
    uint8_t r = 0, g = 0, b = 0;
};

constexpr RGB8 Rgb(int r, int g, int b)
{
    return RGB8{static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)};
}

// Colours the sheets share.
constexpr RGB8 kOutline = Rgb(24, 20, 28);
constexpr RGB8 kSkin = Rgb(240, 196, 150);
constexpr RGB8 kSteel = Rgb(200, 206, 214);
constexpr RGB8 kWood = Rgb(140, 92, 48);
constexpr RGB8 kGold = Rgb(240, 200, 64);

// The key colour, transparent in every transparent sheet.
constexpr bool IsClear(RGB8 c) { return c.r == 0 && c.g == 0 && c.b == 0; }

// Same inputs, same speckles: the pictures must come out byte for byte alike.
unsigned PixelHash(int x, int y, int nSeed);

// Scales a colour's brightness by nPercent (kept off pure black).
RGB8 Shade(RGB8 c, int nPercent);
// A colour of the hue wheel (0 to 359) at the given brightness (0 to 255).
RGB8 HueColour(int nHue, int nValue);

class cCanvas
{
public:
    cCanvas(int nWidth, int nHeight, RGB8 fill = RGB8{});

    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }
    RGB8 At(int x, int y) const { return m_vecPixels[static_cast<size_t>(y) * m_nWidth + x]; }

    // Every shape is clipped to the canvas.
    void Plot(int x, int y, RGB8 c);
    void Fill(int x, int y, int w, int h, RGB8 c);
    void Frame(int x, int y, int w, int h, RGB8 c);
    void Disc(int cx, int cy, int r, RGB8 c);
    void Ring(int cx, int cy, int r, int nThickness, RGB8 c);
    void Line(int x0, int y0, int x1, int y1, RGB8 c);
    // Vertical blend from top to bottom colour over a rectangle.
    void Gradient(int x, int y, int w, int h, RGB8 top, RGB8 bottom);
    // Text in the 5x7 block font (upper-case letters, digits, a few marks);
    // every glyph pixel becomes a nScale x nScale block, glyphs 6 units apart.
    void Text(int x, int y, const char* szText, RGB8 c, int nScale = 1);
    static int TextWidth(const char* szText, int nScale = 1);

    // 24-bit png without time or text chunks, so equal pictures give equal files.
    bool WritePng(const std::string& szPath) const;
    // 24-bit bottom-up bmp with 40-byte information header.
    bool WriteBmp(const std::string& szPath) const;

private:
    int m_nWidth;
    int m_nHeight;
    std::vector<RGB8> m_vecPixels;
};
