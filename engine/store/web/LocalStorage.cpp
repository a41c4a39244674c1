/*
 * Gives C++ code access to the browser's localStorage through small embedded JavaScript functions.
 * Those catch whatever the browser throws and answer 0 or an empty list, which the C++ functions
 * turn into false, nullopt or an empty vector. Strings coming back are allocated with _malloc on
 * the JavaScript side, copied into std::string and then freed here.
 */
#include "engine/store/web/LocalStorage.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdlib>

namespace pw::engine::store::local {

namespace {

// A copy of a JS string on the C heap (freed by the caller), or null.
EM_JS(char*, JsGet, (const char* key), {
    try {
        var v = window.localStorage.getItem(UTF8ToString(key));
        if (v === null) return 0;
        // lengthBytesUTF8 does not count the closing NUL, hence the extra byte.
        var n = lengthBytesUTF8(v) + 1;
        var p = _malloc(n);
        stringToUTF8(v, p, n);
        return p;
    } catch (e) {
        return 0;
    }
});

EM_JS(int, JsSet, (const char* key, const char* value), {
    try {
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
        return 1;
    } catch (e) {
        return 0;
    }
});

EM_JS(int, JsRemove, (const char* key), {
    try {
        window.localStorage.removeItem(UTF8ToString(key));
        return 1;
    } catch (e) {
        return 0;
    }
});

EM_JS(int, JsAvailable, (), {
    try {
        var k = "piecewise.probe";
        // A trial write also fails when the quota is full, so full storage counts as not
        // available.
        window.localStorage.setItem(k, "1");
        window.localStorage.removeItem(k);
        return 1;
    } catch (e) {
        return 0;
    }
});

// The keys with the prefix, each followed by a NUL, then a second NUL.
EM_JS(char*, JsKeys, (const char* prefix), {
    var pre = UTF8ToString(prefix), keys = [];
    try {
        for (var i = 0; i < window.localStorage.length; i++) {
            var k = window.localStorage.key(i);
            if (k !== null && k.indexOf(pre) == 0) keys.push(k);
        }
    } catch (e) {
        keys = [];
    }
    var text = keys.join("\u0000") + "\u0000\u0000";
    var n = lengthBytesUTF8(text) + 1;
    var p = _malloc(n);
    stringToUTF8(text, p, n);
    return p;
});

}  // namespace

bool Available() {
    return JsAvailable() != 0;
}

std::optional<std::string> Get(const std::string& key) {
    char* p = JsGet(key.c_str());
    if (!p) return std::nullopt;
    std::string v(p);
    std::free(p);
    return v;
}

bool Set(const std::string& key, const std::string& value) {
    return JsSet(key.c_str(), value.c_str()) != 0;
}

bool Remove(const std::string& key) {
    return JsRemove(key.c_str()) != 0;
}

std::vector<std::string> KeysWithPrefix(const std::string& prefix) {
    char* p = JsKeys(prefix.c_str());
    std::vector<std::string> keys;
    // An empty string ends the list. Keys "ab" and "c" arrive as a b 0 c 0 0, so k moves on by 3,
    // then by 2; with no keys the first byte is already 0.
    for (const char* k = p; *k; k += std::string(k).size() + 1) keys.emplace_back(k);
    std::free(p);
    // The browser promises no useful key order, and Outbox relies on this one to find its oldest
    // and newest entries.
    std::sort(keys.begin(), keys.end());
    return keys;
}

}  // namespace pw::engine::store::local
