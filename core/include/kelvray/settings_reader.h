// Reading the settings file's six lines from its bytes: in the system's code page, UTF-8 or
// UTF-16, as the file's first bytes say.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

#include "kelvray/settings_values.h"

namespace kelvray {

// A failing step on the settings file. Carries the OS error code; the message follows from it.
class InOutError : public std::runtime_error {
  public:
    explicit InOutError(int code);
    int Code() const { return code_; }

  private:
    int code_;
};

// "File not found" for 2, "Invalid filename" for 3, "Too many open files" for 4,
// "File access denied" for 5, "I/O error <code>" for any other code.
std::string InOutErrorMessage(int code);

// Where the reader takes its bytes from. Read fills up to size bytes and returns how many it
// gave, 0 only at the end of the data; a failing read throws InOutError.
class ByteSource {
  public:
    virtual ~ByteSource() = default;
    virtual std::size_t Read(char* buffer, std::size_t size) = 0;
};

// A settings file that starts with a UTF-16 byte-order mark but is not UTF-16 text: an odd
// number of bytes, or a surrogate half without its other half. The message names the encoding.
class SettingsEncodingError : public std::runtime_error {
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
//   SettingsEncodingError;
// - any other file's values are its bytes.
SettingsValues ReadSettings(ByteSource& source);

}  // namespace kelvray
