// UTF-8 into a code page through UTF-16, strictly: a character that the code page cannot hold is
// reported, never replaced by "?" or by a look-alike.
#include "kelvray/platform/code_page.h"

#include <climits>
#include <vector>

namespace kelvray {

std::optional<std::string> Utf8ToCodePage(const std::string& utf8, UINT codePage) {
    if (utf8.empty()) return std::string();
    if (codePage == CP_UTF8) return utf8;
    // The conversion calls count in int; a line of 2 GiB or more is not converted.
    if (utf8.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
    const int utf8Length = static_cast<int>(utf8.size());

    const int wideLength =
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), utf8Length, nullptr, 0);
    if (wideLength == 0) return std::nullopt;
    // A vector, not a wide string: the wide string class would bring some 35 KB of the
    // library into a program that has no other use for it.
    std::vector<wchar_t> wide(static_cast<std::size_t>(wideLength));
    if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), utf8Length, wide.data(),
                            wideLength) != wideLength) {
        return std::nullopt;
    }

    BOOL usedDefault = FALSE;
    const int length = WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide.data(), wideLength,
                                           nullptr, 0, nullptr, &usedDefault);
    if (length == 0 || usedDefault) return std::nullopt;
    std::string converted(static_cast<std::size_t>(length), '\0');
    usedDefault = FALSE;
    if (WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide.data(), wideLength,
                            converted.data(), length, nullptr, &usedDefault) != length ||
        usedDefault) {
        return std::nullopt;
    }
    return converted;
}

std::optional<std::string> Utf8ToAnsiCodePage(const std::string& utf8) {
    return Utf8ToCodePage(utf8, GetACP());
}

}  // namespace kelvray
