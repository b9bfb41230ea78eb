#include "asset_info.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/error.h"

namespace engine::detail {

namespace {

using Bytes = std::vector<unsigned char>;

[[noreturn]] void fail(const std::string& file, const std::string& what) {
    throw EngineError("asset " + file + ": " + what);
}

Bytes readAll(const std::string& file) {
    checkAssetFile(file);
    FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) fail(file, std::string("cannot open: ") + std::strerror(errno));
    Bytes data;
    unsigned char buf[65536];
    size_t n;
    while (data.size() <= kMaxAssetBytes && (n = std::fread(buf, 1, sizeof buf, f)) > 0)
        data.insert(data.end(), buf, buf + n);
    const bool bad = std::ferror(f) != 0;
    std::fclose(f);
    if (bad) fail(file, "read error");
    if (data.size() > kMaxAssetBytes) fail(file, "larger than any asset can be");
    return data;
}

bool startsWith(const Bytes& d, size_t at, std::string_view s) {
    return d.size() >= at + s.size() && std::memcmp(d.data() + at, s.data(), s.size()) == 0;
}

uint32_t be32(const Bytes& d, size_t at) {
    return uint32_t(d[at]) << 24 | uint32_t(d[at + 1]) << 16 | uint32_t(d[at + 2]) << 8 | d[at + 3];
}
uint16_t le16(const Bytes& d, size_t at) { return uint16_t(d[at] | d[at + 1] << 8); }
uint32_t le32(const Bytes& d, size_t at) {
    return d[at] | uint32_t(d[at + 1]) << 8 | uint32_t(d[at + 2]) << 16 | uint32_t(d[at + 3]) << 24;
}
uint64_t le64(const Bytes& d, size_t at) { return le32(d, at) | uint64_t(le32(d, at + 4)) << 32; }

// --- PNG ---

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

bool isPng(const Bytes& d) { return d.size() >= 8 && std::memcmp(d.data(), kPngSignature, 8) == 0; }

ImageInfo pngInfo(const std::string& file, const Bytes& d) {
    // IHDR must be the first chunk: length(4) "IHDR" width(4) height(4) ...
    if (d.size() < 24 || !startsWith(d, 12, "IHDR") || be32(d, 8) < 8) fail(file, "PNG without an IHDR chunk");
    const uint32_t w = be32(d, 16), h = be32(d, 20);
    if (w == 0 || h == 0 || w > 0x7fffffff || h > 0x7fffffff) fail(file, "PNG with an invalid size");
    return {int(w), int(h)};
}

// --- SVG ---

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// A plain decimal number with optional sign, fraction and exponent. Written by hand because
// strtod follows the C locale and floating-point from_chars is not available everywhere.
std::optional<double> parseNumber(std::string_view s, size_t& i) {
    const auto isDigit = [&](size_t k) { return k < s.size() && s[k] >= '0' && s[k] <= '9'; };
    size_t j = i;
    double sign = 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) sign = s[j++] == '-' ? -1 : 1;
    double v = 0;
    bool digits = false;
    for (; isDigit(j); ++j, digits = true) v = v * 10 + (s[j] - '0');
    if (j < s.size() && s[j] == '.') {
        double scale = 0.1;
        for (++j; isDigit(j); ++j, scale /= 10, digits = true) v += (s[j] - '0') * scale;
    }
    if (!digits) return std::nullopt;
    if (j < s.size() && (s[j] == 'e' || s[j] == 'E')) {
        size_t k = j + 1;
        int esign = 1;
        if (k < s.size() && (s[k] == '+' || s[k] == '-')) esign = s[k++] == '-' ? -1 : 1;
        if (isDigit(k)) {
            int e = 0;
            for (; isDigit(k); ++k) e = std::min(e * 10 + (s[k] - '0'), 400);
            v *= std::pow(10.0, esign * e);
            j = k;
        }
    }
    i = j;
    return sign * v;
}

// A width or height attribute in user units: "120" or "120px". Other units ("%", "mm")
// give nothing, so the caller falls back to the viewBox.
std::optional<double> parseLength(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && isSpace(s[i])) ++i;
    auto v = parseNumber(s, i);
    if (!v) return std::nullopt;
    if (s.substr(i, 2) == "px") i += 2;
    while (i < s.size() && isSpace(s[i])) ++i;
    if (i != s.size()) return std::nullopt;
    return v;
}

std::optional<std::vector<double>> parseViewBox(std::string_view s) {
    std::vector<double> out;
    size_t i = 0;
    for (;;) {
        while (i < s.size() && (isSpace(s[i]) || s[i] == ',')) ++i;
        if (i == s.size()) break;
        auto v = parseNumber(s, i);
        if (!v) return std::nullopt;
        out.push_back(*v);
    }
    if (out.size() != 4) return std::nullopt;
    return out;
}

// Skips the prolog (BOM, XML declaration, comments, doctype) to the root element's '<'.
size_t findRootElement(std::string_view s) {
    // The position just past the first `token` at or after `from`, or npos.
    const auto past = [&](std::string_view token, size_t from) {
        const size_t at = s.find(token, from);
        return at == s.npos ? s.npos : at + token.size();
    };
    size_t i = s.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    while (i != s.npos) {
        while (i < s.size() && isSpace(s[i])) ++i;
        if (i >= s.size() || s[i] != '<') return s.npos;
        const std::string_view rest = s.substr(i);
        if (rest.substr(0, 4) == "<!--") {
            i = past("-->", i + 4);
        } else if (rest.substr(0, 2) == "<?") {
            i = past("?>", i + 2);
        } else if (rest.substr(0, 2) == "<!") {
            // A doctype may carry an internal subset in brackets, which can contain '>'.
            const size_t gt = s.find('>', i), bracket = s.find('[', i);
            if (bracket < gt) {
                const size_t subsetEnd = s.find(']', bracket);
                i = subsetEnd == s.npos ? s.npos : past(">", subsetEnd);
            } else {
                i = past(">", i);
            }
        } else {
            return i;
        }
    }
    return s.npos;
}

bool looksLikeSvg(const Bytes& d) {
    const std::string_view s(reinterpret_cast<const char*>(d.data()), d.size());
    const size_t at = findRootElement(s);
    return at != s.npos && s.substr(at, 4) == "<svg" && at + 4 < s.size() &&
           (isSpace(s[at + 4]) || s[at + 4] == '>' || s[at + 4] == '/');
}

ImageInfo svgInfo(const std::string& file, const Bytes& d) {
    const std::string_view s(reinterpret_cast<const char*>(d.data()), d.size());
    size_t i = findRootElement(s) + 4;
    std::optional<double> width, height;
    std::optional<std::vector<double>> viewBox;
    for (;;) {
        while (i < s.size() && isSpace(s[i])) ++i;
        if (i >= s.size()) fail(file, "unterminated <svg> element");
        if (s[i] == '>' || s[i] == '/') break;
        const size_t nameStart = i;
        while (i < s.size() && !isSpace(s[i]) && s[i] != '=' && s[i] != '>' && s[i] != '/') ++i;
        const std::string_view name = s.substr(nameStart, i - nameStart);
        while (i < s.size() && isSpace(s[i])) ++i;
        if (i >= s.size() || s[i] != '=') fail(file, "malformed attribute in <svg> element");
        ++i;
        while (i < s.size() && isSpace(s[i])) ++i;
        if (i >= s.size() || (s[i] != '"' && s[i] != '\'')) fail(file, "malformed attribute in <svg> element");
        const char quote = s[i++];
        const size_t end = s.find(quote, i);
        if (end == s.npos) fail(file, "unterminated attribute in <svg> element");
        const std::string_view value = s.substr(i, end - i);
        i = end + 1;
        if (name == "width") width = parseLength(value);
        else if (name == "height") height = parseLength(value);
        else if (name == "viewBox") viewBox = parseViewBox(value);
    }
    if (!width && viewBox) width = (*viewBox)[2];
    if (!height && viewBox) height = (*viewBox)[3];
    if (!width || !height) fail(file, "SVG without a usable width/height or viewBox");
    const double w = std::round(*width), h = std::round(*height);
    if (!(w >= 1 && h >= 1 && w <= 0x7fffffff && h <= 0x7fffffff)) fail(file, "SVG with an invalid size");
    return {int(w), int(h)};
}

// --- Ogg Vorbis ---

double oggLength(const std::string& file, const Bytes& d) {
    std::optional<uint32_t> serial;
    uint32_t sampleRate = 0;
    std::optional<int64_t> lastGranule;
    size_t p = 0;
    while (p < d.size()) {
        // Page header: "OggS" version type granule(8) serial(4) sequence(4) crc(4) segments(1).
        if (d.size() - p < 27 || !startsWith(d, p, "OggS") || d[p + 4] != 0) fail(file, "broken Ogg page");
        const int64_t granule = int64_t(le64(d, p + 6));
        const uint32_t pageSerial = le32(d, p + 14);
        const size_t segments = d[p + 26];
        if (d.size() - p < 27 + segments) fail(file, "truncated Ogg page");
        size_t bodySize = 0;
        for (size_t k = 0; k < segments; ++k) bodySize += d[p + 27 + k];
        const size_t body = p + 27 + segments;
        if (d.size() - body < bodySize) fail(file, "truncated Ogg page");
        if (!serial) {
            // The first page holds the Vorbis identification packet:
            // 0x01 "vorbis" version(4) channels(1) sampleRate(4) ...
            if (bodySize < 16 || d[body] != 1 || !startsWith(d, body + 1, "vorbis"))
                fail(file, "Ogg stream without a Vorbis identification header");
            serial = pageSerial;
            sampleRate = le32(d, body + 12);
            if (sampleRate == 0) fail(file, "Vorbis header with a zero sample rate");
        }
        // A granule of -1 marks a page on which no packet ends; it says nothing about length.
        if (pageSerial == *serial && granule != -1) lastGranule = granule;
        p = body + bodySize;
    }
    if (!serial) fail(file, "empty Ogg file");
    if (!lastGranule || *lastGranule < 0) fail(file, "Ogg stream without a final granule position");
    return double(*lastGranule) / sampleRate;
}

// --- WAV ---

double wavLength(const std::string& file, const Bytes& d) {
    if (d.size() < 12 || !startsWith(d, 8, "WAVE")) fail(file, "RIFF file that is not WAVE");
    std::optional<uint32_t> sampleRate;
    uint16_t blockAlign = 0;
    std::optional<uint64_t> dataSize;
    size_t p = 12;
    while (d.size() - p >= 8) {
        const uint32_t size = le32(d, p + 4);
        const size_t body = p + 8;
        const size_t available = d.size() - body;
        if (startsWith(d, p, "fmt ")) {
            if (size < 16 || available < 16) fail(file, "WAV with a short fmt chunk");
            sampleRate = le32(d, body + 4);
            blockAlign = le16(d, body + 12);
        } else if (startsWith(d, p, "data")) {
            // Streaming writers leave the size unset or too large; what is there is what plays.
            dataSize = std::min<uint64_t>(size, available);
        }
        if (size >= available) break;
        p = body + size + (size & 1);  // chunks are padded to an even length
    }
    if (!sampleRate) fail(file, "WAV without a fmt chunk");
    if (!dataSize) fail(file, "WAV without a data chunk");
    if (*sampleRate == 0 || blockAlign == 0) fail(file, "WAV with a zero sample rate or block size");
    return double(*dataSize) / (double(*sampleRate) * blockAlign);
}

}  // namespace

void checkAssetFile(const std::string& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) fail(file, "no such file");
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) fail(file, ec.message());
    if (size > kMaxAssetBytes)
        fail(file, std::to_string(size) + " bytes, larger than any asset can be (" + std::to_string(kMaxAssetBytes) +
                       ")");
}

ImageInfo readImageInfo(const std::string& file) {
    const Bytes d = readAll(file);
    if (isPng(d)) return pngInfo(file, d);
    if (looksLikeSvg(d)) return svgInfo(file, d);
    fail(file, "not a PNG or SVG image");
}

double readSoundLength(const std::string& file) {
    const Bytes d = readAll(file);
    if (startsWith(d, 0, "OggS")) return oggLength(file, d);
    if (startsWith(d, 0, "RIFF")) return wavLength(file, d);
    fail(file, "not an OGG Vorbis or WAV sound");
}

}  // namespace engine::detail
