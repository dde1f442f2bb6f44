// The game's constant tables (message keywords, screen positions) and the instances it holds from start-up.
#pragma once

#include <cstdint>

#include "foundation/Containers.h"
#include "model/Chara.h"

// ---------------------------------------------------------------------------
// Keywords of the "#" codes of message texts, searched in this order up to
// the empty entry that ends the table.
// ---------------------------------------------------------------------------
enum TEXT_CODE_KEYWORD
{
    TEXT_CODE_BEFORE,
    TEXT_CODE_CHANGE,
    TEXT_CODE_INC,
    TEXT_CODE_AFTER,
    TEXT_CODE_SKILL,
    TEXT_CODE_CHARA,
    TEXT_CODE_LEADER,
    TEXT_CODE_TARGET,
    TEXT_CODE_ACTCHARA,
    TEXT_CODE_BTLFRIEND,
    TEXT_CODE_BTLENEMY,
    TEXT_CODE_TURN,
    TEXT_CODE_KEYWORD_NUM,  // the empty entry
};

inline constexpr const char* TextCodeKeywords[TEXT_CODE_KEYWORD_NUM + 1] = {
    "BEFORE", "CHANGE", "INC",      "AFTER",     "SKILL",    "CHARA", "LEADER",
    "TARGET", "ACTCHARA", "BTLFRIEND", "BTLENEMY", "TURN",  "",
};

// ---------------------------------------------------------------------------
// Screen positions the scenes draw at, in pixels of the 640×480 picture.
// An x of SCREEN_POS_CENTRE centres the drawing. Entry n of a group is
// element n - 1 of its array.
// ---------------------------------------------------------------------------
constexpr int32_t SCREEN_POS_CENTRE = 10000;

struct SCREEN_POS
{
    int32_t nX;
    int32_t nY;
    int32_t nValue3;
    int32_t nValue4;
};

inline constexpr SCREEN_POS PreparationPos[17] = {
    {64, 192, 0, 0},  {208, 192, 0, 0}, {16, 460, 0, 0},  {16, 16, 0, 0},   {16, 232, 0, 0},  {16, 232, 0, 0},
    {248, 232, 0, 0}, {256, 248, 0, 0}, {360, 232, 0, 0}, {216, 232, 0, 0}, {16, 48, 0, 0},   {296, 48, 0, 0},
    {8, 32, 0, 0},    {128, 256, 0, 0}, {208, 256, 0, 0}, {32, 32, 0, 0},   {64, 32, 0, 0},
};

inline constexpr SCREEN_POS UnitListPos[1] = {
    {72, 64, 256, 0},
};

inline constexpr SCREEN_POS TitlePos[2] = {
    {192, 320, 0, 0},
    {8, 32, 0, 0},
};

inline constexpr SCREEN_POS WorldMapPos[1] = {
    {80, 272, 0, 0},
};

inline constexpr SCREEN_POS BattlePos[13] = {
    {0, 360, 0, 0},   {64, 192, 0, 0},  {480, 192, 0, 0}, {160, 224, 0, 0},
    {400, 224, 0, 0}, {148, 104, 0, 0}, {380, 104, 0, 0}, {64, 104, 0, 0},
    {344, 104, 0, 0}, {70, 40, 0, 0},   {SCREEN_POS_CENTRE, 296, 0, 0},  {184, 224, 0, 0},
    {144, 104, 0, 0},
};

inline constexpr SCREEN_POS MapPos[16] = {
    {32, 192, 0, 0},  {208, 192, 0, 0}, {16, 460, 0, 0},   {208, 224, 0, 0},
    {264, 192, 0, 0}, {72, 72, 0, 0},   {16, 16, 0, 0},    {16, 216, 224, 0},
    {248, 216, 224, 0}, {16, 216, 0, 0}, {296, 216, 0, 0}, {16, 48, 0, 0},
    {296, 48, 0, 0},  {144, 48, 0, 0},  {SCREEN_POS_CENTRE, 440, 0, 0}, {16, 16, 0, 0},
};

// ---------------------------------------------------------------------------
// Instances held from start-up. Each is built on first use; start-up calls
// InitStartupInstances once, before any other thread runs, so that they are
// built in one known order and never from another global's constructor.
// ---------------------------------------------------------------------------
constexpr int PARTY_ROSTER_NUM = 64;

// The party's units: 64 default allies at start.
VECTOR_CLASS<cFriend>& PartyRoster();

// Builds, in order: the options (music on, volume step 7), the window
// placement (all 0), the two start-up values (1 and 0), the input-device
// table (one device in its default state) and the party roster.
void InitStartupInstances();
