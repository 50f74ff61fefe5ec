# Makes the message table that windmc wrote language neutral (LANG_NEUTRAL, SUBLANG_NEUTRAL):
# FormatMessage asked for a specific language, as Event Viewer under another display language
# may ask, finds a neutral table, while a table in English alone fails there with
# ERROR_RESOURCE_LANG_NOT_FOUND. windmc cannot name the neutral language itself ("Language ident
# 0x0 is not resolvable"), so the table is written in English and its resource script's LANGUAGE
# statement is set here; the messages' bytes are the same.
#   cmake -DRC=.../kelvray_events.rc -P event_messages_neutral.cmake
file(READ "${RC}" script)
string(REGEX REPLACE "LANGUAGE 0x[0-9a-fA-F]+, *0x[0-9a-fA-F]+" "LANGUAGE 0x0, 0x0" neutral
       "${script}")
if(neutral STREQUAL script)
    message(FATAL_ERROR "no LANGUAGE statement to make neutral in ${RC}")
endif()
file(WRITE "${RC}" "${neutral}")
