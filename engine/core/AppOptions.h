#pragma once
#include <cstdint>
#include <string>

namespace engine {

// Every command-line flag of the game process, parsed in one place.
struct AppOptions {
    bool headless = false;
    long frames = -1;       // stop after this many frames (-1: no limit)
    double seconds = -1.0;  // stop after this much game time (-1: no limit)
    uint64_t seed = 0;
    bool seedGiven = false;
    float frameDelta = 1.0f / 60.0f;  // fixed frame step of headless runs
    std::string dataDir;              // empty: the platform default
    std::string contentDir;           // empty: <source>/content
    std::string inputScript;
    std::string screenshot;
    std::string audioOut;  // a WAV file that receives the run's mixed sound
    int screenWidth = 1080, screenHeight = 1920;  // headless screen
    int windowWidth = 540, windowHeight = 1170;   // live window
    bool validate = false;
    bool verbose = false;
    bool mobile = false;
    bool bot = false;          // the autoplay bot plays
    std::string recordFile;    // write a replay of the run here
    std::string replayFile;    // play this replay back and check its hashes
    std::string demo;  // a demo scene by name instead of the game ("render" when the flag has no value)
};

}  // namespace engine
