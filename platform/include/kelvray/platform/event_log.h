// The record in Windows' Application log: each outcome that matters written under the source
// "kelvray". The Windows calls sit behind EventLogCalls, so that a recording fake can stand in;
// writing never fails the caller: a refused call is ignored, and a copy that cannot register
// the source goes on without a record.
#pragma once

#include <windows.h>

#include <string_view>
#include <vector>

#include "kelvray/event_record.h"

namespace kelvray {

// The Windows calls that the record makes, each passed its arguments as Windows gets them.
class EventLogCalls {
  public:
    virtual ~EventLogCalls() = default;
    // RegisterEventSourceA(nullptr, source): the local computer; null where Windows refuses.
    virtual HANDLE RegisterSource(const char* source) = 0;
    // The running copy's own user, the SID of its process's token (GetTokenInformation with
    // TokenUser), as its bytes; empty where Windows does not say.
    virtual std::vector<unsigned char> ProcessUser() = 0;
    // ReportEventA(log, type, 0, eventId, user, 1, 0, &text, nullptr): one string, no category
    // and no data, the user's SID (or none); false where Windows refuses.
    virtual bool Report(HANDLE log, WORD type, DWORD eventId, PSID user, const char* text) = 0;
    // DeregisterEventSource(log).
    virtual void DeregisterSource(HANDLE log) = 0;
};

// RegisterEventSourceA as advapi32 has it.
using RegisterEventSourceFunction = HANDLE(WINAPI*)(LPCSTR serverName, LPCSTR sourceName);

class WindowsEventLogCalls final : public EventLogCalls {
  public:
    // A test hands in a recording function in place of Windows' own, to see what it is asked.
    explicit WindowsEventLogCalls(
        RegisterEventSourceFunction registerEventSource = &RegisterEventSourceA)
        : registerEventSource_(registerEventSource) {}
    HANDLE RegisterSource(const char* source) override;
    std::vector<unsigned char> ProcessUser() override;
    bool Report(HANDLE log, WORD type, DWORD eventId, PSID user, const char* text) override;
    void DeregisterSource(HANDLE log) override;

  private:
    RegisterEventSourceFunction registerEventSource_;
};

// EVENTLOG_INFORMATION_TYPE, EVENTLOG_WARNING_TYPE or EVENTLOG_ERROR_TYPE.
WORD EventLogType(EventType type);

// What the program records: one event of a kind, with the detail that follows its lead.
class EventLog {
  public:
    virtual ~EventLog() = default;
    virtual void Record(EventKind kind, std::string_view detail) noexcept = 0;
    void Record(EventKind kind) noexcept { Record(kind, {}); }
};

// The Application log under kEventSource through `calls`: the source registered once, here,
// and deregistered as the log goes; each record names the running copy's user, read once here, so
// that the records of a shared PC tell whose copy wrote them.
class WindowsEventLog final : public EventLog {
  public:
    explicit WindowsEventLog(EventLogCalls& calls);
    ~WindowsEventLog() override;
    WindowsEventLog(const WindowsEventLog&) = delete;
    WindowsEventLog& operator=(const WindowsEventLog&) = delete;

    using EventLog::Record;
    void Record(EventKind kind, std::string_view detail) noexcept override;

  private:
    EventLogCalls& calls_;
    HANDLE source_;
    std::vector<unsigned char> user_;
};

}  // namespace kelvray
