// A call of a Windows DLL looked up at run time, for what not every supported Windows has (or
// what is loaded only when first needed); null where the DLL or the call is missing.
#pragma once

#include <windows.h>

namespace kelvray {

// From a DLL that the process has loaded already (user32, kernel32).
template <typename Function>
Function LoadedSystemFunction(const char* module, const char* name) {
    const HMODULE handle = GetModuleHandleA(module);
    if (!handle) return nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(handle, name)));
}

}  // namespace kelvray
