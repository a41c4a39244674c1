// Where a value sits inside a save text ("Totals[2]", "inner.values", "byName[\"k\"]"), kept as a
// chain of stack frames while the writer and reader walk, and spelled out only for an error.
#pragma once
#include <string>
#include <string_view>

namespace Tandrel::Utility::GenericUtilities {

struct SavePath {
    enum class Step : unsigned char { Root, Member, Index, Key };
    const SavePath* parent = nullptr;
    std::string_view name;  // root or member name, or map key
    size_t index = 0;
    Step step = Step::Root;

    SavePath Member(std::string_view n) const { return {this, n, 0, Step::Member}; }
    SavePath Index(size_t i) const { return {this, {}, i, Step::Index}; }
    SavePath Key(std::string_view k) const { return {this, k, 0, Step::Key}; }

    std::string ToString() const {
        std::string out = parent ? parent->ToString() : std::string();
        switch (step) {
            case Step::Root:
                out += name;
                break;
            case Step::Member:
                if (!out.empty()) out += '.';
                out += name;
                break;
            case Step::Index:
                out += '[';
                out += std::to_string(index);
                out += ']';
                break;
            case Step::Key:
                out += "[\"";
                out += name;
                out += "\"]";
                break;
        }
        return out;
    }
};

}  // namespace Tandrel::Utility::GenericUtilities
