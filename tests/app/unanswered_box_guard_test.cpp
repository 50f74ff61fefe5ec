// The fixture's guard against a modal box that nobody answers: a report left open is answered by
// the guard once its grace has passed since the box was first seen, and the test fails with the
// report's text; a report that the test itself holds open for a while within the grace is left
// to the test.
#include <windows.h>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "main_window_fixture.h"

namespace kelvray {
namespace {

// The test's own hand on the report: a timer of the test's, run from inside the report's modal
// loop as any message of the thread is, finds the report, keeps it open for `holdMs` from when it
// first saw it, then answers OK.
class HeldReport {
  public:
    explicit HeldReport(ULONGLONG holdMs) : holdMs_(holdMs) {
        Current() = this;
        timer_ = SetTimer(nullptr, 0, 20, &HeldReport::Poll);
    }
    ~HeldReport() {
        KillTimer(nullptr, timer_);
        Current() = nullptr;
    }
    HeldReport(const HeldReport&) = delete;
    HeldReport& operator=(const HeldReport&) = delete;

    bool Answered() const { return answeredAt_ != 0; }
    // How long the report was open from the test's first sight of it to its answer.
    ULONGLONG HeldMs() const { return answeredAt_ - firstSeen_; }

  private:
    static HeldReport*& Current() {
        static HeldReport* current = nullptr;
        return current;
    }
    static void CALLBACK Poll(HWND, UINT, UINT_PTR, DWORD) {
        HeldReport* self = Current();
        if (!self || self->Answered()) return;
        const HWND report = FindWindowA("#32770", kApplicationTitle);
        if (!report || GetWindowThreadProcessId(report, nullptr) != GetCurrentThreadId()) return;
        const ULONGLONG now = GetTickCount64();
        if (self->firstSeen_ == 0) self->firstSeen_ = now;
        if (now - self->firstSeen_ < self->holdMs_) return;
        self->answeredAt_ = now;
        PostMessageA(report, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    }
    ULONGLONG holdMs_;
    ULONGLONG firstSeen_ = 0;
    ULONGLONG answeredAt_ = 0;
    UINT_PTR timer_ = 0;
};

using UnansweredBoxGuardTest = test::MainWindowFixture;
using test::UnansweredBoxGuard;

TEST_F(UnansweredBoxGuardTest, AReportThatNobodyAnswersIsClosedAfterTheGraceAndFailsTheTest) {
    // Far beyond the grace: where the guard does not answer, the test does, and says so below.
    const HeldReport backstop(3 * UnansweredBoxGuard::kGraceMs);
    const ULONGLONG start = GetTickCount64();
    EXPECT_NONFATAL_FAILURE(
        application_->ShowFailure(ReportChannel::General, "Nobody answers this report"),
        "\"Nobody answers this report.\"");
    const ULONGLONG open = GetTickCount64() - start;
    EXPECT_FALSE(backstop.Answered()) << "the guard left the report open for " << open << " ms";
    EXPECT_GE(open, UnansweredBoxGuard::kGraceMs) << "answered before its grace";
}

TEST_F(UnansweredBoxGuardTest, AReportThatTheTestHoldsOpenForASecondIsLeftToTheTest) {
    const HeldReport held(1000);
    application_->ShowFailure(ReportChannel::General, "The test answers this report");
    ASSERT_TRUE(held.Answered());
    EXPECT_GE(held.HeldMs(), 1000u);
}

}  // namespace
}  // namespace kelvray
