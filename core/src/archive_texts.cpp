// The words on an archive read back: a whole one's size and count, and what is wrong with one
// that is not whole or holds no file.
#include "kelvray/archive_texts.h"

#include "kelvray/archiver_program.h"
#include "kelvray/backup_texts.h"
#include "kelvray/failure_text.h"
#include "kelvray/password_switch.h"

namespace kelvray {
namespace {

constexpr const char* kMoveItAway = " Move it away, then press \"Backup now\".";

std::string CountOf(std::uint64_t count, const char* one, const char* many) {
    return GroupedCountText(count).append(1, ' ').append(count == 1 ? one : many);
}

// The words on a torn archive; `endsAfter` where the size is not said before them.
std::string TornText(const ArchiveVerdict& verdict, bool withSize) {
    std::string text = "is not a whole archive: ";
    if (verdict.cut) {
        text.append("it ends ");
        if (withSize) text.append("after ").append(ByteSizeText(verdict.bytes)).append(", ");
        switch (verdict.part) {
            case ArchivePart::Data:
                return text.append("before its list of files");
            case ArchivePart::CentralDirectory:
                return text.append("inside its list of files");
            case ArchivePart::EndRecord:
                return text.append("inside the records that close its list of files");
        }
    }
    switch (verdict.part) {
        case ArchivePart::Data:
        case ArchivePart::CentralDirectory:
            return text.append("its list of files is damaged");
        case ArchivePart::EndRecord:
            break;
    }
    return text.append("the records that close its list of files are damaged");
}

std::string FaultText(const ArchiveVerdict& verdict, std::string_view source, bool withSize) {
    switch (verdict.state) {
        case ArchiveState::Whole: {
            if (!verdict.flushFailed) return "is a whole archive";
            // Its records are whole, but what the drive or share still held may be lost.
            std::string text = "could not be flushed to its drive: ";
            const std::string_view message = WithoutTrailingBlanks(verdict.flushMessage);
            if (message.empty()) return text + "system error " + std::to_string(verdict.flushError);
            return text.append(message.substr(0, message.size() - (message.back() == '.')));
        }
        case ArchiveState::Torn:
            return TornText(verdict, withSize);
        case ArchiveState::Empty: {
            std::string text = "holds no file";
            if (verdict.folders > 0)
                text.append(", only ").append(CountOf(verdict.folders, "folder", "folders"));
            if (source.empty()) return text;
            return text
                .append(verdict.folders > 0 ? ": nothing else matched " : ": nothing matched ")
                .append(MaskPasswordSwitches(source));
        }
        case ArchiveState::Missing:
            return "is not there";
        case ArchiveState::Unreadable: {
            std::string text = "could not be read back: ";
            const std::string_view message = WithoutTrailingBlanks(verdict.systemMessage);
            if (message.empty())
                return text + "system error " + std::to_string(verdict.systemError);
            // A system message closes with a period, which the sentence gives back at its end.
            return text.append(message.substr(0, message.size() - (message.back() == '.')));
        }
        case ArchiveState::NoAnswer:
            break;
    }
    return "could not be read back: its drive or share did not answer within " +
           std::to_string(kArchiveReadBackBound.count()) + " seconds";
}

}  // namespace

std::string GroupedCountText(std::uint64_t count) {
    const std::string digits = std::to_string(count);
    std::string text;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) text.push_back(',');
        text.push_back(digits[i]);
    }
    return text;
}

std::string WholeArchiveText(std::string_view path, const ArchiveVerdict& verdict) {
    std::string text(path);
    text.append(", ").append(ByteSizeText(verdict.bytes));
    text.append(", ").append(CountOf(verdict.files, "file", "files"));
    if (!verdict.flushed) {
        text.append("; not flushed before it was read back: ");
        const std::string_view message = WithoutTrailingBlanks(verdict.flushMessage);
        if (message.empty()) {
            text.append("system error ").append(std::to_string(verdict.flushError));
        } else {
            text.append(message);
        }
    }
    return text;
}

std::string ArchiveFaultText(const ArchiveVerdict& verdict, std::string_view source) {
    return FaultText(verdict, source, true);
}

std::string ArchiveNotWholeAfterSuccessText(std::string_view path, const ArchiveVerdict& verdict,
                                            std::string_view source) {
    std::string text = "7-Zip ended with 0, but ";
    text.append(path).append(1, ' ').append(ArchiveFaultText(verdict, source)).append(1, '.');
    // 7-Zip cannot add to a torn archive at today's name, so the next run fails until it is gone;
    // nor can today's files be trusted to one whose writes were lost.
    if (verdict.state == ArchiveState::Torn || verdict.flushFailed) text.append(kMoveItAway);
    return text;
}

std::string NothingReadText(std::string_view path, std::string_view source) {
    std::string text = std::string("The archiver ") + kArchiverProgram +
                       " ended with exit code 1: nothing was read from ";
    text.append(MaskPasswordSwitches(source)).append(", so ").append(path);
    return text.append(
        " holds no file. Check that the source is there and that this user may read it.");
}

std::string TodaysArchiveNotWholeText(std::string_view path,
                                      const std::optional<LocalDateTime>& lastWritten,
                                      const ArchiveVerdict& verdict) {
    std::string text = TodaysArchiveFoundText(path, lastWritten, verdict.bytes);
    text.append(", ").append(FaultText(verdict, {}, false)).append(1, '.');
    if (verdict.state == ArchiveState::Torn) {
        text.append(" It must be moved away before \"Backup now\" can write today's archive.");
    }
    return text;
}

std::string ArchiveInTheWayText(std::string_view failure, std::string_view path,
                                const ArchiveVerdict& verdict) {
    std::string text = FailureReportText(failure);
    text.append(1, ' ').append(path).append(", ").append(ByteSizeText(verdict.bytes));
    text.append(", ").append(FaultText(verdict, {}, false));
    return text.append(", and 7-Zip cannot add to it.").append(kMoveItAway);
}

}  // namespace kelvray
