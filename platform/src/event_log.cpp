// The record of each event: its type and id from the table of events, its text, one call.
#include "kelvray/platform/event_log.h"

#include <string>

namespace kelvray {

WORD EventLogType(EventType type) {
    switch (type) {
        case EventType::Warning:
            return EVENTLOG_WARNING_TYPE;
        case EventType::Error:
            return EVENTLOG_ERROR_TYPE;
        case EventType::Information:
            break;
    }
    return EVENTLOG_INFORMATION_TYPE;
}

WindowsEventLog::WindowsEventLog(EventLogCalls& calls)
    : calls_(calls), source_(calls.RegisterSource(kEventSource)) {
    if (source_) user_ = calls.ProcessUser();
}

WindowsEventLog::~WindowsEventLog() {
    if (source_) calls_.DeregisterSource(source_);
}

void WindowsEventLog::Record(EventKind kind, std::string_view detail) noexcept {
    if (!source_) return;
    try {
        const EventRow& row = EventOf(kind);
        const std::string text = EventText(kind, detail);
        // A full or refused log changes nothing of the day: the result is not looked at.
        calls_.Report(source_, EventLogType(row.type), row.id,
                      user_.empty() ? nullptr : static_cast<PSID>(user_.data()), text.c_str());
    } catch (...) {
        // Out of memory while building the text (every kind has its row, held at compile
        // time): the record is left out, as one that Windows refuses.
    }
}

}  // namespace kelvray
