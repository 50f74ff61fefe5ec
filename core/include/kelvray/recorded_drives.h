// The destination's disk as it stood at a moment: the answers that DestinationDrives gave to the
// questions that a failure report asks of a destination, kept, so that the report can be written
// later, on another thread than the one that asked, from what was found then.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kelvray/drive_questions.h"

namespace kelvray {

class RecordedDrives final : public DestinationDrives {
  public:
    // Nothing asked: no drive missing or mapped, no free space, no folder or file.
    RecordedDrives() = default;

    // What `drives` answers now to every question that BackupFailureText asks of `destination`.
    static RecordedDrives Of(std::string_view destination, const DestinationDrives& drives);

    // The answers kept; a question that was not asked gets the answer of nothing found.
    bool RootMissing(char drive) const override { return missing_.count(drive) != 0; }
    bool MappedByUser(char drive) const override { return mapped_.count(drive) != 0; }
    std::optional<std::uint64_t> FreeBytes(const std::string& folder) const override;
    bool Elevated() const override { return elevated_; }
    std::optional<FileFacts> FileAt(const std::string& path) const override;
    bool FolderThere(const std::string& path) const override { return folders_.count(path) != 0; }
    std::vector<FoundFile> FilesIn(const std::string& folder,
                                   const std::string& namePrefix) const override;
    // Nothing is read back from what was kept.
    ArchiveVerdict ReadBack(const std::string& path) const override;

  private:
    class Recorder;

    std::set<char> missing_;
    std::set<char> mapped_;
    std::map<std::string, std::uint64_t> freeBytes_;
    bool elevated_ = false;
    std::map<std::string, FileFacts> files_;
    std::set<std::string> folders_;
    std::map<std::pair<std::string, std::string>, std::vector<FoundFile>> listings_;
};

}  // namespace kelvray
