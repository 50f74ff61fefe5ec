// "Backup now": the confirmation, the archiver's exact command line, the status line set when
// the archiver has ended, and a real ZIP written by the real 7-Zip console program.
#include <chrono>
#include <string>
#include <vector>

#include "kelvray_test.h"

namespace kelvray::e2e {
namespace {

template <typename Base>
class BackupFixture : public KelvrayFixture<Base> {
  protected:
    void SetUp() override {
        // The archive's date stamp and the status line's time are read after the run, which
        // takes up to a minute with the real 7-Zip.
        WaitForClockRoom(std::chrono::seconds{0}, std::chrono::minutes{3});
    }

    // "Backup now" clicked and its question answered; returns once the handler has returned.
    void BackUp(Answer answer) {
        AnswerConfirmation(this->program->Main(), Question::kBackupNow, answer);
        this->Settle();
    }

    // "Backup now" answered Yes; the status line then shows `prefix` and a time of the run, in
    // `colour`, within `timeout`.
    void BackUpExpecting(const char* prefix, const char* colour, Milliseconds timeout) {
        const int asked = SecondOfDay();
        BackUp(Answer::kEnter);
        const std::string status = this->WaitForStatus(timeout);
        EXPECT_TRUE(IsPrefixAndTimeBetween(status, prefix, asked, SecondOfDay())) << status;
        EXPECT_EQ(this->StatusColour(), colour);
    }

    // The sample tree as the source, the destination's base in the folder "archives".
    void StartWithTheSampleSource() {
        MakeSampleSource(this->folder);
        this->folder.MakeFolder("archives");
        this->StartWith(SettingsText(this->folder.At("archives\\day-"), this->folder.At("data")));
    }
    // Today's archive in "archives", unpacked with `archiver`, holds the sample tree as it is.
    void ExpectTodaysArchiveHoldsTheSource(const std::string& archiver) {
        // 7-Zip gives an archive name without an extension the extension of its type.
        const std::string archive = "archives\\day-" + TodayStamp() + ".zip";
        const auto bytes = this->folder.Read(archive);
        ASSERT_TRUE(bytes.has_value()) << archive << " was not written";
        EXPECT_EQ(bytes->substr(0, 4), std::string("PK\x03\x04")) << "not a ZIP archive";
        ASSERT_EQ(UnpackArchive(this->folder, archive, archiver), 0u);
        EXPECT_EQ(FilesBelow(this->folder.At("unpacked")),
                  FilesBelow(this->folder.At("data"), "data"));
    }

    void WaitForFirstFocus() {
        HWND main = this->program->Main();
        ASSERT_TRUE(
            WaitFor([&] { return FocusOf(main) == this->program->Control(kIdBackupTimeField); },
                    Milliseconds{5000}))
            << "backupTimeField did not get the first focus";
    }
};

using BackupTest = BackupFixture<::testing::Test>;
template <typename Row>
using BackupTableTest = BackupFixture<::testing::TestWithParam<Row>>;

struct ConfirmationCase {
    const char* name;
    Answer answer;
    int emptiedField;  // a field emptied before the click, or 0
    bool launches;
};

const ConfirmationCase kConfirmationCases[] = {
    {"EnterAnswersYesAndLaunches", Answer::kEnter, 0, true},
    {"EscapeAnswersNo", Answer::kEscape, 0, false},
    {"CloseButtonAnswersCancel", Answer::kCloseButton, 0, false},
    {"AltF4AnswersCancel", Answer::kAltF4, 0, false},
    {"YesWithEmptySourceDoesNothing", Answer::kEnter, kIdSourceField, false},
    {"YesWithEmptyDestinationDoesNothing", Answer::kEnter, kIdDestinationField, false},
};

using ConfirmationTest = BackupTableTest<ConfirmationCase>;

TEST_P(ConfirmationTest, OnlyYesWithBothFieldsLaunches) {
    const ConfirmationCase& row = GetParam();
    PutStandIn(StandIn::kEnds);
    StartWith(SettingsText(folder.At("day-"), folder.At("data")));
    WaitForFirstFocus();
    if (row.emptiedField) program->SetText(row.emptiedField, "");

    const int asked = SecondOfDay();
    BackUp(row.answer);
    // The buttons never take the focus, so the field that had it has it again.
    EXPECT_TRUE(
        WaitFor([&] { return FocusOf(program->Main()) == program->Control(kIdBackupTimeField); },
                Milliseconds{5000}))
        << "the focus did not come back to backupTimeField";

    if (row.launches) {
        const auto runs = WaitForRuns(1);
        ASSERT_EQ(runs.size(), 1u) << "the archiver was not started once";
        EXPECT_EQ(runs[0], ArchiverCommandLine(program->Text(kIdDestinationField),
                                               program->Text(kIdSourceField)));
        const std::string status = WaitForStatus(kWindowDeadline);
        EXPECT_TRUE(IsPrefixAndTimeBetween(status, kFinished, asked, SecondOfDay())) << status;
        EXPECT_EQ(StatusColour(), "green");
    } else {
        // A launch would show as a running stand-in or, once it has ended, as its record.
        EXPECT_EQ(RunningArchivers(program->ProcessId()), 0u) << "an archiver runs";
        EXPECT_TRUE(Runs().empty()) << "an archiver was started";
        EXPECT_EQ(Status(), kBlankStatus);
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, ConfirmationTest, ::testing::ValuesIn(kConfirmationCases),
                         RowName());

// The fields reach the archiver as they stand: neither quoted nor trimmed.
struct CommandLineCase {
    const char* name;
    const char* destination;  // destinationField, set before the click
    const char* source;       // sourceField
};

const CommandLineCase kCommandLineCases[] = {
    {"WildcardSource", "D:\\b\\day", "C:\\data\\*.doc"},
    {"BlankInSourceIsNotQuoted", "D:\\b\\day", "C:\\My Files"},
    {"FieldsOfBlanksAreNotEmpty", " ", "  "},
};

using CommandLineTest = BackupTableTest<CommandLineCase>;

TEST_P(CommandLineTest, ArchiverReceivesTheFieldsAsTheyAreAtTheClick) {
    const CommandLineCase& row = GetParam();
    PutStandIn(StandIn::kEnds);
    StartWith(SettingsText("C:\\from-file\\", "C:\\from-file"));
    program->SetText(kIdDestinationField, row.destination);
    program->SetText(kIdSourceField, row.source);
    BackUp(Answer::kEnter);
    const auto runs = WaitForRuns(1);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0], ArchiverCommandLine(row.destination, row.source));
    EXPECT_NE(WaitForStatus(kWindowDeadline), kBlankStatus);
}

INSTANTIATE_TEST_SUITE_P(Fields, CommandLineTest, ::testing::ValuesIn(kCommandLineCases),
                         RowName());

struct ArchiverEndCase {
    const char* name;
    DWORD exitCode;
    const char* status;
    const char* colour;
};

const ArchiverEndCase kArchiverEndCases[] = {
    {"ExitCodeZeroIsFinished", 0, kFinished, "green"},
    {"ExitCodeOneIsFail", 1, kFail, "red"},
    {"ExitCodeTwoIsFail", 2, kFail, "red"},
};

using ArchiverEndTest = BackupTableTest<ArchiverEndCase>;

TEST_P(ArchiverEndTest, StatusComesWhenTheArchiverEndsAndTheWindowAnswersMeanwhile) {
    const ArchiverEndCase& row = GetParam();
    PutStandIn(StandIn::kHeld, row.exitCode);
    StartWith(SettingsText(folder.At("day-"), folder.At("data")));
    BackUp(Answer::kEnter);
    ASSERT_EQ(WaitForRuns(1).size(), 1u) << "the archiver was not started";
    EXPECT_EQ(RunningArchivers(program->ProcessId()), 1u);

    // Held across two clock seconds, so that a time taken at the launch cannot pass for the end.
    HWND main = program->Main();
    const int releaseAt = SecondOfDay() + 2;
    bool answers = true;
    std::string status = kBlankStatus;
    WaitFor(
        [&] {
            answers = Answers(main, Milliseconds{1000});
            status = Status();
            return !answers || status != kBlankStatus || SecondOfDay() >= releaseAt;
        },
        Milliseconds{10000});
    EXPECT_TRUE(answers) << "the window did not answer while the archiver ran";
    EXPECT_EQ(status, kBlankStatus) << "the status line was set while the archiver still ran";

    const int released = SecondOfDay();
    ReleaseStandIn(folder.Path());
    status = WaitForStatus(kWindowDeadline);
    EXPECT_TRUE(IsPrefixAndTimeBetween(status, row.status, released, SecondOfDay())) << status;
    EXPECT_EQ(StatusColour(), row.colour);
}

INSTANTIATE_TEST_SUITE_P(ExitCodes, ArchiverEndTest, ::testing::ValuesIn(kArchiverEndCases),
                         RowName());

TEST_F(BackupTest, RealArchiverWritesTheZipWithTheSourcesFiles) {
    folder.CopyIn(RealArchiverExe(), kArchiverProgram);
    StartWithTheSampleSource();
    BackUpExpecting(kFinished, "green", Milliseconds{60000});
    ExpectTodaysArchiveHoldsTheSource(folder.At(kArchiverProgram));
}

TEST_F(BackupTest, RealArchiverWithAMissingSourceEndsInFail) {
    folder.CopyIn(RealArchiverExe(), kArchiverProgram);
    StartWith(SettingsText(folder.At("day-"), folder.At("missing")));
    BackUpExpecting(kFail, "red", Milliseconds{60000});
}

TEST_F(BackupTest, NoArchiverToBeFoundFailsAtOnce) {
    ASSERT_NO_FATAL_FAILURE(ExpectNoArchiverAnywhere());
    StartWith(SettingsText(folder.At("day-"), folder.At("data")));
    BackUpExpecting(kFail, "red", Milliseconds{2000});
}

// 7-Zip where its installer puts it, with none on the usual search path: found there, with the
// installer's registry values and without them.
struct InstalledArchiverCase {
    const char* name;
    InstalledArchiver::Registry registry;
};

const InstalledArchiverCase kInstalledArchiverCases[] = {
    {"ProgramFilesWithRegistryValues", InstalledArchiver::Registry::kMachine},
    {"ProgramFilesAlone", InstalledArchiver::Registry::kNone},
};

using InstalledArchiverTest = BackupTableTest<InstalledArchiverCase>;

TEST_P(InstalledArchiverTest, BackupNowWritesTheZip) {
    ASSERT_NO_FATAL_FAILURE(ExpectNoArchiverAnywhere());
    const InstalledArchiver installed(GetParam().registry);
    StartWithTheSampleSource();
    BackUpExpecting(kFinished, "green", Milliseconds{60000});
    ExpectTodaysArchiveHoldsTheSource(installed.Exe());
}

INSTANTIATE_TEST_SUITE_P(Installed, InstalledArchiverTest,
                         ::testing::ValuesIn(kInstalledArchiverCases), RowName());

// A settings file saved as UTF-8 (as Notepad does, with its mark) and the same file in code page
// 1252 both reach 7-Zip as the path the user wrote, C:\Users\Jörg in the system's code page.
constexpr const char* kJoergUtf8 = "C:\\Users\\J\xC3\xB6rg";
constexpr const char* kJoerg1252 = "C:\\Users\\J\xF6rg";

struct EncodingCase {
    const char* name;
    const char* mark;
    const char* source;  // line 2 as written into the file
};

const EncodingCase kEncodingCases[] = {
    {"Utf8WithAMark", "\xEF\xBB\xBF", kJoergUtf8},
    {"CodePage1252ByteForByte", "", kJoerg1252},
};

using SettingsEncodingTest = BackupTableTest<EncodingCase>;

TEST_P(SettingsEncodingTest, SourceWithAnUmlautIsBackedUp) {
    if (GetACP() != 1252) GTEST_SKIP() << "the prefix's code page is " << GetACP();
    const EncodingCase& row = GetParam();
    const TestFolder source(kJoerg1252);
    source.Write("notes.txt", "J\xF6rg's notes\r\n");
    source.MakeFolder("sub");
    source.Write("sub\\table.bin", std::string("\x00\x01\xFF", 3));
    folder.CopyIn(RealArchiverExe(), kArchiverProgram);
    folder.MakeFolder("archives");
    StartWith(std::string(row.mark) + SettingsText(folder.At("archives\\day-"), row.source));

    EXPECT_EQ(program->Text(kIdSourceField), kJoerg1252);
    EXPECT_EQ(program->Text(kIdDestinationField), folder.At("archives\\day-") + TodayStamp());
    BackUp(Answer::kEnter);
    const std::string status = WaitForStatus(Milliseconds{60000});
    EXPECT_TRUE(StartsWith(status, kFinished)) << status;

    const std::string archive = "archives\\day-" + TodayStamp() + ".zip";
    ASSERT_TRUE(folder.Exists(archive)) << archive << " was not written";
    ASSERT_EQ(UnpackArchive(folder, archive), 0u);
    EXPECT_EQ(FilesBelow(folder.At("unpacked")), FilesBelow(source.Path(), "J\xF6rg"));
}

INSTANTIATE_TEST_SUITE_P(Encodings, SettingsEncodingTest, ::testing::ValuesIn(kEncodingCases),
                         RowName());

TEST_F(BackupTest, CharacterOutsideTheCodePageIsReportedWithItsLine) {
    if (GetACP() != 1252) GTEST_SKIP() << "the prefix's code page is " << GetACP();
    // Line 2 names a Cyrillic folder, which code page 1252 cannot hold.
    StartWith(
        "\xEF\xBB\xBF" +
        SettingsText(folder.At("day-"), "C:\\\xD0\x94\xD0\xB0\xD0\xBD\xD0\xBD\xD1\x8B\xD0\xB5"));
    HWND report = program->WaitForDialog(kApplicationTitle);
    EXPECT_EQ(MessageBoxText(report),
              "Line 2 of dbackcfg.txt holds a character outside the system's code page.");
    PostKey(report, VK_RETURN);
    program->WaitGone(report);
    // As for a file that cannot be read: nothing of it reaches the fields.
    for (int id : {kIdBackupTimeField, kIdShutdownTimeField, kIdSourceField, kIdDestinationField,
                   kIdNotShutdownAfterField, kIdExitTimeField})
        EXPECT_EQ(program->Text(id), "") << "field " << id;
    EXPECT_TRUE(program->Running());
}

}  // namespace
}  // namespace kelvray::e2e
