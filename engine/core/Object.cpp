/*
 * Gives each object a unique id and a reusable slot whose generation tells old references from new
 * ones.
 */
#include "engine/core/Object.h"

namespace pw::engine::core {

namespace {
uint64_t g_nextId = 1;
std::vector<uint32_t>& FreeSlots() {
    static auto* slots = new std::vector<uint32_t>();
    return *slots;
}

uint32_t TakeSlot() {
    std::vector<uint32_t>& free = FreeSlots();
    if (free.empty()) {
        detail::Generations().push_back(0);
        return static_cast<uint32_t>(detail::Generations().size() - 1);
    }
    const uint32_t slot = free.back();
    free.pop_back();
    return slot;
}
}  // namespace

Object::Object() : id_(g_nextId++), slot_(TakeSlot()), generation_(detail::Generations()[slot_]) {}

Object::~Object() {
    MarkDead();
    // The slot is reused only after its generation has moved. An object in slot 4 at generation 0
    // leaves it at 1, so the next holder starts at 1 and older Refs still test null.
    FreeSlots().push_back(slot_);
}

void Object::MarkDead() {
    // Derived destructors may call this before ~Object does; the second call changes nothing.
    if (!IsAlive()) return;
    ++detail::Generations()[slot_];
    if (aliveToken_) *aliveToken_ = false;
}

const std::shared_ptr<bool>& Object::AliveToken() const {
    if (!aliveToken_) aliveToken_ = std::make_shared<bool>(IsAlive());
    return aliveToken_;
}

}  // namespace pw::engine::core
