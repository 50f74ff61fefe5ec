// Reading the six lines of the settings file, and the date stamp that marks each day's archive.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

namespace kelvray {

// The name of the settings file, looked up in the current directory only.
inline constexpr const char* kSettingsFileName = "dbackcfg.txt";

// A failing step on the settings file. Carries the OS error code; the message follows from it.
class EInOutError : public std::runtime_error {
public:
    explicit EInOutError(int code);
    int Code() const { return code_; }

private:
    int code_;
};

// "File not found" for 2, "Invalid filename" for 3, "Too many open files" for 4,
// "File access denied" for 5, "I/O error <code>" for any other code.
std::string InOutErrorMessage(int code);

// Where the reader takes its bytes from. Read fills up to size bytes and returns how many it
// gave, 0 only at the end of the data; a failing read throws EInOutError.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual std::size_t Read(char* buffer, std::size_t size) = 0;
};

// The six values in file order; a line the file does not hold is empty.
struct SettingsValues {
    std::string CfgDestBase;         // line 1
    std::string CfgSource;           // line 2
    std::string CfgBackupTime;       // line 3
    std::string CfgShutdownTime;     // line 4
    std::string CfgNoShutdownAfter;  // line 5
    std::string CfgExitTime;         // line 6
};

// Reads at most six lines: LF or CR LF ends a line, a lone CR is dropped, a Ctrl-Z at the start
// of a line ends the file. Reads no further than the sixth line; time is linear in what it reads.
SettingsValues ReadSettings(ByteSource& source);

// A date as yyyymmdd, from the date's own parts, whatever the regional date format.
std::string DateStamp(int year, int month, int day);

}  // namespace kelvray
