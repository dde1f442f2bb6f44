// How a unit is shown: its figure on the map or in a roster, its portrait, its status window and its skill windows.
#include "game/battle/UnitWindows.h"

#include <algorithm>
#include <string>

#include "foundation/Log.h"
#include "foundation/Sjis.h"
#include "foundation/TextUtil.h"
#include "game/battle/SkillEntry.h"
#include "game/battle/UnitParams.h"
#include "game/core/CharaTexture.h"
#include "game/core/Font.h"
#include "game/core/Scene.h"
#include "game/scenes/MenuCmd.h"
#include "game/scenes/Party.h"
#include "model/Class.h"
#include "model/Land.h"
#include "model/System.h"
#include "model/UnitRules.h"

namespace {

// One text cell and one small mark share this size, so a column is reached by multiplying a text
// length by ROW and a line by adding ROW.
constexpr int ROW = 16;
constexpr int FIGURE = 32;
// Figures run down a sheet column; after 20 of them the next pair of columns begins, one column
// per side.
constexpr int FIGURE_ROWS = 20;
constexpr int PORTRAIT = 48;
constexpr int GAUGE_WIDTH = 30;
// The comparison is strict, so a unit at exactly 40 % gets the low gauge.
constexpr double GAUGE_LOW_RATIO = 0.4;
constexpr uint32_t GREY_FIGURE_COLOUR = 0xFF808080;
constexpr uint32_t TITLE_LINE_COLOUR = 0xFFFAFAFA;

constexpr int STATUS_WIDTH = 608;
constexpr int STATUS_HEIGHT = 160;
constexpr int STATUS_RIGHT = 224;       // the right column, and where sense symbols stop
constexpr int SKILL_WINDOW_WIDTH = 224;

// Parameter descriptions past the nine parameters.
constexpr int INFO_LEVEL = 9;
constexpr int INFO_EXP = 10;
constexpr int INFO_MOVE = 11;

// Positions in System.m_vecWord, read with At when a label is drawn.
constexpr int WORD_POWER = 0;
constexpr int WORD_RESERVE = 6;
constexpr int EQUIP_COMMAND = 2;

DD_SURFACE* SystemImage()
{
    return &FixedSurfaces[SD_ACCESSORY];
}

void DrawMark(DD_SURFACE* lpTarget, int x, int y, int sx, int sy)
{
    DDBlt(lpTarget, x, y, ROW, ROW, SystemImage(), sx, sy, 1);
}

// The 8-pixel offset puts the digits in the lower half of a 16-pixel symbol cell.
void DrawSenseNumber(DD_SURFACE* lpTarget, int x, int y, int nValue)
{
    DDDrawNumber(lpTarget, x, y + 8, 8, 8, &FixedSurfaces[SD_NUMBER_B], 0, 0, 1, nValue, 2, 0);
}

const cParamInfo& ParamInfo(int n)
{
    return System.m_vecParamInfo.At(n);
}

// A unit's table may have fewer lists or categories than SkillListTable. What is past the end
// reads as 0, which DrawSenses treats as no sense and skips.
int32_t SenseOf(const cChara& unit, int nList, int nCateg)
{
    if (IsIndexPastEnd(nList, unit.m_vecSense.size()))
        return 0;
    const auto& row = unit.m_vecSense[static_cast<size_t>(nList)];
    return IsIndexPastEnd(nCateg, row.size()) ? 0 : row[static_cast<size_t>(nCateg)];
}

// The main skill's entry when it holds a skill.
const cAcqSkill* EquippedEntry(const cChara& unit)
{
    // Outside battle mode 1 there is no main skill to show, so the icon on the figure and the
    // bottom line of the status window both disappear through this one test.
    const cAcqSkill* lpMain = System.m_nBattleMode == 1 ? GetMainSkill(unit) : nullptr;
    return lpMain && lpMain->m_nSkill != 0 ? lpMain : nullptr;
}

} // namespace

int CanEquipFromList(int nList)
{
    if (System.m_nBattleMode != 1)
        return 0;
    const cSkillList* lpList = FindSkillList(nList);
    // Index 2 needs at least three commands; a menu with two or fewer counts as offering no equip
    // command.
    if (!lpList || lpList->m_vecOrgCmd.size() <= EQUIP_COMMAND)
        return 0;
    return lpList->m_vecOrgCmd[EQUIP_COMMAND].m_bEnable ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Figure and portrait
// ---------------------------------------------------------------------------

void RebuildGreyFiguresIfLost()
{
    // The flag on the grey sheet decides whether work is needed, so calling this for every figure
    // drawn costs only the check while the sheet is intact.
    DD_SURFACE& sdGrey = FixedSurfaces[SD_MAPCHARA_DONE];
    if (!DDIsSurfaceLost(&sdGrey))
        return;
    DD_SURFACE& sdFigures = FixedSurfaces[SD_MAPCHARA];
    // The whole sheet is copied to the same coordinates, which lets DrawMapChara use one source
    // rectangle for either sheet.
    DDBltEx(&sdGrey, 0, 0, sdFigures.nWidth, sdFigures.nHeight, &sdFigures, 0, 0, 0,
            DD_EFFECT{GREY_FIGURE_COLOUR, DD_DEFAULT_RENDERSTATE});
    // Without clearing the flag the sheet would be built again on each call.
    DDSetSurfaceLost(&sdGrey, false);
}

void DrawMapChara(DD_SURFACE* lpTarget, const cChara& unit, int x, int y, int bPreparation)
{
    // This must come before the class lookup below, since class 0 stands for an empty place and
    // not for a class to draw.
    if (unit.m_nClass == 0 || unit.m_bDefeated)
        return;
    bool bGrey = unit.m_bActed != 0;
    if (bPreparation) {
        RebuildGreyFiguresIfLost();
        // In the preparation the placed flag replaces the acted flag; the two are not combined.
        bGrey = unit.m_bPlaced != 0;
    }
    DD_SURFACE* lpSheet = &FixedSurfaces[bGrey ? SD_MAPCHARA_DONE : SD_MAPCHARA];
    const int nGraphic = ClassTable.At(unit.m_nClass).m_nGraphic;
    // Each block of 20 graphics takes two columns, side 0 on the left and side 1 on the right.
    // Graphic 43 of side 1 is in column (43 / 20) * 2 + 1 = 5 and row 43 % 20 = 3, so its source
    // is (160, 96).
    DDBlt(lpTarget, x, y, FIGURE, FIGURE, lpSheet, ((nGraphic / FIGURE_ROWS) * 2 + unit.m_nSide) * FIGURE,
          (nGraphic % FIGURE_ROWS) * FIGURE, 1);
    // The party's display switches, which the map and the preparation toggle.
    const cParty& switches = CurrentParty();
    if (switches.m_bShowSkillIcon) {
        // The icon fills the lower right quarter of the figure. It is the symbol of the skill's
        // category within the entry's list, not an icon of the skill itself, and is left out when
        // the entry yields no skill.
        if (const cAcqSkill* lpEntry = EquippedEntry(unit)) {
            if (const cSkill* lpSkill = cSkillEntry(*lpEntry).GetSkill())
                DrawSkillIconCell(lpTarget, x + 16, y + 16,
                                  SkillListTable.At(lpEntry->m_nSkillList).m_vecCateg.At(lpSkill->m_nCateg).m_nSymbol);
        }
    }
    if (unit.m_bLeader)
        DrawMark(lpTarget, x + 16, y, MARK_LEADER_X, MARK_LEADER_Y);
    const cParam& hp = unit.m_Param[PARAM_HP];
    // The test for a positive maximum also protects the division below.
    if (switches.m_bShowHpGauge && SceneManager.m_nCurrentType == SCENE_MAP && hp.m_nValue > 0) {
        // The cast keeps the fraction; integer division would give 0 for every wounded unit. HP 15
        // of 30 gives 0.5, a width of 15 and the high row; 10 of 30 gives a third, a width of 10
        // and the low row.
        const double r = static_cast<double>(hp.m_nCurrent) / hp.m_nValue;
        const int w = static_cast<int>(r * GAUGE_WIDTH);
        // The empty bar goes down first at full width, then the filled part covers its left end.
        // Both come after the leader mark and so lie over its top pixel line.
        DDBlt(lpTarget, x + 1, y, GAUGE_WIDTH, 1, SystemImage(), GAUGE_X, GAUGE_BACK_Y, 1);
        DDBlt(lpTarget, x + 1, y, w, 1, SystemImage(), GAUGE_X, r > GAUGE_LOW_RATIO ? GAUGE_HIGH_Y : GAUGE_LOW_Y, 1);
    }
}

void DrawPortrait(DD_SURFACE* lpTarget, const cChara& unit, int x, int y, int nScale, int bAlternate)
{
    if (unit.m_nClass == 0)
        return;
    // Scale 0 gives 48 pixels and scale 1 gives 96.
    const int nSize = PORTRAIT * (nScale + 1);
    // Each class owns two neighbouring textures: class 3 uses number 6, or 7 for the alternate
    // picture.
    DDBltStretch(lpTarget, x, y, nSize, nSize, &ClassCharaTextures.At(unit.m_nClass * 2 + (bAlternate ? 1 : 0)), 0,
                 0, PORTRAIT, PORTRAIT, 1);
}

// ---------------------------------------------------------------------------
// Status window
// ---------------------------------------------------------------------------

namespace {

// " %Nd" with the description's digit count.
std::string ValueFormat(const char* szPattern, int nDigits)
{
    std::string strFormat;
    // The pattern is formatted twice. Here "%%" becomes a single percent sign and "%d" the digit
    // count, so " %%%dd" with 3 yields " %3d", which the caller then fills with the value.
    FormatString(strFormat, szPattern, nDigits);
    return strFormat;
}

void DrawLeftColumn(DD_SURFACE* lpTarget, const cChara& unit, int x, int y)
{
    Font& font = Fonts[FONT_TEXT];
    const cClass& cls = ClassTable.At(unit.m_nClass);
    // The order must follow INFO_LEVEL, INFO_EXP and INFO_MOVE, because the loop indexes this
    // array with n - INFO_LEVEL.
    const int32_t anValue[3] = {unit.m_nLevel, unit.m_nExp, cls.m_nMove};
    int nRowY = y + 80;
    for (int n = INFO_LEVEL; n <= INFO_MOVE; ++n) {
        const cParamInfo& info = ParamInfo(n);
        // A hidden entry takes no line; the ones after it move up.
        if (!info.m_bShow)
            continue;
        const int nValueX = x + 2 + ROW * CountMessageTextLength(info.m_szName);
        font.Draw(lpTarget, x + 2, nRowY, info.m_szName.c_str());
        font.DrawF(lpTarget, nValueX, nRowY, ValueFormat(" %%%dd", info.m_nDigits).c_str(), anValue[n - INFO_LEVEL]);
        // The mark follows the printed number: one cell for the leading space, then the padded
        // width or the real digit count, whichever is larger, as padding never shortens a number.
        // With 2 digits and movement 5 that is 1 + 2 = 3 cells, or 48 pixels.
        if (n == INFO_MOVE && cls.m_bFly)
            DrawMark(lpTarget, nValueX + ROW * (1 + std::max(info.m_nDigits, CountDigits_Signed(cls.m_nMove))), nRowY,
                     MARK_FLYING_X, MARK_FLYING_Y);
        nRowY += ROW;
    }
}

void DrawParameterColumn(DD_SURFACE* lpTarget, const cChara& unit, int x, int y, int bDetail)
{
    Font& font = Fonts[FONT_TEXT];
    int nNameCells = 1;
    // The longest name sets a common start for the values. Hidden parameters count too, so
    // switching one off can leave the column wider than the visible names need.
    for (int k = 0; k < cChara::PARAM_NUM; ++k)
        nNameCells = std::max(nNameCells, CountMessageTextLength(ParamInfo(k).m_szName));
    int nRowY = y;
    for (int k = 0; k < cChara::PARAM_NUM; ++k) {
        const cParamInfo& info = ParamInfo(k);
        if (!info.m_bShow)
            continue;
        const cParam& param = unit.m_Param[k];
        font.Draw(lpTarget, x + STATUS_RIGHT, nRowY, info.m_szName.c_str());
        std::string strText;
        // The current value comes first. HP and SP add their maximum whatever bDetail says, the
        // others their own value in brackets only with bDetail. With 3 digits, HP 25 of 30 reads "
        // 25 /  30".
        FormatString(strText, ValueFormat(" %%%dd", info.m_nDigits).c_str(), param.m_nCurrent);
        if (k == PARAM_HP || k == PARAM_SP)
            AppendFormat(strText, ValueFormat(" / %%%dd", info.m_nDigits).c_str(), param.m_nValue);
        else if (bDetail)
            AppendFormat(strText, ValueFormat("  (%%%dd)", info.m_nDigits).c_str(), param.m_nValue);
        font.Draw(lpTarget, x + STATUS_RIGHT + ROW * nNameCells, nRowY, strText.c_str());
        nRowY += ROW;
    }
}

void DrawSenses(DD_SURFACE* lpTarget, const cChara& unit, int x, int y)
{
    Font& font = Fonts[FONT_TEXT];
    // The left column can fill three lines from y + 80, so the senses begin directly below them at
    // y + 128.
    int nRowY = y + 128;
    for (size_t i = 0; i < SkillListTable.size(); ++i) {
        const cSkillList& list = SkillListTable[i];
        if (!list.m_bSenseInStatus)
            continue;
        int nStartX = x;
        if (!list.m_szWord.empty()) {
            font.Draw(lpTarget, x, nRowY, list.m_szWord.c_str());
            nStartX = x + ROW * CountMessageTextLength(list.m_szWord);
        }
        int nSymbolX = nStartX;
        for (size_t j = 0; j < list.m_vecCateg.size(); ++j) {
            const int32_t nSense = SenseOf(unit, static_cast<int>(i), static_cast<int>(j));
            // A category without sense takes no cell, so the symbols close up.
            if (nSense == 0)
                continue;
            // Symbols that would enter the right column wrap to a new line, aligned under the
            // first symbol and not under the list's word. A list without a word fits 224 / 16 = 14
            // symbols on a line.
            if (nSymbolX >= x + STATUS_RIGHT) {
                nRowY += ROW;
                nSymbolX = nStartX;
            }
            DrawSkillIconCell(lpTarget, nSymbolX, nRowY, list.m_vecCateg[j].m_nSymbol);
            if (list.m_bSenseOnSymbol)
                DrawSenseNumber(lpTarget, nSymbolX, nRowY, nSense);
            nSymbolX += ROW;
        }
        // A list uses up a line even when the unit has no sense in it.
        nRowY += ROW;
    }
}

void DrawEquippedSkill(DD_SURFACE* lpTarget, const cChara& unit, int x, int y)
{
    const cAcqSkill* lpEntry = EquippedEntry(unit);
    // A main skill alone is not enough: its list must also offer the equip command, the same
    // condition that shows the markers in DrawSkillWindow.
    if (!lpEntry || !CanEquipFromList(lpEntry->m_nSkillList))
        return;
    DrawMark(lpTarget, x + STATUS_RIGHT, y + 144, MARK_EQUIP_X, MARK_EQUIP_Y);
    cSkillEntry(*lpEntry).DrawSkillIcon(lpTarget, x + 240, y + 144, lpEntry->m_nSkillList, SKILL_USE_BATTLE_SKILL, 1);
    const cSkill* lpSkill = cSkillEntry(*lpEntry).GetSkill();
    // From here on only the power figure is at stake; the mark and icon are already drawn and stay
    // for skills without one.
    if (!lpSkill || lpSkill->m_bNoParamEffect)
        return;
    int nPower = 0;
    // The figure adds the skill's effect value to the current attack or magic, with no target
    // involved: attack 12 and effect 5 show 17. Other kinds show no number.
    if (lpSkill->m_nKind == SKILL_KIND_PHYSICAL)
        nPower = unit.m_Param[PARAM_ATTACK].m_nCurrent + lpSkill->m_nEffectValue;
    else if (lpSkill->m_nKind == SKILL_KIND_MAGIC)
        nPower = unit.m_Param[PARAM_MAGIC].m_nCurrent + lpSkill->m_nEffectValue;
    else
        return;
    Fonts[FONT_TEXT].DrawF(lpTarget, x + 464, y + 144, "%s%d", System.m_vecWord.At(WORD_POWER).c_str(), nPower);
}

} // namespace

void DrawStatusWindow(DD_SURFACE* lpTarget, const cChara& unit, int x, int y, int bDetail)
{
    // Class 0 draws nothing at all, whereas DrawSkillWindow still draws its frame for such a unit.
    if (unit.m_nClass == 0)
        return;
    Font& font = Fonts[FONT_TEXT];
    // The window has to be first, as the parts below are drawn over it.
    font.DrawWindow(lpTarget, x, y, STATUS_WIDTH, STATUS_HEIGHT);
    // Raised by 4, the 48-pixel portrait ends at y + 44, just above the name at y + 48.
    DrawPortrait(lpTarget, unit, x, y - 4, 0, 0);
    font.DrawF(lpTarget, x + 2, y + 48, "%s\n%s", unit.m_szName.c_str(), ClassTable.At(unit.m_nClass).m_szName.c_str());
    DrawLeftColumn(lpTarget, unit, x, y);
    DrawParameterColumn(lpTarget, unit, x, y, bDetail);
    DrawSenses(lpTarget, unit, x, y);
    DrawEquippedSkill(lpTarget, unit, x, y);
    // The description window grows by one row per text line and begins 8 pixels below the
    // 160-pixel status window.
    if (!unit.m_szText.empty())
        font.DrawWindowF(lpTarget, x - 2, y + 168, STATUS_WIDTH + 2, ROW * CountLines(unit.m_szText), "%s",
                         unit.m_szText.c_str());
}

// ---------------------------------------------------------------------------
// Skill windows
// ---------------------------------------------------------------------------

namespace {

// Without a slot, a learned skill the unit cannot pay for now is greyed.
bool CannotPay(const cChara& unit, const cAcqSkill& entry)
{
    const cSkill* lpSkill = cSkillEntry(entry).GetSkill();
    // An entry whose skill is not found is never greyed for cost.
    if (!lpSkill)
        return false;
    // Resource type 1 is paid in uses counted on the entry, unless the skill is unlimited;
    // everything else is paid in SP. Having exactly the SP needed is enough.
    if (lpSkill->m_nResourceType == 1)
        return !lpSkill->m_bUnlimited && entry.m_nUses <= 0;
    return unit.m_Param[PARAM_SP].m_nCurrent < lpSkill->m_nSP;
}

// An empty slot of the preparation shows what it accepts.
void DrawEmptySlot(DD_SURFACE* lpTarget, const cChara& unit, int x, int y, int nList, const cSlot& slot)
{
    const cSkillList& list = SkillListTable.At(nList);
    // Such a slot shows its one fixed symbol, without any sense number.
    if (!slot.m_bShowAllSymbol) {
        DrawSkillIconCell(lpTarget, x, y, slot.m_nEmptySymbol);
        return;
    }
    // The lambda holds x by reference and advances it, so repeated calls set the symbols side by
    // side.
    auto draw = [&](int nCateg) {
        DrawSkillIconCell(lpTarget, x, y, list.m_vecCateg.At(nCateg).m_nSymbol);
        if (list.m_bSenseOnSymbol)
            DrawSenseNumber(lpTarget, x, y, SenseOf(unit, nList, nCateg));
        x += ROW;
    };
    // A slot open to any category lists those the unit can take into it. Otherwise each condition
    // gives one symbol, with no check against the unit.
    if (slot.m_bAnyCateg) {
        for (size_t j = 0; j < list.m_vecCateg.size(); ++j)
            if (unit.CanTakeSkill(nList, slot, static_cast<int>(j), 1))
                draw(static_cast<int>(j));
    } else {
        for (const cAcqCond& cond : slot.m_vecAcqCond)
            draw(cond.m_nCateg);
    }
}

} // namespace

void DrawSkillWindow(DD_SURFACE* lpTarget, const cChara& unit, int x, int y, int nList, int nFirst, int nRows,
                     int bDimmed, const cSlot* lpSlot, int bReserve)
{
    Font& font = Fonts[FONT_TEXT];
    // The extra row is the title: 5 rows make a window 96 pixels high. The line below sits on the
    // title row's last pixel line.
    font.DrawWindow(lpTarget, x, y, SKILL_WINDOW_WIDTH, (nRows + 1) * ROW);
    DDFillRect(lpTarget, x, y + 15, SKILL_WINDOW_WIDTH, 1, TITLE_LINE_COLOUR);
    // An empty place keeps the frame and title line, so the screen's layout holds without a unit.
    if (unit.m_nClass == 0)
        return;
    const cSkillList& list = SkillListTable.At(nList);
    if (bReserve)
        font.DrawF(lpTarget, x, y, "%s>%s", list.m_szName.c_str(), System.m_vecWord.At(WORD_RESERVE).c_str());
    else if (list.m_bShowSP)
        font.DrawF(lpTarget, x, y, "%s %s %d", list.m_szName.c_str(), ParamInfo(PARAM_SP).m_szName.c_str(),
                   unit.m_Param[PARAM_SP].m_nCurrent);
    else
        font.DrawF(lpTarget, x, y, "%s", list.m_szName.c_str());

    // When the list can be equipped from, every row moves right by 16 pixels, marked or not, so
    // the entries stay aligned.
    const bool bMarkers = !bReserve && CanEquipFromList(nList);
    const int nRowX = x + 16 + (bMarkers ? 16 : 0);
    const ACQSKILL_TABLE& table = bReserve ? unit.m_vecReserve : unit.m_vecAcqSkill;
    // A unit without data for this list still gets the title drawn above, only no rows.
    if (IsIndexPastEnd(nList, table.size()))
        return;
    const VECTOR_CLASS<cAcqSkill>& entries = table[static_cast<size_t>(nList)];
    const bool bShowSlots = !bReserve && list.m_nSlotType == 0 && SceneManager.m_nCurrentType == SCENE_READY;
    // nFirst is the scroll position and i the row in the window: with nFirst 4, entry 4 is on the
    // first row below the title. As the position follows i, an empty entry leaves its row blank
    // instead of pulling the next one up.
    for (int i = 0; i < nRows && nFirst + i < static_cast<int>(entries.size()); ++i) {
        const cAcqSkill& entry = entries[static_cast<size_t>(nFirst + i)];
        const int nRowY = y + ROW * (i + 1);
        if (bMarkers && entry.m_bEquip)
            DrawMark(lpTarget, x + 16, nRowY, MARK_EQUIP_X, MARK_EQUIP_Y);
        if (entry.m_nSkill == 0) {
            if (bShowSlots)
                DrawEmptySlot(lpTarget, unit, nRowX, nRowY, nList, entry.m_Slot);
            continue;
        }
        // The dimming is a use context: 1 greys every row, a command's
        // context greys the skills that command cannot use.
        bool bGrey = false;
        // A given slot replaces the cost check: only whether the skill fits matters then. Reserve
        // entries without a slot get neither check.
        if (lpSlot)
            bGrey = !unit.CanLearnSkill(nList, *lpSlot, entry.m_nSkill, 0, bReserve ? 0 : !list.m_bSameKind);
        else if (!bReserve)
            bGrey = CannotPay(unit, entry);
        // A row greyed by the checks above overrides the use context; otherwise bDimmed goes
        // through and can still grey it.
        cSkillEntry(entry).DrawSkillIcon(lpTarget, nRowX, nRowY, nList, bGrey ? SKILL_USE_ALWAYS_GREY : bDimmed, 1);
    }
}

// The learned view without a slot, so rows are also greyed when the unit cannot pay for them.
void DrawSkillWindow_Plain(DD_SURFACE* lpTarget, const cChara& unit, int x, int y, int nList, int nFirst, int nRows,
                           int bDimmed)
{
    DrawSkillWindow(lpTarget, unit, x, y, nList, nFirst, nRows, bDimmed, nullptr, 0);
}

// The reserve view without a slot; only bDimmed can grey its rows.
void DrawSkillWindow_Header(DD_SURFACE* lpTarget, const cChara& unit, int x, int y, int nList, int nFirst,
                            int nRows, int bDimmed)
{
    DrawSkillWindow(lpTarget, unit, x, y, nList, nFirst, nRows, bDimmed, nullptr, 1);
}

// The reserve view measured against one slot: entries that could not be learned into it are grey.
void DrawSkillWindow_Cursor(DD_SURFACE* lpTarget, const cChara& unit, int x, int y, int nList, int nFirst,
                            int nRows, int bDimmed, const cSlot& slot)
{
    DrawSkillWindow(lpTarget, unit, x, y, nList, nFirst, nRows, bDimmed, &slot, 1);
}
