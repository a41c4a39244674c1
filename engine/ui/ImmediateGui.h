// The immediate-mode GUI pass: parts that show something of their own to developers add a drawer;
// on each pass (the debug overlay's, drawn in debug runs while the in-game debug panel is open)
// every drawer runs in the order added and writes labels, which the overlay prints under its own
// figures. A label written outside a pass goes nowhere.
//
//   int id = ImmediateGui::AddDrawer([] { ImmediateGui::Label("Ads: banner shown"); });
//   ImmediateGui::RemoveDrawer(id);
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace pw::engine::ui {

class ImmediateGui {
public:
    static int AddDrawer(std::function<void()> drawer);
    static void RemoveDrawer(int id);
    // One line of text in the running pass.
    static void Label(const std::string& text);
    // Runs every drawer (one may add or remove drawers meanwhile) and gives the lines they wrote.
    static std::vector<std::string> RunPass();

private:
    static inline std::vector<std::pair<int, std::function<void()>>> drawers_{};
    static inline int nextId_ = 0;
    static inline std::vector<std::string>* labels_ = nullptr;
};

}  // namespace pw::engine::ui
