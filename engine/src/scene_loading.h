// SPDX-License-Identifier: MIT
#pragma once
// Scene loads, as the frame loop drives them (scenes.cpp).
namespace engine::detail {

// Runs the load requested in an earlier frame, and uploads finished background loads.
void finishLoads();
// Stops every background load's worker and waits for it; the loads are dropped.
void cancelLoads();
void buildScene(int index);

}  // namespace engine::detail
