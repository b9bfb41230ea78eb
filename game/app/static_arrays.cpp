#include "game/app/static_arrays.h"

namespace game {

void StaticArrays::reset() {
    numsList_1.reset();
    numsList_2.reset();
    numsList_3.reset();
    numsList_4.reset();
    sequencetList.reset();
    leftX = 0;
    aspect = 0;
    ordertype = RANDOM;
    numberSetSelector = 1;
}

}  // namespace game
