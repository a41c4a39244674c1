// Registers the UI component types (with their fields) for templates and tools, and hooks the UI
// up to scripted input (`click ui NAME`).
#pragma once

namespace pw::engine::ui {

void RegisterUITypes();

}  // namespace pw::engine::ui
