// SPDX-License-Identifier: MIT
#pragma once
#include "engine/random.h"
namespace engine::detail {
Random& sharedRandom();  // the run's shared generator
Random& seedSource();    // draws seeds for components' own generators
}
