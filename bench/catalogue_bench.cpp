#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench_services.hpp"
#include "catalogue/batches.hpp"
#include "catalogue/thumbnail.hpp"
#include "platform/image/png_codec.hpp"
#include "platform/services/files.hpp"
#include "store/category.hpp"
#include "store/picture_files.hpp"
#include "store/progress_image.hpp"

extern char** environ;

namespace {

// A batch with every save file present may cost at most this many times 200 bare decodes of
// the same files.
constexpr double kBatchToDecodesBound = 1.5;

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::vector<CataloguePicture> loadBatch(BenchServices& bench, const Category& category) {
    std::vector<CataloguePicture> pictures;
    const BatchRange range = batchRange(category, 1);
    for (int n = range.first; n <= range.last; ++n) {
        pictures.push_back(loadCataloguePicture(*bench.services, bench.resources, category,
                                                fileNumber(category, n)));
    }
    return pictures;
}

std::vector<std::vector<std::uint8_t>> readAll(const std::vector<std::filesystem::path>& files) {
    std::vector<std::vector<std::uint8_t>> bytes;
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        bytes.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return bytes;
}

// Batch 1 of category 2 with all 100 save files present, against 200 bare libspng decodes
// (its 100 coloured images and 100 save files) timed in the same iterations.
void BM_CatalogueBatchWithSaveFiles(benchmark::State& state) {
    BenchServices bench("tilepaint-bench-batch");
    platform::Services& services = *bench.services;
    const Category& category = categoryNumbered(2);
    loadBatch(bench, category);  // makes the save files
    std::vector<std::filesystem::path> files;
    for (int n = 0; n < kBatchSize; ++n) {
        const int f = fileNumber(category, n);
        files.push_back(bench.resources.assetsFolder() / "Resources" /
                        (colouredImagePath(category, f) + ".png"));
        files.push_back(saveFilePath(services.files(), category, f));
    }
    const std::vector<std::vector<std::uint8_t>> pngs = readAll(files);
    double batchSeconds = 0;
    double decodeSeconds = 0;
    for (auto _ : state) {
        const Clock::time_point batchStart = Clock::now();
        benchmark::DoNotOptimize(loadBatch(bench, category));
        const double batch = secondsSince(batchStart);
        const Clock::time_point decodeStart = Clock::now();
        for (const auto& png : pngs) {
            benchmark::DoNotOptimize(platform::decodePng(png, 4));
        }
        decodeSeconds += secondsSince(decodeStart);
        batchSeconds += batch;
        state.SetIterationTime(batch);
    }
    const double ratio = batchSeconds / decodeSeconds;
    state.counters["decodes200_ms"] =
        decodeSeconds * 1000 / static_cast<double>(state.iterations());
    state.counters["ratio"] = ratio;
    state.counters["bound"] = kBatchToDecodesBound;
    state.counters["met"] = ratio <= kBatchToDecodesBound ? 1 : 0;
}
BENCHMARK(BM_CatalogueBatchWithSaveFiles)->UseManualTime()->Unit(benchmark::kMillisecond);

// The first run's batch: the same plus 100 grey start images encoded and written.
void BM_CatalogueFirstRunBatch(benchmark::State& state) {
    BenchServices bench("tilepaint-bench-first-batch");
    platform::Services& services = *bench.services;
    const Category& category = categoryNumbered(2);
    for (auto _ : state) {
        state.PauseTiming();
        for (int n = 0; n < kBatchSize; ++n) {
            std::filesystem::remove(
                saveFilePath(services.files(), category, fileNumber(category, n)));
        }
        state.ResumeTiming();
        benchmark::DoNotOptimize(loadBatch(bench, category));
    }
}
BENCHMARK(BM_CatalogueFirstRunBatch)->Unit(benchmark::kMillisecond);

// What leaving a picture costs: encode, atomic write with its flush, decode, two sprites. The
// flushed write alone is measured too, to tell the flush from the rest.
void BM_BackSave(benchmark::State& state) {
    BenchServices bench("tilepaint-bench-back");
    platform::Services& services = *bench.services;
    const Category& category = categoryNumbered(2);
    const ProgressImage progress = greyStartImage(bench.resources, category, 450);
    double writeSeconds = 0;
    for (auto _ : state) {
        const SavedProgress saved = saveAndDecode(
            services.files(), category, 450, *progress.texture, 64, 64, DecodeFrom::WrittenBytes);
        benchmark::DoNotOptimize(
            platform::Sprite::create(saved.image->texture, {0, 0, 64, 64}, {0.5f, 0.5f}, 100));
        state.PauseTiming();
        const std::vector<std::uint8_t> png = progress.texture->encodeToPng();
        const Clock::time_point writeStart = Clock::now();
        services.files().writeAllBytes(saveFilePath(services.files(), category, 451), png);
        writeSeconds += secondsSince(writeStart);
        state.ResumeTiming();
    }
    state.counters["flushedWrite_ms"] =
        writeSeconds * 1000 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BackSave)->Unit(benchmark::kMillisecond);

// Every picture of the four categories loaded as the catalogue holds them. (The game's memory
// for the same is BM_WholeCatalogueGameProcess's: this process holds every other benchmark's.)
void BM_AllCategoriesLoaded(benchmark::State& state) {
    BenchServices bench("tilepaint-bench-all");
    platform::Services& services = *bench.services;
    for (auto _ : state) {
        std::vector<CataloguePicture> all;
        for (const Category& category : categories()) {
            for (int n = 0; n < category.pictureCount; ++n) {
                all.push_back(loadCataloguePicture(services, bench.resources, category,
                                                   fileNumber(category, n)));
            }
        }
        benchmark::DoNotOptimize(all);
    }
}
BENCHMARK(BM_AllCategoriesLoaded)->Iterations(1)->Unit(benchmark::kMillisecond);

// The game itself, headless at 1080 x 1920, through every category until all 1,141 picture
// buttons are loaded (scripts/whole_catalogue.script): the game process's peak resident size,
// from its own resource usage when it ends, and its run's wall time.
void BM_WholeCatalogueGameProcess(benchmark::State& state) {
    double peakMb = 0;
    int exitCode = -1;
    for (auto _ : state) {
        const TempFolder data("tilepaint-bench-catalogue-process");
        std::vector<std::string> arguments{
            TILEPAINT_EXE, "--headless",
            "--screen",    "1080x1920",
            "--data-dir",  data.path().string(),
            "--script",    TILEPAINT_BENCH_SCRIPTS "/whole_catalogue.script"};
        std::vector<char*> argv;
        for (std::string& argument : arguments) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        const Clock::time_point start = Clock::now();
        pid_t pid = -1;
        const bool started =
            posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        rusage usage{};
        if (!started || wait4(pid, &status, 0, &usage) != pid) {
            state.SkipWithError("the game did not run");
            return;
        }
        state.SetIterationTime(secondsSince(start));
        exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        peakMb = static_cast<double>(usage.ru_maxrss) / 1024;
    }
    state.counters["gamePeakRss_MB"] = peakMb;
    state.counters["exitCode"] = exitCode;
}
BENCHMARK(BM_WholeCatalogueGameProcess)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
