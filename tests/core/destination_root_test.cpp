// The drive letter and the root of a destination's drive or share, the folders down to it, the
// files that 7-Zip writes for it, and the series of daily archives it belongs to.
#include "kelvray/destination_root.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace kelvray {
namespace {

TEST(DestinationRoot, DestinationDriveLetterIsTheLetterBeforeAColon) {
    struct Case {
        const char* destination;
        std::optional<char> drive;
    };
    const Case cases[] = {
        {"Q:\\Backup\\", 'Q'},
        {"z:\\Backup\\20261215", 'Z'},
        {"A:", 'A'},
        {"\\\\server\\share\\", std::nullopt},
        {"Backup\\", std::nullopt},
        {"1:\\Backup\\", std::nullopt},
        {":\\", std::nullopt},
        {"Q", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DestinationDriveLetter(c.destination), c.drive) << c.destination;
    }
}

TEST(DestinationRoot, DestinationRootIsTheDrivesOrTheSharesRoot) {
    struct Case {
        const char* destination;
        std::optional<std::string> root;
    };
    const Case cases[] = {
        {"d:\\Backup\\work-20261215", "D:\\"},
        {"D:work-20261215", "D:\\"},
        {"\\\\server\\share\\Backup\\work-20261215", "\\\\server\\share\\"},
        {"\\\\server\\share", "\\\\server\\share\\"},
        {"\\\\server\\share\\", "\\\\server\\share\\"},
        {"\\\\server\\", std::nullopt},
        {"\\\\server", std::nullopt},
        {"\\\\\\share\\Backup", std::nullopt},
        {"\\\\?\\D:\\Backup", std::nullopt},
        {"\\\\.\\D:\\Backup", std::nullopt},
        {"\\Backup\\work-20261215", std::nullopt},
        {"Backup\\work-20261215", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DestinationRoot(c.destination), c.root) << c.destination;
    }
}

TEST(DestinationRoot, DestinationFoldersGoFromItsOwnFolderUpToTheRoot) {
    using Folders = std::vector<std::string>;
    struct Case {
        const char* destination;
        Folders folders;
    };
    const Case cases[] = {
        {"d:\\Backup\\Daily\\work-20261215",
         Folders{"D:\\Backup\\Daily\\", "D:\\Backup\\", "D:\\"}},
        {"D:\\work-20261215", Folders{"D:\\"}},
        {"D:/Backup/work-20261215", Folders{"D:\\Backup\\", "D:\\"}},
        {"D:\\Backup\\\\work-20261215", Folders{"D:\\Backup\\", "D:\\"}},
        // A destination that ends with a backslash is an archive named ".zip" in that folder.
        {"D:\\Backup\\", Folders{"D:\\Backup\\", "D:\\"}},
        {"\\\\nas\\backup\\kelvray\\work-20261215",
         Folders{"\\\\nas\\backup\\kelvray\\", "\\\\nas\\backup\\"}},
        {"\\\\nas\\backup\\work-20261215", Folders{"\\\\nas\\backup\\"}},
        {"\\\\nas\\backup", Folders{"\\\\nas\\backup\\"}},
        // Relative to the drive's current folder, which is not known here.
        {"D:Backup\\work-20261215", Folders{"D:\\"}},
        {"Backup\\work-20261215", Folders{}},
        {"", Folders{}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DestinationFolders(c.destination), c.folders) << c.destination;
    }
}

// 7-Zip adds ".zip" to a last name without a period (its default -sas: "7z a arc 1.txt" writes
// arc.7z, "7z a arc.bak 1.txt" writes arc.bak).
TEST(DestinationRoot, ArchivePathsAddZipWhereTheLastNameHasNoExtension) {
    using Paths = std::vector<std::string>;
    struct Case {
        const char* destination;
        Paths paths;
    };
    const Case cases[] = {
        {"D:\\backup\\day20261215",
         Paths{"D:\\backup\\day20261215.zip", "D:\\backup\\day20261215"}},
        {"D:\\backup\\day20261215.zip", Paths{"D:\\backup\\day20261215.zip"}},
        {"D:\\backup\\day20261215.ZIP", Paths{"D:\\backup\\day20261215.ZIP"}},
        {"D:\\backup\\day.old20261215", Paths{"D:\\backup\\day.old20261215"}},
        // A period in a folder's name is no extension of the archive's.
        {"D:\\back.up\\day20261215",
         Paths{"D:\\back.up\\day20261215.zip", "D:\\back.up\\day20261215"}},
        {"D:day20261215", Paths{"D:day20261215.zip", "D:day20261215"}},
        {"day20261215", Paths{"day20261215.zip", "day20261215"}},
        {"", Paths{}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ArchivePaths(c.destination), c.paths) << c.destination;
    }
}

TEST(DestinationRoot, ArchiveSeriesIsTheBaseBeforeAnEightDigitStamp) {
    struct Case {
        const char* destination;
        std::optional<ArchiveSeries> series;
    };
    const Case cases[] = {
        {"d:\\backup\\day20261215", ArchiveSeries{"D:\\backup\\", "day", "20261215"}},
        {"D:\\backup\\20261215", ArchiveSeries{"D:\\backup\\", "", "20261215"}},
        {"D:\\20261215", ArchiveSeries{"D:\\", "", "20261215"}},
        {"\\\\nas\\b\\work-20261215", ArchiveSeries{"\\\\nas\\b\\", "work-", "20261215"}},
        // A destination typed without the form of a base and a stamp names no series.
        {"D:\\backup\\day20261215.zip", std::nullopt},
        {"D:\\backup\\day2026121", std::nullopt},
        {"D:\\backup\\day2026121x", std::nullopt},
        {"D:\\backup\\full", std::nullopt},
        {"D:\\backup20261215\\", std::nullopt},
        // Its folder is not known.
        {"D:day20261215", std::nullopt},
        {"backup\\day20261215", std::nullopt},
        {"\\\\nas\\b20261215", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<ArchiveSeries> series = ArchiveSeriesOf(c.destination);
        ASSERT_EQ(series.has_value(), c.series.has_value()) << c.destination;
        if (!series) continue;
        EXPECT_EQ(series->folder, c.series->folder) << c.destination;
        EXPECT_EQ(series->namePrefix, c.series->namePrefix) << c.destination;
        EXPECT_EQ(series->stamp, c.series->stamp) << c.destination;
    }
}

TEST(DestinationRoot, EarlierArchivesAreTheSeriesOtherDaysAs7ZipNamesThem) {
    const ArchiveSeries day{"D:\\backup\\", "day", "20261215"};
    const ArchiveSeries dotted{"D:\\backup\\", "day.v", "20261215"};
    struct Case {
        const ArchiveSeries& series;
        const char* fileName;
        std::optional<std::string> stamp;
    };
    const Case cases[] = {
        {day, "day20261214.zip", "20261214"},
        {day, "DAY20261214.Zip", "20261214"},
        {day, "day20261214", "20261214"},
        {day, "day20270102.zip", "20270102"},
        // Today's own archive is not an earlier one.
        {day, "day20261215.zip", std::nullopt},
        // Nor are 7-Zip's unfinished file, other names, and other series sharing the prefix.
        {day, "day20261214.zip.tmp", std::nullopt},
        {day, "day20261214.7z", std::nullopt},
        {day, "day2026121.zip", std::nullopt},
        {day, "day-20261214.zip", std::nullopt},
        {day, "daylight20261214.zip", std::nullopt},
        {day, "da20261214.zip", std::nullopt},
        // A base with a period: 7-Zip adds no ".zip".
        {dotted, "day.v20261214", "20261214"},
        {dotted, "day.v20261214.zip", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EarlierArchiveStamp(c.fileName, c.series), c.stamp) << c.fileName;
    }
}

}  // namespace
}  // namespace kelvray
