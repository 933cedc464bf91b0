// Decoding a place picture: the largest (a wide one, shown blurred behind a whole window)
// at its full size, and a card's cover; and a closed unit card's picture as the Speak
// home asks for it (decoded at its size, rounded, faded). The views decode off the main
// thread and keep what they decoded, but a decode should still fit in a frame or two.
#include "ImageAssets.h"
#include "Place.h"
#include "PlacePhotoProvider.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>

#include <benchmark/benchmark.h>

namespace {

void ensurePictureApp()
{
    if (QCoreApplication::instance()) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "nalo-bench";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
}

QString picturePath(const QString& asset)
{
    const auto url = ImageAssets::find(asset);
    if (!url) return {};
    return url->scheme() == u"qrc" ? u':' + url->path() : url->toLocalFile();
}

// The wide picture with the most bytes to decode.
QString largestWidePicture()
{
    QString largest;
    qint64 most = -1;
    for (const Place place : Places::all()) {
        const QString path = picturePath(Places::wideAsset(place));
        const qint64 bytes = QFileInfo(path).size();
        if (bytes > most) {
            most = bytes;
            largest = path;
        }
    }
    return largest;
}

void decode(benchmark::State& state, const QString& path)
{
    if (path.isEmpty()) {
        state.SkipWithError("no picture");
        return;
    }
    for (auto _ : state) {
        QImageReader reader(path);
        QImage image = reader.read();
        benchmark::DoNotOptimize(image);
        if (image.isNull()) state.SkipWithError("the picture does not decode");
    }
}

void BM_DecodeLargestWidePicture(benchmark::State& state)
{
    ensurePictureApp();
    decode(state, largestWidePicture());
}
BENCHMARK(BM_DecodeLargestWidePicture)->Unit(benchmark::kMillisecond);

void BM_DecodeCoverPicture(benchmark::State& state)
{
    ensurePictureApp();
    decode(state, picturePath(Places::coverAsset(Place::market)));
}
BENCHMARK(BM_DecodeCoverPicture)->Unit(benchmark::kMillisecond);

// A unit card 264 points wide on a 2× screen, at the closed card's saturation.
void BM_ClosedCardPicture(benchmark::State& state)
{
    ensurePictureApp();
    const QString asset = Places::coverAsset(Place::market);
    const PlacePhotoProvider::Request request{asset, QSize(528, 330), Places::coverAspect,
                                              ImageAssets::focus(asset), {32, 32, 0, 0}, 0.15};
    for (auto _ : state) {
        QImage image = PlacePhotoProvider::picture(request);
        benchmark::DoNotOptimize(image);
        if (image.isNull()) state.SkipWithError("the picture does not decode");
    }
}
BENCHMARK(BM_ClosedCardPicture)->Unit(benchmark::kMillisecond);

}
