// Bundle costs: packing, verifying (hashing) and opening grow linearly with the bundle's size;
// finding an asset by name stays flat however many assets the bundle holds.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "foundation/assets/AssetBundleFile.hpp"
#include "foundation/assets/AssetBundleWriter.hpp"
#include "foundation/assets/BundleHash.hpp"

namespace {
using namespace kq::lib::assetbundles;

// 64 KiB an asset, so a bundle of 1 MiB holds 16 of them and one of 64 MiB holds 1024.
constexpr size_t kAssetSize = 64 * 1024;

// The count rounds down but is at least one, so a total smaller than one asset still gives a
// bundle with an entry. Each payload is filled with the low byte of its index.
AssetBundleWriter MakeWriter(size_t totalBytes, size_t assetSize) {
    AssetBundleWriter writer("commons_visual");
    const size_t count = std::max<size_t>(1, totalBytes / assetSize);
    for (size_t i = 0; i < count; ++i) {
        writer.Add("asset_" + std::to_string(i), AssetKind::Bytes, std::vector<std::uint8_t>(assetSize, static_cast<std::uint8_t>(i)));
    }
    return writer;
}

void BM_PackBundle(benchmark::State& state) {
    const auto writer = MakeWriter(static_cast<size_t>(state.range(0)) << 20, kAssetSize);
    for (auto _ : state) benchmark::DoNotOptimize(writer.Write());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * (state.range(0) << 20));
}

void BM_VerifyBundle(benchmark::State& state) {
    const auto bytes = MakeWriter(static_cast<size_t>(state.range(0)) << 20, kAssetSize).Write();
    for (auto _ : state) benchmark::DoNotOptimize(ComputeBundleHash(bytes));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}

void BM_OpenBundle(benchmark::State& state) {
    const auto bytes = MakeWriter(static_cast<size_t>(state.range(0)) << 20, kAssetSize).Write();
    for (auto _ : state) {
        // Opening takes its bytes by move, so each iteration needs its own copy; copying with the
        // timer paused keeps that cost out of the result.
        state.PauseTiming();
        auto copy = bytes;
        state.ResumeTiming();
        benchmark::DoNotOptimize(AssetBundleFile::Open(std::move(copy), "bench"));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}

void BM_FindAsset(benchmark::State& state) {
    const size_t count = static_cast<size_t>(state.range(0));
    // Assets of 16 bytes and a total of count * 16 give exactly count assets, so every index below
    // count has a name.
    const auto bundle = AssetBundleFile::Open(MakeWriter(count * 16, 16).Write(), "bench");
    std::vector<std::string> names;
    // The registered counts are powers of two and 7919 is odd, so the steps visit scattered
    // indices, and the remainder keeps each name inside the bundle. With 16 assets the 64 names
    // cover each asset four times.
    for (size_t i = 0; i < 64; ++i) names.push_back("asset_" + std::to_string((i * 7919) % count));
    size_t next = 0;
    for (auto _ : state) benchmark::DoNotOptimize(bundle->Find(names[next++ % names.size()]));
}

BENCHMARK(BM_PackBundle)->RangeMultiplier(8)->Range(1, 64)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VerifyBundle)->RangeMultiplier(8)->Range(1, 64)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenBundle)->RangeMultiplier(8)->Range(1, 64)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindAsset)->RangeMultiplier(32)->Range(16, 16384);

}  // namespace

BENCHMARK_MAIN();
