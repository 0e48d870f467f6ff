// The benchmark program: the benchmarks the command line picks, shown as the
// benchmark library shows them, and a non-zero exit when any of them could
// not run (its row says why, and the end of the run lists them again) or
// none was picked: a row of errors is never taken for a measurement, nor a
// run of them for a pass.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#if QM740_BENCH_QT
#include <QApplication>
#endif

namespace {

// Passes every row on to the reporter the command line chose
// (--benchmark_format) and keeps those that could not run.
class FailedRowsReporter : public benchmark::BenchmarkReporter {
public:
    explicit FailedRowsReporter(benchmark::BenchmarkReporter* shown) : shown_(shown) {}

    bool ReportContext(const Context& context) override { return shown_->ReportContext(context); }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.error_occurred) failed.push_back(run.benchmark_name() + ": " + run.error_message);
        shown_->ReportRuns(runs);
    }
    void Finalize() override { shown_->Finalize(); }

    std::vector<std::string> failed;

private:
    std::unique_ptr<benchmark::BenchmarkReporter> shown_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
#if QM740_BENCH_QT
    // One application for every benchmark, made before the first: the
    // serial and sound adapters need one, the windows need it to be a
    // QApplication, which cannot follow a plain core application. The
    // windows show on the offscreen platform unless another is chosen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
#endif
    FailedRowsReporter reporter(benchmark::CreateDefaultDisplayReporter());
    // A filter that picks nothing measured nothing (the library says so).
    const std::size_t picked = benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (picked == 0) return 1;
    if (reporter.failed.empty()) return 0;
    std::cout.flush();
    std::cerr << "\n" << reporter.failed.size() << " benchmark(s) could not run:\n";
    for (const std::string& row : reporter.failed) std::cerr << "  " << row << "\n";
    return 1;
}
