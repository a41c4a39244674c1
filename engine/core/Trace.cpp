/*
 * Builds one JSON record per event, stamped with frame and game time, then writes it to the file
 * if one is open and passes it to the listeners.
 */
#include "engine/core/Trace.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace pw::engine::core {

bool Trace::Open(const std::string& path) {
    Close();
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) {
        Log::Error("Cannot open the trace file '" + path + "' for writing.");
        return false;
    }
    return true;
}

void Trace::Close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

void Trace::Record(const std::string& kind, const TraceFields& fields) {
    // With neither a file nor a listener, no record is built.
    if (recording_ || (!file_ && listeners_.empty())) return;
    recording_ = true;
    TraceFields r = TraceFields::object();
    r["frame"] = Time::frameCount();
    // Rounds to four decimals: 1.23456 becomes 1.2346.
    r["t"] = std::round(Time::timeAsDouble() * 1e4) / 1e4;
    r["kind"] = kind;
    if (fields.is_object())
        for (auto it = fields.begin(); it != fields.end(); ++it) r[it.key()] = it.value();
    if (file_) {
        // Invalid UTF-8 is replaced here; the default handler would throw.
        std::string line = r.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        line += '\n';
        std::fwrite(line.data(), 1, line.size(), file_);
        std::fflush(file_);
    }
    // Iterates over a copy, so a listener may add or remove listeners during the call.
    auto snapshot = listeners_;
    for (auto& [id, fn] : snapshot) fn(r);
    recording_ = false;
}

int Trace::AddListener(Listener fn) {
    listeners_.emplace_back(++nextListener_, std::move(fn));
    return nextListener_;
}

void Trace::RemoveListener(int id) {
    std::erase_if(listeners_, [id](const auto& p) { return p.first == id; });
}

}  // namespace pw::engine::core
