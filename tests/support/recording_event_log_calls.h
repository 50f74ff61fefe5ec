// A recording stand-in for the event log's Windows calls, for the platform's tests of the log and
// for the main window's fakes: each record kept as Windows would get it, each answer set by the
// test.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "kelvray/platform/event_log.h"

namespace kelvray::test {

// The event log's calls, each record kept with its type, id and text as Windows would get them;
// the source registers unless the test says it fails, and each report answers as the test sets.
class RecordingEventLogCalls : public EventLogCalls {
  public:
    struct Record {
        WORD type;
        DWORD id;
        std::string text;
    };
    HANDLE RegisterSource(const char* source) override {
        sources.emplace_back(source);
        return registerFails ? nullptr : Source();
    }
    bool Report(HANDLE log, WORD type, DWORD eventId, const char* text) override {
        if (log == Source()) records.push_back({type, eventId, text});
        return !reportsFail;
    }
    void DeregisterSource(HANDLE log) override {
        if (log == Source()) ++deregistrations;
    }
    static HANDLE Source() { return reinterpret_cast<HANDLE>(0xe7e); }
    std::vector<std::string> sources;
    std::vector<Record> records;
    int deregistrations = 0;
    bool registerFails = false;
    bool reportsFail = false;
};

}  // namespace kelvray::test
