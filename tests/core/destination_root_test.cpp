// The drive letter and the root of a destination's drive or share, as Windows is asked about them.
#include "kelvray/destination_root.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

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

// Each unit at its first value and just below the next one, where rounding shows.

}  // namespace
}  // namespace kelvray
