// The texts of a power-off: refused, held, asked for, waiting and called off.
#include "kelvray/power_off_text.h"

#include "kelvray/failure_text.h"
#include "kelvray/number_text.h"

namespace kelvray {

std::string PowerOffRefusedText(std::string_view systemMessage) {
    systemMessage = WithoutTrailingBlanks(systemMessage);
    std::string text = "The computer could not be powered off";
    if (!systemMessage.empty()) text.append(": ").append(systemMessage);
    return text;
}

std::string PowerOffRefusedTipStatus(std::string_view status) {
    std::string text = "Not powered off";
    if (!status.empty()) text.append("; ").append(status);
    return text;
}

std::string RecordTimeText(TimeOfDay time) {
    std::string text;
    AppendZeroPadded(text, time.Hour(), 2);
    text.append(1, ':');
    AppendZeroPadded(text, time.Minute(), 2);
    text.append(1, ':');
    AppendZeroPadded(text, time.Second(), 2);
    return text;
}

std::string NoPowerOffTodayText(PowerOffHold hold, TimeOfDay notShutdownAfter) {
    const char* cause = "the backup went on past the not-shutdown-after time ";
    if (hold == PowerOffHold::OwedBackup)
        cause = "the day's backup was still owed at the not-shutdown-after time ";
    if (hold == PowerOffHold::Report)
        cause = "the failed backup's report was left open past the not-shutdown-after time ";
    return std::string(cause).append(RecordTimeText(notShutdownAfter));
}

std::string PowerOffNowQuestion() {
    return "To shutdown computer now";
}

std::string CallOffWaitingPowerOffQuestion() {
    return "The computer powers off once the running backup has finished. Call this power-off "
           "off?";
}

std::string PowerOffCalledOffText(CallOff why) {
    switch (why) {
        case CallOff::RunFailed:
            return "the backup that it waited for failed";
        case CallOff::ByTheUser:
            return "the user called it off";
        case CallOff::DateChange:
            return "the date changed while it waited for the backup";
        case CallOff::Close:
            return "kelvray was closed";
        case CallOff::Logoff:
            return "the user signed out";
        case CallOff::SessionEnd:
            return "Windows shut down or restarted";
    }
    return {};
}

std::string NoPowerOffAfterFailureText(std::string_view failureStatus) {
    return std::string(failureStatus).append("; no power-off");
}

}  // namespace kelvray
