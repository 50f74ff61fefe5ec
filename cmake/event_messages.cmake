# Writes the message table of the event log's records (windmc's input) from the table of events,
# kEvents in core/include/kelvray/event_record.h: one message per row, with the row's id as its
# MessageId and no severity or facility bits, so that the id given to ReportEventA finds it. Each
# record carries its whole text as its one string, so each message is that string alone (%0 ends
# it without a line end of its own).
#   cmake -DEVENT_RECORD=.../event_record.h -DOUTPUT=.../kelvray_events.mc -P event_messages.cmake
file(STRINGS "${EVENT_RECORD}" rows REGEX "^ *\\{EventKind::[A-Za-z]+, [0-9]+, EventType::")
set(table "; Made by the build from kEvents in core/include/kelvray/event_record.h: do not edit.\n")
string(APPEND table "LanguageNames=(English=0x409:MSG00409)\n")
set(count 0)
foreach(row IN LISTS rows)
    string(REGEX REPLACE "^ *\\{EventKind::[A-Za-z]+, ([0-9]+),.*$" "\\1" id "${row}")
    string(APPEND table "\nMessageId=${id}\nLanguage=English\n%1%0\n.\n")
    math(EXPR count "${count} + 1")
endforeach()
if(count EQUAL 0)
    message(FATAL_ERROR "no row of kEvents found in ${EVENT_RECORD}")
endif()
file(WRITE "${OUTPUT}" "${table}")
