// ZIP archives made in a test: written as APPNOTE writes them (local headers and data, the list
// of files, the end records, ZIP64 where a value needs it or the test asks for it), held as the
// pieces of bytes that they hold at their offsets, with zeros between, so that an archive of
// gigabytes needs the memory of its headers alone. Read through ArchiveBytes, each read recorded.
#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "kelvray/archive_check.h"

namespace kelvray::test {

struct ZipEntry {
    std::string name;             // a folder's without its closing slash
    std::string data;             // its data as stored, in the image
    std::uint64_t dataBytes = 0;  // or a size of data left as zeros, for a large archive
    std::uint16_t method = 0;     // 0 stored, 8 deflated (the data is not looked at)
    bool folder = false;
};

struct ZipLayout {
    std::vector<ZipEntry> entries;
    std::string comment;
    bool zip64 = false;  // ZIP64 end records, every field of the end record all ones
};

class ZipImage final : public ArchiveBytes {
  public:
    struct Read {
        std::uint64_t offset;
        std::size_t length;
    };

    std::uint64_t Size() const { return size_; }

    // Bytes at `offset`; the file grows to hold them.
    void Put(std::uint64_t offset, const std::string& bytes) {
        if (bytes.empty()) return;
        pieces_[offset] = bytes;
        size_ = std::max(size_, offset + bytes.size());
    }
    // Bytes written over what stands at `offset`, inside one piece.
    void Overwrite(std::uint64_t offset, const std::string& bytes) {
        auto piece = pieces_.upper_bound(offset);
        if (piece == pieces_.begin()) throw std::logic_error("no piece to overwrite");
        --piece;
        if (offset + bytes.size() > piece->first + piece->second.size())
            throw std::logic_error("an overwrite beyond its piece");
        piece->second.replace(offset - piece->first, bytes.size(), bytes);
    }
    // The file cut after `bytes`.
    void Cut(std::uint64_t bytes) {
        for (auto piece = pieces_.begin(); piece != pieces_.end();) {
            if (piece->first >= bytes) {
                piece = pieces_.erase(piece);
                continue;
            }
            if (piece->first + piece->second.size() > bytes)
                piece->second.resize(bytes - piece->first);
            ++piece;
        }
        size_ = bytes;
    }
    // What a reader gets: the bytes, ERROR_HANDLE_EOF (38) past the end, or `failWith` from the
    // read at or after `failFrom` on.
    std::uint32_t ReadAt(std::uint64_t offset, void* into, std::size_t length) override {
        reads.push_back({offset, length});
        if (failWith != 0 && offset + length > failFrom) return failWith;
        if (offset > size_ || length > size_ - offset) return 38;
        auto* out = static_cast<char*>(into);
        std::fill(out, out + length, '\0');
        for (const auto& [at, bytes] : pieces_) {
            const std::uint64_t from = std::max(at, offset);
            const std::uint64_t to = std::min(at + bytes.size(), offset + length);
            if (from < to)
                std::copy_n(bytes.data() + (from - at), to - from, out + (from - offset));
        }
        return 0;
    }

    std::uint64_t BytesRead() const {
        std::uint64_t total = 0;
        for (const Read& read : reads) total += read.length;
        return total;
    }
    // Whether every read lay at or after `offset`.
    bool ReadOnlyFrom(std::uint64_t offset) const {
        return std::all_of(reads.begin(), reads.end(),
                           [offset](const Read& read) { return read.offset >= offset; });
    }

    std::vector<Read> reads;
    std::uint32_t failWith = 0;
    std::uint64_t failFrom = 0;

    // Where the writer put things.
    std::uint64_t directoryOffset = 0;
    std::uint64_t directoryBytes = 0;
    std::uint64_t zip64EndOffset = 0;  // 0 without ZIP64 end records
    std::uint64_t endOffset = 0;
    std::vector<std::uint64_t> centralHeaderOffsets;

  private:
    std::map<std::uint64_t, std::string> pieces_;
    std::uint64_t size_ = 0;
};

inline void Put16(std::string& out, std::uint64_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>(value >> 8 & 0xFF));
}
inline void Put32(std::string& out, std::uint64_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16 & 0xFFFF);
}
inline void Put64(std::string& out, std::uint64_t value) {
    Put32(out, value & 0xFFFFFFFF);
    Put32(out, value >> 32);
}
inline std::string Bytes16(std::uint64_t value) {
    std::string out;
    Put16(out, value);
    return out;
}
inline std::string Bytes32(std::uint64_t value) {
    std::string out;
    Put32(out, value);
    return out;
}

// The archive that `layout` describes, as 7-Zip lays one out: each entry's local header and
// data in turn, then the list of files, then the end records.
inline ZipImage MakeZip(const ZipLayout& layout) {
    constexpr std::uint64_t kAll32 = 0xFFFFFFFF;
    constexpr std::uint64_t kAll16 = 0xFFFF;
    ZipImage image;
    std::uint64_t at = 0;
    std::string directory;
    for (const ZipEntry& entry : layout.entries) {
        const std::string name = entry.folder ? entry.name + "/" : entry.name;
        const std::uint64_t dataBytes = entry.data.empty() ? entry.dataBytes : entry.data.size();
        const bool bigData = dataBytes >= kAll32;
        std::string local;
        Put32(local, 0x04034B50);
        Put16(local, bigData ? 45 : 20);
        Put16(local, 0);
        Put16(local, entry.method);
        Put32(local, 0x5A210000);  // a time and a date
        Put32(local, 0);           // the CRC, never looked at
        Put32(local, bigData ? kAll32 : dataBytes);
        Put32(local, bigData ? kAll32 : dataBytes);
        Put16(local, name.size());
        Put16(local, 0);
        local += name;
        const std::uint64_t localAt = at;
        image.Put(at, local + entry.data);
        at += local.size() + dataBytes;

        const bool bigOffset = localAt >= kAll32;
        std::string extra;
        if (bigData || bigOffset) {
            std::string fields;
            if (bigData) Put64(fields, dataBytes), Put64(fields, dataBytes);
            if (bigOffset) Put64(fields, localAt);
            Put16(extra, 0x0001);
            Put16(extra, fields.size());
            extra += fields;
        }
        image.centralHeaderOffsets.push_back(directory.size());
        Put32(directory, 0x02014B50);
        Put16(directory, 0x003F);  // made by version 6.3 on Windows' FAT/NTFS (host 0)
        Put16(directory, bigData || bigOffset ? 45 : 20);
        Put16(directory, 0);
        Put16(directory, entry.method);
        Put32(directory, 0x5A210000);
        Put32(directory, 0);
        Put32(directory, bigData ? kAll32 : dataBytes);
        Put32(directory, bigData ? kAll32 : dataBytes);
        Put16(directory, name.size());
        Put16(directory, extra.size());
        Put16(directory, 0);
        Put16(directory, 0);
        Put16(directory, 0);
        Put32(directory, entry.folder ? 0x10 : 0x20);
        Put32(directory, bigOffset ? kAll32 : localAt);
        directory += name + extra;
    }
    const std::uint64_t directoryOffset = at;
    for (std::uint64_t& offset : image.centralHeaderOffsets) offset += directoryOffset;
    const std::uint64_t count = layout.entries.size();
    const bool zip64 =
        layout.zip64 || count >= kAll16 || directoryOffset >= kAll32 || directory.size() >= kAll32;
    std::string records = directory;
    if (zip64) {
        Put32(records, 0x06064B50);
        Put64(records, 44);
        Put16(records, 45);
        Put16(records, 45);
        Put32(records, 0);
        Put32(records, 0);
        Put64(records, count);
        Put64(records, count);
        Put64(records, directory.size());
        Put64(records, directoryOffset);
        Put32(records, 0x07064B50);
        Put32(records, 0);
        Put64(records, directoryOffset + directory.size());
        Put32(records, 1);
    }
    const auto field = [&](std::uint64_t value, std::uint64_t all) {
        return layout.zip64 || value >= all ? all : value;
    };
    Put32(records, 0x06054B50);
    Put16(records, layout.zip64 ? kAll16 : 0);
    Put16(records, layout.zip64 ? kAll16 : 0);
    Put16(records, field(count, kAll16));
    Put16(records, field(count, kAll16));
    Put32(records, field(directory.size(), kAll32));
    Put32(records, field(directoryOffset, kAll32));
    Put16(records, layout.comment.size());
    records += layout.comment;
    image.Put(directoryOffset, records);
    image.directoryOffset = directoryOffset;
    image.directoryBytes = directory.size();
    image.zip64EndOffset = zip64 ? directoryOffset + directory.size() : 0;
    image.endOffset = directoryOffset + directory.size() + (zip64 ? 76 : 0);
    return image;
}

}  // namespace kelvray::test
