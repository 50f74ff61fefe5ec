// The real execution-state and shutdown-block-reason calls. The block-reason calls are looked
// up in user32 at run time, like every call that not every supported Windows has.
#include <memory>

#include "kelvray/platform/session_guard.h"
#include "kelvray/platform/system_function.h"

namespace kelvray {
namespace {

class WindowsSessionGuardSystem : public SessionGuardSystem {
  public:
    void SetExecutionState(std::uint32_t flags) override {
        SetThreadExecutionState(static_cast<EXECUTION_STATE>(flags));
    }
    void CreateBlockReason(HWND window, const wchar_t* reason) override {
        if (create_) create_(window, reason);
    }
    void DestroyBlockReason(HWND window) override {
        if (destroy_) destroy_(window);
    }

  private:
    using CreateFunction = BOOL(WINAPI*)(HWND, LPCWSTR);
    using DestroyFunction = BOOL(WINAPI*)(HWND);
    CreateFunction create_ =
        LoadedSystemFunction<CreateFunction>("user32.dll", "ShutdownBlockReasonCreate");
    DestroyFunction destroy_ =
        LoadedSystemFunction<DestroyFunction>("user32.dll", "ShutdownBlockReasonDestroy");
};

}  // namespace

std::unique_ptr<SessionGuardSystem> MakeWindowsSessionGuardSystem() {
    return std::make_unique<WindowsSessionGuardSystem>();
}

}  // namespace kelvray
