// A ZIP archive's verdict from its end records and its list of files (APPNOTE 4.3.12 to 4.3.16,
// with ZIP64 after 4.4.1.4), and where a torn one was cut, from the records at its end.
#include "kelvray/archive_check.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace kelvray {
namespace {

constexpr std::uint32_t kCentralHeaderSignature = 0x02014B50;
constexpr std::uint32_t kZip64EndSignature = 0x06064B50;
constexpr std::uint32_t kZip64LocatorSignature = 0x07064B50;
constexpr std::uint32_t kEndSignature = 0x06054B50;

constexpr std::size_t kEndBytes = 22;
constexpr std::size_t kLocatorBytes = 20;
constexpr std::size_t kZip64EndBytes = 56;      // without its extensible data
constexpr std::size_t kZip64EndLeadBytes = 12;  // its signature and its own size
constexpr std::size_t kCentralHeaderBytes = 46;
constexpr std::size_t kLocalHeaderBytes = 30;
// The end record with the longest comment that its 16-bit length can give.
constexpr std::size_t kEndSearchBytes = kEndBytes + 0xFFFF;
// The list of files is read in pieces of this size; one entry may need up to 46 + 3 * 65,535.
constexpr std::size_t kDirectoryPieceBytes = 256 * 1024;

constexpr std::uint16_t kAll16 = 0xFFFF;
constexpr std::uint32_t kAll32 = 0xFFFFFFFF;
constexpr std::uint16_t kZip64ExtraId = 0x0001;

std::uint16_t U16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
std::uint32_t U32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(U16(p)) | static_cast<std::uint32_t>(U16(p + 2)) << 16;
}
std::uint64_t U64(const std::uint8_t* p) {
    return static_cast<std::uint64_t>(U32(p)) | static_cast<std::uint64_t>(U32(p + 4)) << 32;
}

// Which part a chain of end records, read from the tail's byte `at` on, runs to the file's end
// in: each record followed by the next one up to the end, which falls inside the last one or at
// a record's end. Nothing where the bytes there are not such a chain.
class ChainToEnd {
  public:
    explicit ChainToEnd(const std::vector<std::uint8_t>& tail)
        : tail_(tail), reach_(tail.size() + 1, kUnknown) {
        // Each record leads only forwards, so the reach of every place is known from the end
        // back, each in one step.
        for (std::size_t at = tail.size() + 1; at-- > 0;) reach_[at] = Step(at);
    }

    // What the chains in the tail show, the first from its front: one that the file's end cuts
    // (in the list or the end records), else one whose end record is followed by more bytes.
    enum class Found { Nothing, CutInDirectory, CutInEndRecords, BytesAfterTheEnd };
    Found Find() const {
        bool trailing = false;
        for (std::size_t at = 0; at < tail_.size(); ++at) {
            if (reach_[at] == kCentral) return Found::CutInDirectory;
            if (reach_[at] == kEndRecords) return Found::CutInEndRecords;
            trailing = trailing || reach_[at] == kTrailing;
        }
        return trailing ? Found::BytesAfterTheEnd : Found::Nothing;
    }

  private:
    enum Reach : std::uint8_t { kUnknown, kFails, kBoundary, kCentral, kEndRecords, kTrailing };

    // The reach from `at`, once every later place's is known.
    Reach Step(std::size_t at) const {
        const std::size_t left = tail_.size() - at;
        if (left == 0) return kBoundary;
        const std::uint8_t* p = tail_.data() + at;
        if (left < 4) {
            // A signature cut in two: "PK" and the kind's byte say which record it began.
            static constexpr std::array<std::uint8_t, 2> kPk = {'P', 'K'};
            if (!std::equal(p, p + std::min<std::size_t>(left, 2), kPk.begin())) return kFails;
            if (left < 3) return kBoundary;
            if (p[2] == 1) return kCentral;
            return p[2] == 5 || p[2] == 6 ? kEndRecords : kFails;
        }
        const std::uint32_t signature = U32(p);
        std::uint64_t length = 0;
        Reach inside = kEndRecords;
        if (signature == kCentralHeaderSignature) {
            inside = kCentral;
            if (left < kCentralHeaderBytes) return kCentral;
            length = kCentralHeaderBytes + std::uint64_t{U16(p + 28)} + U16(p + 30) + U16(p + 32);
        } else if (signature == kZip64EndSignature) {
            if (left < kZip64EndLeadBytes) return kEndRecords;
            const std::uint64_t own = U64(p + 4);
            if (own < kZip64EndBytes - kZip64EndLeadBytes || own > tail_.size()) return kFails;
            length = kZip64EndLeadBytes + own;
        } else if (signature == kZip64LocatorSignature) {
            length = kLocatorBytes;
        } else if (signature == kEndSignature) {
            if (left < kEndBytes) return kEndRecords;
            // A whole end record here would have been found: one that closes less than the
            // file is followed by what no archive holds.
            const std::uint64_t whole = kEndBytes + std::uint64_t{U16(p + 20)};
            return left < whole ? kEndRecords : kTrailing;
        } else {
            return kFails;
        }
        if (left < length) return inside;
        const Reach next = reach_[at + length];
        if (next == kBoundary) return inside;
        return next;
    }

    const std::vector<std::uint8_t>& tail_;
    std::vector<Reach> reach_;
};

class Checker {
  public:
    Checker(std::uint64_t fileBytes, ArchiveBytes& bytes) : size_(fileBytes), bytes_(bytes) {
        verdict_.bytes = fileBytes;
    }

    ArchiveVerdict Run() {
        Check();
        return verdict_;
    }

  private:
    void Check() {
        if (size_ < kEndBytes) {
            if (ReadTail()) Cut();
            return;
        }
        // 7-Zip writes no comment, so its end record is the file's last 22 bytes.
        std::array<std::uint8_t, kEndBytes> last{};
        if (!Read(size_ - kEndBytes, last.data(), last.size())) return;
        std::uint64_t endAt = size_ - kEndBytes;
        const std::uint8_t* end = last.data();
        if (U32(end) != kEndSignature || U16(end + 20) != 0) {
            if (!ReadTail()) return;
            const std::optional<std::size_t> found = EndRecordInTail();
            if (!found) return Cut();
            endAt = tailStart_ + *found;
            end = tail_.data() + *found;
        }
        CheckFromEndRecord(endAt, end);
    }

    void CheckFromEndRecord(std::uint64_t endAt, const std::uint8_t* end) {
        const std::uint16_t disk = U16(end + 4);
        const std::uint16_t directoryDisk = U16(end + 6);
        const std::uint16_t entriesHere = U16(end + 8);
        const std::uint16_t entries16 = U16(end + 10);
        const std::uint32_t directoryBytes32 = U32(end + 12);
        const std::uint32_t directoryOffset32 = U32(end + 16);
        const bool saysZip64 = disk == kAll16 || directoryDisk == kAll16 || entriesHere == kAll16 ||
                               entries16 == kAll16 || directoryBytes32 == kAll32 ||
                               directoryOffset32 == kAll32;

        std::uint64_t entries = entries16;
        std::uint64_t directoryBytes = directoryBytes32;
        std::uint64_t directoryOffset = directoryOffset32;
        std::uint64_t recordsAt = endAt;
        Zip64End zip64;
        if (!saysZip64) {
            // One disk: 7-Zip writes no spanned archive.
            if (disk != 0 || directoryDisk != 0 || entriesHere != entries16)
                return Damaged(ArchivePart::EndRecord);
        } else if (!FindZip64End(endAt, zip64)) {
            if (verdict_.state != ArchiveState::Unreadable) Damaged(ArchivePart::EndRecord);
            return;
        } else {
            // Each field of the end record that is not all ones says what the ZIP64 one says.
            const bool agree =
                (disk == kAll16 || disk == zip64.disk) &&
                (directoryDisk == kAll16 || directoryDisk == zip64.directoryDisk) &&
                (entriesHere == kAll16 || entriesHere == zip64.entriesHere) &&
                (entries16 == kAll16 || entries16 == zip64.entries) &&
                (directoryBytes32 == kAll32 || directoryBytes32 == zip64.directoryBytes) &&
                (directoryOffset32 == kAll32 || directoryOffset32 == zip64.directoryOffset);
            if (!agree || zip64.disk != 0 || zip64.directoryDisk != 0 ||
                zip64.entriesHere != zip64.entries)
                return Damaged(ArchivePart::EndRecord);
            entries = zip64.entries;
            directoryBytes = zip64.directoryBytes;
            directoryOffset = zip64.directoryOffset;
            recordsAt = zip64.at;
        }
        // The list of files stands right before the end records.
        if (directoryBytes > recordsAt || directoryOffset != recordsAt - directoryBytes)
            return Damaged(ArchivePart::EndRecord);
        verdict_.directoryOffset = directoryOffset;
        verdict_.directoryBytes = directoryBytes;
        CheckDirectory(directoryOffset, directoryBytes, entries);
    }

    struct Zip64End {
        std::uint64_t at = 0;
        std::uint32_t disk = 0;
        std::uint32_t directoryDisk = 0;
        std::uint64_t entriesHere = 0;
        std::uint64_t entries = 0;
        std::uint64_t directoryBytes = 0;
        std::uint64_t directoryOffset = 0;
    };

    // The ZIP64 end record that a locator right before the end record names, where both are
    // whole and the record ends at the locator; false otherwise (or on an error in reading).
    bool FindZip64End(std::uint64_t endAt, Zip64End& zip64) {
        if (endAt < kLocatorBytes + kZip64EndBytes) return false;
        const std::uint64_t locatorAt = endAt - kLocatorBytes;
        std::array<std::uint8_t, kLocatorBytes> locator{};
        if (!ReadAt(locatorAt, locator.data(), locator.size())) return false;
        if (U32(locator.data()) != kZip64LocatorSignature) return false;
        const std::uint32_t recordDisk = U32(locator.data() + 4);
        const std::uint64_t recordAt = U64(locator.data() + 8);
        const std::uint32_t disks = U32(locator.data() + 16);
        if (recordDisk != 0 || disks > 1 || recordAt > locatorAt - kZip64EndBytes) return false;
        std::array<std::uint8_t, kZip64EndBytes> record{};
        if (!ReadAt(recordAt, record.data(), record.size())) return false;
        if (U32(record.data()) != kZip64EndSignature) return false;
        // Its own size counts what follows that field, extensible data included, to the locator.
        if (U64(record.data() + 4) != locatorAt - recordAt - kZip64EndLeadBytes) return false;
        zip64.at = recordAt;
        zip64.disk = U32(record.data() + 16);
        zip64.directoryDisk = U32(record.data() + 20);
        zip64.entriesHere = U64(record.data() + 24);
        zip64.entries = U64(record.data() + 32);
        zip64.directoryBytes = U64(record.data() + 40);
        zip64.directoryOffset = U64(record.data() + 48);
        return true;
    }

    void CheckDirectory(std::uint64_t offset, std::uint64_t length, std::uint64_t entries) {
        const std::uint64_t directoryEnd = offset + length;
        std::uint64_t at = offset;
        for (std::uint64_t entry = 0; entry < entries; ++entry) {
            // Fewer entries than counted: the list ends first.
            if (directoryEnd - at < kCentralHeaderBytes)
                return Damaged(ArchivePart::CentralDirectory);
            const std::uint8_t* header = Piece(at, kCentralHeaderBytes, directoryEnd);
            if (!header) return;
            if (U32(header) != kCentralHeaderSignature)
                return Damaged(ArchivePart::CentralDirectory);
            const std::uint16_t nameBytes = U16(header + 28);
            const std::uint16_t extraBytes = U16(header + 30);
            const std::uint16_t commentBytes = U16(header + 32);
            const std::uint64_t headerBytes =
                kCentralHeaderBytes + std::uint64_t{nameBytes} + extraBytes + commentBytes;
            if (directoryEnd - at < headerBytes) return Damaged(ArchivePart::CentralDirectory);
            header = Piece(at, static_cast<std::size_t>(headerBytes), directoryEnd);
            if (!header) return;
            std::optional<std::uint64_t> localAt = LocalHeaderOffset(header);
            // Each entry's local header lies inside the data, before the list of files.
            if (!localAt || offset < kLocalHeaderBytes || *localAt > offset - kLocalHeaderBytes)
                return Damaged(ArchivePart::CentralDirectory);
            if (IsFolder(header)) {
                ++verdict_.folders;
            } else {
                ++verdict_.files;
            }
            at += headerBytes;
        }
        // More bytes than the counted entries fill: the count is not the list's.
        if (at != directoryEnd) return Damaged(ArchivePart::CentralDirectory);
        verdict_.state = verdict_.files > 0 ? ArchiveState::Whole : ArchiveState::Empty;
    }

    // The offset of an entry's local header, from its ZIP64 extra field where the header's own
    // field is all ones; nothing where that field is missing or the entry is on another disk.
    static std::optional<std::uint64_t> LocalHeaderOffset(const std::uint8_t* header) {
        const std::uint32_t compressed = U32(header + 20);
        const std::uint32_t uncompressed = U32(header + 24);
        const std::uint16_t diskStart = U16(header + 34);
        const std::uint32_t offset = U32(header + 42);
        if (diskStart != 0 && diskStart != kAll16) return std::nullopt;
        if (offset != kAll32 && diskStart == 0) return offset;
        // The extra field's ZIP64 block holds, in this order, the values whose own fields are
        // all ones.
        const std::uint8_t* extra = header + kCentralHeaderBytes + U16(header + 28);
        const std::uint8_t* extraEnd = extra + U16(header + 30);
        while (extraEnd - extra >= 4) {
            const std::uint16_t id = U16(extra);
            const std::uint16_t size = U16(extra + 2);
            const std::uint8_t* data = extra + 4;
            if (extraEnd - data < size) return std::nullopt;
            if (id == kZip64ExtraId) {
                std::size_t at = 0;
                if (uncompressed == kAll32) at += 8;
                if (compressed == kAll32) at += 8;
                std::optional<std::uint64_t> found;
                if (offset == kAll32) {
                    if (at + 8 > size) return std::nullopt;
                    found = U64(data + at);
                    at += 8;
                } else {
                    found = offset;
                }
                if (diskStart == kAll16) {
                    if (at + 4 > size || U32(data + at) != 0) return std::nullopt;
                }
                return found;
            }
            extra = data + size;
        }
        return std::nullopt;
    }

    // A folder's entry: its name ends with a slash, or its attributes say so (Windows' folder
    // bit where it was made on Windows or DOS, the Unix mode where it was made on Unix).
    static bool IsFolder(const std::uint8_t* header) {
        const std::uint16_t nameBytes = U16(header + 28);
        if (nameBytes > 0) {
            const std::uint8_t last = header[kCentralHeaderBytes + nameBytes - 1];
            if (last == '/' || last == '\\') return true;
        }
        const std::uint8_t madeOn = header[5];
        const std::uint32_t attributes = U32(header + 38);
        constexpr std::uint8_t kDos = 0;
        constexpr std::uint8_t kUnix = 3;
        constexpr std::uint8_t kNtfs = 10;
        constexpr std::uint8_t kVfat = 14;
        constexpr std::uint32_t kDirectoryAttribute = 0x10;
        constexpr std::uint32_t kUnixTypeMask = 0170000;
        constexpr std::uint32_t kUnixDirectory = 0040000;
        if (madeOn == kDos || madeOn == kNtfs || madeOn == kVfat)
            return (attributes & kDirectoryAttribute) != 0;
        if (madeOn == kUnix) return (attributes >> 16 & kUnixTypeMask) == kUnixDirectory;
        return false;
    }

    // The last 65,557 bytes (the whole file where it is smaller), which hold the end record
    // with any comment, or what a cut left of the records before it.
    bool ReadTail() {
        const auto length =
            static_cast<std::size_t>(std::min<std::uint64_t>(size_, kEndSearchBytes));
        tailStart_ = size_ - length;
        tail_.resize(length);
        return length == 0 || Read(tailStart_, tail_.data(), length);
    }

    // The last end record in the tail whose comment reaches exactly to the file's end.
    std::optional<std::size_t> EndRecordInTail() const {
        if (tail_.size() < kEndBytes) return std::nullopt;
        for (std::size_t at = tail_.size() - kEndBytes + 1; at-- > 0;) {
            const std::uint8_t* p = tail_.data() + at;
            if (U32(p) == kEndSignature && U16(p + 20) == tail_.size() - at - kEndBytes) return at;
        }
        return std::nullopt;
    }

    // A file without its end record was cut: where, as the records in its tail show it.
    void Cut() {
        verdict_.state = ArchiveState::Torn;
        verdict_.cut = true;
        switch (ChainToEnd(tail_).Find()) {
            case ChainToEnd::Found::Nothing:
                verdict_.part = ArchivePart::Data;
                break;
            case ChainToEnd::Found::CutInDirectory:
                verdict_.part = ArchivePart::CentralDirectory;
                break;
            case ChainToEnd::Found::CutInEndRecords:
                verdict_.part = ArchivePart::EndRecord;
                break;
            case ChainToEnd::Found::BytesAfterTheEnd:
                Damaged(ArchivePart::EndRecord);
                break;
        }
    }

    void Damaged(ArchivePart part) {
        verdict_.state = ArchiveState::Torn;
        verdict_.cut = false;
        verdict_.part = part;
        verdict_.files = 0;
        verdict_.folders = 0;
    }

    // `length` bytes at `at`, from the tail where it holds them.
    bool ReadAt(std::uint64_t at, std::uint8_t* into, std::size_t length) {
        if (!tail_.empty() && at >= tailStart_ && at - tailStart_ + length <= tail_.size()) {
            std::copy_n(tail_.data() + (at - tailStart_), length, into);
            return true;
        }
        return Read(at, into, length);
    }

    bool Read(std::uint64_t at, void* into, std::size_t length) {
        const std::uint32_t error = bytes_.ReadAt(at, into, length);
        if (error == 0) return true;
        verdict_ = ArchiveVerdict{};
        verdict_.state = ArchiveState::Unreadable;
        verdict_.bytes = size_;
        verdict_.systemError = error;
        return false;
    }

    // `length` bytes of the list of files at `at` (which ends at `end`), read front to back once:
    // a piece keeps what it has not yet given and reads on from where it ended.
    const std::uint8_t* Piece(std::uint64_t at, std::size_t length, std::uint64_t end) {
        const std::uint64_t pieceEnd = pieceAt_ + piece_.size();
        if (at >= pieceAt_ && at + length <= pieceEnd) return piece_.data() + (at - pieceAt_);
        std::size_t kept = 0;
        if (at >= pieceAt_ && at < pieceEnd) {
            piece_.erase(piece_.begin(),
                         piece_.begin() + static_cast<std::ptrdiff_t>(at - pieceAt_));
            kept = piece_.size();
        } else {
            piece_.clear();
        }
        pieceAt_ = at;
        // What is kept is less than `length`, which the list holds from `at` on.
        const std::uint64_t readFrom = at + kept;
        const std::size_t wanted = static_cast<std::size_t>(
            std::min<std::uint64_t>(end - readFrom, std::max(kDirectoryPieceBytes, length) - kept));
        piece_.resize(kept + wanted);
        if (!Read(readFrom, piece_.data() + kept, wanted)) return nullptr;
        return piece_.data();
    }

    std::uint64_t size_;
    ArchiveBytes& bytes_;
    ArchiveVerdict verdict_;
    std::vector<std::uint8_t> tail_;
    std::uint64_t tailStart_ = 0;
    std::vector<std::uint8_t> piece_;
    std::uint64_t pieceAt_ = 0;
};

}  // namespace

ArchiveVerdict CheckArchive(std::uint64_t fileBytes, ArchiveBytes& bytes) {
    return Checker(fileBytes, bytes).Run();
}

}  // namespace kelvray
