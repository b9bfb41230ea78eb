// SPDX-License-Identifier: MIT
#pragma once
// The routine scheduler and delayed calls, as the frame loop drives them (routines.cpp).
namespace engine {
class Component;
}

namespace engine::detail {

void stopRoutinesOf(const Component& c);
void dropCallsOf(const Component& c);
void runRoutines();
void runCalls();
void compactRoutines();

}  // namespace engine::detail
