// SPDX-License-Identifier: MIT
#pragma once
// The run's generators.
#include "engine/random.h"

namespace engine::detail {

struct RandomSources {
    Random shared;  // the run's shared generator
    Random seeds;   // draws seeds for components' own generators
};

Random& sharedRandom();
Random& seedSource();

}  // namespace engine::detail
