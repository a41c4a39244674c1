#include "app/Setup.h"

namespace pw::app {

bool SetupInput(engine::core::Engine& engine, const Options& options, std::string& error) {
    (void)engine;
    (void)options;
    (void)error;
    return true;
}

}  // namespace pw::app
