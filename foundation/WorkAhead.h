// Work started on a worker thread ahead of the step that needs its result.
#pragma once

#include <functional>
#include <thread>

// The step that needs the work waits for it (Wait); a worker still running
// when its owner goes is waited for, never left to a destroyed thread
// object. Where no thread can be started the work runs at once, on the
// caller's thread.
class cWorkAhead
{
public:
    cWorkAhead() = default;
    cWorkAhead(const cWorkAhead&) = delete;
    cWorkAhead& operator=(const cWorkAhead&) = delete;
    ~cWorkAhead() { Wait(); }

    // Starts fnWork; false (and nothing started) while earlier work has not been waited for.
    bool Start(std::function<void()> fnWork);
    // Waits for the work; false when none was started since the last Wait.
    bool Wait();
    bool IsStarted() const { return m_bStarted; }

private:
    std::thread m_Worker;
    bool m_bStarted = false;
};
