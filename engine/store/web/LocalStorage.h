// The browser's localStorage, as the web build's store and outbox use it: synchronous, each write
// handed to the browser before the call returns (it outlives a reload and a killed tab). Every call
// reports failure (storage switched off, quota full) instead of throwing into the game.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace pw::engine::store::local {

// False when the page may not use localStorage at all.
bool Available();
std::optional<std::string> Get(const std::string& key);
bool Set(const std::string& key, const std::string& value);
bool Remove(const std::string& key);
// Every key that starts with `prefix`, sorted.
std::vector<std::string> KeysWithPrefix(const std::string& prefix);

}  // namespace pw::engine::store::local
