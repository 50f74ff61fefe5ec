// The fixture of the schedule-check and icon tests: kelvray started in a fresh folder with a
// recording stand-in or the real 7-Zip as its archiver, fields set relative to the clock, ticks
// delivered at once, and "Hide" and the icon's messages worked from outside.
#pragma once

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include "kelvray_test.h"
#include "unattended_harness.h"

namespace kelvray::e2e {

inline constexpr std::chrono::minutes kClockRoom{5};

template <typename Base>
class UnattendedFixture : public KelvrayFixture<Base> {
  protected:
    void SetUp() override {
        // Field times lie up to four minutes on either side of now, and a test's ticks come
        // within a minute of them; none of them may wrap around midnight.
        WaitForClockRoom(kClockRoom, kClockRoom);
    }

    // Settings whose checks wait: a backup time far from now, no shutdown, no exit time. The
    // destination's base and the source lie in the test folder.
    std::string IdleSettings() const {
        return SettingsText(this->folder.At("day-"), this->folder.At("data"), DistantClockText());
    }
    void StartIdle() { this->StartWith(IdleSettings()); }

    // The timer's tick, and its handling.
    void TickAndSettle(unsigned timerId) {
        this->program->Tick(timerId);
        this->Settle();
    }
    void Set(int id, const std::string& text) { this->program->SetText(id, text); }

    // "Hide" clicked; waits until the window and the taskbar button have gone.
    void Hide() {
        HWND main = this->program->Main();
        HWND application = ApplicationWindow(this->program->ProcessId());
        this->program->Click(kIdHideButton);
        WaitOrThrow([&] { return !IsWindowVisible(main) && !IsWindowVisible(application); },
                    kWindowDeadline, "the window and the taskbar button to go after \"Hide\"");
    }
    // The idle program hidden to its icon; returns its main window. The tests find that icon as
    // the only one in the notification area, so none may be shown before.
    HWND StartIdleAndHide() {
        StartIdle();
        if (ShownNotificationArea()) throw std::runtime_error("another program's icon is shown");
        Hide();
        return this->program->Main();
    }
    void PostIconMessage(LPARAM mouseMessage) {
        PostMessageA(this->program->Main(), kWmNotificationIcon, 1, mouseMessage);
    }

    // What the program shows and starts, seen from outside.
    std::vector<HWND> Reports() const { return FailureReports(this->program->ProcessId()); }
    std::vector<std::string> ReportTexts() const {
        return FailureReportTexts(this->program->ProcessId());
    }
    std::size_t Archivers() const { return RunningArchivers(this->program->ProcessId()); }
    bool PowerOffAsked() const { return PowerOffRequested(this->program->ProcessId()); }
};

using UnattendedTest = UnattendedFixture<::testing::Test>;
template <typename Row>
using UnattendedTableTest = UnattendedFixture<::testing::TestWithParam<Row>>;

}  // namespace kelvray::e2e
