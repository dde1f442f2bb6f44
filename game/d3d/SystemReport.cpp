// The display part of the game's report log and the driver-interface version, through DxDiag and Direct3D 9.
#include <windows.h>
#include <d3d9.h>
#include <initguid.h>
#include <dxdiag.h>

#include "game/d3d/SystemReport.h"

#include "foundation/LateLibrary.h"
#include "foundation/Log.h"
#include "game/d3d/DDD3D.h"

#include <cstdlib>
#include <mutex>

namespace {

constexpr int DDI_UNKNOWN = 99999;

// The usages of the format table with their labels.
struct FORMAT_USAGE
{
    const char* szSurface;
    const char* szTexture;
    DWORD dwUsage;
};

const FORMAT_USAGE FORMAT_USAGES[DISPLAY_FORMAT_USAGES] = {
    {"AU-SU", "AU-TE", D3DUSAGE_AUTOGENMIPMAP},
    {"DE-SU", "DE-TE", D3DUSAGE_DEPTHSTENCIL},
    {"DM-SU", "DM-TE", D3DUSAGE_DMAP},
    {"DO-SU", "DO-TE", D3DUSAGE_DONOTCLIP},
    {"DY-SU", "DY-TE", D3DUSAGE_DYNAMIC},
    {"NP-SU", "NP-TE", D3DUSAGE_NPATCHES},
    {"PO-SU", "PO-TE", D3DUSAGE_POINTS},
    {"RT-SU", "RT-TE", D3DUSAGE_RTPATCHES},
    {"RE-SU", "RE-TE", D3DUSAGE_RENDERTARGET},
    {"SO-SU", "SO-TE", D3DUSAGE_SOFTWAREPROCESSING},
    {"WR-SU", "WR-TE", D3DUSAGE_WRITEONLY},
};

const char* CheckMark(FORMAT_CHECK check)
{
    switch (check) {
    case FORMAT_SUPPORTED: return "○ ";
    case FORMAT_NOT_AVAILABLE: return "× ";
    case FORMAT_INVALID_CALL: return "？ ";
    default: return "－ ";
    }
}

FORMAT_CHECK ToFormatCheck(HRESULT hr)
{
    if (hr == D3D_OK)
        return FORMAT_SUPPORTED;
    if (hr == D3DERR_NOTAVAILABLE)
        return FORMAT_NOT_AVAILABLE;
    if (hr == D3DERR_INVALIDCALL)
        return FORMAT_INVALID_CALL;
    return FORMAT_OTHER;
}

// COM for the lifetime of the object; Ok() is false when it could not be set up.
class COM_SCOPE
{
public:
    COM_SCOPE() : m_hr(CoInitialize(nullptr)) {}
    ~COM_SCOPE()
    {
        if (SUCCEEDED(m_hr))
            CoUninitialize();
    }
    COM_SCOPE(const COM_SCOPE&) = delete;
    COM_SCOPE& operator=(const COM_SCOPE&) = delete;
    bool Ok() const { return SUCCEEDED(m_hr); }

private:
    HRESULT m_hr;
};

template <class T>
void ReleaseCom(T*& p)
{
    if (p) {
        p->Release();
        p = nullptr;
    }
}

// The DxDiag provider's root container and the texts the report reads from it.
class DXDIAG_READER
{
public:
    ~DXDIAG_READER()
    {
        ReleaseCom(m_lpRoot);
        ReleaseCom(m_lpProvider);
    }

    bool Open()
    {
        if (FAILED(CoCreateInstance(CLSID_DxDiagProvider, nullptr, CLSCTX_INPROC_SERVER, IID_IDxDiagProvider,
                                    reinterpret_cast<void**>(&m_lpProvider))))
            return false;
        DXDIAG_INIT_PARAMS params = {};
        params.dwSize = sizeof(params);
        params.dwDxDiagHeaderVersion = DXDIAG_DX9_SDK_VERSION;
        params.bAllowWHQLChecks = FALSE;
        if (FAILED(m_lpProvider->Initialize(&params)))
            return false;
        return SUCCEEDED(m_lpProvider->GetRootContainer(&m_lpRoot));
    }

    // A text property of the named child container.
    bool GetText(const wchar_t* szContainer, const wchar_t* szProp, std::string& strText)
    {
        IDxDiagContainer* lpChild = nullptr;
        if (!m_lpRoot || FAILED(m_lpRoot->GetChildContainer(szContainer, &lpChild)))
            return false;
        bool bOk = ReadText(lpChild, szProp, strText);
        ReleaseCom(lpChild);
        return bOk;
    }

    // A text property of the first child of the named container.
    bool GetFirstChildText(const wchar_t* szContainer, const wchar_t* szProp, std::string& strText)
    {
        IDxDiagContainer* lpList = nullptr;
        if (!m_lpRoot || FAILED(m_lpRoot->GetChildContainer(szContainer, &lpList)))
            return false;
        bool bOk = false;
        WCHAR szName[256];
        IDxDiagContainer* lpFirst = nullptr;
        if (SUCCEEDED(lpList->EnumChildContainerNames(0, szName, 256)) &&
            SUCCEEDED(lpList->GetChildContainer(szName, &lpFirst)))
            bOk = ReadText(lpFirst, szProp, strText);
        ReleaseCom(lpFirst);
        ReleaseCom(lpList);
        return bOk;
    }

private:
    static bool ReadText(IDxDiagContainer* lpContainer, const wchar_t* szProp, std::string& strText)
    {
        // The automation library is loaded by the diagnostics here, not at the game's launch.
        static const auto pfnClear = LateProc<HRESULT(WINAPI*)(VARIANT*)>("oleaut32.dll", "VariantClear");
        VARIANT var;
        var.vt = VT_EMPTY;  // what VariantInit does
        bool bOk = false;
        if (SUCCEEDED(lpContainer->GetProp(szProp, &var)) && var.vt == VT_BSTR && var.bstrVal) {
            int nLen = WideCharToMultiByte(CP_ACP, 0, var.bstrVal, -1, nullptr, 0, nullptr, nullptr);
            if (nLen > 0) {
                std::string str(static_cast<size_t>(nLen), '\0');
                WideCharToMultiByte(CP_ACP, 0, var.bstrVal, -1, str.data(), nLen, nullptr, nullptr);
                str.resize(static_cast<size_t>(nLen - 1));
                strText = str;
                bOk = true;
            }
        }
        if (pfnClear)
            pfnClear(&var);
        return bOk;
    }

    IDxDiagProvider* m_lpProvider = nullptr;
    IDxDiagContainer* m_lpRoot = nullptr;
};

void GatherAdapters(LPDIRECT3D9 lpD3D, D3DDEVTYPE devType, DISPLAY_REPORT& report)
{
    const UINT nCount = lpD3D->GetAdapterCount();
    for (UINT a = 0; a < nCount; ++a) {
        DISPLAY_ADAPTER_INFO info;
        D3DADAPTER_IDENTIFIER9 id = {};
        if (SUCCEEDED(lpD3D->GetAdapterIdentifier(a, 0, &id))) {
            info.strDescription = id.Description;
            info.strDriver = id.Driver;
            info.dwDriverVersionLow = id.DriverVersion.LowPart;
        }
        D3DCAPS9 caps = {};
        if (SUCCEEDED(lpD3D->GetDeviceCaps(a, devType, &caps))) {
            info.dwMaxTextureWidth = caps.MaxTextureWidth;
            info.dwMaxTextureHeight = caps.MaxTextureHeight;
            info.dwMaxTextureBlendStages = caps.MaxTextureBlendStages;
            info.dwMaxSimultaneousTextures = caps.MaxSimultaneousTextures;
            info.dwCaps2 = caps.Caps2;
            info.dwCaps3 = caps.Caps3;
            info.dwTextureCaps = caps.TextureCaps;
        }
        D3DDISPLAYMODE mode = {};
        lpD3D->GetAdapterDisplayMode(a, &mode);
        for (int u = 0; u < DISPLAY_FORMAT_USAGES; ++u) {
            const DWORD dwUsage = FORMAT_USAGES[u].dwUsage;
            info.aChecks[u][0] =
                ToFormatCheck(lpD3D->CheckDeviceFormat(a, devType, mode.Format, dwUsage, D3DRTYPE_SURFACE, mode.Format));
            info.aChecks[u][1] =
                ToFormatCheck(lpD3D->CheckDeviceFormat(a, devType, mode.Format, dwUsage, D3DRTYPE_TEXTURE, mode.Format));
        }
        report.vAdapters.push_back(info);
    }
}

// What the report needs from DxDiag: whether it could be asked, and the DirectX version text.
enum DXDIAG_STATE
{
    DXDIAG_NO_COM,       // COM could not be set up: no display lines at all
    DXDIAG_NO_PROVIDER,  // no DxDiag provider: nothing after the depth line
    DXDIAG_ANSWERED,
};

struct DXDIAG_ANSWER
{
    DXDIAG_STATE nState = DXDIAG_NO_COM;
    std::string strVersion;
};

DXDIAG_ANSWER AskDxDiag()
{
    DXDIAG_ANSWER answer;
    COM_SCOPE com;
    if (!com.Ok())
        return answer;
    answer.nState = DXDIAG_NO_PROVIDER;
    DXDIAG_READER dxdiag;
    if (!dxdiag.Open())
        return answer;
    answer.nState = DXDIAG_ANSWERED;
    std::string strVersion;
    if (dxdiag.GetText(L"DxDiag_SystemInfo", L"szDirectXVersionLongEnglish", strVersion))
        answer.strVersion = CleanDxDiagText(strVersion);
    return answer;
}

// DxDiag gathers the whole machine's description before it answers, a
// second or more, and every Direct3D call of the process waits behind it
// meanwhile. So the start-up defers the question: the report gathers what
// Direct3D says at once and leaves its lines pending in the log; the first
// frame asks DxDiag on a thread of its own, and the lines are written when
// it has answered, or sooner, when anything else is reported first (the
// report log's pending part). The thread touches nothing but its own COM
// objects. Any thread may take the answer; the lock keeps the state whole.
class DXDIAG_QUERY
{
public:
    // A report from now on leaves its lines pending until asked for.
    void Defer()
    {
        std::lock_guard<std::mutex> lock(m_mtx);
        m_bDeferred = true;
    }
    bool Deferred()
    {
        std::lock_guard<std::mutex> lock(m_mtx);
        return m_bDeferred;
    }
    // The report's lines are pending: what Direct3D said, waiting for the answer.
    void Pend(const DISPLAY_REPORT& report, bool bFormatTable)
    {
        std::lock_guard<std::mutex> lock(m_mtx);
        m_Report = report;
        m_bFormatTable = bFormatTable;
        m_bPending = true;
    }
    // Each frame: starts the question when lines are pending, and says
    // whether the answer is in for them.
    bool Update()
    {
        std::lock_guard<std::mutex> lock(m_mtx);
        if (!m_bPending)
            return false;
        if (!m_hThread) {
            m_hThread = CreateThread(nullptr, 0, &DXDIAG_QUERY::ThreadProc, this, 0, nullptr);
            return !m_hThread;  // no thread: asked in place by the lines
        }
        return WaitForSingleObject(m_hThread, 0) == WAIT_OBJECT_0;
    }
    // Whether the answer for the pending lines is in (taking them would not wait).
    bool AnswerIn()
    {
        std::lock_guard<std::mutex> lock(m_mtx);
        return m_bPending && m_hThread && WaitForSingleObject(m_hThread, 0) == WAIT_OBJECT_0;
    }
    // The pending lines, the answer waited for (or asked now, when never
    // started); empty when DxDiag cannot be asked.
    std::string TakeLines()
    {
        std::lock_guard<std::mutex> lock(m_mtx);
        if (!m_bPending)
            return {};
        m_bPending = false;
        m_bDeferred = false;
        const DXDIAG_ANSWER answer = TakeAnswerLocked();
        if (answer.nState != DXDIAG_ANSWERED)
            return {};
        m_Report.strDirectXVersion = answer.strVersion;
        return FormatDisplayReport(m_Report, m_bFormatTable);
    }
    // Waits for a started thread; false when it did not end in time (it is
    // then left running: ending it could leave a lock of the loader held).
    bool Finish()
    {
        std::lock_guard<std::mutex> lock(m_mtx);
        return FinishLocked();
    }

private:
    static constexpr DWORD QUERY_LIMIT_MS = 30000;
    static DWORD WINAPI ThreadProc(LPVOID lpParam)
    {
        // Only the thread writes the answer, and only before it ends.
        static_cast<DXDIAG_QUERY*>(lpParam)->m_Answer = AskDxDiag();
        return 0;
    }
    DXDIAG_ANSWER TakeAnswerLocked()
    {
        if (!m_hThread)
            return AskDxDiag();
        if (!FinishLocked())
            return DXDIAG_ANSWER{DXDIAG_NO_PROVIDER, {}};
        DXDIAG_ANSWER answer = m_Answer;
        m_Answer = {};
        return answer;
    }
    bool FinishLocked()
    {
        if (!m_hThread)
            return true;
        if (WaitForSingleObject(m_hThread, QUERY_LIMIT_MS) != WAIT_OBJECT_0)
            return false;
        CloseHandle(m_hThread);
        m_hThread = nullptr;
        return true;
    }
    std::mutex m_mtx;
    HANDLE m_hThread = nullptr;
    DXDIAG_ANSWER m_Answer;
    bool m_bDeferred = false;
    bool m_bPending = false;
    DISPLAY_REPORT m_Report;
    bool m_bFormatTable = false;
};

DXDIAG_QUERY s_DxDiagQuery;

std::string PendingDisplayLines()
{
    return s_DxDiagQuery.TakeLines();
}

// Until DxDiag has answered, what is reported waits behind the display
// lines: a line on the first frames (a music file that cannot be opened)
// would otherwise wait the whole question out on the game's threads.
bool DisplayLinesReady()
{
    return s_DxDiagQuery.AnswerIn();
}

} // namespace

std::string CleanDxDiagText(const std::string& strText)
{
    static const std::string PREFIX = "= \"";
    if (strText.compare(0, PREFIX.size(), PREFIX) != 0)
        return strText;
    std::string str = strText.substr(PREFIX.size());
    if (!str.empty() && str.back() == '"')
        str.pop_back();
    return str;
}

std::string FormatDisplayReport(const DISPLAY_REPORT& report, bool bFormatTable)
{
    std::string str;
    if (!report.strDirectXVersion.empty())
        AppendFormat(str, "%s\n", report.strDirectXVersion.c_str());
    AppendFormat(str, "TextureMem : %dMB\n", static_cast<int>(report.dwTextureMemMB));
    for (size_t a = 0; a < report.vAdapters.size(); ++a) {
        const DISPLAY_ADAPTER_INFO& info = report.vAdapters[a];
        AppendFormat(str, "---デバイス%d\n", static_cast<int>(a));
        AppendFormat(str, "Description : %s\n", info.strDescription.c_str());
        AppendFormat(str, "Driver : %s %d\n", info.strDriver.c_str(), static_cast<int>(info.dwDriverVersionLow));
        AppendFormat(str, "TextureMaxSize : (%d,%d)\n", static_cast<int>(info.dwMaxTextureWidth),
                     static_cast<int>(info.dwMaxTextureHeight));
        AppendFormat(str, "TextureMaxBlend : (%d,%d)\n", static_cast<int>(info.dwMaxTextureBlendStages),
                     static_cast<int>(info.dwMaxSimultaneousTextures));
        if (info.dwCaps3 & D3DCAPS3_ALPHA_FULLSCREEN_FLIP_OR_DISCARD)
            str += "D3DCAPS3_ALPHA_FULLSCREEN_FLIP_OR_DISCARD\n";
        if (info.dwTextureCaps & D3DPTEXTURECAPS_POW2)
            str += "D3DPTEXTURECAPS_POW2\n";
        if (info.dwTextureCaps & D3DPTEXTURECAPS_SQUAREONLY)
            str += "D3DPTEXTURECAPS_SQUAREONLY\n";
        if (info.dwCaps2 & D3DCAPS2_DYNAMICTEXTURES)
            str += "D3DCAPS2_DYNAMICTEXTURES\n";
        if (!bFormatTable)
            continue;
        for (int u = 0; u < DISPLAY_FORMAT_USAGES; ++u) {
            str += FORMAT_USAGES[u].szSurface;
            str += CheckMark(info.aChecks[u][0]);
            str += FORMAT_USAGES[u].szTexture;
            str += CheckMark(info.aChecks[u][1]);
            str += "\n";
        }
    }
    return str;
}

namespace {

// What Direct3D says for the display lines: all but the DxDiag line.
DISPLAY_REPORT GatherDirect3DPart(LPDIRECT3DDEVICE9 lpDevice)
{
    DISPLAY_REPORT report;
    report.dwTextureMemMB = lpDevice->GetAvailableTextureMem() >> 20;
    GatherAdapters(lpDTCon->m_lpD3D, lpDTCon->m_DevType, report);
    return report;
}

} // namespace

int ReportDxDiag(std::FILE* fp, int bFormatTable)
{
    LPDIRECT3DDEVICE9 lpDevice = DDGetDevice();
    if (!fp || !lpDevice || !lpDTCon->m_lpD3D)
        return 0;
    const DXDIAG_ANSWER answer = AskDxDiag();
    if (answer.nState == DXDIAG_NO_COM)
        return 0;
    if (answer.nState == DXDIAG_NO_PROVIDER)
        return 1;
    DISPLAY_REPORT report = GatherDirect3DPart(lpDevice);
    report.strDirectXVersion = answer.strVersion;
    const std::string str = FormatDisplayReport(report, bFormatTable != 0);
    std::fwrite(str.data(), 1, str.size(), fp);
    return 1;
}

void DeferDisplayReport()
{
    s_DxDiagQuery.Defer();
}

void UpdateDisplayReport()
{
    if (s_DxDiagQuery.Update())
        WritePendingReport();
}

void EndDisplayReport()
{
    WritePendingReport();
    s_DxDiagQuery.Finish();
}

int ReportDisplayMode(int bFormatTable)
{
    // Lines left pending by an earlier report keep their place.
    WritePendingReport();
    const std::string strName = GetReportFileName();
    std::FILE* fp = strName.empty() ? nullptr : std::fopen(strName.c_str(), "r+t");
    if (!fp)
        return 0;
    // The lines go after the system report, never over it.
    std::fseek(fp, 0, SEEK_END);
    const DD_SETTINGS& settings = DDGetSettings();
    std::fputs(settings.bWindowed ? "Mode : Window\n" : "Mode : Fullscreen\n", fp);
    std::fprintf(fp, "Bpp : %d\n", settings.nBpp);
    LPDIRECT3DDEVICE9 lpDevice = DDGetDevice();
    const bool bPend = lpDevice && lpDTCon->m_lpD3D && s_DxDiagQuery.Deferred();
    if (bPend) {
        s_DxDiagQuery.Pend(GatherDirect3DPart(lpDevice), bFormatTable != 0);
    } else if (lpDevice) {
        ReportDxDiag(fp, bFormatTable);
    }
    std::fclose(fp);
    if (bPend)
        SetPendingReport(&PendingDisplayLines, &DisplayLinesReady);
    return 1;
}

int ParseDdiVersion(const char* szText)
{
    if (!szText || *szText < '0' || *szText > '9')
        return DDI_UNKNOWN;
    int nValue = 0;
    for (const char* p = szText; *p >= '0' && *p <= '9' && nValue < DDI_UNKNOWN; ++p)
        nValue = nValue * 10 + (*p - '0');
    return nValue == 0 ? DDI_UNKNOWN : nValue;
}

int ReadDdiVersionFromDxDiag()
{
    COM_SCOPE com;
    if (!com.Ok())
        return 0;
    DXDIAG_READER dxdiag;
    std::string strText;
    if (!dxdiag.Open() || !dxdiag.GetFirstChildText(L"DxDiag_DisplayDevices", L"szDDIVersionEnglish", strText))
        return DDI_UNKNOWN;
    return ParseDdiVersion(strText.c_str());
}

int GetDisplayDdiVersion()
{
    if (IsWindowsVersionAtLeast(6, 0))
        return 9;
    return ReadDdiVersionFromDxDiag();
}
