#include "engine/json/Document.h"

#include <algorithm>
#include <cstddef>
#include <limits>

namespace pw::engine::json {

using detail::Value;
using Kind = Node::Kind;

// Receives nlohmann's parse events. The elements of the containers being read wait on a stack; when a
// container closes they move, in key order for an object, to the end of the document's values, so
// that each container's elements are contiguous (inner containers before outer ones).
class DocumentBuilder {
public:
    using json = nlohmann::json;

    explicit DocumentBuilder(Document& doc) : doc_(doc) {}

    bool null() { return Push(Kind::Null); }
    bool boolean(bool b) {
        Value& v = Push();
        v.kind = Kind::Boolean;
        v.boolean = b;
        return true;
    }
    bool number_integer(json::number_integer_t i) {
        Value& v = Push();
        v.kind = Kind::Integer;
        v.integer = i;
        return true;
    }
    bool number_unsigned(json::number_unsigned_t u) {
        Value& v = Push();
        v.kind = Kind::Unsigned;
        v.unsignedInteger = u;
        return true;
    }
    bool number_float(json::number_float_t d, const json::string_t&) {
        Value& v = Push();
        v.kind = Kind::Float;
        v.real = d;
        return true;
    }
    bool string(json::string_t& s) {
        Value& v = Push();
        v.kind = Kind::Text;
        v.at = AddChars(s);
        v.size = static_cast<uint32_t>(s.size());
        return true;
    }
    bool binary(json::binary_t&) { return false; }  // text has none
    bool key(json::string_t& k) {
        key_ = AddChars(k);
        keySize_ = static_cast<uint32_t>(k.size());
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

    uint32_t AddChars(const std::string& s) {
        const size_t at = doc_.chars_.size();
        doc_.chars_.append(s);
        return static_cast<uint32_t>(at);
    }
    // A new value in the container being read (its key with it) or the root.
    Value& Push() {
        Value& v = open_.empty() ? doc_.root_ : pending_.emplace_back();
        if (!open_.empty() && open_.back().container.kind == Kind::Object) {
            v.key = key_;
            v.keySize = keySize_;
        }
        return v;
    }
    bool Push(Kind k) {
        Push().kind = k;
        return true;
    }
    bool Open(Kind k) {
        Value v;
        v.kind = k;
        if (!open_.empty() && open_.back().container.kind == Kind::Object) {
            v.key = key_;
            v.keySize = keySize_;
        }
        open_.push_back({v, pending_.size()});
        return true;
    }
    bool Close() {
        Value v = open_.back().container;
        const size_t first = open_.back().first;
        open_.pop_back();
        v.at = doc_.values_.size();
        if (v.kind == Kind::Object)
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
    std::string_view KeyOf(const Value& v) const { return doc_.Chars(v.key, v.keySize); }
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
            const int c = KeyOf(pending_[a]).compare(KeyOf(pending_[b]));
            return c != 0 ? c < 0 : a < b;
        });
        for (size_t i = 0; i < n; ++i)
            if (i + 1 == n || KeyOf(pending_[order_[i]]) != KeyOf(pending_[order_[i + 1]]))
                doc_.values_.push_back(pending_[order_[i]]);
    }

    Document& doc_;
    std::vector<Value> pending_;  // elements of the open containers, outermost first
    std::vector<Open_> open_;
    std::vector<uint32_t> order_;  // scratch for sorting an object's members
    uint32_t key_ = 0, keySize_ = 0;
    std::string error_;
};

namespace {

// No more values than one per comma and one per container outside texts, and the root.
size_t MostValues(std::string_view text) {
    size_t most = 1;
    bool inText = false, escaped = false;
    for (char c : text) {
        if (inText) {
            inText = escaped || c != '"';
            escaped = !escaped && c == '\\';
        } else {
            inText = c == '"';
            most += c == ',' || c == '[' || c == '{';
        }
    }
    return most;
}

}  // namespace

std::optional<Document> Document::Parse(std::string_view text, std::string& error) {
    if (text.size() > std::numeric_limits<uint32_t>::max()) {
        error = "a JSON text of 4 GiB or more cannot be read";
        return std::nullopt;
    }
    Document doc;
    // Room for everything at once: decoded texts and keys never outgrow their source.
    doc.chars_.reserve(text.size());
    doc.values_.reserve(MostValues(text));
    DocumentBuilder builder(doc);
    if (!nlohmann::json::sax_parse(text.data(), text.data() + text.size(), &builder)) {
        error = builder.error();
        return std::nullopt;
    }
    return doc;
}

Node Node::Find(std::string_view key) const {
    if (!IsObject()) return {};
    const Value* first = Elements();
    const Value* last = first + value_->size;
    const Value* it = std::lower_bound(first, last, key, [&](const Value& v, std::string_view k) {
        return doc_->Chars(v.key, v.keySize) < k;
    });
    if (it == last || doc_->Chars(it->key, it->keySize) != key) return {};
    return {doc_, it};
}

nlohmann::json Node::ToJson() const {
    if (!value_) return nullptr;
    switch (value_->kind) {
        case Kind::Null:
            return nullptr;
        case Kind::Boolean:
            return value_->boolean;
        case Kind::Integer:
            return value_->integer;
        case Kind::Unsigned:
            return value_->unsignedInteger;
        case Kind::Float:
            return value_->real;
        case Kind::Text:
            return std::string(Text());
        case Kind::Array: {
            nlohmann::json a = nlohmann::json::array();
            for (size_t i = 0; i < size(); ++i) a.push_back((*this)[i].ToJson());
            return a;
        }
        case Kind::Object: {
            nlohmann::json o = nlohmann::json::object();
            for (const Member& m : members()) o[std::string(m.key)] = m.value.ToJson();
            return o;
        }
    }
    return nullptr;
}

}  // namespace pw::engine::json
