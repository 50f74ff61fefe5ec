// The fixture of the end-to-end tests: a fresh folder, kelvray started there, and its end with
// exit code 0 when the test closes it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "control_ids.h"
#include "harness.h"

namespace kelvray::e2e {

inline constexpr const char* kSettingsFile = "dbackcfg.txt";
inline constexpr const char* kBlankStatus = "       ";  // seven blanks

template <typename Base>
class KelvrayFixture : public Base {
  protected:
    void Start(std::optional<WORD> showCommand = std::nullopt) {
        program = std::make_unique<Kelvray>(folder.Path(), showCommand);
    }
    void StartWith(const std::string& settings) {
        folder.Write(kSettingsFile, settings);
        Start();
    }

    void TearDown() override {
        if (!program) return;
        EXPECT_EQ(program->Close(), std::optional<DWORD>(0))
            << "kelvray did not end by itself with exit code 0 when its window was closed";
        program.reset();
    }

    TestFolder folder;
    std::unique_ptr<Kelvray> program;
};

using KelvrayTest = KelvrayFixture<::testing::Test>;
template <typename Row>
using KelvrayTableTest = KelvrayFixture<::testing::TestWithParam<Row>>;

// Test names for the rows of a table that carry a `name`.
struct RowName {
    template <typename Row>
    std::string operator()(const ::testing::TestParamInfo<Row>& info) const {
        return info.param.name;
    }
};

}  // namespace kelvray::e2e
