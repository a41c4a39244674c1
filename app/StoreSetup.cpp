#include "app/Setup.h"
#include "engine/store/MemoryStore.h"

namespace pw::app {

std::unique_ptr<engine::store::Store> OpenGameStore(const Options& options, std::string& error) {
    (void)options;
    (void)error;
    return std::make_unique<engine::store::MemoryStore>();
}

}  // namespace pw::app
