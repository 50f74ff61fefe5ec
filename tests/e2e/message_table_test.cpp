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

    // What Event Viewer shows for a record of `id` whose one string is `text`, asked in
    // `language` (0: Windows' own order, the neutral language first); nothing where the table
    // has no message for the id in that language.
    std::optional<std::string> Shown(DWORD id, const std::string& text, DWORD language = 0) const {
        const DWORD_PTR strings[] = {reinterpret_cast<DWORD_PTR>(text.c_str())};
        char shown[1024] = {};
        const DWORD length = FormatMessageA(
            FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_ARGUMENT_ARRAY, program_, id, language,
            shown, sizeof shown, reinterpret_cast<va_list*>(const_cast<DWORD_PTR*>(strings)));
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

static BOOL CALLBACK CollectLanguage(HMODULE, LPCSTR, LPCSTR, WORD language, LONG_PTR found) {
    reinterpret_cast<std::set<WORD>*>(found)->insert(language);
    return TRUE;
}

// The table is language neutral, the one language it has: Event Viewer under any display
// language finds it, also where it asks FormatMessage for that language by its id (German,
// French, Japanese) rather than for Windows' own order, where a table in English alone fails
// with ERROR_RESOURCE_LANG_NOT_FOUND.
TEST_F(MessageTableTest, IsLanguageNeutralAndFoundUnderAnotherLanguagesId) {
    std::set<WORD> languages;
    EnumResourceLanguagesA(program_, RT_MESSAGETABLE, MAKEINTRESOURCEA(1), &CollectLanguage,
                           reinterpret_cast<LONG_PTR>(&languages));
    EXPECT_EQ(languages, std::set<WORD>{MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL)});
    const EventRow& row = EventOf(EventKind::NoPowerOffToday);
    const std::string text = std::string(row.lead) + ": 12:30:00.";
    for (const DWORD language :
         {DWORD{MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL)}, DWORD{0x0407}, DWORD{0x040C},
          DWORD{0x0411}, DWORD{MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)}})
        EXPECT_EQ(Shown(row.id, text, language), text)
            << "language 0x" << std::hex << language << ": error " << std::dec << GetLastError();
}

}  // namespace
}  // namespace kelvray::e2e
