// SPDX-License-Identifier: MIT
#pragma once
// The little text the game shows grown-ups (the loading words, the gate's store buttons and
// its thanks), in the language it speaks where it has words for it.
#include <string>

namespace game {

// english in the current language (game/app/language.h), or english itself where that
// language has no words for it. Russian keeps the English: the bundled font has no Cyrillic.
std::string words(const std::string& english);

}  // namespace game
