// Turning the values as read into the values as the user wrote them: UTF-8 text converted to
// the system's code page.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>

#include "kelvray/function_ref.h"
#include "kelvray/settings_values.h"

namespace kelvray {

// A line of a UTF-8 or UTF-16 settings file holds a character that the system's code page has no
// place for. Carries the line's number, 1 to 6, which its message names.
class SettingsCharacterError : public std::runtime_error {
  public:
    explicit SettingsCharacterError(int line);
    int Line() const { return line_; }

  private:
    int line_;
};

// Whether the six values as read are UTF-8 text to convert: every one of them well-formed UTF-8
// and at least one holding a byte above 127. Only the values count, not what follows line 6. Any
// other file is text in the system's code page, taken byte for byte.
bool IsUtf8Text(const SettingsValues& values);

// One line from UTF-8 into the system's code page; nothing when a character of it has no place
// there (the platform's conversion).
using CodePageConversion = FunctionRef<std::optional<std::string>(const std::string& utf8)>;

// The values as the user wrote them: for UTF-8 text, each line that holds a byte above 127 is
// converted with `convert`; other files are returned unchanged. Throws SettingsCharacterError
// for the first line, in file order, that cannot be converted.
SettingsValues DecodeSettings(SettingsValues values, const CodePageConversion& convert);

}  // namespace kelvray
