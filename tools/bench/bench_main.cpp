// The benchmark runner: runs what the flags select, like the library's own
// main, and ends with a non-zero code when any benchmark reported an error, so
// that a benchmark that could not measure does not pass unnoticed.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

template <class Base>
class ErrorCounting : public Base {
public:
    using Base::Base;
    void ReportRuns(const std::vector<benchmark::BenchmarkReporter::Run>& runs) override {
        for (const auto& run : runs)
            if (run.error_occurred) ++errors;
        Base::ReportRuns(runs);
    }
    int errors = 0;
};

// The value of a library flag as given on the command line (read before the
// library takes its flags out of argv): "--name=value", or "true" for a bare
// "--name"; `absent` when not given.
std::string FlagValue(int argc, char** argv, const std::string& name, const std::string& absent) {
    std::string value = absent;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "--" + name) value = "true";
        if (word.rfind("--" + name + "=", 0) == 0) value = word.substr(name.size() + 3);
    }
    return value;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string format = FlagValue(argc, argv, "benchmark_format", "console");
    const std::string tabular = FlagValue(argc, argv, "benchmark_counters_tabular", "false");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    int errors = 0;
    if (format == "json") {
        ErrorCounting<benchmark::JSONReporter> reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        errors = reporter.errors;
    } else {  // console (the library's CSV output is deprecated)
        int options = benchmark::ConsoleReporter::OO_None;
        if (isatty(STDOUT_FILENO)) options |= benchmark::ConsoleReporter::OO_Color;
        if (tabular == "true" || tabular == "1") options |= benchmark::ConsoleReporter::OO_Tabular;
        ErrorCounting<benchmark::ConsoleReporter> reporter{benchmark::ConsoleReporter::OutputOptions(options)};
        benchmark::RunSpecifiedBenchmarks(&reporter);
        errors = reporter.errors;
    }
    benchmark::Shutdown();
    if (errors > 0) std::fprintf(stderr, "%d benchmark(s) reported an error\n", errors);
    return errors > 0 ? 1 : 0;
}
