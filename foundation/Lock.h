// A lock that cannot fail.
#pragma once

#include <windows.h>

// The system's slim lock, taken exclusively; usable with std::lock_guard.
// For code that runs in a program's last moments (the logs): std::mutex
// reports a failure of the threads library as an exception, which there
// ends the program abnormally instead of letting it finish.
class cLock
{
public:
    cLock() = default;
    cLock(const cLock&) = delete;
    cLock& operator=(const cLock&) = delete;

    void lock() { AcquireSRWLockExclusive(&m_srw); }
    void unlock() { ReleaseSRWLockExclusive(&m_srw); }

private:
    SRWLOCK m_srw = SRWLOCK_INIT;
};
