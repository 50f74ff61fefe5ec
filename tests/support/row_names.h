// The shape that the tests' tables of cases share: each row has a `name`, by which a failing row
// is printed and a parameterised test is named.
#pragma once

#include <ostream>
#include <string>
#include <type_traits>
#include <utility>

namespace kelvray::test {

// A parameterised test's name maker: the test is named after its row's `name`.
struct RowName {
    template <typename Info>
    std::string operator()(const Info& info) const {
        return std::string(info.param.name);
    }
};

// A row printed by its name. A table's file brings it in with `using test::operator<<;` beside
// its rows, so that the test framework, which prints a value by its `<<` where it has one, finds
// it for them; a row printed with more than its name has a PrintTo of its own, which is taken
// first.
template <typename Row, typename = decltype(std::declval<const Row&>().name)>
std::ostream& operator<<(std::ostream& os, const Row& row) {
    return os << row.name;
}

}  // namespace kelvray::test
