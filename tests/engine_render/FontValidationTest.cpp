// Damaged fonts are refused before stb_truetype, which trusts every offset, reads them:
// each case damages one thing the text code follows in a shipped font.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "SourcePaths.h"
#include "engine/render/Font.h"
#include "engine/render/FontValidation.h"
#include "support/LogCapture.h"

namespace engine {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Loads a whole font from the source content folder. The helpers below index its bytes without
// bounds checks, so they need an intact directory to work on.
Bytes Read(const std::string& name) {
    std::ifstream in(std::filesystem::path(PW_SOURCE_CONTENT_DIR) / "Fonts" / name,
                     std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Read once and shared by the tests, so a test that damages the font copies it first.
const Bytes& DejaVu() {
    static const Bytes bytes = Read("DejaVuSans.ttf");
    return bytes;
}

const Bytes& Comfortaa() {
    static const Bytes bytes = Read("Comfortaa-Bold.ttf");
    return bytes;
}

std::uint32_t U16(const Bytes& b, std::size_t at) {
    return (std::uint32_t{b[at]} << 8) | b[at + 1];
}

std::uint32_t U32(const Bytes& b, std::size_t at) {
    return (U16(b, at) << 16) | U16(b, at + 2);
}

void Put16(Bytes& b, std::size_t at, std::uint32_t value) {
    b[at] = static_cast<std::uint8_t>(value >> 8);
    b[at + 1] = static_cast<std::uint8_t>(value);
}

void Put32(Bytes& b, std::size_t at, std::uint32_t value) {
    Put16(b, at, value >> 16);
    Put16(b, at + 2, value & 0xffff);
}

// The directory holds its table count at byte 4 and 16-byte records from byte 12, each with its
// tag at 0, offset at 8 and length at 12: the third record is at 44 and its offset at 52. An
// absent tag fails the test but returns 0, so the caller carries on from the start of the file.
std::size_t Table(const Bytes& b, const char* tag) {
    for (std::uint32_t i = 0; i < U16(b, 4); ++i) {
        const std::size_t record = 12 + 16 * i;
        if (std::equal(tag, tag + 4, b.begin() + static_cast<std::ptrdiff_t>(record))) {
            return U32(b, record + 8);
        }
    }
    ADD_FAILURE() << "no table " << tag;
    return 0;
}

// Where glyph g's outline starts in the file.
std::size_t Glyph(const Bytes& b, std::uint32_t g) {
    // The word at head + 50 tells how loca is stored: 1 means 32-bit byte offsets, otherwise
    // 16-bit halves of them, so a short entry of 100 stands for byte 200 of glyf. loca has one
    // entry more than there are glyphs, which lets callers pass g + 1 to find where glyph g ends.
    const bool longOffsets = U16(b, Table(b, "head") + 50) == 1;
    const std::size_t loca = Table(b, "loca");
    return Table(b, "glyf") + (longOffsets ? U32(b, loca + 4 * g) : 2 * U16(b, loca + 2 * g));
}

// The first glyph whose contour count passes the test.
std::uint32_t FindGlyph(const Bytes& b, const std::function<bool(std::int16_t)>& contours) {
    const std::uint32_t count = U16(b, Table(b, "maxp") + 4);
    for (std::uint32_t g = 1; g < count; ++g) {
        // Equal offsets mean a glyph without an outline, such as a space, and the bytes there
        // belong to a later glyph. Composite glyphs have a negative count, hence the cast: 0xffff
        // must compare as -1, not 65535.
        if (Glyph(b, g) != Glyph(b, g + 1) &&
            contours(static_cast<std::int16_t>(U16(b, Glyph(b, g))))) {
            return g;
        }
    }
    ADD_FAILURE() << "no such glyph";
    return 0;
}

// The Unicode subtable stb_truetype picks: the last Unicode record.
std::size_t UnicodeSubtable(const Bytes& b) {
    const std::size_t cmap = Table(b, "cmap");
    std::size_t chosen = 0;
    // Each 8-byte record has a platform, an encoding and an offset counted from the start of cmap.
    // The loop doesn't stop at a match, so a later one replaces an earlier one.
    for (std::uint32_t i = 0; i < U16(b, cmap + 2); ++i) {
        const std::size_t record = cmap + 4 + 8 * i;
        const std::uint32_t platform = U16(b, record);
        const std::uint32_t encoding = U16(b, record + 2);
        if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10))) {
            chosen = cmap + U32(b, record + 4);
        }
    }
    return chosen;
}

TEST(FontValidation, TheShippedFontsPass) {
    EXPECT_EQ(ValidateFont(DejaVu()), "");
    EXPECT_EQ(ValidateFont(Comfortaa()), "");
}

// The font is held as a function, so registering the cases reads no file. The fault need only be a
// part of the validator's message.
struct DamageCase {
    const char* name;
    const Bytes& (*font)();
    std::function<void(Bytes&)> damage;
    const char* fault;
};

class DamagedFont : public testing::TestWithParam<DamageCase> {};

TEST_P(DamagedFont, IsRefusedWithTheFault) {
    Bytes bytes = GetParam().font();
    GetParam().damage(bytes);
    const std::string fault = ValidateFont(bytes);
    EXPECT_NE(fault.find(GetParam().fault), std::string::npos) << "got: '" << fault << "'";
}

// In a format 4 subtable, bytes 6, 8, 10 and 12 hold twice the segment count, the search range,
// the entry selector and the range shift. The format 4 cases use Comfortaa because the subtable
// chosen there has that format. In format 12, the number of groups is at byte 12.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedFont,
    testing::Values(
        // What crashed the game: the cmap's subtable offsets changed.
        DamageCase{"CmapOffsetsOutsideTheTable", DejaVu,
                   [](Bytes& b) {
                       const std::size_t cmap = Table(b, "cmap");
                       for (std::uint32_t i = 0; i < U16(b, cmap + 2); ++i) {
                           Put32(b, cmap + 4 + 8 * i + 4, 0x7ffffff0);
                       }
                   },
                   "outside the table"},
        DamageCase{"Format4SearchOutsideItsArrays", Comfortaa,
                   [](Bytes& b) { Put16(b, UnicodeSubtable(b) + 12, 0xfffe); },
                   "looks up glyphs outside"},
        DamageCase{"Format4SearchThatSpins", Comfortaa,
                   [](Bytes& b) { Put16(b, UnicodeSubtable(b) + 10, 0xffff); },
                   "search longer than its segments"},
        DamageCase{"Format4RangeOffsetOutsideTheTable", Comfortaa,
                   [](Bytes& b) {
                       const std::size_t sub = UnicodeSubtable(b);
                       const std::uint32_t segments = U16(b, sub + 6) / 2;
                       // After the 14-byte header come the segment ends, 2 bytes of padding, the
                       // starts, the deltas and the range offsets, at 2 bytes a segment in each
                       // array. With 10 segments the range offsets begin at 16 + 60 = 76.
                       Put16(b, sub + 16 + 6 * segments, 0xfff0);  // the first range offset
                   },
                   "looks up glyphs outside"},
        DamageCase{"Format12GroupsPastTheTable", DejaVu,
                   [](Bytes& b) { Put32(b, UnicodeSubtable(b) + 12, 0x10000000); },
                   "runs past the table"},
        DamageCase{"UnsupportedCmapFormat", DejaVu,
                   [](Bytes& b) { Put16(b, UnicodeSubtable(b), 2); }, "not supported"},
        DamageCase{"LocaGoesBackwards", DejaVu,
                   [](Bytes& b) {
                       const std::size_t loca = Table(b, "loca");
                       const bool longOffsets = U16(b, Table(b, "head") + 50) == 1;
                       // Entry 40 falls to 0 while entry 39 keeps its offset, so glyph 39 would
                       // end before it begins.
                       longOffsets ? Put32(b, loca + 4 * 40, 0) : Put16(b, loca + 2 * 40, 0);
                   },
                   "loca goes backwards"},
        DamageCase{"LocaPastGlyf", DejaVu,
                   [](Bytes& b) {
                       const std::size_t loca = Table(b, "loca");
                       const std::uint32_t glyphs = U16(b, Table(b, "maxp") + 4);
                       const bool longOffsets = U16(b, Table(b, "head") + 50) == 1;
                       // This is the extra entry, where the last glyph ends, so the offsets still
                       // rise. In the short form 0xffff stands for byte 131070.
                       longOffsets ? Put32(b, loca + 4 * glyphs, 0x7fffffff)
                                   : Put16(b, loca + 2 * glyphs, 0xffff);
                   },
                   "past the end of glyf"},
        DamageCase{"NoHorizontalMetrics", DejaVu,
                   [](Bytes& b) { Put16(b, Table(b, "hhea") + 34, 0); }, "no horizontal metrics"},
        DamageCase{"MoreGlyphsThanMetrics", Comfortaa,
                   [](Bytes& b) { Put16(b, Table(b, "maxp") + 4, 0xffff); }, "too short"},
        DamageCase{"TinyEmSquare", DejaVu, [](Bytes& b) { Put16(b, Table(b, "head") + 18, 1); },
                   "em square"},
        DamageCase{"HugeAscender", Comfortaa,
                   [](Bytes& b) { Put16(b, Table(b, "hhea") + 4, 0x7fff); }, "line metrics"},
        DamageCase{"UnknownLocaFormat", DejaVu,
                   [](Bytes& b) { Put16(b, Table(b, "head") + 50, 7); }, "format 7"},
        DamageCase{"GlyphInstructionsPastItsData", DejaVu,
                   [](Bytes& b) {
                       const std::size_t g = Glyph(b, FindGlyph(b, [](auto c) { return c > 0; }));
                       const auto contours = U16(b, g);
                       // A simple outline has a 10-byte header, a 2-byte end point for each
                       // contour and then the instruction length: with 3 contours that is at byte
                       // 16.
                       Put16(b, g + 10 + 2 * contours, 0xffff);
                   },
                   "past its data"},
        DamageCase{"ContourEndsBackwards", DejaVu,
                   [](Bytes& b) {
                       const std::size_t g = Glyph(b, FindGlyph(b, [](auto c) { return c > 1; }));
                       // Two contours are needed: the first end point becomes 65520 and the
                       // second, left alone, is now below it.
                       Put16(b, g + 10, 0xfff0);
                   },
                   "go backwards"},
        DamageCase{"HugeGlyphBox", DejaVu,
                   [](Bytes& b) {
                       const std::size_t g = Glyph(b, FindGlyph(b, [](auto c) { return c > 0; }));
                       Put16(b, g + 2, 0x8000);
                       Put16(b, g + 6, 0x7fff);
                   },
                   "out of proportion"},
        DamageCase{"CompositeRefersToItself", DejaVu,
                   [](Bytes& b) {
                       const std::uint32_t glyph = FindGlyph(b, [](auto c) { return c < 0; });
                       // A composite's first part has its flags at byte 10 and its glyph index at
                       // byte 12. Naming the glyph itself makes a loop that following the parts
                       // would never leave.
                       Put16(b, Glyph(b, glyph) + 12, glyph);
                   },
                   "refer back"},
        DamageCase{"CompositePastTheLastGlyph", DejaVu,
                   [](Bytes& b) {
                       Put16(b, Glyph(b, FindGlyph(b, [](auto c) { return c < 0; })) + 12, 0xfffe);
                   },
                   "past the last"},
        // stb_truetype keeps placed points in 16 bits: converting one past them is undefined.
        DamageCase{"CompositePlacedOutOfRange", DejaVu,
                   [](Bytes& b) {
                       const std::uint32_t count = U16(b, Table(b, "maxp") + 4);
                       for (std::uint32_t g = 1; g < count; ++g) {
                           const std::size_t at = Glyph(b, g);
                           // Bit 0 of the flags says that the two arguments are 16-bit, bit 1 that
                           // they are x and y offsets rather than point numbers. Bytes 14 and 16
                           // are a distance only with both set. For an empty glyph this reads a
                           // neighbour's data, which the next condition discards.
                           const bool wordOffsets = (U16(b, at + 10) & 3) == 3;
                           if (Glyph(b, g + 1) != at && static_cast<std::int16_t>(U16(b, at)) < 0 &&
                               wordOffsets) {
                               // Moved by 32767, a point at x = 1 would land on 32768, one more
                               // than signed 16 bits hold.
                               Put16(b, at + 14, 0x7fff);
                               Put16(b, at + 16, 0x7fff);
                               return;
                           }
                       }
                       ADD_FAILURE() << "no composite placed by 16-bit offsets";
                   },
                   "placed out of range"},
        DamageCase{"GposLookupsOutsideTheTable", Comfortaa,
                   [](Bytes& b) { Put16(b, Table(b, "GPOS") + 8, 0xfffe); }, "GPOS"},
        DamageCase{"TableRunsPastTheFile", DejaVu, [](Bytes& b) { Put32(b, 12 + 12, 0x7fffffff); },
                   "runs past the end of the file"}),
    [](const auto& info) { return std::string(info.param.name); });

// stb_truetype's format 4 search run for each of the 65 536 code points, every read checked:
// true when one lands outside bytes [sub, end). The validator walks it faster, by ranges of
// code points; this is the plain walk it must agree with.
bool SearchReadsOutside(const Bytes& b, std::size_t sub, std::size_t end) {
    bool outside = false;
    // Positions count from sub, and both bytes must lie before end: with 100 bytes between them,
    // 98 may be read and 99 may not. An outside read gives 0 without touching memory, and its flag
    // stops the loops.
    const auto read = [&](std::uint64_t at) -> std::uint32_t {
        if (at + 2 > end - sub) {
            outside = true;
            return 0;
        }
        return U16(b, sub + static_cast<std::size_t>(at));
    };
    const std::uint32_t segments = U16(b, sub + 6) >> 1;
    for (std::uint32_t c = 0; c <= 0xffff && !outside; ++c) {
        std::uint32_t searchRange = U16(b, sub + 8) >> 1;
        std::uint32_t entrySelector = U16(b, sub + 10);
        const std::uint32_t rangeShift = U16(b, sub + 12) >> 1;
        std::uint64_t search = 14;
        if (c >= read(search + rangeShift * 2)) {
            search += rangeShift * 2;
        }
        // From here search points one entry before the candidates. Take ends 10, 20, 30, 40 and
        // 65535, with range 4, selector 2, shift 1, and c = 25. The test above passes 20 and moves
        // search to 16, and this line makes it 14. The loop compares 30 and stays, then 20 and
        // moves to 16. Adding 2 gives 18, segment 2, the first whose end is not below 25.
        search -= 2;
        for (; entrySelector > 0 && !outside; --entrySelector) {
            searchRange >>= 1;
            if (c > read(search + searchRange * 2)) {
                search += searchRange * 2;
            }
        }
        search += 2;
        const std::uint64_t item = ((search - 14) >> 1) & 0xffff;
        const std::uint32_t start = read(14 + segments * 2 + 2 + 2 * item);
        const std::uint32_t last = read(14 + 2 * item);
        if (c < start || c > last) {
            continue;
        }
        // A range offset counts from its own position: with offset 8, the fourth code point of a
        // segment reads its glyph 8 + 6 = 14 bytes further on. Offset 0 means the segment's delta
        // is read instead. Only where the read lands matters, so its value is dropped.
        const std::uint64_t rangeOffsetAt = 14 + segments * 6 + 2 + 2 * item;
        const std::uint32_t offset = read(rangeOffsetAt);
        read(offset != 0 ? offset + (c - start) * 2 + rangeOffsetAt
                         : 14 + segments * 4 + 2 + 2 * item);
    }
    return outside;
}

// Random headers and segments in Comfortaa's format 4 subtable, many of them near the edges
// of what the search reads: the validator refuses exactly those the plain walk reads outside.
TEST(FontValidation, Format4SearchIsCheckedForEveryCodePoint) {
    std::mt19937 random(20270103);
    const Bytes& original = Comfortaa();
    const std::size_t sub = UnicodeSubtable(original);
    ASSERT_EQ(U16(original, sub), 4u);
    std::size_t end = 0;
    for (std::uint32_t i = 0; i < U16(original, 4); ++i) {
        // The directory is walked again because the limit needs the table's length too. It is the
        // end of cmap, not of the subtable.
        const std::size_t record = 12 + 16 * i;
        if (std::equal(record + original.begin(), record + original.begin() + 4, "cmap")) {
            end = U32(original, record + 8) + U32(original, record + 12);
        }
    }
    ASSERT_GT(end, sub);
    const std::uint32_t segments = U16(original, sub + 6) / 2;
    EXPECT_FALSE(SearchReadsOutside(original, sub, end));
    int refused = 0;
    int passed = 0;
    for (int round = 0; round < 120; ++round) {
        Bytes bytes = original;
        const auto pick = [&](std::uint32_t below) { return random() % below; };
        switch (round % 4) {
            case 0:  // the search's own fields
                // With 10 segments the range and shift are drawn from 0 to 47, though the segment
                // ends take only 20 bytes, so the search can step into the arrays after them.
                Put16(bytes, sub + 8, pick(4 * segments + 8));
                Put16(bytes, sub + 10, pick(17));
                Put16(bytes, sub + 12, pick(4 * segments + 8));
                break;
            case 1:  // segment ends out of order
                for (int hit = 0; hit < 3; ++hit) {
                    Put16(bytes, sub + 14 + 2 * pick(segments), pick(0x10000));
                }
                break;
            case 2: {  // a range offset that reaches just past the subtable, or not
                const std::uint32_t item = pick(segments);
                const std::size_t at = sub + 16 + 6 * segments + 2 * item;
                const std::uint32_t first = U16(bytes, sub + 16 + 2 * segments + 2 * item);
                const std::uint32_t last = U16(bytes, sub + 14 + 2 * item);
                // The largest offset that keeps the segment's last code point inside the table.
                // With 100 bytes from at to end and a segment from 65 to 74, it is 100 - 18 - 2 =
                // 80. The draw below turns that into 78, 80 or 82, and at 82 the last read starts
                // at byte 100, just outside.
                const std::int64_t room = static_cast<std::int64_t>(end - at) -
                                          2 * static_cast<std::int64_t>(last - first) - 2;
                Put16(bytes, at,
                      static_cast<std::uint32_t>(std::clamp<std::int64_t>(
                          room + static_cast<std::int64_t>(pick(5)) - 2, 0, 0xffff)) &
                          ~1u);
                break;
            }
            default:  // segment starts and range offsets anywhere
                for (int hit = 0; hit < 2; ++hit) {
                    Put16(bytes, sub + 16 + 2 * segments + 2 * pick(segments), pick(0x10000));
                    Put16(bytes, sub + 16 + 6 * segments + 2 * pick(segments), pick(0x10000));
                }
                break;
        }
        const std::string fault = ValidateFont(bytes);
        // A cmap fault that isn't about the lookup came from another check, such as the one on the
        // search's length, and can't be compared with the walk.
        if (fault.find("cmap") != std::string::npos &&
            fault.find("looks up glyphs outside") == std::string::npos) {
            continue;  // refused before the search is walked
        }
        const bool outside = SearchReadsOutside(bytes, sub, end);
        EXPECT_EQ(fault.find("looks up glyphs outside") != std::string::npos, outside)
            << "round " << round << ": '" << fault << "'";
        (outside ? refused : passed) += 1;
    }
    // Agreement would prove little if nearly every round fell on one side, so both outcomes must
    // turn up often.
    EXPECT_GT(refused, 10);
    EXPECT_GT(passed, 10);
}

TEST(FontValidation, ADamagedFontIsALoggedErrorNamingTheFile) {
    Bytes bytes = DejaVu();
    const std::size_t cmap = Table(bytes, "cmap");
    for (std::uint32_t i = 0; i < U16(bytes, cmap + 2); ++i) {
        Put32(bytes, cmap + 4 + 8 * i + 4, 0x7ffffff0);
    }
    const std::filesystem::path path = test::OutputDir() / "damaged-cmap.ttf";
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before Load opens it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    testing_support::LogCapture log;
    EXPECT_EQ(Font::Load(path, 20), nullptr);
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find("damaged-cmap.ttf"), std::string::npos) << log.errors[0];
    EXPECT_NE(log.errors[0].find("not a usable font"), std::string::npos) << log.errors[0];
}

// Random damage to the tables the text reads: whatever passes the check draws without
// fault (the sanitizer build makes an overflow here a failure).
TEST(FontValidation, FontsThatPassDrawWhateverTheDamage) {
    std::mt19937 random(20270102);
    const Bytes& original = Comfortaa();
    const char* tags[] = {"cmap", "loca", "glyf", "hmtx", "hhea", "GPOS", "maxp", "head"};
    const std::filesystem::path path = test::OutputDir() / "random-damage.ttf";
    int passed = 0;
    for (int round = 0; round < 60; ++round) {
        Bytes bytes = original;
        const std::size_t table = Table(bytes, tags[round % std::size(tags)]);
        for (int hit = 0; hit < 4; ++hit) {
            // Short tables such as head take fewer than 512 bytes, so some hits land in whatever
            // follows them in the file.
            const std::size_t at = table + random() % 512;
            bytes[at] = static_cast<std::uint8_t>(random());
        }
        if (!ValidateFont(bytes).empty()) {
            continue;
        }
        ++passed;
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        testing_support::LogCapture log;
        if (const auto font = Font::Load(path, 24)) {
            // The text has letter pairs that fonts commonly kern, such as AV, and a line break, so
            // it needs more than outlines.
            const Image text = font->Rasterize("Piecewise AVAW 0123\nfin.");
            EXPECT_FALSE(text.Empty());
        }
    }
    EXPECT_GT(passed, 0) << "some damage leaves a usable font";
}

}  // namespace
}  // namespace engine
