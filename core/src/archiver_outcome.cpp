// The texts of a backup's outcome: the status line, the icon's tip, and the failure report's
// texts for a scheduled backup, with the word on a destination drive that is not there.
#include "kelvray/archiver_outcome.h"

#include <string>

#include "kelvray/backup_command.h"
#include "kelvray/failure_text.h"

namespace kelvray {
namespace {

// 7-Zip's documented exit codes; any other code is shown as it is.
const char* ExitCodeMeaning(std::uint32_t exitCode) {
    switch (exitCode) {
        case 1:
            return "warning, some files were not read, for example files held open by another "
                   "program";
        case 2:
            return "fatal error";
        case 7:
            return "command-line error";
        case 8:
            return "not enough memory";
        case 255:
            return "stopped by the user";
        default:
            return nullptr;
    }
}

std::string Hexadecimal(std::uint32_t value) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text(8, '0');
    for (std::size_t i = 8; i > 0; --i, value >>= 4) text[i - 1] = kDigits[value & 0xF];
    return text;
}

}  // namespace

std::string ArchiverLaunchFailureText(std::string_view systemMessage) {
    while (!systemMessage.empty() &&
           (systemMessage.back() == '\r' || systemMessage.back() == '\n' ||
            systemMessage.back() == ' ' || systemMessage.back() == '\t'))
        systemMessage.remove_suffix(1);
    std::string text = std::string("The archiver ") + kArchiverProgram + " could not be started";
    if (!systemMessage.empty()) text.append(": ").append(systemMessage);
    return text;
}

std::string ArchiverExitFailureText(std::uint32_t exitCode) {
    // Written by hand, as the date stamp is: a formatter would weigh more than the program.
    std::string code = std::to_string(exitCode);
    // A process that crashed ends with an NTSTATUS value, which reads better in hexadecimal.
    if (exitCode > 0xFFFF) code += " (0x" + Hexadecimal(exitCode) + ")";
    std::string text =
        std::string("The archiver ") + kArchiverProgram + " ended with exit code " + code;
    if (const char* meaning = ExitCodeMeaning(exitCode)) text.append(": ").append(meaning);
    return text;
}

std::optional<char> DestinationDriveLetter(std::string_view destination) {
    if (destination.size() < 2 || destination[1] != ':') return std::nullopt;
    const char letter = destination[0];
    if (letter >= 'a' && letter <= 'z') return static_cast<char>(letter - 'a' + 'A');
    if (letter >= 'A' && letter <= 'Z') return letter;
    return std::nullopt;
}

std::string MissingDriveFailureText(std::string_view failure, char drive, bool elevated) {
    std::string text = FailureReportText(failure);
    text.append(" The destination's drive ").append(1, drive).append(": is not there.");
    // Windows gives an elevated program a logon session of its own, in which the drive letters
    // that the user mapped do not exist.
    if (elevated) {
        text.append(
            " A program run as administrator does not see the drives that the user mapped; a "
            "\\\\server\\share\\ path works for both.");
    }
    return text;
}

std::string BackupStatusText(BackupStatus status, std::string_view longTime) {
    const char* prefix = "Backup Finished ";
    if (status == BackupStatus::Fail) prefix = "Backup Fail ";
    if (status == BackupStatus::Missed) prefix = "Backup Missed ";
    return std::string(prefix).append(longTime);
}

std::string NothingToBackUpText(const std::vector<std::string_view>& emptyFieldLabels) {
    std::string text = "Nothing was backed up: ";
    for (std::size_t i = 0; i < emptyFieldLabels.size(); ++i) {
        if (i > 0) text += " and ";
        text.append("\"").append(emptyFieldLabels[i]).append("\"");
    }
    return text + (emptyFieldLabels.size() > 1 ? " are empty" : " is empty");
}

std::string NotificationTipText(std::string_view title, std::string_view status) {
    std::string tip(title);
    if (!status.empty()) tip.append(" - ").append(status);
    return tip;
}

}  // namespace kelvray
