/*
 * Puts typed access and tracing on top of a back-end's four virtual operations. The getters go
 * through Read and fall back when there is no value of the wanted type. Changes go to the back-end
 * first and are traced only once it reports success, so the trace holds no failed writes.
 */
#include "engine/store/Store.h"

#include <cstdio>

#include "engine/core/Trace.h"

namespace pw::engine::store {

namespace {
pw::engine::core::TraceFields ValueJson(const StoreValue& v) {
    if (auto* i = std::get_if<int64_t>(&v)) return *i;
    if (auto* d = std::get_if<double>(&v)) return *d;
    return std::get<std::string>(v);
}
}  // namespace

int64_t Store::GetInt(const std::string& key, int64_t fallback) const {
    auto v = Read(key);
    if (!v) return fallback;
    // Types are not converted: a key stored as integer 3 gives the fallback from GetFloat, though
    // HasKey is true for it.
    if (auto* i = std::get_if<int64_t>(&*v)) return *i;
    return fallback;
}

double Store::GetFloat(const std::string& key, double fallback) const {
    auto v = Read(key);
    if (!v) return fallback;
    if (auto* d = std::get_if<double>(&*v)) return *d;
    return fallback;
}

std::string Store::GetString(const std::string& key, const std::string& fallback) const {
    auto v = Read(key);
    if (!v) return fallback;
    if (auto* s = std::get_if<std::string>(&*v)) return *s;
    return fallback;
}

bool Store::Set(const std::string& key, const StoreValue& value) {
    bool ok = Write(key, value);
    if (ok) core::Trace::Record("store", core::TraceFields{{"key", key}, {"value", ValueJson(value)}});
    return ok;
}

bool Store::DeleteKey(const std::string& key) {
    bool ok = Remove(key);
    if (ok) core::Trace::Record("store", core::TraceFields{{"key", key}, {"deleted", true}});
    return ok;
}

bool Store::DeleteAll() {
    bool ok = RemoveAll();
    if (ok) core::Trace::Record("store", core::TraceFields{{"key", "*"}, {"deleted", true}});
    return ok;
}

std::string Store::ToText(const StoreValue& v) {
    if (auto* i = std::get_if<int64_t>(&v)) return std::to_string(*i);
    if (auto* d = std::get_if<double>(&v)) {
        char buf[64];
        // Seventeen significant digits let any finite double be read back exactly; 0.1 prints as
        // 0.10000000000000001. The result fits the buffer easily.
        std::snprintf(buf, sizeof buf, "%.17g", *d);
        return buf;
    }
    return std::get<std::string>(v);
}

}  // namespace pw::engine::store
