// SPDX-License-Identifier: MIT
// The landscape view of a window (backend.h).
#include <algorithm>
#include <cmath>

#include "engine/backend.h"

namespace engine {

ViewSize landscapeView(int windowWidth, int windowHeight) {
    if (windowHeight <= windowWidth || windowWidth <= 0) return {windowWidth, windowHeight};
    // The window's shape turned, as wide as the window: width * (width / height) high.
    const double height = static_cast<double>(windowWidth) * windowWidth / windowHeight;
    return {windowWidth, std::max(1, static_cast<int>(std::lround(height)))};
}

}  // namespace engine
