// The backend in use (platform/winapi/Backend.h): the headless one until
// another is installed.
#include "platform/winapi/Backend.h"

#include <atomic>
#include <mutex>
#include <vector>

#include "platform/display/Headless.h"

namespace {

// Backends are kept until the process ends, so that a call already under
// way on a replaced backend still finds it.
struct Backends {
    std::mutex lock;
    std::vector<std::unique_ptr<CDisplayBackend>> all;
    std::atomic<CDisplayBackend*> current{nullptr};
};

Backends& TheBackends()
{
    // Never destroyed: threads may still draw while the process exits.
    static Backends& backends = *new Backends;
    return backends;
}

}  // namespace

CDisplayBackend& GetDisplayBackend()
{
    Backends& b = TheBackends();
    if (CDisplayBackend* current = b.current.load(std::memory_order_acquire))
        return *current;
    std::lock_guard guard(b.lock);
    if (!b.current.load()) {
        b.all.push_back(std::make_unique<CHeadlessDisplay>());
        b.current.store(b.all.back().get(), std::memory_order_release);
    }
    return *b.current.load();
}

void SetDisplayBackend(std::unique_ptr<CDisplayBackend> backend)
{
    if (!backend)
        return;
    Backends& b = TheBackends();
    std::lock_guard guard(b.lock);
    b.all.push_back(std::move(backend));
    b.current.store(b.all.back().get(), std::memory_order_release);
}
