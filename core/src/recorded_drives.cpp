// The destination's disk kept as it answered: each question that a failure report asks, asked
// once through a recorder and its answer kept.
#include "kelvray/recorded_drives.h"

#include "kelvray/destination_on_disk.h"

namespace kelvray {

// Asks `drives` and keeps each answer in `kept`.
class RecordedDrives::Recorder final : public DestinationDrives {
  public:
    Recorder(const DestinationDrives& drives, RecordedDrives& kept)
        : drives_(drives), kept_(kept) {}

    bool RootMissing(char drive) const override {
        const bool missing = drives_.RootMissing(drive);
        if (missing) kept_.missing_.insert(drive);
        return missing;
    }
    bool MappedByUser(char drive) const override {
        const bool mapped = drives_.MappedByUser(drive);
        if (mapped) kept_.mapped_.insert(drive);
        return mapped;
    }
    std::optional<std::uint64_t> FreeBytes(const std::string& folder) const override {
        const std::optional<std::uint64_t> bytes = drives_.FreeBytes(folder);
        if (bytes) kept_.freeBytes_[folder] = *bytes;
        return bytes;
    }
    bool Elevated() const override {
        kept_.elevated_ = drives_.Elevated();
        return kept_.elevated_;
    }
    std::optional<FileFacts> FileAt(const std::string& path) const override {
        std::optional<FileFacts> facts = drives_.FileAt(path);
        if (facts) kept_.files_[path] = *facts;
        return facts;
    }
    bool FolderThere(const std::string& path) const override {
        const bool there = drives_.FolderThere(path);
        if (there) kept_.folders_.insert(path);
        return there;
    }
    std::vector<FoundFile> FilesIn(const std::string& folder,
                                   const std::string& namePrefix) const override {
        std::vector<FoundFile> found = drives_.FilesIn(folder, namePrefix);
        kept_.listings_[{folder, namePrefix}] = found;
        return found;
    }
    ArchiveVerdict ReadBack(const std::string& path) const override {
        return drives_.ReadBack(path);
    }

  private:
    const DestinationDrives& drives_;
    RecordedDrives& kept_;
};

RecordedDrives RecordedDrives::Of(std::string_view destination, const DestinationDrives& drives) {
    RecordedDrives kept;
    const Recorder recorder(drives, kept);
    // The report's words do not change which questions it asks.
    static_cast<void>(BackupFailureText({}, destination, recorder));
    return kept;
}

std::optional<std::uint64_t> RecordedDrives::FreeBytes(const std::string& folder) const {
    const auto found = freeBytes_.find(folder);
    if (found == freeBytes_.end()) return std::nullopt;
    return found->second;
}

std::optional<FileFacts> RecordedDrives::FileAt(const std::string& path) const {
    const auto found = files_.find(path);
    if (found == files_.end()) return std::nullopt;
    return found->second;
}

std::vector<FoundFile> RecordedDrives::FilesIn(const std::string& folder,
                                               const std::string& namePrefix) const {
    const auto found = listings_.find({folder, namePrefix});
    if (found == listings_.end()) return {};
    return found->second;
}

ArchiveVerdict RecordedDrives::ReadBack(const std::string& /*path*/) const {
    return ArchiveVerdict{};
}

}  // namespace kelvray
