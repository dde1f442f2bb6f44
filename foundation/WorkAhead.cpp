// Work started on a worker thread ahead of the step that needs its result.
#include "foundation/WorkAhead.h"

#include <system_error>

bool cWorkAhead::Start(std::function<void()> fnWork)
{
    if (m_bStarted)
        return false;
    m_bStarted = true;
    try {
        m_Worker = std::thread(fnWork);  // a copy: a thread that failed leaves fnWork whole
    } catch (const std::system_error&) {
        fnWork();
    }
    return true;
}

bool cWorkAhead::Wait()
{
    if (!m_bStarted)
        return false;
    if (m_Worker.joinable())
        m_Worker.join();
    m_bStarted = false;
    return true;
}
