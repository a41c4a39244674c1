// Reads and writes any registered value as JSON through its type descriptor: what templates,
// data assets and tools use. Vectors accept [x, y, z] or {"x":..}; colours also "#RRGGBB[AA]";
// enums a name or a number; object references are paths resolved by the caller (see ReadContext).
// Each reader takes an nlohmann::json tree or a Node of a Document alike.
#pragma once
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Types.h"
#include "engine/json/Document.h"

namespace pw::engine::json {

using nlohmann::json;
using core::TypeDesc;

// Collects errors (with file and object path) and the object references to resolve later.
struct ReadContext {
    std::string file;      // "MiniGames/Burger.json"
    std::string location;  // object path and field, for messages
    // A reference read as a path, assigned once the objects exist; its path and the location it was
    // read at are kept in `refTexts`, so recording one allocates nothing of its own.
    struct PendingRef {
        void* slot;
        const TypeDesc* type;
        size_t pathAt, pathSize, locationAt, locationSize;
    };
    std::vector<PendingRef> refs;
    std::string refTexts;
    int errors = 0;
    void Error(const std::string& message);
    void AddRef(void* slot, const TypeDesc* type, std::string_view path);  // read at `location`
    void TakeRefs(const ReadContext& other);                               // appends `other`'s
    std::string_view PathOf(const PendingRef& r) const {
        return std::string_view(refTexts).substr(r.pathAt, r.pathSize);
    }
    std::string_view LocationOf(const PendingRef& r) const {
        return std::string_view(refTexts).substr(r.locationAt, r.locationSize);
    }
};

// Reads `value` into the object at `target` of type `type`. Records read their fields by name;
// unknown names are errors. Returns false when the value does not fit (reported).
bool ReadValue(const TypeDesc& type, void* target, const json& value, ReadContext& ctx);
bool ReadValue(const TypeDesc& type, void* target, Node value, ReadContext& ctx);
// Reads the members of `value` (an object) into the record's fields, leaving out the keys in `skip`
// (ones the caller has read itself) and a "type" tag that is no field of the record.
bool ReadRecord(const TypeDesc& type, void* target, const json& value, ReadContext& ctx,
                std::initializer_list<std::string_view> skip = {});
bool ReadRecord(const TypeDesc& type, void* target, Node value, ReadContext& ctx,
                std::initializer_list<std::string_view> skip = {});
// Reads a record field by field, into nested records too: a field whose value does not fit keeps the
// value it had (the reader's error line names it). Returns the number of fields kept that way.
int ReadRecordKeepingBadFields(const TypeDesc& type, void* target, const json& value, ReadContext& ctx);
int ReadRecordKeepingBadFields(const TypeDesc& type, void* target, Node value, ReadContext& ctx);
json WriteValue(const TypeDesc& type, const void* source);

template <class T>
bool ReadInto(T& target, const json& value, ReadContext& ctx) {
    return ReadValue(core::DescOf<T>(), &target, value, ctx);
}
template <class T>
bool ReadInto(T& target, Node value, ReadContext& ctx) {
    return ReadValue(core::DescOf<T>(), &target, value, ctx);
}
template <class T>
json Write(const T& source) {
    return WriteValue(core::DescOf<T>(), &source);
}

}  // namespace pw::engine::json
