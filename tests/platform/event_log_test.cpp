// The record in the Application log: the program's event log over recording calls (the source
// registered once, each kind reported with its type, id and text, the source given back once at
// the end; a refused call changes nothing), and Windows' own calls as Wine answers them.
#include "kelvray/platform/event_log.h"

#include <sddl.h>

#include <gtest/gtest.h>

#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "recording_event_log_calls.h"

namespace kelvray {
namespace {

using test::RecordingEventLogCalls;

TEST(WindowsEventLog, RegistersOnceReportsEachKindAndDeregistersOnceAtTheEnd) {
    RecordingEventLogCalls calls;
    {
        WindowsEventLog log(calls);
        EXPECT_EQ(calls.sources, std::vector<std::string>{"kelvray"});
        for (const EventRow& row : kEvents) log.Record(row.kind, "what happened");
        log.Record(EventKind::BackupFinished);
        EXPECT_EQ(calls.sources.size(), 1u) << "the source was registered again for a record";
        EXPECT_TRUE(calls.deregistered.empty()) << "the source was given back while the log lives";
    }
    EXPECT_EQ(calls.deregistered, std::vector<HANDLE>{RecordingEventLogCalls::Source()});
    ASSERT_EQ(calls.records.size(), std::size(kEvents) + 1);
    for (std::size_t i = 0; i < std::size(kEvents); ++i) {
        const EventRow& row = kEvents[i];
        SCOPED_TRACE(row.lead);
        EXPECT_EQ(calls.records[i].type, EventLogType(row.type));
        EXPECT_EQ(calls.records[i].id, row.id);
        EXPECT_EQ(calls.records[i].text, std::string(row.lead) + ": what happened");
    }
    for (const RecordingEventLogCalls::Record& record : calls.records)
        EXPECT_EQ(record.log, RecordingEventLogCalls::Source()) << record.text;
    EXPECT_EQ(calls.records.back().text, "Scheduled backup finished.");
}

// Errors, a missed window and the rest, as Event Viewer sorts them: the Windows type of each of
// the table's types.
TEST(WindowsEventLog, OutcomesCarryTheirWindowsTypeAndId) {
    struct Case {
        EventKind kind;
        WORD type;
        DWORD id;
    };
    const Case cases[] = {
        {EventKind::Started, EVENTLOG_INFORMATION_TYPE, 1},
        {EventKind::SettingsUnreadable, EVENTLOG_ERROR_TYPE, 2},
        {EventKind::BackupFinished, EVENTLOG_INFORMATION_TYPE, 11},
        {EventKind::BackupFailed, EVENTLOG_ERROR_TYPE, 12},
        {EventKind::BackupMissed, EVENTLOG_WARNING_TYPE, 13},
        {EventKind::NothingToBackUp, EVENTLOG_ERROR_TYPE, 14},
        {EventKind::BackupNowFailed, EVENTLOG_ERROR_TYPE, 21},
        {EventKind::PowerOffRefused, EVENTLOG_ERROR_TYPE, 31},
    };
    RecordingEventLogCalls calls;
    WindowsEventLog log(calls);
    for (const Case& c : cases) {
        calls.records.clear();
        log.Record(c.kind, "x");
        ASSERT_EQ(calls.records.size(), 1u);
        EXPECT_EQ(calls.records[0].type, c.type) << EventOf(c.kind).lead;
        EXPECT_EQ(calls.records[0].id, c.id) << EventOf(c.kind).lead;
    }
}

TEST(WindowsEventLog, ARefusedRegistrationReportsNothingAndGivesNothingBack) {
    RecordingEventLogCalls calls;
    calls.registerFails = true;
    {
        WindowsEventLog log(calls);
        log.Record(EventKind::Started, "C:\\work\\dbackcfg.txt");
        log.Record(EventKind::BackupFailed, "The archiver 7z.exe ended with exit code 2.");
    }
    EXPECT_EQ(calls.sources, std::vector<std::string>{"kelvray"}) << "asked once, not per record";
    // No report is tried without a source, not even with a null handle that Windows would refuse.
    EXPECT_TRUE(calls.records.empty());
    EXPECT_TRUE(calls.deregistered.empty());
}

TEST(WindowsEventLog, ARefusedReportLeavesTheNextOneToGoAhead) {
    RecordingEventLogCalls calls;
    calls.reportsFail = true;
    {
        WindowsEventLog log(calls);
        log.Record(EventKind::BackupLaunched, "7z.exe a -tzip D C");
        log.Record(EventKind::BackupFinished);
    }
    ASSERT_EQ(calls.records.size(), 2u);
    EXPECT_EQ(calls.records[1].text, "Scheduled backup finished.");
    EXPECT_EQ(calls.sources.size(), 1u);
    EXPECT_EQ(calls.deregistered, std::vector<HANDLE>{RecordingEventLogCalls::Source()});
}

// Windows' own calls: a source that is not registered still gets a handle (Windows then writes
// under the name into the Application log), and a report of each type is accepted.
TEST(WindowsEventLogCalls, RegisterReportAndDeregisterUnderWindows) {
    WindowsEventLogCalls calls;
    const HANDLE source = calls.RegisterSource(kEventSource);
    ASSERT_NE(source, nullptr) << GetLastError();
    for (const WORD type : {EVENTLOG_INFORMATION_TYPE, EVENTLOG_WARNING_TYPE, EVENTLOG_ERROR_TYPE})
        EXPECT_TRUE(calls.Report(source, type, 1, nullptr, "kelvray platform test"))
            << type << " " << GetLastError();
    calls.DeregisterSource(source);
}

// Each record names the running copy's user, read once, with the source: a shared PC's records
// tell whose copy wrote them. Where Windows does not say, the records go without a user.
TEST(WindowsEventLog, EachRecordNamesTheProcesssUser) {
    RecordingEventLogCalls calls;
    {
        WindowsEventLog log(calls);
        log.Record(EventKind::BackupFailed, "fatal error");
        log.Record(EventKind::PowerOffCalledOff, "kelvray was closed");
    }
    EXPECT_EQ(calls.userReads, 1);
    ASSERT_EQ(calls.records.size(), 2u);
    for (const RecordingEventLogCalls::Record& record : calls.records)
        EXPECT_EQ(record.user, RecordingEventLogCalls::AUserSid()) << record.text;

    RecordingEventLogCalls unknown;
    unknown.user.clear();
    WindowsEventLog log(unknown);
    log.Record(EventKind::BackupFinished);
    ASSERT_EQ(unknown.records.size(), 1u);
    EXPECT_TRUE(unknown.records[0].user.empty());
}

// Windows' own answer: the process token's user, a valid SID, which a report takes.
TEST(WindowsEventLogCalls, ProcessUserIsTheTokensUserAndAReportTakesIt) {
    WindowsEventLogCalls calls;
    std::vector<unsigned char> user = calls.ProcessUser();
    ASSERT_FALSE(user.empty());
    const PSID sid = static_cast<PSID>(user.data());
    ASSERT_TRUE(IsValidSid(sid));
    EXPECT_EQ(GetLengthSid(sid), user.size());
    char* text = nullptr;
    ASSERT_TRUE(ConvertSidToStringSidA(sid, &text));
    EXPECT_EQ(std::string(text).rfind("S-1-5-", 0), 0u) << text;
    LocalFree(text);
    const HANDLE source = calls.RegisterSource(kEventSource);
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(calls.Report(source, EVENTLOG_INFORMATION_TYPE, 1, sid, "kelvray platform test"));
    calls.DeregisterSource(source);
}

// What RegisterEventSourceA is asked, kept by the function below before it asks Windows: the
// server (nothing for the local computer) and the source. Wine accepts the two swapped and still
// writes the records, so only the arguments show which computer and name were given.
struct Registration {
    std::optional<std::string> server;
    std::optional<std::string> source;
};
std::vector<Registration> registrations;

HANDLE WINAPI RecordingRegisterEventSource(LPCSTR server, LPCSTR source) {
    registrations.push_back({server ? std::optional<std::string>(server) : std::nullopt,
                             source ? std::optional<std::string>(source) : std::nullopt});
    return RegisterEventSourceA(server, source);
}

TEST(WindowsEventLogCalls, RegistersTheSourceKelvrayOnTheLocalComputer) {
    registrations.clear();
    WindowsEventLogCalls calls(&RecordingRegisterEventSource);
    {
        WindowsEventLog log(calls);
        log.Record(EventKind::Started, "kelvray platform test");
    }
    ASSERT_EQ(registrations.size(), 1u);
    EXPECT_EQ(registrations[0].server, std::nullopt) << "a null server is the local computer";
    EXPECT_EQ(registrations[0].source, std::optional<std::string>("kelvray"));
}

}  // namespace
}  // namespace kelvray
