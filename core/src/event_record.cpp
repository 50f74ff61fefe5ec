// The record's text of each kind of event.
#include "kelvray/event_record.h"

#include "kelvray/failure_text.h"

namespace kelvray {

std::string EventText(EventKind kind, std::string_view detail) {
    // Windows' messages end with a line end, which Event Viewer would show as an empty line.
    detail = WithoutTrailingBlanks(detail);
    std::string text = EventOf(kind).lead;
    if (detail.empty()) return text + ".";
    text += ": ";
    text += detail;
    return text;
}

}  // namespace kelvray
