/*
 * Holds Document to the behaviour of nlohmann's parser by giving both the same text. For good
 * texts ExpectSame walks the two trees together and compares kinds, numbers, texts, member order
 * and printed form. For broken texts both must refuse, with the same message. The last test covers
 * lookups that find nothing: they give an empty node that can be asked further.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "engine/json/Document.h"

using nlohmann::json;
using pw::engine::json::Document;
using pw::engine::json::Node;

namespace {

// The last line calls whatever passed no earlier test an object, so ExpectSame makes sure the node
// exists before it asks for the kind.
std::string KindOf(Node n) {
    if (n.IsNull()) return "null";
    if (n.IsBoolean()) return "boolean";
    if (n.Is(Node::Kind::Integer)) return "number_integer";
    if (n.Is(Node::Kind::Unsigned)) return "number_unsigned";
    if (n.Is(Node::Kind::Float)) return "number_float";
    if (n.IsText()) return "string";
    return n.IsArray() ? "array" : "object";
}

std::string KindOf(const json& j) {
    switch (j.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::boolean:
            return "boolean";
        case json::value_t::number_integer:
            return "number_integer";
        case json::value_t::number_unsigned:
            return "number_unsigned";
        case json::value_t::number_float:
            return "number_float";
        case json::value_t::string:
            return "string";
        case json::value_t::array:
            return "array";
        // Objects end here. The other kinds left over, binary and discarded, do not come out of
        // parsing a valid text.
        default:
            return "object";
    }
}

// The node reads as the tree does: same kinds, numbers converted alike, texts byte for byte, members
// in the same order with the same keys.
void ExpectSame(Node n, const json& j, const std::string& where) {
    // A failed ASSERT ends this call alone; the caller goes on with the next element.
    ASSERT_TRUE(n) << where;
    ASSERT_EQ(KindOf(n), KindOf(j)) << where;
    if (j.is_boolean()) {
        EXPECT_EQ(n.Boolean(), j.get<bool>()) << where;
    }
    if (j.is_number()) {
        // A float converts to a whole number only within range (past it both sides are undefined).
        if (j.is_number_integer()) {
            // is_number_integer is true for unsigned values too, so both conversions are tried on
            // each whole number. -1 read as uint64_t must wrap to 18446744073709551615 on both
            // sides.
            EXPECT_EQ(n.Number<int64_t>(), j.get<int64_t>()) << where;
            EXPECT_EQ(n.Number<uint64_t>(), j.get<uint64_t>()) << where;
        }
        EXPECT_EQ(n.Number<float>(), j.get<float>()) << where;
        const double d = n.Number<double>();
        // 0.0 == -0.0 holds, so the sign bit is compared as well.
        EXPECT_TRUE(d == j.get<double>() && std::signbit(d) == std::signbit(j.get<double>())) << where;
    }
    if (j.is_string()) {
        EXPECT_EQ(n.Text(), j.get<std::string>()) << where;
    }
    if (j.is_array()) {
        ASSERT_EQ(n.size(), j.size()) << where;
        for (size_t i = 0; i < j.size(); ++i) ExpectSame(n[i], j[i], where + "[" + std::to_string(i) + "]");
    }
    if (j.is_object()) {
        ASSERT_EQ(n.size(), j.size()) << where;
        // nlohmann keeps members sorted by key, and this iterator moves in step with the node's
        // members. The sizes were matched first, so it stays in range while members() yields
        // size() entries.
        auto it = j.begin();
        for (const Node::Member& m : n.members()) {
            EXPECT_EQ(m.key, it.key()) << where;
            ExpectSame(m.value, it.value(), where + "." + it.key());
            // Each member is compared again through Find. That doubles the work at each level of
            // nested objects, so the cases are best kept shallow.
            ExpectSame(n.Find(it.key()), it.value(), where + " find " + it.key());
            ++it;
        }
    }
    EXPECT_EQ(n.Dump(), j.dump()) << where;
}

TEST(Document, ReadsAsNlohmannJsonReadsTheSameText) {
    const char* cases[] = {
        // members in byte order, whatever order they were written in
        R"({"b": 1, "a": 2, "B": 3, "aa": 4, "": 5, "\u00e9": 6, "z": 7, "a\u0000": 8})",
        // a repeated key keeps the value read last, containers too
        R"({"a": 1, "a": 2})",
        R"({"a": {"x": 1}, "b": 0, "a": [2, {"a": 3, "a": 4}], "c": {"k": 1, "k": {"deep": true}}})",
        // the three kinds of number and their limits
        R"([0, -0, 1, -1, 9223372036854775807, -9223372036854775808, 9223372036854775808,
            18446744073709551615, 18446744073709551616, -9223372036854775809, 1.5, -0.0, 1e308,
            1e-400, 5e-324, 1E2, 0.1, 16777217, 123456789012345678])",
        // escapes, \u sequences and surrogate pairs, a NUL inside a text
        R"(["\"\\\/\b\f\n\r\t", "\u0041\u00e9\u4e2d\ud83d\ude00", "a\u0000b", "", "plain"])",
        // nesting, empty containers, every kind of scalar
        R"([[[[]]], {}, [{}], {"a": {"b": {"c": [1, {"d": null}, true, false, "e"]}}}])",
        "true",
        "null",
        "\"x\"",
        "42",
        "-7",
        "2.5",
        " \t\n {} \n",
        "\xEF\xBB\xBF{\"bom\": 1}",
    };
    for (const char* text : cases) {
        std::string error;
        std::optional<Document> doc = Document::Parse(text, error);
        ASSERT_TRUE(doc) << text << ": " << error;
        // Should nlohmann refuse a text, json::parse throws and the test fails. Whole numbers too
        // big for 64 bits turn into floats: 18446744073709551615 still fits, 18446744073709551616
        // does not.
        ExpectSame(doc->root(), json::parse(text), text);
    }
}

TEST(Document, ParseErrorsGiveNlohmannsMessage) {
    const char* cases[] = {
        "",         "{",   "{\"a\": 1,}", "[1 2]",    "1e999",     "[-1e999]", "\"\\ud800\"", "{\"a\": 1} x",
        "\"\x01\"", "tru", "01",          "\"\xff\"", "{\"a\" 1}", "[1,]",     "{1: 2}",      "\"\\x\""};
    for (const char* text : cases) {
        std::string expected;
        // The base exception is caught because the cases raise different kinds: "1e999" is a
        // number out of range, not a syntax error.
        try {
            const json parsed = json::parse(text);
            ADD_FAILURE() << text << " parsed as " << parsed.dump();
        } catch (const json::exception& e) {
            expected = e.what();
        }
        std::string error;
        EXPECT_FALSE(Document::Parse(text, error)) << text;
        EXPECT_EQ(error, expected) << text;
    }
}

TEST(Document, AbsentMembersAndOtherKindsAnswerEmpty) {
    std::string error;
    std::optional<Document> doc = Document::Parse(R"({"list": [1, 2], "n": 3, "m": {"k": "v"}})", error);
    ASSERT_TRUE(doc);
    Node root = doc->root();
    EXPECT_FALSE(root.Find("missing"));
    EXPECT_FALSE(root.Find("list").Find("k"));  // not an object
    // Absent and null are different answers: a missing member is false as a node, yet not null.
    EXPECT_FALSE(root.Find("missing").IsNull());
    EXPECT_EQ(root.Find("n").size(), 0u);
    EXPECT_EQ(root.Find("m").Find("k").Text(), "v");
    // Asking a list for members gives an empty range, so a loop over it simply does nothing.
    EXPECT_EQ(root.Find("list").members().begin() != root.Find("list").members().end(), false);
}

}  // namespace
