// The run's trace: one JSON object a line ({"frame":N,"t":seconds,"kind":...,...}), flushed line by
// line so a killed run keeps what it wrote. Listeners (tests, tools) see every record in memory.
#pragma once
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace pw::engine::core {

using TraceFields = nlohmann::ordered_json;

class Trace {
public:
    // Writes to `path` from now on; false (and an error line) when the file cannot be opened.
    static bool Open(const std::string& path);
    static void Close();
    static bool IsOpen() { return file_ != nullptr; }

    // Records `kind` with `fields` (an object) stamped with the current frame and game time.
    static void Record(const std::string& kind, const TraceFields& fields = TraceFields::object());

    using Listener = std::function<void(const TraceFields&)>;
    static int AddListener(Listener fn);
    static void RemoveListener(int id);

private:
    static inline std::FILE* file_ = nullptr;
    static inline std::vector<std::pair<int, Listener>> listeners_{};
    static inline int nextListener_ = 0;
    static inline bool recording_ = false;  // guards against a listener recording from inside Record
};

}  // namespace pw::engine::core
