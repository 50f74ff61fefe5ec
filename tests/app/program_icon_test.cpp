// The program icon as Windows reads it from the resources: every image that the icon lists is
// there, decodes at its own size (the 32-bit ones are PNG) and shows the drawing.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <type_traits>
#include <utility>
#include <vector>

#include "pixel_canvas.h"
#include "program_icon.h"

namespace kelvray {
namespace {

// One entry of an icon group resource (RT_GROUP_ICON), as the resource compiler writes it.
#pragma pack(push, 2)
struct GroupIconEntry {
    BYTE width;  // 0 stands for 256
    BYTE height;
    BYTE colourCount;
    BYTE reserved;
    WORD planes;
    WORD bitCount;
    DWORD bytes;
    WORD id;
};
struct GroupIconHeader {
    WORD reserved;
    WORD type;
    WORD count;
};
#pragma pack(pop)

struct IconDeleter {
    void operator()(HICON icon) const { DestroyIcon(icon); }
};
using IconHolder = std::unique_ptr<std::remove_pointer_t<HICON>, IconDeleter>;

struct ImageOf {
    int size;
    int bits;
    bool operator<(const ImageOf& other) const {
        return std::pair(size, bits) < std::pair(other.size, other.bits);
    }
};

struct ResourceBytes {
    const BYTE* data = nullptr;
    DWORD size = 0;
};

ResourceBytes FindResourceBytes(const char* name, const char* type) {
    HMODULE module = GetModuleHandleA(nullptr);
    HRSRC found = FindResourceA(module, name, type);
    if (found == nullptr) return {};
    HGLOBAL loaded = LoadResource(module, found);
    return {static_cast<const BYTE*>(LockResource(loaded)), SizeofResource(module, found)};
}

std::vector<GroupIconEntry> MainIconEntries() {
    const ResourceBytes group = FindResourceBytes(kProgramIconResource, RT_GROUP_ICON);
    if (group.data == nullptr) return {};
    const auto* header = reinterpret_cast<const GroupIconHeader*>(group.data);
    const auto* first = reinterpret_cast<const GroupIconEntry*>(header + 1);
    return std::vector<GroupIconEntry>(first, first + header->count);
}

// The share of the image's pixels that drawing the icon on white changes: the drawing fills
// most of its square but not all of it.
double InkedShare(HICON icon, int size) {
    test::PixelCanvas canvas(size, size);
    std::uint32_t* const pixels = canvas.Pixels();
    if (!pixels) return 0.0;
    std::fill_n(pixels, canvas.Count(), 0x00FFFFFFu);
    DrawIconEx(canvas.Dc(), 0, 0, icon, size, size, 0, nullptr, DI_NORMAL);
    GdiFlush();
    const int inked =
        static_cast<int>(std::count_if(pixels, pixels + canvas.Count(), [](auto pixel) {
            return (pixel & 0x00FFFFFFu) != 0x00FFFFFFu;
        }));
    return static_cast<double>(inked) / canvas.Count();
}

TEST(ProgramIcon, HoldsTheClassicNineAndTheScaledSizes) {
    std::set<ImageOf> listed;
    for (const GroupIconEntry& entry : MainIconEntries()) {
        const int size = entry.width == 0 ? 256 : entry.width;
        EXPECT_EQ(entry.height, entry.width);
        listed.insert({size, entry.bitCount});
    }
    const std::set<ImageOf> expected = {
        {16, 4}, {16, 8},  {16, 32}, {32, 4},  {32, 8},  {32, 32}, {48, 4},
        {48, 8}, {48, 32}, {20, 32}, {24, 32}, {40, 32}, {64, 32}, {256, 32},
    };
    EXPECT_EQ(listed.size(), expected.size());
    for (const ImageOf& image : expected) {
        EXPECT_EQ(listed.count(image), 1u) << image.size << " pixels, " << image.bits << " bits";
    }
}

// Each image decodes by itself at its own size and shows the drawing, not an empty square.
TEST(ProgramIcon, EveryImageDecodesAtItsSize) {
    const std::vector<GroupIconEntry> entries = MainIconEntries();
    ASSERT_FALSE(entries.empty());
    for (const GroupIconEntry& entry : entries) {
        const int size = entry.width == 0 ? 256 : entry.width;
        SCOPED_TRACE(testing::Message() << size << " pixels, " << entry.bitCount << " bits");
        const ResourceBytes image = FindResourceBytes(MAKEINTRESOURCEA(entry.id), RT_ICON);
        ASSERT_NE(image.data, nullptr);
        EXPECT_EQ(image.size, entry.bytes);
        IconHolder icon(CreateIconFromResourceEx(const_cast<BYTE*>(image.data), image.size, TRUE,
                                                 0x00030000, size, size, LR_DEFAULTCOLOR));
        ASSERT_NE(icon, nullptr);
        ICONINFO parts{};
        ASSERT_TRUE(GetIconInfo(icon.get(), &parts));
        BITMAP colour{};
        GetObjectA(parts.hbmColor ? parts.hbmColor : parts.hbmMask, sizeof colour, &colour);
        if (parts.hbmColor) DeleteObject(parts.hbmColor);
        DeleteObject(parts.hbmMask);
        EXPECT_EQ(colour.bmWidth, size);
        const double inked = InkedShare(icon.get(), size);
        EXPECT_GT(inked, 0.5);
        EXPECT_LT(inked, 0.9);
    }
}

}  // namespace
}  // namespace kelvray
