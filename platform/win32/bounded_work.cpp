// Work on a thread of its own, waited for within a bound, cancelled where it did not end.
#include <windows.h>

#include "kelvray/platform/bounded_work.h"
#include "kelvray/platform/win32_handles.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace kelvray {
namespace {

DWORD WINAPI RunWork(void* context) {
    const std::unique_ptr<std::function<void()>> work(static_cast<std::function<void()>*>(context));
    (*work)();
    return 0;
}

}  // namespace

bool RunWithin(std::chrono::milliseconds bound, std::function<void()> work,
               const std::function<void()>& stop) {
    // The thread's own, which RunWork lets go as it ends.
    auto* context = new std::function<void()>(std::move(work));
    const HandleHolder thread(::CreateThread(nullptr, 0, &RunWork, context, 0, nullptr));
    if (!thread) {
        const std::unique_ptr<std::function<void()>> here(context);
        (*here)();
        return true;
    }
    const auto wait = static_cast<DWORD>(std::min<std::chrono::milliseconds::rep>(
        std::max<std::chrono::milliseconds::rep>(bound.count(), 0), INFINITE - 1));
    if (::WaitForSingleObject(thread.get(), wait) == WAIT_OBJECT_0) return true;
    if (stop) stop();
    ::CancelSynchronousIo(thread.get());
    return false;
}

}  // namespace kelvray
