// SPDX-License-Identifier: MIT
// Finding what a software frame must redraw: the items that changed since the frame on screen,
// and the areas around them that keep every redrawn item whole.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "sdl_parts.h"

namespace engine::sdl {

namespace {

constexpr size_t kMaxTable = 1 << 18;

// Marks the items of a and b that belong to a longest common subsequence (same items, same
// order): the unchanged ones. Common ends are matched first, so a frame where little moved
// costs little; the rest by the usual table.
void matchUnchanged(const std::vector<Placed>& a, const std::vector<Placed>& b,
                    bool (*same)(const DrawItem&, const DrawItem&), std::vector<bool>& keptA,
                    std::vector<bool>& keptB) {
    keptA.assign(a.size(), false);
    keptB.assign(b.size(), false);
    size_t head = 0;
    while (head < a.size() && head < b.size() && same(*a[head].item, *b[head].item)) {
        keptA[head] = keptB[head] = true;
        ++head;
    }
    size_t tailA = a.size(), tailB = b.size();
    while (tailA > head && tailB > head && same(*a[tailA - 1].item, *b[tailB - 1].item)) {
        keptA[--tailA] = true;
        keptB[--tailB] = true;
    }
    const size_t n = tailA - head, m = tailB - head;
    if (n == 0 || m == 0) return;
    // Thousands of items all on the move: the table would cost more than it saves, and
    // taking all of them for changed redraws what moved anyway.
    if (n * m > kMaxTable) return;
    // lengths[i][j]: the longest common run of a[head+i..] and b[head+j..].
    std::vector<uint32_t> lengths((n + 1) * (m + 1), 0);
    auto at = [&](size_t i, size_t j) -> uint32_t& { return lengths[i * (m + 1) + j]; };
    for (size_t i = n; i-- > 0;)
        for (size_t j = m; j-- > 0;)
            at(i, j) = same(*a[head + i].item, *b[head + j].item) ? at(i + 1, j + 1) + 1
                                                                  : std::max(at(i + 1, j), at(i, j + 1));
    size_t i = 0, j = 0;
    while (i < n && j < m) {
        if (same(*a[head + i].item, *b[head + j].item)) {
            keptA[head + i] = keptB[head + j] = true;
            ++i, ++j;
        } else if (at(i + 1, j) >= at(i, j + 1)) {
            ++i;
        } else {
            ++j;
        }
    }
}

void add(std::vector<PixelRect>& areas, PixelRect r, PixelRect screen) {
    r = r.within(screen);
    if (!r.empty()) areas.push_back(r);
}

}  // namespace

std::vector<PixelRect> damagedAreas(const std::vector<Placed>& before, const std::vector<Placed>& now,
                                    size_t fixedItems, PixelRect screen,
                                    bool (*same)(const DrawItem&, const DrawItem&)) {
    std::vector<bool> keptBefore, keptNow;
    matchUnchanged(before, now, same, keptBefore, keptNow);
    std::vector<PixelRect> areas;
    for (size_t i = 0; i < before.size(); ++i)
        if (!keptBefore[i]) add(areas, before[i].at, screen);
    for (size_t i = 0; i < now.size(); ++i)
        if (!keptNow[i]) add(areas, now[i].at, screen);

    // Grow and merge until the areas are disjoint and no item of the new frame is cut.
    for (bool grew = true; grew;) {
        grew = false;
        for (size_t i = 0; i < areas.size(); ++i)
            for (size_t j = i + 1; j < areas.size();) {
                if (areas[i].overlaps(areas[j])) {
                    areas[i] = areas[i].joined(areas[j]);
                    areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(j));
                    grew = true;
                    j = i + 1;
                } else {
                    ++j;
                }
            }
        for (size_t k = fixedItems; k < now.size(); ++k) {
            const PixelRect at = now[k].at.within(screen);
            if (at.empty()) continue;
            for (PixelRect& area : areas)
                if (area.overlaps(at) && !area.holds(at)) {
                    area = area.joined(at);
                    grew = true;
                }
        }
    }
    return areas;
}

}  // namespace engine::sdl
