// A view of an nlohmann::json value with Node's interface (engine/json/Document.h), so that the
// readers of fields and templates are written once, as templates over the view, for both.
#pragma once
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace pw::engine::json {

// Wraps a borrowed pointer into an nlohmann::json tree, so the tree must outlive every view and
// text taken from it. Callers test the kind first, then read the value or step to an element or
// member, which yields another view. A null view stands for an absent value: the kind tests answer
// false, the size is 0 and there are no members.
class JsonNode {
public:
    struct Member;
    class MemberIterator;
    struct Members;

    JsonNode() = default;
    explicit JsonNode(const nlohmann::json* j) : j_(j) {}
    explicit operator bool() const { return j_ != nullptr; }

    bool IsNull() const { return j_ && j_->is_null(); }
    bool IsBoolean() const { return j_ && j_->is_boolean(); }
    bool IsNumber() const { return j_ && j_->is_number(); }
    // Goes by how the number is stored: 2 passes, 2.0 does not.
    bool IsInteger() const { return j_ && j_->is_number_integer(); }
    bool IsText() const { return j_ && j_->is_string(); }
    bool IsArray() const { return j_ && j_->is_array(); }
    bool IsObject() const { return j_ && j_->is_object(); }

    // Boolean, Number and Text dereference the pointer unchecked, so the matching Is test has to
    // come first.
    bool Boolean() const { return j_->get<bool>(); }
    template <class T>
    T Number() const {
        return j_->get<T>();
    }
    std::string_view Text() const { return j_->get_ref<const std::string&>(); }

    // Text counts as 0 here, whereas nlohmann's own size() gives 1 for it.
    size_t size() const { return IsArray() || IsObject() ? j_->size() : 0; }
    JsonNode operator[](size_t index) const { return JsonNode(&(*j_)[index]); }
    void PrefetchSubtree(JsonNode) const {}  // a tree's values are spread over the heap
    // A missing key gives a null view, but a key holding JSON null gives a view that tests true
    // and whose IsNull is true.
    JsonNode Find(std::string_view key) const {
        if (!IsObject()) return {};
        auto it = j_->find(key);
        return it == j_->end() ? JsonNode() : JsonNode(&*it);
    }
    Members members() const;  // an object's members in key order; nothing for any other value

    const nlohmann::json& tree() const { return *j_; }
    nlohmann::json ToJson() const { return j_ ? *j_ : nlohmann::json(); }
    std::string Dump() const { return j_ ? j_->dump() : "null"; }

private:
    static const nlohmann::json& Empty() {
        static const nlohmann::json empty = nlohmann::json::object();
        return empty;
    }
    const nlohmann::json* j_ = nullptr;
};

struct JsonNode::Member {
    std::string_view key;
    JsonNode value;
};

class JsonNode::MemberIterator {
public:
    explicit MemberIterator(nlohmann::json::const_iterator it) : it_(it) {}
    Member operator*() const { return {it_.key(), JsonNode(&it_.value())}; }
    MemberIterator& operator++() {
        ++it_;
        return *this;
    }
    bool operator!=(const MemberIterator& other) const { return it_ != other.it_; }

private:
    nlohmann::json::const_iterator it_;
};

struct JsonNode::Members {
    const nlohmann::json* j;
    MemberIterator begin() const { return MemberIterator(j->begin()); }
    MemberIterator end() const { return MemberIterator(j->end()); }
};

inline JsonNode::Members JsonNode::members() const {
    // The shared empty object gives both iterators one container, as nlohmann refuses to compare
    // iterators of different ones.
    return {IsObject() ? j_ : &Empty()};
}

}  // namespace pw::engine::json
