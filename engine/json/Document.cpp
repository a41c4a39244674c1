#include "engine/json/Document.h"

#include <algorithm>
#include <cstddef>
#include <functional>

namespace pw::engine::json {

using detail::Value;
using Kind = Node::Kind;

static_assert(sizeof(Value) == 16, "a value is two words");

namespace {

void SetKind(Value& v, Kind k) {
    v.kind = static_cast<uint32_t>(k) & 0xF;
}

Kind KindOf(const Value& v) {
    return static_cast<Kind>(v.kind);
}

}  // namespace

// Receives nlohmann's parse events. The elements of the containers being read wait on a stack; when a
// container closes they move, in key order for an object, to the end of the document's values, so
// that each container's elements are contiguous (inner containers before outer ones). Each key is
// kept once and numbered.
class DocumentBuilder {
public:
    using json = nlohmann::json;

    explicit DocumentBuilder(Document& doc) : doc_(doc), keySlots_(64, 0) {}

    bool null() { return Push(Kind::Null); }
    bool boolean(bool b) {
        Value& v = Push();
        SetKind(v, Kind::Boolean);
        v.boolean = b;
        return true;
    }
    bool number_integer(json::number_integer_t i) {
        Value& v = Push();
        SetKind(v, Kind::Integer);
        v.integer = i;
        return true;
    }
    bool number_unsigned(json::number_unsigned_t u) {
        Value& v = Push();
        SetKind(v, Kind::Unsigned);
        v.unsignedInteger = u;
        return true;
    }
    bool number_float(json::number_float_t d, const json::string_t&) {
        Value& v = Push();
        SetKind(v, Kind::Float);
        v.real = d;
        return true;
    }
    bool string(json::string_t& s) {
        Value& v = Push();
        SetKind(v, Kind::Text);
        v.at = AddChars(s);
        v.size = static_cast<uint32_t>(s.size());
        return true;
    }
    bool binary(json::binary_t&) { return false; }  // text has none
    bool key(json::string_t& k) {
        key_ = KeyNumber(k);
        return true;
    }
    bool start_object(std::size_t) { return Open(Kind::Object); }
    bool start_array(std::size_t) { return Open(Kind::Array); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        error_ = e.what();
        return false;
    }

    const std::string& error() const { return error_; }

private:
    struct Open_ {
        Value container;  // kind and key; its elements are pending_[first..]
        size_t first;
    };

    uint32_t AddChars(std::string_view s) {
        const size_t at = doc_.chars_.size();
        doc_.chars_.append(s);
        return static_cast<uint32_t>(at);
    }
    // The key's number: found in an open-addressed table of the keys so far, or a new one.
    uint32_t KeyNumber(std::string_view k) {
        const size_t mask = keySlots_.size() - 1;
        for (size_t i = std::hash<std::string_view>()(k) & mask;; i = (i + 1) & mask) {
            uint32_t& slot = keySlots_[i];
            if (slot == 0) {
                const auto number = static_cast<uint32_t>(doc_.keys_.size());
                doc_.keys_.push_back({AddChars(k), static_cast<uint32_t>(k.size())});
                slot = number + 1;
                if (doc_.keys_.size() * 2 > keySlots_.size()) Rehash();
                return number;
            }
            if (doc_.KeyText(slot - 1) == k) return slot - 1;
        }
    }
    void Rehash() {
        std::vector<uint32_t> slots(keySlots_.size() * 2, 0);
        const size_t mask = slots.size() - 1;
        for (uint32_t n = 0; n < doc_.keys_.size(); ++n) {
            size_t i = std::hash<std::string_view>()(doc_.KeyText(n)) & mask;
            while (slots[i] != 0) i = (i + 1) & mask;
            slots[i] = n + 1;
        }
        keySlots_.swap(slots);
    }
    bool InObject() const { return !open_.empty() && KindOf(open_.back().container) == Kind::Object; }
    // A new value in the container being read (its key with it) or the root.
    Value& Push() {
        Value& v = open_.empty() ? doc_.root_ : pending_.emplace_back();
        if (InObject()) v.key = key_;
        return v;
    }
    bool Push(Kind k) {
        SetKind(Push(), k);
        return true;
    }
    bool Open(Kind k) {
        Value v;
        SetKind(v, k);
        if (InObject()) v.key = key_;
        open_.push_back({v, pending_.size()});
        return true;
    }
    bool Close() {
        Value v = open_.back().container;
        const size_t first = open_.back().first;
        open_.pop_back();
        v.at = doc_.values_.size();
        if (KindOf(v) == Kind::Object)
            MoveMembers(first);
        else
            doc_.values_.insert(doc_.values_.end(), pending_.begin() + static_cast<ptrdiff_t>(first),
                                pending_.end());
        v.size = static_cast<uint32_t>(doc_.values_.size() - v.at);
        pending_.resize(first);
        if (open_.empty())
            doc_.root_ = v;
        else
            pending_.push_back(v);
        return true;
    }
    std::string_view KeyOf(const Value& v) const { return doc_.KeyText(v.key); }
    // An object's members in key order; of a repeated key only the last one read.
    void MoveMembers(size_t first) {
        const size_t n = pending_.size() - first;
        bool ordered = true;
        for (size_t i = first + 1; i < pending_.size() && ordered; ++i)
            ordered = KeyOf(pending_[i - 1]) < KeyOf(pending_[i]);
        if (ordered) {
            doc_.values_.insert(doc_.values_.end(), pending_.begin() + static_cast<ptrdiff_t>(first),
                                pending_.end());
            return;
        }
        order_.resize(n);
        for (size_t i = 0; i < n; ++i) order_[i] = static_cast<uint32_t>(first + i);
        std::sort(order_.begin(), order_.end(), [&](uint32_t a, uint32_t b) {
            if (pending_[a].key == pending_[b].key) return a < b;
            return KeyOf(pending_[a]) < KeyOf(pending_[b]);
        });
        for (size_t i = 0; i < n; ++i)
            if (i + 1 == n || pending_[order_[i]].key != pending_[order_[i + 1]].key)
                doc_.values_.push_back(pending_[order_[i]]);
    }

    Document& doc_;
    std::vector<Value> pending_;  // elements of the open containers, outermost first
    std::vector<Open_> open_;
    std::vector<uint32_t> order_;     // scratch for sorting an object's members
    std::vector<uint32_t> keySlots_;  // key numbers + 1 by hash, 0 where free; at most half full
    uint32_t key_ = 0;
    std::string error_;
};

std::optional<Document> Document::Parse(std::string_view text, std::string& error) {
    if (text.size() > kMaxBytes) {
        error = "a JSON text of 256 MiB or more cannot be read";
        return std::nullopt;
    }
    Document doc;
    // Room for everything at once: decoded texts and keys never outgrow their source, and templates
    // spend 14 bytes of text or more on a value (denser texts grow the block as they go).
    doc.chars_.reserve(text.size());
    doc.values_.reserve(text.size() / 8 + 1);
    DocumentBuilder builder(doc);
    if (!nlohmann::json::sax_parse(text.data(), text.data() + text.size(), &builder)) {
        error = builder.error();
        return std::nullopt;
    }
    return doc;
}

void Node::PrefetchSubtree(Node previousSibling) const {
    if (!IsArray() && !IsObject()) return;
    const Value* end = Elements() + value_->size;
    const Value* begin = Elements();
    if (previousSibling.IsArray() || previousSibling.IsObject()) {
        const Value* after = previousSibling.Elements() + previousSibling.value_->size;
        if (after <= begin) begin = after;
    }
    constexpr size_t kLine = 64, kMostBytes = 16 * 1024;  // a large subtree is asked for in part
    const char* from = reinterpret_cast<const char*>(begin);
    const char* to = reinterpret_cast<const char*>(end);
    if (static_cast<size_t>(to - from) > kMostBytes) to = from + kMostBytes;
    for (const char* at = from; at < to; at += kLine) __builtin_prefetch(at);
}

Node Node::Find(std::string_view key) const {
    if (!IsObject()) return {};
    const Value* first = Elements();
    const Value* last = first + value_->size;
    const Value* it = std::lower_bound(
        first, last, key, [&](const Value& v, std::string_view k) { return doc_->KeyText(v.key) < k; });
    if (it == last || doc_->KeyText(it->key) != key) return {};
    return {doc_, it};
}

// Without recursion: a document may nest deeper than the stack would allow.
nlohmann::json Node::ToJson() const {
    nlohmann::json out;
    if (!value_) return out;
    std::vector<std::pair<Node, nlohmann::json*>> todo{{*this, &out}};
    while (!todo.empty()) {
        const auto [n, to] = todo.back();
        todo.pop_back();
        switch (n.kind()) {
            case Kind::Null:
                break;
            case Kind::Boolean:
                *to = n.value_->boolean;
                break;
            case Kind::Integer:
                *to = n.value_->integer;
                break;
            case Kind::Unsigned:
                *to = n.value_->unsignedInteger;
                break;
            case Kind::Float:
                *to = n.value_->real;
                break;
            case Kind::Text:
                *to = std::string(n.Text());
                break;
            case Kind::Array: {
                *to = nlohmann::json::array();
                auto& elements = to->get_ref<nlohmann::json::array_t&>();
                elements.resize(n.size());  // never resized again: the pointers below stay valid
                for (size_t i = 0; i < n.size(); ++i) todo.emplace_back(n[i], &elements[i]);
                break;
            }
            case Kind::Object:
                *to = nlohmann::json::object();
                for (const Member& m : n.members()) todo.emplace_back(m.value, &(*to)[std::string(m.key)]);
                break;
        }
    }
    return out;
}

}  // namespace pw::engine::json
