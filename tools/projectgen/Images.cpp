// The bundled project's pictures: terrain, figures, events, effects, symbols, digits, words, windows and backgrounds.
#include "tools/projectgen/PixelArt.h"
#include "tools/projectgen/ProjectGen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

namespace {

constexpr RGB8 kClear{};  // the key colour: transparent in every transparent sheet
constexpr RGB8 kInk = Rgb(250, 250, 250);

constexpr double kPi = 3.14159265358979;

// ---------------------------------------------------------------------------
// Terrain
// ---------------------------------------------------------------------------

enum TERRAIN
{
    // The values are used as numbers, not just as names: they index kTerrainBase, choose the rows
    // of MapChip.png and WorldMapChip.png, and count the small land chips from SYMBOL_FIRST_LAND.
    // Reordering them moves pictures on three sheets. The count of 16 also makes the 32 rows of
    // MapChip.png split evenly into a day half and a dusk half.
    T_GRASS, T_FOREST, T_MOUNTAIN, T_WATER, T_SAND, T_ROAD, T_FLOOR, T_WALL,
    T_BRIDGE, T_SNOW, T_SWAMP, T_LAVA, T_PLANKS, T_ROOF, T_CAVE, T_HILLS, T_TERRAIN_COUNT
};

// One ground colour per TERRAIN value, in the same order as the enum. A terrain added without an
// entry here would get a default RGB8, which is the same value as kClear. Water and bridge share
// one colour, so a bridge chip matches the river beside it.
const RGB8 kTerrainBase[T_TERRAIN_COUNT] = {
    Rgb(92, 168, 72),  Rgb(60, 132, 56),  Rgb(140, 128, 112), Rgb(56, 104, 200), Rgb(222, 200, 132), Rgb(176, 150, 110),
    Rgb(168, 168, 176), Rgb(120, 112, 120), Rgb(56, 104, 200), Rgb(232, 240, 248), Rgb(88, 108, 72),  Rgb(200, 64, 24),
    Rgb(176, 128, 80), Rgb(168, 64, 56),  Rgb(96, 84, 80),    Rgb(120, 168, 80),
};

// Paints every pixel of the square, so a tile needs no other background. The hash takes
// coordinates local to the tile, which makes the pattern depend on the seed and not on the place
// in the sheet. Of the 16 possible remainders, one gives a light dot and one a dark dot.
void Speckle(cCanvas& cv, int x0, int y0, int nSize, RGB8 base, int nSeed, int nPercentLight, int nPercentDark)
{
    for (int y = 0; y < nSize; ++y)
        for (int x = 0; x < nSize; ++x) {
            const unsigned h = PixelHash(x, y, nSeed) % 16;
            cv.Plot(x0 + x, y0 + y, h == 0 ? Shade(base, nPercentLight) : h == 1 ? Shade(base, nPercentDark) : base);
        }
}

// Here (cx, by) is the foot of the tree and s its height. For s = 16 the trunk is 4 wide and 5
// high, and above it stand 10 crown rows whose half width grows from 1 to 9. A lighter row at
// every fifth step suggests layers of branches.
void DrawTree(cCanvas& cv, int cx, int by, int s, RGB8 leaf)
{
    // The lower bound of 2 matters on the 14-pixel symbol chips: there s is 7, and s / 4 alone
    // would leave a trunk one pixel wide.
    cv.Fill(cx - s / 8, by - s / 3, std::max(2, s / 4), s / 3, kWood);
    for (int j = 0; j < s * 2 / 3; ++j) {
        const int half = (j + 1) * s / (2 * std::max(1, s * 2 / 3)) + 1;
        cv.Fill(cx - half, by - s / 3 - s * 2 / 3 + j, 2 * half, 1, j % 5 == 0 ? Shade(leaf, 130) : leaf);
    }
}

// Paints the speckled ground first and the terrain's own motif over it. The motifs are worked out
// from nSize, so the same code serves the 32-pixel map chips and the 14-pixel symbols. nTone is a
// percentage on the base colour, from which most motif colours are derived.
void DrawTerrainTile(cCanvas& cv, int x0, int y0, int nSize, int nKind, int nVariant, int nTone)
{
    const RGB8 base = Shade(kTerrainBase[nKind], nTone);
    // Every detail comes from this seed, so the same kind, variant and tone give the same pixels
    // in each run. The tone is part of it, which means a dusk chip is not just a darker copy: its
    // dots and tufts lie elsewhere.
    const int nSeed = nKind * 97 + nVariant * 13 + nTone;
    Speckle(cv, x0, y0, nSize, base, nSeed, 118, 82);
    const int s = nSize;
    switch (nKind) {
    case T_GRASS:
        // Higher variants get more tufts. The remainders keep x within 2 to s - 3 and y within 4
        // to s - 3, so the two blades beside and above each tuft stay in the tile. The size must
        // be above 6, or the second remainder would divide by zero.
        for (int k = 0; k < 3 + nVariant; ++k) {
            const int x = x0 + static_cast<int>(PixelHash(k, 1, nSeed) % (s - 4)) + 2;
            const int y = y0 + static_cast<int>(PixelHash(k, 2, nSeed) % (s - 6)) + 4;
            // Variants 1, 4 and 7 get a flower of a hashed hue at the middle of each tuft; the
            // others get a dark dot.
            const RGB8 c = nVariant % 3 == 1 ? HueColour(static_cast<int>(PixelHash(k, 3, nSeed) % 360), 230) : Shade(base, 70);
            cv.Plot(x, y, c);
            cv.Plot(x - 1, y - 1, Shade(base, 70));
            cv.Plot(x + 1, y - 1, Shade(base, 70));
        }
        break;
    case T_FOREST:
        // The front tree is drawn last so that it overlaps the two behind it.
        DrawTree(cv, x0 + s / 4, y0 + s / 2 + 2, s / 2, Shade(base, 80));
        DrawTree(cv, x0 + 3 * s / 4, y0 + s / 2 + 4, s / 2, Shade(base, 70));
        DrawTree(cv, x0 + s / 2, y0 + s - 1, s / 2, Shade(base, 90));
        break;
    case T_MOUNTAIN:
    case T_HILLS: {
        // Mountain and hill are the same triangle with different heights: in a 32-pixel tile 26
        // rows against 16. The base row always reaches a half width of s / 2 - 1, here 15, and
        // lies two pixels above the tile's lower edge.
        const int h = nKind == T_MOUNTAIN ? s - 6 : s / 2;
        for (int j = 0; j < h; ++j) {
            const int half = (j + 1) * (s / 2 - 1) / h;
            // The left half is lighter and the right half darker, as if lit from the left. The
            // snow on a mountain's top quarter (6 of 26 rows) goes over both halves and so has to
            // follow them.
            cv.Fill(x0 + s / 2 - half, y0 + s - h - 2 + j, half, 1, Shade(base, 125));
            cv.Fill(x0 + s / 2, y0 + s - h - 2 + j, half, 1, Shade(base, 80));
            if (nKind == T_MOUNTAIN && j < h / 4)
                cv.Fill(x0 + s / 2 - half, y0 + s - h - 2 + j, 2 * half, 1, Rgb(240, 244, 250));
        }
        break;
    }
    case T_WATER:
    case T_BRIDGE:
        // Wave rows lie 8 pixels apart and consist of dashes 4 on, 4 off. Because j / 2 grows by 4
        // from one row to the next, the dashes of neighbouring rows are shifted by half a period.
        // The variant moves the rows down by 0 to 3 pixels.
        for (int j = 4 + nVariant % 4; j < s; j += 8)
            for (int i = 0; i < s; ++i)
                if ((i + j / 2) % 8 < 4)
                    cv.Plot(x0 + i, y0 + j + ((i / 2) % 2), Shade(base, 150));
        // A bridge is drawn over finished water. The deck covers rows 5 to 25 of a 32-pixel tile,
        // leaving the river visible above and below it; each plank is 5 pixels wide with a dark
        // seam after it.
        if (nKind == T_BRIDGE)
            for (int i = 0; i < s; i += 6) {
                cv.Fill(x0 + i, y0 + s / 6, 5, s * 2 / 3, kWood);
                cv.Fill(x0 + i + 5, y0 + s / 6, 1, s * 2 / 3, Shade(kWood, 60));
            }
        break;
    case T_ROAD:
        cv.Fill(x0, y0, s, 2, Shade(base, 80));
        cv.Fill(x0, y0 + s - 2, s, 2, Shade(base, 80));
        break;
    case T_FLOOR:
    case T_CAVE:
        // Draws lines at 0 and s / 2 only, which gives four slabs. The right and lower edges are
        // left out because the next tile's first line closes them; drawing them too would double
        // the joint.
        for (int i = 0; i < s; i += s / 2) {
            cv.Fill(x0 + i, y0, 1, s, Shade(base, 70));
            cv.Fill(x0, y0 + i, s, 1, Shade(base, 70));
        }
        break;
    case T_WALL:
    case T_ROOF:
        // Courses are 8 pixels high and bricks 16 wide, with odd courses shifted by half a brick.
        // In a 32-pixel tile the joints fall at 0 and 16, then at 8 and 24, so the pattern runs on
        // without a break into the next tile.
        for (int j = 0; j < s; j += 8) {
            cv.Fill(x0, y0 + j, s, 1, Shade(base, 60));
            for (int i = ((j / 8) % 2) * 8; i < s; i += 16)
                cv.Fill(x0 + i, y0 + j, 1, 8, Shade(base, 60));
        }
        break;
    case T_PLANKS:
        for (int i = 0; i < s; i += 8)
            cv.Fill(x0 + i, y0, 1, s, Shade(base, 65));
        break;
    case T_LAVA:
        for (int k = 0; k < 5; ++k)
            cv.Disc(x0 + static_cast<int>(PixelHash(k, 5, nSeed) % s), y0 + static_cast<int>(PixelHash(k, 6, nSeed) % s), 2,
                    Rgb(255, 200, 64));
        break;
    case T_SWAMP:
        // Pool centres stay between 6 and s - 7, which keeps a disc of radius 3 inside the tile.
        // The size must be above 12 for the remainder to be valid; the 14-pixel symbols leave just
        // 2 positions each way.
        for (int k = 0; k < 3; ++k)
            cv.Disc(x0 + 6 + static_cast<int>(PixelHash(k, 7, nSeed) % (s - 12)), y0 + 6 + static_cast<int>(PixelHash(k, 8, nSeed) % (s - 12)),
                    3, Rgb(64, 88, 120));
        break;
    // Sand and snow end up here: their speckled ground is the whole picture.
    default:
        break;
    }
}

// ---------------------------------------------------------------------------
// Events, world events and effects
// ---------------------------------------------------------------------------

void DrawEventGraphic(cCanvas& cv, int x0, int y0, int c, int nFrame)
{
    // The low part of c picks the shape and c / 16 the hue. Graphic 20, for example, is shape 4,
    // the crystal, in hue 40. Only the crystal, the flag and the gem use the tint; the other
    // shapes look the same in every group of 16.
    const RGB8 tint = HueColour((c / 16) * 40, 210);
    const int cx = x0 + 16, cy = y0 + 16;
    switch (c % 16) {
    case 0:
    case 1:  // chest, open in the second frame
        cv.Fill(x0 + 6, y0 + 14, 20, 12, kWood);
        // The closed lid covers rows 10 to 13 and meets the box at row 14. In the second frame it
        // sits two rows higher, and the gap makes the chest look open.
        cv.Fill(x0 + 6, y0 + (nFrame ? 8 : 10), 20, 4, Shade(kWood, 130));
        cv.Fill(x0 + 14, y0 + 16, 4, 4, kGold);
        break;
    case 2:  // door
        cv.Fill(x0 + 8, y0 + 4, 16, 26, Shade(kWood, 90));
        cv.Frame(x0 + 8, y0 + 4, 16, 26, Shade(kWood, 60));
        cv.Plot(x0 + (nFrame ? 21 : 20), y0 + 18, kGold);
        break;
    case 3:  // signpost
        cv.Fill(x0 + 15, y0 + 14, 3, 16, kWood);
        cv.Fill(x0 + 6, y0 + 6, 20, 9, Shade(kWood, 140));
        cv.Fill(x0 + 9, y0 + 9, 14, 1, kOutline);
        break;
    case 4:  // crystal, glowing
        for (int j = 0; j < 24; ++j) {
            // The half width grows from 1 to 6 over the upper 12 rows, jumps to 7 at row 12 and
            // shrinks back to 1 at row 23.
            const int half = j < 12 ? j / 2 + 1 : (24 - j) / 2 + 1;
            cv.Fill(cx - half, y0 + 4 + j, 2 * half, 1, nFrame ? Shade(tint, 140) : tint);
        }
        break;
    case 5:  // flag, waving
        cv.Fill(x0 + 8, y0 + 4, 2, 26, kSteel);
        // The cloth is cut into strips of three columns, alternately level and one pixel lower.
        // Adding nFrame swaps the two kinds of strip, and that is the whole waving motion.
        for (int i = 0; i < 14; ++i)
            cv.Fill(x0 + 10 + i, y0 + 5 + ((i / 3 + nFrame) % 2), 1, 9, tint);
        break;
    case 6:  // torch, flickering
        cv.Fill(x0 + 15, y0 + 14, 3, 16, kWood);
        cv.Disc(cx, y0 + 10 - nFrame, 4 + nFrame, Rgb(255, 150, 40));
        cv.Disc(cx, y0 + 11 - nFrame, 2, Rgb(255, 240, 120));
        break;
    case 7:  // standing stone
        cv.Fill(x0 + 9, y0 + 6, 14, 24, Rgb(150, 150, 160));
        cv.Frame(x0 + 9, y0 + 6, 14, 24, Rgb(100, 100, 110));
        break;
    case 8:  // barrel
        cv.Fill(x0 + 8, y0 + 8, 16, 20, kWood);
        cv.Fill(x0 + 8, y0 + 12, 16, 2, kSteel);
        cv.Fill(x0 + 8, y0 + 22, 16, 2, kSteel);
        break;
    case 9:  // stairs
        // Each step is 4 pixels narrower and 10 percent darker than the one above it, from 24 wide
        // at full shade to 8 wide at 60, so the stairs seem to lead down.
        for (int k = 0; k < 5; ++k)
            cv.Fill(x0 + 4 + k * 2, y0 + 6 + k * 5, 24 - k * 4, 4, Shade(Rgb(170, 160, 150), 100 - k * 10));
        break;
    case 10:  // switch
        cv.Fill(x0 + 8, y0 + 20, 16, 8, Rgb(120, 120, 130));
        cv.Line(cx, y0 + 20, nFrame ? cx + 6 : cx - 6, y0 + 8, kSteel);
        cv.Disc(nFrame ? cx + 6 : cx - 6, y0 + 8, 2, Rgb(230, 60, 60));
        break;
    case 11:  // pot
        cv.Disc(cx, cy + 4, 9, Rgb(190, 110, 70));
        cv.Fill(x0 + 11, y0 + 6, 10, 5, Rgb(170, 96, 60));
        break;
    case 12:  // heart
        cv.Disc(cx - 5, cy - 2, 5 + nFrame, Rgb(230, 60, 90));
        cv.Disc(cx + 5, cy - 2, 5 + nFrame, Rgb(230, 60, 90));
        for (int j = 0; j < 11; ++j)
            cv.Fill(cx - 10 + j, cy + j - 1, 20 - 2 * j, 1, Rgb(230, 60, 90));
        break;
    case 13:  // star
        for (int k = 0; k < 5; ++k) {
            // Rays are 72 degrees apart. As y grows downward, -90 points the first ray straight
            // up. The second frame turns the star by 36 degrees, which puts its rays halfway
            // between those of the first.
            const double a = (k * 72 + nFrame * 36 - 90) * kPi / 180;
            cv.Line(cx, cy, cx + static_cast<int>(12 * std::cos(a)), cy + static_cast<int>(12 * std::sin(a)), kGold);
        }
        cv.Disc(cx, cy, 4, kGold);
        break;
    case 14:  // skull sign
        cv.Disc(cx, cy - 2, 8, Rgb(230, 226, 210));
        cv.Fill(cx - 5, cy - 4, 3, 3, kOutline);
        cv.Fill(cx + 2, cy - 4, 3, 3, kOutline);
        cv.Fill(cx - 4, cy + 6, 8, 4, Rgb(230, 226, 210));
        break;
    default:  // gem, sparkling
        cv.Disc(cx, cy, 7, tint);
        cv.Plot(cx - 3 + nFrame * 2, cy - 3, Rgb(255, 255, 255));
        break;
    }
}

// 16 columns of 32 graphics fill the 1024 x 1024 sheet exactly. Graphic 37, for example, goes to
// column 1, row 5: its frames lie at (64, 160) and (96, 160), and it is a flag because 37 mod 16
// is 5.
void DrawEvents(cCanvas& cv)
{
    // Graphic c lies at ((c / 32) x 64, (c mod 32) x 32), its second frame 32 pixels right; 0 is no graphic.
    for (int c = 1; c < 512; ++c)
        for (int f = 0; f < 2; ++f)
            DrawEventGraphic(cv, (c / 32) * 64 + f * 32, (c % 32) * 32, c, f);
}

void DrawWorldEvents(cCanvas& cv)
{
    // Column 0: a stage (a fort in the row's colour); column 1: a passage marker.
    for (int r = 0; r < cv.Height() / 32; ++r) {
        // One colour serves both columns, so the stage's flag and the passage marker of a row
        // match. The number of rows follows the canvas height: a 512-pixel sheet has 16.
        const RGB8 tint = HueColour(r * 47, 220);
        const int y = r * 32;
        cv.Fill(6, y + 12, 20, 16, Rgb(200, 196, 188));
        for (int i = 0; i < 3; ++i)
            cv.Fill(6 + i * 8, y + 8, 4, 4, Rgb(200, 196, 188));
        cv.Fill(13, y + 18, 6, 10, Shade(kWood, 70));
        cv.Fill(15, y + 2, 1, 8, kSteel);
        cv.Fill(16, y + 2, 7, 4, tint);
        cv.Disc(48, y + 16, 7, tint);
        cv.Ring(48, y + 16, 9, 2, Rgb(250, 250, 250));
    }
}

// Draws one 64 x 64 frame. Nothing is carried over between frames: each shape is computed afresh
// from nFrame, and the hashed ones also take nFrame and nHue as input, so they repeat exactly from
// run to run.
void DrawEffectCell(cCanvas& cv, int x0, int y0, int nKind, int nFrame, int nHue)
{
    const int cx = x0 + 32, cy = y0 + 32;
    // Full strength up to frame 5, then 75 percent in frame 6 and 50 in frame 7. More than eight
    // frames would soon bring this to zero and below.
    const int nFade = 100 - std::max(0, nFrame - 5) * 25;  // the last frames die away
    const RGB8 c = Shade(HueColour(nHue, 240), nFade);
    const RGB8 core = Shade(Rgb(255, 255, 230), nFade);
    switch (nKind) {
    case 0:  // burst ring
        cv.Ring(cx, cy, 4 + nFrame * 4, 3, c);
        // The core shrinks while the ring grows; the lower bound keeps its radius from going to -1
        // in frame 7.
        cv.Disc(cx, cy, std::max(0, 6 - nFrame), core);
        break;
    case 1:  // slash
        // Three parallel lines, the middle one bright, make a thick stroke. Its start climbs 6
        // pixels a frame while its tip moves 7 to the right, so it swings from upright in frame 0
        // to almost level in frame 7, from (8, 14) to (57, 8).
        for (int k = -1; k <= 1; ++k)
            cv.Line(x0 + 8 + k, y0 + 56 - nFrame * 6 + k, x0 + 8 + nFrame * 7 + k, y0 + 8 + k, k ? c : core);
        break;
    case 2:  // sparkles
        // The frame number goes into the hash, so the sparkles jump to new places in each frame
        // instead of drifting. Their number rises from 6 to 13, and the centres keep at least 8
        // pixels from the cell's edges.
        for (int k = 0; k < 6 + nFrame; ++k)
            cv.Disc(x0 + 8 + static_cast<int>(PixelHash(k, nFrame, nHue) % 48), y0 + 8 + static_cast<int>(PixelHash(k, nFrame + 9, nHue) % 48),
                    1 + (k + nFrame) % 2, k % 2 ? c : core);
        break;
    case 3:  // flame column
        // The column grows upward from row 60 of the cell: 8 rows in frame 0, 50 in frame 7.
        // Hashing each row's half width to between 4 and 9 gives the ragged edge.
        for (int j = 0; j < 8 + nFrame * 6 && j < 56; ++j) {
            const int half = 4 + static_cast<int>(PixelHash(j, nFrame, nHue) % 6);
            cv.Fill(cx - half, y0 + 60 - j, 2 * half, 1, j % 3 ? c : core);
        }
        break;
    case 4:  // splash
        for (int k = 0; k < 8; ++k) {
            const double a = k * kPi / 4;
            cv.Disc(cx + static_cast<int>((4 + nFrame * 3) * std::cos(a)), cy + static_cast<int>((4 + nFrame * 3) * std::sin(a)), 2, c);
        }
        break;
    case 5: {  // lightning
        // The end of each segment becomes the start of the next, which keeps the bolt in one
        // piece. Six steps of 10 rows lead from row 2 to row 62, and each bend lies within 10
        // pixels of the centre line.
        int x = cx, y = y0 + 2;
        for (int k = 0; k < 6; ++k) {
            const int nx = cx + static_cast<int>(PixelHash(k, nFrame, nHue) % 21) - 10, ny = y + 10;
            cv.Line(x, y, nx, ny, core);
            cv.Line(x + 1, y, nx + 1, ny, c);
            x = nx;
            y = ny;
        }
        break;
    }
    case 6:  // rising heal lights
        // Each light rises 6 pixels a frame and wraps after 48. Eight frames make exactly 48, so
        // the lights would be back at their first places in the next round. The k * 9 term
        // staggers them.
        for (int k = 0; k < 5; ++k)
            cv.Fill(x0 + 10 + k * 10, y0 + 56 - ((nFrame * 6 + k * 9) % 48), 3, 6, k % 2 ? c : core);
        break;
    default:  // impact star
        for (int k = 0; k < 8; ++k) {
            // The turn of 0.2 radians a frame makes the rays spin slowly as they lengthen from 6
            // to 27 pixels.
            const double a = k * kPi / 4 + nFrame * 0.2;
            const int r = 6 + nFrame * 3;
            cv.Line(cx, cy, cx + static_cast<int>(r * std::cos(a)), cy + static_cast<int>(r * std::sin(a)), k % 2 ? c : core);
        }
        break;
    }
}

// Sheet k starts with shape k and goes through all eight shapes twice. The second pass differs in
// colour: eight rows at 22 degrees each move the hue by 176, nearly to the opposite side.
void DrawEffectSheet(cCanvas& cv, int nSheet)
{
    // Sixteen effects as 64-pixel rows, eight 64-pixel frames each.
    for (int e = 0; e < 16; ++e)
        for (int f = 0; f < 8; ++f)
            DrawEffectCell(cv, f * 64, e * 64, (nSheet + e) % 8, f, nSheet * 45 + e * 22);
}

// ---------------------------------------------------------------------------
// Symbols, cursors, digits, words, windows and backgrounds
// ---------------------------------------------------------------------------

void DrawSymbol(cCanvas& cv, int x0, int y0, int n)
{
    // As with the events, the remainder picks the shape and the quotient the hue: symbol 11 is a
    // bow in hue 23. Only the first five or so shapes share steel, wood or ink with the coloured
    // part.
    const RGB8 c = HueColour((n / 8) * 23, 230);
    switch (n % 8) {
    case 0:  // sword
        cv.Line(x0 + 3, y0 + 12, x0 + 12, y0 + 3, kSteel);
        cv.Line(x0 + 3, y0 + 9, x0 + 6, y0 + 12, c);
        break;
    case 1:  // shield
        cv.Fill(x0 + 4, y0 + 3, 8, 7, c);
        for (int j = 0; j < 4; ++j)
            cv.Fill(x0 + 5 + j, y0 + 10 + j, 6 - 2 * j, 1, c);
        break;
    case 2:  // staff
        cv.Line(x0 + 4, y0 + 13, x0 + 10, y0 + 5, kWood);
        cv.Disc(x0 + 11, y0 + 4, 2, c);
        break;
    case 3:  // bow
        // j squared over 5 bends the wood: it bulges to x 10 in the middle and falls back to x 5
        // at both ends, where it meets the string drawn next.
        for (int j = -5; j <= 5; ++j)
            cv.Plot(x0 + 10 - (j * j) / 5, y0 + 8 + j, c);
        cv.Line(x0 + 5, y0 + 3, x0 + 5, y0 + 13, kInk);
        break;
    case 4:  // star
        cv.Line(x0 + 8, y0 + 2, x0 + 8, y0 + 14, c);
        cv.Line(x0 + 2, y0 + 8, x0 + 14, y0 + 8, c);
        cv.Line(x0 + 4, y0 + 4, x0 + 12, y0 + 12, c);
        cv.Line(x0 + 12, y0 + 4, x0 + 4, y0 + 12, c);
        break;
    case 5:  // heart
        cv.Disc(x0 + 5, y0 + 6, 3, c);
        cv.Disc(x0 + 11, y0 + 6, 3, c);
        for (int j = 0; j < 6; ++j)
            cv.Fill(x0 + 2 + j, y0 + 7 + j, 12 - 2 * j, 1, c);
        break;
    case 6:  // drop
        cv.Disc(x0 + 8, y0 + 10, 4, c);
        for (int j = 0; j < 5; ++j)
            cv.Fill(x0 + 8 - j / 2, y0 + 2 + j, 1 + j, 1, c);
        break;
    default:  // orb
        cv.Disc(x0 + 8, y0 + 8, 5, c);
        cv.Plot(x0 + 6, y0 + 6, kInk);
        break;
    }
}

void DrawSymbols(cCanvas& cv)
{
    // 16 x 16 cells, the text font's pitch, counted row by row; cell 0 stays
    // empty (no symbol). From SYMBOL_FIRST_LAND on, each terrain's map chip
    // in small, framed, for texts that speak of the land.
    const int nColumns = cv.Width() / 16;
    for (int n = 1; n < nColumns * (cv.Height() / 16); ++n) {
        const int x = (n % nColumns) * 16, y = (n / nColumns) * 16;
        // For a land cell this is the TERRAIN value itself. Cells before the first land chip give
        // a negative number and cells after the last one are too high; both are drawn as ordinary
        // symbols.
        const int nLand = n - SYMBOL_FIRST_LAND;
        if (nLand < 0 || nLand >= T_TERRAIN_COUNT) {
            DrawSymbol(cv, x, y, n);
            continue;
        }
        // The chip is drawn anew at 14 pixels rather than shrunk from the 32-pixel one, which
        // would lose its fine lines. Copying it in with an offset of 1 leaves a one-pixel border
        // for the frame.
        cCanvas tile(14, 14);  // kept inside its cell
        DrawTerrainTile(tile, 0, 0, 14, nLand, 0, 100);
        for (int j = 0; j < 14; ++j)
            for (int i = 0; i < 14; ++i)
                cv.Plot(x + 1 + i, y + 1 + j, tile.At(i, j));
        cv.Frame(x, y, 16, 16, kOutline);
    }
}

// A solid triangle pointing right. It starts 2 pixels in, and each column is 2 pixels shorter than
// the one before: for size 16 the heights run 14, 12, 10 and so on down to 0.
void DrawArrow(cCanvas& cv, int x0, int y0, int nSize, RGB8 c)
{
    for (int i = 0; i < nSize / 2; ++i)
        cv.Fill(x0 + 2 + i, y0 + 1 + i, 1, nSize - 2 - 2 * i, c);
}

void DrawAccessory(cCanvas& cv)
{
    // Menu arrow and marker.
    DrawArrow(cv, 64, 0, 16, Rgb(255, 240, 120));
    // Two triangles with their broad sides facing: rows 2 to 7 widen from 1 to 11 pixels, rows 14
    // to 9 do the same from below, and row 8 stays empty between them.
    for (int j = 0; j < 6; ++j)
        cv.Fill(80 + 8 - j, 2 + j, 2 * j + 1, 1, Rgb(120, 220, 255)), cv.Fill(80 + 8 - j, 14 - j, 2 * j + 1, 1, Rgb(120, 220, 255));
    // The map cursor: two frames of corner brackets.
    for (int f = 0; f < 2; ++f) {
        // d draws all four brackets in by one pixel in the second frame, so the cursor seems to
        // pulse. L is the length of each arm. Right and lower bars start at 30 - d because they
        // are 2 pixels thick.
        const int x = f * 32, y = 32, d = f ? 1 : 0, L = 8;
        const RGB8 c = f ? Rgb(255, 255, 160) : Rgb(255, 220, 64);
        cv.Fill(x + d, y + d, L, 2, c), cv.Fill(x + d, y + d, 2, L, c);
        cv.Fill(x + 32 - d - L, y + d, L, 2, c), cv.Fill(x + 30 - d, y + d, 2, L, c);
        cv.Fill(x + d, y + 30 - d, L, 2, c), cv.Fill(x + d, y + 32 - d - L, 2, L, c);
        cv.Fill(x + 32 - d - L, y + 30 - d, L, 2, c), cv.Fill(x + 30 - d, y + 32 - d - L, 2, L, c);
    }
    // The title menu's 32 x 32 hand.
    DrawArrow(cv, 64 + 4, 32 + 4, 24, Rgb(255, 240, 120));
    // The hand beside the unit chosen in the preparation's recruit and fallen lists.
    DrawArrow(cv, 4, 4, 24, Rgb(255, 240, 120));
    // Overlay tiles: reach (blue) and attack range (red), a dotted pattern so the map shows through.
    for (int t = 0; t < 2; ++t)
        for (int j = 0; j < 32; ++j)
            for (int i = 0; i < 32; ++i)
                if ((i + j) % 2 == 0 || i == 0 || j == 0 || i == 31 || j == 31)
                    cv.Plot(t * 32 + i, 64 + j, t ? Rgb(230, 64, 64) : Rgb(64, 120, 240));
    // The position-group mark of the editor's group view: green, dotted like the overlays.
    for (int j = 0; j < 32; ++j)
        for (int i = 0; i < 32; ++i)
            if ((i + j) % 2 == 0 || i < 2 || j < 2 || i > 29 || j > 29)
                cv.Plot(64 + i, 64 + j, Rgb(64, 230, 120));
    // The world-map cursor: an arrow for each facing, two frames each (the
    // second one bounced 2 pixels): down at (0, 128), up at (64, 128), left
    // at (64, 160), right at (0, 160).
    for (int f = 0; f < 2; ++f)
        for (int j = 0; j < 12; ++j) {
            const RGB8 c = j % 4 ? Rgb(255, 230, 90) : Rgb(255, 160, 40);
            // One loop builds all four arrows: j counts from the broad base, 24 pixels, to the
            // tip, 2 pixels. d moves the second frame 2 pixels the way the arrow points, so it is
            // added for down and right and subtracted for up and left.
            const int d = 2 * f, w = 2 * (12 - j);
            cv.Fill(f * 32 + 4 + j, 128 + 6 + j + d, w, 1, c);           // down
            cv.Fill(64 + f * 32 + 4 + j, 128 + 26 - j - d, w, 1, c);     // up
            cv.Fill(64 + f * 32 + 26 - j - d, 160 + 4 + j, 1, w, c);     // left
            cv.Fill(f * 32 + 6 + j + d, 160 + 4 + j, 1, w, c);           // right
        }
    // The leader's 16 x 16 mark beside its figure: a small gold crown.
    {
        const RGB8 gold = Rgb(255, 208, 48), dark = Rgb(160, 96, 16);
        cv.Fill(64 + 3, 16 + 9, 10, 4, gold);
        cv.Fill(64 + 3, 16 + 12, 10, 1, dark);
        // The middle point rises to row 4 and the outer two to row 6. All three reach down to row
        // 10, overlapping the band that begins at row 9, so no gap shows.
        for (int k = 0; k < 3; ++k)
            cv.Fill(64 + 3 + 4 * k, 16 + 4 + (k == 1 ? 0 : 2), 2, 6 - (k == 1 ? 0 : 2) + 1, gold);
        // The jewel must come after the points, because the middle one covers this pixel too.
        cv.Plot(64 + 8, 16 + 10, Rgb(220, 40, 40));
    }
    // Position-group marker and a spare set of small arrows pointing each way.
    cv.Ring(112, 48, 10, 2, Rgb(120, 255, 140));
    for (int k = 0; k < 4; ++k)
        DrawArrow(cv, 96 + k * 16, 0, 16, HueColour(k * 90, 230));
}

void DrawDigits(cCanvas& cv, int nCell, int nScale, RGB8 ink, bool bOutline)
{
    for (int d = 0; d < 10; ++d) {
        const char sz[2] = {static_cast<char>('0' + d), 0};
        // The digit is centred in its cell by its measured width, and below by a glyph height of 7
        // pixels times the scale.
        const int x = d * nCell + (nCell - cCanvas::TextWidth(sz, nScale)) / 2;
        const int y = (cv.Height() - 7 * nScale) / 2;
        // Stamps the digit one pixel right, left, down and up in the outline colour; each
        // comparison counts as 0 or 1. The ink goes on afterwards and covers the middle, leaving a
        // thin rim.
        if (bOutline)
            for (int k = 0; k < 4; ++k)
                cv.Text(x + (k == 0) - (k == 1), y + (k == 2) - (k == 3), sz, kOutline, nScale);
        cv.Text(x, y, sz, ink, nScale);
    }
}

void DrawCentredText(cCanvas& cv, int y, const char* szText, RGB8 c, int nScale, int x0 = 0, int w = -1)
{
    // A negative width stands for the whole canvas; otherwise the text is centred in the strip of
    // width w that begins at x0.
    if (w < 0)
        w = cv.Width();
    const int x = x0 + (w - cCanvas::TextWidth(szText, nScale)) / 2;
    // The shadow's offset grows with the lettering: 2 pixels at scale 3, 3 at scale 5, 6 at scale
    // 10. It goes first so that the text lies on top.
    cv.Text(x + nScale / 2 + 1, y + nScale / 2 + 1, szText, kOutline, nScale);
    cv.Text(x, y, szText, c, nScale);
}

void DrawWord(cCanvas& cv)
{
    // Stage-clear picture at (0, 0), game-over picture at (0, 128), 320 x 128 each.
    cv.Gradient(8, 40, 304, 48, Rgb(40, 80, 160), Rgb(20, 40, 100));
    DrawCentredText(cv, 46, "STAGE", Rgb(255, 240, 120), 5, 0, 320);
    DrawCentredText(cv, 88, "CLEAR!", Rgb(255, 240, 120), 5, 0, 320);
    DrawCentredText(cv, 128 + 26, "GAME", Rgb(230, 60, 60), 6, 0, 320);
    DrawCentredText(cv, 128 + 76, "OVER", Rgb(230, 60, 60), 6, 0, 320);
}

void DrawWindowImage(cCanvas& cv)
{
    // The window box fill: deep blue with a faint diagonal weave; the frame is drawn by the game.
    cv.Gradient(0, 0, cv.Width(), cv.Height(), Rgb(40, 56, 140), Rgb(16, 20, 64));
    // Brightens the pixel already there instead of painting a fixed colour, so the weave follows
    // the gradient beneath it.
    for (int y = 0; y < cv.Height(); ++y)
        for (int x = 0; x < cv.Width(); ++x)
            if ((x + y) % 8 == 0)
                cv.Plot(x, y, Shade(cv.At(x, y), 115));
}

void DrawTitle(cCanvas& cv)
{
    cv.Gradient(0, 0, 640, 300, Rgb(24, 32, 88), Rgb(220, 140, 96));
    for (int k = 0; k < 60; ++k)
        cv.Plot(static_cast<int>(PixelHash(k, 1, 7) % 640), static_cast<int>(PixelHash(k, 2, 7) % 160), Rgb(255, 255, 220));
    // Hills, then a castle on the nearest one.
    for (int x = 0; x < 640; ++x) {
        // Each column is filled from its ridge down to the bottom, the far hill first and the near
        // one over it. The far ridge never drops below row 280, so it always covers the end of the
        // sky at row 300 and no blank strip can appear.
        const int h1 = 250 + static_cast<int>(30 * std::sin(x * 0.012));
        const int h2 = 320 + static_cast<int>(20 * std::sin(x * 0.02 + 1.5));
        cv.Fill(x, h1, 1, 480 - h1, Rgb(56, 64, 96));
        cv.Fill(x, h2, 1, 480 - h2, Rgb(40, 88, 56));
    }
    // The castle is painted from back to front: wall, battlements, keep, red roof, gate. The five
    // battlements are 22 apart and 12 wide, so the last one ends at 540, flush with the wall.
    cv.Fill(440, 220, 100, 90, Rgb(90, 90, 112));
    for (int i = 0; i < 5; ++i)
        cv.Fill(440 + i * 22, 210, 12, 10, Rgb(90, 90, 112));
    cv.Fill(470, 170, 40, 60, Rgb(104, 104, 128));
    cv.Fill(482, 150, 16, 20, Rgb(168, 48, 48));
    cv.Fill(480, 270, 20, 40, Rgb(32, 28, 36));
    DrawCentredText(cv, 80, "VANTREL", Rgb(255, 232, 140), 10);
    DrawCentredText(cv, 170, "A TACTICAL TALE", Rgb(230, 230, 250), 3);
}

void DrawGameMode(cCanvas& cv)
{
    static const char* const kItems[] = {"NEW GAME", "CONTINUE", "OPTION", "EXIT"};
    // Each item has its own 32-pixel row, and four rows fill the 128-pixel picture. Lettering of
    // scale 3 is 21 pixels high, so the offset of 6 centres it.
    for (int k = 0; k < 4; ++k)
        DrawCentredText(cv, k * 32 + 6, kItems[k], kInk, 3);
}

void DrawBackdrop(cCanvas& cv, RGB8 top, RGB8 bottom, int nSeed)
{
    cv.Gradient(0, 0, cv.Width(), cv.Height(), top, bottom);
    for (int k = 0; k < 24; ++k) {
        const int x = static_cast<int>(PixelHash(k, 1, nSeed) % cv.Width()), y = static_cast<int>(PixelHash(k, 2, nSeed) % cv.Height());
        // The disc's colour is taken from the pixel at its centre, which may already belong to an
        // earlier disc. Overlapping patches therefore grow lighter step by step, and changing the
        // order of the loop would change the picture.
        cv.Disc(x, y, 6 + static_cast<int>(PixelHash(k, 3, nSeed) % 18), Shade(cv.At(x, y), 112));
    }
}

void DrawGrassBattleBack(cCanvas& cv)
{
    cv.Gradient(0, 0, 640, 240, Rgb(96, 160, 232), Rgb(200, 228, 250));
    cv.Gradient(0, 240, 640, 240, Rgb(100, 176, 80), Rgb(56, 120, 48));
    for (int k = 0; k < 300; ++k) {
        // Roots lie between rows 250 and 475. The blades reach 3 pixels up, so none of them
        // crosses the horizon at row 240.
        const int x = static_cast<int>(PixelHash(k, 1, 3) % 640), y = 250 + static_cast<int>(PixelHash(k, 2, 3) % 226);
        cv.Line(x, y, x - 1, y - 3, Rgb(40, 100, 40));
        cv.Line(x, y, x + 1, y - 3, Rgb(40, 100, 40));
    }
    for (int k = 0; k < 4; ++k)
        cv.Disc(80 + k * 160, 60 + (k % 2) * 30, 22, Rgb(244, 248, 252));
}

// Trodden earth seen from above, for the stage maps' surroundings: no sky
// and no horizon, darker than the map's chips so that the map's edge shows.
void DrawGroundBack(cCanvas& cv)
{
    cv.Gradient(0, 0, cv.Width(), cv.Height(), Rgb(92, 78, 56), Rgb(78, 66, 46));
    for (int k = 0; k < 60; ++k) {
        const int x = static_cast<int>(PixelHash(k, 1, 7) % cv.Width()), y = static_cast<int>(PixelHash(k, 2, 7) % cv.Height());
        // The shade runs from 88 to 107 percent, so some patches are darker than the earth around
        // them and some lighter. Radii go from 10 to 37.
        cv.Disc(x, y, 10 + static_cast<int>(PixelHash(k, 3, 7) % 28), Shade(cv.At(x, y), 88 + static_cast<int>(PixelHash(k, 4, 7) % 20)));
    }
    for (int k = 0; k < 400; ++k) {
        const int x = static_cast<int>(PixelHash(k, 5, 7) % cv.Width()), y = static_cast<int>(PixelHash(k, 6, 7) % cv.Height());
        // Every third item is a two-bladed tuft, the others pebbles of radius 1 or 2. The hash
        // numbers 5 to 7 are separate from the 1 to 4 used for the patches, so the litter does not
        // simply repeat their places.
        if (k % 3 == 0) {
            cv.Line(x, y, x - 1, y - 3, Rgb(104, 132, 68));
            cv.Line(x, y, x + 1, y - 3, Rgb(104, 132, 68));
        } else {
            cv.Disc(x, y, 1 + k % 2, Shade(Rgb(150, 140, 124), 80 + static_cast<int>(PixelHash(k, 7, 7) % 30)));
        }
    }
}

void DrawTimeBar(cCanvas& cv)
{
    cv.Gradient(0, 0, cv.Width(), cv.Height(), Rgb(90, 90, 120), Rgb(40, 40, 64));
    cv.Frame(0, 0, cv.Width(), cv.Height(), Rgb(220, 220, 240));
    for (int x = 0; x < cv.Width(); x += 32)
        cv.Fill(x, cv.Height() - 8, 1, 6, Rgb(220, 220, 240));
}

void DrawPalette(cCanvas& cv)
{
    // Fifteen rows of 16 hues, 22 degrees apart, go from brightness 255 down to 45; the last row
    // is a grey scale from 100 to 10 percent.
    for (int j = 0; j < 16; ++j)
        for (int i = 0; i < 16; ++i)
            cv.Fill(i * 16, j * 16, 16, 16, j < 15 ? HueColour(i * 22, 255 - j * 15) : Shade(Rgb(255, 255, 255), 100 - i * 6));
}

void DrawDebug(cCanvas& cv)
{
    cv.Text(2, 2, "DEBUG 0123456789", kInk, 1);
    cv.Text(2, 12, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", Rgb(120, 255, 120), 1);
}

// Tool-bar images: 16 x 15 each, on the button face grey.
void DrawToolbarIcon(cCanvas& cv, int nIndex, int nIcon)
{
    // nIndex is the place in the strip and nIcon the picture. They are separate so that strips can
    // share pictures: the world palette puts icon 2, the chest, in place 1.
    const int x0 = nIndex * 16;
    switch (nIcon) {
    case 0:  // map-chip palette: four tiles
        cv.Fill(x0 + 2, 2, 6, 5, kTerrainBase[T_GRASS]), cv.Fill(x0 + 8, 2, 6, 5, kTerrainBase[T_WATER]);
        cv.Fill(x0 + 2, 7, 6, 5, kTerrainBase[T_MOUNTAIN]), cv.Fill(x0 + 8, 7, 6, 5, kTerrainBase[T_SAND]);
        cv.Frame(x0 + 1, 1, 14, 12, Rgb(64, 64, 64));
        break;
    case 1:  // enemy palette: a red figure
        cv.Disc(x0 + 8, 4, 2, kSkin);
        cv.Fill(x0 + 5, 7, 6, 5, Rgb(200, 40, 40));
        cv.Fill(x0 + 6, 12, 4, 2, kOutline);
        break;
    case 2:  // event palette: a chest
        cv.Fill(x0 + 3, 6, 10, 7, kWood), cv.Fill(x0 + 3, 4, 10, 2, Shade(kWood, 130)), cv.Fill(x0 + 7, 7, 2, 2, kGold);
        break;
    case 3:  // test play: a green triangle
        for (int i = 0; i < 8; ++i)
            cv.Fill(x0 + 4 + i, 3 + i / 2, 1, 10 - i, Rgb(40, 160, 40));
        break;
    case 4:  // pen
        cv.Line(x0 + 3, 12, x0 + 12, 3, Rgb(32, 32, 32)), cv.Line(x0 + 4, 12, x0 + 13, 3, Rgb(32, 32, 32));
        break;
    case 5:  // line
        cv.Line(x0 + 2, 12, x0 + 13, 2, Rgb(32, 32, 160));
        break;
    case 6:  // rectangle
        cv.Frame(x0 + 2, 3, 12, 9, Rgb(32, 32, 160));
        break;
    default:  // fill
        cv.Fill(x0 + 3, 4, 10, 8, Rgb(32, 96, 200)), cv.Frame(x0 + 2, 3, 12, 10, Rgb(32, 32, 32));
        break;
    }
}

// ---------------------------------------------------------------------------
// The picture list
// ---------------------------------------------------------------------------

struct IMAGE_JOB
{
    GEN_IMAGE image;
    // Called with a fresh canvas of the size given in image. Many painters use fixed coordinates,
    // so a changed size needs a look at the painter as well.
    std::function<void(cCanvas&)> draw;
};

std::vector<IMAGE_JOB> BuildJobs()
{
    std::vector<IMAGE_JOB> jobs;
    // Only records the picture; nothing is drawn until WriteImages calls the painter. The order of
    // the calls is the order of the finished list.
    auto add = [&jobs](const char* szPath, int w, int h, std::function<void(cCanvas&)> draw) {
        jobs.push_back(IMAGE_JOB{GEN_IMAGE{szPath, w, h}, std::move(draw)});
    };
    static const char* const kCharacters[] = {"image\\Character1.png", "image\\Character2.png", "image\\Character3.png",
                                              "image\\Character4.png", "image\\Character5.png", "image\\Character6.png",
                                              "image\\Character7.png", "image\\Character8.png"};
    static const char* const kColours[] = {
        "image\\Character1_color.png", "image\\Character2_color.png", "image\\Character3_color.png",
        "image\\Character4_color.png", "image\\Character5_color.png", "image\\Character6_color.png",
        "image\\Character7_color.png", "image\\Character8_color.png"};
    static const char* const kEffects[] = {"image\\Effect1.png", "image\\Effect2.png", "image\\Effect3.png",
                                           "image\\Effect4.png", "image\\Effect5.png", "image\\Effect6.png",
                                           "image\\Effect7.png", "image\\Effect8.png"};

    add("image\\Palette.bmp", 256, 256, DrawPalette);
    add("image\\Debug.png", 256, 32, DrawDebug);
    add("image\\Back_WorldMap.png", 640, 480, [](cCanvas& cv) { DrawBackdrop(cv, Rgb(40, 96, 176), Rgb(24, 56, 120), 1); });
    add("image\\Back_WorldMapMenu.png", 640, 480, [](cCanvas& cv) { DrawBackdrop(cv, Rgb(72, 48, 112), Rgb(32, 24, 64), 2); });
    add("image\\Back_StageMap.png", 640, 480, [](cCanvas& cv) { DrawBackdrop(cv, Rgb(40, 72, 48), Rgb(20, 36, 28), 3); });
    add("image\\Back_Battle.png", 640, 480, [](cCanvas& cv) { DrawBackdrop(cv, Rgb(96, 72, 56), Rgb(48, 32, 24), 4); });
    add("image\\Window.png", 640, 480, DrawWindowImage);
    add("image\\Title.png", 640, 480, DrawTitle);
    add("image\\GameMode.png", 256, 128, DrawGameMode);
    add("image\\Symbol.png", 32 * 16, 256, DrawSymbols);  // 32 skill icons a row
    add("image\\Accessory.png", 256, 288, [](cCanvas& cv) {
        DrawAccessory(cv);
        DrawBattleMarks(cv);
    });
    for (int k = 0; k < 8; ++k) {
        // k is captured by value because the painter runs long after this loop has ended; a
        // reference would dangle by then. The same holds for the effect sheets further down.
        add(kCharacters[k], CHARA_FRAME * CHARA_FRAMES, CHARA_FRAME * CHARA_ROWS, [k](cCanvas& cv) { DrawCharacterSheet(cv, k, false); });
        add(kColours[k], CHARA_FRAME * CHARA_FRAMES, CHARA_FRAME * CHARA_ROWS, [k](cCanvas& cv) { DrawCharacterSheet(cv, k, true); });
    }
    add("image\\WorldMapChip.png", 256, 256, [](cCanvas& cv) {
        // Each row holds two terrains with four variants apiece, so eight rows cover all sixteen.
        // Chip 13 is row 1, column 5: 1 * 2 + 1 gives terrain 3, water, in variant 1.
        for (int n = 0; n < 64; ++n)
            DrawTerrainTile(cv, (n % 8) * 32, (n / 8) * 32, 32, (n / 8) * 2 % T_TERRAIN_COUNT + (n % 8 >= 4), n % 4, 100);
    });
    add("image\\WorldEvent.png", 64, 512, DrawWorldEvents);
    add("image\\WorldBack.png", 640, 480, [](cCanvas& cv) { DrawBackdrop(cv, Rgb(64, 120, 200), Rgb(120, 176, 224), 5); });
    // Chip 130, for example, is row 16, column 2. 16 mod 16 gives grass again, in variant 2 and at
    // tone 70, drawn at (64, 512).
    add("image\\MapChip.png", 256, 1024, [](cCanvas& cv) {
        // 8 chips of 32 x 32 per row: each terrain in eight variants, the lower half at dusk.
        for (int n = 0; n < 256; ++n)
            DrawTerrainTile(cv, (n % 8) * 32, (n / 8) * 32, 32, (n / 8) % T_TERRAIN_COUNT, n % 8, n < 128 ? 100 : 70);
    });
    add("image\\MapChara.png", 512, 640, DrawMapFigures);
    add("image\\Event.png", 1024, 1024, DrawEvents);
    add("image\\Time.png", 640, 32, [](cCanvas& cv) {
        // The bar must come first: its gradient covers the whole canvas and would wipe out the
        // markers.
        DrawTimeBar(cv);
        DrawTimeMarkers(cv);
    });
    for (int k = 0; k < 8; ++k)
        add(kEffects[k], 512, 1024, [k](cCanvas& cv) { DrawEffectSheet(cv, k); });
    add("image\\Number.png", 160, 128, DrawBattleDigits);
    add("image\\Number_b.png", 80, 8, [](cCanvas& cv) { DrawDigits(cv, 8, 1, Rgb(255, 255, 255), false); });
    add("image\\Word.png", 320, 256, DrawWord);
    add("image\\back\\Back_Grass.png", 640, 480, DrawGrassBattleBack);
    add(STAGE_BACK_PATH, 640, 480, DrawGroundBack);
    // Copies nKind into the painter, which then needs neither the loop variable nor the list it
    // refers to.
    for (const LAND_BACK_IMAGE& image : LandBackImages())
        add(image.szPath, 640, 480, [nKind = image.nKind](cCanvas& cv) { DrawLandBattleBack(cv, nKind); });
    add("image\\picture\\Portrait.png", 160, 160, [](cCanvas& cv) { DrawBackdrop(cv, Rgb(232, 200, 160), Rgb(136, 96, 64), 6); });
    // A strip is 16 pixels wide per button, so adding an icon means raising both the width and the
    // loop's limit.
    add("e_image\\ToolBar_Palette.bmp", 48, 15, [](cCanvas& cv) { for (int i = 0; i < 3; ++i) DrawToolbarIcon(cv, i, i); });
    add("e_image\\ToolBar_TestPlay.bmp", 16, 15, [](cCanvas& cv) { DrawToolbarIcon(cv, 0, 3); });
    add("e_image\\ToolBar_Pen.bmp", 64, 15, [](cCanvas& cv) { for (int i = 0; i < 4; ++i) DrawToolbarIcon(cv, i, 4 + i); });
    add("e_image\\ToolBar_WorldPalette.bmp", 32, 15, [](cCanvas& cv) {
        DrawToolbarIcon(cv, 0, 0);
        DrawToolbarIcon(cv, 1, 2);
    });
    return jobs;
}

// The list is built on the first call and kept until the program ends. GeneratedImages and
// WriteImages both read it, so the list of pictures and what is written cannot drift apart.
const std::vector<IMAGE_JOB>& Jobs()
{
    static const std::vector<IMAGE_JOB> jobs = BuildJobs();
    return jobs;
}

bool EndsWith(const std::string& s, const char* szTail)
{
    const std::string tail(szTail);
    // The length test has to come first: with a shorter s the unsigned subtraction would wrap
    // round to a huge position. The comparison is case-sensitive.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

} // namespace

// Gives paths and sizes without the painters and without drawing anything. The copy is made once,
// so the returned reference stays valid until the program ends.
const std::vector<GEN_IMAGE>& GeneratedImages()
{
    static const std::vector<GEN_IMAGE> images = [] {
        std::vector<GEN_IMAGE> v;
        for (const IMAGE_JOB& job : Jobs())
            v.push_back(job.image);
        return v;
    }();
    return images;
}

// Draws and writes the pictures one at a time, each on its own canvas, so no picture depends on
// another. It stops at the first file that cannot be written; those written before it stay on
// disk.
bool WriteImages()
{
    for (const IMAGE_JOB& job : Jobs()) {
        const std::string szPath = job.image.szPath;
        // Searching backwards from position 0 can only match at the very start, so this is a
        // prefix test. Palette.bmp lies under image and is thus not taken for a tool-bar picture,
        // though it too is a BMP.
        const bool bToolbar = szPath.rfind("e_image\\", 0) == 0;
        // Tool-bar buttons sit on the button face grey; every other sheet starts transparent.
        cCanvas cv(job.image.nWidth, job.image.nHeight, bToolbar ? Rgb(192, 192, 192) : kClear);
        job.draw(cv);
        // The ending of the path alone decides the format: .bmp gives a BMP, anything else a PNG.
        const bool bOk = EndsWith(szPath, ".bmp") ? cv.WriteBmp(szPath) : cv.WritePng(szPath);
        if (!bOk)
            return GenFailed(szPath);
    }
    return true;
}
