// Shrinking decoded pictures before upload: a picture far larger than it is ever shown costs
// the software renderer its whole size at every scaled draw, and memory on every renderer.
#include <algorithm>
#include <cmath>
#include <vector>

#include "sdl_parts.h"

namespace engine::sdl {

namespace {

// One output sample's share of the source: the source cells it covers and how much of each.
struct Span {
    int first = 0;
    std::vector<float> weights;  // for cells first, first + 1, ...; they sum to 1
};

// Area averaging along one axis: output cell i covers source [i * n / m, (i + 1) * n / m).
std::vector<Span> spans(int n, int m) {
    std::vector<Span> out(static_cast<size_t>(m));
    const double step = static_cast<double>(n) / m;
    for (int i = 0; i < m; ++i) {
        double a = i * step, b = std::min<double>(n, (i + 1) * step);
        Span& s = out[static_cast<size_t>(i)];
        s.first = static_cast<int>(std::floor(a));
        for (int c = s.first; c < b; ++c)
            s.weights.push_back(static_cast<float>((std::min<double>(c + 1, b) - std::max<double>(c, a)) / step));
    }
    return out;
}

}  // namespace

SDL_Surface* downscaled(SDL_Surface* source, int width, int height) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return nullptr;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!out) {
        SDL_FreeSurface(rgba);
        return nullptr;
    }
    const int sw = rgba->w, sh = rgba->h;
    const std::vector<Span> xs = spans(sw, width), ys = spans(sh, height);
    // Colour weighted by alpha, so that a transparent cell's colour does not bleed into the
    // edge of a shape (dark fringes round every balloon).
    std::vector<float> row(static_cast<size_t>(width) * 4);    // one source row, shrunk across
    std::vector<float> acc(static_cast<size_t>(width) * 4);    // one output row being summed
    auto shrinkRow = [&](int y) {
        const auto* p = static_cast<const Uint8*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
        for (int x = 0; x < width; ++x) {
            const Span& s = xs[static_cast<size_t>(x)];
            float r = 0, g = 0, b = 0, a = 0;
            for (size_t k = 0; k < s.weights.size(); ++k) {
                const Uint8* c = p + (static_cast<size_t>(s.first) + k) * 4;
                float wa = s.weights[k] * c[3];
                r += wa * c[0], g += wa * c[1], b += wa * c[2], a += wa;
            }
            float* o = &row[static_cast<size_t>(x) * 4];
            o[0] = r, o[1] = g, o[2] = b, o[3] = a;
        }
    };
    for (int y = 0; y < height; ++y) {
        std::fill(acc.begin(), acc.end(), 0.0f);
        const Span& s = ys[static_cast<size_t>(y)];
        for (size_t k = 0; k < s.weights.size(); ++k) {
            shrinkRow(s.first + static_cast<int>(k));
            for (size_t i = 0; i < acc.size(); ++i) acc[i] += s.weights[k] * row[i];
        }
        auto* o = static_cast<Uint8*>(out->pixels) + static_cast<size_t>(y) * out->pitch;
        for (int x = 0; x < width; ++x) {
            const float* c = &acc[static_cast<size_t>(x) * 4];
            auto byte = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 255.0f))); };
            if (c[3] <= 0) {
                o[x * 4] = o[x * 4 + 1] = o[x * 4 + 2] = o[x * 4 + 3] = 0;
                continue;
            }
            o[x * 4] = byte(c[0] / c[3]);
            o[x * 4 + 1] = byte(c[1] / c[3]);
            o[x * 4 + 2] = byte(c[2] / c[3]);
            o[x * 4 + 3] = byte(c[3]);
        }
    }
    SDL_FreeSurface(rgba);
    return out;
}

}  // namespace engine::sdl
