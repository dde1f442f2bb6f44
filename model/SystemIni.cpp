// System.ini reader shared by both programs, and the screen mode and frame-rate values the game derives from it.
#include "model/SystemIni.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "foundation/Log.h"
#include "foundation/MessageBox.h"
#include "foundation/TextUtil.h"

cSystemIni IniSettings;
cScreenValues ScreenValues;

namespace
{

// The field that cIni entry i feeds.
int32_t cSystemIni::* const kIniFields[SYSTEM_INI_COUNT] = {
    &cSystemIni::WindowMode, &cSystemIni::Color,   &cSystemIni::VSync,           &cSystemIni::FrameRate,
    &cSystemIni::ShowFps,    &cSystemIni::English, &cSystemIni::Midi_DirectMusic,
};

// How a key part ended.
enum KEY_END
{
    KEY_FILE_END,  // end of file: "Exit" was never reached
    KEY_NUL,       // a NUL byte ends the file
    KEY_LINE_END,  // a line without '='
    KEY_EQUALS,    // a value follows
};

// Reads a key part: blanks, tabs and carriage returns are dropped wherever
// they stand; the key ends at '=' or a line feed.
KEY_END ReadKeyPart(FILE* fp, std::string& strKey)
{
    strKey.clear();
    for (;;) {
        const int c = getc(fp);
        if (c == EOF)
            return KEY_FILE_END;
        if (c == '\r' || c == ' ' || c == '\t')
            continue;
        if (c == '\0')
            return KEY_NUL;
        if (c == '\n')
            return KEY_LINE_END;
        if (c == '=')
            return KEY_EQUALS;
        if (strKey.size() < SYSTEM_INI_TEXT_MAX)
            strKey += static_cast<char>(c);
    }
}

// Reads a value up to its terminator (blank, tab, '/', line feed or NUL),
// which is consumed. false when the file ends inside the value.
bool ReadValue(FILE* fp, std::string& strValue)
{
    strValue.clear();
    for (;;) {
        const int c = getc(fp);
        if (c == EOF)
            return false;
        if (c == ' ' || c == '\t' || c == '/' || c == '\n' || c == '\0')
            return true;
        if (strValue.size() < SYSTEM_INI_TEXT_MAX)
            strValue += static_cast<char>(c);
    }
}

// Leading decimal digits with an optional sign, 0 without any; a number
// beyond the int32 range gives the nearest end of it.
int32_t ParseIniNumber(const std::string& strValue)
{
    long long nValue = strtoll(strValue.c_str(), nullptr, 10);
    if (nValue > INT32_MAX)
        nValue = INT32_MAX;
    if (nValue < INT32_MIN)
        nValue = INT32_MIN;
    return static_cast<int32_t>(nValue);
}

// The first entry with this key decides; entries after the seventh feed nothing.
void ApplyIniKey(const std::string& strKey, int32_t nValue, cSystemIni& settings, const VECTOR_CLASS<cIni>& entries)
{
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].m_szKey != strKey)
            continue;
        if (i < SYSTEM_INI_COUNT)
            settings.*kIniFields[i] = nValue;
        return;
    }
}

bool ReadIniStream(FILE* fp, cSystemIni& settings, const VECTOR_CLASS<cIni>& entries)
{
    std::string strKey, strValue;
    for (int nPass = 0; nPass < SYSTEM_INI_MAX_PASSES; ++nPass) {
        switch (ReadKeyPart(fp, strKey)) {
        case KEY_FILE_END:
            return false;
        case KEY_NUL:
            return true;
        case KEY_LINE_END:
            if (strKey == "Exit")
                return true;
            continue;  // a line without '=' is ignored
        case KEY_EQUALS:
            break;
        }
        if (!ReadValue(fp, strValue))
            return false;
        ApplyIniKey(strKey, ParseIniNumber(strValue), settings, entries);
    }
    return true;
}

const char kReadFailedText[] =
    "System.ini の読み込みに失敗しました！\nSystem.ini のバージョンが古い可能性があります。";
const char kWindowDepthText[] =
    "画面モードが不正です！\nウインドウモードではSystem.iniの設定と画面の色の設定を合わせて下さい！";
const char kBadDepthText[] = "画面モードが不正です！\nSystem.iniと画面の設定を見直して下さい！";

} // namespace

void ApplyIniSettings(cSystemIni& settings, const VECTOR_CLASS<cIni>& entries)
{
    settings.bDirect3D = 1;
    for (int32_t i = 0; i < SYSTEM_INI_COUNT; ++i)
        settings.*kIniFields[i] = entries.At(i).m_nValue;
}

bool ReadSystemIni(const char* szPath, cSystemIni& settings, const VECTOR_CLASS<cIni>& entries)
{
    FILE* fp = fopen(szPath, "rb");
    if (!fp)
        return false;
    const bool bResult = ReadIniStream(fp, settings, entries);
    fclose(fp);
    return bResult;
}

bool LoadSystemIni(const char* szPath, cSystemIni& settings, const VECTOR_CLASS<cIni>& entries, bool bReportFailure)
{
    ApplyIniSettings(settings, entries);
    if (ReadSystemIni(szPath, settings, entries))
        return true;
    if (bReportFailure)
        ReportAndShow("%s", kReadFailedText);
    ApplyIniSettings(settings, entries);
    return false;
}

void DeriveFrameValues(cSystemIni& settings, cScreenValues& values)
{
    values.bWindowed = settings.WindowMode != 0;
    if (settings.VSync >= 2)
        settings.VSync = 1;
    else if (settings.VSync < 0)
        settings.VSync = 0;
    if (settings.bDirect3D && settings.VSync == 1)
        settings.FrameRate = 60;
    else
        ClampInt(&settings.FrameRate, 20, 60);
    values.nFrameRate = settings.FrameRate;
    values.dFrameRateFactor = values.nFrameRate / 60.0;
    values.dFrameTimeFactor = 60.0 / values.nFrameRate;
    values.nFrameTimeTenths = static_cast<int>(60.0 / values.nFrameRate * 10.0);
}

SCREEN_MODE_CHECK ChooseColourDepth(cSystemIni& settings, cScreenValues& values, int nDesktopDepth)
{
    if (settings.Color == 0)
        settings.Color = values.bWindowed ? nDesktopDepth : 32;
    values.nColorDepth = settings.Color;
    if (settings.Color != 16 && settings.Color != 32)
        return SCREEN_MODE_BAD_DEPTH;
    if (values.bWindowed && settings.Color != nDesktopDepth)
        return SCREEN_MODE_WINDOW_DEPTH;
    return SCREEN_MODE_OK;
}

bool SetupColourDepth(cSystemIni& settings, cScreenValues& values, int nDesktopDepth)
{
    switch (ChooseColourDepth(settings, values, nDesktopDepth)) {
    case SCREEN_MODE_OK:
        return true;
    case SCREEN_MODE_WINDOW_DEPTH:
        ErrorBoxText(kWindowDepthText);
        return false;
    case SCREEN_MODE_BAD_DEPTH:
        break;
    }
    ErrorBoxText(kBadDepthText);
    return false;
}
