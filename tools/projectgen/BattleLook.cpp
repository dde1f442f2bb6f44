// The bundled game's look in battle: digit and miss pictures, cursors, badges and win marks, time-bar markers, a background per land, and a sound, effect and motion for every skill.
#include <iterator>
#include <string>

#include "model/Cmd.h"
#include "model/Database.h"
#include "model/Land.h"
#include "model/Media.h"
#include "model/Skill.h"
#include "model/System.h"
#include "tools/projectgen/PixelArt.h"
#include "tools/projectgen/ProjectGen.h"

namespace {

enum LAND_BACK_KIND
{
    BACK_FOREST = 0,
    BACK_MOUNTAIN = 1,
    BACK_WATER = 2,
    BACK_SAND = 3,
    BACK_SNOW = 4,
    BACK_CAVE = 5,
};

// Text with a dark outline, so it reads on any background.
void OutlinedText(cCanvas& cv, int x, int y, const char* szText, RGB8 c, int nScale)
{
    for (int k = 0; k < 4; ++k)
        cv.Text(x + (k == 0) - (k == 1), y + (k == 2) - (k == 3), szText, kOutline, nScale);
    cv.Text(x, y, szText, c, nScale);
}

// Which background each land of the terrain table shows in battle (by name;
// the grass picture stays for the rest).
struct LAND_LOOK
{
    const char* szLand;
    int nKind;
};

const LAND_LOOK kLandLooks[] = {
    {"森", BACK_FOREST}, {"山", BACK_MOUNTAIN}, {"丘", BACK_MOUNTAIN}, {"水", BACK_WATER}, {"橋", BACK_WATER},
    {"沼", BACK_WATER},  {"砂地", BACK_SAND},   {"道", BACK_SAND},     {"雪原", BACK_SNOW}, {"洞窟", BACK_CAVE},
};

const char* const kBackNames[] = {"森林", "岩山", "水辺", "砂原", "雪原", "洞窟"};

// Skill looks: the effect row (sheet n / 16, row n % 16), the motion and
// effect patterns and the sound, by skill kind.
struct SKILL_LOOK_DEF
{
    int nEffect;
    int nCharaAnim;
    int nEffectAnim;
    int nSound;   // index into SkillSoundFiles
};

const SKILL_LOOK_DEF kKindLooks[] = {
    {0, 1, 1, 0},    // physical: slash
    {17, 2, 2, 1},   // magic: fire
    {34, 2, 3, 2},   // recovery: chime
    {3, 1, 4, 3},    // guard
    {20, 3, 4, 3},   // time
    {37, 2, 3, 2},   // support
    {6, 2, 4, 3},    // terrain
    {0, 1, 1, 0},    // physical weapon: what "same as the weapon" skills show
    {17, 2, 2, 1},   // magic weapon
    {3, 1, 4, 3},    // armour
};

}  // namespace

void DrawBattleDigits(cCanvas& cv)
{
    // Row 0: the miss picture in three 16 x 32 cells; rows 1 to 3: the
    // digits of a hit, a critical hit and healing, 16 x 32 each.
    OutlinedText(cv, 3, 9, "MISS", Rgb(200, 200, 220), 2);
    const RGB8 inks[3] = {Rgb(255, 255, 255), Rgb(255, 200, 40), Rgb(120, 255, 140)};
    for (int row = 1; row <= 3; ++row)
        for (int d = 0; d < 10; ++d) {
            const char sz[2] = {static_cast<char>('0' + d), 0};
            const int x = d * 16 + (16 - cCanvas::TextWidth(sz, 2)) / 2;
            OutlinedText(cv, x, row * 32 + 9, sz, inks[row - 1], 2);
        }
}

void DrawBattleMarks(cCanvas& cv)
{
    // Target cursor at (0, 96): a red ring with a cross.
    cv.Ring(16, 96 + 16, 13, 2, Rgb(255, 80, 64));
    cv.Fill(15, 96 + 2, 2, 8, Rgb(255, 80, 64));
    cv.Fill(15, 96 + 22, 2, 8, Rgb(255, 80, 64));
    cv.Fill(2, 96 + 15, 8, 2, Rgb(255, 80, 64));
    cv.Fill(22, 96 + 15, 8, 2, Rgb(255, 80, 64));
    // Win marks at y 192: side A open and won, side B open and won.
    for (int k = 0; k < 4; ++k) {
        const bool bWon = k % 2 == 1;
        const RGB8 c = k < 2 ? Rgb(96, 160, 255) : Rgb(255, 112, 96);
        cv.Ring(k * 32 + 16, 192 + 16, 12, 2, c);
        if (bWon)
            cv.Disc(k * 32 + 16, 192 + 16, 8, Shade(c, 120));
    }
    // Badges at y 224: the attacker's (a sword) and the defender's (a shield).
    const RGB8 gold = Rgb(240, 200, 64);
    cv.Disc(32, 224 + 32, 28, Rgb(160, 48, 40));
    cv.Ring(32, 224 + 32, 28, 3, gold);
    cv.Line(18, 224 + 46, 46, 224 + 18, Rgb(230, 230, 240));
    cv.Line(19, 224 + 46, 47, 224 + 18, Rgb(230, 230, 240));
    cv.Fill(20, 224 + 36, 10, 3, gold);
    cv.Disc(64 + 32, 224 + 32, 28, Rgb(40, 72, 160));
    cv.Ring(64 + 32, 224 + 32, 28, 3, gold);
    cv.Fill(64 + 20, 224 + 16, 24, 18, Rgb(200, 200, 210));
    for (int j = 0; j < 12; ++j)
        cv.Fill(64 + 20 + j, 224 + 34 + j, 24 - 2 * j, 1, Rgb(200, 200, 210));
}

void DrawTimeMarkers(cCanvas& cv)
{
    // 4 x 32 markers past the 500-pixel bar: the current tick (and its
    // blink), side A open and used, side B open and used.
    cv.Fill(500, 0, cv.Width() - 500, cv.Height(), Rgb(40, 40, 64));
    cv.Fill(512, 0, 4, 32, Rgb(255, 255, 255));
    cv.Fill(516, 0, 4, 32, Rgb(160, 160, 160));
    cv.Fill(528, 4, 4, 24, Rgb(96, 160, 255));
    cv.Fill(536, 4, 4, 24, Rgb(48, 64, 112));
    cv.Fill(544, 4, 4, 24, Rgb(255, 112, 96));
    cv.Fill(552, 4, 4, 24, Rgb(112, 48, 40));
}

const std::vector<LAND_BACK_IMAGE>& LandBackImages()
{
    static const std::vector<LAND_BACK_IMAGE> images = {
        {"image\\back\\Back_Forest.png", BACK_FOREST}, {"image\\back\\Back_Mountain.png", BACK_MOUNTAIN},
        {"image\\back\\Back_Water.png", BACK_WATER},   {"image\\back\\Back_Sand.png", BACK_SAND},
        {"image\\back\\Back_Snow.png", BACK_SNOW},     {"image\\back\\Back_Cave.png", BACK_CAVE},
    };
    return images;
}

void DrawLandBattleBack(cCanvas& cv, int nKind)
{
    struct SKY
    {
        RGB8 top, horizon, groundTop, groundBottom;
    };
    const SKY skies[] = {
        {Rgb(80, 140, 200), Rgb(180, 220, 240), Rgb(40, 110, 50), Rgb(24, 70, 32)},     // forest
        {Rgb(90, 130, 200), Rgb(200, 210, 230), Rgb(130, 110, 90), Rgb(80, 64, 52)},    // mountain
        {Rgb(100, 160, 230), Rgb(210, 232, 250), Rgb(48, 110, 200), Rgb(20, 56, 130)},  // water
        {Rgb(120, 170, 230), Rgb(240, 230, 200), Rgb(220, 190, 120), Rgb(180, 140, 80)}, // sand
        {Rgb(150, 170, 200), Rgb(230, 236, 244), Rgb(240, 244, 250), Rgb(200, 210, 228)}, // snow
        {Rgb(30, 26, 34), Rgb(60, 52, 60), Rgb(70, 60, 56), Rgb(36, 30, 30)},           // cave
    };
    const SKY& s = skies[nKind];
    cv.Gradient(0, 0, 640, 240, s.top, s.horizon);
    cv.Gradient(0, 240, 640, 240, s.groundTop, s.groundBottom);
    for (int k = 0; k < 8; ++k) {
        const int x = 40 + k * 80;
        switch (nKind) {
        case BACK_FOREST:
            cv.Fill(x - 3, 180, 6, 60, Rgb(90, 60, 30));
            cv.Disc(x, 170, 26, Rgb(30, 96, 40));
            break;
        case BACK_MOUNTAIN:
            for (int j = 0; j < 90; ++j)
                cv.Fill(x - j, 150 + j, 2 * j + 1, 1, Rgb(110, 100, 96));
            break;
        case BACK_WATER:
            cv.Fill(x - 20, 300 + (k % 3) * 40, 40, 2, Rgb(200, 230, 255));
            break;
        case BACK_SAND:
            cv.Disc(x, 250 + (k % 2) * 6, 30, Rgb(230, 200, 130));
            break;
        case BACK_SNOW:
            cv.Disc(x, 40 + (k * 37) % 160, 3, Rgb(255, 255, 255));
            break;
        default:
            cv.Fill(x - 6, 0, 12, 40 + (k % 3) * 30, Rgb(56, 48, 52));
            break;
        }
    }
}

void FillBattleLook()
{
    // A background per kind of land; lands not named keep the grass picture.
    for (const LAND_BACK_IMAGE& image : LandBackImages()) {
        cEdBack back;
        back.m_szName = kBackNames[image.nKind];
        back.m_nDrawType = 1;
        back.m_szPath = image.szPath;
        Database.m_vecBack.push_back(back);
        const int32_t nBack = static_cast<int32_t>(Database.m_vecBack.size()) - 1;
        for (const LAND_LOOK& look : kLandLooks)
            if (look.nKind == image.nKind)
                for (cLand& land : LandTable)
                    if (land.m_szName == look.szLand)
                        land.m_nBack = nBack;
    }

    // The skills' sounds follow the system sounds in the sound table.
    const int32_t nFirstSound = static_cast<int32_t>(Database.m_vecSound.size());
    for (const std::string& strFile : SkillSoundFiles()) {
        cEdSound sound;
        sound.m_bNameFromFile = 1;
        sound.m_szPath = strFile;
        sound.m_szName = FileTitle(strFile);
        Database.m_vecSound.push_back(sound);
    }
    for (cSkillList& list : SkillListTable)
        for (size_t i = 1; i < list.m_vecSkill.size(); ++i) {
            cSkill& skill = list.m_vecSkill[i];
            if (skill.m_nKind < 0 || skill.m_nKind >= static_cast<int>(std::size(kKindLooks)))
                continue;
            const SKILL_LOOK_DEF& look = kKindLooks[skill.m_nKind];
            skill.m_nSound = nFirstSound + look.nSound;
            skill.m_nEffectGraphic = look.nEffect + static_cast<int>(i) % 3;
            if (skill.m_nCharaAnim == 0)
                skill.m_nCharaAnim = look.nCharaAnim;
            if (skill.m_nEffectAnim == 0)
                skill.m_nEffectAnim = look.nEffectAnim;
            if (skill.m_nScale == 0)
                skill.m_nScale = 100;
            if (skill.m_byAlpha == 0)
                skill.m_byAlpha = 255;
        }

    // The battle commands of manual battles, every one offered.
    System.m_BattleCmd.clear();
    for (const char* szCmd : {"攻撃", "スキル", "クイック", "ストック"})
        System.m_BattleCmd.push_back(cCmd(szCmd));
}
