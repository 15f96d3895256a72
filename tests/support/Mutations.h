#pragma once
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

namespace testing_support {

// Seeded mutations of real input texts for the fuzz loops: bit flips,
// truncations, invalid UTF-8 anywhere, and, where the text is JSON, one value
// replaced by a value of a wrong type, a huge number (some past what a double
// holds), deep nesting or a string of invalid UTF-8. The same seed gives the
// same mutants, so a failing case is named by its seed and number.
class Mutator {
public:
    enum class Kind { BitFlip, Truncate, InvalidUtf8, WrongType, HugeNumber, DeepNesting, BadString, Count };
    static const char* Name(Kind k) {
        static const char* names[] = {"bit flip", "truncation", "invalid UTF-8", "wrong type",
                                      "huge number", "deep nesting", "invalid UTF-8 string"};
        return names[int(k)];
    }

    explicit Mutator(unsigned long long seed) : random(seed) {}

    // One mutant of `text`; `kind` says which mutation it got.
    std::string Mutate(const std::string& text, Kind& kind) {
        kind = Kind(Pick(int(Kind::Count)));
        if (kind >= Kind::WrongType) {
            nlohmann::json doc = nlohmann::json::parse(text, nullptr, false, true);
            if (!doc.is_discarded()) return MutateValue(doc, kind);
            kind = Kind::BitFlip;
        }
        std::string out = text;
        switch (kind) {
            case Kind::Truncate:
                out.resize(size_t(Pick(int(out.size()))));
                break;
            case Kind::InvalidUtf8:
                out.insert(size_t(Pick(int(out.size()) + 1)), BadBytes());
                break;
            default:
                for (int flips = 1 + Pick(4); flips > 0 && !out.empty(); --flips)
                    out[size_t(Pick(int(out.size())))] ^= char(1 << Pick(8));
        }
        return out;
    }

    int Pick(int below) { return below <= 0 ? 0 : std::uniform_int_distribution<int>(0, below - 1)(random); }

private:
    std::string BadBytes() {
        static const char* bad[] = {"\xff", "\xc3", "\xed\xa0\x80", "\xc0\xaf", "\xf8\x88\x80\x80\x80", "\xe2\x82"};
        return bad[Pick(6)];
    }

    // Replaces one value of `doc` (the whole document included) and dumps it.
    std::string MutateValue(nlohmann::json& doc, Kind kind) {
        std::vector<nlohmann::json::json_pointer> paths;
        Collect(doc, nlohmann::json::json_pointer(), paths);
        const nlohmann::json::json_pointer at = paths[size_t(Pick(int(paths.size())))];
        static const nlohmann::json wrong[] = {nullptr, true, 0, -1, 0.5, "x", "", nlohmann::json::array(),
                                               nlohmann::json::object(), nlohmann::json::array({1, "a", nullptr})};
        static const char* huge[] = {"1e308", "-1e308", "1e400", "-1e400", "18446744073709551615",
                                     "18446744073709551616", "-9223372036854775809", "3.5e38", "4.9e-324",
                                     "99999999999999999999999999999"};
        const std::string marker = "\x01mutant\x01";
        std::string raw;
        switch (kind) {
            case Kind::WrongType: {
                doc[at] = wrong[Pick(10)];
                return doc.dump();
            }
            case Kind::HugeNumber:
                raw = huge[Pick(10)];
                break;
            case Kind::DeepNesting: {
                const int depth = 100 << Pick(8);  // 100 to 12,800 levels
                const bool arrays = Pick(2) == 0;
                for (int i = 0; i < depth; ++i) raw += arrays ? "[" : "{\"a\":";
                raw += "1";
                for (int i = 0; i < depth; ++i) raw += arrays ? "]" : "}";
                break;
            }
            default:
                raw = "\"ok" + BadBytes() + "\"";
        }
        doc[at] = marker;
        std::string out = doc.dump();
        const std::string dumped = nlohmann::json(marker).dump();
        out.replace(out.find(dumped), dumped.size(), raw);
        return out;
    }

    static void Collect(const nlohmann::json& j, const nlohmann::json::json_pointer& at,
                        std::vector<nlohmann::json::json_pointer>& out) {
        out.push_back(at);
        if (j.is_object())
            for (auto it = j.begin(); it != j.end(); ++it) Collect(*it, at / it.key(), out);
        else if (j.is_array())
            for (size_t i = 0; i < j.size(); ++i) Collect(j[i], at / i, out);
    }

    std::mt19937_64 random;
};

// How many cases a fuzz loop runs: `short` by default (CI), the value of the
// environment variable OSTREL_FUZZ_CASES when set (the long runs by hand).
inline int FuzzCases(int shortCount) {
    const char* env = std::getenv("OSTREL_FUZZ_CASES");
    return env && std::atoi(env) > 0 ? std::atoi(env) : shortCount;
}

}  // namespace testing_support
