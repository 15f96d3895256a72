// The save path of the game under a counter: opens the preference store of
// DIR the way the game does, then saves "counter" again and again, each time
// one higher than the value it found, and prints every value once its save
// has returned. kill_runs --writer kills it at random moments and checks
// that the file holds the last printed value or the one after it, whole.
//
//   save_counter DIR            save for ever (until killed)
//   save_counter DIR --check    print the stored value; exit 3 if the store
//                               found no readable file to start from
//
// Each value carries a long filler made from its number, so a file mixed
// from two saves can be told from either.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/storage/FilePrefStore.h"
#include "tools/crash/CounterValue.h"

int main(int argc, char** argv) {
    if (argc < 2 || (argc == 3 && std::strcmp(argv[2], "--check") != 0) || argc > 3) {
        std::fprintf(stderr, "usage: save_counter DIR [--check]\n");
        return 2;
    }
    engine::FilePrefStore store(argv[1]);
    if (!store.MovedAside().empty() || !store.WritesToDisk()) return 3;
    long long n = 0;
    if (store.HasKey("counter")) {
        n = crash_tools::CounterOf(store.GetString("counter"));
        if (n < 0) return 3;
    }
    if (argc == 3) {
        std::printf("%lld\n", n);
        return 0;
    }
    for (;;) {
        ++n;
        store.SetString("counter", crash_tools::CounterValue(n));
        const std::string line = std::to_string(n) + "\n";
        if (::write(STDOUT_FILENO, line.data(), line.size()) < 0) return 4;
    }
}
