// The texts of a backup's outcome: the status line, the icon's tip, the failure report's texts
// for a scheduled backup with the word on the destination's drive (not there, or how much room it
// has left, beside the size of the last archive), and the record's words on today's archive.
#include "kelvray/backup_texts.h"

#include "kelvray/number_text.h"

#include <iterator>
#include <string>

#include "kelvray/backup_command.h"
#include "kelvray/destination_root.h"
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

}  // namespace

std::string ArchiverLaunchFailureText(std::string_view systemMessage) {
    systemMessage = WithoutTrailingBlanks(systemMessage);
    std::string text = std::string("The archiver ") + kArchiverProgram + " could not be started";
    if (!systemMessage.empty()) text.append(": ").append(systemMessage);
    return text;
}

std::string ArchiverExitFailureText(std::uint32_t exitCode) {
    // libstdc++ writes the digits itself: the C library's formatter would weigh more than the
    // program.
    std::string code = std::to_string(exitCode);
    // A process that crashed ends with an NTSTATUS value, which reads better in hexadecimal.
    if (exitCode > 0xFFFF) code += " (0x" + Hexadecimal(exitCode, 8) + ")";
    std::string text =
        std::string("The archiver ") + kArchiverProgram + " ended with exit code " + code;
    if (const char* meaning = ExitCodeMeaning(exitCode)) text.append(": ").append(meaning);
    return text;
}

std::string MissingDriveFailureText(std::string_view failure, char drive, bool elevated,
                                    bool mapped) {
    std::string text = FailureReportText(failure);
    text.append(" The destination's drive ").append(1, drive).append(": is not there.");
    // A letter that no network drive of the user's holds is a USB disk's or a card's, most often
    // unplugged. The report closes with a period, so the question is not its last sentence.
    if (!mapped)
        return text.append(" Is its disk connected? Once it is, \"Backup now\" makes the backup.");
    // Windows gives an elevated program a logon session of its own, in which the drive letters
    // that the user mapped do not exist.
    if (elevated) {
        text.append(
            " A program run as administrator does not see the drives that the user mapped; a "
            "\\\\server\\share\\ path usually works for both.");
    }
    return text;
}

std::string ByteSizeText(std::uint64_t bytes) {
    if (bytes < 1024) return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
    static constexpr const char* kUnits[] = {"KB", "MB", "GB", "TB"};
    std::size_t unit = 0;
    std::uint64_t divisor = 1024;
    while (unit + 1 < std::size(kUnits) && bytes / divisor >= 1024) {
        divisor *= 1024;
        ++unit;
    }
    const std::uint64_t whole = bytes / divisor;
    std::string text = std::to_string(whole);
    if (whole < 10) {
        // The remainder is below 2^40, so ten times it cannot overflow.
        const std::uint64_t tenths = bytes % divisor * 10 / divisor;
        if (tenths != 0) text.append(1, '.').append(std::to_string(tenths));
    }
    return text.append(1, ' ').append(kUnits[unit]);
}

std::string FreeSpaceFailureText(std::string_view failure, std::string_view folder,
                                 std::uint64_t freeBytes,
                                 const std::optional<ArchiveSize>& lastArchive) {
    std::string text = FailureReportText(failure);
    text.append(1, ' ').append(folder).append(" has ").append(ByteSizeText(freeBytes));
    text.append(" free");
    if (lastArchive) {
        text.append("; the last archive, ").append(lastArchive->name).append(", is ");
        text.append(ByteSizeText(lastArchive->bytes));
    }
    return text.append(".");
}

std::string TodaysArchiveFoundText(std::string_view path,
                                   const std::optional<LocalDateTime>& lastWritten,
                                   std::uint64_t bytes) {
    std::string text(path);
    if (lastWritten) {
        text.append(", last written ");
        AppendZeroPadded(text, lastWritten->year, 4);
        text.append(1, '-');
        AppendZeroPadded(text, lastWritten->month, 2);
        text.append(1, '-');
        AppendZeroPadded(text, lastWritten->day, 2);
        text.append(1, ' ');
        AppendZeroPadded(text, lastWritten->hour, 2);
        text.append(1, ':');
        AppendZeroPadded(text, lastWritten->minute, 2);
        text.append(1, ':');
        AppendZeroPadded(text, lastWritten->second, 2);
    }
    return text.append(", ").append(ByteSizeText(bytes));
}

std::string BackupStatusText(BackupStatus status, std::string_view longTime) {
    const char* prefix = "Backup Finished ";
    if (status == BackupStatus::Fail) prefix = "Backup Fail ";
    if (status == BackupStatus::Missed) prefix = "Backup Missed ";
    return std::string(prefix).append(longTime);
}

std::string PowerOffWaitsForBackupText() {
    return "Power-off waits; double-click cancels";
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
