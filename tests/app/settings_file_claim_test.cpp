// The claim on a settings file in process: who holds it as the objects' answers say (a copy of
// this session, of another session, or this copy), what a copy of another session reports, and
// the security that both objects of a claim carry, read back from the descriptor that the claim
// hands to Windows and from the real objects.
#include <windows.h>

#include <aclapi.h>
#include <sddl.h>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "row_names.h"
#include "settings_file_claim.h"

namespace kelvray {
namespace {

using test::operator<<;

// A security descriptor as GetSecurityInfo gives it back.
class ReadSecurity {
  public:
    ReadSecurity(HANDLE object, SECURITY_INFORMATION what) {
        error_ = GetSecurityInfo(object, SE_KERNEL_OBJECT, what, nullptr, nullptr, &dacl_, &sacl_,
                                 &descriptor_);
    }
    ~ReadSecurity() { LocalFree(descriptor_); }
    ReadSecurity(const ReadSecurity&) = delete;
    ReadSecurity& operator=(const ReadSecurity&) = delete;
    DWORD Error() const { return error_; }
    const ACL* Dacl() const { return dacl_; }
    const ACL* Sacl() const { return sacl_; }
    bool Protected() const {
        SECURITY_DESCRIPTOR_CONTROL control = 0;
        DWORD revision = 0;
        return GetSecurityDescriptorControl(descriptor_, &control, &revision) &&
               (control & SE_DACL_PROTECTED);
    }

  private:
    PSECURITY_DESCRIPTOR descriptor_ = nullptr;
    PACL dacl_ = nullptr;
    PACL sacl_ = nullptr;
    DWORD error_ = 0;
};

// The ACL's entries as "type mask sid" lines; the generic rights mapped with `mapping`, as Windows
// may store them either way.
std::vector<std::string> Entries(const ACL* acl, GENERIC_MAPPING mapping) {
    std::vector<std::string> entries;
    for (DWORD i = 0; acl && i < acl->AceCount; ++i) {
        void* entry = nullptr;
        if (!GetAce(const_cast<ACL*>(acl), i, &entry)) break;
        const auto* header = static_cast<ACE_HEADER*>(entry);
        // Allowed and mandatory-label entries share the layout: header, mask, SID.
        const auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(entry);
        DWORD mask = allowed->Mask;
        if (header->AceType == ACCESS_ALLOWED_ACE_TYPE) MapGenericMask(&mask, &mapping);
        char* sid = nullptr;
        std::string sidText = "?";
        if (ConvertSidToStringSidA(const_cast<DWORD*>(&allowed->SidStart), &sid)) {
            sidText = sid;
            LocalFree(sid);
        }
        char line[64];
        wsprintfA(line, "type %u mask %08lX ", static_cast<unsigned>(header->AceType),
                  static_cast<unsigned long>(mask));
        entries.push_back(line + sidText);
    }
    return entries;
}

struct ClaimObject {
    const char* name;
    GENERIC_MAPPING mapping;
    DWORD allAccess;
};

constexpr ClaimObject kMutexObject{
    "mutex",
    {STANDARD_RIGHTS_READ | MUTANT_QUERY_STATE, STANDARD_RIGHTS_WRITE,
     STANDARD_RIGHTS_EXECUTE | SYNCHRONIZE, MUTEX_ALL_ACCESS},
    MUTEX_ALL_ACCESS};
constexpr ClaimObject kSectionObject{
    "section",
    {STANDARD_RIGHTS_READ | SECTION_QUERY | SECTION_MAP_READ,
     STANDARD_RIGHTS_WRITE | SECTION_MAP_WRITE, STANDARD_RIGHTS_EXECUTE | SECTION_MAP_EXECUTE,
     SECTION_ALL_ACCESS},
    SECTION_ALL_ACCESS};

// The objects' answers, each with a real unnamed object where Windows would give a handle.
// OtherKind: an object of another kind holds the name, as a section where a mutex is asked for.
enum class Answer { Made, AlreadyThere, AccessDenied, OtherKind, Fails };

class ScriptedClaimObjects final : public ClaimObjects {
  public:
    Answer section = Answer::Made;
    Answer mutex = Answer::Made;
    std::vector<std::string> calls;  // the names asked for, each with "secured" or "default"
    // The mandatory-label entries of the descriptor that each call was given, read back as they
    // were handed over.
    std::vector<std::vector<std::string>> labels;

    Made MakeSection(const std::string& name, SECURITY_ATTRIBUTES* security, DWORD size) override {
        calls.push_back("section " + name + Security(security));
        labels.push_back(Label(security, kSectionObject.mapping));
        return Answered(section, CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE,
                                                    0, size, nullptr));
    }
    HANDLE OpenSectionForReading(const std::string& name) override {
        calls.push_back("open " + name);
        return CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READONLY, 0,
                                  sizeof(ClaimRecord), nullptr);
    }
    Made MakeMutex(const std::string& name, SECURITY_ATTRIBUTES* security) override {
        calls.push_back("mutex " + name + Security(security));
        labels.push_back(Label(security, kMutexObject.mapping));
        return Answered(mutex, CreateMutexA(nullptr, FALSE, nullptr));
    }

  private:
    static std::string Security(const SECURITY_ATTRIBUTES* security) {
        return security && security->lpSecurityDescriptor ? " secured" : " default";
    }
    static std::vector<std::string> Label(const SECURITY_ATTRIBUTES* security,
                                          GENERIC_MAPPING mapping) {
        BOOL present = FALSE;
        BOOL defaulted = FALSE;
        PACL sacl = nullptr;
        if (!security ||
            !GetSecurityDescriptorSacl(security->lpSecurityDescriptor, &present, &sacl,
                                       &defaulted) ||
            !present)
            return {};
        return Entries(sacl, mapping);
    }
    static Made Answered(Answer answer, HANDLE object) {
        switch (answer) {
            case Answer::Made:
                return {object, ERROR_SUCCESS};
            case Answer::AlreadyThere:
                return {object, ERROR_ALREADY_EXISTS};
            case Answer::AccessDenied:
                CloseHandle(object);
                return {nullptr, ERROR_ACCESS_DENIED};
            case Answer::OtherKind:
                CloseHandle(object);
                return {nullptr, ERROR_INVALID_HANDLE};
            case Answer::Fails:
                break;
        }
        CloseHandle(object);
        return {nullptr, ERROR_INVALID_PARAMETER};
    }
};

// A settings file that no other test claims: the claim's names come from its full path.
std::string UnclaimedSettingsFile(const char* name) {
    char folder[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, folder);
    return std::string(folder) + "kelvray-claim-" + std::to_string(GetCurrentProcessId()) + "-" +
           name + "\\dbackcfg.txt";
}

struct HolderCase {
    const char* name;
    Answer section;
    Answer mutex;
    bool mutexAsked;
    SettingsFileClaim::Holder holder;
};

const HolderCase kHolders[] = {
    {"FirstCopyOfThePc", Answer::Made, Answer::Made, true, SettingsFileClaim::Holder::ThisCopy},
    {"SecondCopyInTheSameSession", Answer::AlreadyThere, Answer::Made, false,
     SettingsFileClaim::Holder::CopyInThisSession},
    // The first copy runs elevated: its section may be read but not written.
    {"SecondCopyBesideAnElevatedOne", Answer::AccessDenied, Answer::Made, false,
     SettingsFileClaim::Holder::CopyInThisSession},
    {"FirstCopyOfItsSessionWhileAnotherSessionHoldsTheFile", Answer::Made, Answer::AlreadyThere,
     true, SettingsFileClaim::Holder::CopyInAnotherSession},
    {"FirstCopyOfItsSessionWhileAnotherUserOrRightsHoldTheFile", Answer::Made, Answer::AccessDenied,
     true, SettingsFileClaim::Holder::CopyInAnotherSession},
    // The section's name held by an object of another kind: this copy does not run.
    {"SectionNameHeldByAnotherKindOfObject", Answer::OtherKind, Answer::Made, false,
     SettingsFileClaim::Holder::CopyInThisSession},
    // The mutex's name held by an object of another kind, as by a section of a copy in session 0
    // where the local namespace is the global one.
    {"MutexNameHeldByAnotherKindOfObject", Answer::Made, Answer::OtherKind, true,
     SettingsFileClaim::Holder::CopyInAnotherSession},
    {"NoClaimCanBeMadeRuns", Answer::Fails, Answer::Fails, true,
     SettingsFileClaim::Holder::ThisCopy},
};

class ClaimHolderTest : public ::testing::TestWithParam<HolderCase> {};

TEST_P(ClaimHolderTest, HolderFollowsTheObjectsAnswers) {
    const HolderCase& row = GetParam();
    const std::string file = UnclaimedSettingsFile(row.name);
    const ClaimNames names = ClaimNamesFor(file.c_str());
    ScriptedClaimObjects objects;
    objects.section = row.section;
    objects.mutex = row.mutex;
    const SettingsFileClaim claim(file.c_str(), objects);
    EXPECT_EQ(claim.HeldBy(), row.holder);

    std::vector<std::string> expected{"section " + names.section + " secured"};
    if (row.section == Answer::AccessDenied || row.section == Answer::OtherKind)
        expected.push_back("open " + names.section);
    if (row.mutexAsked) expected.push_back("mutex " + names.mutex + " secured");
    EXPECT_EQ(objects.calls, expected);

    // A copy that holds the claim runs; one of another session says why it ends. (A copy of the
    // same session asks for the window instead, which the end-to-end tests see.)
    if (row.holder != SettingsFileClaim::Holder::CopyInThisSession) {
        std::vector<std::string> reports;
        const bool handedOver =
            claim.HandOver([&](const char* text) { reports.emplace_back(text); });
        EXPECT_EQ(handedOver, row.holder == SettingsFileClaim::Holder::CopyInAnotherSession);
        EXPECT_EQ(reports, handedOver
                               ? std::vector<std::string>{"kelvray already runs for this settings "
                                                          "file in another session of this PC."}
                               : std::vector<std::string>{});
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, ClaimHolderTest, ::testing::ValuesIn(kHolders), test::RowName{});

// Names of their own for the mutex and the section, with one hash: in session 0 the local
// namespace is the global one, where a mutex and a section cannot share a name.
TEST(ClaimNames, MutexInTheGlobalNamespaceAndSectionInTheSessionsWithOneHashForAnyCase) {
    const ClaimNames names = ClaimNamesOf("C:\\Users\\Ann\\kelvray\\dbackcfg.txt");
    const std::string mutexPrefix = "Global\\kelvray-claim-";
    const std::string sectionPrefix = "Local\\kelvray-record-";
    ASSERT_EQ(names.mutex.rfind(mutexPrefix, 0), 0u) << names.mutex;
    ASSERT_EQ(names.section.rfind(sectionPrefix, 0), 0u) << names.section;
    const std::string hash = names.mutex.substr(mutexPrefix.size());
    EXPECT_EQ(hash.size(), 16u) << hash;
    EXPECT_EQ(names.section.substr(sectionPrefix.size()), hash);
    EXPECT_EQ(ClaimNamesOf("c:\\users\\ann\\KELVRAY\\dbackcfg.TXT").mutex, names.mutex);
    EXPECT_NE(ClaimNamesOf("C:\\Users\\Bob\\kelvray\\dbackcfg.txt").mutex, names.mutex);
}

// The descriptor that the claim hands to Windows for both of its objects, read back: a medium
// label that forbids writing up only, so that an ordinary copy may open and read an elevated
// copy's claim. (Wine keeps no label on a kernel object, so this is where the label is seen under
// Wine; the real objects' label is read back below on Windows.)
TEST(ClaimSecurityAsMade, BothObjectsAreMadeWithAMediumLabelThatForbidsWritingUp) {
    const std::string file = UnclaimedSettingsFile("label");
    ScriptedClaimObjects objects;
    const SettingsFileClaim claim(file.c_str(), objects);
    ASSERT_EQ(claim.HeldBy(), SettingsFileClaim::Holder::ThisCopy);
    char line[64];
    wsprintfA(line, "type %u mask %08lX S-1-16-8192",
              static_cast<unsigned>(SYSTEM_MANDATORY_LABEL_ACE_TYPE),
              static_cast<unsigned long>(SYSTEM_MANDATORY_LABEL_NO_WRITE_UP));
    const std::vector<std::string> label{line};
    EXPECT_EQ(objects.labels, (std::vector<std::vector<std::string>>{label, label}));
}

// A real claim, with both of its objects opened to read their security.
class RealClaimTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(claim_.HeldBy(), SettingsFileClaim::Holder::ThisCopy);
        mutex_.reset(OpenMutexA(READ_CONTROL, FALSE, names_.mutex.c_str()));
        ASSERT_TRUE(mutex_) << names_.mutex;
        section_.reset(OpenFileMappingA(READ_CONTROL, FALSE, names_.section.c_str()));
        ASSERT_TRUE(section_) << names_.section;
    }
    const std::string file_ =
        UnclaimedSettingsFile(::testing::UnitTest::GetInstance()->current_test_info()->name());
    const ClaimNames names_ = ClaimNamesFor(file_.c_str());
    const SettingsFileClaim claim_{file_.c_str()};
    HandleHolder mutex_;
    HandleHolder section_;
};

// All access for this user alone, and nothing inherited: the system's default would grant the
// elevated copy's administrators and the system, and not the same user's ordinary copy.
TEST_F(RealClaimTest, BothObjectsGrantAllAccessToThisUserAlone) {
    const std::string sid = UserSidText();
    ASSERT_FALSE(sid.empty());
    for (const auto& [object, handle] :
         {std::pair{kMutexObject, mutex_.get()}, std::pair{kSectionObject, section_.get()}}) {
        SCOPED_TRACE(object.name);
        const ReadSecurity security(handle, DACL_SECURITY_INFORMATION);
        ASSERT_EQ(security.Error(), static_cast<DWORD>(ERROR_SUCCESS));
        EXPECT_TRUE(security.Protected());
        char line[64];
        wsprintfA(line, "type %u mask %08lX ", static_cast<unsigned>(ACCESS_ALLOWED_ACE_TYPE),
                  static_cast<unsigned long>(object.allAccess));
        EXPECT_EQ(Entries(security.Dacl(), object.mapping), std::vector<std::string>{line + sid});
    }
}

// A medium label that forbids writing up only, so that an ordinary copy may open and read an
// elevated copy's claim (whose objects would be labelled high by default).
TEST_F(RealClaimTest, BothObjectsCarryAMediumLabel) {
    for (const auto& [object, handle] :
         {std::pair{kMutexObject, mutex_.get()}, std::pair{kSectionObject, section_.get()}}) {
        SCOPED_TRACE(object.name);
        const ReadSecurity security(handle, LABEL_SECURITY_INFORMATION);
        ASSERT_EQ(security.Error(), static_cast<DWORD>(ERROR_SUCCESS));
        const std::vector<std::string> label = Entries(security.Sacl(), object.mapping);
        if (label.empty() && GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version")) {
            GTEST_SKIP() << "Wine gives no mandatory label back from a kernel object: the label "
                            "is checked on Windows only";
        }
        char line[64];
        wsprintfA(line, "type %u mask %08lX S-1-16-8192",
                  static_cast<unsigned>(SYSTEM_MANDATORY_LABEL_ACE_TYPE),
                  static_cast<unsigned long>(SYSTEM_MANDATORY_LABEL_NO_WRITE_UP));
        EXPECT_EQ(label, std::vector<std::string>{line});
    }
}

TEST_F(RealClaimTest, SecondClaimOfTheFileInThisSessionFindsItHeldHere) {
    const SettingsFileClaim second(file_.c_str());
    EXPECT_EQ(second.HeldBy(), SettingsFileClaim::Holder::CopyInThisSession);
}

// A stand-in holds the mutex alone, as a copy of another session would: this session has no
// section of the file's.
TEST(RealClaim, MutexHeldWithoutASectionHereIsAnotherSession) {
    const std::string file = UnclaimedSettingsFile("other-session");
    const ClaimNames names = ClaimNamesFor(file.c_str());
    const HandleHolder standIn(CreateMutexA(nullptr, FALSE, names.mutex.c_str()));
    ASSERT_TRUE(standIn);
    const SettingsFileClaim claim(file.c_str());
    EXPECT_EQ(claim.HeldBy(), SettingsFileClaim::Holder::CopyInAnotherSession);
}

}  // namespace
}  // namespace kelvray
