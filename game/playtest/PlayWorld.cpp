// Play-test helpers: a small in-memory project, the recording stand-in with fonts, text read back from its glyphs, and scenes driven frame by frame with scripted keys.
#include "game/playtest/PlayWorld.h"

#include <cstdlib>
#include <map>

#include "game/core/CharaTexture.h"
#include "game/core/Font.h"
#include "game/core/Input.h"
#include "game/core/Sound.h"
#include "game/ddstub/DDStub.h"
#include "game/ddstub/FontStub.h"
#include "model/Class.h"
#include "model/UnitRules.h"

namespace {

// Give fills these three slots per list from the front, so a fourth skill in one list makes the
// test fail.
constexpr int SLOTS_PER_LIST = 3;
constexpr int RESERVE_PER_LIST = 2;
// Above the largest m_nNeedSense that MakeSkill hands out, which is 2 because the need is the
// skill number modulo 3.
constexpr int UNIT_SENSE = 3;

// Indexed by skill number, not by kind: number 0 is the empty entry, so kind k has its name at k +
// 1.
const char* const SwordNames[PlayWorld::KIND_SKILLS + 1] = {
    "", "斬撃", "魔法剣", "応急手当", "受け流し", "疾風", "鼓舞", "地形把握", "鉄の剣", "魔法の短剣", "革の鎧",
};
const char* const MagicNames[PlayWorld::KIND_SKILLS + 1] = {
    "", "打撃", "火炎", "治癒", "障壁", "加速", "祝福", "地脈", "杖術", "魔導書", "ローブ",
};

// Derives each field from the skill number, so a test can work out expected values by hand. Sword
// skill 3, for example, gets kind 2, category 1, sense need 0, effect value 13, hit rate 83, price
// 300 and SP 3.
cSkill MakeSkill(int nList, int nNo)
{
    cSkill skill;
    skill.m_nNo = nNo;
    // Number 0 stands for "no skill": it keeps the defaults of cSkill apart from its number, and
    // Give treats a slot holding 0 as free.
    if (nNo == 0)
        return skill;
    skill.m_szName = (nList == PlayWorld::LIST_SWORD ? SwordNames : MagicNames)[nNo];
    skill.m_szText = skill.m_szName + "の説明";
    skill.m_nKind = nNo - 1;
    skill.m_nCateg = nNo % 2;
    skill.m_nNeedSense = nNo % 3;
    skill.m_nEffectValue = 10 + nNo;
    skill.m_nHitRate = 80 + nNo;
    skill.m_nCritical = nNo;
    skill.m_nPrice = 100 * nNo;
    skill.m_nStockMax = 9;
    skill.m_bMapSkill = 1;
    skill.m_bMapStock = 1;
    skill.m_bBattleSkill = 1;
    skill.m_bBattleQuick = nNo % 2;
    skill.m_bBattleStock = 1;
    skill.m_nTarget = skill.m_nKind == SKILL_KIND_RECOVERY ? 0 : 1;
    // The two lists differ in how a use is paid: sword skills cost SP equal to their number, magic
    // skills carry a limit of 5 uses, which Give copies into the unit's slot.
    if (nList == PlayWorld::LIST_SWORD) {
        skill.m_nResourceType = 0;
        skill.m_nSP = nNo;
        skill.m_bVanishFromStock = 0;
    } else {
        skill.m_nResourceType = 1;
        skill.m_nUseLimit = 5;
        // Only magic skill 5, which is kind 4, is marked unlimited; it still has the use limit of
        // 5 set above.
        skill.m_bUnlimited = nNo == 5;
        skill.m_bVanishFromStock = 1;
    }
    if (IsPassiveKind(skill.m_nKind))
        skill.m_anSubEffectA[PARAM_DEFENCE] = 2;
    return skill;
}

cSkillList MakeList(int nList)
{
    cSkillList list;
    list.m_nNo = nList;
    list.m_szName = nList == PlayWorld::LIST_SWORD ? "剣技" : "魔法";
    list.m_szWord = nList == PlayWorld::LIST_SWORD ? "剣" : "魔";
    list.m_nSlotType = 0;
    list.m_bShowSP = nList == PlayWorld::LIST_SWORD;
    list.m_bSenseInStatus = 1;
    list.m_bSenseOnSymbol = nList == PlayWorld::LIST_MAGIC;
    list.m_bRestoreUses = nList == PlayWorld::LIST_MAGIC;
    // Two categories are needed because MakeSkill assigns category nNo % 2.
    list.m_vecCateg.resize(2);
    list.m_vecCateg[0].m_szName = "壱";
    // Symbols do not overlap between lists: list 0 takes 1 and 2, list 1 takes 3 and 4.
    list.m_vecCateg[0].m_nSymbol = 1 + 2 * nList;
    list.m_vecCateg[1].m_szName = "弐";
    list.m_vecCateg[1].m_nSymbol = 2 + 2 * nList;
    list.m_vecScene.assign(SKILL_SCENE_NUM, 1);
    list.m_nTradeVal = 0;
    // Starts from an empty vector so that a skill's index equals its number, which SkillAt relies
    // on.
    list.m_vecSkill.clear();
    for (int k = 0; k <= PlayWorld::KIND_SKILLS; ++k)
        list.m_vecSkill.push_back(MakeSkill(nList, k));
    return list;
}

cLand MakeLand(const char* szName, int nCost, int bNoMove, const char* szText)
{
    cLand land;
    land.m_szName = szName;
    land.m_nMoveCost = nCost;
    land.m_bNoMove = bNoMove;
    land.m_szText = szText;
    return land;
}

cClass MakeClass(const char* szName, int nGraphic, int nMove, int bFly, int nAttackList, int nAttackSkill)
{
    cClass cls;
    cls.m_szName = szName;
    cls.m_nGraphic = nGraphic;
    cls.m_nMove = nMove;
    cls.m_bFly = bFly;
    cls.m_nLvCap = 20;
    cls.m_nAttackSkillList = nAttackList;
    cls.m_nAttackSkill = nAttackSkill;
    // The first two parameters start at 30 and 20, the rest at 10; final values are three times as
    // large, so 90, 60 and 30.
    for (int k = 0; k < cClass::PARAM_NUM; ++k) {
        cls.m_anInitParam[k] = k < 2 ? 30 - 10 * k : 10;
        cls.m_anFinalParam[k] = 3 * cls.m_anInitParam[k];
    }
    return cls;
}

// Fills the global tables in order of dependence: units are shaped from their class and from the
// number of skill lists, so both of those tables must be complete before MakeAlly or MakeEnemy is
// called.
void BuildProject()
{
    System.SetDefaults();
    for (int k = 0; k < cChara::PARAM_NUM; ++k)
        System.m_vecParamInfo.At(k).m_nMax = 999;
    System.m_nBattleMode = 0;
    System.m_nSkillSellRate = 50;
    System.m_bTwoSkillLists = 1;

    // A terrain's position in this table is the value stored in a stage cell, so the order must
    // agree with the LAND_ constants used below.
    LandTable.clear();
    LandTable.push_back(MakeLand("平地", 1, 0, ""));
    LandTable.push_back(MakeLand("森", 2, 0, "木々が茂る森"));
    LandTable.push_back(MakeLand("岩山", 1, 1, "通れない岩山"));
    LandTable.push_back(MakeLand("浅瀬", 3, 0, ""));

    SkillListTable.clear();
    SkillListTable.push_back(MakeList(PlayWorld::LIST_SWORD));
    SkillListTable.push_back(MakeList(PlayWorld::LIST_MAGIC));

    ClassTable.clear();
    // Occupies index 0, so the usable classes start at 1; reordering these lines would break the
    // CLASS_ constants.
    ClassTable.push_back(MakeClass("なし", 0, 0, 0, 0, 0));
    ClassTable.push_back(MakeClass("剣士", 1, 5, 0, PlayWorld::LIST_SWORD, PlayWorld::SkillOfKind(SKILL_KIND_PHYSICAL)));
    ClassTable.push_back(MakeClass("魔術師", 22, 4, 0, PlayWorld::LIST_MAGIC, PlayWorld::SkillOfKind(SKILL_KIND_MAGIC)));
    ClassTable.push_back(MakeClass("飛竜", 43, 6, 1, PlayWorld::LIST_SWORD, PlayWorld::SkillOfKind(SKILL_KIND_PHYSICAL)));
    for (cClass& cls : ClassTable)
        cls.FixReferences();

    Database.m_vecPtVal.clear();
    Database.m_vecPtVal.resize(2);
    Database.m_vecPtVal[0].m_szName = "所持金";
    Database.m_vecPtVal[0].m_szUnit = "G";
    Database.m_vecPtVal[1].m_szName = "名声";
    Database.m_vecPtVal[1].m_szUnit = "pt";
    Database.m_vecCompatiType.clear();
    Database.m_vecCompatiType.resize(4);

    FriendTable.clear();
    FriendTable.push_back(PlayWorld::MakeAlly(PlayWorld::CLASS_FIGHTER, "アレン"));
    FriendTable.push_back(PlayWorld::MakeAlly(PlayWorld::CLASS_MAGE, "リナ"));
    EnemyTable.clear();
    EnemyTable.push_back(PlayWorld::MakeEnemy(PlayWorld::CLASS_FIGHTER, "ゴブリン"));
    EnemyTable.push_back(PlayWorld::MakeEnemy(PlayWorld::CLASS_FLYER, "ドラゴン"));

    ResetStage(Stage);
    Stage.m_szName = "試練の野";
    Stage.Resize(8, 6);
    Stage.ClearLayer();
    // Written after the layer has been cleared; these three cells are the only ones set to another
    // terrain than the cleared one.
    Stage.Chip(3, 2) = PlayWorld::LAND_FOREST;
    Stage.Chip(4, 2) = PlayWorld::LAND_ROCK;
    Stage.Chip(5, 3) = PlayWorld::LAND_SHALLOWS;
}

// The images of the fixed table the windows draw from, with their sizes.
struct STUB_IMAGE
{
    // Index into FixedSurfaces.
    int nSurface;
    // Serves both to register the image with the stub and to load it, so the two strings must be
    // the same.
    const char* szName;
    int nWidth;
    int nHeight;
};
// The map character image is listed twice because two separate surfaces are loaded from it.
const STUB_IMAGE StubImages[] = {
    {SD_SYMBOL, "image\\Symbol.*", 512, 256},   {SD_ACCESSORY, "image\\Accessory.*", 256, 256},
    {SD_MAPCHARA, "image\\MapChara.*", 512, 640}, {SD_MAPCHARA_DONE, "image\\MapChara.*", 512, 640},
    {SD_NUMBER_B, "image\\Number_b.*", 80, 8},
};

// Builds the surfaces and fonts on the stub. A failing ASSERT leaves only this helper, but
// googletest then skips the test body and still runs TearDown, so TearDownScreen may meet a
// half-built screen.
void SetUpScreen()
{
    DDStubReset();
    FontStubClear();
    ASSERT_TRUE(DDInit(nullptr, 640, 480, 32, 1, 0, FixedSurfaces, ImagePathTable, FIXED_SURFACE_COUNT));
    ASSERT_TRUE(DDCreateSurface(&FixedSurfaces[SD_WINDOW], 640, 480, 1, DTMEMORYTYPE_VIDEO_RT, 0, 0));
    for (const STUB_IMAGE& image : StubImages) {
        // The stub has to know the image and its size before the load that follows.
        DDStubAddImage(image.szName, image.nWidth, image.nHeight);
        // This call reports success as 0, unlike the other creation calls here, which are checked
        // for a true result.
        ASSERT_EQ(DDCreateSurfaceFromFile(&FixedSurfaces[image.nSurface], image.szName, 1, DTMEMORYTYPE_VIDEO_RT, 0,
                                          0, 0, 0, 0),
                  0);
    }
    // Two 48 by 48 surfaces per class, so 8 for the four classes. The size comes from ClassTable,
    // which is why BuildProject has to run first.
    ClassCharaTextures.assign(2 * ClassTable.size(), DD_SURFACE{});
    for (DD_SURFACE& sd : ClassCharaTextures)
        ASSERT_TRUE(DDCreateSurface(&sd, 48, 48, 1, DTMEMORYTYPE_VIDEO_RT, 0, 0));
    ASSERT_TRUE(CreateFonts(Fonts, InitFontDescriptors, FONT_COUNT));
    // Drops whatever the set-up itself recorded, so a test begins with no calls and no glyphs.
    PlayWorld::ClearDrawn();
}

// Fonts and surfaces are released while the stub still holds its state, and the stub is reset only
// afterwards.
void TearDownScreen()
{
    ReleaseFonts(Fonts, FONT_COUNT);
    DDReleaseSurfaces(ClassCharaTextures);
    ClassCharaTextures.clear();
    DDStubReset();
    DDStubForgetImages();
    FontStubClear();
}

// Shared by RecordSound and every SoundRecorder, because the player is a plain function pointer
// and cannot carry an object. Two recorders alive at once would therefore write to one list.
std::vector<std::pair<int, int>>& RecordedSounds()
{
    static std::vector<std::pair<int, int>> plays;
    return plays;
}

void RecordSound(int nSound, int bDirect)
{
    RecordedSounds().push_back({nSound, bDirect});
}

} // namespace

// Snapshot of the globals a test replaces. The member initialisers copy them at the moment of
// construction, so it must be created before BuildProject overwrites them. A further global
// changed by BuildProject needs a member here and a line in TearDown.
struct PlayWorld::SAVED
{
    cSystem system;
    VECTOR_CLASS<cLand> lands = LandTable;
    VECTOR_CLASS<cSkillList> lists = SkillListTable;
    VECTOR_CLASS<cClass> classes = ClassTable;
    VECTOR_CLASS<cFriend> allies = FriendTable;
    VECTOR_CLASS<cEnemy> enemies = EnemyTable;
    VECTOR_CLASS<cPtVal> partyVals = Database.m_vecPtVal;
    VECTOR_CLASS<cCompatiType> compatiTypes = Database.m_vecCompatiType;
    cStage stage = Stage;
    int32_t nCurrentScene = SceneManager.m_nCurrentType;
    SAVED() { system.CopyFrom(System); }
};

void PlayWorld::SetUp()
{
    // Taken before anything else changes, since TearDown puts back exactly what is captured here.
    m_lpSaved = new SAVED;
    // A fixed seed makes rand() give the same sequence in each test, whatever ran before.
    std::srand(1);
    InputDevices().At(0) = cInputDevice();
    SetUnitRules(nullptr, nullptr);
    BuildProject();
    // Comes after BuildProject because the class textures are counted from ClassTable.
    SetUpScreen();
}

// Mirrors SetUp: the screen goes first, then input and unit rules are reset, and the saved tables
// are copied back. The snapshot is deleted only after the last copy. References a test took into
// the tables must not be used after this.
void PlayWorld::TearDown()
{
    TearDownScreen();
    InputDevices().At(0) = cInputDevice();
    SetUnitRules(nullptr, nullptr);
    System.CopyFrom(m_lpSaved->system);
    LandTable = m_lpSaved->lands;
    SkillListTable = m_lpSaved->lists;
    ClassTable = m_lpSaved->classes;
    FriendTable = m_lpSaved->allies;
    EnemyTable = m_lpSaved->enemies;
    Database.m_vecPtVal = m_lpSaved->partyVals;
    Database.m_vecCompatiType = m_lpSaved->compatiTypes;
    Stage = m_lpSaved->stage;
    SceneManager.m_nCurrentType = m_lpSaved->nCurrentScene;
    delete m_lpSaved;
    m_lpSaved = nullptr;
}

// Returns the table's own entry, so a test can alter a skill in place; the change lasts until
// TearDown restores the lists.
cSkill& PlayWorld::SkillAt(int nList, int nSkill)
{
    return SkillListTable.At(nList).m_vecSkill.At(nSkill);
}

cSkillList& PlayWorld::ListAt(int nList)
{
    return SkillListTable.At(nList);
}

namespace {

// Turns a blank unit into a level 1 member of the class. Value and current value both come from
// the class's initial parameters, so the unit starts undamaged.
void ShapeUnit(cChara& unit, int nClass, const char* szName, int nSide)
{
    unit.m_szName = szName;
    unit.m_nClass = nClass;
    unit.m_nSide = nSide;
    unit.m_nLevel = 1;
    unit.m_nLvCap = 20;
    const cClass& cls = ClassTable.At(nClass);
    for (int k = 0; k < cChara::PARAM_NUM; ++k) {
        unit.m_Param[k].m_nNo = k;
        unit.m_Param[k].m_nValue = cls.m_anInitParam[k];
        unit.m_Param[k].m_nCurrent = cls.m_anInitParam[k];
    }
    const size_t nLists = SkillListTable.size();
    unit.m_vecAcqSkill.assign(nLists, VECTOR_CLASS<cAcqSkill>(SLOTS_PER_LIST));
    // Side 0 gets two reserve entries per list. Other sides still get one row per list, only
    // empty, so indexing by list number stays valid for them.
    unit.m_vecReserve.assign(nLists, VECTOR_CLASS<cAcqSkill>(nSide == 0 ? RESERVE_PER_LIST : 0));
    for (size_t i = 0; i < nLists; ++i) {
        for (cAcqSkill& entry : unit.m_vecAcqSkill[i])
            entry.m_nSkillList = static_cast<int32_t>(i);
        for (cAcqSkill& entry : unit.m_vecReserve[i])
            entry.m_nSkillList = static_cast<int32_t>(i);
    }
    // Sizes the table to the lists and their categories; the loop below only fills cells that
    // already exist, so it has to come second.
    FitSenseTable(unit.m_vecSense);
    for (auto& row : unit.m_vecSense)
        for (int32_t& n : row)
            n = UNIT_SENSE;
}

} // namespace

// The unit is returned by value and is not entered in FriendTable; the caller does that.
// ClassTable and SkillListTable must already be filled.
cFriend PlayWorld::MakeAlly(int nClass, const char* szName)
{
    cFriend unit;
    ShapeUnit(unit, nClass, szName, 0);
    return unit;
}

cEnemy PlayWorld::MakeEnemy(int nClass, const char* szName)
{
    cEnemy unit;
    unit.m_vecBattleAI.clear();
    ShapeUnit(unit, nClass, szName, 1);
    return unit;
}

// Puts the skill into the first free slot of the list and returns that slot's index: on a fresh
// unit, three calls for one list return 0, 1 and 2.
int PlayWorld::Give(cChara& unit, int nList, int nSkill)
{
    VECTOR_CLASS<cAcqSkill>& entries = unit.m_vecAcqSkill.At(nList);
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].m_nSkill != 0)
            continue;
        entries[i].m_nSkillList = nList;
        entries[i].m_nSkill = nSkill;
        // Copied at this moment, so changing the skill's limit later does not alter the uses
        // already given.
        entries[i].m_nUses = SkillAt(nList, nSkill).m_nUseLimit;
        return static_cast<int>(i);
    }
    // Marks the test as failed but lets it run on. The 0 returned is also a real slot index, so
    // callers cannot tell the failure from the result.
    ADD_FAILURE() << "no empty slot in list " << nList;
    return 0;
}

int PlayWorld::MainMarks(const cChara& unit)
{
    int nMarks = 0;
    for (const ACQSKILL_TABLE* lpTable : {&unit.m_vecAcqSkill, &unit.m_vecReserve})
        for (const auto& entries : *lpTable)
            for (const cAcqSkill& entry : entries)
                nMarks += entry.m_bEquip != 0;
    return nMarks;
}

DD_SURFACE* PlayWorld::Screen()
{
    return DDGetBackBuffer();
}

// Rebuilds text from glyph positions on a grid whose corner is x, y. With nCells of 0 or less a
// row has no right limit; with nLines of 0 or less reading goes on until the first empty row.
std::string PlayWorld::TextAt(int nFont, int x, int y, int nCells, int nLines)
{
    const Font& font = Fonts[nFont];
    // The fallback to 16 also keeps the division below from dividing by zero.
    const int nPitchX = font.m_nPitchX > 0 ? font.m_nPitchX : 16;
    const int nPitchY = font.m_nPitchY > 0 ? font.m_nPitchY : 16;
    std::string strText;
    for (int nRow = 0; nLines <= 0 || nRow < nLines; ++nRow) {
        // Keyed by cell, so when two glyphs fall into one cell the one drawn later wins.
        std::map<int, std::string> cells;
        for (const FONT_STUB_GLYPH& g : FontStubGlyphs()) {
            const int dx = g.x - x;
            const int dy = g.y - (y + nRow * nPitchY);
            // A character sits up to two pixels off its cell's corner.
            if (g.nFontId != font.m_nId || dx < -2 || dy < -2 || dy >= 2)
                continue;
            // The added 2 matches the tolerance above: with a pitch of 16, offsets -2 to 13 belong
            // to cell 0 and 14 is already cell 1.
            const int nCell = (dx + 2) / nPitchX;
            if (nCells <= 0 || nCell < nCells)
                cells[nCell] = g.strChar;
        }
        if (cells.empty() && nLines <= 0)
            break;
        // With a fixed line count an empty row still yields its line break, so later rows keep
        // their place in the result.
        if (cells.empty()) {
            strText += nRow ? "\n" : "";
            continue;
        }
        std::string strLine;
        // Runs to the rightmost filled cell and puts a space in each gap: glyphs in cells 0 and 3
        // come out with two spaces between them.
        for (int c = 0; c <= cells.rbegin()->first; ++c)
            strLine += cells.count(c) ? cells[c] : " ";
        strText += (nRow ? "\n" : "") + strLine;
    }
    return strText;
}

// Lists all text of one font as "x,y:text", in drawing order rather than by screen position, so
// text drawn twice appears twice.
std::vector<std::string> PlayWorld::TextLines(int nFont)
{
    // Glyphs of one Draw call come in order along a line; a glyph that does
    // not continue the previous one to the right starts a new line.
    std::vector<std::string> lines;
    const Font& font = Fonts[nFont];
    const int nPitchX = font.m_nPitchX > 0 ? font.m_nPitchX : 16;
    int nLastX = 0;
    int nLastY = 0;
    int nStartX = 0;
    std::string strLine;
    // Emits the collected line with its first x and its y. An empty line is skipped, which makes
    // the call before the very first glyph harmless.
    auto flush = [&]() {
        if (!strLine.empty())
            lines.push_back(std::to_string(nStartX) + "," + std::to_string(nLastY) + ":" + strLine);
        strLine.clear();
    };
    for (const FONT_STUB_GLYPH& g : FontStubGlyphs()) {
        if (g.nFontId != font.m_nId)
            continue;
        if (strLine.empty() || g.y != nLastY || g.x <= nLastX) {
            flush();
            nStartX = g.x;
        } else {
            // Fills skipped cells with spaces: at pitch 16, a line starting at 100 whose next
            // glyph after 100 is at 148 gets two.
            for (int c = (nLastX - nStartX) / nPitchX + 1; c < (g.x - nStartX) / nPitchX; ++c)
                strLine += " ";
        }
        strLine += g.strChar;
        nLastX = g.x;
        nLastY = g.y;
    }
    flush();
    return lines;
}

// Finds a window by the exact corner it was drawn at and returns x plus width, the first column
// past its right edge. If it was drawn several times the last call counts; -1 means none matched.
int PlayWorld::WindowRightAt(int x, int y)
{
    int nRight = -1;
    for (const DD_STUB_CALL& call : DDStubCallsNamed("DDBltStretch"))
        if (call.lpSrc == Fonts[FONT_TEXT].m_lpWindow && call.vArgs.at(0) == x && call.vArgs.at(1) == y)
            nRight = static_cast<int>(call.vArgs.at(0) + call.vArgs.at(2));
    return nRight;
}

std::vector<int> PlayWorld::GlyphRights(const char* szChar, int nFromX)
{
    std::vector<int> rights;
    for (const FONT_STUB_GLYPH& g : FontStubGlyphs()) {
        if (g.strChar != szChar || g.x < nFromX)
            continue;
        int w = 0;
        int h = 0;
        // Measured at the text font's height for every match, whichever font drew the glyph, so
        // the result is meant for characters of FONT_TEXT.
        FontStubGlyphBox(Fonts[FONT_TEXT].m_nCharHeight, g.strChar.c_str(), w, h);
        rights.push_back(g.x + w);
    }
    return rights;
}

std::vector<std::string> PlayWorld::CallsNamed(const char* szName)
{
    std::vector<std::string> out;
    for (const DD_STUB_CALL& call : DDStubCallsNamed(szName))
        out.push_back(call.Describe());
    return out;
}

// Empties both records together, so that later reads of calls and of text cover the same stretch
// of drawing.
void PlayWorld::ClearDrawn()
{
    DDStubClearCalls();
    FontStubClear();
}

// Sets the keys, runs the scene once, then notes its state, so entry i is the state after frame i.
// The device keeps the last frame's keys when this returns.
std::vector<int> RunSceneFrames(cScene& scene, const std::vector<SCRIPT_FRAME>& script, int nFrames)
{
    std::vector<int> states;
    cInputDevice& device = InputDevices().At(0);
    for (int i = 0; i < nFrames; ++i) {
        // Past the end of the script a default frame is used; a script longer than nFrames is cut
        // off.
        const SCRIPT_FRAME frame = static_cast<size_t>(i) < script.size() ? script[static_cast<size_t>(i)] : SCRIPT_FRAME{};
        device.m_wDir = frame.wDir;
        device.m_wButton = frame.wButton;
        scene.Run();
        states.push_back(scene.m_nState);
    }
    return states;
}

// Each button gets one frame down and one frame with nothing held, so the same button twice in a
// row reads as two presses. Two buttons make four frames.
std::vector<SCRIPT_FRAME> PressButtons(std::initializer_list<uint16_t> buttons)
{
    std::vector<SCRIPT_FRAME> script;
    for (uint16_t w : buttons) {
        script.push_back({0, w});
        script.push_back({0, 0});
    }
    return script;
}

// Empties the shared record before hooking in, so plays from an earlier recorder are not counted.
SoundRecorder::SoundRecorder()
{
    RecordedSounds().clear();
    SetSoundEffectPlayer(&RecordSound);
}

// Unhooks the callback but leaves the record as it is until the next recorder clears it.
SoundRecorder::~SoundRecorder()
{
    SetSoundEffectPlayer(nullptr);
}

// Refers to the shared record itself, so it grows with further sounds and is emptied by the next
// recorder; copy it to keep it.
const std::vector<std::pair<int, int>>& SoundRecorder::Plays() const
{
    return RecordedSounds();
}

std::vector<int> SoundRecorder::Numbers() const
{
    std::vector<int> out;
    for (const auto& play : RecordedSounds())
        out.push_back(play.first);
    return out;
}
