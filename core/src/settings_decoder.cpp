// The values as the user wrote them: a settings file of UTF-8 text, or UTF-16 text as read,
// converted line by line to the system's code page.
#include "kelvray/settings_decoder.h"

#include <algorithm>
#include <string>
#include <utility>

#include "kelvray/utf8.h"

namespace kelvray {

SettingsCharacterError::SettingsCharacterError(int line)
    : std::runtime_error("Line " + std::to_string(line) + " of " + kSettingsFileName +
                         " holds a character outside the system's code page"),
      line_(line) {}

namespace {

bool HasByteAbove127(const std::string& value) {
    return std::any_of(value.begin(), value.end(),
                       [](char byte) { return static_cast<unsigned char>(byte) > 127; });
}

}  // namespace

bool IsUtf8Text(const SettingsValues& values) {
    bool anyAbove127 = false;
    for (std::string SettingsValues::*line : kSettingsFileOrder) {
        if (!IsValidUtf8(values.*line)) return false;
        anyAbove127 = anyAbove127 || HasByteAbove127(values.*line);
    }
    return anyAbove127;
}

SettingsValues DecodeSettings(SettingsValues values, const CodePageConversion& convert) {
    if (!IsUtf8Text(values)) return values;
    int number = 0;
    for (std::string SettingsValues::*line : kSettingsFileOrder) {
        ++number;
        if (!HasByteAbove127(values.*line)) continue;
        std::optional<std::string> converted = convert(values.*line);
        if (!converted) throw SettingsCharacterError(number);
        values.*line = std::move(*converted);
    }
    return values;
}

}  // namespace kelvray
