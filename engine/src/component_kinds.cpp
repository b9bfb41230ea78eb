#include "component_kinds.h"

#include <algorithm>

#include "engine/camera.h"
#include "engine/physics.h"
#include "engine/ui.h"

namespace engine::detail {

namespace {
template <class T>
void addIf(std::vector<Handle<T>>& list, Component& c) {
    if (dynamic_cast<T*>(&c)) list.push_back(c.handle<T>());
}

template <class T>
void dropEmpty(std::vector<Handle<T>>& list) {
    list.erase(std::remove_if(list.begin(), list.end(), [](const Handle<T>& h) { return !h.valid(); }), list.end());
}
}  // namespace

void registerKinds(ComponentKinds& kinds, Component& c) {
    addIf(kinds.bodies, c);
    addIf(kinds.colliders, c);
    addIf(kinds.cameras, c);
    addIf(kinds.canvases, c);
}

void compactKinds(ComponentKinds& kinds) {
    dropEmpty(kinds.bodies);
    dropEmpty(kinds.colliders);
    dropEmpty(kinds.cameras);
    dropEmpty(kinds.canvases);
}

}  // namespace engine::detail
