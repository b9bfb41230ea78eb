// SPDX-License-Identifier: MIT
#include "asset_info.h"

#include <algorithm>
#include <array>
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

// Never returns, which lets readImageInfo and readSoundLength end on a call to it without a return
// value.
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
    // The size test comes before each read, so a file that grows after checkAssetFile measured it
    // stops at most one 64 KiB buffer past the limit and is refused below.
    while (data.size() <= kMaxAssetBytes && (n = std::fread(buf, 1, sizeof buf, f)) > 0)
        data.insert(data.end(), buf, buf + n);
    // The error flag has to be read while the stream is open, and the stream closed before fail
    // throws, or the handle would leak.
    const bool bad = std::ferror(f) != 0;
    std::fclose(f);
    if (bad) fail(file, "read error");
    if (data.size() > kMaxAssetBytes) fail(file, "larger than any asset can be");
    return data;
}

// The first n bytes (fewer when the file is shorter).
Bytes readHead(const std::string& file, size_t n) {
    checkAssetFile(file);
    FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) fail(file, std::string("cannot open: ") + std::strerror(errno));
    Bytes data(n);
    // The buffer shrinks to the count really read, so callers can rely on its size when they test
    // for a short file.
    data.resize(std::fread(data.data(), 1, n, f));
    const bool bad = std::ferror(f) != 0;
    std::fclose(f);
    if (bad) fail(file, "read error");
    return data;
}

// False when fewer than s.size() bytes remain at that offset, so a short file is a mismatch and
// not a read past the end.
bool startsWith(const Bytes& d, size_t at, std::string_view s) {
    return d.size() >= at + s.size() && std::memcmp(d.data() + at, s.data(), s.size()) == 0;
}

// The byte readers here do no bounds check; callers first make sure that the bytes at the offset
// are there.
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

// Expects the signature to have been checked by the caller. Only the first 24 bytes are needed, so
// it works on a file's head as well as on the whole file.
ImageInfo pngInfo(const std::string& file, const Bytes& d) {
    // IHDR must be the first chunk: length(4) "IHDR" width(4) height(4) ...
    if (d.size() < 24 || !startsWith(d, 12, "IHDR") || be32(d, 8) < 8) fail(file, "PNG without an IHDR chunk");
    const uint32_t w = be32(d, 16), h = be32(d, 20);
    // The upper limit also keeps both values within the int fields of ImageInfo.
    if (w == 0 || h == 0 || w > 0x7fffffff || h > 0x7fffffff) fail(file, "PNG with an invalid size");
    return {int(w), int(h)};
}

// --- Ogg Vorbis ---

double oggLength(const std::string& file, const Bytes& d) {
    // Set by the first page. Pages of other streams are still walked and checked, but their
    // granules do not count towards the length.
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
        // Each table entry is the length of one segment, so entries 255, 255 and 10 make a body of
        // 520 bytes.
        for (size_t k = 0; k < segments; ++k) bodySize += d[p + 27 + k];
        const size_t body = p + 27 + segments;
        // Comparing with what is left, not adding to body, cannot wrap: the check above has shown
        // that body is within the file.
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
    // The granule counts samples per channel, so 96000 at 48000 Hz gives 2 seconds.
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
            // Both the declared size and the bytes present must reach 16, since the block size is
            // read from bytes 12 and 13 of the chunk.
            if (size < 16 || available < 16) fail(file, "WAV with a short fmt chunk");
            sampleRate = le32(d, body + 4);
            blockAlign = le16(d, body + 12);
        } else if (startsWith(d, p, "data")) {
            // Streaming writers leave the size unset or too large; what is there is what plays.
            dataSize = std::min<uint64_t>(size, available);
        }
        // Ends at a chunk that reaches or passes the end of the file. Past this line size is below
        // available, so even with the pad byte p stays within the file and the subtraction in the
        // loop condition cannot wrap.
        if (size >= available) break;
        p = body + size + (size & 1);  // chunks are padded to an even length
    }
    if (!sampleRate) fail(file, "WAV without a fmt chunk");
    if (!dataSize) fail(file, "WAV without a data chunk");
    if (*sampleRate == 0 || blockAlign == 0) fail(file, "WAV with a zero sample rate or block size");
    // With 44100 Hz and 4 bytes per block, 176400 data bytes last 1 second. The product is taken
    // in double, so it cannot overflow 32 bits.
    return double(*dataSize) / (double(*sampleRate) * blockAlign);
}

}  // namespace

// Uses the overloads that report through ec, so every failure leaves as an EngineError naming the
// file. A directory is reported like a missing file.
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
    // The signature and the IHDR chunk say it all: a sprite loaded for later is not read whole.
    const Bytes d = readHead(file, 8 + 8 + 13);
    if (isPng(d)) return pngInfo(file, d);
    fail(file, "not a PNG image");
}

namespace {

// The CRC-32 that PNG uses, one byte per step through a table built on the first call.
uint32_t crc32(const unsigned char* p, size_t n) {
    static const auto table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t c = 0xffffffffu;
    for (size_t i = 0; i < n; ++i) c = table[(c ^ p[i]) & 0xff] ^ (c >> 8);
    return c ^ 0xffffffffu;
}

}  // namespace

ImageInfo checkImageWhole(const std::string& file) {
    const Bytes d = readAll(file);
    if (!isPng(d)) fail(file, "not a PNG image");
    const ImageInfo info = pngInfo(file, d);
    // Every chunk whole and with its checksum, image data present, and the end chunk there:
    // what a decoder refuses (a cut or damaged file) is refused here too.
    bool sawData = false;
    // Starts after the 8 signature bytes and leaves only at IEND or by failing; bytes after IEND
    // are not looked at.
    for (size_t at = 8;;) {
        if (d.size() - at < 12) fail(file, "PNG cut short (no IEND chunk)");
        const uint32_t length = be32(d, at);
        // The 12 bytes are length, type and checksum, known to be present from the check above.
        // The cap on length also keeps length + 4 and 12 + length from wrapping in 32 bits.
        if (length > 0x7fffffffu || d.size() - at - 12 < length) fail(file, "PNG cut short inside a chunk");
        const std::string type(reinterpret_cast<const char*>(d.data() + at + 4), 4);
        // The checksum covers type and data but not the length. For a 13-byte IHDR at offset 8, it
        // runs over the 17 bytes from 12, is stored at 29, and the next chunk starts at 33.
        if (crc32(d.data() + at + 4, length + 4) != be32(d, at + 8 + length))
            fail(file, "PNG damaged (bad checksum in its " + type + " chunk)");
        at += 12 + length;
        if (type == "IDAT") sawData = true;
        if (type == "IEND") break;
    }
    if (!sawData) fail(file, "PNG without image data");
    return info;
}

// The format is told by the first four bytes, not by the file name. The whole file is read because
// an Ogg clip's length comes from its last granule.
double readSoundLength(const std::string& file) {
    const Bytes d = readAll(file);
    if (startsWith(d, 0, "OggS")) return oggLength(file, d);
    if (startsWith(d, 0, "RIFF")) return wavLength(file, d);
    fail(file, "not an OGG Vorbis or WAV sound");
}

}  // namespace engine::detail
