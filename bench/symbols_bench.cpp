// Encodes and draws 100,000 symbols of EAN-13, Code 128 and Code 39 into an
// image, and runs the same inputs through libzint's encode-and-raster; then
// encodes them alone, ours against libzint's encoder.
//
//   cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DDEPORA_BENCH=ON -DDEPORA_TESTS=OFF
//   cmake --build build-bench -j4 --target symbols_bench
//   QT_QPA_PLATFORM=offscreen build-bench/bench/symbols_bench
#include "label/symbols/barcode.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>
#include <zint.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kSymbols = 100000;
constexpr double kDpi = 300;
constexpr int kModuleMicrons = 254; // 3 pixels at 300 dpi
constexpr double kZintScale = 1.5;  // zint draws 2 pixels per module at scale 1

enum Kind { Ean13, Code128, Code39 };

std::vector<std::string> makeInputs(Kind kind)
{
    std::mt19937 rng(kind + 1);
    std::vector<std::string> out;
    out.reserve(kSymbols);
    const std::string code39 = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";
    for (int i = 0; i < kSymbols; ++i) {
        std::string s;
        switch (kind) {
        case Ean13:
            for (int k = 0; k < 12; ++k)
                s += static_cast<char>('0' + rng() % 10);
            break;
        case Code128: {
            // label data: stock codes, barcode numbers and free text
            const int len = 6 + static_cast<int>(rng() % 15);
            const bool digits = rng() % 2;
            for (int k = 0; k < len; ++k)
                s += digits && k > 2 ? static_cast<char>('0' + rng() % 10) : static_cast<char>(32 + rng() % 95);
            break;
        }
        case Code39: {
            const int len = 6 + static_cast<int>(rng() % 7);
            for (int k = 0; k < len; ++k)
                s += code39[rng() % code39.size()];
            break;
        }
        }
        out.push_back(std::move(s));
    }
    return out;
}

const std::vector<std::string> &inputs(Kind kind)
{
    static std::map<Kind, std::vector<std::string>> cache;
    auto it = cache.find(kind);
    if (it == cache.end())
        it = cache.emplace(kind, makeInputs(kind)).first;
    return it->second;
}

// Ours: the label program's barcode, 17 mm high, text under the bars, into
// an 8-bit grey image (a label raster) or a 32-bit one.
void ours(benchmark::State &state, Kind kind, QImage::Format format)
{
    const std::vector<std::string> &data = inputs(kind);
    TppBarCode bc;
    bc.setBarCodeType(kind == Ean13 ? bcEAN_13 : kind == Code128 ? bcCode128 : bcCode39);
    bc.setMmBarWidth(kModuleMicrons);
    bc.setAutoSize(false);
    QImage img(1400, 260, format);
    img.setDotsPerMeterX(qRound(kDpi / 0.0254));
    img.setDotsPerMeterY(qRound(kDpi / 0.0254));
    img.fill(Qt::white);
    const QRectF box(10, 10, 1380, qRound(17 / 25.4 * kDpi));
    int failed = 0;
    for (auto _ : state) {
        QPainter p(&img);
        for (const std::string &s : data) {
            TppDrawBarCode cmd = bc.propertiesToDrawCommand(QString::fromLatin1(s));
            failed += !cmd.draw(p, box).ok();
        }
        benchmark::DoNotOptimize(img.constBits());
    }
    state.SetItemsProcessed(state.iterations() * kSymbols);
    state.counters["failed"] = failed;
}

// Ours, encoding alone: the draw command of one label (its data check
// included) and its module string at the printer's resolution.
void oursEncode(benchmark::State &state, Kind kind)
{
    const std::vector<std::string> &data = inputs(kind);
    TppBarCode bc;
    bc.setBarCodeType(kind == Ean13 ? bcEAN_13 : kind == Code128 ? bcCode128 : bcCode39);
    bc.setMmBarWidth(kModuleMicrons);
    bc.setAutoSize(false);
    int failed = 0;
    for (auto _ : state) {
        for (const std::string &s : data) {
            TppDrawBarCode cmd = bc.propertiesToDrawCommand(QString::fromLatin1(s));
            const TppDataBits bits = cmd.createDataBits(kDpi);
            failed += bits.empty();
            benchmark::DoNotOptimize(bits.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * kSymbols);
    state.counters["failed"] = failed;
}

// libzint, encoding alone: the symbol's modules and its text, no raster.
void zintEncode(benchmark::State &state, Kind kind)
{
    const std::vector<std::string> &data = inputs(kind);
    zint_symbol *sym = ZBarcode_Create();
    int failed = 0;
    for (auto _ : state) {
        for (const std::string &s : data) {
            ZBarcode_Clear(sym);
            sym->symbology = kind == Ean13 ? BARCODE_EANX : kind == Code128 ? BARCODE_CODE128 : BARCODE_CODE39;
            failed += ZBarcode_Encode(sym, reinterpret_cast<const unsigned char *>(s.data()),
                                      static_cast<int>(s.size()))
                      >= ZINT_ERROR;
            benchmark::DoNotOptimize(sym->encoded_data);
        }
    }
    ZBarcode_Delete(sym);
    state.SetItemsProcessed(state.iterations() * kSymbols);
    state.counters["failed"] = failed;
}

// libzint: encode and raster into its own bitmap, text included.
void zint(benchmark::State &state, Kind kind)
{
    const std::vector<std::string> &data = inputs(kind);
    zint_symbol *sym = ZBarcode_Create();
    int failed = 0;
    for (auto _ : state) {
        for (const std::string &s : data) {
            ZBarcode_Clear(sym);
            sym->symbology = kind == Ean13 ? BARCODE_EANX : kind == Code128 ? BARCODE_CODE128 : BARCODE_CODE39;
            sym->scale = kZintScale;
            sym->height = 67; // X-dimensions: the same 200 pixels of bars
            failed += ZBarcode_Encode_and_Buffer(sym, reinterpret_cast<const unsigned char *>(s.data()),
                                                 static_cast<int>(s.size()), 0)
                      >= ZINT_ERROR;
            benchmark::DoNotOptimize(sym->bitmap);
        }
    }
    ZBarcode_Delete(sym);
    state.SetItemsProcessed(state.iterations() * kSymbols);
    state.counters["failed"] = failed;
}

// Prints the usual table and then ours against zint for each symbology.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs)
            if (r.aggregate_name == "min")
                m_times[r.run_name.function_name] = r.GetAdjustedCPUTime() * 1000 / kSymbols;
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\nencoding alone, microseconds per symbol (least of five), and zint's time over ours\n");
        std::printf("%-9s %10s %10s %10s\n", "", "ours", "zint", "zint/ours");
        for (const char *name : {"EAN13", "Code128", "Code39"}) {
            const double o = m_times["ours_encode/" + std::string(name)];
            const double z = m_times["zint_encode/" + std::string(name)];
            std::printf("%-9s %10.3f %10.3f %10.2f\n", name, o, z, z / o);
        }
        std::printf("\nencoding and drawing, microseconds per symbol (least of five), and zint's time over ours\n");
        std::printf("%-9s %10s %10s %10s %12s %12s\n", "", "ours grey", "ours RGB32", "zint", "zint/grey",
                    "zint/RGB32");
        for (const char *name : {"EAN13", "Code128", "Code39"}) {
            const double g = m_times["ours_grey/" + std::string(name)];
            const double c = m_times["ours_rgb32/" + std::string(name)];
            const double z = m_times["zint/" + std::string(name)];
            std::printf("%-9s %10.2f %10.2f %10.2f %12.2f %12.2f\n", name, g, c, z, z / g, z / c);
        }
    }

private:
    std::map<std::string, double> m_times;
};

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    for (const auto &[name, kind] : {std::pair{"EAN13", Ean13}, {"Code128", Code128}, {"Code39", Code39}}) {
        const std::string n(name);
        for (benchmark::internal::Benchmark *b :
             {benchmark::RegisterBenchmark(("ours_grey/" + n).c_str(), ours, kind, QImage::Format_Grayscale8),
              benchmark::RegisterBenchmark(("ours_rgb32/" + n).c_str(), ours, kind, QImage::Format_RGB32),
              benchmark::RegisterBenchmark(("zint/" + n).c_str(), zint, kind),
              benchmark::RegisterBenchmark(("ours_encode/" + n).c_str(), oursEncode, kind),
              benchmark::RegisterBenchmark(("zint_encode/" + n).c_str(), zintEncode, kind)})
            // The least of five runs: on a shared machine other work only
            // ever adds time.
            b->Unit(benchmark::kMillisecond)
                ->Iterations(1)
                ->Repetitions(5)
                ->ComputeStatistics("min", [](const std::vector<double> &v) {
                    return *std::min_element(v.begin(), v.end());
                });
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
