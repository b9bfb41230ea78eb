// SPDX-License-Identifier: MIT
#pragma once
// What the run was started with: its configuration and its platform backend.
#include <memory>

#include "engine/backend.h"
#include "engine/engine.h"

namespace engine::detail {

struct Host {
    EngineConfig config;
    std::unique_ptr<Backend> backend;
};

const EngineConfig& config();
Backend& backend();

}  // namespace engine::detail
