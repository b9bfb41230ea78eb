// SPDX-License-Identifier: MIT
#include "engine/trace.h"

#include <cstdio>

#include "engine/app.h"

namespace engine {

namespace {
// Values that were made by number() carry this prefix and are written bare.
constexpr char kNumberMark = '\x01';
}

namespace {
// Length of the well-formed UTF-8 sequence at s[i], or 0: a stray continuation byte, a
// truncated or overlong sequence, a surrogate or a code point past U+10FFFF.
size_t utf8Length(const std::string& s, size_t i) {
    // Read as unsigned: where char is signed, bytes from 0x80 up would compare as negative.
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b = byte(i);
    size_t n = 0;
    unsigned char lo = 0x80, hi = 0xbf;  // allowed range of the second byte
    if (b < 0x80) return 1;
    // 0xC0 and 0xC1 are left out because they could only begin overlong forms of ASCII.
    if (b >= 0xc2 && b <= 0xdf) n = 2;
    else if (b >= 0xe0 && b <= 0xef) {
        n = 3;
        // Below 0xA0 the code point would fit in two bytes, so the sequence would be overlong.
        if (b == 0xe0) lo = 0xa0;
        // 0xED 0xA0 would begin the surrogates at U+D800.
        if (b == 0xed) hi = 0x9f;
    } else if (b >= 0xf0 && b <= 0xf4) {
        n = 4;
        if (b == 0xf0) lo = 0x90;
        // 0xF4 0x90 would be U+110000, just past the last code point.
        if (b == 0xf4) hi = 0x8f;
    } else {
        return 0;
    }
    // Checked before any continuation byte is read, so a string cut off after 0xC3 gives 0.
    if (i + n > s.size()) return 0;
    if (byte(i + 1) < lo || byte(i + 1) > hi) return 0;
    for (size_t k = 2; k < n; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xbf) return 0;
    return n;
}
}  // namespace

// Returns the escaped contents without the surrounding quotes, which the caller adds.
std::string jsonEscape(const std::string& s) {
    std::string out;
    out.reserve(s.size() + 2);
    for (size_t i = 0; i < s.size(); ++i) {
        const unsigned char ch = static_cast<unsigned char>(s[i]);
        if (ch >= 0x80) {
            // A trace is UTF-8 for any JSON reader: bytes that are not become U+FFFD.
            const size_t n = utf8Length(s, i);
            if (n == 0) {
                // Only one byte is consumed, and the next is judged afresh: 0xE2 0x82 'A' becomes
                // two replacement characters and then A.
                out += "\\ufffd";
            } else {
                out.append(s, i, n);
                // The loop's own increment steps over the last byte of the sequence.
                i += n - 1;
            }
            continue;
        }
        switch (ch) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (ch < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", ch);
                out += buf;
            } else {
                out += static_cast<char>(ch);
            }
        }
    }
    return out;
}

// Keeps six significant digits, so 1234567 becomes 1.23457e+06. The mark in front travels inside
// the ordinary string field and tells write() to leave out the quotes.
std::string TraceWriter::number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6g", v);
    return std::string(1, kNumberMark) + buf;
}

// Writes one JSON object per line: time, frame and type first, then the fields in the order given.
void TraceWriter::write(const std::string& type, const TraceFields& fields) {
    char head[64];
    std::snprintf(head, sizeof head, "{\"t\":%.4f,\"f\":%lld", timeNow(), frameCount());
    out_ << head << ",\"type\":\"" << jsonEscape(type) << '"';
    for (const auto& [k, v] : fields) {
        out_ << ",\"" << jsonEscape(k) << "\":";
        // The mark is dropped here and does not reach the output.
        if (!v.empty() && v[0] == kNumberMark) out_ << v.substr(1);
        else out_ << '"' << jsonEscape(v) << '"';
    }
    out_ << "}\n";
    // Flushed per event, so lines already written are not left in the stream's buffer if the run
    // ends abruptly.
    out_.flush();
}

void TraceWriter::onScene(const std::string& name, int index) { write("scene", {{"name", name}, {"index", number(index)}}); }
void TraceWriter::onSpawn(const std::string& name, Vec3 p) {
    write("spawn", {{"name", name}, {"x", number(p.x)}, {"y", number(p.y)}, {"z", number(p.z)}});
}
void TraceWriter::onDestroy(const std::string& name) { write("destroy", {{"name", name}}); }
void TraceWriter::onSound(const std::string& clip, const std::string& source, bool oneShot) {
    write("sound", {{"clip", clip}, {"source", source}, {"kind", oneShot ? "oneshot" : "play"}});
}
void TraceWriter::onLog(const std::string& line, bool error) { write(error ? "error" : "log", {{"text", line}}); }
void TraceWriter::onUrl(const std::string& url) { write("url", {{"url", url}}); }
void TraceWriter::onPref(const std::string& key, const std::string& value) {
    write("pref", {{"key", key}, {"value", value}});
}

}  // namespace engine
