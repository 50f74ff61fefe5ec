// The message table that the built program carries, read back as Event Viewer reads it once the
// source names the program as its message file: the program loaded as a data file, and each
// record's id formatted with the record's one string. The table is written by hand beside the
// table of events (kEvents), and this holds the two together.
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "harness.h"
#include "kelvray/event_record.h"

namespace kelvray::e2e {
namespace {

class MessageTableTest : public ::testing::Test {
  protected:
    void SetUp() override {
        program_ = LoadLibraryExA(KelvrayExe().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(program_, nullptr) << KelvrayExe() << ": error " << GetLastError();
    }
    void TearDown() override {
        if (program_) FreeLibrary(program_);
    }

    // What Event Viewer shows for a record of `id` whose one string is `text`; nothing where the
    // table has no message for the id.
    std::optional<std::string> Shown(DWORD id, const std::string& text) const {
        const DWORD_PTR strings[] = {reinterpret_cast<DWORD_PTR>(text.c_str())};
        char shown[1024] = {};
        const DWORD length = FormatMessageA(
            FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_ARGUMENT_ARRAY, program_, id, 0, shown,
            sizeof shown, reinterpret_cast<va_list*>(const_cast<DWORD_PTR*>(strings)));
        if (length == 0) return std::nullopt;
        return std::string(shown, length);
    }

    // The ids of every message in the table, block by block.
    std::set<DWORD> MessageIds() const {
        std::set<DWORD> ids;
        const HRSRC resource = FindResourceA(program_, MAKEINTRESOURCEA(1), RT_MESSAGETABLE);
        if (!resource) return ids;
        const auto* table = static_cast<const MESSAGE_RESOURCE_DATA*>(
            LockResource(LoadResource(program_, resource)));
        if (!table) return ids;
        for (DWORD block = 0; block < table->NumberOfBlocks; ++block) {
            for (DWORD id = table->Blocks[block].LowId; id <= table->Blocks[block].HighId; ++id)
                ids.insert(id);
        }
        return ids;
    }

    HMODULE program_ = nullptr;
};

// The record's text as it stands: no line end added, no preamble, and a percent sign or a
// backslash in a path taken as they are.
TEST_F(MessageTableTest, EachKindsIdShowsTheRecordsTextAsItStands) {
    for (const EventRow& row : kEvents) {
        const std::string text = std::string(row.lead) + ": C:\\100% done\\%1 -p***.";
        EXPECT_EQ(Shown(row.id, text), text) << row.lead << " (id " << row.id << ")";
    }
}

// Every id has its message and no message is left over for an id that no kind has; an id not in
// the table finds nothing, where Event Viewer says that it cannot find the description.
TEST_F(MessageTableTest, HoldsTheIdsOfTheKindsAndNoOther) {
    std::set<DWORD> kinds;
    for (const EventRow& row : kEvents) kinds.insert(row.id);
    EXPECT_EQ(MessageIds(), kinds);
    const DWORD unused = *kinds.rbegin() + 1;
    EXPECT_EQ(Shown(unused, "text"), std::nullopt);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MR_MID_NOT_FOUND));
}

}  // namespace
}  // namespace kelvray::e2e
