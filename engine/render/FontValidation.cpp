/*
 * Walks a font's bytes along the paths stb_truetype will take and names the first thing that would
 * send a read outside its table or make text gigantic or slow to draw. ValidateFont runs the
 * checks in order and stops at the first Fault: the directory is found, the file is cut into
 * Spans, the headers supply the glyph count and em square, and then cmap, kern, GPOS and the
 * glyphs are checked against them. The order matters, since later checks rely on sizes that
 * earlier ones have established. Span's readers do no bounds checks, so a Has must have covered
 * the bytes first. Nothing is copied or repaired; the outcome is a text, empty when no fault was
 * found.
 */
#include "engine/render/FontValidation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {
namespace {

// Latin glyphs stay within a few em; far beyond that a glyph or advance only makes
// gigantic bitmaps.
constexpr std::int64_t MAX_EMS = 16;
// Real composite glyphs nest two or three deep.
constexpr int MAX_COMPONENT_DEPTH = 8;
// Points of one glyph with its components: Latin glyphs have a few hundred.
constexpr std::int64_t MAX_GLYPH_POINTS = 1 << 16;
// What stb_truetype walks through again for every glyph or kerning pair it looks up: beyond
// these a font is only slow to draw (real fonts stay far below), and checking it would be too.
constexpr std::int64_t MAX_FONT_POINTS = 1 << 22;
// Counts GPOS subtables, format 2 coverage ranges and pair sets together, not the single pairs
// inside a set.
constexpr std::int64_t MAX_KERNING_RECORDS = 1 << 20;

// A byte range of the file with reads that fail instead of running past its end.
struct Span {
    // Null marks a table the font lacks. With size 0, Has then refuses a read of one byte or more.
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;

    // The subtraction form cannot wrap, as at + count could for huge offsets. With size 100, four
    // bytes at 96 fit (4 <= 4), but at 97 they do not (4 <= 3 is false). An empty range exactly at
    // the end passes.
    bool Has(std::uint64_t at, std::uint64_t count) const {
        return at <= size && count <= size - at;
    }
    // Font files are big-endian: bytes 01 02 give 258. The caller must have asked Has for both
    // bytes.
    std::uint16_t U16(std::size_t at) const {
        return static_cast<std::uint16_t>((data[at] << 8) | data[at + 1]);
    }
    // Reinterprets the same 16 bits as signed, so 0xFFFE reads as -2.
    std::int16_t S16(std::size_t at) const { return static_cast<std::int16_t>(U16(at)); }
    // The high bytes are widened to unsigned before shifting; a plain int would have the top byte
    // shifted into its sign bit.
    std::uint32_t U32(std::size_t at) const {
        return (std::uint32_t{data[at]} << 24) | (std::uint32_t{data[at + 1]} << 16) |
               (std::uint32_t{data[at + 2]} << 8) | data[at + 3];
    }
    // Precondition: at <= size, otherwise the unsigned subtraction wraps to a huge size and Has
    // would accept anything.
    Span Sub(std::size_t at) const { return {data + at, size - at}; }
    // Trusts count as well, so the range must already have passed Has.
    Span Sub(std::size_t at, std::size_t count) const { return {data + at, count}; }
};

using Fault = std::optional<std::string>;

// Filled in two steps: FindTables sets the spans, then CheckHeaders the two numbers. The spans
// point into the caller's bytes, which must outlive this.
struct Tables {
    Span cmap, head, hhea, hmtx, maxp, loca, glyf, kern, gpos, os2;
    int numGlyphs = 0;
    int unitsPerEm = 0;
};

// Needs four readable bytes. Anything outside printable ASCII becomes '?', so a damaged tag cannot
// put control characters into the logged message.
std::string Tag(const std::uint8_t* p) {
    std::string tag;
    for (int i = 0; i < 4; ++i) {
        tag += p[i] >= 0x20 && p[i] < 0x7f ? static_cast<char>(p[i]) : '?';
    }
    return tag;
}

// stb_truetype's choice: index 0 of a collection, or the font at the start.
Fault FontStart(Span file, std::size_t& start) {
    // Twelve bytes cover the fields read next, whichever kind of file this is: the signature and,
    // in a collection, the version and font count.
    if (!file.Has(0, 12)) {
        return "too short to be a font";
    }
    if (std::memcmp(file.data, "ttcf", 4) == 0) {
        const std::uint32_t version = file.U32(4);
        // The font count is compared as a signed number, so both 0 and values from 2^31 up are
        // refused. Sixteen bytes are required because the first font's offset sits at 12.
        if ((version != 0x00010000 && version != 0x00020000) || !file.Has(0, 16) ||
            static_cast<std::int32_t>(file.U32(8)) <= 0) {
            return "its collection header is damaged";
        }
        // Taken from the file unchecked; the Has(start, 12) below is what bounds it.
        start = file.U32(12);
    } else {
        start = 0;
    }
    if (!file.Has(start, 12)) {
        return "its table directory lies outside the file";
    }
    const std::uint32_t version = file.U32(start);
    // Tested ahead of the version so that such a font gets its own message instead of the general
    // refusal below.
    if (std::memcmp(file.data + start, "OTTO", 4) == 0) {
        return "it has PostScript (CFF) outlines; only TrueType outlines are supported";
    }
    if (version != 0x00010000 && std::memcmp(file.data + start, "true", 4) != 0) {
        return "it is not a TrueType font";
    }
    return std::nullopt;
}

Fault FindTables(Span file, std::size_t start, Tables& t) {
    // This read lies within the 12 bytes FontStart has checked at start. Each directory record
    // takes 16 bytes after them, so 10 tables need 172 bytes from start.
    const std::uint16_t count = file.U16(start + 4);
    if (!file.Has(start + 12, 16ull * count)) {
        return "its table directory is truncated";
    }
    struct Wanted {
        const char* tag;
        Span* table;
    };
    const Wanted wanted[] = {{"cmap", &t.cmap}, {"head", &t.head}, {"hhea", &t.hhea},
                             {"hmtx", &t.hmtx}, {"maxp", &t.maxp}, {"loca", &t.loca},
                             {"glyf", &t.glyf}, {"kern", &t.kern}, {"GPOS", &t.gpos},
                             {"OS/2", &t.os2}};
    std::vector<bool> found(std::size(wanted), false);
    for (std::uint16_t i = 0; i < count; ++i) {
        const std::size_t record = start + 12 + 16u * i;
        const std::uint32_t offset = file.U32(record + 8);
        const std::uint32_t length = file.U32(record + 12);
        // Applies to each record reached, including tags that are not wanted, so one record out of
        // range refuses the whole font.
        if (!file.Has(offset, length)) {
            return "table " + Tag(file.data + record) + " runs past the end of the file";
        }
        for (std::size_t w = 0; w < std::size(wanted); ++w) {
            // The first record of a tag counts, and offset 0 reads as missing, as for stb.
            if (!found[w] && std::memcmp(file.data + record, wanted[w].tag, 4) == 0) {
                // Set even when the offset is 0, so a later record with the same tag cannot supply
                // the table after all.
                found[w] = true;
                if (offset != 0) {
                    *wanted[w].table = file.Sub(offset, length);
                }
            }
        }
    }
    for (const Wanted& w : wanted) {
        // These three may stay null; CheckHeaders, CheckKern and CheckGpos test data before
        // reading them. The others can be read without a null test once this loop has passed.
        const bool optional = std::strcmp(w.tag, "kern") == 0 || std::strcmp(w.tag, "GPOS") == 0 ||
                              std::strcmp(w.tag, "OS/2") == 0;
        if (!optional && !w.table->data) {
            return std::string("the table ") + w.tag + " is missing";
        }
    }
    return std::nullopt;
}

Fault CheckHeaders(Tables& t) {
    // These lengths cover the fixed offsets read from the three tables here and later, such as
    // head at 50, hhea at 34 and maxp at 4, so those reads need no further Has.
    if (!t.head.Has(0, 54) || !t.hhea.Has(0, 36) || !t.maxp.Has(0, 6)) {
        return std::string(!t.head.Has(0, 54)   ? "head"
                           : !t.hhea.Has(0, 36) ? "hhea"
                                                : "maxp") +
               " is too short";
    }
    if (t.os2.data && !t.os2.Has(0, 78)) {
        return std::string("OS/2 is too short");
    }
    t.unitsPerEm = t.head.U16(18);
    // The proportion limits here and in GlyphChecker are multiples of this value, so it has to be
    // sane before they mean anything.
    if (t.unitsPerEm < 16 || t.unitsPerEm > 16384) {
        return "its em square of " + std::to_string(t.unitsPerEm) + " units is out of range";
    }
    if (t.head.U16(50) > 1) {
        return "its glyph index format " + std::to_string(t.head.U16(50)) + " is unknown";
    }
    // Line metrics size every text picture: out of proportion they make gigantic ones.
    const std::int64_t limit = MAX_EMS * t.unitsPerEm;
    // Ascender, descender and line gap sit at 4, 6 and 8 in hhea and at 68, 70 and 72 in OS/2.
    // Both sets are checked because Face::Read falls back to OS/2 when the hhea ascender and
    // descender are 0. An em of 1000 units allows 16000; from 2048 units on the limit is at least
    // 32768, which no 16-bit metric exceeds.
    for (const std::size_t at : {4, 6, 8}) {
        if (std::abs(t.hhea.S16(at)) > limit ||
            (t.os2.data && std::abs(t.os2.S16(64 + at)) > limit)) {
            return std::string("its line metrics are out of proportion to the em square");
        }
    }
    t.numGlyphs = t.maxp.U16(4);
    if (t.numGlyphs == 0) {
        return std::string("it has no glyphs");
    }
    // Zero must be refused: glyphs past the long metrics take the advance of the last long one,
    // and with none that would be read from in front of the table.
    const int longMetrics = t.hhea.U16(34);
    if (longMetrics == 0) {
        return std::string("hhea declares no horizontal metrics");
    }
    // A long metric takes 4 bytes (advance and bearing), each remaining glyph 2 (bearing only).
    // With 100 glyphs and 80 long metrics, hmtx needs 4 * 80 + 2 * 20 = 360 bytes. The min and max
    // cover a font that declares more long metrics than glyphs.
    const std::uint64_t longs = static_cast<std::uint64_t>(std::min(longMetrics, t.numGlyphs));
    const std::uint64_t shorts = static_cast<std::uint64_t>(std::max(0, t.numGlyphs - longMetrics));
    if (!t.hmtx.Has(0, 4 * longs + 2 * shorts)) {
        return "hmtx is too short for " + std::to_string(t.numGlyphs) + " glyphs";
    }
    // Only the long metrics hold an advance; later glyphs reuse the last one, so this loop covers
    // them too when there are any.
    for (std::uint64_t g = 0; g < longs; ++g) {
        if (std::abs(t.hmtx.S16(4 * g)) > MAX_EMS * t.unitsPerEm) {
            return "glyph " + std::to_string(g) + " advances out of proportion";
        }
    }
    return std::nullopt;
}

// stb_truetype's binary search in a format 4 subtable, exactly as it runs, for every code
// point it can be asked about: each read must stay inside the subtable. The code points that
// take the same path through the search form a range, so the walk takes each path once for
// its whole range rather than once for each of the 65 536 code points.
struct Format4Search {
    // Byte position of the end code array in the subtable. The start codes, deltas and range
    // offsets follow it, with 2 unused bytes after the end codes.
    static constexpr std::uint32_t END_COUNT = 14;

    // Keeps a reference, so the Span must outlive the search. CheckCmap must already have checked
    // the 14-byte header and a non-zero segment count.
    Format4Search(const Span& sub, std::uint16_t segments) : sub(sub), segments(segments) {}

    void All() {
        // The file stores this and rangeShift as byte counts, twice the number of segments;
        // halving gives segments, and the * 2u at each use turns them back into bytes.
        const std::uint16_t searchRange = sub.U16(8) >> 1;
        const std::uint16_t entrySelector = sub.U16(10);
        const std::uint16_t rangeShift = sub.U16(12) >> 1;
        const std::uint16_t split = Read(END_COUNT + rangeShift * 2u);
        // Below the split the search starts at the first segment, from it on rangeShift later.
        if (split > 0) {
            // The search position runs 2 bytes below the entry it stands for; Step adds them back
            // when it hands over to Segment.
            Step(0, split - 1u, END_COUNT - 2, searchRange, entrySelector);
        }
        // Runs even when split is 0. Together the two calls cover 0 to 0xffff with no gap or
        // overlap.
        Step(split, 0xffff, END_COUNT + rangeShift * 2u - 2, searchRange, entrySelector);
    }

    // Once set it stays set. Step then returns at once and the remaining ranges go unwalked, since
    // one bad read is enough to refuse the font.
    bool outside = false;

  private:
    // A failed read yields 0 so the arithmetic can go on. The 0 means nothing by itself; the
    // verdict is in outside.
    std::uint16_t Read(std::uint64_t at) {
        if (!sub.Has(at, 2)) {
            outside = true;
            return 0;
        }
        return sub.U16(static_cast<std::size_t>(at));
    }

    // Code points first..last at this point of the search.
    void Step(std::uint32_t first, std::uint32_t last, std::uint64_t search,
              std::uint16_t searchRange, std::uint16_t entrySelector) {
        if (outside) {
            return;
        }
        // Each call below passes entrySelector - 1, so this ends the recursion. CheckCmap refuses
        // selectors above 16, which bounds its depth.
        if (entrySelector == 0) {
            Segment(first, last, search + 2);
            return;
        }
        searchRange >>= 1;
        const std::uint16_t end = Read(search + searchRange * 2u);
        // Splits the range at the end code just read. For 100 to 500 and an end of 300, 100 to 300
        // stay at this position while 301 to 500 move on by searchRange segments. The parts are
        // disjoint and never empty, so the number of paths cannot exceed the number of code
        // points.
        if (first <= end) {
            Step(first, std::min<std::uint32_t>(last, end), search, searchRange, entrySelector - 1);
        }
        if (last > end) {
            Step(std::max<std::uint32_t>(first, end + 1u), last, search + searchRange * 2u,
                 searchRange, entrySelector - 1);
        }
    }

    // Code points first..last ended the search here.
    void Segment(std::uint32_t first, std::uint32_t last, std::uint64_t search) {
        // Turns the byte position back into a segment index, cut to 16 bits. It may lie past the
        // last segment when the header's search values are odd, which is why the reads below go
        // through Read.
        const auto item = static_cast<std::uint16_t>((search - END_COUNT) >> 1);
        // The start codes follow the end codes and the 2 unused bytes: with 3 segments, 14 + 6 + 2
        // = 22.
        const std::uint16_t start = Read(14 + segments * 2u + 2 + 2u * item);
        const std::uint16_t end = Read(END_COUNT + 2u * item);
        // Only code points between the segment's start and end lead to further reads, so the range
        // is narrowed to them. If nothing is left, this path is done.
        first = std::max<std::uint32_t>(first, start);
        last = std::min<std::uint32_t>(last, end);
        if (outside || first > last) {
            return;
        }
        // The range offsets are the fourth array: with 3 segments they begin at 14 + 18 + 2 = 34.
        // The position is kept because a glyph's place is counted from the offset field itself,
        // not from the subtable.
        const std::uint64_t rangeOffsetAt = 14 + segments * 6u + 2 + 2u * item;
        const std::uint16_t offset = Read(rangeOffsetAt);
        // Without a range offset the glyph is computed from the segment's delta, so that is the
        // only other value read.
        if (offset == 0) {
            Read(14 + segments * 4u + 2 + 2u * item);
            return;
        }
        // The glyph reads of the range are consecutive: its two ends bound them all.
        Read(offset + (first - start) * 2u + rangeOffsetAt);
        // For a segment starting at 65, an offset of 8 stored at 34 and code points 65 to 90, the
        // two reads fall at 42 and 92.
        Read(offset + (last - start) * 2u + rangeOffsetAt);
    }

    const Span& sub;
    std::uint16_t segments;
};

// The subtable stb_truetype picks: the last Unicode one it understands.
Fault CheckCmap(const Tables& t) {
    const Span& cmap = t.cmap;
    if (!cmap.Has(0, 4)) {
        return std::string("cmap is too short");
    }
    const std::uint16_t count = cmap.U16(2);
    if (!cmap.Has(4, 8ull * count)) {
        return std::string("cmap's encoding records run past the table");
    }
    std::optional<std::uint32_t> chosen;
    for (std::uint16_t i = 0; i < count; ++i) {
        const std::size_t record = 4 + 8u * i;
        const std::uint16_t platform = cmap.U16(record);
        const std::uint16_t encoding = cmap.U16(record + 2);
        // Platform 3 is Windows, with encodings 1 and 10 for Unicode; platform 0 is Unicode
        // whatever its encoding. A later match overwrites an earlier one.
        if ((platform == 3 && (encoding == 1 || encoding == 10)) || platform == 0) {
            chosen = cmap.U32(record + 4);
        }
    }
    if (!chosen) {
        return std::string("cmap has no Unicode mapping");
    }
    // Offset 0 would point at cmap's own header, so it counts as no subtable.
    if (*chosen == 0 || !cmap.Has(*chosen, 2)) {
        return std::string("cmap's Unicode subtable lies outside the table");
    }
    // Reaches to the end of cmap, not to the length the subtable declares, so the checks below
    // measure against the table.
    const Span sub = cmap.Sub(*chosen);
    const std::uint16_t format = sub.U16(0);
    const std::string name = "cmap subtable (format " + std::to_string(format) + ")";
    switch (format) {
        case 0:
            // Byte 2 holds the subtable's declared length, which limits the lookup, so that many
            // bytes must be there.
            if (!sub.Has(0, 6) || !sub.Has(0, sub.U16(2))) {
                return name + " runs past the table";
            }
            return std::nullopt;
        case 6:
            // The glyph numbers start at byte 10, two bytes each, and their count is at byte 8.
            if (!sub.Has(0, 10) || !sub.Has(10, 2ull * sub.U16(8))) {
                return name + " runs past the table";
            }
            return std::nullopt;
        case 12:
        case 13:
            // Groups of 12 bytes start at 16. The count is 32 bits wide, so the product is taken
            // in 64 bits; in 32 it could wrap to a small size and pass.
            if (!sub.Has(0, 16) || !sub.Has(16, 12ull * sub.U32(12))) {
                return name + " runs past the table";
            }
            return std::nullopt;
        case 4:
            break;
        default:
            return name + " is not supported";
    }
    if (!sub.Has(0, 14)) {
        return name + " runs past the table";
    }
    // The field holds twice the number of segments.
    const std::uint16_t segments = sub.U16(6) >> 1;
    // Four arrays of 2 bytes per segment plus the 2 unused bytes: 3 segments need 26 bytes after
    // the header, 40 in all.
    if (segments == 0 || !sub.Has(14, 8ull * segments + 2)) {
        return name + " runs past the table";
    }
    // Each step of the search halves a 16-bit range: more than 16 steps only spin, once
    // for every character looked up.
    if (sub.U16(10) > 16) {
        return name + " has a search longer than its segments";
    }
    Format4Search search(sub, segments);
    search.All();
    if (search.outside) {
        return name + " looks up glyphs outside the table";
    }
    return std::nullopt;
}

Fault CheckKern(const Tables& t) {
    if (!t.kern.data || t.gpos.data) {
        return std::nullopt;  // stb_truetype kerns from GPOS when a font has both
    }
    const Span& kern = t.kern;
    if (!kern.Has(0, 10)) {
        return std::string("kern is too short");
    }
    // Only the first subtable matters, and only when its coverage field is 1 (horizontal pairs,
    // format 0). Its 6-byte pairs start at 18, with their count at 10. Anything else is left
    // unread and so passes.
    if (kern.U16(2) >= 1 && kern.U16(8) == 1 &&
        (!kern.Has(0, 18) || !kern.Has(18, 6ull * kern.U16(10)))) {
        return std::string("kern's pairs run past the table");
    }
    return std::nullopt;
}

// Largest coverage index a glyph can get from the table; nullopt when it runs outside.
std::optional<std::int64_t> CoverageMax(const Span& gpos, std::uint64_t at, std::int64_t& work) {
    // With just the format readable, an unknown one covers no glyph (-1), while formats 1 and 2
    // would go on to read the missing count.
    if (!gpos.Has(at, 4)) {
        return gpos.Has(at, 2) && gpos.U16(at) != 1 && gpos.U16(at) != 2
                   ? std::optional<std::int64_t>(-1)
                   : std::nullopt;
    }
    const std::uint16_t format = gpos.U16(at);
    const std::uint16_t count = gpos.U16(at + 2);
    // A plain list of glyphs: the position in it is the coverage index, so the largest is count -
    // 1, and an empty list gives -1, the same as no coverage.
    if (format == 1) {
        return gpos.Has(at + 4, 2ull * count) ? std::optional<std::int64_t>(count - 1)
                                              : std::nullopt;
    }
    if (format != 2) {
        return -1;  // not read further: no glyph is covered
    }
    if (!gpos.Has(at + 4, 6ull * count)) {
        return std::nullopt;
    }
    // Added to the caller's tally because the loop below visits each range, and many subtables may
    // share one large coverage table.
    work += count;
    std::int64_t most = -1;
    for (std::uint16_t i = 0; i < count; ++i) {
        const std::size_t range = at + 4 + 6u * i;
        const std::int64_t first = gpos.U16(range);
        const std::int64_t last = gpos.U16(range + 2);
        if (first <= last) {
            // Indexes rise along a range, so its last glyph has the largest: glyphs 10 to 14
            // starting at index 3 reach 3 + 14 - 10 = 7. Ranges that run backwards hold no glyph
            // and are skipped.
            most = std::max(most, gpos.U16(range + 4) + last - first);
        }
    }
    return most;
}

// Format 1 is one 2-byte class per glyph from byte 6, counted at 4; format 2 is 6-byte ranges from
// byte 4, counted at 2.
bool ClassDefFits(const Span& gpos, std::uint64_t at) {
    if (!gpos.Has(at, 2)) {
        return false;
    }
    const std::uint16_t format = gpos.U16(at);
    if (format == 1) {
        return gpos.Has(at, 6) && gpos.Has(at + 6, 2ull * gpos.U16(at + 4));
    }
    if (format == 2) {
        return gpos.Has(at, 4) && gpos.Has(at + 4, 6ull * gpos.U16(at + 2));
    }
    return true;  // unknown formats are not read further
}

// Pair adjustments, the only part of GPOS stb_truetype reads.
Fault CheckGpos(const Tables& t) {
    const Span& gpos = t.gpos;
    if (!gpos.data) {
        return std::nullopt;
    }
    const std::string damaged = "GPOS kerning runs past the table";
    if (!gpos.Has(0, 4)) {
        return damaged;
    }
    if (gpos.U16(0) != 1 || gpos.U16(2) != 0) {
        return std::nullopt;  // another version: not read
    }
    if (!gpos.Has(0, 10)) {
        return damaged;
    }
    // Offset of the lookup list. Offsets inside GPOS count from the structure that holds them, so
    // the code adds them up step by step in 64 bits: list, lookup, subtable, then coverage or pair
    // set.
    const std::uint64_t list = gpos.U16(8);
    if (!gpos.Has(list, 2) || !gpos.Has(list + 2, 2ull * gpos.U16(list))) {
        return damaged;
    }
    std::int64_t work = 0;
    for (std::uint16_t i = 0; i < gpos.U16(list); ++i) {
        const std::uint64_t lookup = list + gpos.U16(list + 2 + 2u * i);
        if (!gpos.Has(lookup, 6)) {
            return damaged;
        }
        const std::uint16_t subtables = gpos.U16(lookup + 4);
        // Type 2 is pair adjustment. Other lookups are skipped before their subtable offsets are
        // checked, as nothing reads those.
        if (gpos.U16(lookup) != 2) {
            continue;
        }
        if (!gpos.Has(lookup + 6, 2ull * subtables)) {
            return damaged;
        }
        for (std::uint16_t s = 0; s < subtables; ++s) {
            const std::uint64_t table = lookup + gpos.U16(lookup + 6 + 2u * s);
            if (!gpos.Has(table, 4)) {
                return damaged;
            }
            // Offsets may repeat, so a small table can name the same lookup and subtable again and
            // again, up to 65535 * 65535 visits. The budget spans the whole table and ends that
            // early.
            if (++work > MAX_KERNING_RECORDS) {
                return std::string("GPOS kerning is far larger than any font's");
            }
            const std::optional<std::int64_t> covered =
                CoverageMax(gpos, table + gpos.U16(table + 2), work);
            if (!covered) {
                return damaged;
            }
            // Kerning starts from a covered glyph; with none, the rest of the subtable is not read
            // and need not fit.
            if (*covered < 0) {
                continue;
            }
            const std::uint16_t format = gpos.U16(table);
            if (format != 1 && format != 2) {
                continue;
            }
            if (!gpos.Has(table, 8)) {
                return damaged;
            }
            if (gpos.U16(table + 4) != 4 || gpos.U16(table + 6) != 0) {
                continue;  // value formats stb_truetype does not read
            }
            if (format == 1) {
                if (!gpos.Has(table, 10)) {
                    return damaged;
                }
                // stb_truetype reads the pair set of a covered glyph before it checks
                // the count: every covered glyph needs one.
                const std::uint16_t sets = gpos.U16(table + 8);
                // Coverage indexes count from 0, so the largest has to be below the number of
                // sets: index 7 needs at least 8.
                if (*covered >= sets || !gpos.Has(table + 10, 2ull * sets)) {
                    return damaged;
                }
                work += sets;
                if (work > MAX_KERNING_RECORDS) {
                    return std::string("GPOS kerning is far larger than any font's");
                }
                for (std::uint16_t p = 0; p < sets; ++p) {
                    const std::uint64_t pairs = table + gpos.U16(table + 10 + 2u * p);
                    // A pair takes 4 bytes, the second glyph and one advance, because the value
                    // formats were found to be 4 and 0 above.
                    if (!gpos.Has(pairs, 2) || !gpos.Has(pairs + 2, 4ull * gpos.U16(pairs))) {
                        return damaged;
                    }
                }
            } else {
                // Besides the two class tables there is a matrix of one 2-byte advance per pair of
                // classes from byte 16: 10 by 20 classes take 400 bytes. The 2ull keeps the
                // product of two 16-bit counts from overflowing.
                if (!gpos.Has(table, 16) || !ClassDefFits(gpos, table + gpos.U16(table + 8)) ||
                    !ClassDefFits(gpos, table + gpos.U16(table + 10)) ||
                    !gpos.Has(table + 16, 2ull * gpos.U16(table + 12) * gpos.U16(table + 14))) {
                    return damaged;
                }
            }
        }
    }
    return std::nullopt;
}

// Checks outlines with one State per glyph, so a component shared by many glyphs is parsed once.
// CheckLoca must succeed before CheckAll, which depends on the offsets it stores. The Tables are
// held by reference and must outlive the checker.
class GlyphChecker {
  public:
    explicit GlyphChecker(const Tables& t) : t(t), state(static_cast<std::size_t>(t.numGlyphs)) {}

    Fault CheckLoca() {
        const bool longOffsets = t.head.U16(50) == 1;
        // One entry more than there are glyphs: glyph g lies between entries g and g + 1, so the
        // last needs an end too.
        const std::uint64_t entries = static_cast<std::uint64_t>(t.numGlyphs) + 1;
        if (!t.loca.Has(0, entries * (longOffsets ? 4 : 2))) {
            return std::string("loca is too short for its glyphs");
        }
        offsets.resize(entries);
        for (std::uint64_t i = 0; i < entries; ++i) {
            // The short form stores half the offset: a stored 150 means byte 300.
            offsets[i] = longOffsets ? t.loca.U32(4 * i) : 2ull * t.loca.U16(2 * i);
            // Keeps end - begin in Check from going negative. Equal neighbours are allowed and
            // mean a glyph without an outline.
            if (i > 0 && offsets[i] < offsets[i - 1]) {
                return "loca goes backwards at glyph " + std::to_string(i - 1);
            }
        }
        // The entries never decrease, so testing the last one bounds them all.
        if (offsets.back() > t.glyf.size) {
            return std::string("loca points past the end of glyf");
        }
        return std::nullopt;
    }

    Fault CheckAll() {
        for (int g = 0; g < t.numGlyphs; ++g) {
            Shape shape;
            if (Fault fault = Check(g, 0, shape)) {
                // Names the glyph the walk started from; the fault itself may lie in one of its
                // components.
                return "glyph " + std::to_string(g) + ": " + *fault;
            }
        }
        return std::nullopt;
    }

  private:
    // What stb_truetype makes of a glyph: its vertex bound, components included, and the
    // range of its vertex coordinates (0 among them: lines carry a zero control point).
    struct Shape {
        std::int64_t points = 0;
        double minX = 0.0;
        double maxX = 0.0;
        double minY = 0.0;
        double maxY = 0.0;

        void Add(double x, double y) {
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    };

    // A glyph starts untouched, is visiting while its components are being followed, and is done
    // with its shape kept for later uses.
    struct State {
        bool done = false;
        bool visiting = false;
        Shape shape;
    };

    Fault Check(int g, int depth, Shape& shape) {
        State& s = state[static_cast<std::size_t>(g)];
        if (s.done) {
            shape = s.shape;
            return std::nullopt;
        }
        // Meeting a glyph still being visited means a cycle, such as 5 using 7 and 7 using 5,
        // which would recurse without end.
        if (s.visiting) {
            return std::string("its components refer back to it");
        }
        if (depth > MAX_COMPONENT_DEPTH) {
            return std::string("its components nest too deep");
        }
        s.visiting = true;
        const auto begin = static_cast<std::size_t>(offsets[static_cast<std::size_t>(g)]);
        const auto end = static_cast<std::size_t>(offsets[static_cast<std::size_t>(g) + 1]);
        Fault fault;
        // An empty range is a blank glyph such as a space: it has no header to parse, and the
        // shape stays at zero.
        if (end > begin) {
            fault = Parse(t.glyf.Sub(begin, end - begin), depth, shape);
        }
        // Clears visiting and stores the shape in one go. It also runs after a fault, which does
        // no harm because the fault travels up and ends the whole check.
        state[static_cast<std::size_t>(g)] = {true, false, shape};
        return fault;
    }

    Fault Parse(const Span glyph, int depth, Shape& shape) {
        if (!glyph.Has(0, 10)) {
            return std::string("its header is truncated");
        }
        const std::int64_t limit = MAX_EMS * t.unitsPerEm;
        // The box is minimum x and y at 2 and 4, maximum x and y at 6 and 8. The differences are
        // taken in int, so opposite 16-bit extremes do not wrap.
        if (glyph.S16(6) - glyph.S16(2) > limit || glyph.S16(8) - glyph.S16(4) > limit) {
            return std::string("its box is out of proportion to the em square");
        }
        // Positive is a simple outline with that many contours, negative a composite; zero passes
        // with an empty shape.
        const std::int16_t contours = glyph.S16(0);
        if (contours > 0) {
            return ParseSimple(glyph, contours, shape);
        }
        if (contours < 0) {
            return ParseComposite(glyph, depth, shape);
        }
        return std::nullopt;
    }

    Fault ParseSimple(const Span glyph, int contours, Shape& shape) {
        const std::size_t ends = 10;
        // One 2-byte end point per contour, then the 2-byte instruction length that is read
        // further down.
        if (!glyph.Has(ends, 2u * contours + 2)) {
            return std::string("its contours run past its data");
        }
        int previous = -1;
        for (int c = 0; c < contours; ++c) {
            const int endPoint = glyph.U16(ends + 2u * c);
            // Each end has to lie strictly beyond the one before, so no contour is empty and the
            // last end gives the point count. The starting -1 lets the first contour end at point
            // 0.
            if (endPoint <= previous) {
                return std::string("its contour ends go backwards");
            }
            previous = endPoint;
        }
        const std::size_t count = static_cast<std::size_t>(previous) + 1;
        // Tallied before the arrays below are allocated, and once per glyph since finished glyphs
        // are not parsed again.
        totalPoints += static_cast<std::int64_t>(count);
        if (totalPoints > MAX_FONT_POINTS) {
            return std::string("the font's glyphs have far more points than any font's");
        }
        const std::size_t instructions = glyph.U16(ends + 2u * contours);
        // May already lie past the data when the instruction length is wrong; the first Has in the
        // flag loop catches that, as there is at least one point.
        std::size_t at = ends + 2u * contours + 2 + instructions;
        // Flags as stb_truetype reads them, then the coordinate bytes they call for.
        std::vector<std::uint8_t> flags(count);
        std::uint8_t flag = 0;
        int repeat = 0;
        for (std::size_t i = 0; i < count; ++i) {
            if (repeat == 0) {
                if (!glyph.Has(at, 1)) {
                    return std::string("its flags run past its data");
                }
                flag = glyph.data[at++];
                // Bit 8 says the next byte counts further points with the same flag: a count of 3
                // makes four points in all, this one and three taken from repeat.
                if (flag & 8) {
                    if (!glyph.Has(at, 1)) {
                        return std::string("its flags run past its data");
                    }
                    repeat = glyph.data[at++];
                }
            } else {
                --repeat;
            }
            flags[i] = flag;
        }
        std::size_t coordinates = 0;
        for (const std::uint8_t f : flags) {
            // A short x (bit 2) takes 1 byte, an unchanged one (bit 16 alone) none, and the rest
            // 2. Bits 4 and 32 do the same for y. The sum is checked once, so the coordinate loops
            // read without a Has of their own.
            coordinates += (f & 2) ? 1 : (f & 16) ? 0 : 2;
            coordinates += (f & 4) ? 1 : (f & 32) ? 0 : 2;
        }
        if (!glyph.Has(at, coordinates)) {
            return std::string("its points run past its data");
        }
        // The coordinates as stb_truetype adds them up, kept in 16 bits.
        std::vector<std::int16_t> xs(count);
        // At most 65536 points with 16-bit steps, so the running sum fits 32 bits.
        std::int32_t x = 0;
        for (std::size_t i = 0; i < count; ++i) {
            // Bit 16 has two meanings: with a short x it is the sign (set is positive), otherwise
            // it says that x does not change.
            if (flags[i] & 2) {
                const int dx = glyph.data[at++];
                x += (flags[i] & 16) ? dx : -dx;
            } else if (!(flags[i] & 16)) {
                x += glyph.S16(at);
                at += 2;
            }
            xs[i] = static_cast<std::int16_t>(x);
        }
        // The y bytes follow all the x bytes, so at simply carries on from the loop above.
        std::int32_t y = 0;
        for (std::size_t i = 0; i < count; ++i) {
            if (flags[i] & 4) {
                const int dy = glyph.data[at++];
                y += (flags[i] & 32) ? dy : -dy;
            } else if (!(flags[i] & 32)) {
                y += glyph.S16(at);
                at += 2;
            }
            shape.Add(xs[i], static_cast<std::int16_t>(y));
        }
        // A last contour of one point off the curve makes stb_truetype read past its
        // points.
        const std::size_t lastStart =
            contours > 1 ? static_cast<std::size_t>(glyph.U16(ends + 2u * (contours - 2))) + 1 : 0;
        // With contour ends 3 and 4 there are 5 points and the last contour starts at 4, the final
        // point: a contour of one. Bit 1 of its flag marks a point on the curve.
        if (lastStart == count - 1 && !(flags[lastStart] & 1)) {
            return std::string("its last contour is a single off-curve point");
        }
        // Two extra vertices per contour leave room for the points added when a contour is opened
        // and closed.
        shape.points = static_cast<std::int64_t>(count) + 2 * contours;
        return std::nullopt;
    }

    Fault ParseComposite(const Span glyph, int depth, Shape& shape) {
        std::size_t at = 10;
        shape = Shape();
        bool more = true;
        while (more) {
            if (!glyph.Has(at, 4)) {
                return std::string("its components run past its data");
            }
            const std::uint16_t flags = glyph.U16(at);
            const std::uint16_t component = glyph.U16(at + 2);
            at += 4;
            // With bit 2 set the arguments are offsets; without it they are point numbers to line
            // up.
            if (!(flags & 2)) {
                return std::string("it places a component by matching points (not supported)");
            }
            const std::size_t arguments = (flags & 1) ? 4 : 2;
            // The bits are tested in the same order as where the matrix is filled below. The two
            // must agree, or at would end up inside the next component.
            const std::size_t scales = (flags & 8)      ? 2
                                       : (flags & 0x40) ? 4
                                       : (flags & 0x80) ? 8
                                                        : 0;
            if (!glyph.Has(at, arguments + scales)) {
                return std::string("its components run past its data");
            }
            // The component's placement, as stb_truetype reads it.
            double matrix[6] = {1, 0, 0, 1, 0, 0};
            // Bit 1 chooses 16-bit arguments over signed bytes.
            if (flags & 1) {
                matrix[4] = glyph.S16(at);
                matrix[5] = glyph.S16(at + 2);
            } else {
                matrix[4] = static_cast<std::int8_t>(glyph.data[at]);
                matrix[5] = static_cast<std::int8_t>(glyph.data[at + 1]);
            }
            at += arguments;
            // Fixed-point numbers with 14 fraction bits: 0x2000 is 0.5 and 0x4000 is 1. The lambda
            // sees the current at, so it must be used after the arguments are skipped and before
            // the scales are.
            const auto f2dot14 = [&](std::size_t i) { return glyph.S16(at + 2 * i) / 16384.0; };
            if (flags & 8) {
                matrix[0] = matrix[3] = f2dot14(0);
            } else if (flags & 0x40) {
                matrix[0] = f2dot14(0);
                matrix[3] = f2dot14(1);
            } else if (flags & 0x80) {
                for (std::size_t i = 0; i < 4; ++i) {
                    matrix[i] = f2dot14(i);
                }
            }
            at += scales;
            // Must precede Check, which uses the number as an index into state and offsets.
            if (component >= t.numGlyphs) {
                return "a component refers to glyph " + std::to_string(component) +
                       ", past the last";
            }
            Shape part;
            if (Fault fault = Check(component, depth + 1, part)) {
                return fault;
            }
            // A component used twice counts twice, though it is parsed once. This stops small
            // composites that multiply their points from level to level.
            shape.points += part.points;
            if (shape.points > MAX_GLYPH_POINTS) {
                return std::string("its components add up to too many points");
            }
            // stb_truetype stores the placed points in 16 bits: they must fit.
            const double m = std::hypot(matrix[0], matrix[1]);
            // The scale factors also multiply the offset. With a uniform 0.5, m is 0.5, and a
            // point at x 100 with offset 10 lands at 0.5 * (0.5 * 100 + 10) = 30.
            const double n = std::hypot(matrix[2], matrix[3]);
            // The placement is affine, so its extremes fall on the corners of the component's box;
            // four corners stand for all its points.
            for (const double px : {part.minX, part.maxX}) {
                for (const double py : {part.minY, part.maxY}) {
                    const double placedX = m * (matrix[0] * px + matrix[2] * py + matrix[4]);
                    const double placedY = n * (matrix[1] * px + matrix[3] * py + matrix[5]);
                    if (std::abs(placedX) > INT16_MAX - 1 || std::abs(placedY) > INT16_MAX - 1) {
                        return std::string("a component is placed out of range");
                    }
                    // Widens this glyph's own range, so a composite that uses it in turn is tested
                    // with the placed extent.
                    shape.Add(placedX, placedY);
                }
            }
            // Bit 0x20 announces another component. Each round moves at forward by at least 6
            // bytes, so the loop ends at the latest when the data does.
            more = (flags & 0x20) != 0;
        }
        return std::nullopt;
    }

    const Tables& t;
    // Runs over the whole font, not one glyph.
    std::int64_t totalPoints = 0;
    // Byte positions in glyf, already doubled for the short form.
    std::vector<std::uint64_t> offsets;
    std::vector<State> state;
};

}  // namespace

std::string ValidateFont(std::span<const std::uint8_t> bytes) {
    const Span file{bytes.data(), bytes.size()};
    std::size_t start = 0;
    Tables tables;
    Fault fault = FontStart(file, start);
    if (!fault) {
        fault = FindTables(file, start, tables);
    }
    if (!fault) {
        fault = CheckHeaders(tables);
    }
    if (!fault) {
        fault = CheckCmap(tables);
    }
    if (!fault) {
        fault = CheckKern(tables);
    }
    if (!fault) {
        fault = CheckGpos(tables);
    }
    if (!fault) {
        // Lives only for this check. By now the table spans, glyph count, em square and index
        // format it relies on have passed.
        GlyphChecker glyphs(tables);
        fault = glyphs.CheckLoca();
        if (!fault) {
            fault = glyphs.CheckAll();
        }
    }
    return fault.value_or(std::string());
}

}  // namespace engine
