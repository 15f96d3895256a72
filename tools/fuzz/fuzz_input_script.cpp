// Input scripts under the coverage-guided fuzzer: each text either parses
// into events in time order with finite values, or fails with a message that
// starts with the file's name. Seeds: tests/corpus/input.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/input/InputScript.h"
#include "tools/fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    std::optional<engine::InputScript> script = engine::InputScript::Parse(text, "fuzzed.json", error);
    if (!script) {
        FUZZ_CHECK(error.rfind("fuzzed.json:", 0) == 0, "the error does not name the file: %s", error.c_str());
        return 0;
    }
    double last = -INFINITY;
    for (const engine::InputScriptEvent& e : script->events) {
        FUZZ_CHECK(std::isfinite(e.time) && std::isfinite(e.duration), "an event time is not finite");
        FUZZ_CHECK(std::isfinite(e.position.x) && std::isfinite(e.position.y), "a position is not finite");
        FUZZ_CHECK(std::isfinite(e.to.x) && std::isfinite(e.to.y), "a drag target is not finite");
        FUZZ_CHECK(e.time >= last, "events out of time order");
        last = e.time;
    }
    return 0;
}
