// The real timer: with nothing posted, the backup check's first tick comes about 60 seconds
// after the start and makes the backup with the real 7-Zip.
#include <chrono>
#include <string>

#include "unattended_test.h"

namespace kelvray::e2e {
namespace {

using FirstTickTest = UnattendedTest;

TEST_F(FirstTickTest, BackupOfTheCurrentMinuteIsMadeAtTheFirstRealTick) {
    folder.CopyIn(RealArchiverExe(), kArchiverProgram);
    folder.MakeFolder("data");
    folder.Write("data\\notes.txt", "made by the first tick\r\n");
    // The first tick, one minute after the start, falls within three minutes of the minute of
    // the start.
    const auto started = std::chrono::steady_clock::now();
    StartWith(folder.At("day-") + "\r\n" + folder.At("data") + "\r\n" + ClockText(0) +
              "\r\nNO SHUTDOWN\r\n23:00\r\n\r\n");

    const std::string archive = "day-" + TodayStamp() + ".zip";
    ASSERT_TRUE(WaitFor([&] { return folder.Exists(archive); }, Milliseconds{120000}))
        << "no backup within two minutes of the start";
    const auto after = std::chrono::duration_cast<std::chrono::seconds>(
        std::chrono::steady_clock::now() - started);
    EXPECT_GE(after.count(), 58) << "the backup came before the first 60-second tick";
    EXPECT_LE(after.count(), 90) << "the backup came long after the first 60-second tick";

    ASSERT_TRUE(WaitFor([&] { return Archivers() == 0; }, Milliseconds{60000}));
    ASSERT_EQ(UnpackArchive(folder, archive), 0u);
    EXPECT_EQ(folder.Read("unpacked\\data\\notes.txt"),
              std::optional<std::string>("made by the first tick\r\n"));
}

}  // namespace
}  // namespace kelvray::e2e
