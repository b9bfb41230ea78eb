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

// The weights in whole units of 1/4096, each cell's summing to exactly 4096 (the rounding
// left over goes to its largest tap), so a flat colour stays exactly that colour.
constexpr int kOneBits = 12;
std::vector<uint32_t> fixedWeights(const Spans& s) {
    std::vector<uint32_t> out(s.weights.size());
    const size_t taps = static_cast<size_t>(s.taps);
    for (size_t i = 0; i < out.size(); i += taps) {
        int sum = 0;
        size_t largest = i;
        for (size_t k = i; k < i + taps; ++k) {
            out[k] = static_cast<uint32_t>(std::lround(s.weights[k] * (1 << kOneBits)));
            sum += static_cast<int>(out[k]);
            if (s.weights[k] > s.weights[largest]) largest = k;
        }
        out[largest] = static_cast<uint32_t>(static_cast<int>(out[largest]) + (1 << kOneBits) - sum);
    }
    return out;
}

bool opaqueRgba(const SDL_Surface* rgba) {
    for (int y = 0; y < rgba->h; ++y) {
        const auto* p = static_cast<const Uint8*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x)
            if (p[static_cast<size_t>(x) * 4 + 3] != 255) return false;
    }
    return true;
}

// The colours of an opaque palette, as R, G, B, unused; empty when some entry is translucent.
std::vector<Uint8> opaquePalette(SDL_Surface* source) {
    const SDL_Palette* palette = source->format->palette;
    if (!palette || source->format->BitsPerPixel != 8 || SDL_HasColorKey(source)) return {};
    std::vector<Uint8> out(256 * 4, 0);
    for (int i = 0; i < palette->ncolors && i < 256; ++i) {
        const SDL_Color& c = palette->colors[i];
        if (c.a != 255) return {};
        out[static_cast<size_t>(i) * 4] = c.r, out[static_cast<size_t>(i) * 4 + 1] = c.g, out[static_cast<size_t>(i) * 4 + 2] = c.b;
    }
    return out;
}

// The same area average for a picture with no transparency (every background): no colour
// to weigh by alpha, so it runs in integers, straight from the source's own pixels (a
// palette's indices, or RGB bytes), without a converted copy of the whole source.
// Across: 12-bit weights, kept as 8.8 fixed point; down: 12-bit weights again.
// colour(row, x) gives source pixel x of that row as R, G, B bytes.
template <typename Colour>
void shrinkOpaque(const SDL_Surface* source, SDL_Surface* out, const Spans& xs, const Spans& ys, Colour colour) {
    const int width = out->w, height = out->h;
    const std::vector<uint32_t> wx = fixedWeights(xs), wy = fixedWeights(ys);
    const size_t xTaps = static_cast<size_t>(xs.taps), yTaps = static_cast<size_t>(ys.taps);
    const size_t rowValues = static_cast<size_t>(width) * 3;
    // Source rows shrunk across, by source row, a few kept (neighbouring output rows share them).
    std::vector<uint16_t> rows(rowValues * yTaps);
    std::vector<int> rowOf(yTaps, -1);
    auto shrunk = [&](int y) -> const uint16_t* {
        const size_t slot = static_cast<size_t>(y) % yTaps;
        uint16_t* o = &rows[slot * rowValues];
        if (rowOf[slot] == y) return o;
        rowOf[slot] = y;
        const auto* p = static_cast<const Uint8*>(source->pixels) + static_cast<size_t>(y) * source->pitch;
        for (int x = 0; x < width; ++x, o += 3) {
            const int first = xs.first[static_cast<size_t>(x)];
            const uint32_t* w = &wx[static_cast<size_t>(x) * xTaps];
            uint32_t r = 0, g = 0, b = 0;
            for (size_t k = 0; k < xTaps; ++k) {
                const Uint8* c = colour(p, first + static_cast<int>(k));
                r += w[k] * c[0], g += w[k] * c[1], b += w[k] * c[2];
            }
            constexpr uint32_t half = 1u << (kOneBits - 9);
            o[0] = static_cast<uint16_t>((r + half) >> (kOneBits - 8));
            o[1] = static_cast<uint16_t>((g + half) >> (kOneBits - 8));
            o[2] = static_cast<uint16_t>((b + half) >> (kOneBits - 8));
        }
        return &rows[slot * rowValues];
    };
    std::vector<uint32_t> acc(rowValues);
    std::vector<const uint16_t*> taps(yTaps);
    std::vector<uint32_t> weights(yTaps);
    for (int y = 0; y < height; ++y) {
        const uint32_t* w = &wy[static_cast<size_t>(y) * yTaps];
        size_t used = 0;
        for (size_t k = 0; k < yTaps; ++k)
            if (w[k] != 0) {
                taps[used] = shrunk(ys.first[static_cast<size_t>(y)] + static_cast<int>(k));
                weights[used++] = w[k];
            }
        std::fill(acc.begin(), acc.end(), 0u);
        for (size_t t = 0; t < used; ++t) {
            const uint16_t* row = taps[t];
            const uint32_t weight = weights[t];
            for (size_t i = 0; i < rowValues; ++i) acc[i] += weight * row[i];
        }
        auto* o = static_cast<Uint8*>(out->pixels) + static_cast<size_t>(y) * out->pitch;
        constexpr int shift = kOneBits + 8;
        constexpr uint32_t half = 1u << (shift - 1);
        for (size_t i = 0; i < rowValues; i += 3, o += 4) {
            o[0] = static_cast<Uint8>((acc[i] + half) >> shift);
            o[1] = static_cast<Uint8>((acc[i + 1] + half) >> shift);
            o[2] = static_cast<Uint8>((acc[i + 2] + half) >> shift);
            o[3] = 255;
        }
    }
}

// The opaque pictures shrunk without a converted copy: true when done.
bool shrunkOpaqueAsIs(SDL_Surface* source, SDL_Surface* out, const Spans& xs, const Spans& ys) {
    if (SDL_MUSTLOCK(source)) return false;
    if (const std::vector<Uint8> palette = opaquePalette(source); !palette.empty()) {
        shrinkOpaque(source, out, xs, ys, [&](const Uint8* row, int x) { return &palette[static_cast<size_t>(row[x]) * 4]; });
        return true;
    }
    if (source->format->format == SDL_PIXELFORMAT_RGB24 && !SDL_HasColorKey(source)) {
        shrinkOpaque(source, out, xs, ys, [](const Uint8* row, int x) { return row + static_cast<size_t>(x) * 3; });
        return true;
    }
    return false;
}

}  // namespace

SDL_Surface* downscaled(SDL_Surface* source, int width, int height) {
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!out) return nullptr;
    const Spans xs = spans(source->w, width), ys = spans(source->h, height);
    if (shrunkOpaqueAsIs(source, out, xs, ys)) return out;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) {
        SDL_FreeSurface(out);
        return nullptr;
    }
    if (opaqueRgba(rgba)) {
        shrinkOpaque(rgba, out, xs, ys, [](const Uint8* row, int x) { return row + static_cast<size_t>(x) * 4; });
        SDL_FreeSurface(rgba);
        return out;
    }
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
