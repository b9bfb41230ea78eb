// SPDX-License-Identifier: MIT
#pragma once
// How a part of a game tells its controller what happened: the part owns a Signal and raises
// it (a snapped piece, a placed group, a tapped board, a tapped object); the controller
// connects its handler when it sets its scene up. The part knows nothing of the controller,
// no name is looked up and nothing is polled.
//
//     Signal<engine::ObjectHandle> onSnapped{"a snapped piece"};  // the part's field
//     onSnapped(object());                                        // the part, when it snaps
//     piece.onSnapped.connect([self](engine::ObjectHandle) {      // the controller, setting up
//         if (self) self->OnPiecePlaced();                        //   (self: its own handle)
//     });
//
// A signal has one listener; connecting again replaces it. A copy of a part (instantiate)
// keeps the connection of its template. Raising a signal that nobody connected is an error
// of the scene's wiring: the engine's error, naming what was raised.
#include <functional>
#include <string>
#include <utility>

#include "engine/error.h"

namespace game {

template <class... Args>
class Signal {
public:
    // what: the event in a few words, for the error of a signal nobody connected.
    explicit Signal(const char* what) : what_(what) {}

    void connect(std::function<void(Args...)> listener) { listener_ = std::move(listener); }
    bool connected() const { return static_cast<bool>(listener_); }

    void operator()(Args... args) const {
        if (!listener_) throw engine::EngineError(std::string("nothing listens to ") + what_ + " (its controller connects it)");
        listener_(args...);
    }

private:
    const char* what_;
    std::function<void(Args...)> listener_;
};

}  // namespace game
