// An archive read back from its end: the verdict on archives made here, whole, empty, cut at each
// of its parts or damaged there, and what the report says of each; and the reads that it took,
// which never reach the files' data.
#include "kelvray/archive_check.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "kelvray/archive_texts.h"
#include "kelvray/backup_texts.h"
#include "zip_image.h"

namespace kelvray {
namespace {

using test::Bytes16;
using test::Bytes32;
using test::MakeZip;
using test::ZipEntry;
using test::ZipImage;
using test::ZipLayout;

constexpr const char* kPath = "D:\\backup\\day20270104.zip";
constexpr const char* kSource = "C:\\Work\\*.doc";
constexpr std::uint64_t kGiB = 1024ULL * 1024 * 1024;

ZipLayout ThreeStoredFiles() {
    return {{{"report.doc", std::string(600, 'r')},
             {"notes.txt", "some notes"},
             {"data\\table.csv", std::string(700, 't')}},
            {}};
}

ZipLayout Files(std::size_t count) {
    ZipLayout layout;
    for (std::size_t i = 0; i < count; ++i)
        layout.entries.push_back({"file" + std::to_string(i) + ".txt", std::to_string(i)});
    return layout;
}

// The report's words with the archive's size where "{size}" stands.
std::string Words(const std::string& pattern, std::uint64_t bytes) {
    const std::size_t at = pattern.find("{size}");
    if (at == std::string::npos) return pattern;
    return std::string(pattern).replace(at, 6, ByteSizeText(bytes));
}

// What the record (whole) or the report (otherwise) says after 7-Zip ended with 0.
std::string WordsAfterSuccess(const ArchiveVerdict& verdict) {
    if (verdict.state == ArchiveState::Whole) return WholeArchiveText(kPath, verdict);
    return ArchiveNotWholeAfterSuccessText(kPath, verdict, kSource);
}

struct VerdictRow {
    const char* name;
    std::function<ZipImage()> make;
    ArchiveState state;
    ArchivePart part;  // where a torn one goes wrong
    bool cut;
    std::uint64_t files;
    const char* words;  // after 7-Zip ended with 0
};

const char* const kWhole = "D:\\backup\\day20270104.zip, {size}, ";

const std::vector<VerdictRow>& VerdictRows() {
    static const std::string threeFiles = std::string(kWhole) + "3 files";
    static const std::string twoFiles = std::string(kWhole) + "2 files";
    static const std::string manyFiles = std::string(kWhole) + "70,000 files";
    static const std::string fiveFiles = std::string(kWhole) + "5 files";
    static const std::string oneFile = std::string(kWhole) + "1 file";
    static const std::vector<VerdictRow> rows = {
        {"WholeStored", [] { return MakeZip(ThreeStoredFiles()); }, ArchiveState::Whole,
         ArchivePart::Data, false, 3, threeFiles.c_str()},
        {"WholeDeflatedWithAFolderAndAComment",
         [] {
             return MakeZip({{{"docs", {}, 0, 0, true},
                              {"docs/a.doc", std::string(300, 'x'), 0, 8},
                              {"docs/b.doc", std::string(200, 'y'), 0, 8}},
                             "kelvray backup of C:\\Work"});
         },
         ArchiveState::Whole, ArchivePart::Data, false, 2, twoFiles.c_str()},
        // More files than the end record's 16-bit count holds: ZIP64 end records say how many.
        {"Zip64ManyFiles", [] { return MakeZip(Files(70000)); }, ArchiveState::Whole,
         ArchivePart::Data, false, 70000, manyFiles.c_str()},
        // Five files of 1.5 GiB: local headers and the list of files beyond 4 GiB, in the
        // entries' and the end records' ZIP64 fields. The data is never read, so it is zeros.
        {"Zip64OffsetsOver4GiB",
         [] {
             ZipLayout layout;
             for (int i = 0; i < 5; ++i)
                 layout.entries.push_back({"part" + std::to_string(i), {}, kGiB * 3 / 2});
             return MakeZip(layout);
         },
         ArchiveState::Whole, ArchivePart::Data, false, 5, fiveFiles.c_str()},
        // ZIP64 end records where nothing needs them, every field of the end record all ones.
        {"Zip64EveryField",
         [] {
             ZipLayout layout = ThreeStoredFiles();
             layout.zip64 = true;
             return MakeZip(layout);
         },
         ArchiveState::Whole, ArchivePart::Data, false, 3, threeFiles.c_str()},
        // What 7-Zip writes where the source's wildcard matches nothing: the end record alone.
        {"EmptyOf22Bytes", [] { return MakeZip({}); }, ArchiveState::Empty, ArchivePart::Data,
         false, 0,
         "7-Zip ended with 0, but D:\\backup\\day20270104.zip holds no file: nothing matched "
         "C:\\Work\\*.doc."},
        {"FoldersAlone",
         [] {
             return MakeZip({{{"a", {}, 0, 0, true}, {"a/b", {}, 0, 0, true}}, {}});
         },
         ArchiveState::Empty, ArchivePart::Data, false, 0,
         "7-Zip ended with 0, but D:\\backup\\day20270104.zip holds no file, only 2 folders: "
         "nothing else matched C:\\Work\\*.doc."},
        {"CutInTheData",
         [] {
             ZipImage image = MakeZip(ThreeStoredFiles());
             image.Cut(900);
             return image;
         },
         ArchiveState::Torn, ArchivePart::Data, true, 0,
         "7-Zip ended with 0, but D:\\backup\\day20270104.zip is not a whole archive: it ends "
         "after {size}, before its list of files. Move it away, then press \"Backup now\"."},
        {"CutRightBeforeTheList",
         [] {
             ZipImage image = MakeZip(ThreeStoredFiles());
             image.Cut(image.directoryOffset);
             return image;
         },
         ArchiveState::Torn, ArchivePart::Data, true, 0,
         "7-Zip ended with 0, but D:\\backup\\day20270104.zip is not a whole archive: it ends "
         "after {size}, before its list of files. Move it away, then press \"Backup now\"."},
        {"CutInTheList",
         [] {
             ZipImage image = MakeZip(Files(40));
             image.Cut(image.directoryOffset + image.directoryBytes / 2);
             return image;
         },
         ArchiveState::Torn, ArchivePart::CentralDirectory, true, 0,
         "7-Zip ended with 0, but D:\\backup\\day20270104.zip is not a whole archive: it ends "
         "after {size}, inside its list of files. Move it away, then press \"Backup now\"."},
        {"CutBetweenTwoEntriesOfTheList",
         [] {
             ZipImage image = MakeZip(Files(40));
             image.Cut(image.centralHeaderOffsets[20]);
             return image;
         },
         ArchiveState::Torn, ArchivePart::CentralDirectory, true, 0,
         "7-Zip ended with 0, but D:\\backup\\day20270104.zip is not a whole archive: it ends "
         "after {size}, inside its list of files. Move it away, then press \"Backup now\"."},
        {"CutInTheEndRecord",
         [] {
             ZipImage image = MakeZip(ThreeStoredFiles());
             image.Cut(image.Size() - 9);
             return image;
         },
         ArchiveState::Torn, ArchivePart::EndRecord, true, 0,
         "7-Zip ended with 0, but D:\\backup\\day20270104.zip is not a whole archive: it ends "
         "after {size}, inside the records that close its list of files. Move it away, then "
         "press \"Backup now\"."},
        {"CutInTheZip64Locator",
         [] {
             ZipImage image = MakeZip(Files(70000));
             image.Cut(image.endOffset - 7);
             return image;
         },
         ArchiveState::Torn, ArchivePart::EndRecord, true, 0,
         "7-Zip ended with 0, but D:\\backup\\day20270104.zip is not a whole archive: it ends "
         "after {size}, inside the records that close its list of files. Move it away, then "
         "press \"Backup now\"."},
        {"CutInTheSignatureOfTheEndRecord",
         [] {
             ZipImage image = MakeZip(ThreeStoredFiles());
             image.Cut(image.endOffset + 3);
             return image;
         },
         ArchiveState::Torn, ArchivePart::EndRecord, true, 0,
         "7-Zip ended with 0, but D:\\backup\\day20270104.zip is not a whole archive: it ends "
         "after {size}, inside the records that close its list of files. Move it away, then "
         "press \"Backup now\"."},
        {"NothingWritten", [] { return ZipImage(); }, ArchiveState::Torn, ArchivePart::Data, true,
         0,
         "7-Zip ended with 0, but D:\\backup\\day20270104.zip is not a whole archive: it ends "
         "after 0 bytes, before its list of files. Move it away, then press \"Backup now\"."},
        // A share that lost a block of the list of files: 4 KB of zeros where entries stood.
        {"LostBlockOverTheList",
         [] {
             ZipImage image = MakeZip(Files(300));
             image.Overwrite(image.directoryOffset + 4096, std::string(4096, '\0'));
             return image;
         },
         ArchiveState::Torn, ArchivePart::CentralDirectory, false, 0,
         "7-Zip ended with 0, but D:\\backup\\day20270104.zip is not a whole archive: its list "
         "of files is damaged. Move it away, then press \"Backup now\"."},
        // The end record gives the list a size that runs past its own place.
        {"ListThatRunsPastItsEnd",
         [] {
             ZipImage image = MakeZip(ThreeStoredFiles());
             image.Overwrite(image.endOffset + 12, Bytes32(image.directoryBytes + 100));
             return image;
         },
         ArchiveState::Torn, ArchivePart::EndRecord, false, 0,
         "7-Zip ended with 0, but D:\\backup\\day20270104.zip is not a whole archive: the "
         "records that close its list of files are damaged. Move it away, then press "
         "\"Backup now\"."},
        {"ListOffsetPastTheFile",
         [] {
             ZipImage image = MakeZip(ThreeStoredFiles());
             image.Overwrite(image.endOffset + 16, Bytes32(image.Size() + 1000));
             return image;
         },
         ArchiveState::Torn, ArchivePart::EndRecord, false, 0,
         "7-Zip ended with 0, but D:\\backup\\day20270104.zip is not a whole archive: the "
         "records that close its list of files are damaged. Move it away, then press "
         "\"Backup now\"."},
        // An entry whose local header would stand where the list of files begins.
        {"EntryPastTheData",
         [] {
             ZipImage image = MakeZip(ThreeStoredFiles());
             image.Overwrite(image.centralHeaderOffsets[1] + 42, Bytes32(image.directoryOffset));
             return image;
         },
         ArchiveState::Torn, ArchivePart::CentralDirectory, false, 0,
         "7-Zip ended with 0, but D:\\backup\\day20270104.zip is not a whole archive: its list "
         "of files is damaged. Move it away, then press \"Backup now\"."},
        {"CountOneMore",
         [] {
             ZipImage image = MakeZip(ThreeStoredFiles());
             image.Overwrite(image.endOffset + 8, Bytes16(4) + Bytes16(4));
             return image;
         },
         ArchiveState::Torn, ArchivePart::CentralDirectory, false, 0,
         "7-Zip ended with 0, but D:\\backup\\day20270104.zip is not a whole archive: its list "
         "of files is damaged. Move it away, then press \"Backup now\"."},
        {"CountOneLess",
         [] {
             ZipImage image = MakeZip(ThreeStoredFiles());
             image.Overwrite(image.endOffset + 8, Bytes16(2) + Bytes16(2));
             return image;
         },
         ArchiveState::Torn, ArchivePart::CentralDirectory, false, 0,
         "7-Zip ended with 0, but D:\\backup\\day20270104.zip is not a whole archive: its list "
         "of files is damaged. Move it away, then press \"Backup now\"."},
        // The end record's count is not all ones, and differs from the ZIP64 record's.
        {"Zip64RecordDisagrees",
         [] {
             ZipImage image = MakeZip(Files(70000));
             image.Overwrite(image.endOffset + 8, Bytes16(4464) + Bytes16(4465));
             return image;
         },
         ArchiveState::Torn, ArchivePart::EndRecord, false, 0,
         "7-Zip ended with 0, but D:\\backup\\day20270104.zip is not a whole archive: the "
         "records that close its list of files are damaged. Move it away, then press "
         "\"Backup now\"."},
        // The end record says ZIP64, and no locator stands before it.
        {"Zip64LocatorMissing",
         [] {
             ZipImage image = MakeZip(Files(70000));
             image.Overwrite(image.endOffset - 20, std::string(4, '\0'));
             return image;
         },
         ArchiveState::Torn, ArchivePart::EndRecord, false, 0,
         "7-Zip ended with 0, but D:\\backup\\day20270104.zip is not a whole archive: the "
         "records that close its list of files are damaged. Move it away, then press "
         "\"Backup now\"."},
        // Bytes after a whole end record: the file is not what 7-Zip closed.
        {"BytesAfterTheEndRecord",
         [] {
             ZipImage image = MakeZip(ThreeStoredFiles());
             image.Put(image.Size(), "tail");
             return image;
         },
         ArchiveState::Torn, ArchivePart::EndRecord, false, 0,
         "7-Zip ended with 0, but D:\\backup\\day20270104.zip is not a whole archive: the "
         "records that close its list of files are damaged. Move it away, then press "
         "\"Backup now\"."},
        {"OneFile",
         [] {
             return MakeZip({{{"only.doc", "x"}}, {}});
         },
         ArchiveState::Whole, ArchivePart::Data, false, 1, oneFile.c_str()},
    };
    return rows;
}

void PrintTo(const VerdictRow& row, std::ostream* out) {
    *out << row.name;
}

class ArchiveVerdictTable : public ::testing::TestWithParam<VerdictRow> {};

TEST_P(ArchiveVerdictTable, GivesItsVerdictAndTheReportsWords) {
    const VerdictRow& row = GetParam();
    ZipImage image = row.make();
    const ArchiveVerdict verdict = CheckArchive(image.Size(), image);
    ASSERT_EQ(verdict.state, row.state);
    EXPECT_EQ(verdict.bytes, image.Size());
    EXPECT_EQ(verdict.files, row.files);
    if (row.state == ArchiveState::Torn) {
        EXPECT_EQ(verdict.part, row.part);
        EXPECT_EQ(verdict.cut, row.cut);
    }
    EXPECT_EQ(WordsAfterSuccess(verdict), Words(row.words, image.Size()));
    // Nothing before the list of files is read of an archive whose end record closes it, but
    // for the end region where a comment is.
    if (row.state == ArchiveState::Whole || row.state == ArchiveState::Empty) {
        EXPECT_EQ(verdict.directoryOffset, image.directoryOffset);
        EXPECT_EQ(verdict.directoryBytes, image.directoryBytes);
        const std::uint64_t endRegion = image.Size() - std::min<std::uint64_t>(image.Size(), 65557);
        EXPECT_TRUE(image.ReadOnlyFrom(std::min(image.directoryOffset, endRegion)));
    }
}

INSTANTIATE_TEST_SUITE_P(Archives, ArchiveVerdictTable, ::testing::ValuesIn(VerdictRows()),
                         [](const auto& info) { return std::string(info.param.name); });

// Of a whole archive, the end records and the list of files are read, each byte once.
TEST(ArchiveReads, AreTheEndRecordsAndTheListOfFilesOnce) {
    struct Case {
        const char* name;
        ZipLayout layout;
        std::uint64_t endRecordBytes;
    };
    ZipLayout zip64 = ThreeStoredFiles();
    zip64.zip64 = true;
    const std::vector<Case> cases = {
        {"three files", ThreeStoredFiles(), 22},
        {"ZIP64 end records", zip64, 22 + 20 + 56},
        {"a list of several pieces", Files(20000), 22},
    };
    for (const Case& c : cases) {
        ZipImage image = MakeZip(c.layout);
        ASSERT_EQ(CheckArchive(image.Size(), image).state, ArchiveState::Whole) << c.name;
        EXPECT_EQ(image.BytesRead(), image.directoryBytes + c.endRecordBytes) << c.name;
        EXPECT_TRUE(image.ReadOnlyFrom(image.directoryOffset)) << c.name;
    }
}

// Of an archive with a comment, the end region is read once to find its end record.
TEST(ArchiveReads, FindTheEndRecordBeforeAComment) {
    ZipLayout layout = Files(2000);
    layout.comment = std::string(60000, 'c');
    ZipImage image = MakeZip(layout);
    ASSERT_EQ(CheckArchive(image.Size(), image).state, ArchiveState::Whole);
    EXPECT_LE(image.BytesRead(), 22 + 65557 + image.directoryBytes);
    EXPECT_TRUE(image.ReadOnlyFrom(image.directoryOffset));
}

TEST(ArchiveReads, ThatFailGiveTheSystemsCode) {
    struct Case {
        const char* name;
        std::uint64_t failFrom;  // as an offset from the list of files
    };
    for (const Case& c : std::vector<Case>{{"the end record", 100000}, {"the list", 0}}) {
        ZipImage image = MakeZip(Files(3000));
        image.failWith = 5;
        image.failFrom = c.failFrom == 0 ? image.directoryOffset : image.Size() - 1;
        ArchiveVerdict verdict = CheckArchive(image.Size(), image);
        ASSERT_EQ(verdict.state, ArchiveState::Unreadable) << c.name;
        EXPECT_EQ(verdict.systemError, 5u) << c.name;
        EXPECT_EQ(WordsAfterSuccess(verdict),
                  "7-Zip ended with 0, but D:\\backup\\day20270104.zip could not be read back: "
                  "system error 5.")
            << c.name;
        verdict.systemMessage = "Access is denied.\r\n";
        EXPECT_EQ(WordsAfterSuccess(verdict),
                  "7-Zip ended with 0, but D:\\backup\\day20270104.zip could not be read back: "
                  "Access is denied.")
            << c.name;
    }
}

// A file that shrank while it was read ends where the reader says so.
TEST(ArchiveReads, OfAFileShorterThanItsSizeSayTheEndOfTheFile) {
    ZipImage image = MakeZip(ThreeStoredFiles());
    const ArchiveVerdict verdict = CheckArchive(image.Size() + 10, image);
    EXPECT_EQ(verdict.state, ArchiveState::Unreadable);
    EXPECT_EQ(verdict.systemError, 38u);
}

TEST(ArchiveTexts, SayWhatWasFoundAndWhatToDo) {
    ArchiveVerdict whole;
    whole.state = ArchiveState::Whole;
    whole.bytes = 4402341479;  // 4.1 GB
    whole.files = 12345;
    EXPECT_EQ(WholeArchiveText(kPath, whole), "D:\\backup\\day20270104.zip, 4.1 GB, 12,345 files");
    whole.flushed = false;
    whole.flushError = 19;
    whole.flushMessage = "The media is write protected.\r\n";
    EXPECT_EQ(WholeArchiveText(kPath, whole),
              "D:\\backup\\day20270104.zip, 4.1 GB, 12,345 files; not flushed before it was read "
              "back: The media is write protected.");

    // A share that lost writes after 7-Zip's end: whole records, and no backup to trust.
    whole.flushFailed = true;
    whole.flushError = 596;
    whole.flushMessage = "Delayed Write Failed.\r\n";
    EXPECT_EQ(ArchiveNotWholeAfterSuccessText(kPath, whole, kSource),
              "7-Zip ended with 0, but D:\\backup\\day20270104.zip could not be flushed to its "
              "drive: Delayed Write Failed. Move it away, then press \"Backup now\".");

    ArchiveVerdict torn;
    torn.state = ArchiveState::Torn;
    torn.bytes = 347 * 1024 * 1024 + 5000;
    torn.cut = true;
    torn.part = ArchivePart::Data;
    EXPECT_EQ(TodaysArchiveNotWholeText(kPath, LocalDateTime{2027, 1, 4, 17, 31, 2}, torn),
              "D:\\backup\\day20270104.zip, last written 2027-01-04 17:31:02, 347 MB, is not a "
              "whole archive: it ends before its list of files. It must be moved away before "
              "\"Backup now\" can write today's archive.");
    EXPECT_EQ(
        ArchiveInTheWayText("The archiver 7z ended with exit code 2: fatal error", kPath, torn),
        "The archiver 7z ended with exit code 2: fatal error. D:\\backup\\day20270104.zip, "
        "347 MB, is not a whole archive: it ends before its list of files, and 7-Zip cannot "
        "add to it. Move it away, then press \"Backup now\".");

    ArchiveVerdict empty;
    empty.state = ArchiveState::Empty;
    empty.bytes = 22;
    EXPECT_EQ(TodaysArchiveNotWholeText(kPath, std::nullopt, empty),
              "D:\\backup\\day20270104.zip, 22 bytes, holds no file.");
    // The source's password switch is never in the clear.
    EXPECT_EQ(NothingReadText(kPath, "C:\\Work\\missing -psecret"),
              "The archiver 7z.exe ended with exit code 1: nothing was read from C:\\Work\\missing "
              "-p***, so D:\\backup\\day20270104.zip holds no file. Check that the source is "
              "there and that this user may read it.");

    ArchiveVerdict silent;
    silent.state = ArchiveState::NoAnswer;
    EXPECT_EQ(ArchiveNotWholeAfterSuccessText("\\\\nas\\backup\\day20270104.zip", silent, kSource),
              "7-Zip ended with 0, but \\\\nas\\backup\\day20270104.zip could not be read back: "
              "its drive or share did not answer within 60 seconds.");
    ArchiveVerdict missing;
    EXPECT_EQ(ArchiveNotWholeAfterSuccessText(kPath, missing, kSource),
              "7-Zip ended with 0, but D:\\backup\\day20270104.zip is not there.");
}

TEST(GroupedCountText, PartsEachThreeDigits) {
    const std::vector<std::pair<std::uint64_t, const char*>> cases = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {12345, "12,345"},
        {1234567, "1,234,567"},
        {18446744073709551615ULL, "18,446,744,073,709,551,615"}};
    for (const auto& [count, text] : cases) EXPECT_EQ(GroupedCountText(count), text);
}

}  // namespace
}  // namespace kelvray
