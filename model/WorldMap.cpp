// World map: field lists of the map, its chips, events and pages; default map, resize, older-file upgrades, fix-up and stage numbering.
#include "model/WorldMap.h"

#include <vector>

#include "foundation/DataFile.h"
#include "foundation/PathUtil.h"
#include "foundation/TextUtil.h"
#include "model/Class.h"
#include "model/Database.h"
#include "model/Land.h"
#include "model/MapGrid.h"

// Stores, upgrades and edits the world map and its records. Each record's Serialize names its
// fields once in a cFieldList, and that list serves whichever operation nOp asks for, so the order
// of the names is the order of the stored data. The Load overrides first run the read and then
// convert older content by nFileVersion. The map passes through FixReferences after an undamaged
// read and again before writing. Cells are found through m_nShift, so size, shift, pitch and chip
// layer have to change together, as Resize does.
cWorldMap WorldMap;

namespace {

// Files before version 98 knew ten fixed chips: the first five block the way.
constexpr int32_t OLD_CHIP_COUNT = 10;
constexpr int32_t OLD_IMPASSABLE_CHIPS = 5;

// Reads (or, when measuring an older format, writes) bytes that only older
// files hold and nothing keeps.
template <class T>
void DropBytes(cFieldList<T>& f, int nCount)
{
    // Each result goes into f, so a failed byte ends the loop and shows in the caller's
    // f.Result().
    for (int i = 0; i < nCount && f.Result(); ++i) {
        uint8_t dropped = 0;
        f.Add(SerializeByte(f.Op(), &dropped, nullptr, f.File()));
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// cWorldChip
// ---------------------------------------------------------------------------

cWorldChip::cWorldChip() { Reset(); }

cWorldChip& cWorldChip::operator=(const cWorldChip& other)
{
    CopyFrom(other);
    return *this;
}

int cWorldChip::Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion)
{
    cFieldList<cWorldChip> f(this, nOp, lpOther, lpFile, nVersion);
    f.Fields(&cWorldChip::m_nNo, &cWorldChip::m_bNoMove, &cWorldChip::m_nGraphic, &cWorldChip::m_szName,
             &cWorldChip::m_szText2);
    return f.Result();
}

// ---------------------------------------------------------------------------
// cWorldEventPage
// ---------------------------------------------------------------------------

cWorldEventPage::cWorldEventPage()
{
    Reset();
    // The member initialiser gives 0, so the 1 has to be set here, after Reset.
    m_nVarGVal = 1;
}

cWorldEventPage& cWorldEventPage::operator=(const cWorldEventPage& other)
{
    CopyFrom(other);
    return *this;
}

int cWorldEventPage::Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion)
{
    cFieldList<cWorldEventPage> f(this, nOp, lpOther, lpFile, nVersion);
    f.Fields(&cWorldEventPage::m_nType, &cWorldEventPage::m_nGraphic, &cWorldEventPage::m_nStageNo,
             &cWorldEventPage::m_bPassable, &cWorldEventPage::m_bReplay, &cWorldEventPage::m_nGameClear,
             &cWorldEventPage::m_nNeedStage, &cWorldEventPage::m_nGVal, &cWorldEventPage::m_nGValValue,
             &cWorldEventPage::m_nGValOp);
    // Later additions sit in the middle of the list, and their place is part of the format. A
    // version 60 page holds these three fields but no stage name, so its m_szStageFile follows
    // m_nVarValue directly.
    if (f.FromVersion(54))
        f.Fields(&cWorldEventPage::m_bVariation, &cWorldEventPage::m_nVarGVal, &cWorldEventPage::m_nVarValue);
    if (f.FromVersion(107))
        f.Field(&cWorldEventPage::m_szStageName);
    f.Field(&cWorldEventPage::m_szStageFile);
    return f.Result();
}

void cWorldEventPage::Load(cDataFile* lpFile)
{
    cSerial::Load(lpFile);
    // Stage files were renamed to .stg2 at version 106.
    if (nFileVersion < 106 && !m_szStageFile.empty()) {
        // Room for the longest result, so that long paths change as well.
        std::vector<char> buf(m_szStageFile.size() + 8);
        if (ChangeExtension(buf.data(), buf.size(), m_szStageFile.c_str(), "stg2"))
            m_szStageFile = buf.data();
    }
    // Those versions hold no stage name, so the read leaves the member alone; clearing it keeps an
    // earlier name from surviving in a reused page.
    if (nFileVersion < 107)
        m_szStageName.clear();
}

// ---------------------------------------------------------------------------
// cWorldEvent
// ---------------------------------------------------------------------------

cWorldEvent::cWorldEvent()
{
    Reset();
    m_vecPage.push_back(cWorldEventPage());
}

cWorldEvent& cWorldEvent::operator=(const cWorldEvent& other)
{
    CopyFrom(other);
    return *this;
}

int cWorldEvent::Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion)
{
    cFieldList<cWorldEvent> f(this, nOp, lpOther, lpFile, nVersion);
    f.Fields(&cWorldEvent::m_nX, &cWorldEvent::m_nY, &cWorldEvent::m_szName, &cWorldEvent::m_vecPage);
    return f.Result();
}

// ---------------------------------------------------------------------------
// cWorldMap
// ---------------------------------------------------------------------------

cWorldMap::cWorldMap() { CreateDefault(); }

cWorldMap& cWorldMap::operator=(const cWorldMap& other)
{
    CopyFrom(other);
    return *this;
}

int cWorldMap::Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion)
{
    cFieldList<cWorldMap> f(this, nOp, lpOther, lpFile, nVersion);
    f.Fields(&cWorldMap::m_nWidth, &cWorldMap::m_nHeight, &cWorldMap::m_nPitch, &cWorldMap::m_nShift,
             &cWorldMap::m_nCursorX, &cWorldMap::m_nCursorY);
    // Before the back-most background, older files held values nothing reads.
    if (f.BeforeVersion(20))
        DropFieldBefore<int32_t>(f, 20);
    else if (f.BeforeVersion(66))
        DropBytes(f, 3);
    // One of three layouts stands at this point: a single 32-bit value below version 20, three
    // bytes from 20 to 65, m_nBack from 66 on.
    if (f.FromVersion(66))
        f.Field(&cWorldMap::m_nBack);
    f.Fields(&cWorldMap::m_bUseBackImage, &cWorldMap::m_szName, &cWorldMap::m_szBackImage,
             &cWorldMap::m_vecWorldChip, &cWorldMap::m_vecChip);
    // Placed after m_vecChip because the check needs the layer's real cell count. Later cell
    // access relies on the stored shift agreeing with that count.
    RefuseBadGeometry(f, m_nWidth, m_nHeight, m_nPitch, m_nShift, m_vecChip.size());
    f.Fields(&cWorldMap::m_vecEvent, &cWorldMap::m_vecTemplate);
    return f.Result();
}

void cWorldMap::Load(cDataFile* lpFile)
{
    cSerial::Load(lpFile);
    // A damaged read is put back by the caller; its fields are not to be trusted.
    if (DataFileIsDamaged(lpFile))
        return;
    // Must come before FixReferences, which holds every cell's chip inside the table: judged
    // against a table not yet brought to ten entries, valid old chips could be lost.
    if (nFileVersion < 98)
        UpgradeChips();
    FixReferences();
}

void cWorldMap::Save(cDataFile* lpFile)
{
    // This changes the map in memory too: events outside the grid are gone after saving, not just
    // left out of the file.
    FixReferences();
    cSerial::Save(lpFile);
}

void cWorldMap::UpgradeChips()
{
    // Surplus entries are cut and absent ones added. Names of entries that stay are kept, while
    // graphic and blocking are overwritten: entry 4 blocks, entry 5 lets units pass.
    m_vecWorldChip.resize(OLD_CHIP_COUNT);
    for (int32_t i = 0; i < OLD_CHIP_COUNT; ++i) {
        cWorldChip& chip = m_vecWorldChip.At(i);
        chip.m_nGraphic = i;
        chip.m_bNoMove = i < OLD_IMPASSABLE_CHIPS;
        chip.m_szText2.clear();
    }
}

void cWorldMap::CreateDefault()
{
    Reset();
    m_szName = "ワールド";
    m_nCursorX = 9;
    m_nCursorY = 7;
    m_nBack = 1;
    m_bUseBackImage = 0;
    Resize(20, 15);
    m_vecEvent.clear();
    cWorldEvent tmpl;
    tmpl.m_szName = "デフォルト";
    m_vecTemplate.assign(1, tmpl);
}

void cWorldMap::Resize(int32_t nWidth, int32_t nHeight)
{
    // Taken before the fields change, since old cells can only be found with the old shift: cell
    // (3, 2) is index 35 at shift 4 but 67 at shift 5.
    GRID_GEOMETRY old{m_nWidth, m_nHeight, m_nShift};
    m_nWidth = ClampGridSide(nWidth);
    m_nHeight = ClampGridSide(nHeight);
    // The smallest power of two that holds the width.
    m_nShift = CountBinaryDigits(static_cast<uint32_t>(m_nWidth - 1));
    // Width 20 gives 19, binary 10011, so shift 5 and pitch 32. Subtracting one keeps width 16 at
    // pitch 16 instead of 32.
    m_nPitch = 1 << m_nShift;
    ResizeGridLayer(m_vecChip, old, GRID_GEOMETRY{m_nWidth, m_nHeight, m_nShift});
}

void cWorldMap::FixReferences()
{
    ClampInt(&m_nCursorX, 0, m_nWidth - 1);
    ClampInt(&m_nCursorY, 0, m_nHeight - 1);
    // Visits only cells inside the width; with width 20 and pitch 32, columns 20 to 31 of a row
    // are padding and stay as they are.
    for (int32_t y = 0; y < m_nHeight; ++y)
        for (int32_t x = 0; x < m_nWidth; ++x)
            FixIndexRef(&Chip(x, y), m_vecWorldChip.size(), 0);
    RemoveEventsOutside(m_vecEvent, m_nWidth, m_nHeight);
    // Judged against the global Database, so its background table has to be filled before the map
    // is loaded or saved.
    FixIndexRef(&m_nBack, Database.m_vecBack.size(), 1);
}

void cWorldMap::ClearLayer() { m_vecChip.Fill(0); }

// The coordinates must lie inside the map, because only the resulting index is checked: at shift
// 5, (33, 0) names the same cell as (1, 1).
int32_t& cWorldMap::Chip(int32_t x, int32_t y) { return m_vecChip.At(GridCellIndex(x, y, m_nShift)); }

bool cWorldMap::HasEventAt(int32_t x, int32_t y) { return FindEventAtCell(m_vecEvent, x, y) != nullptr; }

// The result points into m_vecEvent, so don't keep it across calls that add or remove events.
cWorldEvent* cWorldMap::FindEvent(int32_t x, int32_t y) { return FindEventAtCell(m_vecEvent, x, y); }

int cWorldMap::RemoveEventsAt(int32_t x, int32_t y) { return RemoveEventsAtCell(m_vecEvent, x, y); }

// Matches by address, so a copy of a world event removes nothing.
int cWorldMap::RemoveEvent(const cWorldEvent* lpEvent) { return m_vecEvent.ErasePtr(lpEvent); }

void cWorldMap::PlaceEvent(cWorldEvent& event, int32_t x, int32_t y) { PlaceEventAtCell(m_vecEvent, event, x, y); }

int32_t cWorldMap::NextFreePageNumber(const cWorldEvent* lpExcluded)
{
    // One slot more than the highest number lets a stage number index directly; slot 0 is never
    // looked at.
    std::vector<bool> vecUsed(MAX_WORLD_STAGE_NO + 1, false);
    for (const cWorldEvent& ev : m_vecEvent) {
        if (&ev == lpExcluded)
            continue;
        for (const cWorldEventPage& page : ev.m_vecPage)
            if (page.m_nType == WORLD_EVENT_STAGE && page.m_nStageNo >= 1 && page.m_nStageNo <= MAX_WORLD_STAGE_NO)
                vecUsed[static_cast<size_t>(page.m_nStageNo)] = true;
    }
    // With 1, 2 and 4 in use this returns 3, so gaps are filled first.
    for (int32_t n = 1; n <= MAX_WORLD_STAGE_NO; ++n)
        if (!vecUsed[static_cast<size_t>(n)])
            return n;
    return 0;
}

int32_t cWorldMap::NumberEventPages(cWorldEvent& event, const cWorldEvent* lpExcluded)
{
    // Drawn once, so all stage pages of the event share the number. When event is an edited copy,
    // lpExcluded should be the original on the map; otherwise the original's own number counts as
    // taken.
    int32_t nNo = NextFreePageNumber(lpExcluded);
    for (cWorldEventPage& page : event.m_vecPage)
        if (page.m_nType == WORLD_EVENT_STAGE)
            page.m_nStageNo = nNo;
    // Counts road and wall pages as well, so it can exceed the number of pages changed.
    return static_cast<int32_t>(event.m_vecPage.size());
}
