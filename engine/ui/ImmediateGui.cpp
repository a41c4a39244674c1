#include "engine/ui/ImmediateGui.h"

#include <algorithm>

namespace pw::engine::ui {

int ImmediateGui::AddDrawer(std::function<void()> drawer) {
    drawers_.emplace_back(++nextId_, std::move(drawer));
    return nextId_;
}

void ImmediateGui::RemoveDrawer(int id) {
    drawers_.erase(
        std::remove_if(drawers_.begin(), drawers_.end(), [id](const auto& d) { return d.first == id; }),
        drawers_.end());
}

void ImmediateGui::Label(const std::string& text) {
    if (labels_) labels_->push_back(text);
}

std::vector<std::string> ImmediateGui::RunPass() {
    std::vector<std::string> labels;
    if (labels_) return labels;  // a drawer asked for a pass from inside one
    labels_ = &labels;
    const auto drawers = drawers_;  // drawers may come and go while they run
    for (const auto& [id, drawer] : drawers)
        if (std::any_of(drawers_.begin(), drawers_.end(), [id = id](const auto& d) { return d.first == id; }))
            drawer();
    labels_ = nullptr;
    return labels;
}

}  // namespace pw::engine::ui
