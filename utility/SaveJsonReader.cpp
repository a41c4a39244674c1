/*
 * Turns save text into a tree of SaveJsonNode values and writes a node back as compact text. Parse
 * drops line breaks and hands the rest to a one-use Parser, whose Root demands a container and
 * then descends through Value, Object and Array. These methods share one cursor, i_, which steps
 * back only after an unpaired surrogate escape. The first failure stores its reason and offset and
 * is passed straight up, so a partly built tree does not leave Parse. ToText goes the other way,
 * walking a finished node with AppendText.
 */
#include "utility/SaveJsonReader.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <unordered_map>

namespace Tandrel::Utility::GenericUtilities {

namespace {

// Line breaks are absent here because Parse removes them before a Parser runs.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\f' || c == '\v';
}
bool IsDelimiter(char c) {
    return IsSpace(c) || c == ',' || c == ':' || c == '[' || c == ']' || c == '{' || c == '}' || c == '"';
}
// Only `a` is folded, so `b` must already be lower case: ("TRUE", "true") matches, but ("true",
// "TRUE") does not.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// JSON number notation: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
bool IsJsonNumber(std::string_view s) {
    size_t i = 0, n = s.size();
    auto digits = [&] {
        size_t start = i;
        while (i < n && s[i] >= '0' && s[i] <= '9') ++i;
        return i > start;
    };
    if (i < n && s[i] == '-') ++i;
    // A leading zero must stand alone before the point or exponent. For "012" the cursor stops at
    // the 1, the final test i == n fails, and Word keeps "012" as text.
    if (i < n && s[i] == '0')
        ++i;
    else if (!digits())
        return false;
    if (i < n && s[i] == '.') {
        ++i;
        if (!digits()) return false;
    }
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
        if (!digits()) return false;
    }
    return i == n;
}

// from_chars leaves v alone when the value is out of range, hence the second conversion: "1e999"
// comes back as infinity. The copy supplies the terminating null that strtod needs and a
// string_view does not promise.
double ToDouble(std::string_view s) {
    double v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec == std::errc()) return v;
    std::string copy(s);  // out of range: strtod gives the infinity or zero
    return std::strtod(copy.c_str(), nullptr);
}

void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Holds a view of the text and a reference to the caller's error string, so both must outlive it.
// The cursor is not reset, so one Parser serves one call of Root.
class Parser {
public:
    Parser(std::string_view text, std::string& error) : s_(text), error_(error) {}

    std::optional<SaveJsonNode> Root() {
        SkipSpace();
        if (i_ >= s_.size()) return Fail("the text is empty");
        if (s_[i_] != '{' && s_[i_] != '[') return Fail("the text holds no object or array");
        SaveJsonNode root;
        if (!Value(root, 0)) return std::nullopt;
        SkipSpace();
        if (i_ < s_.size()) return Fail(std::string("unexpected '") + s_[i_] + "' after the end of the text");
        return root;
    }

private:
    // Callers that return bool write `return Fail(...), false`, where the comma operator records
    // the reason before giving false. The offset counts characters after line breaks were removed,
    // so it can be smaller than the position in the text given to Parse.
    std::nullopt_t Fail(const std::string& why) {
        error_ = why + " (at offset " + std::to_string(i_) + ")";
        return std::nullopt;
    }
    void SkipSpace() {
        while (i_ < s_.size() && IsSpace(s_[i_])) ++i_;
    }

    // Expects `out` to be a fresh node, because String, Array and Object append to what it holds.
    // `depth` is the number of containers already open around the value.
    bool Value(SaveJsonNode& out, int depth) {
        SkipSpace();
        if (i_ >= s_.size()) return Fail("the text ends where a value should be"), false;
        char c = s_[i_];
        if (c == '{' || c == '[') {
            // Root starts at 0, so 512 nested containers pass and the next one is refused. This
            // also bounds the recursion, and with it the stack use.
            if (depth >= SaveJsonReader::kMaxDepth) return Fail("the text is nested too deeply"), false;
            return c == '{' ? Object(out, depth + 1) : Array(out, depth + 1);
        }
        if (c == '"') {
            out.type = SaveJsonNode::Type::String;
            return String(out.text);
        }
        if (c == ']' || c == '}') return Fail(std::string("unexpected '") + c + "'"), false;
        if (c == ',' || c == ':') return Fail(std::string("a value is missing before '") + c + "'"), false;
        return Word(out);
    }

    bool Word(SaveJsonNode& out) {
        size_t start = i_;
        while (i_ < s_.size() && !IsDelimiter(s_[i_])) ++i_;
        std::string_view w = s_.substr(start, i_ - start);
        if (EqualsNoCase(w, "true") || EqualsNoCase(w, "false")) {
            out.type = SaveJsonNode::Type::Bool;
            out.boolean = w.size() == 4;
        } else if (EqualsNoCase(w, "null")) {
            out.type = SaveJsonNode::Type::Null;
        } else if (w == "NaN" || w == "Infinity" || w == "-Infinity") {
            out.type = SaveJsonNode::Type::Number;
            out.number = w == "NaN" ? std::nan("") : (w[0] == '-' ? -HUGE_VAL : HUGE_VAL);
        } else if (IsJsonNumber(w)) {
            out.type = SaveJsonNode::Type::Number;
            out.number = ToDouble(w);
            // The word is an integer if this reads it to its end. "42" does, while "1.5" stops at
            // the point and leaves 1 in out.integer, so that field counts only when isInteger is
            // set. A value beyond 64 bits gives an error code and remains just a double.
            auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), out.integer);
            out.isInteger = ec == std::errc() && end == w.data() + w.size();
        } else {
            out.type = SaveJsonNode::Type::String;
            out.text.assign(w);
        }
        return true;
    }

    // Copies plain characters in runs: runStart marks the first one not yet copied, and a run is
    // appended when an escape or the closing quotation mark ends it.
    bool String(std::string& out) {
        ++i_;  // opening quotation mark
        size_t runStart = i_;
        while (i_ < s_.size()) {
            char c = s_[i_];
            if (c == '"') {
                out.append(s_.substr(runStart, i_ - runStart));
                ++i_;
                return true;
            }
            if (c != '\\') {
                ++i_;
                continue;
            }
            out.append(s_.substr(runStart, i_ - runStart));
            if (++i_ >= s_.size()) break;
            char e = s_[i_++];
            switch (e) {
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u': {
                    uint32_t cp = 0;
                    if (!Hex4(cp)) return false;
                    // A high surrogate is joined with a low one escaped directly after it: D83D
                    // and DE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
                    if (cp >= 0xD800 && cp <= 0xDBFF && i_ + 1 < s_.size() && s_[i_] == '\\' &&
                        s_[i_ + 1] == 'u') {
                        size_t back = i_;
                        i_ += 2;
                        uint32_t low = 0;
                        if (!Hex4(low)) return false;
                        if (low >= 0xDC00 && low <= 0xDFFF)
                            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                        else
                            i_ = back;  // not a pair: the second escape stands on its own
                    }
                    // A surrogate still alone here, high or low, becomes U+FFFD, since AppendUtf8
                    // would turn it into bytes that are not valid UTF-8.
                    if (cp >= 0xD800 && cp <= 0xDFFF) cp = 0xFFFD;
                    AppendUtf8(out, cp);
                    break;
                }
                default:
                    out += e;
                    break;
            }
            runStart = i_;
        }
        return Fail("a string has no closing quotation mark"), false;
    }

    // `cp` must be 0 on entry, as the digits are shifted into it. The cursor moves only after all
    // four are good, so the error offset points at the first digit.
    bool Hex4(uint32_t& cp) {
        if (i_ + 4 > s_.size()) return Fail("\\u needs four hexadecimal digits"), false;
        for (int k = 0; k < 4; ++k) {
            int h = HexValue(s_[i_ + k]);
            if (h < 0) return Fail("\\u needs four hexadecimal digits"), false;
            cp = cp * 16 + static_cast<uint32_t>(h);
        }
        i_ += 4;
        return true;
    }

    // Skips commas (any number); true when the next character closes the container.
    bool SkipCommas(char close, bool& sawComma) {
        sawComma = false;
        for (;;) {
            SkipSpace();
            if (i_ < s_.size() && s_[i_] == ',') {
                sawComma = true;
                ++i_;
                continue;
            }
            // This is false at the end of the text as well, so Array and Object must test for the
            // end before they read s_[i_].
            return i_ < s_.size() && s_[i_] == close;
        }
    }

    // Commas are skipped before each element, so "[1,]" and "[,,1]" both give one element and no
    // nulls are filled in. From the second element on, at least one comma is required.
    bool Array(SaveJsonNode& out, int depth) {
        out.type = SaveJsonNode::Type::Array;
        ++i_;
        bool first = true, comma = false;
        for (;;) {
            if (SkipCommas(']', comma)) {
                ++i_;
                return true;
            }
            if (i_ >= s_.size()) return Fail("an array has no closing bracket"), false;
            if (!first && !comma) return Fail("a comma is missing between array elements"), false;
            out.items.emplace_back();
            if (!Value(out.items.back(), depth)) return false;
            first = false;
        }
    }

    bool Object(SaveJsonNode& out, int depth) {
        out.type = SaveJsonNode::Type::Object;
        ++i_;
        bool first = true, comma = false;
        std::unordered_map<std::string, size_t> index;  // only for large objects
        for (;;) {
            if (SkipCommas('}', comma)) {
                ++i_;
                return true;
            }
            if (i_ >= s_.size()) return Fail("an object has no closing brace"), false;
            if (!first && !comma) return Fail("a comma is missing between object members"), false;
            first = false;
            std::string name;
            char c = s_[i_];
            if (c == '"') {
                if (!String(name)) return false;
            } else if (!IsDelimiter(c)) {
                size_t start = i_;
                while (i_ < s_.size() && !IsDelimiter(s_[i_])) ++i_;
                name.assign(s_.substr(start, i_ - start));
            } else {
                return Fail(std::string("unexpected '") + c + "' where a member name should be"), false;
            }
            SkipSpace();
            if (i_ >= s_.size() || s_[i_] != ':')
                return Fail("a colon is missing after \"" + name + "\""), false;
            ++i_;
            SaveJsonNode value;
            if (!Value(value, depth)) return false;
            size_t existing = Lookup(out, index, name);
            if (existing != npos) {
                out.members[existing].value = std::move(value);
            } else {
                // This must come before the push_back: members.size() is still the position the
                // new member will take, and `name` is moved from there.
                if (!index.empty() || out.members.size() >= kIndexFrom)
                    index.emplace(name, out.members.size());
                out.members.push_back(SaveJsonMember{std::move(name), std::move(value)});
            }
        }
    }

    static constexpr size_t npos = static_cast<size_t>(-1);
    static constexpr size_t kIndexFrom = 16;
    // Small objects are searched one by one. Once 16 members exist, the next lookup enters them
    // all in the index, and Object adds each later one, so the index stays as long as the member
    // list. Object replaces repeats, which keeps the names unique.
    static size_t Lookup(SaveJsonNode& obj, std::unordered_map<std::string, size_t>& index,
                         const std::string& name) {
        if (obj.members.size() >= kIndexFrom && index.size() < obj.members.size())
            for (size_t k = index.size(); k < obj.members.size(); ++k) index.emplace(obj.members[k].name, k);
        if (!index.empty()) {
            auto it = index.find(name);
            return it == index.end() ? npos : it->second;
        }
        for (size_t k = 0; k < obj.members.size(); ++k)
            if (obj.members[k].name == name) return k;
        return npos;
    }

    std::string_view s_;
    std::string& error_;
    size_t i_ = 0;
};

void AppendQuoted(std::string& out, const std::string& s) {
    out += '"';
    for (char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            static const char* hex = "0123456789abcdef";
            out += "\\u00";
            out += hex[(c >> 4) & 0xF];
            out += hex[c & 0xF];
        } else {
            out += c;
        }
    }
    out += '"';
}

void AppendText(std::string& out, const SaveJsonNode& n) {
    switch (n.type) {
        case SaveJsonNode::Type::Null:
            out += "null";
            break;
        case SaveJsonNode::Type::Bool:
            out += n.boolean ? "true" : "false";
            break;
        case SaveJsonNode::Type::Number: {
            // to_chars would write these as nan and inf, which Word takes for text, so they are
            // spelled the way Word reads them.
            if (std::isnan(n.number)) {
                out += "NaN";
            } else if (std::isinf(n.number)) {
                out += n.number < 0 ? "-Infinity" : "Infinity";
            } else {
                char buf[32];
                auto r = std::to_chars(buf, buf + sizeof buf, n.number);
                out.append(buf, r.ptr);
            }
            break;
        }
        case SaveJsonNode::Type::String:
            AppendQuoted(out, n.text);
            break;
        case SaveJsonNode::Type::Array:
            out += '[';
            for (size_t k = 0; k < n.items.size(); ++k) {
                if (k) out += ',';
                AppendText(out, n.items[k]);
            }
            out += ']';
            break;
        case SaveJsonNode::Type::Object:
            out += '{';
            for (size_t k = 0; k < n.members.size(); ++k) {
                if (k) out += ',';
                AppendQuoted(out, n.members[k].name);
                out += ':';
                AppendText(out, n.members[k].value);
            }
            out += '}';
            break;
    }
}

}  // namespace

const SaveJsonNode* SaveJsonNode::Find(std::string_view name) const {
    for (auto& [k, v] : members)
        if (k == name) return &v;
    return nullptr;
}

// Only a string at the top is returned bare; one inside a container is quoted. The text ab gives
// ab, an array holding it gives ["ab"].
std::string SaveJsonNode::ToText() const {
    if (type == Type::String) return text;
    std::string out;
    AppendText(out, *this);
    return out;
}

std::optional<SaveJsonNode> SaveJsonReader::Parse(std::string_view text, std::string& error) {
    if (text.find_first_of("\r\n") == std::string_view::npos) return Parser(text, error).Root();
    // Must live until Root returns, since the Parser only views it; the tree owns its strings.
    // Removal joins what a break separated: "[1", a line feed and "2]" parse as an array holding
    // 12.
    std::string filtered;
    filtered.reserve(text.size());
    for (char c : text)
        if (c != '\r' && c != '\n') filtered += c;
    return Parser(filtered, error).Root();
}

}  // namespace Tandrel::Utility::GenericUtilities
