// The rules that the main window's table of checks keeps, tried at compile time on small tables
// of their own: a right table passes each rule, and each rule refuses every table that breaks
// it, wherever in the table the wrong rows stand. The product's table is right, so only a wrong
// one shows that a rule still refuses: this file does not compile when one no longer does.
#include <chrono>
#include <cstddef>

#include "check_rules.h"

namespace kelvray {
namespace {

using std::chrono::milliseconds;
using std::chrono::minutes;
using std::chrono::seconds;

constexpr CheckRow Row(unsigned timer, unsigned channel, milliseconds interval = minutes{5}) {
    return {timer, interval, ReportChannel{channel}, nullptr};
}

// Whether `rule` refuses each of `tables`.
template <typename Rule, std::size_t Count, std::size_t Rows>
constexpr bool RefusesEach(Rule rule, const CheckRow (&tables)[Count][Rows]) {
    for (const auto& table : tables) {
        if (rule(table)) return false;
    }
    return true;
}

constexpr auto kTimerRule = [](const auto& rows) { return EachCheckHasATimerOfItsOwn(rows); };
constexpr auto kChannelRule = [](const auto& rows) { return EachCheckHasAChannelOfItsOwn(rows); };
constexpr auto kGeneralRule = [](const auto& rows) {
    return NoCheckReportsOnTheGeneralChannel(rows);
};

// The shape of the product's table: three checks, the backup check on timer 3 a minute apart.
constexpr CheckRow kRight[] = {Row(2, 1), Row(3, 2, minutes{1}), Row(4, 3)};
static_assert(EachCheckHasATimerOfItsOwn(kRight));
static_assert(EachCheckHasAChannelOfItsOwn(kRight));
static_assert(NoCheckReportsOnTheGeneralChannel(kRight));
static_assert(BackupWindowHoldsTwoTicks(kRight, 3, minutes{3}));
static_assert(CheckOfTimer(kRight, 4).channel == ReportChannel{3});

// Two rows on one timer, each pair of places; and a row without a timer.
constexpr CheckRow kTimerBreakers[][3] = {
    {Row(2, 1), Row(2, 2), Row(4, 3)},
    {Row(2, 1), Row(3, 2), Row(3, 3)},
    {Row(2, 1), Row(3, 2), Row(2, 3)},
    {Row(2, 1), Row(3, 2), Row(0, 3)},
};
static_assert(RefusesEach(kTimerRule, kTimerBreakers), "two rows on one timer pass");

// Two rows on one report channel, each pair of places.
constexpr CheckRow kChannelBreakers[][3] = {
    {Row(2, 1), Row(3, 1), Row(4, 3)},
    {Row(2, 1), Row(3, 2), Row(4, 2)},
    {Row(2, 1), Row(3, 2), Row(4, 1)},
};
static_assert(RefusesEach(kChannelRule, kChannelBreakers), "two rows on one channel pass");

// A row on the general channel, in each place; the other rows' channels their own.
constexpr unsigned kGeneral = static_cast<unsigned>(ReportChannel::General);
constexpr CheckRow kGeneralBreakers[][3] = {
    {Row(2, kGeneral), Row(3, 2), Row(4, 3)},
    {Row(2, 1), Row(3, kGeneral), Row(4, 3)},
    {Row(2, 1), Row(3, 2), Row(4, kGeneral)},
};
static_assert(RefusesEach(kGeneralRule, kGeneralBreakers), "a row on the general channel passes");
// A table alone with a general-channel row breaks only that rule: it is refused for it alone.
static_assert(EachCheckHasATimerOfItsOwn(kGeneralBreakers[0]) &&
              EachCheckHasAChannelOfItsOwn(kGeneralBreakers[0]));

// The backup window against two ticks of the backup check's own row, not of another row: just
// two ticks fit, a millisecond more does not, and the five-minute rows never fit three minutes.
constexpr CheckRow kBackupEvery90Seconds[] = {Row(2, 1), Row(3, 2, seconds{90}), Row(4, 3)};
constexpr CheckRow kBackupOneMsLonger[] = {Row(2, 1), Row(3, 2, milliseconds{90'001}), Row(4, 3)};
static_assert(BackupWindowHoldsTwoTicks(kBackupEvery90Seconds, 3, minutes{3}));
static_assert(!BackupWindowHoldsTwoTicks(kBackupOneMsLonger, 3, minutes{3}));
static_assert(!BackupWindowHoldsTwoTicks(kRight, 2, minutes{3}));
static_assert(!BackupWindowHoldsTwoTicks(kRight, 3, seconds{119}));

}  // namespace
}  // namespace kelvray
