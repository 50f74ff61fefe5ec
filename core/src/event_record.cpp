// The record's text of each kind of event.
#include "kelvray/event_record.h"

namespace kelvray {

std::string EventText(EventKind kind, std::string_view detail) {
    // Windows' messages end with a line end, which Event Viewer would show as an empty line.
    while (!detail.empty() && (detail.back() == '\r' || detail.back() == '\n' ||
                               detail.back() == ' ' || detail.back() == '\t'))
        detail.remove_suffix(1);
    std::string text = EventOf(kind).lead;
    if (detail.empty()) return text + ".";
    text += ": ";
    text += detail;
    return text;
}

}  // namespace kelvray
