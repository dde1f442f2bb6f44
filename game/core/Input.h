// Keyboard and joystick reading into direction and button bits, key repeat, button latch and the key configuration.
#pragma once

#include <string>

#include <windows.h>
#include <mmsystem.h>

#include <cstddef>
#include <cstdint>

#include "foundation/Containers.h"

// ---------------------------------------------------------------------------
// Bits and numbers of a reading
// ---------------------------------------------------------------------------
enum INPUT_DIR_BIT
{
    DIR_LEFT = 1,
    DIR_RIGHT = 2,
    DIR_UP = 4,
    DIR_DOWN = 8,
};

// Buttons 1 to 8 are the bits 1, 2, 4, ... 128 of the button field.
constexpr int INPUT_BUTTON_NUM = 8;
constexpr int INPUT_BUTTON_ALL = 0xFF;

// Direction number in keypad layout with 1 at the top left; 5 = no direction.
constexpr int DIR_NUM_NONE = 5;

// Sources of the fixed reading.
enum INPUT_SOURCE
{
    INPUT_SOURCE_JOYSTICK = 1,
    INPUT_SOURCE_KEYBOARD = 2,
};

// Joystick axis limits: at or below the low limit is left/up, at or above the
// high limit right/down.
constexpr DWORD JOY_AXIS_LOW = 10000;
constexpr DWORD JOY_AXIS_HIGH = 55535;

// Frames the joystick is left alone after a failed read, per unit of the retry base.
constexpr int JOY_RETRY_FACTOR = 2;

// ---------------------------------------------------------------------------
// Key configuration: the whole content of user_data\KeyConfig.dat
// ---------------------------------------------------------------------------
constexpr int KEYCONFIG_SLOT_MAX = 12;        // left, right, up, down, buttons 1 to 8
constexpr int KEYCONFIG_FIRST_BUTTON_SLOT = 4;
constexpr int32_t KEYCONFIG_SOURCE_KEYBOARD = 8;
constexpr int KEYCONFIG_JOYSTICK_MAX = 16;    // joystick ids 0 to 15
constexpr size_t KEYCONFIG_FILE_SIZE = 108;

// Axis codes of a joystick direction slot.
enum KEYCONFIG_AXIS
{
    KEYCONFIG_AXIS_X_LOW = 256,
    KEYCONFIG_AXIS_X_HIGH = 512,
    KEYCONFIG_AXIS_Y_LOW = 1024,
    KEYCONFIG_AXIS_Y_HIGH = 2048,
};

struct KEYCONFIG_SLOT
{
    int32_t nSource;         // KEYCONFIG_SOURCE_KEYBOARD, or a joystick id
    uint16_t wCode;          // virtual key, axis code or joystick button mask
    uint8_t abReserved[2];
};

struct KEYCONFIG
{
    KEYCONFIG_SLOT aSlot[KEYCONFIG_SLOT_MAX];
    int32_t nSlotNum;  // slots in use; buttons are slots 4 to nSlotNum - 1
    int32_t nJoyNum;   // joysticks read: ids 0 to nJoyNum - 1
    int32_t bMapping;  // non-zero: read through this table; 0: the fixed reading
};
static_assert(sizeof(KEYCONFIG_SLOT) == 8, "a key slot takes 8 bytes in the file");
static_assert(sizeof(KEYCONFIG) == KEYCONFIG_FILE_SIZE, "the key configuration is the whole file");

// The game's key configuration (all zero until start-up loads or defaults it).
extern KEYCONFIG KeyConfig;

// Reads up to one record from the file (a shorter file leaves the rest zero, a
// longer one is read no further): 1 when the file could be read, else 0 and the
// record is left as it was. The fields are not checked here (CheckKeyConfig).
int LoadKeyConfig(const char* szPath, KEYCONFIG* lpConfig);
// Checks a loaded record. A slot count or joystick count out of range makes it
// unusable (bUsable false; the text names the field); a slot naming no usable
// input is made an empty keyboard slot and named in the text ("" when nothing
// was wrong). The start-up writes the text to the report log.
std::string CheckKeyConfig(KEYCONFIG& config, bool& bUsable);
// Arrow keys, Z X C V A S D F from the keyboard; 12 slots, one joystick, mapping off.
void SetDefaultKeyConfig(KEYCONFIG* lpConfig);
// Every slot's source and code, the slot count and the joystick count in range.
bool IsValidKeyConfig(const KEYCONFIG& config);

// ---------------------------------------------------------------------------
// Where readings come from. The game uses the system's keyboard and
// joysticks; tests put their own source in place to drive key sequences.
// ---------------------------------------------------------------------------
class cInputSource
{
public:
    virtual ~cInputSource() = default;
    // The key is held now (GetAsyncKeyState's high bit).
    virtual bool IsKeyDown(int nVirtKey) = 0;
    // joyGetPosEx: JOYERR_NOERROR with the position, or an error code.
    virtual MMRESULT ReadJoystick(UINT uJoyId, JOYINFOEX* lpInfo) = 0;
};

// Null puts the system's source back.
void SetInputSource(cInputSource* lpSource);
cInputSource& GetInputSource();

// ---------------------------------------------------------------------------
// cInputDevice: one input device's reading, key repeat and button latch.
// ---------------------------------------------------------------------------
class cInputDevice
{
public:
    uint16_t m_wDir = 0;          // held directions; after the repeat: those reported this frame
    uint16_t m_wButton = 0;       // held buttons; after the latch: those reported this frame
    uint16_t m_wDirHistory = 0;   // raw direction bits of the last four frames, newest in bits 0 to 3
    int32_t m_nDirNum = DIR_NUM_NONE;
    int32_t m_nRepeatCountX = 0;  // frames since left/right last changed
    int32_t m_nRepeatCountY = 0;  // frames since up/down last changed
    int32_t m_nRepeatFirst = 18;  // first repeat delay in frames
    int32_t m_nRepeatInterval = 6;
    int32_t m_bButtonLatch = 0;   // 1 while a reported press waits for all latched buttons to be released
    uint16_t m_awJoyButton[INPUT_BUTTON_NUM] = {};  // joystick button bits that make buttons 1 to 8
    int32_t m_bJoyPresent = 0;    // 1 after a successful joystick read
    int32_t m_nJoyRetry = 0;      // frames still to skip the joystick after a failed read

    cInputDevice();  // Reset

    // Joystick button masks back to 1, 2, 4, ... 128.
    void Reset();
    // Fixed reading: arrow keys and Z X C V A S D F, and joystick uJoyId.
    // 0 at once when the key configuration's mapping is on, else 1.
    int Poll(UINT uJoyId, int nSources, int nRetryBase);
    // Reading through the key configuration: 0 at once when its mapping is off, else 1.
    int PollMapped(int nTables, int nRetryBase);
    // Key repeat of the direction bits (once per frame after the reading).
    void UpdateRepeat();
    // One-shot latch of the buttons in nMask (0 = all eight).
    void UpdateTrigger(int nMask);
    // Delay before the first repeat and the interval after it, in frames.
    void SetRepeat(int nFirst, int nInterval);

private:
    // Reads one joystick unless a recent failure says to wait; true with the position.
    bool ReadJoystick(UINT uJoyId, int nRetryBase, JOYINFOEX* lpInfo);
    void ClearReading();
};

// The input-device table; the game uses device 0 only.
VECTOR_CLASS<cInputDevice>& InputDevices();

// Start-up: every device reset, then the key configuration from szPath or the defaults.
void InitInputDevices(const char* szKeyConfigPath);
// The first joystick read of a process loads the system's joystick driver,
// which takes a while: reading once on a worker during the start-up spares
// the first frame that wait.
void BeginJoystickWarmUp();
// Repeat delays from the frame rate: first int(rate / 60 × 18), interval max(1, int(rate / 60 × 6)).
int RepeatFirstForFrameRate(int nFrameRate);
int RepeatIntervalForFrameRate(int nFrameRate);
// Device 0's repeat delays for the frame rate.
void SetInputRepeatFromFrameRate(int nFrameRate);
// One frame's reading of device 0: through the key configuration when its
// mapping is on, else the keyboard with the first joystick.
void ReadInputDevice0();

// Path of the key configuration file.
constexpr const char KEYCONFIG_PATH[] = "user_data\\KeyConfig.dat";
