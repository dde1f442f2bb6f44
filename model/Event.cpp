// Events, pages, actions and action palette entries: field lists, defaults, upgrades of older actions and the fix-ups.
#include "model/Event.h"

#include "foundation/DataFile.h"
#include "foundation/TextUtil.h"
#include "model/Chara.h"
#include "model/Database.h"
#include "model/Land.h"
#include "model/MoveAI.h"
#include "model/Skill.h"

// Holds events, their pages and actions, and keeps the indexes they store within the tables they
// point into. Pages and actions run their fix-ups after reading and again before writing. An
// action from an older file first passes through Upgrade, which renumbers its kind and makes room
// for newer parameters; only then is it cut to its kind's lengths and checked. Checks on map cells
// and groups need a stage: a registered function supplies the map size, and cOutsideStageScope
// switches these checks off for records that belong to no stage.
VECTOR_CLASS<cEvent> EventPltTable;
VECTOR_CLASS<cEventActPlt> EventActPltTable;
cEvent StartEvent;

// Kinds 11, 15, 16, 17 and 19 to 23 are the ones a new game's start event may use.
const EVENTACT_KIND EventActKindTable[EVENTACT_KIND_NUM] = {
    {"", 0, 0, 0},
    {"メッセージ", 26, 1, 0},
    {"ピクチャー", 18, 0, 0},
    {"ウエイト", 1, 0, 0},
    {"マップカーソルの移動", 4, 0, 0},
    {"ワープ", 4, 0, 0},
    {"敵グループの操作", 3, 0, 0},
    {"敵のコピー", 3, 0, 0},
    {"味方の配置", 6, 0, 0},
    {"初期位置の変更", 1, 0, 0},
    {"イベント変数の操作", 2, 0, 0},
    {"コモン変数の操作", 3, 0, 1},
    {"マップチップの変更", 5, 0, 0},
    {"イベントのグラフィックを変更", 1, 0, 0},
    {"効果音の再生", 1, 0, 0},
    {"BGMの変更", 2, 0, 1},
    {"ステータスの操作", 16, 0, 1},
    {"所持金の操作", 1, 0, 1},
    {"スキルの習得", 2, 0, 0},
    {"ストックの操作", 3, 0, 1},
    {"商品の追加", 4, 0, 1},
    {"スキルをランダムに獲得", 5, 0, 1},
    {"仲間屋の変更", 2, 0, 1},
    {"パーティーの変更", 2, 0, 1},
    {"ステージクリア", 0, 0, 0},
    {"ゲームオーバー", 0, 0, 0},
    {"引き返す", 0, 0, 0},
};

namespace {

STAGE_SIZE_SOURCE pfnStageSizeSource = nullptr;
// A depth rather than a flag, so that with nested scopes the checks stay off until the outermost
// one ends.
int nOutsideStageDepth = 0;

int32_t CountOf(size_t nCount)
{
    // Capped before the narrowing, since a larger count could turn negative and upset the
    // clamping.
    return nCount > INT32_MAX ? INT32_MAX : static_cast<int32_t>(nCount);
}

// Clamps a table index into [nLow, last entry]. With fewer than nLow + 1
// entries the top lies below nLow: a value below nLow becomes nLow, any
// other the top.
void ClampIndex(int32_t* lpValue, int32_t nLow, size_t nCount)
{
    // With five entries and nLow 1, 9 becomes 4 and 0 becomes 1. With an empty table and nLow 0,
    // the top is -1, so 3 becomes -1.
    ClampInt(lpValue, nLow, CountOf(nCount) - 1);
}

// Clamps a cell coordinate into the map; a negative one is outside too. A map
// without cells has no inside: the coordinate becomes 0 rather than -1.
void ClampCoord(int32_t* lpValue, int32_t nExtent)
{
    // On a map 20 cells wide, 25 becomes 19 and -3 becomes 0.
    ClampInt(lpValue, 0, nExtent - 1);
    if (*lpValue < 0)
        *lpValue = 0;
}

}  // namespace

// Hands back the previous source so that a caller can restore it afterwards.
STAGE_SIZE_SOURCE SetStageSizeSource(STAGE_SIZE_SOURCE pfnSource)
{
    STAGE_SIZE_SOURCE pfnOld = pfnStageSizeSource;
    pfnStageSizeSource = pfnSource;
    return pfnOld;
}

STAGE_SIZE CurrentStageSize()
{
    // Without a source the map counts as 0 x 0, and ClampCoord then turns every coordinate into 0.
    // A source must therefore be set before actions with coordinates are checked, unless the stage
    // checks are off.
    return pfnStageSizeSource ? pfnStageSizeSource() : STAGE_SIZE{0, 0};
}

cOutsideStageScope::cOutsideStageScope()
{
    ++nOutsideStageDepth;
}

cOutsideStageScope::~cOutsideStageScope()
{
    --nOutsideStageDepth;
}

bool StageChecksOn()
{
    return nOutsideStageDepth == 0;
}

bool IsEventActKind(int32_t nKind)
{
    return nKind >= 0 && nKind < EVENTACT_KIND_NUM;
}

void FixEventSkillRef(int32_t* lpSkillList, int32_t* lpSkill)
{
    // List and skill are replaced as a pair, because a skill index means nothing in a different
    // list.
    if (IsIndexPastEnd(*lpSkillList, SkillListTable.size())) {
        *lpSkillList = 0;
        *lpSkill = 1;
    }
    // Without any skill list no skill index is valid.
    size_t nSkills = SkillListTable.empty() ? 0 : SkillListTable.At(*lpSkillList).m_vecSkill.size();
    // Checked last, against the size of the list settled on above.
    FixIndexRef(lpSkill, nSkills, 1);
}

// ---------------------------------------------------------------------------
// cShopSkill
// ---------------------------------------------------------------------------

cShopSkill::cShopSkill()
{
    Reset();
    m_nSkill = 1;
    // The default pair goes through the same check as a stored one, against the tables as they
    // stand at construction.
    FixEventSkillRef(&m_nSkillList, &m_nSkill);
}

cShopSkill& cShopSkill::operator=(const cShopSkill& other)
{
    CopyFrom(other);
    return *this;
}

int cShopSkill::Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion)
{
    cFieldList<cShopSkill> f(this, nOp, lpOther, lpFile, nVersion);
    // Before version 55 a file holds just the skill number here, without the list index in front
    // of it and the two values behind it.
    if (f.FromVersion(55))
        f.Field(&cShopSkill::m_nSkillList);
    f.Field(&cShopSkill::m_nSkill);
    if (f.FromVersion(55))
        f.Fields(&cShopSkill::m_nValue3, &cShopSkill::m_nValue4);
    return f.Result();
}

// ---------------------------------------------------------------------------
// cEventAct
// ---------------------------------------------------------------------------

cEventAct::cEventAct()
{
    Init();
}

cEventAct& cEventAct::operator=(const cEventAct& other)
{
    CopyFrom(other);
    return *this;
}

int cEventAct::Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion)
{
    cFieldList<cEventAct> f(this, nOp, lpOther, lpFile, nVersion);
    f.Fields(&cEventAct::m_nKind, &cEventAct::m_vecInt, &cEventAct::m_vecText);
    // From version 55 on this list is no longer part of the stored action.
    if (f.BeforeVersion(55))
        f.Field(&cEventAct::m_vecShopSkill);
    return f.Result();
}

void cEventAct::Load(cDataFile* lpFile)
{
    cSerial::Load(lpFile);
    // The upgrade must precede the fit. The stored kind may be an old number that now belongs to
    // another kind, and fitting by it would cut off parameters.
    if (nFileVersion < CURRENT_DATA_VERSION)
        Upgrade(nFileVersion);
    FitValuesToKind();
}

void cEventAct::Save(cDataFile* lpFile)
{
    // The tables may have shrunk since the action was edited. The fit changes the action in memory
    // too, not just what is written.
    FitValuesToKind();
    cSerial::Save(lpFile);
}

void cEventAct::Init()
{
    Reset();
    // The lists are emptied before the fit, so nothing from the earlier kind survives in the
    // resized lists.
    m_vecInt.clear();
    m_vecText.clear();
    m_vecShopSkill.clear();
    FitValuesToKind();
}

void cEventAct::FitValuesToKind()
{
    // A kind without a table entry has nothing the game could run.
    if (!IsEventActKind(m_nKind))
        m_nKind = EACT_NONE;
    // Lengths first: FixKindReferences reads fixed positions such as v.At(4), which exist only
    // once the list has its kind's length.
    ResizeToKind(false);
    FixKindReferences();
}

void cEventAct::ResizeToKind(bool bGrowOnly)
{
    const EVENTACT_KIND& kind = EventActKindTable[IsEventActKind(m_nKind) ? m_nKind : EACT_NONE];
    const size_t nInts = static_cast<size_t>(kind.nIntNum);
    const size_t nTexts = static_cast<size_t>(kind.nTextNum);
    // A message needs 26 integers: a list of 20 grows to 26 in either mode, while a list of 30 is
    // cut to 26 only when bGrowOnly is false.
    if (!bGrowOnly || m_vecInt.size() < nInts)
        m_vecInt.resize(nInts, 0);
    if (!bGrowOnly || m_vecText.size() < nTexts)
        m_vecText.resize(nTexts);
}

void cEventAct::FixKindReferences()
{
    const bool bStage = StageChecksOn();
    // Outside a stage the size is a mere placeholder; each use of it below is guarded by bStage,
    // and so is each use of nGroups.
    const STAGE_SIZE size = bStage ? CurrentStageSize() : STAGE_SIZE{0, 0};
    const size_t nGroups = CountStageGroups();
    VECTOR_CLASS<int32_t>& v = m_vecInt;
    switch (m_nKind) {
    case EACT_PICTURE:
        ClampIndex(&v.At(0), 0, Database.m_vecPicture.size());
        break;
    case EACT_SETMAPCURSOR:
        if (bStage) {
            // Groups, friends and sounds are clamped from 1 up, so a stored 0 becomes 1. Pictures,
            // map-chip lands and music accept 0.
            ClampIndex(&v.At(1), 1, nGroups);
            ClampCoord(&v.At(2), size.nWidth);
            ClampCoord(&v.At(3), size.nHeight);
        }
        break;
    case EACT_WARP:
        if (bStage) {
            ClampCoord(&v.At(1), size.nWidth);
            ClampCoord(&v.At(2), size.nHeight);
        }
        break;
    case EACT_PUTFRIEND:
        // The friend table does not depend on the open stage, so this check runs even when the
        // cell checks are off.
        ClampIndex(&v.At(0), 1, FriendTable.size());
        if (bStage) {
            ClampCoord(&v.At(3), size.nWidth);
            ClampCoord(&v.At(4), size.nHeight);
        }
        break;
    case EACT_CHANGESTARTPOS:
        if (bStage)
            ClampIndex(&v.At(0), 1, nGroups);
        break;
    case EACT_CHANGEMAPCHIP:
        ClampIndex(&v.At(2), 0, LandTable.size());
        ClampIndex(&v.At(3), 0, LandTable.size());
        if (bStage)
            ClampIndex(&v.At(4), 1, nGroups);
        break;
    case EACT_PLAYSOUND:
        ClampIndex(&v.At(0), 1, Database.m_vecSound.size());
        break;
    case EACT_CHANGEBGM:
        // Music 0 is "なし": no music, as a stage's music 0 is.
        ClampIndex(&v.At(1), 0, Database.m_vecBgm.size());
        break;
    case EACT_ACQUIRESKILL:
    case EACT_CREASESTOCK:
    case EACT_ADDSHOPSKILL:
        // These three kinds all keep the skill list at position 0 and the skill at position 1.
        FixEventSkillRef(&v.At(0), &v.At(1));
        break;
    case EACT_GETRANDOMSKILL:
        // An index past the end goes back to list 0 instead of being clamped to the last list.
        FixIndexRef(&v.At(0), SkillListTable.size(), 0);
        break;
    case EACT_CHANGEFRIENDSHOP:
    case EACT_CHANGEPARTY:
        ClampIndex(&v.At(0), 1, FriendTable.size());
        break;
    default:
        break;
    }
}

// Brings an action of a file older than the current version up to date. Kinds
// were inserted into the kind list over time and parameters into the message
// and picture actions; each step sees the kind as the steps before left it.
void cEventAct::Upgrade(int nVersion)
{
    // The positions used below must exist. Nothing is cut here: a kind that
    // moves up may hold more parameters than the kind number it was stored
    // under has now, and the final fit cuts by the kind it ends up with.
    ResizeToKind(true);

    // The second test sees the result of the first: 5 becomes 6 and stays there, while 6 becomes 7
    // and then 8. This leaves 5 and 7 free for the inserted kinds.
    if (nVersion < 25) {
        if (m_nKind >= 5)
            ++m_nKind;
        if (m_nKind >= 7)
            ++m_nKind;
    }
    // Stored at 21, where this value stood at version 57. The later insertions carry it along: to
    // 23 by the step for 59, to 24 by that for 60 and to 25, the last of the 26 places, by that
    // for 62.
    if (nVersion < 57 && m_nKind == EACT_MESSAGE)
        SetInt(21, 100);  // picture magnification
    if (nVersion < 59) {
        if (m_nKind == EACT_MESSAGE) {
            InsertInt(20, 0);
            // The order of the two insertions matters: the old value 20 ends at 22, whereas the
            // reverse order would leave it at 21, between the new ones.
            InsertInt(21, 0);
        } else if (m_nKind == EACT_PICTURE) {
            InsertInt(9, 0);
            // The old value 9 is now at 11. The step for version 62 puts 255 there and moves it on
            // to 12.
            InsertInt(10, 0);
        }
    }
    if (nVersion < 60) {
        if (m_nKind == EACT_MESSAGE)
            InsertInt(9, 0);
        else if (m_nKind == EACT_PICTURE)
            InsertInt(16, 0);
    }
    if (nVersion < 62) {
        if (m_nKind == EACT_MESSAGE)
            InsertInt(23, 255);  // opacity
        else if (m_nKind == EACT_PICTURE)
            InsertInt(11, 255);
    }
    if (nVersion < 67 && m_nKind >= 8)
        ++m_nKind;
    if (nVersion < 71 && m_nKind == EACT_CHANGEBGM)
        m_vecInt.assign(15, 0);
    if (nVersion < 95 && m_nKind >= 8)
        ++m_nKind;
    // The test uses the running number, not the stored one. A kind stored as 19 in version 60 has
    // become 21 by now and ends as 22, while a stored 18 has become 20 and stays.
    if (nVersion < 103 && m_nKind >= 21)
        ++m_nKind;
    // Comes after all renumbering, so the kind has its current number. Values from position 1 on
    // move up by one, which brings the land indexes to 2 and 3, where FixKindReferences checks
    // them.
    if (nVersion < 126 && m_nKind == EACT_CHANGEMAPCHIP)
        InsertInt(1, 0);
}

// Opens position nPos in the fixed-length list (the last value falls off) and
// stores the value there. A list too short for the position is extended.
void cEventAct::InsertInt(int32_t nPos, int32_t nValue)
{
    if (static_cast<size_t>(nPos) >= m_vecInt.size())
        m_vecInt.resize(static_cast<size_t>(nPos) + 1, 0);
    // Shifting comes before the store, which would otherwise overwrite a value still needed.
    // Inserting x at 1 into a, b, c gives a, x, b.
    m_vecInt.ShiftUpFrom(nPos);
    m_vecInt.At(nPos) = nValue;
}

// Unlike InsertInt this overwrites the position and moves nothing; a short list is extended with
// zeros up to it.
void cEventAct::SetInt(int32_t nPos, int32_t nValue)
{
    if (static_cast<size_t>(nPos) >= m_vecInt.size())
        m_vecInt.resize(static_cast<size_t>(nPos) + 1, 0);
    m_vecInt.At(nPos) = nValue;
}

// ---------------------------------------------------------------------------
// cEventPage
// ---------------------------------------------------------------------------

cEventPage::cEventPage()
{
    Init();
}

cEventPage& cEventPage::operator=(const cEventPage& other)
{
    CopyFrom(other);
    return *this;
}

int cEventPage::Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion)
{
    cFieldList<cEventPage> f(this, nOp, lpOther, lpFile, nVersion);
    f.Field(&cEventPage::m_nGraphic);
    // Files before version 27 hold one turn number in place of these six fields.
    if (f.FromVersion(27))
        f.Fields(&cEventPage::m_bTurnA, &cEventPage::m_nTurnAValue, &cEventPage::m_nTurnADivisor,
                 &cEventPage::m_bTurnB, &cEventPage::m_nTurnBFirst, &cEventPage::m_nTurnBLast);
    else
        f.Field(&cEventPage::m_nTurnAValue);  // the old turn number
    f.Fields(&cEventPage::m_bEventValCond, &cEventPage::m_nEventValValue, &cEventPage::m_nEventValOp,
             &cEventPage::m_nGVal, &cEventPage::m_nGValValue, &cEventPage::m_nGValOp, &cEventPage::m_bFirstTryOnly,
             &cEventPage::m_nArea, &cEventPage::m_nSubject, &cEventPage::m_nPresence);
    // Version gates sit in the middle of the list because fields are read in file order. A new
    // field needs its own gate at its own place, or older files would be read out of step.
    if (f.FromVersion(42))
        f.Field(&cEventPage::m_nFriend);
    f.Field(&cEventPage::m_nGroupPos);
    if (f.FromVersion(114))
        f.Fields(&cEventPage::m_bEnemyGroup, &cEventPage::m_nEnemyGroup, &cEventPage::m_bEnemyID,
                 &cEventPage::m_nEnemyID);
    f.Fields(&cEventPage::m_nTiming, &cEventPage::m_szSpecialCmd);
    if (f.FromVersion(75))
        f.Field(&cEventPage::m_bContinue);
    f.Field(&cEventPage::m_vecAct);
    return f.Result();
}

void cEventPage::Load(cDataFile* lpFile)
{
    cSerial::Load(lpFile);
    FixReferences();
}

void cEventPage::Save(cDataFile* lpFile)
{
    // Friends or groups may have been removed since the page was loaded, so its references are
    // checked again before they are written.
    FixReferences();
    cSerial::Save(lpFile);
}

void cEventPage::Init()
{
    Reset();
    m_vecAct.clear();
    m_nGroupPos = 1;
    // Group 1 is only the preferred default; with the stage checks on and no such group, this
    // turns it into 0.
    FixReferences();
}

void cEventPage::FixReferences()
{
    // Group numbers mean something only within a stage, whereas the friend reference below is
    // checked in either case.
    if (StageChecksOn())
        FixIndexRef(&m_nGroupPos, CountStageGroups(), 0);
    FixIndexRef(&m_nFriend, FriendTable.size(), 0);
}

// ---------------------------------------------------------------------------
// cEvent
// ---------------------------------------------------------------------------

cEvent::cEvent()
{
    Init();
}

cEvent& cEvent::operator=(const cEvent& other)
{
    CopyFrom(other);
    return *this;
}

int cEvent::Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion)
{
    cFieldList<cEvent> f(this, nOp, lpOther, lpFile, nVersion);
    f.Fields(&cEvent::m_nX, &cEvent::m_nY, &cEvent::m_bHolder, &cEvent::m_nHolderLink, &cEvent::m_nEventVal,
             &cEvent::m_bRan, &cEvent::m_szName, &cEvent::m_vecPage);
    return f.Result();
}

void cEvent::Init()
{
    Reset();
    m_vecPage.clear();
    // A fresh event starts with one default page, not with an empty list.
    m_vecPage.push_back(cEventPage());
}

// ---------------------------------------------------------------------------
// cEventActPlt
// ---------------------------------------------------------------------------

cEventActPlt::cEventActPlt()
{
    Init();
}

cEventActPlt& cEventActPlt::operator=(const cEventActPlt& other)
{
    CopyFrom(other);
    return *this;
}

int cEventActPlt::Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion)
{
    cFieldList<cEventActPlt> f(this, nOp, lpOther, lpFile, nVersion);
    f.Fields(&cEventActPlt::m_szName, &cEventActPlt::m_szText, &cEventActPlt::m_vecAct);
    return f.Result();
}

void cEventActPlt::Init()
{
    Reset();
}

// ---------------------------------------------------------------------------
// Files of records kept outside a stage
// ---------------------------------------------------------------------------

int SaveEventPaletteFile(VECTOR_CLASS<cEvent>& table, const char* szPath)
{
    // The scope lasts until the function returns, so it covers the whole write. Without it, the
    // fix-ups that run on saving would bend the palette's groups and coordinates to whatever stage
    // is open.
    cOutsideStageScope outside;
    return SaveTableFile(table, szPath);
}

int SaveEventActPaletteFile(VECTOR_CLASS<cEventActPlt>& table, const char* szPath)
{
    // Palette actions such as a warp keep their target cells this way, even when the open map is
    // smaller.
    cOutsideStageScope outside;
    return SaveTableFile(table, szPath);
}

int SaveStartEventFile(cEvent& event, const char* szPath)
{
    // The start event belongs to no map either. Loading runs the same fix-ups as saving, so code
    // that reads these files needs such a scope around it as well.
    cOutsideStageScope outside;
    return event.SaveFile(szPath);
}
