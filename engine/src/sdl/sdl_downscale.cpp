// SPDX-License-Identifier: MIT
// Shrinking decoded pictures before upload: a picture far larger than it is ever shown costs
// the software renderer its whole size at every scaled draw, and memory on every renderer.
#include <algorithm>
#include <cmath>
#include <cstring>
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

// One source row shrunk across into o (R, G, B as 8.8 fixed point per output pixel).
// Taps: the taps per output pixel when known at compile time, else 0 (taps says).
template <size_t Bytes, size_t Taps, typename Colour>
void across(const Uint8* p, uint16_t* o, int width, size_t taps, const int* firsts, const uint32_t* wx, Colour colour) {
    const size_t n = Taps != 0 ? Taps : taps;
    for (int x = 0; x < width; ++x, o += 3, wx += n) {
        const int first = firsts[x];
        // Drawn art is mostly runs of one colour (a sky's row, a hill): where every tap is
        // the same pixel the weights, summing to one, give that colour exactly.
        const Uint8* at = p + static_cast<size_t>(first) * Bytes;
        bool same = true;
        for (size_t i = Bytes; i < n * Bytes; ++i) same = same && at[i] == at[i - Bytes];
        if (same) {
            const Uint8* c = colour(p, first);
            o[0] = static_cast<uint16_t>(c[0] << 8), o[1] = static_cast<uint16_t>(c[1] << 8),
            o[2] = static_cast<uint16_t>(c[2] << 8);
            continue;
        }
        uint32_t r = 0, g = 0, b = 0;
        for (size_t k = 0; k < n; ++k) {
            const Uint8* c = colour(p, first + static_cast<int>(k));
            r += wx[k] * c[0], g += wx[k] * c[1], b += wx[k] * c[2];
        }
        constexpr uint32_t half = 1u << (kOneBits - 9);
        o[0] = static_cast<uint16_t>((r + half) >> (kOneBits - 8));
        o[1] = static_cast<uint16_t>((g + half) >> (kOneBits - 8));
        o[2] = static_cast<uint16_t>((b + half) >> (kOneBits - 8));
    }
}

// The same area average for a picture with no transparency (every background): no colour
// to weigh by alpha, so it runs in integers, straight from the source's own pixels (a
// palette's indices, or RGB bytes), without a converted copy of the whole source.
// Across: 12-bit weights, kept as 8.8 fixed point; down: 12-bit weights again.
// colour(row, x) gives source pixel x of that row as R, G, B bytes; a pixel is Bytes bytes
// of the source row (an index, RGB or RGBA), equal bytes being the same colour.
template <size_t Bytes, typename Colour>
void shrinkOpaque(const SDL_Surface* source, SDL_Surface* out, const Spans& xs, const Spans& ys, Colour colour) {
    const int width = out->w, height = out->h;
    const std::vector<uint32_t> wx = fixedWeights(xs), wy = fixedWeights(ys);
    const size_t xTaps = static_cast<size_t>(xs.taps), yTaps = static_cast<size_t>(ys.taps);
    const size_t rowValues = static_cast<size_t>(width) * 3;
    // Each row's values padded with zeros to whole blocks.
    constexpr size_t kBlock = 16;
    const size_t rowSpan = (rowValues + kBlock - 1) / kBlock * kBlock;
    // Source rows shrunk across, by source row, a few kept (neighbouring output rows share them).
    std::vector<uint16_t> rows(rowSpan * yTaps);
    std::vector<int> rowOf(yTaps, -1);
    auto shrunk = [&](int y) -> const uint16_t* {
        const size_t slot = static_cast<size_t>(y) % yTaps;
        uint16_t* o = &rows[slot * rowSpan];
        if (rowOf[slot] == y) return o;
        rowOf[slot] = y;
        const auto* p = static_cast<const Uint8*>(source->pixels) + static_cast<size_t>(y) * source->pitch;
        // A tap count known when compiled lets the compiler unroll the taps (two or three
        // for any shrink to more than a third).
        if (xTaps == 2) across<Bytes, 2>(p, o, width, xTaps, xs.first.data(), wx.data(), colour);
        else if (xTaps == 3) across<Bytes, 3>(p, o, width, xTaps, xs.first.data(), wx.data(), colour);
        else across<Bytes, 0>(p, o, width, xTaps, xs.first.data(), wx.data(), colour);
        return &rows[slot * rowSpan];
    };
    std::vector<uint32_t> acc(rowSpan);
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
        constexpr int shift = kOneBits + 8;
        constexpr uint32_t half = 1u << (shift - 1);
        // The rounding goes in with the first row, and each row is one pass over plain arrays.
        uint32_t* __restrict sum = acc.data();
        for (size_t t = 0; t < used; ++t) {
            const uint16_t* __restrict row = taps[t];
            const uint32_t weight = weights[t];
            // In blocks of a fixed length, which -O2 turns into vector code too.
            if (t == 0)
                for (size_t i = 0; i < rowSpan; i += kBlock)
                    for (size_t j = i; j < i + kBlock; ++j) sum[j] = half + weight * row[j];
            else
                for (size_t i = 0; i < rowSpan; i += kBlock)
                    for (size_t j = i; j < i + kBlock; ++j) sum[j] += weight * row[j];
        }
        auto* o = static_cast<Uint8*>(out->pixels) + static_cast<size_t>(y) * out->pitch;
        for (size_t i = 0; i < rowValues; i += 3, o += 4) {
            // One store a pixel: byte by byte the compiler made a slow vector shuffle of it.
            const Uint8 pixel[4] = {static_cast<Uint8>(sum[i] >> shift), static_cast<Uint8>(sum[i + 1] >> shift),
                                    static_cast<Uint8>(sum[i + 2] >> shift), 255};
            std::memcpy(o, pixel, 4);
        }
    }
}

// The opaque pictures shrunk without a converted copy: true when done.
bool shrunkOpaqueAsIs(SDL_Surface* source, SDL_Surface* out, const Spans& xs, const Spans& ys) {
    if (SDL_MUSTLOCK(source)) return false;
    if (const std::vector<Uint8> palette = opaquePalette(source); !palette.empty()) {
        shrinkOpaque<1>(source, out, xs, ys, [&](const Uint8* row, int x) { return &palette[static_cast<size_t>(row[x]) * 4]; });
        return true;
    }
    if (source->format->format == SDL_PIXELFORMAT_RGB24 && !SDL_HasColorKey(source)) {
        shrinkOpaque<3>(source, out, xs, ys, [](const Uint8* row, int x) { return row + static_cast<size_t>(x) * 3; });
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
        shrinkOpaque<4>(rgba, out, xs, ys, [](const Uint8* row, int x) { return row + static_cast<size_t>(x) * 4; });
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
