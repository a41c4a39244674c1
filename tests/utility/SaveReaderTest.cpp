// The save text's reader: the leniencies it accepts, the conversions, and the texts that must fail.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "tests/support/SaveTestTypes.h"
#include "utility/SaveJsonReader.h"
#include "utility/SaveSystemDeserializer.h"

using namespace Tandrel::Utility::GenericUtilities;
using namespace pw::engine::math;
using pw::engine::core::DescOf;
using pw::engine::core::Fields;
using pw::test::Inner;
using pw::test::Shade;

namespace {

// The defaults work as markers: a test that finds -1, "init", {42}, Red or {9, 9, 9} after a read
// knows that the reader left the member alone rather than set or cleared it. Changing a default
// here changes what many expectations below mean.
struct Sample {
    int32_t a = -1;
    uint8_t b8 = 1;
    int64_t big = -1;
    float f = -1;
    double d = -1;
    bool b = false;
    std::string s = "init";
    std::vector<int32_t> l{42};
    Shade shade = Shade::Red;
    Vector3 v{9, 9, 9};
    Inner inner{5, "five", {5}};
    // Starts empty, in contrast to inner, because the reader treats the two differently: the same
    // {"a":1} keeps the label "five" in inner but gives maybeInner a new record.
    std::optional<Inner> maybeInner;
    std::optional<std::string> maybeText;
    std::map<int32_t, bool> m;
    std::map<std::string, int32_t> named;
    // Bool keys read only while the map is empty: {} succeeds, {"true":1} fails the read.
    std::map<bool, int32_t> byBool;
    SaveAny any;
    // The reader finds a member by the exact name given here and skips names it does not find, so
    // a member without an entry would keep its default and raise no error.
    static void Reflect(Fields<Sample>& f) {
        f.Field("a", &Sample::a)
            .Field("b8", &Sample::b8)
            .Field("big", &Sample::big)
            .Field("f", &Sample::f)
            .Field("d", &Sample::d)
            .Field("b", &Sample::b)
            .Field("s", &Sample::s)
            .Field("l", &Sample::l)
            .Field("shade", &Sample::shade)
            .Field("v", &Sample::v)
            .Field("inner", &Sample::inner)
            .Field("maybeInner", &Sample::maybeInner)
            .Field("maybeText", &Sample::maybeText)
            .Field("m", &Sample::m)
            .Field("named", &Sample::named)
            .Field("byBool", &Sample::byBool)
            .Field("any", &Sample::any);
    }
};

// Returns the record even when the read fails, so a caller can check both the reported failure and
// what became of the members. Each call starts from a new Sample, so no result carries over to the
// next check.
Sample Read(const std::string& text, bool expectOk = true) {
    Sample s;
    auto r = SaveSystemDeserializer::Deserialize(text, s);
    EXPECT_EQ(r.ok, expectOk) << text << ": " << r.error;
    return s;
}

}  // namespace

TEST(SaveReader, AcceptsTheLeniencies) {
    EXPECT_EQ(Read(R"({"a":2,})").a, 2);
    EXPECT_EQ(Read(R"({"a":2,,,"b":true,})").b, true);
    EXPECT_EQ(Read("{\r\n\"a\"\n:\r\n3\r\n}").a, 3);
    EXPECT_EQ(Read("{\"s\":\"li\r\nne\"}").s, "line") << "line breaks inside strings are dropped";
    // The break goes before the digits are read, so 1 and 2 join into 12. A space does not join
    // them: [1 2] is refused further down.
    EXPECT_EQ(Read("{\"a\":1\n2}").a, 12) << "line breaks are dropped anywhere";
    EXPECT_EQ(Read(R"({"b":TRUE})").b, true);
    EXPECT_EQ(Read(R"({"b":tRuE,"b":False})").b, false) << "the later of two equal names wins";
    EXPECT_EQ(Read(R"({"s":NULL})").s, "init") << "null gives no value";
    EXPECT_EQ(Read(R"({"s":hello})").s, "hello") << "a bare word is text";
    EXPECT_EQ(Read(R"({s:bare})").s, "bare") << "a bare member name too";
    // NaN is not equal to itself, so EXPECT_EQ could not check this.
    EXPECT_TRUE(std::isnan(Read(R"({"d":NaN})").d));
    EXPECT_EQ(Read(R"({"d":-Infinity})").d, -HUGE_VAL);
    EXPECT_EQ(Read(R"({"f":1E-05})").f, 0.00001f);
    EXPECT_EQ(Read(R"({"a":-3})").a, -3);
    EXPECT_EQ(Read(R"({"s":"\b\f\n\r\t\u00e9\q\/\"\\"})").s, "\b\f\n\r\t\xC3\xA9q/\"\\");
    // The halves D83D and DE00 combine into U+1F600, four bytes in UTF-8. D800 has no second half
    // after it, so it becomes the replacement character U+FFFD (EF BF BD), and the x that follows
    // is kept.
    EXPECT_EQ(Read(R"({"s":"\ud83d\ude00 \ud800x"})").s, "\xF0\x9F\x98\x80 \xEF\xBF\xBDx");
    EXPECT_EQ(Read("  [1,2]  ").a, -1) << "an array root applies nothing";
    EXPECT_EQ(Read(R"({"unknown":{"deep":[1,2,{}]},"a":4})").a, 4);
    EXPECT_EQ(Read(R"({"A":4})").a, -1) << "names match exactly";
    // A text given to an integer member is not an error: the read succeeds and the member keeps
    // its value.
    EXPECT_EQ(Read(R"({"a":+5})").a, -1) << "+5 is a bare word, so text";
}

TEST(SaveReader, ConvertsNumbersOnlyWhenTheyFit) {
    // Each row lists what all three integers must hold afterwards; -1, -1 and 1 are the defaults
    // and mean "left alone". A number that does not fit is no failure for a plain member: 5.0 is
    // whole and gives 5, while 5.5 leaves -1. 1E+15 is left out too, although int64_t could hold
    // it.
    struct Case {
        const char* text;
        int32_t a;
        int64_t big;
        uint8_t b8;
    } cases[] = {
        {R"({"a":5.0})", 5, -1, 1},
        {R"({"a":5.5})", -1, -1, 1},
        {R"({"a":"5"})", -1, -1, 1},
        {R"({"a":true})", -1, -1, 1},
        {R"({"a":3000000000})", -1, -1, 1},
        {R"({"a":-2147483648})", -2147483647 - 1, -1, 1},
        {R"({"big":123456789012345})", -1, 123456789012345, 1},
        {R"({"big":1E+15})", -1, -1, 1},
        {R"({"big":-999999999999999})", -1, -999999999999999, 1},
        {R"({"b8":255})", -1, -1, 255},
        {R"({"b8":256})", -1, -1, 1},
        {R"({"b8":-1})", -1, -1, 1},
    };
    // All three members are compared for each row, so a value meant for one must not disturb the
    // others.
    for (const Case& c : cases) {
        Sample s = Read(c.text);
        EXPECT_EQ(s.a, c.a) << c.text;
        EXPECT_EQ(s.big, c.big) << c.text;
        EXPECT_EQ(s.b8, c.b8) << c.text;
    }
    EXPECT_EQ(Read(R"({"f":"1.5"})").f, -1) << "a float takes numbers only";
    // 1e400 is beyond the range of a double and reads as infinity, not as an error.
    EXPECT_EQ(Read(R"({"d":1e400})").d, HUGE_VAL);
}

TEST(SaveReader, ConvertsTextsSequencesAndEnums) {
    EXPECT_EQ(Read(R"({"s":5})").s, "5");
    EXPECT_EQ(Read(R"({"s":[1,true]})").s, "[1,true]");
    EXPECT_EQ(Read(R"({"s":{"k":1}})").s, "init") << "a text that holds a value is not changed by an object";
    EXPECT_EQ(Read(R"({"maybeText":{"k":1}})").maybeText, R"({"k":1})")
        << "a text holding nothing takes its form";
    // A number or a text in place of a list empties it: the 42 is gone.
    EXPECT_TRUE(Read(R"({"l":5})").l.empty());
    EXPECT_TRUE(Read(R"({"l":"x"})").l.empty());
    // Null and an object, unlike a number or a text, leave the old elements in place.
    EXPECT_EQ(Read(R"({"l":null})").l, std::vector<int32_t>{42});
    EXPECT_EQ(Read(R"({"l":{"x":1}})").l, std::vector<int32_t>{42});
    EXPECT_EQ(Read(R"({"l":[1,2.0,-3]})").l, (std::vector<int32_t>{1, 2, -3}));
    // An enum is taken by name in any letter case, by number, or by a text that holds a number,
    // blanks in front included.
    for (const char* t :
         {R"({"shade":"Green"})", R"({"shade":"gREEN"})", R"({"shade":1})", R"({"shade":" 1"})"})
        EXPECT_EQ(Read(t).shade, Shade::Green) << t;
    EXPECT_EQ(Read(R"({"shade":true})").shade, Shade::Red);
    EXPECT_EQ(Read(R"({"shade":1.5})").shade, Shade::Red);
    // Keys are trimmed before conversion, so " 7 " becomes 7. This is also why "1" and " 1" in one
    // map collide and are refused below.
    EXPECT_EQ(Read(R"({"m":{" 7 ":true,"-2":false}})").m, (std::map<int32_t, bool>{{7, true}, {-2, false}}));
    EXPECT_TRUE(Read(R"({"m":[1]})").m.empty());
    EXPECT_EQ(Read(R"({"any":{"a":[1,"x"]}})").any, SaveAny::parse(R"({"a":[1.0,"x"]})"));
    EXPECT_TRUE(Read(R"({"byBool":{}})").byBool.empty()) << "an empty map of any key reads";
}

TEST(SaveReader, UpdatesRecordsAndReadsComponents) {
    Sample s = Read(R"({"inner":{"a":1}})");
    EXPECT_EQ(s.inner.a, 1);
    EXPECT_EQ(s.inner.label, "five") << "a record that holds a value keeps its other fields";
    EXPECT_EQ(s.inner.values, std::vector<int32_t>{5});
    Sample n = Read(R"({"maybeInner":{"a":1}})");
    ASSERT_TRUE(n.maybeInner);
    EXPECT_EQ(n.maybeInner->a, 1);
    EXPECT_EQ(n.maybeInner->label, "inner") << "a record holding nothing gets a new one with defaults";
    // A vector is rebuilt from the object, not merged as a record is: y converts from the text
    // "2.5", and z becomes 0 rather than keeping its 9. An empty object therefore gives all zeros.
    Sample v = Read(R"({"v":{"x":1,"y":"2.5","z":"no"}})");
    EXPECT_EQ(v.v, Vector3(1, 2.5f, 0));
    EXPECT_EQ(Read(R"({"v":{}})").v, Vector3(0, 0, 0));
    EXPECT_EQ(Read(R"({"v":5})").v, Vector3(9, 9, 9));
}

// The member starts as {5, "five", {5}}, so equality with Inner{} proves that the whole record was
// replaced.
TEST(SaveReader, ARecordMemberGivenANonObjectGetsAFreshDefaultRecord) {
    for (const char* text : {R"({"inner":5})", R"({"inner":"x"})", R"({"inner":[1]})", R"({"inner":true})"}) {
        Sample s = Read(text);
        EXPECT_EQ(s.inner, Inner{}) << text;
    }
    EXPECT_EQ(Read(R"({"inner":null})").inner, (Inner{5, "five", {5}})) << "null gives no value: kept";
}

namespace {
// Containers whose element kinds have an empty form to stand in for null. Lists and maps of
// numbers, as in Sample, fail on null instead.
struct Holders {
    std::vector<std::string> texts;
    std::vector<std::vector<int32_t>> lists;
    std::vector<Inner> records;
    std::map<std::string, std::vector<int32_t>> named;
    static void Reflect(Fields<Holders>& f) {
        f.Field("texts", &Holders::texts)
            .Field("lists", &Holders::lists)
            .Field("records", &Holders::records)
            .Field("named", &Holders::named);
    }
};
}  // namespace

TEST(SaveReader, ANullInsideASequenceOrMapOfTextsListsOrRecordsIsAnAbsentElement) {
    Holders h;
    auto r = SaveSystemDeserializer::Deserialize(
        R"({"texts":["a",null,"c"],"lists":[[1],null],"records":[{"a":2},null],"named":{"k":null,"j":[3]}})",
        h);
    ASSERT_TRUE(r.ok) << r.error;
    // The null keeps its place as an empty text, so "c" stays at index 2.
    EXPECT_EQ(h.texts, (std::vector<std::string>{"a", "", "c"}));
    EXPECT_EQ(h.lists, (std::vector<std::vector<int32_t>>{{1}, {}}));
    ASSERT_EQ(h.records.size(), 2u);
    EXPECT_EQ(h.records[0].a, 2);
    EXPECT_EQ(h.records[1], Inner{});
    EXPECT_EQ(h.named["k"], std::vector<int32_t>{});
    EXPECT_EQ(h.named["j"], std::vector<int32_t>{3});
}

// A break anywhere discards the whole text: a stays -1 even for {"a":1} x, whose first part is
// well formed. The cases also show that a number, word or quoted text cannot be the root.
TEST(SaveReader, RefusesBrokenTexts) {
    const char* texts[] = {
        R"({"a":1]})",
        "]",
        R"({"s":"abc})",
        "5",
        "hello",
        R"("str")",
        "",
        "   ",
        "\r\n",
        R"({"a":1} x)",
        R"({"a":1}})",
        R"({"a" 1})",
        R"({"a":1 "b":2})",
        R"({"l":[1 2]})",
        R"({"a":})",
        R"({"s":"\u12"})",
        R"({"s":"x\)",
        R"([)",
        R"({"a":[1,2})",
        R"({:1})",
    };
    for (const char* t : texts) {
        Sample s = Read(t, false);
        EXPECT_EQ(s.a, -1) << t;
    }
    // The brackets are balanced, so only the depth limit can refuse this text; 100 levels must
    // still pass.
    std::string deep(100000, '[');
    std::string error;
    EXPECT_FALSE(SaveJsonReader::Parse(deep + std::string(100000, ']'), error)) << "too deep";
    EXPECT_TRUE(SaveJsonReader::Parse(std::string(100, '[') + std::string(100, ']'), error)) << error;
}

// A plain member given an unsuitable value keeps its old one and the read succeeds, but an
// unsuitable element fails the read: "a":"5" is accepted above, [1,"x"] is not.
TEST(SaveReader, RefusesValuesASequenceOrMapCannotHold) {
    const char* texts[] = {
        R"({"l":[1,null]})",
        R"({"l":[1,"x"]})",
        R"({"l":[1,2.5]})",
        R"({"m":{"x":true}})",
        R"({"m":{"1":true," 1":false}})",
        R"({"m":{"1":"yes"}})",
        R"({"byBool":{"true":1}})",
        R"({"inner":{"values":[null]}})",
        R"({"named":{"k":null}})",
    };
    for (const char* t : texts) Read(t, false);
}

namespace {
// Static fields, read through DescOf instead of an object. On this path members are applied one
// after another, so those before a failure stay changed.
struct Saved {
    static inline int32_t a = -1;
    static inline Shade shade = Shade::Red;
    static inline Inner inner{5, "five", {5}};
    static inline bool b = false;
    // Call this first in each test that uses Saved, since the statics keep what an earlier test
    // wrote. The values must match the initializers above.
    static void Reset() { a = -1, shade = Shade::Red, inner = Inner{5, "five", {5}}, b = false; }
    static void Reflect(Fields<Saved>& f) {
        f.Static("a", &a).Static("shade", &shade).Static("inner", &inner).Static("b", &b);
    }
};
}  // namespace

TEST(SaveReader, AnUnknownEnumNameFailsWithAnErrorLine) {
    Saved::Reset();
    // Counted before the read, so that errors logged by earlier tests do not matter; the read must
    // add exactly one.
    int errors = pw::engine::core::Log::ErrorCount();
    auto r = SaveSystemDeserializer::Deserialize(R"({"a":3,"shade":"Purple","b":true})", DescOf<Saved>());
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("Purple"), std::string::npos) << r.error;
    EXPECT_EQ(pw::engine::core::Log::ErrorCount(), errors + 1);
    EXPECT_EQ(Saved::a, 3) << "members before the failure keep their new values";
    EXPECT_FALSE(Saved::b) << "members after it are not applied";
}

TEST(SaveReader, AFailingMemberIsNotAppliedInPart) {
    Saved::Reset();
    auto r = SaveSystemDeserializer::Deserialize(R"({"a":9,"inner":{"a":1,"values":[1,null]},"b":true})",
                                                 DescOf<Saved>());
    EXPECT_FALSE(r.ok);
    // The error gives the path to the bad element with a zero-based index: the null is the second
    // value, hence [1].
    EXPECT_NE(r.error.find("inner.values[1]"), std::string::npos) << r.error;
    EXPECT_EQ(Saved::a, 9);
    EXPECT_EQ(Saved::inner.a, 5) << "the failing member is checked in full before any of it is applied";
    EXPECT_FALSE(Saved::b);
    // Reading into an object is all or nothing: a would be 9 if members were applied in turn, as
    // they are for the statics above.
    Sample s = Read(R"({"a":9,"l":[null]})", false);
    EXPECT_EQ(s.a, -1) << "a record read as a whole is left as it was when it fails";
}
