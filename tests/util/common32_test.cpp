/*
 * Checks the text helpers that the rest of the program builds on: splitting, replacing, VB's Like
 * patterns, searching without regard to case, and trimming and converting as VB does it. Most
 * tests are tables of inputs with their expected results, where each row covers one rule or edge
 * case. The text finder is instead compared with a plain scan over fixed and generated texts, so
 * the two must agree on every position. Bytes above 0x7F stand for accented letters in a
 * single-byte code page.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "test_support.h"
#include "util/common32.h"
#include "util/like.h"

namespace {

using Common32::List;

// With keepAll an empty piece between two separators stays in the list; without it such pieces are
// dropped.
struct SplitCase {
    const char* text;
    const char* separator;
    bool keepAll;
    List expected;
};

TEST(GetList, SplitsAsTheAddInExpects) {
    // The text is trimmed as a whole before it is split, but the pieces are not: " a , b ,c "
    // gives "a ", " b " and "c". A separator at the very end adds no empty piece after it, so
    // "a\r\nb\r\n" has two pieces and "\r\n" alone has one empty one. Empty text or an empty
    // separator gives an empty list.
    const SplitCase cases[] = {
        {"", "\r\n", true, {}},
        {"abc", "", true, {}},
        {"a\r\n\r\nb", "\r\n", true, {"a", "", "b"}},
        {"a\r\n\r\nb", "\r\n", false, {"a", "b"}},
        {"a\r\nb\r\n", "\r\n", true, {"a", "b"}},
        {"a\r\nb\r\n   ", "\r\n", true, {"a", "b"}},
        {"    ", "\r\n", true, {}},
        {"\r\n", "\r\n", true, {""}},
        {" a , b ,c ", ",", false, {"a ", " b ", "c"}},
        {"10  x = 1", " ", false, {"10", "x", "=", "1"}},
        {"Select Case,If,ElseIf", ",", true, {"Select Case", "If", "ElseIf"}},
        {"3.6.4", ".", true, {"3", "6", "4"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Common32::GetList(c.text, c.separator, c.keepAll), c.expected) << c.text;
}

TEST(ReplaceChars, ReplacesInOnePass) {
    EXPECT_EQ(Common32::ReplaceChars("%d and %D", "%d", "x", vb::Compare::Text), "x and x");
    EXPECT_EQ(Common32::ReplaceChars("%d and %D", "%d", "x", vb::Compare::Binary), "x and %D");
    // Four spaces are two pairs, and each becomes one space. The two spaces that result are not
    // searched again, or only one would be left.
    EXPECT_EQ(Common32::ReplaceChars("    ", "  ", " "), "  ");
    EXPECT_EQ(Common32::ReplaceChars("abc", "", "x"), "abc");
    EXPECT_EQ(Common32::ReplaceChars("\xC9t\xE9", "\xE9", "e"), "ete"); // É and é alike
}

struct LikeCase {
    const char* text;
    const char* pattern;
    vb::Compare compare;
    bool expected;
};

TEST(Like, FollowsVbPatternRules) {
    using vb::Compare;
    // The less obvious rows: "*" also matches nothing, so "aaa" fits "*a*a*a*"; an empty list "[]"
    // matches no character at all, so "a[]b" fits "ab"; a hyphen alone in a list stands for
    // itself; and "*" runs across line breaks.
    const LikeCase cases[] = {
        {"abc", "a*c", Compare::Binary, true},
        {"a\r\nb\r\nc", "*b*", Compare::Binary, true},
        {"abc", "a?c", Compare::Binary, true},
        {"a1c", "a#c", Compare::Binary, true},
        {"abc", "a#c", Compare::Binary, false},
        {"abc", "a[a-c]c", Compare::Binary, true},
        {"abc", "a[!a-c]c", Compare::Binary, false},
        {"a-c", "a[-]c", Compare::Binary, true},
        {"ABC", "abc", Compare::Binary, false},
        {"ABC", "abc", Compare::Text, true},
        {"ABC", "[a-c]*", Compare::Text, true},
        {"a_b_c", "*_*_*", Compare::Binary, true},
        {"a_b", "*_*_*", Compare::Binary, false},
        {"ab", "a[]b", Compare::Binary, true},
        {"x on error goto error_routine y", "*On Error GoTo Error_Routine*", Compare::Text, true},
        {"x on error goto error_routine y", "*On Error GoTo Error_Routine*", Compare::Binary, false},
        {"errorlog \"m.r\", \"anything\", true", "errorlog \"m.r\", \"*\", true", Compare::Binary, true},
        {"", "*", Compare::Binary, true},
        {"", "?", Compare::Binary, false},
        {"aaa", "*a*a*a*", Compare::Binary, true},
        // Patterns of literals alone: the whole text, no more and no less.
        {"abc", "abc", Compare::Binary, true},
        {"abcd", "abc", Compare::Binary, false},
        {"ab", "abc", Compare::Binary, false},
        {"\xC9t\xE9", "\xE9T\xC9", Compare::Text, true},
        {"", "", Compare::Binary, true},
        {"a", "", Compare::Binary, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vb::Like(c.text, c.pattern, c.compare), c.expected) << c.pattern;
}

TEST(Like, UnclosedListIsAnInvalidPattern) {
    // 93 is VB's "Invalid pattern string".
    EXPECT_EQ(qztest::ErrorOf([] { vb::Like("a", "[a"); }).number, 93);
}

TEST(Like, LiteralPatternMatchesItsTextAlone) {
    const struct {
        const char* text;
        const char* other; // what the unescaped text, as a pattern, would also match
    } cases[] = {
        {"mod[A", "modA"}, {"a*b", "axyzb"}, {"a?b", "axb"}, {"a#b", "a1b"},
        {"[!x]", "y"},     {"x]y", "xzy"},   {"[]", ""},     {"##", "12"},
    };
    // Both directions are needed: the escaped pattern must still match its own text, and it must
    // refuse the text that the unescaped one would have let through, such as "axyzb" for "a*b".
    for (const auto& c : cases) {
        const std::string pattern = vb::LikeLiteral(c.text);
        EXPECT_TRUE(vb::Like(c.text, pattern)) << c.text << " as " << pattern;
        EXPECT_FALSE(vb::Like(c.other, pattern)) << c.text << " as " << pattern;
        // Inside a larger pattern it still stands for itself alone.
        EXPECT_TRUE(vb::Like(std::string("say ") + c.text + "!", "*" + pattern + "*", vb::Compare::Text))
            << c.text;
    }
}

TEST(StringInRoutine, TextAndBinaryVariants) {
    // Both modules get the same text and the same search string, which differ only in case, so the
    // way of comparing alone decides the result.
    EXPECT_TRUE(
        modSearchText::StringInRoutine("x\r\non error goto error_routine", "On Error GoTo Error_Routine"));
    EXPECT_FALSE(
        modSearchBin::StringInRoutine("x\r\non error goto error_routine", "On Error GoTo Error_Routine"));
}

class UserNameTest : public qztest::AddInTest {};

TEST_F(UserNameTest, EmptyWhenUnreadableOrTooLong) {
    EXPECT_EQ(Common32::UserName(), "tester");
    // No value at all stands for a name that the system could not supply.
    platform.system.userName.reset();
    EXPECT_EQ(Common32::UserName(), "");
    // A name that is too long gives an empty result, not a shortened name.
    platform.system.userName = std::string(200, 'u');
    EXPECT_EQ(Common32::UserName(), "");
}

// The byte-by-byte scan that a text-compare search must agree with.
size_t ScanTextFind(std::string_view text, std::string_view find, size_t from) {
    if (from > text.size()) return std::string_view::npos;
    // The bound is written as a sum so that nothing is subtracted from an unsigned size. An empty
    // search string is found at `from` itself, even when that is the end of the text.
    for (size_t i = from; i + find.size() <= text.size(); ++i)
        if (vb::TextEqual(text.substr(i, find.size()), find)) return i;
    return std::string_view::npos;
}

TEST(TextFinder, FindsWhatAScanFinds) {
    // Texts over a few hundred bytes make vb::Find use the finder as well.
    const std::string filler(600, 'x');
    std::vector<std::string> texts = {"",
                                      "On",
                                      filler,
                                      "x = 1\r\nON ERROR GOTO ERROR_ROUTINE\r\n",
                                      filler + "aaab" + filler + "AAB",
                                      "\xC9t\xE9 and \xE9T\xC9",
                                      "babab"};
    // Runs over a small alphabet with letters in both cases put every shift to the test.
    uint32_t seed = 7;
    // The seed is fixed, so every run tests the same texts. The first twenty have 40 characters
    // and the others 700, which brings in the longer texts that vb::Find handles with the finder.
    for (int n = 0; n < 40; ++n) {
        std::string text;
        const size_t size = n < 20 ? 40 : 700;
        for (size_t i = 0; i < size; ++i) {
            // Unsigned arithmetic wraps around by definition. The letter is picked from the upper
            // bits because the low bits of such a generator repeat after few steps.
            seed = seed * 1103515245 + 12345;
            text += "aAzZ\xE9\xC9"[(seed >> 16) % 6];
        }
        texts.push_back(text);
    }
    const char* finds[] = {"",
                           "x",
                           "xx",
                           "ab",
                           "aab",
                           "zA",
                           "aaz",
                           "zAa",
                           "\xC9t\xE9",
                           "a\xE9Z",
                           "Az\xC9Za",
                           "On Error ",
                           "on error goto error_routine"};
    for (const std::string& text : texts) {
        for (const char* find : finds) {
            const vb::TextFinder finder(find);
            // The starts include the end of the text, where only an empty string can be found, and
            // one place beyond it, where nothing can.
            for (size_t from : {size_t{0}, size_t{1}, size_t{5}, text.size(), text.size() + 1}) {
                const size_t expected = ScanTextFind(text, find, from);
                EXPECT_EQ(finder.In(text, from), expected) << find << " from " << from << " in " << text;
                EXPECT_EQ(vb::Find(text, find, from, vb::Compare::Text), expected) << find << " in " << text;
            }
        }
    }
}

TEST(VbString, TrimAndCaseRules) {
    // Only spaces are trimmed: the tabs stay, and they shield the spaces between them.
    EXPECT_EQ(vb::Trim("\t a \t"), "\t a \t");
    EXPECT_EQ(vb::Trim("  a b  "), "a b");
    // The capital of 0xFF is 0x9F and that of 0x9A is 0x8A, as in Windows-1252, so a fixed
    // distance between small and capital letters would not do.
    EXPECT_EQ(vb::UCase("\xE0\xFF\x9A"), "\xC0\x9F\x8A");
    EXPECT_TRUE(vb::TextEqual("\xC4rger", "\xE4RGER"));
    EXPECT_EQ(vb::CInt("1"), 1);
    // A half goes to the even neighbour, so 2.5 becomes 2 and not 3.
    EXPECT_EQ(vb::CInt(" 2.5 "), 2);
    EXPECT_EQ(qztest::ErrorOf([] { vb::CInt("x"); }).number, 13);
    // A VB Integer ends at 32767, so 40000 raises error 6, "Overflow", while text that is no
    // number raises 13.
    EXPECT_EQ(qztest::ErrorOf([] { vb::CInt("40000"); }).number, 6);
    // Unlike CInt, Val reads as far as the number goes and gives 0 where there is none, without an
    // error.
    EXPECT_DOUBLE_EQ(vb::Val("7abc"), 7.0);
    EXPECT_DOUBLE_EQ(vb::Val("abc"), 0.0);
}

} // namespace
