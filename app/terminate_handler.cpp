// What the program does if an exception ever escapes to std::terminate: end at once.
// The C++ runtime's own handler writes the exception's demangled type to standard error, which
// a windowed program does not have, and links the whole demangler (some 45 KB) to do it.
#include <cstdlib>

namespace __gnu_cxx {

// Linked in place of the runtime's handler of the same name; an unhandled exception is a bug
// (failures never cross a window procedure), so abort just as the runtime's handler ends.
// NOLINTNEXTLINE(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp): the runtime's name
[[noreturn]] void __verbose_terminate_handler() {  // NOLINT(readability-identifier-naming)
    std::abort();
}

}  // namespace __gnu_cxx
