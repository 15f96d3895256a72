/*
 * Turns a recorded run into JSON text and back: the seed, two content and build texts, the frame
 * length, the frame count, the input changes by frame and a list of hashes. Writing lays the outer
 * document out by hand so that it stays line by line, while reading parses the whole text and then
 * checks it field by field. The helpers report a bad field by throwing a Fault, which Parse
 * catches and turns into an error text, so callers get an empty result instead of that exception.
 * Both directions must agree on the names and the number of values of each kind of change.
 */
#include "tools/bot/ReplayFile.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"

namespace Ostrel {
namespace {

using Json = nlohmann::json;

// Thrown with the field's path; Parse adds the source.
struct Fault {
    std::string where, what;
};

// Returns a reference into the document, so the document must outlive it. The key doubles as the
// field's path, which suits top-level fields only.
const Json& Member(const Json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end()) throw Fault{key, "missing"};
    return *it;
}

// Accepts integers from low to high inclusive. A number written with a fraction, such as 5.0, is
// refused even when its value is whole.
template <class T>
T WholeNumber(const Json& v, const std::string& where, T low, T high) {
    if (v.is_number_unsigned()) {
        const auto u = v.get<uint64_t>();
        // The size is tested before narrowing: as a 32-bit int, 4294967297 would otherwise wrap to
        // 1 and pass.
        if (u <= uint64_t(std::numeric_limits<T>::max()) && T(u) >= low && T(u) <= high) return T(u);
    } else if (v.is_number_integer()) {
        const auto i = v.get<int64_t>();
        // A negative number skips the second test, since cast to unsigned it would look huge and
        // fail against high.
        if (i >= int64_t(low) && (i < 0 || uint64_t(i) <= uint64_t(high))) return T(i);
    } else {
        throw Fault{where, "expected a whole number"};
    }
    throw Fault{where, "out of range " + std::to_string(low) + " to " + std::to_string(high)};
}

float FloatNumber(const Json& v, const std::string& where) {
    if (!v.is_number()) throw Fault{where, "expected a number"};
    const double d = v.get<double>();
    // Checked while still a double, because a value such as 1e39 has no finite float to convert
    // to.
    if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<float>::max()))
        throw Fault{where, "does not fit a float"};
    return float(d);
}

uint64_t HashNumber(const Json& v, const std::string& where) {
    if (!v.is_string()) throw Fault{where, "expected a hash as 16 hex digits"};
    const std::string& text = v.get_ref<const std::string&>();
    uint64_t out = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out, 16);
    // Exactly 16 characters, all consumed: a short hash, a 0x prefix or a stray character at the
    // end is refused, and 16 hex digits cannot overflow 64 bits.
    if (text.size() != 16 || ec != std::errc() || end != text.data() + text.size())
        throw Fault{where, "expected a hash as 16 hex digits, got '" + text + "'"};
    return out;
}

// A key or pad button by its name; `what` names the kind in complaints.
template <class FromName>
auto Named(const Json& v, const std::string& where, const std::string& what, FromName fromName) {
    if (!v.is_string()) throw Fault{where, "expected a " + what + " name"};
    auto value = fromName(v.get_ref<const std::string&>());
    if (!value) throw Fault{where, "unknown " + what + " '" + v.get<std::string>() + "'"};
    return *value;
}

// Reads one event, [frame, change, values...], where the kind of change decides how many values
// must follow.
RecordedChange ReadChange(const Json& e, const std::string& where) {
    if (!e.is_array() || e.size() < 2) throw Fault{where, "expected [frame, change, values...]"};
    RecordedChange out;
    out.frame = WholeNumber<long>(e[0], where + "[0]", 0, std::numeric_limits<long>::max());
    if (!e[1].is_string()) throw Fault{where + "[1]", "expected the change's name"};
    const std::string& name = e[1].get_ref<const std::string&>();
    auto kind = engine::InputChangeFromName(name);
    if (!kind) throw Fault{where + "[1]", "unknown change '" + name + "'"};
    out.change.kind = *kind;
    using Kind = engine::InputChange::Kind;
    // Counts the whole array, frame and name included, so 2 means a change without values.
    size_t arity = 2;
    switch (*kind) {
    case Kind::PressPointer:
    case Kind::MovePointer:
    case Kind::HoldAxes:
    case Kind::MovePadStick:
        arity = 4;
        // Values are read only when the count fits; otherwise the check after the switch reports
        // the count, and no element past the end is touched.
        if (e.size() == arity) {
            out.change.value.x = FloatNumber(e[2], where + "[2]");
            out.change.value.y = FloatNumber(e[3], where + "[3]");
        }
        break;
    case Kind::PressKey:
    case Kind::ReleaseKey:
        arity = 3;
        if (e.size() == arity) out.change.key = Named(e[2], where + "[2]", "key", engine::KeyFromName);
        break;
    case Kind::PressPad:
    case Kind::ReleasePad:
        arity = 3;
        if (e.size() == arity) out.change.pad = Named(e[2], where + "[2]", "pad button", engine::PadButtonFromName);
        break;
    default:
        break;
    }
    // The message leaves out the frame and the name: a key change of four elements is told it
    // takes 1 value and got 2.
    if (e.size() != arity)
        throw Fault{where, "'" + name + "' takes " + std::to_string(arity - 2) + " values, got " +
                               std::to_string(e.size() - 2)};
    return out;
}

}  // namespace

std::string HashText(uint64_t hash) {
    char buffer[17];
    // Padded with zeros to the 16 digits HashNumber insists on, so 255 becomes 00000000000000ff;
    // the buffer's 17th byte holds the terminator.
    std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(hash));
    return buffer;
}

std::string ReplayFile::Write() const {
    using Kind = engine::InputChange::Kind;
    // One event a line, so a recording reads and compares as text.
    std::ostringstream out;
    // Texts go through Json for their quotes and escapes. The frame length does too, which prints
    // enough digits for Parse to get the same float back.
    out << "{\"version\": " << kVersion << ", \"seed\": " << seed << ", \"content\": " << Json(content).dump()
        << ", \"build\": " << Json(build).dump() << ", \"frameDelta\": " << Json(frameDelta).dump()
        << ", \"frames\": " << frames << ",\n\"events\": [";
    for (size_t i = 0; i < events.size(); ++i) {
        const RecordedChange& r = events[i];
        Json e = Json::array({r.frame, engine::InputChangeName(r.change.kind)});
        switch (r.change.kind) {
        case Kind::PressPointer:
        case Kind::MovePointer:
        case Kind::HoldAxes:
        case Kind::MovePadStick:
            e.push_back(r.change.value.x);
            e.push_back(r.change.value.y);
            break;
        case Kind::PressKey:
        case Kind::ReleaseKey: e.push_back(engine::KeyName(r.change.key)); break;
        case Kind::PressPad:
        case Kind::ReleasePad: e.push_back(engine::PadButtonName(r.change.pad)); break;
        default: break;
        }
        out << (i ? ",\n" : "\n") << e.dump();
    }
    out << "],\n\"hashes\": [";
    // Eight hashes to a line: indices 0, 8, 16 and so on each start a new one.
    for (size_t i = 0; i < hashes.size(); ++i) out << (i ? (i % 8 ? ", " : ",\n") : "\n") << '"' << HashText(hashes[i]) << '"';
    out << "]}\n";
    return out.str();
}

std::optional<ReplayFile> ReplayFile::Parse(const std::string& text, const std::string& source, std::string& error) {
    // With exceptions off, malformed text comes back as a discarded value, tested next.
    Json doc = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) {
        error = source + ": not a replay (the text is not JSON)";
        return std::nullopt;
    }
    try {
        if (!doc.is_object()) throw Fault{"(top level)", "expected an object"};
        ReplayFile r;
        const int version = WholeNumber<int>(Member(doc, "version"), "version", 0, 1 << 20);
        // Checked before the other fields, so a file of another version is reported as that and
        // not as a missing or odd field.
        if (version != kVersion)
            throw Fault{"version", engine::Format("a replay of version {0}; this game reads version {1}", version,
                                                  kVersion)};
        r.seed = WholeNumber<uint64_t>(Member(doc, "seed"), "seed", 0, std::numeric_limits<uint64_t>::max());
        for (auto [key, field] : {std::pair{"content", &r.content}, std::pair{"build", &r.build}}) {
            const Json& v = Member(doc, key);
            if (!v.is_string()) throw Fault{key, "expected a hash text"};
            *field = v.get<std::string>();
        }
        r.frameDelta = FloatNumber(Member(doc, "frameDelta"), "frameDelta");
        if (!(r.frameDelta >= 0.0001f && r.frameDelta <= 1.0f)) throw Fault{"frameDelta", "out of range 0.0001 to 1"};
        r.frames = WholeNumber<long>(Member(doc, "frames"), "frames", 1, std::numeric_limits<long>::max());
        const Json& events = Member(doc, "events");
        if (!events.is_array()) throw Fault{"events", "expected an array"};
        long last = 0;
        for (size_t i = 0; i < events.size(); ++i) {
            const std::string where = "events[" + std::to_string(i) + "]";
            RecordedChange c = ReadChange(events[i], where);
            // Several events may share a frame and keep their order in the file; only a step
            // backwards is refused.
            if (c.frame < last) throw Fault{where + "[0]", "frame before the previous event's"};
            // Frames count from 0, so a run of 600 frames takes events up to frame 599.
            if (c.frame >= r.frames) throw Fault{where + "[0]", "frame after the run's last"};
            last = c.frame;
            r.events.push_back(c);
        }
        const Json& hashes = Member(doc, "hashes");
        if (!hashes.is_array()) throw Fault{"hashes", "expected an array"};
        for (size_t i = 0; i < hashes.size(); ++i)
            r.hashes.push_back(HashNumber(hashes[i], "hashes[" + std::to_string(i) + "]"));
        return r;
    } catch (const Fault& f) {
        error = source + ": " + f.where + ": " + f.what;
        return std::nullopt;
    }
}

std::optional<ReplayFile> ReplayFile::Load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot read the replay";
        return std::nullopt;
    }
    std::ostringstream text;
    // An empty file leaves the text empty, which Parse then refuses as not JSON.
    text << in.rdbuf();
    return Parse(text.str(), path, error);
}

bool ReplayFile::Save(const std::string& path, std::string& error) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << Write();
    // Closing flushes what is still buffered, so the one test below covers a failed open, write or
    // flush. The old file's content is already gone by then.
    out.close();
    if (!out) {
        error = path + ": cannot write the replay";
        return false;
    }
    return true;
}

}  // namespace Ostrel
