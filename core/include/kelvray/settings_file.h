// Reading the six lines of the settings file, and the date stamp that marks each day's archive.
#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>

#include "kelvray/function_ref.h"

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
    std::string destinationBase;   // line 1
    std::string source;            // line 2
    std::string backupTime;        // line 3
    std::string shutdownTime;      // line 4
    std::string notShutdownAfter;  // line 5
    std::string exitTime;          // line 6
};

// A settings file that starts with a UTF-16 byte-order mark but is not UTF-16 text: an odd
// number of bytes, or a surrogate half without its other half. The message names the encoding.
class ESettingsEncodingError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Reads at most six lines: LF or CR LF ends a line, a lone CR is dropped, a Ctrl-Z at the start
// of a line ends the file. Reads no further than the sixth line; time is linear in what it reads.
// The file's first bytes choose how it is read:
// - EF BB BF, the UTF-8 byte-order mark, is dropped and the rest read as below;
// - FF FE (UTF-16 LE) or FE FF (UTF-16 BE) is dropped, the line rules apply to the 16-bit units
//   that follow, and each value is its text written in UTF-8 (for DecodeSettings to convert).
//   Half a unit at the end of what is read, or a surrogate half alone, throws
//   ESettingsEncodingError;
// - any other file's values are its bytes.
SettingsValues ReadSettings(ByteSource& source);

// A line of a UTF-8 or UTF-16 settings file holds a character that the system's code page has no
// place for. Carries the line's number, 1 to 6, which its message names.
class ESettingsCharacterError : public std::runtime_error {
  public:
    explicit ESettingsCharacterError(int line);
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
// converted with `convert`; other files are returned unchanged. Throws ESettingsCharacterError
// for the first line, in file order, that cannot be converted.
SettingsValues DecodeSettings(SettingsValues values, const CodePageConversion& convert);

// A date as yyyymmdd, from the date's own parts, whatever the regional date format.
std::string DateStamp(int year, int month, int day);

}  // namespace kelvray
