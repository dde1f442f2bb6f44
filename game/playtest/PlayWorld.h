// Play-test helpers: a small in-memory project, the recording stand-in with fonts, text read back from its glyphs, and scenes driven frame by frame with scripted keys.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "game/core/DD.h"
#include "game/core/Scene.h"
#include "game/ddstub/DDStub.h"
#include "game/ddstub/FontStub.h"
#include "model/Chara.h"
#include "model/Database.h"
#include "model/Land.h"
#include "model/Skill.h"
#include "model/Stage.h"
#include "model/System.h"

// The project every rule test starts from (indices are stable):
//   lands   0 "平地" cost 1, 1 "森" cost 2 with a description, 2 "岩山"
//           impassable, 3 "浅瀬" cost 3
//   classes 0 none, 1 "剣士" (normal attack list 0 skill 1), 2 "魔術師"
//           (normal attack list 1 skill 2), 3 "飛竜" (flyer)
//   skill lists 0 "剣技" (SP costs) and 1 "魔法" (use limits; skill 5 unlimited),
//           two categories each; skill k (1 to 10) is of kind k - 1, so each
//           list holds every kind
//   allies  0 "アレン" class 1, 1 "リナ" class 2; enemies 0 "ゴブリン" class 1,
//           1 "ドラゴン" class 3
//   stage   8 x 6 cells of plain land with a forest and a rock
// System settings at their defaults, every parameter maximum 999, manual
// battle mode. The stand-in is set up (640 x 480, window image, symbol sheet,
// system image, digits, map figures) with the five fonts; rand is seeded with
// 1 on the test's thread; input device 0 starts released. Every holder, seam
// and the scene manager's state is put back afterwards.
class PlayWorld : public ::testing::Test
{
public:
    static constexpr int LIST_SWORD = 0;
    static constexpr int LIST_MAGIC = 1;
    static constexpr int KIND_SKILLS = 10;  // skill k has kind k - 1
    static constexpr int CLASS_FIGHTER = 1;
    static constexpr int CLASS_MAGE = 2;
    static constexpr int CLASS_FLYER = 3;
    static constexpr int LAND_PLAIN = 0;
    static constexpr int LAND_FOREST = 1;
    static constexpr int LAND_ROCK = 2;
    static constexpr int LAND_SHALLOWS = 3;

    // Skill of the given kind in a list.
    static int SkillOfKind(int nKind) { return nKind + 1; }
    static cSkill& SkillAt(int nList, int nSkill);
    static cSkillList& ListAt(int nList);

    // A unit of a class as the game holds it: parameters from the class,
    // one empty slot entry per skill list's default slot (three per list),
    // HP and SP full.
    static cFriend MakeAlly(int nClass, const char* szName);
    static cEnemy MakeEnemy(int nClass, const char* szName);
    // Puts a skill into the first empty slot of its list (uses at the limit)
    // and returns the entry's position.
    static int Give(cChara& unit, int nList, int nSkill);
    // Main-skill marks of the unit, over its learned skills and its reserve.
    static int MainMarks(const cChara& unit);

    // The back buffer every drawing test draws on.
    static DD_SURFACE* Screen();

    // Text drawn with font nFont whose first cell lies at (x, y), read cell
    // by cell to the right (nCells > 0: only that many cells); a cell without
    // a glyph reads as a blank; trailing blanks are cut. nLines lines are
    // read, line k at y + k x the font's pitch, joined with "\n" (0: until
    // a line without glyphs).
    static std::string TextAt(int nFont, int x, int y, int nCells = 0, int nLines = 1);
    // Every line drawn with a font, "x,y:text" in drawing order of the lines.
    static std::vector<std::string> TextLines(int nFont);
    // Calls of one name as "DDBltStretch ..." descriptions.
    static std::vector<std::string> CallsNamed(const char* szName);
    // The right edge of the last window drawn at (x, y) with the main font's
    // window picture; -1 when none was.
    static int WindowRightAt(int x, int y);
    // The right edge of every glyph of the character drawn from x on, in
    // drawing order.
    static std::vector<int> GlyphRights(const char* szChar, int nFromX = 0);
    // Forgets what was drawn so far.
    static void ClearDrawn();

protected:
    void SetUp() override;
    void TearDown() override;

private:
    struct SAVED;
    SAVED* m_lpSaved = nullptr;
};

// One frame of a key script: the directions and buttons held in that frame.
struct SCRIPT_FRAME
{
    uint16_t wDir = 0;
    uint16_t wButton = 0;
};

// Runs the scene frame by frame: before each Run, input device 0 holds the
// frame's keys as a reading would leave them (the scene's Run applies the key
// repeat and the button latch). Frames past the script hold nothing. Returns
// the scene's state after each frame.
std::vector<int> RunSceneFrames(cScene& scene, const std::vector<SCRIPT_FRAME>& script, int nFrames);

// A script that presses buttons (one frame each, with a released frame after
// each so that the latch lets the next one through).
std::vector<SCRIPT_FRAME> PressButtons(std::initializer_list<uint16_t> buttons);

// Records every sound-effect play (number, direct flag) while it lives.
class SoundRecorder
{
public:
    SoundRecorder();
    ~SoundRecorder();
    SoundRecorder(const SoundRecorder&) = delete;
    SoundRecorder& operator=(const SoundRecorder&) = delete;
    const std::vector<std::pair<int, int>>& Plays() const;
    // Only the numbers.
    std::vector<int> Numbers() const;
};
