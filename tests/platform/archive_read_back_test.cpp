// The archive read back through its file's calls: a recording fake shows that the writes are
// flushed on a handle that may write, that a refused flush still reads, and that only the end
// records and the list of files are read; a fake that never answers shows the bound. Then the
// real calls on archives that the real 7-Zip wrote: whole, empty, and cut by ending 7-Zip
// halfway; one held by another program, and a read-only one.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "kelvray/command_words.h"
#include "kelvray/platform/archive_read_back.h"
#include "kelvray/platform/win32_handles.h"
#include "test_folders.h"
#include "zip_image.h"

namespace kelvray {
namespace {

using test::MakeZip;
using test::ZipImage;
using test::ZipLayout;

// The calls over an image made in the test, each recorded; each call's answer may be set.
class RecordingFileCalls final : public ArchiveFileCalls {
  public:
    explicit RecordingFileCalls(ZipImage& image) : image_(image) {}

    std::uint32_t Open(const std::string& path, bool forWriting) override {
        opens.push_back({path, forWriting});
        open = true;
        const std::uint32_t error = forWriting ? openForWritingError : openForReadingError;
        open = error == 0;
        writable = open && forWriting;
        return error;
    }
    std::uint32_t Flush() override {
        ++flushes;
        // FlushFileBuffers wants a handle that may write.
        if (!writable) return ERROR_ACCESS_DENIED;
        return flushError;
    }
    std::uint32_t Size(std::uint64_t& bytes) override {
        bytes = image_.Size();
        return open ? 0 : ERROR_INVALID_HANDLE;
    }
    std::uint32_t ReadAt(std::uint64_t offset, void* into, std::size_t length) override {
        if (!open) return ERROR_INVALID_HANDLE;
        return image_.ReadAt(offset, into, length);
    }
    void Close() override {
        open = false;
        ++closes;
    }
    std::string Message(std::uint32_t code) const override {
        return "message " + std::to_string(code) + ".\r\n";
    }

    struct OpenCall {
        std::string path;
        bool forWriting;
    };
    std::vector<OpenCall> opens;
    int flushes = 0;
    int closes = 0;
    bool open = false;
    bool writable = false;
    std::uint32_t openForWritingError = 0;
    std::uint32_t openForReadingError = 0;
    std::uint32_t flushError = 0;

  private:
    ZipImage& image_;
};

constexpr const char* kArchive = "D:\\backup\\day20270104.zip";
// ERROR_LOST_WRITEBEHIND_DATA, "Delayed Write Failed", which the MinGW-w64 headers do not name.
constexpr std::uint32_t kLostWriteBehindData = 596;

TEST(ArchiveReadBack, FlushesThenReadsTheEndRecordsAndTheListOfFilesAlone) {
    // Twenty thousand files: a list of about a megabyte, read in several pieces.
    ZipLayout layout;
    for (int i = 0; i < 20000; ++i) layout.entries.push_back({"f" + std::to_string(i), "data"});
    ZipImage image = MakeZip(layout);
    RecordingFileCalls calls(image);
    const ArchiveVerdict verdict = ReadBackArchive(kArchive, calls);
    ASSERT_EQ(verdict.state, ArchiveState::Whole);
    EXPECT_EQ(verdict.files, 20000u);
    EXPECT_TRUE(verdict.flushed);
    ASSERT_EQ(calls.opens.size(), 1u);
    EXPECT_EQ(calls.opens[0].path, kArchive);
    EXPECT_TRUE(calls.opens[0].forWriting);
    EXPECT_EQ(calls.flushes, 1);
    EXPECT_EQ(calls.closes, 1);
    EXPECT_FALSE(calls.open);
    // The end record, then the list front to back, each byte once.
    ASSERT_GE(image.reads.size(), 3u);
    EXPECT_EQ(image.reads[0].offset, image.Size() - 22);
    EXPECT_EQ(image.reads[0].length, 22u);
    std::uint64_t next = image.directoryOffset;
    for (std::size_t i = 1; i < image.reads.size(); ++i) {
        EXPECT_EQ(image.reads[i].offset, next) << "read " << i;
        next += image.reads[i].length;
    }
    EXPECT_EQ(next, image.directoryOffset + image.directoryBytes);
    EXPECT_EQ(image.BytesRead(), image.directoryBytes + 22);
}

TEST(ArchiveReadBack, ReadsAllTheSameWhereTheFlushIsRefused) {
    struct Case {
        const char* name;
        std::uint32_t openForWritingError;
        std::uint32_t flushError;
        std::uint32_t openForReadingError;
        ArchiveState state;
        bool flushed;
        std::uint32_t flushOrReadError;
    };
    const std::vector<Case> cases = {
        {"read-only file or folder", ERROR_ACCESS_DENIED, 0, 0, ArchiveState::Whole, false,
         ERROR_ACCESS_DENIED},
        {"write-protected medium", ERROR_WRITE_PROTECT, 0, 0, ArchiveState::Whole, false,
         ERROR_WRITE_PROTECT},
        {"held by a program that lets no one write", ERROR_SHARING_VIOLATION, 0, 0,
         ArchiveState::Whole, false, ERROR_SHARING_VIOLATION},
        {"a share whose write failed late", 0, kLostWriteBehindData, 0, ArchiveState::Whole, false,
         kLostWriteBehindData},
        {"not there", ERROR_FILE_NOT_FOUND, 0, 0, ArchiveState::Missing, true, 0},
        {"its folder not there", ERROR_PATH_NOT_FOUND, 0, 0, ArchiveState::Missing, true, 0},
        {"not readable either", ERROR_ACCESS_DENIED, 0, ERROR_ACCESS_DENIED,
         ArchiveState::Unreadable, false, ERROR_ACCESS_DENIED},
        {"the share gone", ERROR_BAD_NETPATH, 0, ERROR_BAD_NETPATH, ArchiveState::Unreadable, false,
         ERROR_BAD_NETPATH},
    };
    for (const Case& c : cases) {
        ZipImage image = MakeZip({{{"a.doc", "a"}, {"b.doc", "b"}}, {}});
        RecordingFileCalls calls(image);
        calls.openForWritingError = c.openForWritingError;
        calls.flushError = c.flushError;
        calls.openForReadingError = c.openForReadingError;
        const ArchiveVerdict verdict = ReadBackArchive(kArchive, calls);
        EXPECT_EQ(verdict.state, c.state) << c.name;
        EXPECT_EQ(verdict.flushed, c.flushed) << c.name;
        if (!c.flushed) {
            EXPECT_EQ(verdict.flushError, c.flushOrReadError) << c.name;
            EXPECT_EQ(verdict.flushMessage,
                      "message " + std::to_string(c.flushOrReadError) + ".\r\n")
                << c.name;
        }
        if (c.state == ArchiveState::Unreadable) {
            EXPECT_EQ(verdict.systemError, c.flushOrReadError) << c.name;
            EXPECT_FALSE(verdict.systemMessage.empty()) << c.name;
        }
        if (c.state == ArchiveState::Whole) {
            // Opened again for reading alone, and read through.
            ASSERT_EQ(calls.opens.size(), 2u) << c.name;
            EXPECT_FALSE(calls.opens[1].forWriting) << c.name;
            EXPECT_EQ(verdict.files, 2u) << c.name;
        }
        // Only a flush that failed on a handle that may write can have lost writes.
        EXPECT_EQ(verdict.flushFailed, c.flushError != 0) << c.name;
        if (c.state == ArchiveState::Missing) {
            EXPECT_TRUE(image.reads.empty()) << c.name;
        }
        EXPECT_FALSE(calls.open) << c.name;
    }
}

TEST(ArchiveReadBack, SaysTheSystemsWordsForAReadThatFails) {
    ZipImage image = MakeZip({{{"a.doc", "a"}}, {}});
    image.failWith = ERROR_UNEXP_NET_ERR;
    image.failFrom = image.directoryOffset;
    RecordingFileCalls calls(image);
    const ArchiveVerdict verdict = ReadBackArchive(kArchive, calls);
    EXPECT_EQ(verdict.state, ArchiveState::Unreadable);
    EXPECT_EQ(verdict.systemError, static_cast<std::uint32_t>(ERROR_UNEXP_NET_ERR));
    EXPECT_EQ(verdict.systemMessage, "message 59.\r\n");
}

// Calls whose reads wait until the test lets them go, as those of a share that does not answer.
class SilentFileCalls final : public ArchiveFileCalls {
  public:
    SilentFileCalls(HANDLE answer, HANDLE gone) : answer_(answer), gone_(gone) {}
    ~SilentFileCalls() override { SetEvent(gone_); }
    SilentFileCalls(const SilentFileCalls&) = delete;
    SilentFileCalls& operator=(const SilentFileCalls&) = delete;
    std::uint32_t Open(const std::string&, bool) override { return 0; }
    std::uint32_t Flush() override { return 0; }
    std::uint32_t Size(std::uint64_t& bytes) override {
        bytes = 1000;
        return 0;
    }
    std::uint32_t ReadAt(std::uint64_t, void*, std::size_t) override {
        WaitForSingleObject(answer_, 30000);
        return ERROR_UNEXP_NET_ERR;
    }
    void Close() override {}
    std::string Message(std::uint32_t) const override { return {}; }

  private:
    HANDLE answer_;
    HANDLE gone_;
};

TEST(ArchiveReadBackWithin, SaysThatAShareDidNotAnswerAndLetsItsReadEndByItself) {
    const HandleHolder answer(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    const HandleHolder gone(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    const ULONGLONG asked = GetTickCount64();
    const ArchiveVerdict verdict =
        ReadBackArchiveWithin(kArchive, std::chrono::milliseconds{300},
                              std::make_unique<SilentFileCalls>(answer.get(), gone.get()));
    const ULONGLONG waited = GetTickCount64() - asked;
    EXPECT_EQ(verdict.state, ArchiveState::NoAnswer);
    EXPECT_GE(waited, 250u);
    EXPECT_LT(waited, 5000u);
    // The read still waits on its own thread, which lets its calls go once it ends.
    EXPECT_EQ(WaitForSingleObject(gone.get(), 0), static_cast<DWORD>(WAIT_TIMEOUT));
    SetEvent(answer.get());
    EXPECT_EQ(WaitForSingleObject(gone.get(), 10000), static_cast<DWORD>(WAIT_OBJECT_0));
}

TEST(ArchiveReadBackWithin, GivesTheVerdictOfAReadThatAnswers) {
    const std::string path = test::TemporaryFolder() + "kelvray-readback-within.zip";
    const std::string empty = std::string("PK\x05\x06", 4) + std::string(18, '\0');
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, empty.data(), static_cast<DWORD>(empty.size()), &written, nullptr);
    CloseHandle(file);
    const ArchiveVerdict verdict = ReadBackArchiveWithin(path, std::chrono::seconds{20});
    DeleteFileA(path.c_str());
    EXPECT_EQ(verdict.state, ArchiveState::Empty);
    EXPECT_EQ(verdict.bytes, 22u);
    EXPECT_TRUE(verdict.flushed);
}

// The real 7-Zip console program, as ./test provides it.
std::string RealArchiver() {
    const char* path = std::getenv("KELVRAY_7ZIP");
    return path ? path : "";
}

// A process started in `folder`, its window hidden.
struct Started {
    HandleHolder process;
};

std::optional<Started> Start(const std::string& commandLine, const std::string& folder) {
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back('\0');
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessA(RealArchiver().c_str(), line.data(), nullptr, nullptr, FALSE,
                        CREATE_NO_WINDOW, nullptr, folder.c_str(), &startup, &info))
        return std::nullopt;
    CloseHandle(info.hThread);
    return Started{HandleHolder(info.hProcess)};
}

// 7-Zip run to its end within a minute: its exit code, or nothing.
std::optional<DWORD> RunArchiver(const std::string& arguments, const std::string& folder) {
    std::optional<Started> started = Start("7za " + arguments, folder);
    if (!started) return std::nullopt;
    if (WaitForSingleObject(started->process.get(), 60000) != WAIT_OBJECT_0) {
        TerminateProcess(started->process.get(), 1);
        return std::nullopt;
    }
    DWORD code = 0;
    GetExitCodeProcess(started->process.get(), &code);
    return code;
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

std::uint64_t FileBytes(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return 0;
    return static_cast<std::uint64_t>(data.nFileSizeHigh) << 32 | data.nFileSizeLow;
}

class RealArchiveReadBack : public ::testing::Test {
  protected:
    void SetUp() override {
        if (RealArchiver().empty()) GTEST_SKIP() << "KELVRAY_7ZIP is not set: run through ./test";
        folder_.emplace("kelvray-readback-");
        CreateDirectoryA(At("data").c_str(), nullptr);
        CreateDirectoryA(At("data\\sub").c_str(), nullptr);
        WriteFileBytes(At("data\\report.txt"), std::string(5000, 'r'));
        WriteFileBytes(At("data\\notes.txt"), "notes");
        WriteFileBytes(At("data\\sub\\table.csv"), "1,2,3\r\n");
        CreateDirectoryA(At("archives").c_str(), nullptr);
    }
    std::string At(const std::string& name) const { return folder_->Path() + "\\" + name; }
    // The archive that kelvray's command line for `destination` and `source` makes 7-Zip write,
    // read from that command line.
    std::string Back(const std::string& destination, const std::string& source,
                     DWORD expectedExit = 0) {
        const std::string arguments = "a -tzip " + destination + " " + source;
        EXPECT_EQ(RunArchiver(arguments, folder_->Path()), std::optional<DWORD>(expectedExit))
            << arguments;
        return ArchiveWrittenBy("7z.exe " + arguments).value_or("");
    }

    std::optional<test::TemporaryCurrentFolder> folder_;
};

TEST_F(RealArchiveReadBack, OfAWholeArchiveCountsItsFilesAndReadsItsEndAlone) {
    const std::string archive = Back(At("archives\\day20270104"), At("data\\*"));
    EXPECT_EQ(archive, At("archives\\day20270104.zip"));
    WindowsArchiveFileCalls calls;
    const ArchiveVerdict verdict = ReadBackArchive(archive, calls);
    ASSERT_EQ(verdict.state, ArchiveState::Whole);
    EXPECT_EQ(verdict.files, 3u);
    EXPECT_EQ(verdict.folders, 1u);
    EXPECT_EQ(verdict.bytes, FileBytes(archive));
    EXPECT_TRUE(verdict.flushed);
    // The list of files ends where the end record begins, 7-Zip writing no comment.
    EXPECT_EQ(verdict.directoryOffset + verdict.directoryBytes + 22, verdict.bytes);
}

TEST_F(RealArchiveReadBack, OfAWildcardThatMatchesNothingHoldsNoFile) {
    const std::string archive = Back(At("archives\\day20270104"), At("data\\*.doc"));
    WindowsArchiveFileCalls calls;
    const ArchiveVerdict verdict = ReadBackArchive(archive, calls);
    EXPECT_EQ(verdict.state, ArchiveState::Empty);
    EXPECT_EQ(verdict.bytes, 22u);
    // 7-Zip adds to such an archive: it is no tear, and "Backup now" writes over it.
    EXPECT_EQ(Back(At("archives\\day20270104"), At("data\\*")), archive);
    EXPECT_EQ(ReadBackArchive(archive, calls).state, ArchiveState::Whole);
}

TEST_F(RealArchiveReadBack, OfAnArchiveCutByEnding7ZipHalfwayIsTorn) {
    // A source that 7-Zip takes seconds over: data that does not compress.
    CreateDirectoryA(At("big").c_str(), nullptr);
    std::string block(1 << 20, '\0');
    std::uint64_t state = 0x9E3779B97F4A7C15ULL;
    for (int file = 0; file < 4; ++file) {
        const HANDLE out =
            CreateFileA(At("big\\part" + std::to_string(file)).c_str(), GENERIC_WRITE, 0, nullptr,
                        CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(out, INVALID_HANDLE_VALUE);
        for (int megabyte = 0; megabyte < 64; ++megabyte) {
            for (std::size_t i = 0; i + 8 <= block.size(); i += 8) {
                state ^= state << 13;
                state ^= state >> 7;
                state ^= state << 17;
                for (int b = 0; b < 8; ++b) block[i + b] = static_cast<char>(state >> (8 * b));
            }
            DWORD written = 0;
            WriteFile(out, block.data(), static_cast<DWORD>(block.size()), &written, nullptr);
        }
        CloseHandle(out);
    }
    const std::string archive = At("archives\\day20270104.zip");
    std::optional<Started> run = Start(
        "7za a -tzip -mx1 " + At("archives\\day20270104") + " " + At("big\\*"), folder_->Path());
    ASSERT_TRUE(run.has_value());
    // Ended once the archive has grown past 8 MB, as a power cut or "End task" ends it.
    const ULONGLONG deadline = GetTickCount64() + 60000;
    while (FileBytes(archive) < (8u << 20) && GetTickCount64() < deadline &&
           WaitForSingleObject(run->process.get(), 5) == WAIT_TIMEOUT) {
    }
    ASSERT_EQ(WaitForSingleObject(run->process.get(), 0), static_cast<DWORD>(WAIT_TIMEOUT))
        << "7-Zip ended before it could be cut, at " << FileBytes(archive) << " bytes";
    ASSERT_GE(FileBytes(archive), 8u << 20) << "the archive did not grow within a minute";
    TerminateProcess(run->process.get(), 1);
    ASSERT_EQ(WaitForSingleObject(run->process.get(), 10000), static_cast<DWORD>(WAIT_OBJECT_0));

    WindowsArchiveFileCalls calls;
    const ArchiveVerdict verdict = ReadBackArchive(archive, calls);
    EXPECT_EQ(verdict.state, ArchiveState::Torn);
    EXPECT_EQ(verdict.part, ArchivePart::Data);
    EXPECT_TRUE(verdict.cut);
    EXPECT_EQ(verdict.bytes, FileBytes(archive));
    // 7-Zip refuses to add to it, which is why the report asks for it to be moved away.
    EXPECT_EQ(RunArchiver("a -tzip " + At("archives\\day20270104") + " " + At("data\\*"),
                          folder_->Path()),
              std::optional<DWORD>(2));
}

TEST_F(RealArchiveReadBack, ReadsAnArchiveHeldByAProgramThatLetsNoOneWriteIt) {
    const std::string archive = Back(At("archives\\day20270104"), At("data\\*"));
    {
        // Held by a program that lets others read it, not write it.
        const HandleHolder holder(CreateFileA(archive.c_str(), GENERIC_READ, FILE_SHARE_READ,
                                              nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_NE(holder.get(), INVALID_HANDLE_VALUE);
        WindowsArchiveFileCalls calls;
        const ArchiveVerdict verdict = ReadBackArchive(archive, calls);
        EXPECT_EQ(verdict.state, ArchiveState::Whole);
        EXPECT_FALSE(verdict.flushed);
        EXPECT_EQ(verdict.flushError, static_cast<std::uint32_t>(ERROR_SHARING_VIOLATION));
        EXPECT_FALSE(verdict.flushMessage.empty());
    }
}

TEST_F(RealArchiveReadBack, ReadsAReadOnlyArchiveAndSaysItWasNotFlushed) {
    const std::string archive = Back(At("archives\\day20270104"), At("data\\*"));
    ASSERT_TRUE(SetFileAttributesA(archive.c_str(), FILE_ATTRIBUTE_READONLY));
    // Windows refuses to open a read-only file for writing; Wine leaves that to the host, which
    // lets its superuser write anything.
    if (HandleHolder(CreateFileA(archive.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                 OPEN_EXISTING, 0, nullptr))) {
        SetFileAttributesA(archive.c_str(), FILE_ATTRIBUTE_NORMAL);
        GTEST_SKIP() << "a read-only file opens for writing here";
    }
    WindowsArchiveFileCalls calls;
    const ArchiveVerdict verdict = ReadBackArchive(archive, calls);
    SetFileAttributesA(archive.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(verdict.state, ArchiveState::Whole);
    EXPECT_FALSE(verdict.flushed);
    EXPECT_EQ(verdict.flushError, static_cast<std::uint32_t>(ERROR_ACCESS_DENIED));
}

TEST_F(RealArchiveReadBack, OfNoFileSaysItIsNotThere) {
    WindowsArchiveFileCalls calls;
    EXPECT_EQ(ReadBackArchive(At("archives\\day20270104.zip"), calls).state, ArchiveState::Missing);
    EXPECT_EQ(ReadBackArchive(At("no folder\\day20270104.zip"), calls).state,
              ArchiveState::Missing);
}

}  // namespace
}  // namespace kelvray
