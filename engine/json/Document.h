// A read-only JSON document, what templates are built from: parsed from text by nlohmann's parser
// (its SAX interface: the same grammar, numbers and error messages as nlohmann::json::parse) into
// contiguous blocks (values, characters, and each key once), freed at once; no allocation per value
// or key. It reads as the tree would: an object's members in key order (sorted by byte, as std::map
// keeps them; a repeated key keeps its last value), numbers as integer, unsigned or float.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace pw::engine::json {

class Document;
class Node;

namespace detail {
// One value; an object's member carries its key. Containers and texts point into their document.
struct Value;
}  // namespace detail

// A view of a value of a Document, valid while the document lives. A default Node is absent (what
// Find gives for a missing key): it tests false and is of no kind.
class Node {
public:
    enum class Kind : uint8_t { Null, Boolean, Integer, Unsigned, Float, Text, Array, Object };
    struct Member;
    class MemberIterator;
    struct Members;

    Node() = default;
    explicit operator bool() const { return value_ != nullptr; }

    Kind kind() const;  // of a present node
    bool Is(Kind k) const;
    bool IsNull() const { return Is(Kind::Null); }
    bool IsBoolean() const { return Is(Kind::Boolean); }
    bool IsNumber() const;   // integer, unsigned or float
    bool IsInteger() const;  // integer or unsigned, as nlohmann's is_number_integer
    bool IsText() const { return Is(Kind::Text); }
    bool IsArray() const { return Is(Kind::Array); }
    bool IsObject() const { return Is(Kind::Object); }

    bool Boolean() const;
    // A number converted as nlohmann's get<T>() converts it (from the kind it was read as).
    template <class T>
    T Number() const;
    std::string_view Text() const;

    size_t size() const;                    // an array's elements or an object's members; else 0
    Node operator[](size_t index) const;    // an array's element (index < size())
    Node Find(std::string_view key) const;  // an object's member, absent when there is none
    Members members() const;                // an object's members in key order
    // Asks the cache for this container's subtree, given the sibling read before it (or an absent
    // node): siblings' subtrees lie one after the other in the document, each ending with its own
    // elements. For readers that walk a large document and find its start long gone from the cache.
    void PrefetchSubtree(Node previousSibling) const;

    nlohmann::json ToJson() const;  // the value as a tree, for messages that show it
    std::string Dump() const { return ToJson().dump(); }

private:
    friend class Document;
    Node(const Document* doc, const detail::Value* value) : doc_(doc), value_(value) {}
    const detail::Value* Elements() const;

    const Document* doc_ = nullptr;
    const detail::Value* value_ = nullptr;
};

namespace detail {
struct Value {
    uint32_t key = 0;        // an object member's key: its number among the document's keys
    uint32_t size : 28 = 0;  // a text's bytes, an array's elements, an object's members
    uint32_t kind : 4 = 0;   // a Node::Kind
    union {
        bool boolean;
        int64_t integer;
        uint64_t unsignedInteger;
        double real;
        uint64_t at = 0;  // a text's first character, a container's first element
    };
};
}  // namespace detail

class Document {
public:
    // Parses `text` as nlohmann::json::parse does; on a syntax error or a number out of range, nullopt
    // with nlohmann's message (its what()) in `error`.
    static std::optional<Document> Parse(std::string_view text, std::string& error);

    Node root() const { return {this, &root_}; }

private:
    friend class Node;
    friend class DocumentBuilder;
    // The most bytes a text may have, and a document's texts and keys together.
    static constexpr size_t kMaxBytes = (size_t{1} << 28) - 1;
    struct Key {
        uint32_t at, size;  // in chars_
    };
    std::string_view Chars(uint64_t at, uint32_t size) const { return {chars_.data() + at, size}; }
    std::string_view KeyText(uint32_t key) const { return Chars(keys_[key].at, keys_[key].size); }

    std::vector<detail::Value> values_;  // every container's elements, each container's contiguous
    std::string chars_;                  // every text, and each key once
    std::vector<Key> keys_;              // the keys, numbered in the order first read
    detail::Value root_;
};

struct Node::Member {
    std::string_view key;
    Node value;
};

class Node::MemberIterator {
public:
    MemberIterator(const Document* doc, const detail::Value* at) : doc_(doc), at_(at) {}
    Member operator*() const { return {doc_->KeyText(at_->key), Node(doc_, at_)}; }
    MemberIterator& operator++() {
        ++at_;
        return *this;
    }
    bool operator!=(const MemberIterator& other) const { return at_ != other.at_; }

private:
    const Document* doc_;
    const detail::Value* at_;
};

struct Node::Members {
    MemberIterator first, last;
    MemberIterator begin() const { return first; }
    MemberIterator end() const { return last; }
};

inline Node::Kind Node::kind() const {
    return static_cast<Kind>(value_->kind);
}

inline bool Node::Is(Kind k) const {
    return value_ && kind() == k;
}

inline bool Node::IsNumber() const {
    return value_ && (kind() == Kind::Integer || kind() == Kind::Unsigned || kind() == Kind::Float);
}

inline bool Node::IsInteger() const {
    return value_ && (kind() == Kind::Integer || kind() == Kind::Unsigned);
}

inline bool Node::Boolean() const {
    return value_->boolean;
}

template <class T>
T Node::Number() const {
    switch (kind()) {
        case Kind::Integer:
            return static_cast<T>(value_->integer);
        case Kind::Unsigned:
            return static_cast<T>(value_->unsignedInteger);
        case Kind::Float:
            return static_cast<T>(value_->real);
        case Kind::Boolean:
            return static_cast<T>(value_->boolean);
        default:
            return T{};
    }
}

inline std::string_view Node::Text() const {
    return doc_->Chars(value_->at, value_->size);
}

inline size_t Node::size() const {
    return value_ && (kind() == Kind::Array || kind() == Kind::Object) ? value_->size : 0;
}

inline const detail::Value* Node::Elements() const {
    return doc_->values_.data() + value_->at;
}

inline Node Node::operator[](size_t index) const {
    return {doc_, Elements() + index};
}

inline Node::Members Node::members() const {
    if (!IsObject()) return {{doc_, nullptr}, {doc_, nullptr}};
    return {{doc_, Elements()}, {doc_, Elements() + value_->size}};
}

}  // namespace pw::engine::json
