// The fixture of the end-to-end tests: a fresh folder, kelvray started there, and its end with
// exit code 0 when the test closes it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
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

    // The confirmation dialog asking `question`, checked as it opens: its buttons, and Yes
    // holding the focus so that Enter answers Yes.
    HWND WaitForConfirmation(const std::string& question) {
        HWND dialog = program->WaitForDialog(kConfirmCaption);
        const auto texts = StaticTexts(dialog);
        EXPECT_NE(std::find(texts.begin(), texts.end(), question), texts.end())
            << "the confirmation dialog does not ask \"" << question << "\"";
        HWND yes = GetDlgItem(dialog, kIdConfirmYes);
        HWND no = GetDlgItem(dialog, kIdConfirmNo);
        EXPECT_TRUE(yes && TextOf(yes) == "&Yes") << "no \"&Yes\" button with the id IDYES";
        EXPECT_TRUE(no && TextOf(no) == "&No") << "no \"&No\" button with the id IDNO";
        EXPECT_TRUE(WaitFor([&] { return FocusOf(dialog) == yes; }, Milliseconds{5000}))
            << "\"&Yes\" does not hold the focus when the dialog opens";
        return dialog;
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
