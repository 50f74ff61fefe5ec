// A recording stand-in for the event log's Windows calls, for the platform's tests of the log and
// for the main window's fakes: each record kept as Windows would get it, each answer set by the
// test.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "kelvray/platform/event_log.h"

namespace kelvray::test {

// The event log's calls, each record kept with its type, id, text and handle as Windows would get
// them, and each handle given back; the source registers unless the test says it fails, and each
// report answers as the test sets.
class RecordingEventLogCalls : public EventLogCalls {
  public:
    struct Record {
        WORD type;
        DWORD id;
        std::string text;
        HANDLE log;  // the handle the report was made with, whatever it is
    };
    HANDLE RegisterSource(const char* source) override {
        sources.emplace_back(source);
        return registerFails ? nullptr : Source();
    }
    // Every call is kept, also one with a handle that no registration gave.
    bool Report(HANDLE log, WORD type, DWORD eventId, const char* text) override {
        records.push_back({type, eventId, text, log});
        return !reportsFail;
    }
    void DeregisterSource(HANDLE log) override { deregistered.push_back(log); }
    static HANDLE Source() { return reinterpret_cast<HANDLE>(0xe7e); }
    std::vector<std::string> sources;
    std::vector<Record> records;
    std::vector<HANDLE> deregistered;  // the handles given back, in their order
    bool registerFails = false;
    bool reportsFail = false;
};

}  // namespace kelvray::test
