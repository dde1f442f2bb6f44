// Keyboard and joystick reading, key repeat, button latch and the key configuration file.
#include "game/core/Input.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#include "foundation/DataFile.h"
#include "foundation/Log.h"
#include "foundation/WorkAhead.h"

// Turns keys and joystick state into direction bits, a keypad-style direction number and button
// bits, then thins them out into repeats and single presses. Start-up loads and checks the
// configuration or falls back to defaults. After that, each frame's reading goes through either
// the fixed layout or the slot table, and KeyConfig.bMapping decides which. The reading overwrites
// the device's fields, and UpdateRepeat and UpdateTrigger filter those same fields in place, so
// they must come after the reading and run once per frame. Keys and joysticks are reached through
// one replaceable source, except in the warm-up.
KEYCONFIG KeyConfig = {};

namespace {

// The fixed keyboard layout: the arrows, then buttons 1 to 8.
constexpr int FIXED_DIR_KEYS[4] = {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN};
// The virtual-key codes of letters equal their upper-case ASCII codes, so plain characters serve
// here.
constexpr int FIXED_BUTTON_KEYS[INPUT_BUTTON_NUM] = {'Z', 'X', 'C', 'V', 'A', 'S', 'D', 'F'};
// Index d means the same direction in FIXED_DIR_KEYS, DIR_BITS and DIR_NUM_STEPS, and
// FIXED_DIR_KEYS also fills configuration slots 0 to 3. Reorder them only together.
constexpr uint16_t DIR_BITS[4] = {DIR_LEFT, DIR_RIGHT, DIR_UP, DIR_DOWN};
// Steps of the direction number for left, right, up and down.
constexpr int DIR_NUM_STEPS[4] = {-1, +1, -3, +3};

class cSystemInputSource : public cInputSource
{
public:
    // Only the high bit, held now, is tested. The low bit tells of a press since an earlier call
    // and would report keys already released.
    bool IsKeyDown(int nVirtKey) override { return (GetAsyncKeyState(nVirtKey) & 0x8000) != 0; }
    MMRESULT ReadJoystick(UINT uJoyId, JOYINFOEX* lpInfo) override { return joyGetPosEx(uJoyId, lpInfo); }
};

// Not owned: the source set here is never deleted by this code, so it must outlive its use or be
// replaced with null first.
cInputSource* lpInputSource = nullptr;

bool IsKeyboardSource(int32_t nSource)
{
    return nSource == KEYCONFIG_SOURCE_KEYBOARD;
}

bool IsJoystickSource(int32_t nSource)
{
    // The keyboard's number 8 lies inside the joystick range 0 to 15, so it has to be excluded
    // here; a slot can never name joystick 8.
    return nSource >= 0 && nSource < KEYCONFIG_JOYSTICK_MAX && !IsKeyboardSource(nSource);
}

bool IsValidSlot(const KEYCONFIG_SLOT& slot, bool bDirection)
{
    if (IsKeyboardSource(slot.nSource))
        return slot.wCode <= 0xFF;  // a virtual key (0 = none)
    if (!IsJoystickSource(slot.nSource))
        return false;
    if (!bDirection)
        return true;  // any mask of joystick buttons
    // A direction slot takes exactly one axis code or 0 for none. A combination such as 256 | 1024
    // is refused, although AxisHolds would accept either half of it.
    switch (slot.wCode) {
    case 0:
    case KEYCONFIG_AXIS_X_LOW:
    case KEYCONFIG_AXIS_X_HIGH:
    case KEYCONFIG_AXIS_Y_LOW:
    case KEYCONFIG_AXIS_Y_HIGH:
        return true;
    default:
        return false;
    }
}

bool AxisHolds(uint16_t wCode, const JOYINFOEX& info)
{
    return ((wCode & KEYCONFIG_AXIS_X_LOW) && info.dwXpos <= JOY_AXIS_LOW) ||
           ((wCode & KEYCONFIG_AXIS_X_HIGH) && info.dwXpos >= JOY_AXIS_HIGH) ||
           ((wCode & KEYCONFIG_AXIS_Y_LOW) && info.dwYpos <= JOY_AXIS_LOW) ||
           ((wCode & KEYCONFIG_AXIS_Y_HIGH) && info.dwYpos >= JOY_AXIS_HIGH);
}

// Repeat of one axis: a change is reported at once; a steady state only when
// the counter has reached the first delay and is a multiple of the interval.
void RepeatAxis(uint16_t& wDir, uint16_t wMask, uint16_t wRaw, uint16_t wPrev, int32_t& nCount, int32_t nFirst,
                int32_t nInterval)
{
    // Only this axis's bits are compared, so pressing up while right is held does not restart
    // right's count. A release counts as a change too.
    if ((wRaw & wMask) != (wPrev & wMask)) {
        nCount = 0;
        return;
    }
    // Stopping at the maximum avoids signed overflow, which is undefined, when a direction stays
    // unchanged for very long.
    if (nCount < INT32_MAX)
        ++nCount;
    // With first 18 and interval 6, a held direction passes on the frame of the change, then at
    // counts 18, 24, 30. With first 7 and interval 2 the first repeat comes at 8, because 7 is no
    // multiple of 2.
    if (!(nCount >= nFirst && nCount % std::max(1, nInterval) == 0))
        wDir = static_cast<uint16_t>(wDir & ~wMask);
}

}  // namespace

// ---------------------------------------------------------------------------
// Key configuration
// ---------------------------------------------------------------------------

bool IsValidKeyConfig(const KEYCONFIG& config)
{
    if (config.nSlotNum < KEYCONFIG_FIRST_BUTTON_SLOT || config.nSlotNum > KEYCONFIG_SLOT_MAX)
        return false;
    if (config.nJoyNum < 0 || config.nJoyNum > KEYCONFIG_JOYSTICK_MAX)
        return false;
    // One bad slot rejects the whole record here, whereas CheckKeyConfig empties that slot and
    // keeps the rest. Slots from nSlotNum on are not looked at.
    for (int s = 0; s < config.nSlotNum; ++s) {
        if (!IsValidSlot(config.aSlot[s], s < KEYCONFIG_FIRST_BUTTON_SLOT))
            return false;
    }
    return true;
}

int LoadKeyConfig(const char* szPath, KEYCONFIG* lpConfig)
{
    HANDLE hFile = INVALID_HANDLE_VALUE;
    if (!OpenFileRead(&hFile, szPath))
        return 0;
    // Up to one record: a shorter file leaves the rest zero, a longer one is read no further.
    KEYCONFIG config = {};
    // The read goes into a local record, so a failure leaves the caller's untouched. An empty file
    // still counts as read: its slot count stays 0, which CheckKeyConfig then reports as unusable.
    DWORD dwRead = 0;
    const BOOL bRead = ReadFile(hFile, &config, sizeof(config), &dwRead, nullptr);
    CloseFileHandle(&hFile);
    if (!bRead)
        return 0;
    *lpConfig = config;
    return 1;
}

std::string CheckKeyConfig(KEYCONFIG& config, bool& bUsable)
{
    char szText[128];
    bUsable = false;
    // The slot count must be proven in range before the loop below uses it as the bound for aSlot.
    // At least the four direction slots are required.
    if (config.nSlotNum < KEYCONFIG_FIRST_BUTTON_SLOT || config.nSlotNum > KEYCONFIG_SLOT_MAX) {
        std::snprintf(szText, sizeof(szText), "スロット数 %d", static_cast<int>(config.nSlotNum));
        return szText;
    }
    if (config.nJoyNum < 0 || config.nJoyNum > KEYCONFIG_JOYSTICK_MAX) {
        std::snprintf(szText, sizeof(szText), "ジョイスティック数 %d", static_cast<int>(config.nJoyNum));
        return szText;
    }
    bUsable = true;
    std::string strIgnored;
    for (int s = 0; s < config.nSlotNum; ++s) {
        // The slot index decides the rule: 0 to 3 are checked as directions, the later ones as
        // buttons.
        if (IsValidSlot(config.aSlot[s], s < KEYCONFIG_FIRST_BUTTON_SLOT))
            continue;
        // A slot that names no usable input gives nothing; the others still work.
        config.aSlot[s] = {KEYCONFIG_SOURCE_KEYBOARD, 0, {0, 0}};
        std::snprintf(szText, sizeof(szText), "%sスロット %d", strIgnored.empty() ? "" : ", ", s);
        strIgnored += szText;
    }
    return strIgnored;
}

void SetDefaultKeyConfig(KEYCONFIG* lpConfig)
{
    *lpConfig = {};
    for (int s = 0; s < KEYCONFIG_SLOT_MAX; ++s) {
        lpConfig->aSlot[s].nSource = KEYCONFIG_SOURCE_KEYBOARD;
        lpConfig->aSlot[s].wCode = static_cast<uint16_t>(s < KEYCONFIG_FIRST_BUTTON_SLOT
                                                             ? FIXED_DIR_KEYS[s]
                                                             : FIXED_BUTTON_KEYS[s - KEYCONFIG_FIRST_BUTTON_SLOT]);
    }
    // The table holds the same keys as the fixed layout, so it is already filled with working keys
    // if mapping is switched on. With mapping 0, Poll reads the fixed layout and ignores these
    // slots.
    lpConfig->nSlotNum = KEYCONFIG_SLOT_MAX;
    lpConfig->nJoyNum = 1;
    lpConfig->bMapping = 0;
}

// ---------------------------------------------------------------------------
// Reading source
// ---------------------------------------------------------------------------

void SetInputSource(cInputSource* lpSource)
{
    lpInputSource = lpSource;
}

cInputSource& GetInputSource()
{
    // The system source is built on the first call and serves whenever no other source is set.
    static cSystemInputSource system;
    return lpInputSource ? *lpInputSource : system;
}

// ---------------------------------------------------------------------------
// cInputDevice
// ---------------------------------------------------------------------------

cInputDevice::cInputDevice()
{
    Reset();
}

// Restores the button masks only; the latch, repeat counts, direction history and joystick retry
// state keep their values.
void cInputDevice::Reset()
{
    for (int i = 0; i < INPUT_BUTTON_NUM; ++i)
        m_awJoyButton[i] = static_cast<uint16_t>(1 << i);
}

void cInputDevice::SetRepeat(int nFirst, int nInterval)
{
    m_nRepeatFirst = std::max(0, nFirst);
    // An interval below 1 would make no sense as a divisor in the repeat test, so 1, a repeat on
    // every frame once the first delay is over, is the smallest.
    m_nRepeatInterval = std::max(1, nInterval);
}

void cInputDevice::ClearReading()
{
    m_wDir = 0;
    m_wButton = 0;
    m_nDirNum = DIR_NUM_NONE;
}

bool cInputDevice::ReadJoystick(UINT uJoyId, int nRetryBase, JOYINFOEX* lpInfo)
{
    // While no joystick is present, this many calls return without touching the driver, so a
    // missing joystick does not cost a driver call each frame.
    if (!m_bJoyPresent && m_nJoyRetry > 0) {
        --m_nJoyRetry;
        return false;
    }
    std::memset(lpInfo, 0, sizeof(*lpInfo));
    // joyGetPosEx requires the size and the flags to be filled in before the call, and the flags
    // select which fields it returns.
    lpInfo->dwSize = sizeof(*lpInfo);
    lpInfo->dwFlags = JOY_RETURNX | JOY_RETURNY | JOY_RETURNBUTTONS;
    // Any error (no driver, unplugged, bad id) counts as no joystick.
    if (GetInputSource().ReadJoystick(uJoyId, lpInfo) != JOYERR_NOERROR) {
        m_bJoyPresent = 0;
        // A retry base of 60 gives 2 × 60 = 120 skipped calls before the next attempt; a base of 0
        // or less retries on every call.
        m_nJoyRetry = JOY_RETRY_FACTOR * std::max(0, nRetryBase);
        return false;
    }
    m_bJoyPresent = 1;
    return true;
}

int cInputDevice::Poll(UINT uJoyId, int nSources, int nRetryBase)
{
    // Poll and PollMapped each refuse the other's mode and then leave the last reading as it was,
    // so for a given bMapping just one of them fills the fields.
    if (KeyConfig.bMapping)
        return 0;
    JOYINFOEX info;
    bool bJoystick = ReadJoystick(uJoyId, nRetryBase, &info) && (nSources & INPUT_SOURCE_JOYSTICK);
    bool bJoyDir = false;
    bool bJoyButton = false;
    if (bJoystick) {
        ClearReading();
        // The horizontal axis sets the number and the vertical one shifts it by a row: left gives
        // 4, and up with it gives 4 - 3 = 1, the top left. This is why the horizontal axis comes
        // first.
        if (info.dwXpos <= JOY_AXIS_LOW) {
            m_nDirNum = 4;
            m_wDir |= DIR_LEFT;
        } else if (info.dwXpos >= JOY_AXIS_HIGH) {
            m_nDirNum = 6;
            m_wDir |= DIR_RIGHT;
        }
        if (info.dwYpos <= JOY_AXIS_LOW) {
            m_nDirNum -= 3;
            m_wDir |= DIR_UP;
        } else if (info.dwYpos >= JOY_AXIS_HIGH) {
            m_nDirNum += 3;
            m_wDir |= DIR_DOWN;
        }
        for (int i = 0; i < INPUT_BUTTON_NUM; ++i) {
            if (info.dwButtons & m_awJoyButton[i])
                m_wButton |= static_cast<uint16_t>(1 << i);
        }
        // Directions and buttons fall back separately, so a stick direction can be combined with a
        // keyboard button in the same frame.
        bJoyDir = m_nDirNum != DIR_NUM_NONE;
        bJoyButton = m_wButton != 0;
    }
    // What the joystick did not give comes from the keyboard; without the
    // keyboard among the sources it is nothing (no held state left over).
    bool bKeyboard = (nSources & INPUT_SOURCE_KEYBOARD) != 0;
    cInputSource& source = GetInputSource();
    if (!bJoyDir) {
        m_nDirNum = DIR_NUM_NONE;
        m_wDir = 0;
        for (int d = 0; bKeyboard && d < 4; ++d) {
            if (source.IsKeyDown(FIXED_DIR_KEYS[d])) {
                // Opposite keys cancel in the number but not in the bits: left and right together
                // give 5 - 1 + 1 = 5 with both bits set.
                m_nDirNum += DIR_NUM_STEPS[d];
                m_wDir |= DIR_BITS[d];
            }
        }
    }
    if (!bJoyButton) {
        m_wButton = 0;
        for (int i = 0; bKeyboard && i < INPUT_BUTTON_NUM; ++i) {
            if (source.IsKeyDown(FIXED_BUTTON_KEYS[i]))
                m_wButton |= static_cast<uint16_t>(1 << i);
        }
    }
    return 1;
}

int cInputDevice::PollMapped(int nTables, int nRetryBase)
{
    if (!KeyConfig.bMapping)
        return 0;
    JOYINFOEX aInfo[KEYCONFIG_JOYSTICK_MAX];
    bool abRead[KEYCONFIG_JOYSTICK_MAX] = {};
    // The clamp keeps the loop inside both arrays even if KeyConfig was changed without a check.
    int nJoyNum = std::clamp(KeyConfig.nJoyNum, 0, KEYCONFIG_JOYSTICK_MAX);
    for (int id = 0; id < nJoyNum; ++id)
        abRead[id] = ReadJoystick(static_cast<UINT>(id), nRetryBase, &aInfo[id]);

    cInputSource& source = GetInputSource();
    // Tells whether slot s is held. Entries of aInfo are uninitialised until read, so abRead must
    // be tested first; a slot naming a joystick at or beyond nJoyNum therefore gives nothing.
    auto pressed = [&](int s) {
        const KEYCONFIG_SLOT& slot = KeyConfig.aSlot[s];
        if (IsKeyboardSource(slot.nSource))
            return slot.wCode != 0 && source.IsKeyDown(slot.wCode);
        if (!IsJoystickSource(slot.nSource) || !abRead[slot.nSource])
            return false;
        const JOYINFOEX& info = aInfo[slot.nSource];
        if (s < KEYCONFIG_FIRST_BUTTON_SLOT)
            return AxisHolds(slot.wCode, info);
        return (info.dwButtons & slot.wCode) != 0;
    };

    ClearReading();
    // The record holds one table.
    if (nTables < 1)
        return 1;
    // Left wins over right and up over down when both are held, unlike the fixed keyboard reading,
    // which sets both bits.
    if (pressed(0)) {
        m_nDirNum -= 1;
        m_wDir |= DIR_LEFT;
    } else if (pressed(1)) {
        m_nDirNum += 1;
        m_wDir |= DIR_RIGHT;
    }
    if (pressed(2)) {
        m_nDirNum -= 3;
        m_wDir |= DIR_UP;
    } else if (pressed(3)) {
        m_nDirNum += 3;
        m_wDir |= DIR_DOWN;
    }
    int nSlotNum = std::min(KeyConfig.nSlotNum, KEYCONFIG_SLOT_MAX);
    // Button slot 4 + j sets bit j, so a slot count of 6 provides only buttons 1 and 2.
    for (int j = 0; KEYCONFIG_FIRST_BUTTON_SLOT + j < nSlotNum && j < INPUT_BUTTON_NUM; ++j) {
        if (pressed(KEYCONFIG_FIRST_BUTTON_SLOT + j))
            m_wButton |= static_cast<uint16_t>(1 << j);
    }
    return 1;
}

void cInputDevice::UpdateRepeat()
{
    // The raw bits are taken before any filtering: the history needs what was held, not what was
    // reported, or each suppressed frame would look like a release. Example: left (1), then left
    // with up (5), makes the history 0x15.
    uint16_t wRaw = static_cast<uint16_t>(m_wDir & 0x0F);
    uint16_t wPrev = static_cast<uint16_t>(m_wDirHistory & 0x0F);
    m_wDirHistory = static_cast<uint16_t>((m_wDirHistory << 4) | wRaw);
    RepeatAxis(m_wDir, DIR_LEFT | DIR_RIGHT, wRaw, wPrev, m_nRepeatCountX, m_nRepeatFirst, m_nRepeatInterval);
    RepeatAxis(m_wDir, DIR_UP | DIR_DOWN, wRaw, wPrev, m_nRepeatCountY, m_nRepeatFirst, m_nRepeatInterval);
}

// Holding Z reports it once. Pressing X while Z stays down reports nothing, and the next press
// counts only after a frame with both released. Buttons outside the mask pass through unchanged.
void cInputDevice::UpdateTrigger(int nMask)
{
    int nBits = nMask & INPUT_BUTTON_ALL;
    if (nBits == 0)
        nBits = INPUT_BUTTON_ALL;
    // The held state is copied because the loop clears bits in m_wButton, and the release test at
    // the end must see what was really held.
    uint16_t wHeld = m_wButton;
    for (int i = 0; i < INPUT_BUTTON_NUM; ++i) {
        uint16_t wBit = static_cast<uint16_t>(1 << i);
        if (!(nBits & wBit) || !(wHeld & wBit))
            continue;
        if (!m_bButtonLatch) {
            // A new press: everything held is reported this frame.
            m_bButtonLatch = 1;
            // Returning here keeps the reported buttons; going on would reach the clearing below
            // and wipe the new press.
            return;
        }
        m_wButton = static_cast<uint16_t>(m_wButton & ~wBit);
    }
    // The latch opens again only after a frame with none of the mask held.
    if (wHeld & nBits)
        m_wButton = static_cast<uint16_t>(m_wButton & ~nBits);
    else
        m_bButtonLatch = 0;
}

// ---------------------------------------------------------------------------
// The game's devices
// ---------------------------------------------------------------------------

VECTOR_CLASS<cInputDevice>& InputDevices()
{
    // Built on the first call with one device, so it does not depend on the initialisation order
    // of other globals.
    static VECTOR_CLASS<cInputDevice> devices(1);
    return devices;
}

void BeginJoystickWarmUp()
{
    // Static, so the work object stays alive after this function returns.
    static cWorkAhead s_WarmUp;
    // The system's own read, whatever source the game reads through: it is
    // the system's driver that is loaded.
    s_WarmUp.Start([] {
        JOYINFOEX info = {};
        info.dwSize = sizeof(info);
        info.dwFlags = JOY_RETURNALL;
        // The result is ignored, since the call matters only for loading the driver; a failure
        // leaves the game's own devices untouched.
        joyGetPosEx(JOYSTICKID1, &info);
    });
}

void InitInputDevices(const char* szKeyConfigPath)
{
    for (auto& device : InputDevices())
        device.Reset();
    // Loaded and checked in a local record, so KeyConfig receives either a usable configuration or
    // the defaults. The check must precede the copy because it also empties the bad slots.
    KEYCONFIG config = {};
    if (!LoadKeyConfig(szKeyConfigPath, &config)) {
        SetDefaultKeyConfig(&KeyConfig);
        return;
    }
    bool bUsable = false;
    const std::string strIgnored = CheckKeyConfig(config, bUsable);
    if (bUsable) {
        KeyConfig = config;
        if (!strIgnored.empty())
            Report("%s の一部を無視しました。(%s)", szKeyConfigPath, strIgnored.c_str());
        return;
    }
    SetDefaultKeyConfig(&KeyConfig);
    Report("%s を無視し、標準のキー設定を使います。(%s)", szKeyConfigPath, strIgnored.c_str());
}

int RepeatFirstForFrameRate(int nFrameRate)
{
    // Multiplying before dividing keeps the precision: 50 × 18 / 60 = 15, while 50 / 60 first
    // would give 0.
    return std::max(0, nFrameRate) * 18 / 60;
}

int RepeatIntervalForFrameRate(int nFrameRate)
{
    // Low rates would round down to 0, for example 5 × 6 / 60, hence the minimum of 1.
    return std::max(1, std::max(0, nFrameRate) * 6 / 60);
}

void SetInputRepeatFromFrameRate(int nFrameRate)
{
    InputDevices().At(0).SetRepeat(RepeatFirstForFrameRate(nFrameRate), RepeatIntervalForFrameRate(nFrameRate));
}

void ReadInputDevice0()
{
    cInputDevice& device = InputDevices().At(0);
    // Fills in the raw reading only; key repeat and latch are separate calls on the device
    // afterwards.
    if (KeyConfig.bMapping)
        device.PollMapped(1, 60);
    else
        device.Poll(0, INPUT_SOURCE_JOYSTICK | INPUT_SOURCE_KEYBOARD, 60);
}
