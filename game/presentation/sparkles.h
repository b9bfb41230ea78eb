// SPDX-License-Identifier: MIT
#pragma once
// The sparkle burst of a right move: a flash of glow, sparkles and little stars thrown out of
// a point, with a twinkle. A template to copy; each copy removes itself once it has played.
#include <string>
#include <vector>

#include "engine/handle.h"

namespace game {

// "Sparkles": drawn at sortingOrder (the glow just behind).
engine::ObjectHandle sparklesTemplate(int sortingOrder);
// "TapSparkles": a small, quiet burst for a tap that only asks to be seen: fewer and smaller
// sparkles, a faint glow and a soft glint, no stars.
engine::ObjectHandle tapSparklesTemplate(int sortingOrder);

// The sprites and the sound a scene with sparkles loads, and the tap burst's sound.
const std::vector<std::string>& sparkleSprites();
const std::string& sparkleSound();
const std::string& tapSparkleSound();

}  // namespace game
