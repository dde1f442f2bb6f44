// The units' figures: the character sheets that battles and status windows draw, their colour images, and the map's figures with an ally and an enemy variant of each.
#include "tools/projectgen/PixelArt.h"
#include "tools/projectgen/ProjectGen.h"

#include <algorithm>

namespace {

// What a figure is, by class kind: ten kinds the generic rows run through,
// and the cast's own.
enum FIGURE_KIND
{
    F_SWORD, F_SPEAR, F_BOW, F_STAFF, F_KNIGHT, F_AXE, F_THIEF, F_SLIME, F_BEAST, F_GHOST, F_KIND_COUNT,
    F_SKY_KNIGHT = F_KIND_COUNT, F_WYVERN
};

struct FIGURE_LOOK
{
    int nKind;
    RGB8 cloth;        // the recoloured part: clothes, or a beast's hide
    RGB8 skin;
    RGB8 hair;         // clear: none (bald, or under a hat or helmet)
    bool bGoblin;      // short, with pointed ears
};

constexpr RGB8 kGoblinSkin = Rgb(118, 170, 64);

// The cast, by row of the first sheet: allies in blues and greens, their
// foes in browns and reds, each class with a shape of its own.
struct CAST_LOOK
{
    int nRow;
    FIGURE_LOOK look;
};
const CAST_LOOK kCastLooks[] = {
    {FIGURE_SWORDSMAN, {F_SWORD, Rgb(56, 104, 208), kSkin, Rgb(120, 72, 32), false}},
    {FIGURE_MAGE, {F_STAFF, Rgb(150, 70, 190), kSkin, Rgb(230, 200, 90), false}},
    {FIGURE_SKY_KNIGHT, {F_SKY_KNIGHT, Rgb(40, 150, 140), kSkin, RGB8{}, false}},
    {FIGURE_GOBLIN, {F_AXE, Rgb(150, 100, 56), kGoblinSkin, RGB8{}, true}},
    {FIGURE_WYVERN, {F_WYVERN, Rgb(184, 60, 44), Rgb(236, 200, 120), RGB8{}, false}},
    {FIGURE_GOBLIN_MAGE, {F_STAFF, Rgb(120, 30, 60), kGoblinSkin, RGB8{}, true}},
};

// Sheet k, row r: the cast's rows of the first sheet, otherwise a generic
// figure; kinds run through the rows, colours through the sheets.
FIGURE_LOOK FigureLook(int nSheet, int nRow)
{
    if (nSheet == 0)
        for (const CAST_LOOK& cast : kCastLooks)
            if (cast.nRow == nRow)
                return cast.look;
    return {(nRow + nSheet * 3) % F_KIND_COUNT, HueColour(nSheet * 45 + nRow * 37, 200), kSkin, RGB8{}, false};
}

struct POSE
{
    int nBob, nStride, nSwing, bHurt, bDown, bCast;
};

POSE PoseOf(int nFrame)
{
    POSE p{};
    p.nBob = (nFrame == POSE_STAND_BOB || nFrame == POSE_WALK_2 || nFrame == POSE_CAST_2) ? 1 : 0;
    p.nStride = nFrame == POSE_WALK ? 1 : nFrame == POSE_WALK_2 ? -1 : 0;
    p.nSwing = nFrame == POSE_RAISE ? 1 : nFrame == POSE_STRIKE ? 2 : 0;
    p.bHurt = nFrame == POSE_HURT;
    p.bDown = nFrame == POSE_DOWN;
    p.bCast = nFrame == POSE_CAST || nFrame == POSE_CAST_2;
    return p;
}

// The figures are drawn facing right on an S x S canvas; u is one unit of
// their grid, cx the middle and by the line of the feet.
struct FIGURE_PEN
{
    cCanvas& cv;
    int u, cx, by;
};

void DrawWyvern(const FIGURE_PEN& f, const FIGURE_LOOK& look, const POSE& p, int nFrame, RGB8 body)
{
    const int u = f.u, cx = f.cx;
    const int y = f.by - 6 * u - p.nBob * u - (p.bDown ? 0 : u);  // it hovers
    const int lunge = p.nSwing * u;
    const bool bWingsUp = nFrame % 2 == 0;
    // Wings behind the body, raised or lowered by the frame.
    for (int j = 0; j < 5 * u; ++j) {
        const int w = (5 * u - j) * 6 / 5;
        const int wy = bWingsUp ? y - j : y + j / 2 - 2 * u;
        f.cv.Fill(cx - 3 * u - w / 2, wy, w, 1, Shade(body, 80));
    }
    // Body, tail and neck.
    f.cv.Fill(cx - 4 * u, y, 8 * u, 4 * u, body);
    for (int k = 0; k < 5; ++k)
        f.cv.Fill(cx - 4 * u - (k + 1) * u, y + u + k * u / 2, u, std::max(1, 2 * u - k * u / 3), body);
    f.cv.Fill(cx + 3 * u + lunge / 2, y - 3 * u, 2 * u, 4 * u, body);
    f.cv.Fill(cx + 3 * u + lunge, y - 5 * u, 4 * u, 2 * u + u / 2, body);
    f.cv.Fill(cx - 3 * u, y + 3 * u, 6 * u, u, look.skin);  // belly
    f.cv.Fill(cx + 5 * u + lunge, y - 5 * u + u / 2, u, u, kOutline);  // eye
    f.cv.Fill(cx + 3 * u + lunge, y - 6 * u, u, u, kSteel);            // horn
    for (int k = 0; k < 2; ++k)
        f.cv.Fill(cx - 2 * u + k * 3 * u, y + 4 * u, u, 2 * u + (p.bDown ? 0 : p.nBob * u), Shade(body, 60));
    if (p.nSwing == 2 || p.bCast) {
        // Jaws open; the cast pose breathes fire.
        f.cv.Fill(cx + 5 * u + lunge, y - 3 * u, 2 * u, u, kOutline);
        if (p.bCast)
            for (int k = 0; k < 6; ++k)
                f.cv.Disc(cx + 8 * u + k * u, y - 3 * u + static_cast<int>(PixelHash(k, nFrame, 5) % (2 * u)) - u,
                          u - (k > 3 ? u / 2 : 0), k % 2 ? Rgb(255, 200, 64) : Rgb(255, 120, 40));
    }
}

// A humanoid: legs, tunic, head with hair, hat, helmet or ears, and the weapon of its kind.
void DrawHumanoid(const FIGURE_PEN& f, const FIGURE_LOOK& look, const POSE& p, int nFrame, RGB8 body)
{
    const int u = f.u, cx = f.cx, by = f.by;
    const int nKind = look.nKind;
    const int lean = p.bHurt ? -u : (p.nSwing ? u : 0);
    const int top = by - 13 * u - p.nBob * u + (look.bGoblin ? 2 * u : 0);
    const bool bKnight = nKind == F_KNIGHT || nKind == F_SKY_KNIGHT;
    if (nKind == F_SKY_KNIGHT) {
        // White wings on the back, beating with the frames.
        const int lift = nFrame % 2 == 0 ? u : 0;
        for (int j = 0; j < 6 * u; ++j)
            f.cv.Fill(cx - 3 * u + lean - (6 * u - j) * 2 / 3, top + 3 * u + j - lift, (6 * u - j) * 2 / 3, 1,
                      j % (2 * u) == 0 ? Rgb(200, 210, 230) : Rgb(244, 246, 252));
    }
    f.cv.Fill(cx - 2 * u + p.nStride * u, by - 4 * u, 2 * u, 4 * u, kOutline);
    f.cv.Fill(cx + p.nStride * -u, by - 4 * u, 2 * u, 4 * u, kOutline);
    f.cv.Disc(cx + lean, top + 2 * u, 2 * u, look.skin);
    f.cv.Fill(cx + lean + u, top + 2 * u, u / 2 + 1, u / 2 + 1, kOutline);
    if (!IsClear(look.hair)) {
        f.cv.Fill(cx + lean - 2 * u, top, 4 * u, u, look.hair);
        f.cv.Fill(cx + lean - 2 * u, top, u, 3 * u, look.hair);
    }
    if (look.bGoblin) {
        f.cv.Fill(cx + lean - 4 * u, top + u, 2 * u, u, look.skin);
        f.cv.Fill(cx + lean + 2 * u, top + u, 2 * u, u, look.skin);
    }
    // The clothes: a tunic, the helmet's plume, a pointed hat or a hood.
    f.cv.Fill(cx - 3 * u + lean, top + 4 * u, 6 * u, 6 * u - p.nBob * u, body);
    f.cv.Fill(cx - 3 * u + lean, top + 9 * u, 6 * u, u, Shade(body, 70));
    if (bKnight)
        f.cv.Fill(cx - u + lean, top - u, 2 * u, u, body);
    if (nKind == F_STAFF)
        for (int j = 0; j < 2 * u + (look.bGoblin ? 0 : u); ++j)
            f.cv.Fill(cx - 2 * u + lean + j / 2, top - 2 * u - (look.bGoblin ? 0 : u) + j, 4 * u - j, 1, body);
    if (bKnight) {
        f.cv.Fill(cx - 2 * u + lean, top, 4 * u, u, kSteel);
        f.cv.Fill(cx - 5 * u + lean, top + 4 * u, 2 * u, 5 * u, kSteel);
    }
    if (nKind == F_THIEF)
        f.cv.Fill(cx - 2 * u + lean, top + u, 4 * u, u, Rgb(60, 60, 72));
    // The arm and the weapon, raised by the swing and the cast; the strike
    // holds the weapon level, within the frame.
    const bool bStrike = p.nSwing == 2;
    const int hx = cx + lean + (p.nSwing == 1 ? 4 * u : bStrike ? 2 * u : 3 * u);
    const int hy = top + 6 * u - (p.bCast ? 4 * u : p.nSwing == 1 ? 3 * u : 0);
    f.cv.Fill(hx - u, hy, 2 * u, 2 * u, look.skin);
    switch (nKind) {
    case F_SWORD:
    case F_KNIGHT:
        if (bStrike)
            f.cv.Fill(hx, hy, 5 * u, u, kSteel);
        else
            f.cv.Fill(hx, hy - 7 * u, u, 7 * u, kSteel);
        f.cv.Fill(hx - u, hy - u, 3 * u, u, kGold);
        break;
    case F_SPEAR:
    case F_SKY_KNIGHT:
        if (bStrike) {
            f.cv.Fill(hx - 5 * u, hy, 8 * u, u, kWood);
            f.cv.Fill(hx + 3 * u, hy - u / 2, 2 * u, u + 1, kSteel);
        } else {
            f.cv.Fill(hx, hy - 8 * u + p.nSwing * 2 * u, u, 11 * u, kWood);
            f.cv.Fill(hx - u / 2, hy - 9 * u + p.nSwing * 2 * u, u + 1, 2 * u, kSteel);
        }
        break;
    case F_BOW:
        for (int j = -4 * u; j <= 4 * u; ++j)
            f.cv.Plot(hx + 2 * u - (j * j) / (4 * u), hy + j, kWood);
        f.cv.Line(hx - 2 * u, hy - 4 * u, hx - 2 * u, hy + 4 * u, Rgb(230, 230, 230));
        break;
    case F_STAFF:
        f.cv.Fill(hx, hy - 6 * u, u, 10 * u, kWood);
        f.cv.Disc(hx, hy - 7 * u, u + (p.bCast ? u : 0), p.bCast ? Rgb(255, 240, 120) : Rgb(120, 200, 255));
        break;
    case F_AXE:
        if (bStrike) {
            f.cv.Fill(hx, hy, 4 * u, u, kWood);
            f.cv.Fill(hx + 2 * u, hy - u, 3 * u, 3 * u, kSteel);
        } else {
            f.cv.Fill(hx, hy - 6 * u, u, 8 * u, kWood);
            f.cv.Fill(hx + u, hy - 6 * u, 3 * u, 3 * u, kSteel);
        }
        break;
    default:
        f.cv.Fill(hx, hy - 3 * u, u, 3 * u, kSteel);
        break;
    }
    if (p.bCast)
        for (int k = 0; k < 4; ++k)
            f.cv.Plot(hx + static_cast<int>(PixelHash(k, nFrame, nKind) % (4 * u)) - 2 * u,
                      hy - 9 * u + static_cast<int>(PixelHash(k, nFrame + 1, nKind) % (4 * u)), Rgb(255, 255, 160));
}

// One figure facing right on the S x S canvas.
void DrawFigure(cCanvas& cv, int S, const FIGURE_LOOK& look, int nFrame)
{
    const POSE p = PoseOf(nFrame);
    const int u = std::max(1, S / 16);
    const FIGURE_PEN f{cv, u, S / 2, S - 2 * u};
    const RGB8 body = p.bHurt ? Shade(look.cloth, 160) : look.cloth;
    const int cx = f.cx, by = f.by;

    if (look.nKind == F_WYVERN) {
        DrawWyvern(f, look, p, nFrame, body);
        return;
    }
    if (p.bDown) {
        cv.Fill(cx - 5 * u, by - 3 * u, 9 * u, 3 * u, body);
        cv.Disc(cx + 6 * u, by - 2 * u, 2 * u, look.skin);
        cv.Fill(cx - 8 * u, by - 2 * u, 3 * u, 2 * u, kOutline);
        return;
    }
    switch (look.nKind) {
    case F_SLIME: {
        const int w = 6 * u + (p.nBob ? u : 0), h = 5 * u - (p.nBob ? u : 0);
        for (int j = 0; j < h; ++j) {
            const int half = w * std::min(j + 2, h) / h;
            cv.Fill(cx - half, by - h + j, 2 * half, 1, body);
        }
        cv.Fill(cx - 2 * u, by - h + 2 * u, u, u, kOutline);
        cv.Fill(cx + u, by - h + 2 * u, u, u, kOutline);
        cv.Plot(cx - 3 * u, by - h + u, Rgb(255, 255, 255));
        return;
    }
    case F_BEAST: {
        const int y = by - 6 * u - p.nBob * u;
        cv.Fill(cx - 6 * u, y, 10 * u, 4 * u, body);
        cv.Fill(cx + 3 * u, y - 3 * u, 4 * u, 4 * u, body);
        cv.Fill(cx + 6 * u, y - 2 * u, u, u, kOutline);
        for (int k = 0; k < 4; ++k)
            cv.Fill(cx - 6 * u + k * 3 * u + (k % 2 ? p.nStride : -p.nStride) * u, y + 4 * u, u, 2 * u + p.nBob * u,
                    Shade(look.cloth, 60));
        cv.Fill(cx - 8 * u, y - u + p.nSwing * u, 2 * u, u, Shade(look.cloth, 70));
        return;
    }
    case F_GHOST: {
        const int y = by - 11 * u - p.nBob * u;
        for (int j = 0; j < 10 * u; ++j) {
            const int half = j < 3 * u ? 2 * u + j / 2 : 4 * u;
            cv.Fill(cx - half, y + j, 2 * half - ((j / u + nFrame) % 2) * u * (j > 8 * u), 1, body);
        }
        cv.Fill(cx - 2 * u, y + 2 * u, u, 2 * u, kOutline);
        cv.Fill(cx + u, y + 2 * u, u, 2 * u, kOutline);
        return;
    }
    default:
        DrawHumanoid(f, look, p, nFrame, body);
        return;
    }
}

// The clothes drawn in this colour mark, in a second drawing, which pixels
// the clothes' colour paints; no other part of a figure is that dark.
constexpr RGB8 kClothProbe = Rgb(1, 1, 1);
bool IsProbe(RGB8 c) { return !IsClear(c) && c.r <= 2 && c.g <= 2 && c.b <= 2; }

// One figure facing right on an S x S canvas of its own. The colour layer
// keeps only what the clothes' colour paints and nothing covers: the parts a
// class's colour shift recolours.
cCanvas FigureCell(int S, const FIGURE_LOOK& look, int nFrame, bool bColourLayer)
{
    cCanvas cell(S, S);
    DrawFigure(cell, S, look, nFrame);
    if (!bColourLayer)
        return cell;
    FIGURE_LOOK probe = look;
    probe.cloth = kClothProbe;
    cCanvas probed(S, S);
    DrawFigure(probed, S, probe, nFrame);
    for (int y = 0; y < S; ++y)
        for (int x = 0; x < S; ++x)
            if (!IsProbe(probed.At(x, y)))
                cell.Plot(x, y, RGB8{});
    return cell;
}

// Every clear pixel beside the figure takes the rim colour, so the figure
// stands out from any ground.
void Rim(cCanvas& cv, RGB8 rim)
{
    const cCanvas figure = cv;
    for (int y = 0; y < figure.Height(); ++y)
        for (int x = 0; x < figure.Width(); ++x) {
            if (!IsClear(figure.At(x, y)))
                continue;
            const bool bBeside = (x > 0 && !IsClear(figure.At(x - 1, y))) ||
                                 (x + 1 < figure.Width() && !IsClear(figure.At(x + 1, y))) ||
                                 (y > 0 && !IsClear(figure.At(x, y - 1))) ||
                                 (y + 1 < figure.Height() && !IsClear(figure.At(x, y + 1)));
            if (bBeside)
                cv.Plot(x, y, rim);
        }
}

// One figure into its S x S cell at (x0, y0), kept inside the cell; facing
// left when mirrored, with a rim unless it is clear.
void PutFigure(cCanvas& cv, int x0, int y0, int S, const FIGURE_LOOK& look, int nFrame, bool bColourLayer,
               bool bFaceLeft, RGB8 rim)
{
    cCanvas cell = FigureCell(S, look, nFrame, bColourLayer);
    if (!IsClear(rim))
        Rim(cell, rim);
    for (int y = 0; y < S; ++y)
        for (int x = 0; x < S; ++x) {
            const RGB8 c = cell.At(bFaceLeft ? S - 1 - x : x, y);
            if (!IsClear(c))
                cv.Plot(x0 + x, y0 + y, c);
        }
}

// The map's rims: allies blue, enemies red.
constexpr RGB8 kAllyRim = Rgb(72, 160, 255);
constexpr RGB8 kEnemyRim = Rgb(255, 64, 48);

}  // namespace

void DrawCharacterSheet(cCanvas& cv, int nSheet, bool bColourImage)
{
    // The figures face left: the battle draws a sheet as it is for the enemy
    // on the right and mirrored for the ally on the left. The colour image
    // holds the clothes as they show, in the sheet's own colours, so a class
    // without a colour shift looks as drawn.
    for (int r = 0; r < CHARA_ROWS; ++r)
        for (int f = 0; f < CHARA_FRAMES; ++f)
            PutFigure(cv, f * CHARA_FRAME, r * CHARA_FRAME, CHARA_FRAME, FigureLook(nSheet, r), f, bColourImage, true,
                      bColourImage ? RGB8{} : kOutline);
}

void DrawMapFigures(cCanvas& cv)
{
    // Two 32-pixel columns per character sheet: the ally variant facing right
    // with a blue rim, the enemy variant facing left with a red one.
    for (int k = 0; k < 8; ++k)
        for (int r = 0; r < CHARA_ROWS; ++r) {
            const FIGURE_LOOK look = FigureLook(k, r);
            PutFigure(cv, k * 64, r * 32, 32, look, POSE_STAND, false, false, kAllyRim);
            PutFigure(cv, k * 64 + 32, r * 32, 32, look, POSE_STAND, false, true, kEnemyRim);
        }
}
