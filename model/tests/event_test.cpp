// Tests of events, pages, action palette entries and common-variable names: stored bytes, older versions, fix-ups, damaged files.
#include "model/Event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/DataFile.h"
#include "model/GValInfo.h"
#include "model/tests/EventTestSupport.h"
#include "model/tests/StoredFieldTable.h"

namespace event_test {

namespace {

// The palette is a counted table file, the start event a single record with a version and no
// count, so the tests build their bytes with TableFile and VersionedFile respectively.
const char* const kPltPath = "data\\EventPlt.dat";
const char* const kStartPath = "data\\database\\StartEvent.dat";

// The fields of a page, written down from the record layout. Files before 27
// hold one turn number in place of the six turn fields.
const std::vector<StoredField>& PageFields()
{
    // Columns after the name: kind (i int, t text, r raw bytes), first version that stores the
    // field, first version that no longer does (0 for no end), new-record default and sample. The
    // row order is the byte order. oldTurn, with 27 as its end, stands in files up to 26 and turnA
    // starts in 27, so one file never holds both. The samples stay inside the fixture's 4 allies
    // and 3 groups, so the fix-ups leave them alone.
    static const std::vector<StoredField> fields = {
        {"graphic", 'i', 0, 0, 0, 11},
        {"oldTurn", 'i', 0, 27, 0, 3},
        {"turnA", 'i', 27, 0, 0, 1},
        {"turnAValue", 'i', 27, 0, 0, 5},
        {"turnADivisor", 'i', 27, 0, 0, 2},
        {"turnB", 'i', 27, 0, 0, 1},
        {"turnBFirst", 'i', 27, 0, 0, 3},
        {"turnBLast", 'i', 27, 0, 0, 9},
        {"eventValCond", 'i', 0, 0, 0, 1},
        {"eventValValue", 'i', 0, 0, 0, -999999},
        {"eventValOp", 'i', 0, 0, 0, 7},
        {"gval", 'i', 0, 0, 0, 999},
        {"gvalValue", 'i', 0, 0, 0, 999999},
        {"gvalOp", 'i', 0, 0, 0, 6},
        {"firstTryOnly", 'i', 0, 0, 0, 1},
        {"area", 'i', 0, 0, 0, 3},
        {"subject", 'i', 0, 0, 0, 5},
        {"presence", 'i', 0, 0, 0, 1},
        {"friend", 'i', 42, 0, 0, 3},
        {"groupPos", 'i', 0, 0, 1, 2},
        {"enemyGroupOn", 'i', 114, 0, 0, 1},
        {"enemyGroup", 'i', 114, 0, 0, 100},
        {"enemyIdOn", 'i', 114, 0, 0, 1},
        {"enemyId", 'i', 114, 0, 0, 999},
        {"timing", 'i', 0, 0, 0, 22},
        {"specialCmd", 't', 0, 0, 0, 0, "必殺技"},
        {"continue", 'i', 75, 0, 0, 1},
        {"acts", 'r', 0, 0, 0, 0},
    };
    return fields;
}

const std::vector<StoredField>& EventFields()
{
    // No row has a version limit, so an event's own fields are laid out alike in all versions;
    // what differs between versions sits inside the raw pages.
    static const std::vector<StoredField> fields = {
        {"x", 'i', 0, 0, 0, 4},
        {"y", 'i', 0, 0, 0, 5},
        {"holder", 'i', 0, 0, 0, 1},
        {"holderLink", 'i', 0, 0, 0, 77},
        {"eventVal", 'i', 0, 0, 0, -12},
        {"ran", 'i', 0, 0, 0, 1},
        {"name", 't', 0, 0, 0, 0, "宝箱"},
        {"pages", 'r', 0, 0, 0, 0},
    };
    return fields;
}

// The 26 ints of a message action.
std::vector<int32_t> MessageInts()
{
    // 26 is the int count of the message kind, so fitting the action to its kind neither pads nor
    // cuts it and the bytes survive a round trip.
    return std::vector<int32_t>(26, 0);
}

// One wait action (kind 3 never moved), with the shop vector of older files.
ByteBuilder WaitActs(int nVersion)
{
    const std::vector<int32_t> shop;
    // The leading 1 is the action count. A null shop pointer leaves the vector out, whereas an
    // empty one still has to be stored in files before 55; mixing the two up would shift the bytes
    // that follow.
    return ByteBuilder().Int(1).Append(ActBytes(EACT_WAIT, {30}, {}, nVersion < 55 ? &shop : nullptr));
}

// The default for acts is an int 0, the count of an empty action list, and not an absence of
// bytes. The values come in by copy, so filling in the raw entry does not change the caller's set.
ByteBuilder PageBytes(int nVersion, FieldValues v, const ByteBuilder& acts = ByteBuilder().Int(0))
{
    v.raw["acts"] = acts;
    return BuildRecord(PageFields(), nVersion, v);
}

ByteBuilder EventBytes(int nVersion, FieldValues v, const std::vector<ByteBuilder>& pages)
{
    // The page count goes in front of the pages, and the whole block then takes the place of the
    // raw field that ends the event record.
    ByteBuilder b;
    b.Int(static_cast<int32_t>(pages.size()));
    for (const ByteBuilder& page : pages)
        b.Append(page);
    v.raw["pages"] = b;
    return BuildRecord(EventFields(), nVersion, v);
}

// A table file of the given events.
std::string EventTable(int nVersion, const std::vector<ByteBuilder>& events)
{
    ByteBuilder b;
    for (const ByteBuilder& event : events)
        b.Append(event);
    // The count is taken from the list, so it agrees with the events here; the damaged-file tests
    // call TableFile directly when they need a count that does not.
    return TableFile(nVersion, static_cast<int32_t>(events.size()), b);
}

// Adds a one-page load to the shared fixture, so that a page test can state a few stored values
// and look at the result. The events go through the global EventPltTable.
class EventTest : public EventFixture
{
protected:
    // Loads a palette of one event with one page of the given stored values.
    static const cEventPage& LoadPage(int nVersion, const FieldValues& page)
    {
        // The event and the unnamed page fields take their defaults. The same version goes to the
        // table, the event and the page, because each layer picks its layout from it.
        Put(kPltPath, EventTable(nVersion, {EventBytes(nVersion, {}, {PageBytes(nVersion, page)})}));
        EXPECT_TRUE(LoadTableFile(EventPltTable, kPltPath));
        EXPECT_EQ(EventPltTable.size(), 1u);
        // EXPECT does not stop the function, so after a failed load an empty table gets one
        // default event; the return below then has an element to refer to. The reference points
        // into EventPltTable and must not be used after a later load replaces the contents.
        if (EventPltTable.empty())
            EventPltTable.resize(1);
        return EventPltTable[0].m_vecPage.At(0);
    }
};

// ---------------------------------------------------------------------------
// New records
// ---------------------------------------------------------------------------

TEST_F(EventTest, NewEventHoldsOneDefaultPageByteForByte)
{
    EventPltTable.resize(1);
    ASSERT_TRUE(SaveEventPaletteFile(EventPltTable, kPltPath));
    // Six zeros, the empty name, one page: seventeen zeros, ally 0, position
    // group 1, enemy conditions and timing 0, the empty command name, no
    // continue flag, no actions.
    ByteBuilder expected;
    // Written by hand, without the field tables. The 6 zeros are x, y, holder, holderLink,
    // eventVal and ran; the 1 after the name is the page count.
    expected.Ints(6, 0).Text("").Int(1);
    // The 18 zeros are the seventeen fields from graphic to presence plus the ally. The last two
    // zeros are the continue flag and the action count.
    expected.Ints(18, 0).Int(1).Ints(5, 0).Text("").Int(0).Int(0);
    EXPECT_EQ(Get(kPltPath), TableFile(262, 1, expected));
    // Checks the field tables against the handwritten bytes above. Most later expectations are
    // built from these tables, so a wrong default or row would show here first.
    EXPECT_EQ(Get(kPltPath), EventTable(262, {EventBytes(262, {}, {PageBytes(262, {})})}));
}

TEST_F(EventTest, NewPageTakesGroupZeroWhenTheStageHasFewerThanTwoGroups)
{
    // The default group depends on the stage open when the page is constructed: 0 and 1 groups
    // give 0, 2 and 7 give 1. The page that a new event brings along must follow the same rule.
    for (uint32_t nGroups : {0u, 1u, 2u, 7u}) {
        SetStage(20, 15, nGroups);
        EXPECT_EQ(cEventPage().m_nGroupPos, nGroups >= 2 ? 1 : 0) << nGroups;
        EXPECT_EQ(cEvent().m_vecPage.At(0).m_nGroupPos, nGroups >= 2 ? 1 : 0) << nGroups;
    }
}

TEST_F(EventTest, NewActionPaletteEntryAndVariableNameAreEmpty)
{
    EventActPltTable.resize(2);
    ASSERT_TRUE(SaveEventActPaletteFile(EventActPltTable, "data\\EventActionPlt.dat"));
    // Each entry is two empty texts, name and description, followed by an action count of 0.
    EXPECT_EQ(Get("data\\EventActionPlt.dat"),
              TableFile(262, 2, ByteBuilder().Text("").Text("").Int(0).Text("").Text("").Int(0)));

    GValInfoTable.assign(3, cGValInfo());
    GValInfoTable[1].m_szName = "勇者の数";
    ASSERT_TRUE(SaveTableFile(GValInfoTable, "data\\GValInfo.dat"));
    EXPECT_EQ(Get("data\\GValInfo.dat"), TableFile(262, 3, ByteBuilder().Text("").Text("勇者の数").Text("")));
    // Emptied before loading, so the three names checked below can only have come from the file.
    GValInfoTable.clear();
    ASSERT_TRUE(LoadTableFile(GValInfoTable, "data\\GValInfo.dat"));
    ASSERT_EQ(GValInfoTable.size(), 3u);
    EXPECT_EQ(GValInfoTable[1].m_szName, "勇者の数");
    GValInfoTable.clear();
}

TEST_F(EventTest, ActionPaletteEntryKeepsItsTextsAndActions)
{
    // One action with a text and one without any parameters, so the reader must handle both filled
    // and empty vectors before it reaches the end of the entry.
    Put("data\\EventActionPlt.dat",
        ActPaletteFile(262, {ActBytes(EACT_MESSAGE, MessageInts(), {"こんにちは"}), ActBytes(EACT_GAMEOVER, {})}, "挨拶",
                       "村人の台詞"));
    ASSERT_TRUE(LoadTableFile(EventActPltTable, "data\\EventActionPlt.dat"));
    ASSERT_EQ(EventActPltTable.size(), 1u);
    EXPECT_EQ(EventActPltTable[0].m_szName, "挨拶");
    EXPECT_EQ(EventActPltTable[0].m_szText, "村人の台詞");
    ASSERT_EQ(EventActPltTable[0].m_vecAct.size(), 2u);
    EXPECT_EQ(EventActPltTable[0].m_vecAct[0].m_vecText.At(0), "こんにちは");
    // The input is already in version 262 and its counts fit their kinds, so saving has nothing to
    // upgrade and must give back the identical bytes.
    ASSERT_TRUE(SaveEventActPaletteFile(EventActPltTable, "again.dat"));
    EXPECT_EQ(Get("again.dat"), Get("data\\EventActionPlt.dat"));
}

// ---------------------------------------------------------------------------
// Field order and older versions
// ---------------------------------------------------------------------------

TEST_F(EventTest, FieldsAreWrittenInLayoutOrder)
{
    // Each member gets the sample value of its row in EventFields or PageFields. The members are
    // set by name and the expected bytes follow the row order, so two fields with different
    // samples written in the wrong order make the comparison fail.
    cEvent event;
    event.m_nX = 4, event.m_nY = 5, event.m_bHolder = 1, event.m_nHolderLink = 77, event.m_nEventVal = -12;
    event.m_bRan = 1, event.m_szName = "宝箱";
    cEventPage& p = event.m_vecPage.At(0);
    p.m_nGraphic = 11, p.m_bTurnA = 1, p.m_nTurnAValue = 5, p.m_nTurnADivisor = 2, p.m_bTurnB = 1;
    p.m_nTurnBFirst = 3, p.m_nTurnBLast = 9, p.m_bEventValCond = 1, p.m_nEventValValue = -999999;
    p.m_nEventValOp = 7, p.m_nGVal = 999, p.m_nGValValue = 999999, p.m_nGValOp = 6, p.m_bFirstTryOnly = 1;
    p.m_nArea = 3, p.m_nSubject = 5, p.m_nPresence = 1, p.m_nFriend = 3, p.m_nGroupPos = 2;
    p.m_bEnemyGroup = 1, p.m_nEnemyGroup = 100, p.m_bEnemyID = 1, p.m_nEnemyID = 999, p.m_nTiming = 22;
    p.m_szSpecialCmd = "必殺技", p.m_bContinue = 1;
    p.m_vecAct.resize(1);
    p.m_vecAct[0].m_nKind = EACT_WAIT;
    // Matches the one action of WaitActs: kind wait with the single int 30.
    p.m_vecAct[0].m_vecInt = {30};
    EventPltTable.push_back(event);
    ASSERT_TRUE(SaveEventPaletteFile(EventPltTable, kPltPath));
    FieldValues page = SamplesInVersion(PageFields(), 262);
    EXPECT_EQ(Get(kPltPath),
              EventTable(262, {EventBytes(262, SamplesInVersion(EventFields(), 262), {PageBytes(262, page, WaitActs(262))})}));
}

// Pairs the palette helpers with a version number, so the test below runs once for each version
// listed in the instantiation.
class EventVersionTest : public EventTest, public ::testing::WithParamInterface<int>
{
};

// What a version stores is read; the rest keeps the new-record default. The
// old turn number of files before 27 becomes the value of turn condition A.
TEST_P(EventVersionTest, PaletteOfThisVersionReadsItsFields)
{
    const int nVersion = GetParam();
    // Holds samples just for the fields this version stores. The others stay unset and fall back
    // to their defaults when the expected record is built; version 41, for example, has no ally
    // and must come out with ally 0.
    FieldValues stored = SamplesInVersion(PageFields(), nVersion);
    Put(kPltPath, EventTable(nVersion, {EventBytes(nVersion, SamplesInVersion(EventFields(), nVersion),
                                                   {PageBytes(nVersion, stored, WaitActs(nVersion))})}));
    ASSERT_TRUE(LoadTableFile(EventPltTable, kPltPath));
    // Saving writes version 262 whatever was loaded, so the upgraded record can be compared as
    // bytes, including the fields the old file lacked.
    ASSERT_TRUE(SaveEventPaletteFile(EventPltTable, "again.dat"));

    FieldValues after = stored;
    // For version 26 the stored 3 is expected in turnAValue. The oldTurn entry may remain in the
    // set, because its row ends at 27 and a version 262 record does not write it.
    if (nVersion < 27)
        after.num["turnAValue"] = stored.num["oldTurn"];
    EXPECT_EQ(Get("again.dat"), EventTable(262, {EventBytes(262, SamplesInVersion(EventFields(), 262),
                                                            {PageBytes(262, after, WaitActs(262))})}));
}

// The pairs stand on both sides of a layout change: 26/27 turn fields, 41/42 ally, 54/55 shop
// vector of the actions, 74/75 continue flag, 113/114 enemy conditions. 262 is the version that
// saving writes.
INSTANTIATE_TEST_SUITE_P(Versions, EventVersionTest,
                         ::testing::Values(1, 26, 27, 41, 42, 54, 55, 74, 75, 113, 114, 261, 262),
                         [](const ::testing::TestParamInfo<int>& info) { return "V" + std::to_string(info.param); });

TEST_F(EventTest, Version26TurnNumberBecomesTurnAValueWithTheConditionOff)
{
    FieldValues v;
    v.num["oldTurn"] = 3;
    // Just the number is carried over. The flag and divisor of condition A keep their default 0,
    // so an upgraded page does not start testing the turn by itself.
    const cEventPage& page = LoadPage(26, v);
    EXPECT_EQ(page.m_nTurnAValue, 3);
    EXPECT_EQ(page.m_bTurnA, 0);
    EXPECT_EQ(page.m_nTurnADivisor, 0);
    EXPECT_EQ(page.m_bTurnB, 0);
}

// ---------------------------------------------------------------------------
// Page fix-up
// ---------------------------------------------------------------------------

TEST_F(EventTest, PageGroupAndAllyPastTheirTablesLoadAsZero)
{
    struct Case { uint32_t nGroups; int nFriends; int32_t nGroup; int32_t nFriend; int32_t nGroupAfter; int32_t nFriendAfter; };
    // An index past its table becomes 0, not the last valid one: group 5 of 3 gives 0, and so does
    // group 3, the first invalid index. Ally 4 of 4 gives 0 while ally 3 stays. Negative values
    // and empty tables also give 0. The last row keeps 7 of 8 and 8 of 9, the highest valid
    // indexes.
    const Case cases[] = {
        {3, 4, 5, 3, 0, 3},  {3, 4, 2, 4, 2, 0},  {3, 4, -1, -2, 0, 0},
        {3, 4, 3, 0, 0, 0},  {0, 0, 1, 1, 0, 0},  {8, 9, 7, 8, 7, 8},
    };
    for (const Case& c : cases) {
        // Stage and tables must be set before the load, since the fix-up compares the stored
        // values with whatever is open at that moment.
        SetStage(20, 15, c.nGroups);
        SetTables(5, 4, 3, 6, c.nFriends);
        FieldValues v;
        v.num["groupPos"] = c.nGroup;
        v.num["friend"] = c.nFriend;
        const cEventPage& page = LoadPage(262, v);
        EXPECT_EQ(page.m_nGroupPos, c.nGroupAfter) << c.nGroups << " groups, stored " << c.nGroup;
        EXPECT_EQ(page.m_nFriend, c.nFriendAfter) << c.nFriends << " allies, stored " << c.nFriend;
    }
}

TEST_F(EventTest, PaletteLoadedWithATwoGroupStageMovesStartPositionsToGroupOne)
{
    SetStage(20, 15, 2);
    std::vector<ByteBuilder> acts;
    ByteBuilder actBytes;
    // The action count has to come before the three actions appended in the loop.
    actBytes.Int(3);
    for (int32_t nGroup : {0, 1, 5})
        actBytes.Append(ActBytes(EACT_CHANGESTARTPOS, {nGroup}));
    Put(kPltPath, EventTable(262, {EventBytes(262, {}, {PageBytes(262, {}, actBytes)})}));
    ASSERT_TRUE(LoadTableFile(EventPltTable, kPltPath));
    // Start positions are clamped to 1 up to the number of groups minus 1. With two groups that
    // range is 1 to 1, so 0, 1 and 5 all end as 1.
    for (const cEventAct& act : EventPltTable.At(0).m_vecPage.At(0).m_vecAct)
        EXPECT_EQ(act.m_vecInt.At(0), 1);
}

// ---------------------------------------------------------------------------
// Records kept outside a stage are not re-clamped to the open stage on save
// ---------------------------------------------------------------------------

// A palette event read while a 20 x 15 stage with 3 groups was open: a page
// on group 2 with a cursor move to group 2 at (19, 14), a warp to (18, 13), a
// sound 3 and an ally 3.
cEvent PaletteEvent()
{
    // Built in memory and not loaded, so no load fix-up touches the values whichever stage is
    // open. All of them are valid for the fixture's stage and tables; (19, 14) is the last cell of
    // 20 x 15.
    cEvent event;
    cEventPage& page = event.m_vecPage.At(0);
    page.m_nGroupPos = 2;
    page.m_nFriend = 3;
    page.m_vecAct.resize(4);
    page.m_vecAct[0].m_nKind = EACT_SETMAPCURSOR;
    page.m_vecAct[0].m_vecInt = {2, 2, 19, 14};
    page.m_vecAct[1].m_nKind = EACT_WARP;
    page.m_vecAct[1].m_vecInt = {0, 18, 13, 0};
    page.m_vecAct[2].m_nKind = EACT_PLAYSOUND;
    page.m_vecAct[2].m_vecInt = {3};
    page.m_vecAct[3].m_nKind = EACT_PUTFRIEND;
    page.m_vecAct[3].m_vecInt = {3, 0, 0, 18, 13, 0};
    return event;
}

// The parameters are the values a save may alter. The actions must stand in the same order as in
// PaletteEvent, or the byte comparison fails for a reason unrelated to the checks.
ByteBuilder PaletteEventBytes(int32_t nGroup, std::vector<int32_t> cursor, std::vector<int32_t> warp, int32_t nSound,
                              std::vector<int32_t> put, int32_t nFriend)
{
    ByteBuilder acts;
    acts.Int(4)
        .Append(ActBytes(EACT_SETMAPCURSOR, cursor))
        .Append(ActBytes(EACT_WARP, warp))
        .Append(ActBytes(EACT_PLAYSOUND, {nSound}))
        .Append(ActBytes(EACT_PUTFRIEND, put));
    FieldValues page;
    page.num["groupPos"] = nGroup;
    page.num["friend"] = nFriend;
    return EventBytes(262, {}, {PageBytes(262, page, acts)});
}

TEST_F(EventTest, PaletteSavedWhileASmallStageIsOpenKeepsItsStagePositions)
{
    EventPltTable.push_back(PaletteEvent());
    // A 5 x 5 stage with one group is open, and the sound and ally tables shrank.
    SetStage(5, 5, 1);
    // Two sounds and two allies remain, so 1 is the highest valid index of both. The action's
    // sound 3 and ally 3 are clamped to 1, while the page's ally 3 becomes 0, because page fields
    // past their table go to zero.
    SetTables(5, 2, 3, 6, 2);
    ASSERT_TRUE(SaveEventPaletteFile(EventPltTable, kPltPath));
    // Stage references unchanged; table references still checked.
    EXPECT_EQ(Get(kPltPath), EventTable(262, {PaletteEventBytes(2, {2, 2, 19, 14}, {0, 18, 13, 0}, 1,
                                                                {1, 0, 0, 18, 13, 0}, 0)}));
    // The save must leave the group in the loaded palette alone too, not just in the file.
    EXPECT_EQ(EventPltTable.At(0).m_vecPage.At(0).m_nGroupPos, 2);
}

TEST_F(EventTest, StageEventsAreStillCheckedAgainstTheirStageOnSave)
{
    // Events written as part of a stage see that stage.
    VECTOR_CLASS<cEvent> stageEvents;
    stageEvents.push_back(PaletteEvent());
    SetStage(5, 5, 1);
    SetTables(5, 2, 3, 6, 2);
    // The plain table save keeps the stage checks on, unlike SaveEventPaletteFile. On 5 x 5 cells
    // (19, 14) and (18, 13) both become (4, 4). With one group the page's group 2 becomes 0, and
    // so does the cursor's, whose range of 1 to 0 sends values above 1 to the top.
    ASSERT_TRUE(SaveTableFile(stageEvents, "stage_events.dat"));
    EXPECT_EQ(Get("stage_events.dat"),
              EventTable(262, {PaletteEventBytes(0, {2, 0, 4, 4}, {0, 4, 4, 0}, 1, {1, 0, 0, 4, 4, 0}, 0)}));
}

TEST_F(EventTest, StartEventAndActionPaletteAreSavedWithoutTheOpenStage)
{
    StartEvent = PaletteEvent();
    cEventActPlt entry;
    entry.m_vecAct = PaletteEvent().m_vecPage.At(0).m_vecAct;
    EventActPltTable.push_back(entry);
    // The tables are not shrunk here, so sound 3 and ally 3 stay valid and are expected unchanged;
    // any difference in the bytes would come from the stage.
    SetStage(5, 5, 1);
    ASSERT_TRUE(SaveStartEventFile(StartEvent, kStartPath));
    ASSERT_TRUE(SaveEventActPaletteFile(EventActPltTable, "data\\EventActionPlt.dat"));
    EXPECT_EQ(Get(kStartPath), VersionedFile(262, PaletteEventBytes(2, {2, 2, 19, 14}, {0, 18, 13, 0}, 3,
                                                                    {3, 0, 0, 18, 13, 0}, 3)));
    EXPECT_EQ(Get("data\\EventActionPlt.dat"),
              ActPaletteFile(262, {ActBytes(EACT_SETMAPCURSOR, {2, 2, 19, 14}), ActBytes(EACT_WARP, {0, 18, 13, 0}),
                                   ActBytes(EACT_PLAYSOUND, {3}), ActBytes(EACT_PUTFRIEND, {3, 0, 0, 18, 13, 0})}));
    // The checks are back on afterwards.
    EXPECT_TRUE(StageChecksOn());
    // StartEvent is a global, so it is reset to keep these pages out of the tests that run later.
    StartEvent.Init();
}

// ---------------------------------------------------------------------------
// Copy and normalise
// ---------------------------------------------------------------------------

TEST_F(EventTest, CopyTakesEveryPageAndActionByValue)
{
    cEvent event = PaletteEvent();
    event.m_szName = "扉";
    event.m_vecPage.push_back(cEventPage());
    cEvent copy;
    copy = event;
    EXPECT_TRUE(cSerial::IsEqual(copy, event));
    ASSERT_EQ(copy.m_vecPage.size(), 2u);
    // Changes the warp's x, three levels down in the copy. If pages, actions or ints were shared,
    // the original's 18 would turn into 3 as well.
    copy.m_vecPage.At(0).m_vecAct.At(1).m_vecInt.At(1) = 3;
    EXPECT_EQ(event.m_vecPage.At(0).m_vecAct.At(1).m_vecInt.At(1), 18);
    EXPECT_FALSE(cSerial::IsEqual(copy, event));

    cEventActPlt entry;
    entry.m_vecAct = event.m_vecPage.At(0).m_vecAct;
    // Uses the copy constructor, where the event above was copied by assignment; both ways must
    // give the copy its own actions.
    cEventActPlt entryCopy(entry);
    entryCopy.m_vecAct.At(0).m_nKind = EACT_WAIT;
    EXPECT_EQ(entry.m_vecAct.At(0).m_nKind, EACT_SETMAPCURSOR);
}

TEST_F(EventTest, LoadInTheGameDropsCarriageReturnsFromEveryText)
{
    // Must be set before the load, because the texts are changed while they are read.
    bNormalizeOnLoad = 1;
    FieldValues v;
    // The three texts cover the three levels: event name, page command and action text. A lone
    // carriage return vanishes, and of a CR LF pair the line feed stays, so a two-line message
    // keeps its break.
    v.text["name"] = "宝\r箱";
    FieldValues page;
    page.text["specialCmd"] = "必殺\r\n技";
    ByteBuilder acts;
    acts.Int(1).Append(ActBytes(EACT_MESSAGE, MessageInts(), {"一行目\r\n二行目"}));
    Put(kStartPath, VersionedFile(262, EventBytes(262, v, {PageBytes(262, page, acts)})));
    ASSERT_TRUE(StartEvent.LoadFile(kStartPath));
    EXPECT_EQ(StartEvent.m_szName, "宝箱");
    EXPECT_EQ(StartEvent.m_vecPage.At(0).m_szSpecialCmd, "必殺\n技");
    EXPECT_EQ(StartEvent.m_vecPage.At(0).m_vecAct.At(0).m_vecText.At(0), "一行目\n二行目");
    StartEvent.Init();
}

// ---------------------------------------------------------------------------
// Damaged files
// ---------------------------------------------------------------------------

TEST_F(EventTest, DamagedOrNewerPaletteIsRefusedAndThePaletteKept)
{
    const std::string szEvent = EventBytes(262, {}, {PageBytes(262, {}, WaitActs(262))}).Bytes();
    const std::string szGood = TableFile(262, 1, ByteBuilder().Raw(szEvent.data(), szEvent.size()));
    ByteBuilder hugeActs;
    // One wait action that claims 0x10000000 ints, a gigabyte of data, with none following. The
    // reader has to hold the count against the bytes left in the file.
    hugeActs.Int(1).Int(EACT_WAIT).Int(0x10000000);
    ByteBuilder negativeTexts;
    // One message with no ints and a text count of -1, which would become a huge size if it were
    // taken as unsigned.
    negativeTexts.Int(1).Int(EACT_MESSAGE).Int(0).Int(-1);
    ByteBuilder longName;
    // The six ints of an event and then a name length of 0x7FFFFFFF with no characters behind it.
    longName.Ints(6, 0).Int(0x7FFFFFFF);
    struct Case { const char* szWhat; std::string szBytes; };
    // The good file ends with 20 bytes of actions: action count, kind, int count, the 30 and the
    // text count. Cutting 2 bytes splits the text count; cutting 30 reaches back into the page
    // fields. The newer version has intact contents, so its number alone must cause the refusal.
    const Case cases[] = {
        {"cut in the last action", szGood.substr(0, szGood.size() - 2)},
        {"cut inside the page", szGood.substr(0, szGood.size() - 30)},
        {"count above the events", TableFile(262, 2, ByteBuilder().Raw(szEvent.data(), szEvent.size()))},
        {"negative count", TableFile(262, -5, ByteBuilder())},
        {"int count past the file", EventTable(262, {EventBytes(262, {}, {PageBytes(262, {}, hugeActs)})})},
        {"negative text count", EventTable(262, {EventBytes(262, {}, {PageBytes(262, {}, negativeTexts)})})},
        {"name length past the file", TableFile(262, 1, longName)},
        {"version only", ByteBuilder().Int(262).Bytes()},
        {"empty file", std::string()},
        {"newer version", TableFile(263, 1, ByteBuilder().Raw(szEvent.data(), szEvent.size()))},
    };
    for (const Case& c : cases) {
        // Refilled for each case with two events, the second one named. The good file holds one
        // unnamed event, so a load that replaced the table, wholly or in part, would show in the
        // size or the name.
        EventPltTable.assign(2, cEvent());
        EventPltTable[1].m_szName = "残る";
        Put(kPltPath, c.szBytes);
        EXPECT_FALSE(LoadTableFile(EventPltTable, kPltPath)) << c.szWhat;
        ASSERT_EQ(EventPltTable.size(), 2u) << c.szWhat;
        EXPECT_EQ(EventPltTable[1].m_szName, "残る") << c.szWhat;
    }
    // The newer-version case is the last one, so no other load runs between it and this check of
    // the flag.
    EXPECT_EQ(bFileTooNew, 1);
}

TEST_F(EventTest, DamagedStartEventIsRefusedAndTheEventKept)
{
    StartEvent.m_szName = "開始";
    const std::string szGood = VersionedFile(262, EventBytes(262, {}, {PageBytes(262, {}, WaitActs(262))}));
    // Cutting 1 byte splits the final text count, 5 reaches into the wait's value and 40 goes past
    // the actions into the page fields, so the failure comes at different depths of the record.
    for (size_t nCut : {size_t{1}, size_t{5}, size_t{40}}) {
        Put(kStartPath, szGood.substr(0, szGood.size() - nCut));
        EXPECT_FALSE(StartEvent.LoadFile(kStartPath)) << nCut;
        EXPECT_EQ(StartEvent.m_szName, "開始") << nCut;
        // The live event must still have its default page without actions. The file's page holds
        // one wait, so an action here would mean that a failed load had left part of its data
        // behind.
        ASSERT_EQ(StartEvent.m_vecPage.size(), 1u);
        EXPECT_TRUE(StartEvent.m_vecPage.At(0).m_vecAct.empty());
    }
    StartEvent.Init();
}

}  // namespace

}  // namespace event_test
