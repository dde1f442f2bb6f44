// The game's five fonts: Shift-JIS text on a fixed cell grid, "#P" symbol codes, window boxes and measuring.
//
// Declared without any Direct3D type: the device font calls ("back-end"
// section of Font) are defined by the Direct3D back-end (game_core) and by
// the recording stand-in (game_ddstub, fixed metrics), like the DD calls.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/Log.h"
#include "game/core/DD.h"

constexpr int FONT_COUNT = 5;
// The fonts by use: their number in Fonts and InitFontDescriptors.
enum FONT_NUMBER
{
    FONT_SMALL = 0,       // 10-pixel cells
    FONT_SMALL_GREY = 1,  // the same, greyed
    FONT_TEXT = 2,        // 16-pixel cells: windows and ordinary text
    FONT_TEXT_GREY = 3,   // the same, greyed
    FONT_LARGE = 4,       // 32-pixel cells
};
// An x or y of this value centres a window box on the window image.
constexpr int FONT_CENTRE = 10000;
// Formatted texts are cut to this buffer (with its NUL).
constexpr int FONT_FORMAT_BUFFER = 1024;
constexpr int FONT_FACE_NAME_SIZE = 256;

// One entry of the start-up's font table.
struct FONT_DESCRIPTOR
{
    char szFaceName[FONT_FACE_NAME_SIZE];
    int32_t nCharWidth;
    int32_t nCharHeight;
    int32_t nPitchX;
    int32_t nPitchY;
    uint32_t dwColor;
    int32_t nWindow;       // fixed surface of the window image
    int32_t nBorder;
    uint32_t dwFrameColor;
    int32_t nSymbol;       // fixed surface of the symbol sheet
    int32_t nReserved;
};

// The five fonts of the game; the start-up writes the face name into each.
extern FONT_DESCRIPTOR InitFontDescriptors[FONT_COUNT];

// ---------------------------------------------------------------------------
// Layout (no drawing): where the cells of a text go
// ---------------------------------------------------------------------------

// Length in bytes of a "#P" symbol code at p ("#P" or "#p", the decimal digits
// right after it and one '.' right after them) with its number, or 0 when
// there is no code there. The number saturates at INT32_MAX.
int ParseSymbolCode(const char* p, int32_t& nNumber);

enum FONT_CELL_KIND
{
    FONT_CELL_CHAR = 0,    // a character the device font draws
    FONT_CELL_SYMBOL = 1,  // a symbol from the symbol sheet
};

// One drawn cell of a laid-out text; positions are relative to the text's
// top-left cell. Spaces (both widths) take a cell but produce none.
struct FONT_CELL
{
    int nKind;
    int x;             // cell position (plus the bracket shift for characters)
    int y;
    char szChar[3];    // the character's one or two bytes
    int32_t nSymbol;   // symbol number
};

// Lays a text out on the grid. With bBracketShift the brackets "(", ")", "{",
// "}" and their full-width forms sit a quarter pitch right in their cells.
void LayoutFontText(const char* szText, int nPitchX, int nPitchY, bool bBracketShift,
                    std::vector<FONT_CELL>& vecCells);

// Width = the most cells of a line x horizontal pitch, height = lines x vertical pitch.
void MeasureFontText(const char* szText, int nPitchX, int nPitchY, int& nWidth, int& nHeight);

// Where a character's box goes inside its cell at (x, y): centred by its
// measured box, or at the fixed offsets of half- and full-width characters.
void PlaceFontChar(int x, int y, bool bFullWidth, int nPitchX, int nPitchY, bool bCentre, int nBoxWidth,
                   int nBoxHeight, int& nDrawX, int& nDrawY);

// Source cell of symbol n on a sheet nSheetWidth x nSheetHeight; false when
// the sheet has no column of that pitch or the symbol lies below the sheet.
bool GetSymbolCell(int32_t nSymbol, int nPitchX, int nPitchY, int nSheetWidth, int nSheetHeight, int& sx, int& sy);

// Face name whose brackets are shifted (the proportional gothic face).
extern const char* const FONT_BRACKET_SHIFT_FACE;

// ---------------------------------------------------------------------------
// Fonts
// ---------------------------------------------------------------------------

// The back-end's device font and sprite; only the back-end looks inside.
struct FONT_DEVICE;

struct FONT_SIZE
{
    int nWidth;
    int nHeight;
};

class Font
{
public:
    Font() = default;
    // The device part is owned: a font is never copied.
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    int32_t m_nId = 0;
    FONT_DEVICE* m_lpDevice = nullptr;
    char m_szFaceName[FONT_FACE_NAME_SIZE] = {};
    int32_t m_nCharWidth = 0;
    int32_t m_nCharHeight = 0;
    int32_t m_nPitchX = 0;
    int32_t m_nPitchY = 0;
    uint32_t m_dwColor = 0;
    int32_t m_bCenter = 0;            // centre each character in its cell by its measured box
    DD_SURFACE m_sdWork = {};         // for targets that cannot be rendered into
    DD_SURFACE* m_lpWindow = nullptr;
    int32_t m_nBorder = 0;
    uint32_t m_dwFrameColor = 0;
    DD_SURFACE* m_lpSymbol = nullptr;
    int32_t m_bSymbol = 0;

    // Stores the values, creates the device font and the work surface.
    // Always true: a font whose device part failed draws nothing but still
    // lays out and measures.
    bool Create(const char* szFaceName, int nCharWidth, int nCharHeight, int nPitchX, int nPitchY, uint32_t dwColor,
                DD_SURFACE* lpWindow, int nBorder, uint32_t dwFrameColor, DD_SURFACE* lpSymbol);

    void Draw(DD_SURFACE* lpTarget, int x, int y, const char* szText);
    void DrawF(DD_SURFACE* lpTarget, int x, int y, const char* szFormat, ...) V2_PRINTF(5, 6);

    FONT_SIZE Measure(const char* szText) const;
    // The same measure; the target takes no part in it.
    FONT_SIZE MeasureText(const DD_SURFACE* lpTarget, const char* szText) const;

    void DrawWindow(DD_SURFACE* lpTarget, int x, int y, int w, int h);
    void DrawWindowTextEx(DD_SURFACE* lpTarget, int x, int y, int w, int h, const char* szText, int nOffset);
    void DrawWindowText(DD_SURFACE* lpTarget, int x, int y, int w, int h, const char* szText, int nOffset);
    void DrawWindowText_Auto(DD_SURFACE* lpTarget, int x, int y, const char* szText);
    void DrawWindowF(DD_SURFACE* lpTarget, int x, int y, int w, int h, const char* szFormat, ...) V2_PRINTF(7, 8);

    // Releases the device font, the sprite and the work surface.
    void Release();

    // Drawing steps (also used by the tests).
    void DrawChars(int x, int y, const std::vector<FONT_CELL>& vecCells);
    void DrawChar(int x, int y, const char* szChar);
    void DrawSymbols(DD_SURFACE* lpTarget, int x, int y, const std::vector<FONT_CELL>& vecCells);
    bool ShiftsBrackets() const;

    // --- back-end: the device font ---------------------------------------
    // Creates the device font and its sprite (m_lpDevice), takes the font id
    // and joins the device's font list that the device restore walks; false on failure.
    bool CreateDeviceFont();
    // Scene, render target and sprite batch for one text; false drops the text.
    bool BeginText(DD_SURFACE* lpTarget);
    // Draws one character (one or two bytes) at a pixel position in the text colour.
    void DrawGlyph(int x, int y, const char* szChar);
    // The box the device font gives one character.
    void MeasureGlyph(const char* szChar, int& nWidth, int& nHeight);
    // Ends the sprite batch.
    void EndText();
    // Around a device reset (the device restore calls them through the font list).
    void OnLostDevice();
    void Restore();
    void ReleaseDeviceFont();

private:
    void RenderText(DD_SURFACE* lpTarget, int x, int y, const char* szText);
    void CentreBox(int& x, int& y, int w, int h) const;
};

// The game's five fonts.
extern Font Fonts[FONT_COUNT];

// Creates each font from its descriptor (window image and symbol sheet from
// the fixed surfaces); always true.
bool CreateFonts(Font* lpFonts, const FONT_DESCRIPTOR* lpDescriptors, int nCount);
// Releases the fonts in order.
void ReleaseFonts(Font* lpFonts, int nCount);

