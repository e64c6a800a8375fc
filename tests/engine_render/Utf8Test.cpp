/*
 * Checks UTF-8 decoding against a table of byte strings and the code points they must give. A
 * cut-off but so far valid sequence yields one replacement character, while bytes that cannot form
 * a sequence yield one apiece.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/render/Utf8.h"

namespace engine {
namespace {

std::u32string DecodeAll(std::string_view text) {
    std::u32string decoded;
    // NextCodePoint moves pos itself, so the loop ends only because a call consumes at least one
    // byte, even on broken input.
    for (std::size_t pos = 0; pos < text.size();) {
        decoded += NextCodePoint(text, pos);
    }
    return decoded;
}

TEST(Utf8, DecodesWellFormedAndReplacesEachBrokenSequenceOnce) {
    constexpr char32_t R = REPLACEMENT_CHARACTER;
    // Some literals are split because a hex escape would swallow a following letter such as b. The
    // nul case passes its length, or the string would stop at "a".
    const struct {
        const char* name;
        std::string bytes;
        std::u32string want;
    } cases[] = {
        {"ascii", "Ab", U"Ab"},
        {"two, three and four bytes", "\xC3\xBC\xE2\x80\x93\xF0\x9F\x98\x80",
         U"\u00FC\u2013\U0001F600"},
        {"highest code point", "\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
        {"stray continuation",
         "a\x80"
         "b",
         {U'a', R, U'b'}},
        {"truncated at the end", "a\xE2\x80", {U'a', R}},
        {"truncated before ascii",
         "\xE2\x80"
         "A",
         {R, U'A'}},
        {"truncated before a lead byte", "\xC3\xC3\xBC", {R, U'\u00FC'}},
        {"overlong two bytes", "\xC0\xAF", {R, R}},
        {"overlong three bytes", "\xE0\x80\xAF", {R, R, R}},
        {"surrogate", "\xED\xA0\x80", {R, R, R}},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
        {"invalid lead bytes", "\xFE\xFF", {R, R}},
        {"nul stays a character", std::string("a\0b", 3), {U'a', U'\0', U'b'}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DecodeAll(c.bytes), c.want) << c.name;
    }
}

}  // namespace
}  // namespace engine
