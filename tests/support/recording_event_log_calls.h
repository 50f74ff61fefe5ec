// A recording stand-in for the event log's Windows calls, for the platform's tests of the log and
// for the main window's fakes: each record kept as Windows would get it, each answer set by the
// test.
#pragma once

#include <windows.h>

#include <string>
#include <utility>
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
        HANDLE log;                       // the handle the report was made with, whatever it is
        std::vector<unsigned char> user;  // the SID's bytes, as many as GetLengthSid says; none
    };
    HANDLE RegisterSource(const char* source) override {
        sources.emplace_back(source);
        return registerFails ? nullptr : Source();
    }
    std::vector<unsigned char> ProcessUser() override {
        ++userReads;
        return user;
    }
    // Every call is kept, also one with a handle that no registration gave.
    bool Report(HANDLE log, WORD type, DWORD eventId, PSID reportUser, const char* text) override {
        std::vector<unsigned char> sid;
        if (reportUser) {
            const auto* bytes = static_cast<const unsigned char*>(reportUser);
            sid.assign(bytes, bytes + GetLengthSid(reportUser));
        }
        records.push_back({type, eventId, text, log, std::move(sid)});
        return !reportsFail;
    }
    // S-1-5-21-1-2-3-1001 as Windows lays a SID out: revision 1, five sub-authorities, the
    // authority 5 (NT) in six big-endian bytes, then each sub-authority in four little-endian.
    static std::vector<unsigned char> AUserSid() {
        std::vector<unsigned char> sid = {1, 5, 0, 0, 0, 0, 0, 5};
        for (const unsigned value : {21u, 1u, 2u, 3u, 1001u}) {
            for (int shift = 0; shift < 32; shift += 8)
                sid.push_back(static_cast<unsigned char>(value >> shift));
        }
        return sid;
    }
    std::vector<unsigned char> user = AUserSid();  // what ProcessUser answers
    int userReads = 0;
    void DeregisterSource(HANDLE log) override { deregistered.push_back(log); }
    static HANDLE Source() { return reinterpret_cast<HANDLE>(0xe7e); }
    std::vector<std::string> sources;
    std::vector<Record> records;
    std::vector<HANDLE> deregistered;  // the handles given back, in their order
    bool registerFails = false;
    bool reportsFail = false;
};

}  // namespace kelvray::test
