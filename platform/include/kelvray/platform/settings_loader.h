// Loading the settings file from the current directory.
#pragma once

#include <string>

#include "kelvray/settings_decoder.h"
#include "kelvray/settings_reader.h"

namespace kelvray {

struct LoadedSettings {
    SettingsValues values;
    // A failure of the last step, closing the file, comes after the values were read; it is
    // carried here (0 for none) so that the caller can fill the fields first and report it then.
    int closeError = 0;
};

// Opens fileName for reading only, existing only, others allowed to read but not to write
// (CreateFileA with GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING), reads it and closes it.
// A file of UTF-8 text (see IsUtf8Text) or UTF-16 text (see ReadSettings) is converted to the
// system's ANSI code page. Throws InOutError for a failing open or read,
// SettingsEncodingError for a UTF-16 file that is not well-formed, and SettingsCharacterError
// for a line that the code page cannot hold, after closing what was opened; nothing is loaded
// then.
LoadedSettings LoadSettingsFile(const char* fileName);

// The full path that fileName in the current directory stands for (GetFullPathNameA), as the
// event log names the settings file; fileName itself where Windows cannot say.
std::string SettingsFilePath(const char* fileName);

// Where the main window's settings come from: the settings file, or fixed values in tests.
class SettingsSource {
  public:
    virtual ~SettingsSource() = default;
    virtual LoadedSettings Load() const = 0;
    // Where Load reads from, as the record of the program's start names it.
    virtual std::string Path() const = 0;
};

// The settings file in the current directory.
class WindowsSettingsSource : public SettingsSource {
  public:
    LoadedSettings Load() const override { return LoadSettingsFile(kSettingsFileName); }
    std::string Path() const override { return SettingsFilePath(kSettingsFileName); }
};

}  // namespace kelvray
