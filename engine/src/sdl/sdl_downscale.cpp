// SPDX-License-Identifier: MIT
// Shrinking decoded pictures before upload: a picture far larger than it is ever shown costs
// the software renderer its whole size at every scaled draw, and memory on every renderer.
#include <algorithm>
#include <cmath>
#include <vector>

#include "sdl_parts.h"

namespace engine::sdl {

namespace {

// Area averaging along one axis: output cell i covers source [i * n / m, (i + 1) * n / m),
// each source cell weighted by how much of it falls inside. Every output cell takes the same
// number of taps (unused ones weigh 0), so the inner loops have a fixed length.
struct Spans {
    int taps = 0;
    std::vector<int> first;      // per output cell: its first source cell
    std::vector<float> weights;  // taps per output cell; they sum to 1
};

Spans spans(int n, int m) {
    Spans out;
    const double step = static_cast<double>(n) / m;
    out.taps = std::min(n, static_cast<int>(std::ceil(step)) + 1);
    out.first.resize(static_cast<size_t>(m));
    out.weights.assign(static_cast<size_t>(m) * static_cast<size_t>(out.taps), 0.0f);
    for (int i = 0; i < m; ++i) {
        double a = i * step, b = std::min<double>(n, (i + 1) * step);
        // Kept inside the source: the cells past the span weigh 0.
        int first = std::min(static_cast<int>(std::floor(a)), n - out.taps);
        out.first[static_cast<size_t>(i)] = first;
        float* w = &out.weights[static_cast<size_t>(i) * static_cast<size_t>(out.taps)];
        for (int k = 0; k < out.taps; ++k) {
            double c = first + k, covered = std::min(c + 1, b) - std::max(c, a);
            if (covered > 0) w[k] = static_cast<float>(covered / step);
        }
    }
    return out;
}

Uint8 byte(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 255.0f) + 0.5f); }

}  // namespace

SDL_Surface* downscaled(SDL_Surface* source, int width, int height) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return nullptr;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!out) {
        SDL_FreeSurface(rgba);
        return nullptr;
    }
    const Spans xs = spans(rgba->w, width), ys = spans(rgba->h, height);
    const size_t rowFloats = static_cast<size_t>(width) * 4;
    // Colour weighted by alpha, so that a transparent cell's colour does not bleed into the
    // edge of a shape (dark fringes round every balloon).
    std::vector<float> row(rowFloats);  // the source row shrunk across, last done for shrunkRow
    std::vector<float> acc(rowFloats);  // the output row being summed
    int shrunkRow = -1;
    auto shrink = [&](int y) {
        if (y == shrunkRow) return;  // neighbouring output rows share a source row
        shrunkRow = y;
        const auto* p = static_cast<const Uint8*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
        float* o = row.data();
        for (int x = 0; x < width; ++x, o += 4) {
            const Uint8* c = p + static_cast<size_t>(xs.first[static_cast<size_t>(x)]) * 4;
            const float* w = &xs.weights[static_cast<size_t>(x) * static_cast<size_t>(xs.taps)];
            float r = 0, g = 0, b = 0, a = 0;
            for (int k = 0; k < xs.taps; ++k, c += 4) {
                float wa = w[k] * c[3];
                r += wa * c[0], g += wa * c[1], b += wa * c[2], a += wa;
            }
            o[0] = r, o[1] = g, o[2] = b, o[3] = a;
        }
    };
    for (int y = 0; y < height; ++y) {
        std::fill(acc.begin(), acc.end(), 0.0f);
        const float* w = &ys.weights[static_cast<size_t>(y) * static_cast<size_t>(ys.taps)];
        for (int k = 0; k < ys.taps; ++k) {
            if (w[k] == 0) continue;
            shrink(ys.first[static_cast<size_t>(y)] + k);
            for (size_t i = 0; i < rowFloats; ++i) acc[i] += w[k] * row[i];
        }
        auto* o = static_cast<Uint8*>(out->pixels) + static_cast<size_t>(y) * out->pitch;
        for (const float* c = acc.data(); c != acc.data() + rowFloats; c += 4, o += 4) {
            if (c[3] <= 0) {
                o[0] = o[1] = o[2] = o[3] = 0;
                continue;
            }
            const float unweight = 1 / c[3];
            o[0] = byte(c[0] * unweight);
            o[1] = byte(c[1] * unweight);
            o[2] = byte(c[2] * unweight);
            o[3] = byte(c[3]);
        }
    }
    SDL_FreeSurface(rgba);
    return out;
}

}  // namespace engine::sdl
