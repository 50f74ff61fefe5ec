// Checks the example settings file that the release ships: read as kelvray reads dbackcfg.txt,
// its six values are ones that the program's checks accept under the default regional formats,
// and its bytes suit Notepad on every Windows (ASCII, which every code page holds, and CR LF).
// Usage: example_settings_check FILE; exit status 0 when it passes, 1 otherwise.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <string>

#include "kelvray/regional_formats.h"
#include "kelvray/schedule.h"
#include "kelvray/settings_reader.h"
#include "kelvray/time_text.h"

namespace {

class StringSource : public kelvray::ByteSource {
  public:
    explicit StringSource(const std::string& bytes) : bytes_(bytes) {}
    std::size_t Read(char* buffer, std::size_t size) override {
        const std::size_t count = std::min(size, bytes_.size() - position_);
        std::memcpy(buffer, bytes_.data() + position_, count);
        position_ += count;
        return count;
    }

  private:
    const std::string& bytes_;
    std::size_t position_ = 0;
};

// The first fault of the file's bytes, or an empty text.
std::string ByteFault(const std::string& bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte > 127) return "byte " + std::to_string(i) + " is not ASCII";
        if (byte == '\n' && (i == 0 || bytes[i - 1] != '\r'))
            return "byte " + std::to_string(i) + " ends a line with LF alone";
        if (byte == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n'))
            return "byte " + std::to_string(i) + " is a CR without LF";
    }
    if (bytes.size() < 2 || bytes.compare(bytes.size() - 2, 2, "\r\n") != 0)
        return "its last line does not end with CR LF";
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: example_settings_check FILE\n";
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    if (!file) {
        std::cerr << "error: cannot read " << argv[1] << "\n";
        return 1;
    }
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (const std::string fault = ByteFault(bytes); !fault.empty()) {
        std::cerr << "error: " << argv[1] << ": " << fault << "\n";
        return 1;
    }
    StringSource source(bytes);
    const kelvray::SettingsValues values = kelvray::ReadSettings(source);
    const kelvray::RegionalFormats formats;
    const kelvray::TimeOfDay midnight;

    // Each value asked of the rule that the program applies to its field; at midnight every
    // rule converts its time (the shutdown rule only the shutdown time, so the
    // not-shutdown-after time is converted on its own) and none yet decides to act.
    const struct {
        int line;
        const char* what;
        const std::string& value;
        std::function<void()> check;
    } lines[] = {
        {1, "destination", values.destinationBase, {}},
        {2, "source", values.source, {}},
        {3, "backup time", values.backupTime,
         [&] { kelvray::BackupTimeOf(values.backupTime, formats); }},
        {4, "shutdown time", values.shutdownTime,
         [&] {
             kelvray::DecideShutdownCheck(values.shutdownTime, values.notShutdownAfter, midnight,
                                          false, formats);
         }},
        {5, "not-shutdown-after time", values.notShutdownAfter,
         [&] { kelvray::ConvertTimeText(values.notShutdownAfter, formats); }},
        {6, "exit time", values.exitTime,
         [&] { kelvray::DecideExitCheck(values.exitTime, midnight, false, formats); }},
    };
    bool passed = true;
    for (const auto& line : lines) {
        std::string fault;
        if (!line.check && line.value.empty()) fault = "empty: the backup would never start";
        try {
            if (line.check) line.check();
        } catch (const kelvray::TimeTextError& error) {
            fault = error.what();
        }
        std::cout << "line " << line.line << ", " << line.what << ": '" << line.value << "' "
                  << (fault.empty() ? "accepted" : "REFUSED: " + fault) << "\n";
        passed = passed && fault.empty();
    }
    if (!passed) std::cerr << "error: " << argv[1] << " holds a value that kelvray refuses\n";
    return passed ? 0 : 1;
}
