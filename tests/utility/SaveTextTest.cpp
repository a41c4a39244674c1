// The save text's writer: exact texts, number forms, write failures, and round trips of every kind.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "tests/support/SaveTestTypes.h"
#include "utility/SaveJsonReader.h"
#include "utility/SaveSystemDeserializer.h"
#include "utility/SaveSystemSerializer.h"

using namespace Tandrel::Utility::GenericUtilities;
using namespace pw::engine::math;
using pw::engine::core::DescOf;
using pw::engine::core::Fields;
using pw::test::EveryKind;
using pw::test::Inner;
using pw::test::Shade;

namespace {

// Static fields make up this save, so the type's description is enough to write it and no object
// is needed. The values last for the whole test run, which is why the test sets those it expects
// in the text.
struct Progress {
    static inline int32_t PlayerLinearLevelIndex = 0;
    static inline int32_t GamePoints = 0;
    static inline int32_t Currency = 500;
    static inline int32_t Version = 3;  // declared constant through the field table
    // The order of these calls is the order of the members in the text. The extra true marks
    // Version as constant, which keeps it out of the text.
    static void Reflect(Fields<Progress>& f) {
        f.Static("PlayerLinearLevelIndex", &PlayerLinearLevelIndex)
            .Static("GamePoints", &GamePoints)
            .Static("Currency", &Currency)
            .Static("Version", &Version, true);
    }
};

// One static field for each of several value kinds. Tests must set all of them before a write,
// because they keep their values between tests.
struct Showcase {
    static inline std::string Name;
    static inline bool Music = false;
    static inline float Volume = 0;
    static inline Vector3 Spawn;
    static inline std::vector<int32_t> Points;
    static inline std::map<int32_t, bool> Vibration;
    static inline Color Tint;
    static inline std::optional<std::string> Note;
    static void Reflect(Fields<Showcase>& f) {
        f.Static("Name", &Name)
            .Static("Music", &Music)
            .Static("Volume", &Volume)
            .Static("Spawn", &Spawn)
            .Static("Points", &Points)
            .Static("Vibration", &Vibration)
            .Static("Tint", &Tint)
            .Static("Note", &Note);
    }
};

// Its only field holds nothing, so the text has no members left and must still come out as {}.
struct Nothing {
    static inline std::optional<int32_t> Gone;
    static void Reflect(Fields<Nothing>& f) { f.Static("Gone", &Gone); }
};

}  // namespace

TEST(SaveText, WritesTheProgressExample) {
    Progress::PlayerLinearLevelIndex = 12;
    Progress::GamePoints = 340;
    Progress::Currency = 1250;
    auto r = SaveSystemSerializer::SerializeType(DescOf<Progress>());
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.text, R"({"PlayerLinearLevelIndex":12,"GamePoints":340,"Currency":1250})")
        << "constants are left out";
}

TEST(SaveText, WritesAndReadsTheShowcaseExample) {
    Showcase::Name = "Red \"Box\"";
    Showcase::Music = true;
    Showcase::Volume = 0.75f;
    Showcase::Spawn = {1.5f, 0, -2};
    Showcase::Points = {3, 10, 7};
    Showcase::Vibration = {{1, true}, {7, false}};
    Showcase::Tint = {1, 0.5f, 0, 1};
    // An optional without a value is left out of the text, so the expected string has no Note.
    Showcase::Note.reset();
    const std::string expected =
        R"({"Name":"Red \"Box\"","Music":true,"Volume":0.75,"Spawn":{"x":1.5,"y":0,"z":-2},"Points":[3,10,7],)"
        R"("Vibration":{"1":true,"7":false},"Tint":{"r":1,"g":0.5,"b":0,"a":1}})";
    auto r = SaveSystemSerializer::SerializeType(DescOf<Showcase>());
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.text, expected);

    // Every field is moved away from the expected values, so that a match after the read can only
    // come from the text.
    Showcase::Name = "";
    Showcase::Music = false;
    Showcase::Volume = 0;
    Showcase::Spawn = {};
    Showcase::Points.clear();
    Showcase::Vibration.clear();
    Showcase::Tint = {};
    // The text does not mention Note, so the read must leave this value alone rather than clear
    // it.
    Showcase::Note = "kept";
    // Reads the literal and not r.text, so the reading half still checks the agreed form if the
    // writer's output differs.
    auto read = SaveSystemDeserializer::Deserialize(expected, DescOf<Showcase>());
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(Showcase::Name, "Red \"Box\"");
    EXPECT_TRUE(Showcase::Music);
    EXPECT_EQ(Showcase::Volume, 0.75f);
    EXPECT_EQ(Showcase::Spawn, Vector3(1.5f, 0, -2));
    EXPECT_EQ(Showcase::Points, (std::vector<int32_t>{3, 10, 7}));
    EXPECT_EQ(Showcase::Vibration, (std::map<int32_t, bool>{{1, true}, {7, false}}));
    EXPECT_EQ(Showcase::Tint, Color(1, 0.5f, 0, 1));
    EXPECT_EQ(Showcase::Note, "kept");
}

// Bounds are written as center and extents, the same pair they are built from here. The other
// types are written as flat objects with their components in a fixed order.
TEST(SaveText, WritesGeometricForms) {
    Bounds box = Bounds::FromCenterExtents({0, 1, 0}, {0.5f, 0.5f, 0.5f});
    auto b = SaveSystemSerializer::Serialize(box);
    EXPECT_EQ(b.text, R"({"center":{"x":0,"y":1,"z":0},"extents":{"x":0.5,"y":0.5,"z":0.5}})");
    Bounds back;
    ASSERT_TRUE(SaveSystemDeserializer::Deserialize(b.text, back).ok);
    EXPECT_EQ(back.extents, Vector3(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(back.center, Vector3(0, 1, 0));
    EXPECT_EQ(SaveSystemSerializer::Serialize(Rect(10, 20, 100, 50)).text,
              R"({"x":10,"y":20,"width":100,"height":50})");
    EXPECT_EQ(SaveSystemSerializer::Serialize(Quaternion(0, 0, 0, 1)).text, R"({"x":0,"y":0,"z":0,"w":1})");
    EXPECT_EQ(SaveSystemSerializer::Serialize(Vector4(1, 2, 3, 4)).text, R"({"x":1,"y":2,"z":3,"w":4})");
    EXPECT_EQ(SaveSystemSerializer::Serialize(Vector2(-1, 0.25f)).text, R"({"x":-1,"y":0.25})");
}

TEST(SaveText, NumberForms) {
    struct Case {
        double value;
        bool single;
        const char* text;
    } cases[] = {
        {0.5, true, "0.5"},
        {3, true, "3"},
        {1.0 / 3, true, "0.3333333"},
        {-2.25, true, "-2.25"},
        {0.0001, true, "0.0001"},
        {0.00001, true, "1E-05"},
        {1234567, true, "1234567"},
        {12345678, true, "1.234568E+07"},
        {1.0 / 3, false, "0.333333333333333"},
        {1e20, false, "1E+20"},
        {123456789012345678.0, false, "1.23456789012346E+17"},
        {100, false, "100"},
        {-0.000123, false, "-0.000123"},
        {1e-300, false, "1E-300"},
        {0.1, true, "0.1"},
        {std::nan(""), true, "NaN"},
        {HUGE_VAL, false, "Infinity"},
        {-HUGE_VAL, true, "-Infinity"},
    };
    for (const Case& c : cases) {
        // The table stores doubles, so the cast first narrows the value to what a float member
        // would hold.
        std::string got = c.single ? SaveSystemSerializer::FormatFloat(static_cast<float>(c.value))
                                   : SaveSystemSerializer::FormatDouble(c.value);
        EXPECT_EQ(got, c.text) << c.value << (c.single ? " as float" : " as double");
    }
    EXPECT_EQ(SaveSystemSerializer::Serialize(int32_t{-3}).text, "-3");
    // A single int64_t is written in full, whatever its size; the 15-digit limit tested further
    // down concerns elements of lists and maps.
    EXPECT_EQ(SaveSystemSerializer::Serialize(std::numeric_limits<int64_t>::min()).text,
              "-9223372036854775808");
}

TEST(SaveText, EscapesTexts) {
    std::string out;
    SaveSystemSerializer::SerializeString(std::string("q\"b\\n\nt\tc\x01z\x1f-é", 15), out);
    EXPECT_EQ(out, "\"q\\\"b\\\\n\\nt\\tc\\u0001z\\u001f-é\"");
    std::vector<std::string> list;
    // The brackets are needed because the reader does not accept a lone text as the root.
    ASSERT_TRUE(SaveSystemDeserializer::Deserialize("[" + out + "]", list).ok);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0], std::string("q\"b\\n\nt\tc\x01z\x1f-é", 15));
}

// Absence is written in two ways. Inside a list or map it is null, so that the position or key
// survives; as a member of a record it is left out altogether.
TEST(SaveText, AbsentValues) {
    EveryKind e;
    e.maybeTexts = {std::string("a"), std::nullopt, std::string("c")};
    e.maybeByName = {{"gone", std::nullopt}, {"here", 4}};
    auto r = SaveSystemSerializer::Serialize(e);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_NE(r.text.find(R"("maybeTexts":["a",null,"c"])"), std::string::npos) << r.text;
    EXPECT_NE(r.text.find(R"("maybeByName":{"gone":null,"here":4})"), std::string::npos) << r.text;
    EXPECT_EQ(r.text.find("\"maybe\":"), std::string::npos) << "an absent member is left out";
    EXPECT_EQ(r.text.find("\"maybeInner\""), std::string::npos);
    EXPECT_EQ(r.text.find("\"any\""), std::string::npos) << "an untyped value holding nothing is absent";
    // Empty is not absent: a list or map without elements is still written.
    EXPECT_NE(r.text.find(R"("ints":[],)"), std::string::npos);
    EXPECT_NE(r.text.find(R"("byNumber":{},)"), std::string::npos);

    EveryKind back;
    ASSERT_TRUE(SaveSystemDeserializer::Deserialize(r.text, back).ok);
    EXPECT_EQ(back.maybeTexts, e.maybeTexts) << "positions survive";
    EXPECT_EQ(back.maybeByName, e.maybeByName);

    EXPECT_EQ(SaveSystemSerializer::SerializeType(DescOf<Nothing>()).text, "{}");
}

namespace {
// Bool keys can be neither written nor read, but an empty map has no key to convert and passes.
struct WithBoolKeys {
    std::map<bool, int32_t> flags;
    static void Reflect(Fields<WithBoolKeys>& f) { f.Field("flags", &WithBoolKeys::flags); }
};
// Holds long integers as list elements, as map values and as a plain member, since the writer
// limits the first two and not the third.
struct WithBigLongs {
    std::vector<int64_t> totals;
    std::map<std::string, int64_t> named;
    int64_t single = 0;
    static void Reflect(Fields<WithBigLongs>& f) {
        f.Field("totals", &WithBigLongs::totals)
            .Field("named", &WithBigLongs::named)
            .Field("single", &WithBigLongs::single);
    }
};
// The value 1 would fit any integer kind, so the refusal must come from the field's type.
struct WithShort {
    int16_t small = 1;
    static void Reflect(Fields<WithShort>& f) { f.Field("small", &WithShort::small); }
};
}  // namespace

// An element the reader cannot take would fail the whole read later, so the writer refuses it at
// once and names its path in the error.
TEST(SaveText, RefusesToWriteWhatDoesNotReadBack) {
    WithBoolKeys keys;
    EXPECT_TRUE(SaveSystemSerializer::Serialize(keys).ok) << "an empty map of any key reads back";
    keys.flags[true] = 1;
    auto k = SaveSystemSerializer::Serialize(keys);
    EXPECT_FALSE(k.ok);
    EXPECT_NE(k.error.find("'flags'"), std::string::npos) << k.error;

    WithBigLongs longs;
    // 999'999'999'999'999 has 15 digits and is the largest value accepted in a list; one more is
    // refused.
    longs.totals = {1, 999'999'999'999'999};
    longs.single = 5'000'000'000'000'000;  // read back as no value, not refused
    EXPECT_TRUE(SaveSystemSerializer::Serialize(longs).ok);
    // The sign does not matter, only the size. This is the third element, so the error must name
    // totals[2].
    longs.totals.push_back(-1'000'000'000'000'000);
    auto l = SaveSystemSerializer::Serialize(longs);
    EXPECT_FALSE(l.ok);
    EXPECT_NE(l.error.find("'totals[2]'"), std::string::npos) << l.error;
    // Removes the refused element, so that the next failure can only come from the map.
    longs.totals.pop_back();
    longs.named["x"] = 1'000'000'000'000'000;
    auto n = SaveSystemSerializer::Serialize(longs);
    EXPECT_FALSE(n.ok);
    EXPECT_NE(n.error.find("named[\"x\"]"), std::string::npos) << n.error;

    auto s = SaveSystemSerializer::Serialize(WithShort{});
    EXPECT_FALSE(s.ok);
    EXPECT_NE(s.error.find("'small'"), std::string::npos) << s.error;
}

// The writer refuses what its reader refuses: nothing nested deeper than the reader's limit.
TEST(SaveText, RefusesToWriteDeeperThanTheReaderReads) {
    // Wraps the number 1 in one-element arrays: nested(2) gives [[1]].
    auto nested = [](int levels) {
        SaveAny v = 1;
        for (int i = 0; i < levels; ++i) v = SaveAny::array({v});
        return v;
    };
    EveryKind e;
    e.any = nested(SaveJsonReader::kMaxDepth - 1);  // with the record's own braces: the limit
    auto ok = SaveSystemSerializer::Serialize(e);
    ASSERT_TRUE(ok.ok) << ok.error;
    EveryKind back;
    EXPECT_TRUE(SaveSystemDeserializer::Deserialize(ok.text, back).ok);
    EXPECT_EQ(back.any, e.any);
    // One array more than before: with the record's braces the depth is now kMaxDepth + 1.
    e.any = nested(SaveJsonReader::kMaxDepth);
    auto deep = SaveSystemSerializer::Serialize(e);
    EXPECT_FALSE(deep.ok);
    // Only the opening quote is searched for, so a path that goes on past any also matches.
    EXPECT_NE(deep.error.find("'any"), std::string::npos) << deep.error;
    EXPECT_NE(deep.error.find("nested deeper"), std::string::npos) << deep.error;
}

TEST(SaveText, UntypedNumbersKeepTheirKind) {
    EveryKind e;
    // The shift binds tighter than the |, so the first value is 2^60 + 1. Both integers lie beyond
    // 2^53, where a double can no longer hold every whole number, so a detour through double would
    // lose their last digits. The 15-digit limit of typed lists does not apply to them.
    e.any = SaveAny::array({int64_t{1} << 60 | 1, -(int64_t{1} << 62) - 3, 3.0, 0.1, -0.0});
    auto r = SaveSystemSerializer::Serialize(e);
    ASSERT_TRUE(r.ok) << r.error;
    // The writer adds .0 to a whole double, since a plain 3 would read back as an integer.
    EXPECT_NE(r.text.find("[1152921504606846977,-4611686018427387907,3.0,0.1,-0.0]"), std::string::npos)
        << r.text;
    EveryKind back;
    ASSERT_TRUE(SaveSystemDeserializer::Deserialize(r.text, back).ok);
    EXPECT_EQ(back.any[0].get<int64_t>(), (int64_t{1} << 60) + 1);
    EXPECT_TRUE(back.any[0].is_number_integer());
    EXPECT_EQ(back.any[1].get<int64_t>(), -(int64_t{1} << 62) - 3);
    EXPECT_TRUE(back.any[2].is_number_float()) << "a whole double stays a double";
    EXPECT_DOUBLE_EQ(back.any[3].get<double>(), 0.1);
    // -0.0 equals 0.0 in a comparison, so only the sign bit shows that the minus survived.
    EXPECT_TRUE(std::signbit(back.any[4].get<double>()));
}

// Fills the record with values at the edges of their kinds, writes it, reads it into a second
// record and compares field by field. A kind added to EveryKind needs a value and a comparison
// here to be covered.
TEST(SaveText, RoundTripsEveryKind) {
    EveryKind e;
    e.flag = true;
    e.integer = -2147483647 - 1;
    e.byte = 255;
    // The longest negative value that still reads back: 15 digits.
    e.big = -999'999'999'999'999;
    e.single = 0.00001f;
    e.precise = 1.0 / 3;
    e.text = "line\nbreak \"quoted\" back\\slash tab\t ünïcødé 😀";
    // A quote as a single character must be escaped just as it is inside a text.
    e.letter = '"';
    e.shade = Shade::Blue;
    e.v2 = {1.5f, -2};
    e.v3 = {0.1f, 0.2f, 0.3f};
    e.v4 = {1, 2, 3, 4};
    e.rotation = {0, 0.7071068f, 0, 0.7071068f};
    e.tint = {0.25f, 0.5f, 0.75f, 1};
    e.area = {10, 20, 100, 50};
    e.box = Bounds::FromCenterExtents({1, 2, 3}, {0.5f, 1, 1.5f});
    e.ints = {3, -10, 7};
    e.maybeTexts = {std::string("x"), std::nullopt};
    // The empty row in the middle must keep its place between its neighbours.
    e.grid = {{1, 2}, {}, {0.5f}};
    e.inners = {Inner{1, "one", {1}}, Inner{2, "two", {}}};
    e.shades = {Shade::Green, Shade::Red};
    e.byNumber = {{-5, true}, {0, false}, {12, true}};
    // An empty key and a key with quotes are both valid and must come back unchanged.
    e.byName = {{"", {1}}, {"with \"quote\"", {2, 3}}};
    e.maybeByName = {{"a", 1}, {"b", std::nullopt}};
    // Zero is a value, not absence, so the member must appear in the text.
    e.maybe = 0;
    e.maybeInner = Inner{7, "seven", {7, 7}};
    e.inner = Inner{9, "nine", {9}};
    e.any = SaveAny::parse(R"({"list":[1,"two",true,null],"n":2.5})");

    auto w = SaveSystemSerializer::Serialize(e);
    ASSERT_TRUE(w.ok) << w.error;
    EveryKind back;
    // Differs from both the default and the written label, so a match later shows that the reader
    // replaced it.
    back.inner.label = "other";
    auto r = SaveSystemDeserializer::Deserialize(w.text, back);
    ASSERT_TRUE(r.ok) << r.error << "\n" << w.text;
    EXPECT_EQ(back.flag, e.flag);
    EXPECT_EQ(back.integer, e.integer);
    EXPECT_EQ(back.byte, e.byte);
    EXPECT_EQ(back.big, e.big);
    EXPECT_EQ(back.single, e.single);
    // 1.0 / 3 has more digits than the writer keeps, so the value read back is the shortened one
    // and not e.precise.
    EXPECT_EQ(back.precise, 0.333333333333333) << "15 significant digits";
    EXPECT_EQ(back.text, e.text);
    EXPECT_EQ(back.letter, e.letter);
    EXPECT_EQ(back.shade, e.shade) << "enums read back from their integer form";
    EXPECT_EQ(back.v2, e.v2);
    EXPECT_EQ(back.v3, e.v3);
    EXPECT_EQ(back.v4, e.v4);
    EXPECT_EQ(back.rotation, e.rotation);
    EXPECT_EQ(back.tint, e.tint);
    EXPECT_EQ(back.area, e.area);
    EXPECT_EQ(back.box, e.box);
    EXPECT_EQ(back.ints, e.ints);
    EXPECT_EQ(back.maybeTexts, e.maybeTexts);
    EXPECT_EQ(back.grid, e.grid);
    EXPECT_EQ(back.inners, e.inners);
    EXPECT_EQ(back.shades, e.shades);
    EXPECT_EQ(back.byNumber, e.byNumber);
    EXPECT_EQ(back.byName, e.byName);
    EXPECT_EQ(back.maybeByName, e.maybeByName);
    EXPECT_EQ(back.maybe, e.maybe);
    EXPECT_EQ(back.maybeInner, e.maybeInner);
    EXPECT_EQ(back.inner, e.inner);
    EXPECT_EQ(back.any, e.any);
    // The loss in precise happens only once: 0.333333333333333 already has 15 digits and is
    // written the same way again.
    EXPECT_EQ(SaveSystemSerializer::Serialize(back).text, w.text) << "a second write gives the same text";
}

TEST(SaveText, FloatsThatRoundTrip) {
    // Values with at most 7 significant digits come back exactly.
    for (float f : {0.1f, -0.75f, 3.14159f, 1e-7f, 65504.0f, 1234567.0f, 1e30f, -1e-30f, 0.0f}) {
        auto w = SaveSystemSerializer::Serialize(f);
        // A lone number is refused as the root, so the value travels inside a one-element list.
        std::vector<float> list;
        ASSERT_TRUE(SaveSystemDeserializer::Deserialize("[" + w.text + "]", list).ok) << w.text;
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0], f) << w.text;
    }
}
