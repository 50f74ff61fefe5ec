// The record's text of each kind of event.
#include "kelvray/event_record.h"

namespace kelvray {

std::string EventText(EventKind kind, std::string_view detail) {
    std::string text = EventOf(kind).lead;
    if (detail.empty()) return text + ".";
    text += ": ";
    text += detail;
    return text;
}

}  // namespace kelvray
