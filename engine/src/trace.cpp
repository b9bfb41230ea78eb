#include "engine/trace.h"

#include <cstdio>

#include "engine/app.h"

namespace engine {

namespace {
// Values that were made by number() carry this prefix and are written bare.
constexpr char kNumberMark = '\x01';
}

std::string jsonEscape(const std::string& s) {
    std::string out;
    out.reserve(s.size() + 2);
    for (unsigned char ch : s) {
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

std::string TraceWriter::number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6g", v);
    return std::string(1, kNumberMark) + buf;
}

void TraceWriter::write(const std::string& type, const TraceFields& fields) {
    char head[64];
    std::snprintf(head, sizeof head, "{\"t\":%.4f,\"f\":%lld", timeNow(), frameCount());
    out_ << head << ",\"type\":\"" << jsonEscape(type) << '"';
    for (const auto& [k, v] : fields) {
        out_ << ",\"" << jsonEscape(k) << "\":";
        if (!v.empty() && v[0] == kNumberMark) out_ << v.substr(1);
        else out_ << '"' << jsonEscape(v) << '"';
    }
    out_ << "}\n";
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
