// System queries of the start-up report: Windows version, memory, disk, CPU and its clock.
#include "foundation/Log.h"

#include <cpuid.h>
#include <x86intrin.h>

#include <cstring>

namespace {

// Saturates rather than truncates: a plain cast would turn exactly 4 GB into 0, whereas here it
// becomes 0xFFFFFFFF.
uint32_t Cap32(DWORDLONG n)
{
    return n > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<uint32_t>(n);
}

double ToMB(uint32_t nBytes)
{
    return nBytes * (1.0 / 1024) * (1.0 / 1024);
}

// An unlisted version yields an empty string, never null, so the result can go straight into a %s.
const char* NtVersionName(DWORD nMajor, DWORD nMinor)
{
    switch (nMajor) {
    case 3: return "Windows NT 3.51";
    case 4: return "Windows NT 4.0";
    case 5:
        if (nMinor == 0) return "Windows 2000";
        if (nMinor == 1) return "Windows XP";
        if (nMinor == 2) return "Windows XP Professional x64 Edition ?";
        return "";
    case 6:
        if (nMinor == 0) return "Windows Vista";
        if (nMinor == 1) return "Windows 7";
        if (nMinor == 2) return "Windows 8";
        return "";
    default:
        return "";
    }
}

const char* Win9xVersionName(DWORD nMinor)
{
    if (nMinor == 0) return "Windows 95";
    if (nMinor == 10) return "Windows 98";
    if (nMinor == 90) return "Windows Me";
    return "";
}

} // namespace

// Each output pointer may be null and is then skipped. An unrecognised platform id leaves the
// starting values, version 6.1 with an empty name.
void DescribeWindowsVersion(const OSVERSIONINFOA& vi, std::string* pName, int* pMajor, int* pMinor)
{
    int nMajor = 6;
    int nMinor = 1;
    const char* szName = "";
    switch (vi.dwPlatformId) {
    case VER_PLATFORM_WIN32s:
        szName = "Windows 3.1";
        nMajor = 1;
        nMinor = 0;
        break;
    case VER_PLATFORM_WIN32_WINDOWS:
        szName = Win9xVersionName(vi.dwMinorVersion);
        // The 9x family reports major 1 instead of its real number, so it compares below every NT
        // release: Windows 98 becomes 1.10, and a test for 4.0 fails on it.
        nMajor = 1;
        nMinor = static_cast<int>(vi.dwMinorVersion);
        break;
    case VER_PLATFORM_WIN32_NT:
        szName = NtVersionName(vi.dwMajorVersion, vi.dwMinorVersion);
        nMajor = static_cast<int>(vi.dwMajorVersion);
        nMinor = static_cast<int>(vi.dwMinorVersion);
        break;
    default:
        break;
    }
    if (pMajor)
        *pMajor = nMajor;
    if (pMinor)
        *pMinor = nMinor;
    if (pName) {
        // The service-pack text is read only up to its array's end.
        std::string strCSD(vi.szCSDVersion, strnlen(vi.szCSDVersion, sizeof(vi.szCSDVersion)));
        // Windows XP with a service pack gives, for example, "Windows XP Service Pack 3 PID 2
        // Build 2600".
        FormatString(*pName, "%s %s PID %d Build %d", szName, strCSD.c_str(),
                     static_cast<int>(vi.dwPlatformId), static_cast<int>(vi.dwBuildNumber));
    }
}

void GetWindowsVersionName(std::string* pName, int* pMajor, int* pMinor)
{
    OSVERSIONINFOA vi;
    std::memset(&vi, 0, sizeof(vi));
    vi.dwOSVersionInfoSize = sizeof(vi);
    if (!GetVersionExA(&vi))
        vi.dwPlatformId = 0xFFFFFFFFu;  // unknown: outputs keep 6.1 and no name
    DescribeWindowsVersion(vi, pName, pMajor, pMinor);
}

// The minor number counts only when the majors are equal: 6.0 satisfies a request for 5.1 although
// 0 is below 1. If the version query fails, the comparison runs against the fallback 6.1.
bool IsWindowsVersionAtLeast(int nMajor, int nMinor)
{
    int nRunMajor = 0;
    int nRunMinor = 0;
    GetWindowsVersionName(nullptr, &nRunMajor, &nRunMinor);
    return nRunMajor > nMajor || (nRunMajor == nMajor && nRunMinor >= nMinor);
}

uint32_t GetAvailPhysMemory()
{
    MEMORYSTATUSEX ms;
    ms.dwLength = sizeof(ms);
    if (!GlobalMemoryStatusEx(&ms))
        return 0;
    return Cap32(ms.ullAvailPhys);
}

// Results stay within 0 to 0x7FFFFFFF, so 2 GB or more of free space is reported as one byte under
// 2 GB and never turns negative.
int CapDiskFreeBytes(uint64_t nBytes)
{
    return nBytes >= 0x80000000ull ? 0x7FFFFFFF : static_cast<int>(nBytes);
}

int GetDiskFreeBytes(const char* szDir)
{
    ULARGE_INTEGER nAvail;
    if (!GetDiskFreeSpaceExA(szDir, &nAvail, nullptr, nullptr))
        return 0;
    return CapDiskFreeBytes(nAvail.QuadPart);
}

// The busy wait of the clock measurement. Both intervals are read from the
// counters, so a tenth of a second gives the same megahertz as a whole one
// did, and the start-up of each program is 0.9 s shorter.
constexpr DWORD CPU_CLOCK_SAMPLE_MS = 100;

double MeasureCpuClock()
{
    LARGE_INTEGER q0, q1, q2, f;
    QueryPerformanceCounter(&q0);
    QueryPerformanceCounter(&q1);
    unsigned long long t0 = __rdtsc();
    DWORD nStart = GetTickCount();
    // The unsigned subtraction stays correct when GetTickCount wraps to 0 during the wait.
    // Overshooting the 100 ms does no harm, because the elapsed time is taken from the performance
    // counter.
    while (GetTickCount() - nStart < CPU_CLOCK_SAMPLE_MS) {
    }
    QueryPerformanceCounter(&q2);
    unsigned long long t1 = __rdtsc();
    QueryPerformanceFrequency(&f);
    // The second interval is corrected by the cost of one counter read.
    double dTicks = static_cast<double>((q2.QuadPart - q1.QuadPart) - (q1.QuadPart - q0.QuadPart));
    if (f.QuadPart <= 0 || dTicks <= 0)
        return 0;
    return static_cast<double>(t1 - t0) / (dTicks / static_cast<double>(f.QuadPart));
}

// Everything is zeroed first, so a CPUID leaf the processor lacks leaves its flags at 0 and its
// text empty.
void GetCpuInfo(CPU_INFO* pInfo)
{
    std::memset(pInfo, 0, sizeof(*pInfo));
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (__get_cpuid(0, &a, &b, &c, &d) && a > 0) {
        // CPUID leaf 0 spreads the vendor text over EBX, EDX, ECX in that order, for example
        // "Genu", "ineI", "ntel". The twelve bytes bring no terminator; szVendor needs a further
        // byte, left zero by the memset.
        std::memcpy(pInfo->szVendor + 0, &b, 4);
        std::memcpy(pInfo->szVendor + 4, &d, 4);
        std::memcpy(pInfo->szVendor + 8, &c, 4);
        if (__get_cpuid(1, &a, &b, &c, &d)) {
            pInfo->bMMX = (d >> 23) & 1;
            pInfo->bSSE = (d >> 25) & 1;
            pInfo->bSSE2 = (d >> 26) & 1;
        }
    }
    // Extended leaves have their own maximum, which must be checked before the 3DNow! flags or the
    // brand text are read.
    unsigned nMaxExt = __get_cpuid_max(0x80000000u, nullptr);
    if (nMaxExt >= 0x80000001u && __get_cpuid(0x80000001u, &a, &b, &c, &d)) {
        pInfo->bExt3DNow = (d >> 30) & 1;
        pInfo->b3DNow = (d >> 31) & 1;
    }
    if (nMaxExt >= 0x80000004u) {
        // Three leaves of 16 bytes each land at offsets 0, 16 and 32, so szBrand must hold at
        // least 48 bytes.
        for (unsigned i = 0; i < 3; ++i) {
            unsigned r[4] = {};
            __get_cpuid(0x80000002u + i, &r[0], &r[1], &r[2], &r[3]);
            std::memcpy(pInfo->szBrand + i * 16, r, 16);
        }
    }
    pInfo->dClock = MeasureCpuClock();
}

// Blocks for roughly a tenth of a second or more, because GetCpuInfo measures the clock by busy
// waiting.
void GatherSystemFigures(SYSTEM_FIGURES* pFig)
{
    GetWindowsVersionName(&pFig->strOS, nullptr, nullptr);
    GetCpuInfo(&pFig->cpu);
    MEMORYSTATUSEX ms;
    // The result of GlobalMemoryStatusEx is not checked; zeroing first makes a failed call report
    // 0 for all four memory figures.
    std::memset(&ms, 0, sizeof(ms));
    ms.dwLength = sizeof(ms);
    GlobalMemoryStatusEx(&ms);
    pFig->nMemTotal = Cap32(ms.ullTotalPhys);
    pFig->nMemFree = Cap32(ms.ullAvailPhys);
    pFig->nVirTotal = Cap32(ms.ullTotalVirtual);
    pFig->nVirFree = Cap32(ms.ullAvailVirtual);
    // A null directory selects the disk of the current directory, so the figure depends on where
    // the program was started.
    pFig->nDiskFree = GetDiskFreeBytes(nullptr);
}

// Works only from the figures passed in and queries nothing itself, so fixed input gives fixed
// text.
std::string FormatSystemReport(const SYSTEM_FIGURES& fig)
{
    std::string str;
    AppendFormat(str, "OS : %s\n", fig.strOS.c_str());
    // The clock is converted from hertz to whole megahertz and the fraction dropped: 2,999,900,000
    // prints as 2999.
    AppendFormat(str, "CPU : %s %s %d\n", fig.cpu.szVendor, fig.cpu.szBrand,
                 static_cast<int>(fig.cpu.dClock / 1000 / 1000));
    AppendFormat(str, "Mem Total : %.3fMB\n", ToMB(fig.nMemTotal));
    AppendFormat(str, "Mem Free : %3.fMB\n", ToMB(fig.nMemFree));
    AppendFormat(str, "Vir Total : %.3fMB\n", ToMB(fig.nVirTotal));
    AppendFormat(str, "Vir Free : %3.fMB\n", ToMB(fig.nVirFree));
    AppendFormat(str, "HD Free : %3.fMB\n", ToMB(static_cast<uint32_t>(fig.nDiskFree)));
    return str;
}
