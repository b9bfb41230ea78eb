// SPDX-License-Identifier: MIT
#pragma once
// The slot table behind handles, one for objects and one for components: a handle is a slot
// index plus the generation the slot had when the handle was made. Releasing a slot gives it
// a new generation, so every handle to what it held turns empty at once; a released slot is
// reused by the next insert. Slot 0 is never used, so a default handle is empty.
#include <cstdint>
#include <utility>
#include <vector>

namespace engine::detail {

// Generations are unique in the process, not only in one engine: a handle kept from an
// earlier run (a static a test forgot to reset) then reads as empty instead of naming
// whatever sits in that slot now.
uint32_t freshGeneration();

// Ptr is what a slot holds: an owning pointer (objects) or a plain one (components, owned
// by their object).
template <class Ptr>
class SlotTable {
public:
    struct Key {
        uint32_t index = 0;
        uint32_t generation = 0;
    };

    Key insert(Ptr p) {
        uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = static_cast<uint32_t>(slots_.size());
            slots_.emplace_back();
            slots_.back().generation = freshGeneration();
        }
        Slot& s = slots_[index];
        s.held = std::move(p);
        return {index, s.generation};
    }

    // What the slot holds if the generation still matches, else nullptr.
    auto get(uint32_t index, uint32_t generation) const -> decltype(&*std::declval<const Ptr&>()) {
        if (index >= slots_.size()) return nullptr;
        const Slot& s = slots_[index];
        return s.generation == generation && s.held ? &*s.held : nullptr;
    }

    // Empties the slot (its handles go empty) and hands back what it held.
    Ptr release(uint32_t index) {
        Slot& s = slots_[index];
        Ptr out = std::move(s.held);
        s.held = Ptr();
        s.generation = freshGeneration();
        free_.push_back(index);
        return out;
    }

private:
    struct Slot {
        Ptr held{};
        uint32_t generation = 1;
    };
    std::vector<Slot> slots_{1};  // slot 0 is never used
    std::vector<uint32_t> free_;
};

}  // namespace engine::detail
