// The order in which 7z.exe is looked for where an installer put it, against a table of systems.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "kelvray/platform/archiver_search.h"

namespace kelvray {
namespace {

// Which registry value: HKLM 64-bit view, HKLM 32-bit view or HKCU, and Path64 or Path.
enum class Where { kMachine64, kMachine32, kUser };

struct RegistryValue {
    Where where;
    const char* value;
    const char* folder;
};

struct System {
    bool usualSearchFinds = false;
    std::vector<RegistryValue> registry;
    std::map<std::string, std::string> environment;
    std::set<std::string> files;
};

// Answers from the table, and records every registry and environment question in order.
class TableSystem : public ArchiverSearch {
  public:
    explicit TableSystem(const System& system) : system_(system) {}

    bool FoundByUsualSearch(const char* program) override {
        asked.push_back(std::string("search ") + program);
        return system_.usualSearchFinds;
    }
    std::optional<std::string> RegistryString(HKEY root, REGSAM view, const char* key,
                                              const char* value) override {
        EXPECT_STREQ(key, "SOFTWARE\\7-Zip");
        const Where where = root == HKEY_CURRENT_USER ? Where::kUser
                            : view == KEY_WOW64_64KEY ? Where::kMachine64
                                                      : Where::kMachine32;
        EXPECT_TRUE(root == HKEY_LOCAL_MACHINE ? view == KEY_WOW64_64KEY || view == KEY_WOW64_32KEY
                                               : root == HKEY_CURRENT_USER && view == 0)
            << "a registry view that is not read explicitly";
        const char* names[] = {"HKLM64", "HKLM32", "HKCU"};
        asked.push_back(std::string(names[static_cast<int>(where)]) + " " + value);
        for (const RegistryValue& entry : system_.registry) {
            if (entry.where == where && std::string(entry.value) == value) return entry.folder;
        }
        return std::nullopt;
    }
    std::optional<std::string> Environment(const char* name) override {
        asked.push_back(std::string("%") + name + "%");
        const auto found = system_.environment.find(name);
        if (found == system_.environment.end()) return std::nullopt;
        return found->second;
    }
    bool IsFile(const std::string& path) override { return system_.files.count(path) != 0; }

    std::vector<std::string> asked;

  private:
    const System& system_;
};

const std::map<std::string, std::string> kProgramFolders = {
    {"ProgramW6432", "C:\\Program Files"},
    {"ProgramFiles", "C:\\Program Files"},
    {"ProgramFiles(x86)", "C:\\Program Files (x86)"},
};

struct SearchCase {
    const char* name;
    System system;
    std::optional<std::string> found;
};

const SearchCase kSearchCases[] = {
    {"UsualSearchFindsItSoNothingElseIsAsked",
     {true,
      {{Where::kMachine64, "Path64", "C:\\7-Zip\\"}},
      kProgramFolders,
      {"C:\\7-Zip\\7z.exe", "C:\\Program Files\\7-Zip\\7z.exe"}},
     std::nullopt},
    {"Path64BeforePath",
     {false,
      {{Where::kMachine64, "Path", "C:\\A\\"}, {Where::kMachine64, "Path64", "C:\\B\\"}},
      {},
      {"C:\\A\\7z.exe", "C:\\B\\7z.exe"}},
     "C:\\B\\7z.exe"},
    {"AFolderWithout7zIsPassedOver",
     {false,
      {{Where::kMachine64, "Path64", "C:\\Empty\\"}, {Where::kMachine64, "Path", "C:\\A\\"}},
      {},
      {"C:\\A\\7z.exe"}},
     "C:\\A\\7z.exe"},
    {"MachineBefore32BitViewBeforeUser",
     {false,
      {{Where::kUser, "Path64", "C:\\U\\"},
       {Where::kMachine32, "Path", "C:\\M32\\"},
       {Where::kMachine64, "Path", "C:\\M64\\"}},
      {},
      {"C:\\U\\7z.exe", "C:\\M32\\7z.exe", "C:\\M64\\7z.exe"}},
     "C:\\M64\\7z.exe"},
    {"ThirtyTwoBitInstallOnSixtyFourBitWindows",
     {false,
      {{Where::kUser, "Path", "C:\\U\\"}, {Where::kMachine32, "Path", "C:\\M32\\"}},
      {},
      {"C:\\U\\7z.exe", "C:\\M32\\7z.exe"}},
     "C:\\M32\\7z.exe"},
    {"CurrentUserInstall",
     {false,
      {{Where::kUser, "Path", "C:\\Users\\me\\7-Zip"}},
      kProgramFolders,
      {"C:\\Users\\me\\7-Zip\\7z.exe", "C:\\Program Files\\7-Zip\\7z.exe"}},
     "C:\\Users\\me\\7-Zip\\7z.exe"},
    {"FolderWithoutEndingBackslash",
     {false, {{Where::kMachine64, "Path", "D:\\Tools\\7-Zip"}}, {}, {"D:\\Tools\\7-Zip\\7z.exe"}},
     "D:\\Tools\\7-Zip\\7z.exe"},
    {"EmptyRegistryValueIsPassedOver",
     {false, {{Where::kMachine64, "Path64", ""}}, {}, {"7z.exe", "\\7z.exe"}},
     std::nullopt},
    {"RegistryBeforeProgramFiles",
     {false,
      {{Where::kUser, "Path", "E:\\7z\\"}},
      kProgramFolders,
      {"E:\\7z\\7z.exe", "C:\\Program Files\\7-Zip\\7z.exe"}},
     "E:\\7z\\7z.exe"},
    {"StaleRegistryValueThenProgramFiles",
     {false,
      {{Where::kMachine64, "Path64", "C:\\Gone\\"}},
      kProgramFolders,
      {"C:\\Program Files\\7-Zip\\7z.exe"}},
     "C:\\Program Files\\7-Zip\\7z.exe"},
    {"ProgramW6432BeforeProgramFiles",
     {false,
      {},
      {{"ProgramW6432", "C:\\P64"}, {"ProgramFiles", "C:\\P32"}},
      {"C:\\P64\\7-Zip\\7z.exe", "C:\\P32\\7-Zip\\7z.exe"}},
     "C:\\P64\\7-Zip\\7z.exe"},
    {"ProgramFilesX86Last",
     {false, {}, kProgramFolders, {"C:\\Program Files (x86)\\7-Zip\\7z.exe"}},
     "C:\\Program Files (x86)\\7-Zip\\7z.exe"},
    {"ThirtyTwoBitWindowsWithoutProgramW6432",
     {false, {}, {{"ProgramFiles", "C:\\Program Files\\"}}, {"C:\\Program Files\\7-Zip\\7z.exe"}},
     "C:\\Program Files\\7-Zip\\7z.exe"},
    {"NowhereFindsNothing", {false, {}, kProgramFolders, {}}, std::nullopt},
};

TEST(ArchiverSearch, FindsTheInstalledArchiverInOrder) {
    for (const SearchCase& c : kSearchCases) {
        SCOPED_TRACE(c.name);
        TableSystem system(c.system);
        EXPECT_EQ(ArchiverBeyondUsualSearch(system, "7z.exe"), c.found);
    }
}

// The search looks for the program it is given, not for a name of its own.
TEST(ArchiverSearch, FollowsTheProgramName) {
    const System installed{false, {}, kProgramFolders, {"C:\\Program Files\\7-Zip\\7za.exe"}};
    TableSystem system(installed);
    EXPECT_EQ(ArchiverBeyondUsualSearch(system, "7za.exe"),
              std::optional<std::string>("C:\\Program Files\\7-Zip\\7za.exe"));
    EXPECT_EQ(system.asked.front(), "search 7za.exe");
    TableSystem again(installed);
    EXPECT_EQ(ArchiverBeyondUsualSearch(again, "7z.exe"), std::nullopt);
}

TEST(ArchiverSearch, AsksEveryPlaceInOrderWhenNoneHasIt) {
    const System nowhere{false, {}, kProgramFolders, {}};
    TableSystem system(nowhere);
    EXPECT_EQ(ArchiverBeyondUsualSearch(system, "7z.exe"), std::nullopt);
    const std::vector<std::string> order = {
        "search 7z.exe",  "HKLM64 Path64",      "HKLM64 Path", "HKLM32 Path64",
        "HKLM32 Path",    "HKCU Path64",        "HKCU Path",   "%ProgramW6432%",
        "%ProgramFiles%", "%ProgramFiles(x86)%"};
    EXPECT_EQ(system.asked, order);
}

}  // namespace
}  // namespace kelvray
