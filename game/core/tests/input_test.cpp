// Tests of input reading: keyboard and joystick bits, key repeat, button latch and the key configuration file.
#include "game/core/Input.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <set>
#include <string>
#include <vector>

#include "foundation/tests/LogTestSupport.h"
#include "test_support/Bytes.h"
#include "test_support/TestFiles.h"

namespace input_test {

namespace
{

// Keys and a joystick a test holds down.
class FakeInput : public cInputSource
{
public:
    std::set<int> keys;
    MMRESULT joyResult = JOYERR_UNPLUGGED;
    DWORD dwX = 32767;
    DWORD dwY = 32767;
    DWORD dwButtons = 0;
    std::vector<UINT> vJoyReads;  // ids asked for, in order
    // Goes false at the first bad request and stays so, since each read is combined with the
    // earlier result. One check at the end of a test therefore covers all its reads.
    bool bRequestOk = true;       // every request had the 52-byte size and the flags 0x83

    bool IsKeyDown(int nVirtKey) override { return keys.count(nVirtKey) != 0; }
    // On failure lpInfo is left as the caller passed it, so a device that used the position or
    // buttons without checking the result would show up in the tests.
    MMRESULT ReadJoystick(UINT uJoyId, JOYINFOEX* lpInfo) override
    {
        vJoyReads.push_back(uJoyId);
        bRequestOk = bRequestOk && lpInfo->dwSize == 52 && lpInfo->dwFlags == 0x83;
        if (joyResult == JOYERR_NOERROR) {
            lpInfo->dwXpos = dwX;
            lpInfo->dwYpos = dwY;
            lpInfo->dwButtons = dwButtons;
        }
        return joyResult;
    }
};

// KeyConfig and the input source are global, so each test borrows them: SetUp puts known values in
// and TearDown undoes it. The device and the fake are new for each test, so repeat counts and
// latches start afresh.
class InputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_saved = KeyConfig;
        // The defaults have mapping off, which Poll needs: it answers 0 and reads nothing useful
        // while mapping is on.
        SetDefaultKeyConfig(&KeyConfig);
        SetInputSource(&fake);
    }
    void TearDown() override
    {
        // The fake dies with the fixture, so the global source must let go of it here or later
        // reads would go through a dangling pointer.
        SetInputSource(nullptr);
        KeyConfig = m_saved;
    }

    // One frame as a scene runs it: read, repeat, latch.
    void Frame(int nMask = 0)
    {
        // Poll has to come first because it writes the raw bits anew. UpdateRepeat then thins the
        // directions and UpdateTrigger the buttons; a Poll after them would bring the held bits
        // back.
        device.Poll(0, INPUT_SOURCE_JOYSTICK | INPUT_SOURCE_KEYBOARD, 60);
        device.UpdateRepeat();
        device.UpdateTrigger(nMask);
    }

    FakeInput fake;
    cInputDevice device;

private:
    KEYCONFIG m_saved = {};
};

// ---------------------------------------------------------------------------
// Key repeat
// ---------------------------------------------------------------------------

struct RepeatCase
{
    const char* szName;
    int nFrameRate;
    int nFrames;
    std::vector<int> vReported;  // 1-based frames on which the held direction is reported
};

class RepeatSchedule : public InputTest, public ::testing::WithParamInterface<RepeatCase>
{
};

// Holds one key from frame 1 and collects the frames whose direction bit survives UpdateRepeat.
// The direction number must stay 6 on the silent frames too: the repeat thins the bits, not the
// number.
TEST_P(RepeatSchedule, HeldRightArrowRepeatsAfterFirstDelayEveryInterval)
{
    const RepeatCase& c = GetParam();
    device.SetRepeat(RepeatFirstForFrameRate(c.nFrameRate), RepeatIntervalForFrameRate(c.nFrameRate));
    fake.keys = {VK_RIGHT};
    std::vector<int> vReported;
    for (int nFrame = 1; nFrame <= c.nFrames; ++nFrame) {
        Frame();
        if (device.m_wDir & DIR_RIGHT)
            vReported.push_back(nFrame);
        EXPECT_EQ(device.m_wDir & ~DIR_RIGHT, 0) << "frame " << nFrame;
        EXPECT_EQ(device.m_nDirNum, 6);
    }
    EXPECT_EQ(vReported, c.vReported);
}

// The first report comes on frame 1, the second after the first delay, the rest one interval
// apart. At 60 frames the delays are 18 and 6: 1 + 18 = 19, then 25, 31 and 37, and 43 would lie
// past the 40 frames run. At 20 they are 6 and 2: 7, 9, 11, 13.
INSTANTIATE_TEST_SUITE_P(Rates, RepeatSchedule,
                         ::testing::Values(RepeatCase{"Fps60", 60, 40, {1, 19, 25, 31, 37}},
                                           RepeatCase{"Fps30", 30, 20, {1, 10, 13, 16, 19}},
                                           RepeatCase{"Fps20", 20, 14, {1, 7, 9, 11, 13}}),
                         [](const ::testing::TestParamInfo<RepeatCase>& info) { return info.param.szName; });

// The expected values fit three tenths and one tenth of the rate, rounded down, with an interval
// of at least 1. Rate 45 gives 13.5 and 4.5, so 13 and 4; rate 5 gives 1.5 and 0.5, so 1 and the
// raised 1. An interval of 0 would leave no frames between repeats.
TEST(InputRepeatDelays, FollowTheFrameRate)
{
    struct
    {
        int nRate, nFirst, nInterval;
    } const cases[] = {{60, 18, 6}, {30, 9, 3}, {20, 6, 2}, {45, 13, 4}, {5, 1, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(RepeatFirstForFrameRate(c.nRate), c.nFirst) << c.nRate;
        EXPECT_EQ(RepeatIntervalForFrameRate(c.nRate), c.nInterval) << c.nRate;
    }
    SetInputRepeatFromFrameRate(30);
    EXPECT_EQ(InputDevices().At(0).m_nRepeatFirst, 9);
    EXPECT_EQ(InputDevices().At(0).m_nRepeatInterval, 3);
    // The device list is shared and outlives this test, so device 0 is not left with the delays
    // for rate 30.
    SetInputRepeatFromFrameRate(60);
}

TEST_F(InputTest, AxesRepeatApart)
{
    // No SetRepeat here: the expected frames rest on the delays a new device starts with, 18 and
    // 6.
    fake.keys = {VK_LEFT};
    std::vector<int> vLeft, vUp;
    for (int nFrame = 1; nFrame <= 25; ++nFrame) {
        // The key goes down before this frame is read, so up is first reported on frame 10 itself.
        // Its first repeat would fall on 10 + 18 = 28, after the loop has ended.
        if (nFrame == 10)
            fake.keys.insert(VK_UP);
        Frame();
        if (device.m_wDir & DIR_LEFT)
            vLeft.push_back(nFrame);
        if (device.m_wDir & DIR_UP)
            vUp.push_back(nFrame);
    }
    // Pressing up does not restart the left/right count.
    EXPECT_EQ(vLeft, (std::vector<int>{1, 19, 25}));
    EXPECT_EQ(vUp, (std::vector<int>{10}));
    // On frame 25 only left is reported, yet the number still shows both held keys, because it
    // comes from the raw reading.
    EXPECT_EQ(device.m_nDirNum, 1);  // upper left
}

TEST_F(InputTest, ReleaseAndPressAgainIsReportedAtOnce)
{
    fake.keys = {VK_DOWN};
    Frame();
    EXPECT_EQ(device.m_wDir, DIR_DOWN);
    Frame();
    EXPECT_EQ(device.m_wDir, 0);
    // One frame without the key is enough to end the wait. Held on, the key would next be reported
    // on frame 19; after the release the new press counts as a first one.
    fake.keys.clear();
    Frame();
    EXPECT_EQ(device.m_wDir, 0);
    fake.keys = {VK_DOWN};
    Frame();
    EXPECT_EQ(device.m_wDir, DIR_DOWN);
    // The history holds the raw bits of the last four frames, newest first.
    EXPECT_EQ(device.m_wDirHistory, 0x8808);
}

// ---------------------------------------------------------------------------
// Button latch
// ---------------------------------------------------------------------------

struct LatchStep
{
    // Everything held in this frame, not just what changed: a key missing from the set is
    // released.
    std::set<int> keys;
    uint16_t wReported;
};

// The steps run on one device and build on each other, so their order matters. UpdateRepeat is
// left out because only buttons are compared.
void RunLatch(cInputDevice& device, FakeInput& fake, int nMask, const std::vector<LatchStep>& steps)
{
    for (size_t i = 0; i < steps.size(); ++i) {
        fake.keys = steps[i].keys;
        device.Poll(0, INPUT_SOURCE_JOYSTICK | INPUT_SOURCE_KEYBOARD, 60);
        device.UpdateTrigger(nMask);
        EXPECT_EQ(device.m_wButton, steps[i].wReported) << "step " << i;
    }
}

// A button pressed while another is held is lost, not postponed: X goes unreported even after Z is
// let go. It takes a frame with no button held before a press counts again.
TEST_F(InputTest, SecondButtonWaitsUntilAllAreReleased)
{
    RunLatch(device, fake, 0,
             {
                 {{'Z'}, 1},        // the press is reported
                 {{'Z'}, 0},        // held: once only
                 {{'Z', 'X'}, 0},   // X while Z is down: not reported
                 {{'X'}, 0},        // Z released, X still down: not reported
                 {{}, 0},           // nothing held opens the latch
                 {{'X'}, 2},        // X pressed again
                 {{}, 0},
                 {{'C', 'V'}, 12},  // after a release: both new buttons together
             });
}

// Buttons outside the mask neither wait for the latch nor close it: Z is reported although C was
// already down. In the fifth step only F and D are held, both outside the mask, which opens the
// latch, so Z in the last step is a new press.
TEST_F(InputTest, ButtonsOutsideTheMaskAreReportedEveryFrame)
{
    // The title scene's mask: buttons 1, 2, 5 and 6.
    RunLatch(device, fake, 0x33,
             {
                 {{'C'}, 4},
                 {{'C'}, 4},
                 {{'C', 'Z'}, 5},  // Z's first frame with C
                 {{'C', 'Z'}, 4},  // Z latched, C still reported
                 {{'F', 'D'}, 64 + 128},
                 {{'Z'}, 1},
             });
}

// If 0 were taken as an empty mask, F would lie outside it and be reported in the second frame as
// well.
TEST_F(InputTest, MaskZeroMeansAllEightButtons)
{
    RunLatch(device, fake, 0,
             {
                 {{'F'}, 128},
                 {{'F'}, 0},
             });
}

// ---------------------------------------------------------------------------
// Fixed reading
// ---------------------------------------------------------------------------

TEST_F(InputTest, KeyboardDirectionNumbersFollowTheKeypad)
{
    // The number is 5, less 1 for left, plus 1 for right, less 3 for up, plus 3 for down. Left and
    // up give 5 - 1 - 3 = 1, so the low row is up. The bits are 1 left, 2 right, 4 up and 8 down,
    // simply added.
    struct
    {
        std::set<int> keys;
        int nNum;
        uint16_t wDir;
    } const cases[] = {
        {{}, 5, 0},
        {{VK_LEFT, VK_UP}, 1, 5},
        {{VK_UP}, 2, 4},
        {{VK_RIGHT, VK_UP}, 3, 6},
        {{VK_LEFT}, 4, 1},
        {{VK_RIGHT}, 6, 2},
        {{VK_LEFT, VK_DOWN}, 7, 9},
        {{VK_DOWN}, 8, 8},
        {{VK_RIGHT, VK_DOWN}, 9, 10},
        {{VK_LEFT, VK_RIGHT}, 5, 3},  // opposite keys cancel in the number, both bits stay
        {{VK_UP, VK_DOWN, VK_LEFT}, 4, 13},
    };
    for (const auto& c : cases) {
        fake.keys = c.keys;
        EXPECT_EQ(device.Poll(0, INPUT_SOURCE_JOYSTICK | INPUT_SOURCE_KEYBOARD, 60), 1);
        EXPECT_EQ(device.m_nDirNum, c.nNum) << c.nNum;
        EXPECT_EQ(device.m_wDir, c.wDir) << c.nNum;
    }
}

TEST_F(InputTest, KeyboardButtonsAreZXCVASDF)
{
    // The place in the array is the button's bit: Z gives 1, X gives 2, and so on to F with 128.
    // UpdateTrigger is not called, so these are the raw held bits.
    const int keys[8] = {'Z', 'X', 'C', 'V', 'A', 'S', 'D', 'F'};
    for (int i = 0; i < 8; ++i) {
        fake.keys = {keys[i]};
        device.Poll(0, INPUT_SOURCE_KEYBOARD, 60);
        EXPECT_EQ(device.m_wButton, 1 << i) << i;
    }
}

struct AxisCase
{
    const char* szName;
    DWORD dwX, dwY;
    int nNum;
    uint16_t wDir;
};

class JoystickAxes : public InputTest, public ::testing::WithParamInterface<AxisCase>
{
};

// Reads the joystick alone, so that no key can stand in for a direction the axes fail to give.
TEST_P(JoystickAxes, ThresholdsGiveDirections)
{
    const AxisCase& c = GetParam();
    fake.joyResult = JOYERR_NOERROR;
    fake.dwX = c.dwX;
    fake.dwY = c.dwY;
    device.Poll(0, INPUT_SOURCE_JOYSTICK, 60);
    EXPECT_EQ(device.m_nDirNum, c.nNum);
    EXPECT_EQ(device.m_wDir, c.wDir);
    EXPECT_TRUE(fake.bRequestOk);
}

// Both limits belong to the direction, and the pairs one step apart pin them: 10000 is left and
// 10001 is not, 55535 is right and 55534 is not. The upper limit is as far from 65535 as the lower
// is from 0.
INSTANTIATE_TEST_SUITE_P(Positions, JoystickAxes,
                         ::testing::Values(AxisCase{"LeftAt10000", 10000, 32767, 4, DIR_LEFT},
                                           AxisCase{"NoneAt10001", 10001, 32767, 5, 0},
                                           AxisCase{"NoneAt55534", 55534, 32767, 5, 0},
                                           AxisCase{"RightAt55535", 55535, 32767, 6, DIR_RIGHT},
                                           AxisCase{"UpAt0", 32767, 0, 2, DIR_UP},
                                           AxisCase{"DownAt65535", 32767, 65535, 8, DIR_DOWN},
                                           AxisCase{"UpperRight", 65535, 10000, 3, DIR_RIGHT | DIR_UP},
                                           AxisCase{"LowerLeft", 0, 55535, 7, DIR_LEFT | DIR_DOWN}),
                         [](const ::testing::TestParamInfo<AxisCase>& info) { return info.param.szName; });

// The stick's direction replaces the arrow keys rather than joining them: the result is left
// alone, without the right and down that are also held. Directions and buttons choose their source
// separately.
TEST_F(InputTest, JoystickDirectionHidesArrowKeys)
{
    fake.joyResult = JOYERR_NOERROR;
    fake.dwX = 0;
    fake.keys = {VK_RIGHT, VK_DOWN, 'X'};
    device.Poll(0, INPUT_SOURCE_JOYSTICK | INPUT_SOURCE_KEYBOARD, 60);
    EXPECT_EQ(device.m_wDir, DIR_LEFT);
    EXPECT_EQ(device.m_nDirNum, 4);
    // No joystick button: the keyboard's buttons count.
    EXPECT_EQ(device.m_wButton, 2);
}

TEST_F(InputTest, JoystickButtonHidesKeyboardButtons)
{
    fake.joyResult = JOYERR_NOERROR;
    fake.dwButtons = 0x4;  // third joystick button -> button 3
    fake.keys = {'Z', VK_UP};
    device.Poll(0, INPUT_SOURCE_JOYSTICK | INPUT_SOURCE_KEYBOARD, 60);
    EXPECT_EQ(device.m_wButton, 4);
    // Centred stick: the arrow keys count.
    EXPECT_EQ(device.m_wDir, DIR_UP);
}

// Each entry is a mask of joystick buttons for one game button, and one held bit of it is enough:
// 0x200 and 0x300 share a bit, so button 1 is set.
TEST_F(InputTest, JoystickButtonMasksMapButtons)
{
    fake.joyResult = JOYERR_NOERROR;
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(device.m_awJoyButton[i], 1 << i);
    device.m_awJoyButton[0] = 0x300;  // joystick buttons 9 or 10 make button 1
    fake.dwButtons = 0x200;
    device.Poll(0, INPUT_SOURCE_JOYSTICK, 60);
    EXPECT_EQ(device.m_wButton, 1);
    // Reset brings back the default masks too, so a changed assignment has to be set again after
    // it.
    device.Reset();
    EXPECT_EQ(device.m_awJoyButton[0], 1);
}

// A failed read costs time on a real system, so the device waits before it asks again. The fake's
// list of reads shows which frames asked.
TEST_F(InputTest, FailingJoystickIsRetriedEvery120Frames)
{
    std::vector<int> vReadFrames;
    fake.keys = {'S'};
    for (int nFrame = 1; nFrame <= 250; ++nFrame) {
        size_t nBefore = fake.vJoyReads.size();
        device.Poll(0, INPUT_SOURCE_JOYSTICK | INPUT_SOURCE_KEYBOARD, 60);
        if (fake.vJoyReads.size() != nBefore)
            vReadFrames.push_back(nFrame);
        ASSERT_EQ(device.m_wButton, 32) << "the keyboard works alone";
    }
    // A failure on frame 1 sets the wait to 120. Frames 2 to 121 count it down without a read, and
    // frame 122 asks again, so the reads lie 121 frames apart.
    EXPECT_EQ(vReadFrames, (std::vector<int>{1, 122, 243}));
    EXPECT_EQ(device.m_bJoyPresent, 0);

    // Plugged in: found at the next try and read every frame from then on.
    fake.joyResult = JOYERR_NOERROR;
    // The next try after 243 falls on 243 + 121 = 364, so the loop has to run beyond that frame
    // for the joystick to be found.
    for (int nFrame = 251; nFrame <= 370; ++nFrame)
        device.Poll(0, INPUT_SOURCE_JOYSTICK | INPUT_SOURCE_KEYBOARD, 60);
    EXPECT_EQ(device.m_bJoyPresent, 1);
    size_t nBefore = fake.vJoyReads.size();
    device.Poll(0, INPUT_SOURCE_JOYSTICK | INPUT_SOURCE_KEYBOARD, 60);
    EXPECT_EQ(fake.vJoyReads.size(), nBefore + 1);
}

// The first reading leaves left and Z in the device. The second finds no source at all and must
// clear them, or the key would seem held for as long as the joystick fails.
TEST_F(InputTest, NoHeldStateLeftWhenNoSourceGivesAnything)
{
    fake.keys = {VK_LEFT, 'Z'};
    device.Poll(0, INPUT_SOURCE_KEYBOARD, 60);
    ASSERT_EQ(device.m_wDir, DIR_LEFT);
    // Joystick only, and the joystick fails: nothing is held.
    device.Poll(0, INPUT_SOURCE_JOYSTICK, 60);
    EXPECT_EQ(device.m_wDir, 0);
    EXPECT_EQ(device.m_wButton, 0);
    EXPECT_EQ(device.m_nDirNum, 5);
}

TEST(InputSystemSource, JoystickMissingUnderThisSystemMeansKeyboardOnly)
{
    // The system's own source: joyGetPosEx fails here (no joystick attached).
    KEYCONFIG saved = KeyConfig;
    // This test has no fixture, so it sets and restores KeyConfig itself. Mapping has to be off
    // for Poll to answer 1.
    SetDefaultKeyConfig(&KeyConfig);
    SetInputSource(nullptr);
    cInputDevice device;
    EXPECT_EQ(device.Poll(0, INPUT_SOURCE_JOYSTICK | INPUT_SOURCE_KEYBOARD, 60), 1);
    EXPECT_EQ(device.m_bJoyPresent, 0);
    // The full wait, set by the one failed read. A failed joystick does not make Poll itself
    // answer 0.
    EXPECT_EQ(device.m_nJoyRetry, 120);
    // The missing joystick gives nothing. Read alone: the keyboard is the
    // session's, where another test's program may hold a key just now.
    cInputDevice joystickOnly;
    joystickOnly.Poll(0, INPUT_SOURCE_JOYSTICK, 60);
    EXPECT_EQ(joystickOnly.m_wDir, 0);
    EXPECT_EQ(joystickOnly.m_nDirNum, 5);
    KeyConfig = saved;
}

// ---------------------------------------------------------------------------
// Mapped reading
// ---------------------------------------------------------------------------

TEST_F(InputTest, EachReadingAnswersZeroWhenTheOtherIsSelected)
{
    // The mapping switch is off by default, so the mapped reading declines. Exactly one of the two
    // readings answers 1 for either setting, which lets a caller tell whether the device was read.
    EXPECT_EQ(device.PollMapped(1, 60), 0);
    KeyConfig.bMapping = 1;
    EXPECT_EQ(device.Poll(0, 3, 60), 0);
    EXPECT_EQ(device.PollMapped(1, 60), 1);
}

TEST_F(InputTest, MappedReadingUsesTheSlots)
{
    // Slots 0 to 3 are left, right, up and down; slot 4 is button 1, slot 5 button 2 and so on. A
    // source of 0 is joystick 0, whose code is an axis end for a direction and a button mask for a
    // button: 0x20 lies within 0x30, so slot 5 is pressed.
    KeyConfig.bMapping = 1;
    KeyConfig.aSlot[0] = {KEYCONFIG_SOURCE_KEYBOARD, 'J', {0, 0}};
    KeyConfig.aSlot[1] = {KEYCONFIG_SOURCE_KEYBOARD, 'L', {0, 0}};
    KeyConfig.aSlot[3] = {0, KEYCONFIG_AXIS_Y_HIGH, {0, 0}};
    KeyConfig.aSlot[4] = {KEYCONFIG_SOURCE_KEYBOARD, VK_RETURN, {0, 0}};
    KeyConfig.aSlot[5] = {0, 0x30, {0, 0}};
    fake.joyResult = JOYERR_NOERROR;
    fake.dwY = 60000;
    fake.dwButtons = 0x20;
    fake.keys = {'J', 'L', VK_RETURN, 'Z'};
    device.PollMapped(1, 60);
    // Unlike the fixed reading, which keeps both opposite bits, the mapped one drops right when
    // left is held too. The number below follows: 5 - 1 + 3 = 7.
    EXPECT_EQ(device.m_wDir, DIR_LEFT | DIR_DOWN);  // left wins over right
    EXPECT_EQ(device.m_nDirNum, 7);
    EXPECT_EQ(device.m_wButton, 1 | 2);  // Z is no longer button 1
    EXPECT_TRUE(fake.bRequestOk);
}

TEST_F(InputTest, FrameReadingFollowsTheMappingSwitch)
{
    // ReadInputDevice0 works on the shared list's first device, so the result is looked up there
    // and not in the fixture's own device.
    cInputDevice& device0 = InputDevices().At(0);
    // Only the code changes; the slot keeps the keyboard as its source from the defaults.
    KeyConfig.aSlot[4].wCode = VK_RETURN;
    fake.keys = {VK_RETURN};
    ReadInputDevice0();
    EXPECT_EQ(device0.m_wButton, 0);  // the fixed reading knows no Enter
    KeyConfig.bMapping = 1;
    ReadInputDevice0();
    EXPECT_EQ(device0.m_wButton, 1);
}

// The joysticks read are decided by nJoyNum, not by the slots: the default slots all use the
// keyboard, and still ids 0, 1 and 2 are each read once.
TEST_F(InputTest, MappedReadingReadsEveryConfiguredJoystick)
{
    KeyConfig.bMapping = 1;
    KeyConfig.nJoyNum = 3;
    fake.joyResult = JOYERR_NOERROR;
    device.PollMapped(1, 60);
    EXPECT_EQ(fake.vJoyReads, (std::vector<UINT>{0, 1, 2}));
}

// The fake stays unplugged, so the values set below never reach the device. A record left at zero
// would look like an axis at its low end and press up through slot 2, so the result must be
// checked before the axes. Keyboard slots go on working.
TEST_F(InputTest, MappedJoystickSlotsPressNothingWhileTheJoystickFails)
{
    KeyConfig.bMapping = 1;
    KeyConfig.aSlot[2] = {0, KEYCONFIG_AXIS_Y_LOW, {0, 0}};
    KeyConfig.aSlot[6] = {0, 0xFFFF, {0, 0}};
    fake.dwY = 0;
    fake.dwButtons = 0xFFFF;
    fake.keys = {VK_DOWN, 'X'};
    device.PollMapped(1, 60);
    EXPECT_EQ(device.m_wDir, DIR_DOWN);
    EXPECT_EQ(device.m_wButton, 2);
}

TEST_F(InputTest, MappedSlotCountLimitsTheButtons)
{
    KeyConfig.bMapping = 1;
    // Six slots are the four directions and two buttons. Z and X in slots 4 and 5 give 1 + 2 = 3,
    // while C in slot 6 and F in slot 11 are not looked at.
    KeyConfig.nSlotNum = 6;
    fake.keys = {'Z', 'X', 'C', 'F'};
    device.PollMapped(1, 60);
    EXPECT_EQ(device.m_wButton, 3);
}

// ---------------------------------------------------------------------------
// Key configuration file
// ---------------------------------------------------------------------------

// The default record as the file lays it out.
ByteBuilder DefaultKeyConfigBytes()
{
    // The order is the slot order: four directions, then buttons 1 to 8. Each slot takes 8 bytes:
    // a 4-byte source, a 2-byte code and 2 bytes of filler.
    const int codes[12] = {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, 'Z', 'X', 'C', 'V', 'A', 'S', 'D', 'F'};
    ByteBuilder b;
    for (int code : codes)
        b.Int(8).Short(static_cast<int16_t>(code)).Short(0);
    // After the slots, at 12 * 8 = 96, come the slot count, at 100 the joystick count and at 104
    // the mapping switch, 108 bytes in all.
    b.Int(12).Int(1).Int(0);
    return b;
}

TEST(KeyConfigFile, DefaultsMatchTheFileLayout)
{
    KEYCONFIG config;
    // Filled with a pattern first, so that a byte SetDefaultKeyConfig leaves unset, filler
    // included, makes the comparison fail.
    std::memset(&config, 0x5A, sizeof(config));
    SetDefaultKeyConfig(&config);
    std::string szBytes(reinterpret_cast<const char*>(&config), sizeof(config));
    EXPECT_EQ(szBytes, DefaultKeyConfigBytes().Bytes());
    EXPECT_TRUE(IsValidKeyConfig(config));
}

TEST(KeyConfigFile, WholeValidFileIsRead)
{
    TempFolder folder;
    ByteBuilder b;
    b.Int(0).Short(KEYCONFIG_AXIS_X_LOW).Short(0);
    b.Int(0).Short(KEYCONFIG_AXIS_X_HIGH).Short(0);
    b.Int(1).Short(KEYCONFIG_AXIS_Y_LOW).Short(0);
    b.Int(8).Short(VK_DOWN).Short(0);
    // Odd slots are keys and even ones joystick 15 with a single button bit: slot 5 holds 'F',
    // slot 4 the mask 16. Source 15 passes although the joystick count is 2, so a slot's source is
    // not held against that count.
    for (int s = 4; s < 12; ++s)
        b.Int(s % 2 ? 8 : 15).Short(static_cast<int16_t>(s % 2 ? 'A' + s : 1 << s)).Short(0);
    b.Int(12).Int(2).Int(1);
    ASSERT_EQ(b.Size(), 108u);
    std::string szPath = folder.File("KeyConfig.dat");
    ASSERT_TRUE(TempFolder::WriteAll(szPath, b.Bytes()));
    KEYCONFIG config = {};
    EXPECT_EQ(LoadKeyConfig(szPath.c_str(), &config), 1);
    // The structure is compared byte for byte with the file, so it may not gain padding or change
    // its field order.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&config), sizeof(config)), b.Bytes());
    EXPECT_EQ(config.bMapping, 1);
    EXPECT_EQ(config.aSlot[2].nSource, 1);
}

// A file as written, and what the start-up makes of it.
struct KEYCONFIG_CASE
{
    const char* szName;
    size_t nOffset;      // where to write the value (ignored for size cases)
    int32_t nValue;
    int nWidth;          // 4 or 2 bytes; 0: the file is cut (or filled up with zeros) to nValue bytes
    bool bUsed;          // false: the defaults are used instead
    int nIgnoredSlot;    // the slot left empty, or -1
    const char* szWhy;   // the report line's bracket, "" for no line
};

class KeyConfigRead : public LogFilesTest, public ::testing::WithParamInterface<KEYCONFIG_CASE>
{
};

TEST_P(KeyConfigRead, StartUpUsesWhatIsSoundAndNamesWhatItIgnored)
{
    const KEYCONFIG_CASE& c = GetParam();
    std::string szBytes = DefaultKeyConfigBytes().Bytes();
    szBytes[104] = 1;  // mapping on, so that a used file shows
    // A size case cuts or fills the whole file. The others overwrite the low bytes of one field:
    // 256 with width 2 puts 00 01 at the offset, lowest byte first.
    if (c.nWidth == 0)
        szBytes.resize(static_cast<size_t>(c.nValue), '\0');
    else
        std::memcpy(&szBytes[c.nOffset], &c.nValue, static_cast<size_t>(c.nWidth));
    std::string szPath = m_dir.File("KeyConfig.dat");
    ASSERT_TRUE(TempFolder::WriteAll(szPath, szBytes));

    KEYCONFIG saved = KeyConfig;
    // Old contents would hide a start-up that fails to set some field, so the global gets a
    // pattern none of the cases expects.
    std::memset(&KeyConfig, 0x11, sizeof(KeyConfig));
    InitInputDevices(szPath.c_str());
    std::string szExpected = DefaultKeyConfigBytes().Bytes();
    if (c.bUsed) {
        szExpected = szBytes;
        // A short file counts as if filled with zeros and a long one is read up to its record. Cut
        // to 104 bytes, the mapping switch becomes 0 and the result equals the defaults, so there
        // only the missing report line tells that the file was used.
        szExpected.resize(KEYCONFIG_FILE_SIZE, '\0');
        // An ignored slot becomes keyboard with code 0. The length 8 must be given, as a plain
        // literal would end at its first zero byte.
        if (c.nIgnoredSlot >= 0)
            szExpected.replace(static_cast<size_t>(c.nIgnoredSlot) * 8, 8, std::string("\x08\0\0\0\0\0\0\0", 8));
    }
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&KeyConfig), sizeof(KeyConfig)), szExpected);
    // Put back before the checks below, because both the return and a failed ASSERT leave the
    // function early.
    KeyConfig = saved;

    std::vector<std::string> lines = ReportLines();
    if (!*c.szWhy) {
        // The message after << is built only when the check fails, so lines[0] is not touched
        // while the list is empty.
        EXPECT_TRUE(lines.empty()) << lines[0];
        return;
    }
    ASSERT_EQ(lines.size(), 1u);
    // The wording shows how much was dropped: one text for a file used without a slot, another for
    // a file replaced by the defaults.
    EXPECT_EQ(lines[0], szPath + (c.bUsed ? " の一部を無視しました。(" : " を無視し、標準のキー設定を使います。(") +
                            c.szWhy + ")");
}

// A bad slot or joystick count discards the whole file, a bad slot only itself. Offsets are slot *
// 8 for the source and 4 more for the code, so 8 * 5 = 40 is slot 5's source. Width 2 changes the
// code alone and the slot keeps source 8, the keyboard. An empty file fails on the count of 0 its
// zeros give.
INSTANTIATE_TEST_SUITE_P(
    Files, KeyConfigRead,
    ::testing::Values(KEYCONFIG_CASE{"Whole", 0, 108, 0, true, -1, ""},
                      KEYCONFIG_CASE{"Empty", 0, 0, 0, false, -1, "スロット数 0"},
                      KEYCONFIG_CASE{"Short107", 0, 107, 0, true, -1, ""},
                      KEYCONFIG_CASE{"UpToMappingOnly", 0, 104, 0, true, -1, ""},
                      KEYCONFIG_CASE{"Long200ReadToItsRecord", 0, 200, 0, true, -1, ""},
                      KEYCONFIG_CASE{"SlotCount13", 96, 13, 4, false, -1, "スロット数 13"},
                      KEYCONFIG_CASE{"SlotCount3", 96, 3, 4, false, -1, "スロット数 3"},
                      KEYCONFIG_CASE{"SlotCountNegative", 96, -1, 4, false, -1, "スロット数 -1"},
                      KEYCONFIG_CASE{"JoystickCount17", 100, 17, 4, false, -1, "ジョイスティック数 17"},
                      KEYCONFIG_CASE{"JoystickCountNegative", 100, -5, 4, false, -1, "ジョイスティック数 -5"},
                      KEYCONFIG_CASE{"SourceJoystick16", 8 * 5, 16, 4, true, 5, "スロット 5"},
                      KEYCONFIG_CASE{"SourceNegative", 8 * 11, -1, 4, true, 11, "スロット 11"},
                      KEYCONFIG_CASE{"KeyboardCodeAbove255", 8 * 4 + 4, 256, 2, true, 4, "スロット 4"},
                      KEYCONFIG_CASE{"DirectionAxisCodeUnknown", 8 * 1 + 4, 300, 2, true, 1, "スロット 1"}),
    [](const ::testing::TestParamInfo<KEYCONFIG_CASE>& info) { return info.param.szName; });

// LoadKeyConfig reports the missing file with 0, and InitInputDevices turns that into the
// defaults.
TEST(KeyConfigFile, MissingFileGivesDefaultsWithMappingOff)
{
    TempFolder folder;
    KEYCONFIG config = {};
    EXPECT_EQ(LoadKeyConfig(folder.File("none.dat").c_str(), &config), 0);
    KEYCONFIG saved = KeyConfig;
    // Spoilt on purpose: start-up has to reset the device as well as the configuration, which
    // brings entry 3 back to 1 << 3 = 8.
    InputDevices().At(0).m_awJoyButton[3] = 0;
    InitInputDevices(folder.File("none.dat").c_str());
    EXPECT_EQ(KeyConfig.bMapping, 0);
    EXPECT_EQ(KeyConfig.nSlotNum, 12);
    EXPECT_EQ(InputDevices().At(0).m_awJoyButton[3], 8);
    EXPECT_EQ(InputDevices().size(), 1u);
    KeyConfig = saved;
}

}  // namespace

}  // namespace input_test
