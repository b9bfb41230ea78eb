// SPDX-License-Identifier: MIT
#pragma once
#include <stdexcept>
#include <string>

namespace engine {

// Raised for misuse of the engine (an empty handle, a missing asset, an unknown scene).
// Callbacks that throw it are stopped at their step and logged; the frame goes on.
class EngineError : public std::runtime_error {
public:
    explicit EngineError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace engine
