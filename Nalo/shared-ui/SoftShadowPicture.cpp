#include "SoftShadowPicture.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace SoftShadowPicture {

namespace {

// The drop shadow scales each pass's sum by 1/0.98 before clamping it, so that a
// shadow of no spread still reaches full strength inside the shape.
constexpr float passGain = 1.0f / 0.98f;

int reachPixels(const Shape& shape) { return int(std::ceil(std::max(0.0, shape.blur * shape.scale) - 1e-9)); }

// The blur's taps as weights on whole-pixel offsets from the pixel being made: a tap
// between two pixels reads both by linear interpolation, and as the taps are spread
// evenly, every pixel reads its neighbours at the same offsets and in the same shares.
// The weights are normalised and carry the pass's gain.
struct Kernel {
    int first = 0;  // the offset of weights[0]
    std::vector<float> weights;
};

Kernel kernel(const std::vector<float>& taps, double spread)
{
    const int radius = int(taps.size() / 2);
    float sum = 0;
    for (float w : taps)
        sum += w;
    Kernel k;
    k.first = int(std::floor(-radius * spread));
    k.weights.assign(size_t(int(std::floor(radius * spread)) + 2 - k.first), 0.0f);
    for (int i = -radius; i <= radius; ++i) {
        const double position = i * spread;
        const int low = int(std::floor(position));
        const float t = float(position - low);
        const float w = taps[size_t(i + radius)];
        k.weights[size_t(low - k.first)] += w * (1 - t);
        if (t > 0) k.weights[size_t(low + 1 - k.first)] += w * t;
    }
    for (float& w : k.weights)
        w = w / sum * passGain;
    return k;
}

// One pass of the blur along rows (step 1) or columns (step = row length) of a
// `count` × `length` grid, nothing read beyond the grid's edge.
std::vector<float> pass(const std::vector<float>& in, int length, int count, int along, int across, const Kernel& k)
{
    std::vector<float> out(in.size(), 0.0f);
    const int size = int(k.weights.size());
    for (int line = 0; line < count; ++line) {
        const float* source = in.data() + size_t(line) * across;
        float* target = out.data() + size_t(line) * across;
        for (int at = 0; at < length; ++at) {
            const int start = at + k.first;
            const int from = std::max(0, -start), to = std::min(size, length - start);
            float total = 0;
            for (int j = from; j < to; ++j)
                total += k.weights[size_t(j)] * source[size_t(start + j) * along];
            target[size_t(at) * along] = std::clamp(total, 0.0f, 1.0f);
        }
    }
    return out;
}

}

double reach(const Shape& shape) { return reachPixels(shape) / shape.scale; }

QImage render(const Shape& shape, QSizeF size)
{
    const int extent = reachPixels(shape);
    const int width = int(std::lround(size.width() * shape.scale)) + 2 * extent;
    const int height = int(std::lround(size.height() * shape.scale)) + 2 * extent;
    if (width <= 0 || height <= 0) return {};

    QImage coverage(width, height, QImage::Format_Alpha8);
    coverage.fill(0);
    {
        QPainter painter(&coverage);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        const double radius = shape.cornerRadius * shape.scale;
        painter.drawRoundedRect(QRectF(extent, extent, width - 2 * extent, height - 2 * extent), radius, radius);
    }
    std::vector<float> alpha(size_t(width) * height);
    for (int y = 0; y < height; ++y) {
        const uchar* line = coverage.constScanLine(y);
        for (int x = 0; x < width; ++x) alpha[size_t(y) * width + x] = line[x] / 255.0f;
    }

    // The taps and their weights as the drop shadow takes them: samples scaled to
    // device pixels, half of them each side, spread evenly over the blur's reach,
    // weighted by a gaussian whose deviation follows the reach.
    const double blur = shape.blur * shape.scale;
    const int taps = std::max(0, int(shape.samples * shape.scale) / 2);
    const double spread = taps > 0 ? blur / taps : 0;
    const double deviation = std::max(0.00001, (blur + 1.0) / 3.3333);
    std::vector<float> weights;
    for (int i = -taps; i <= taps; ++i) weights.push_back(float(std::exp(-double(i * i) / (2 * deviation * deviation))));

    const Kernel blurKernel = kernel(weights, spread);
    alpha = pass(alpha, width, height, 1, width, blurKernel);
    alpha = pass(alpha, height, width, width, 1, blurKernel);

    QImage picture(width, height, QImage::Format_ARGB32_Premultiplied);
    const QColor color = shape.color.toRgb();
    const float red = color.redF(), green = color.greenF(), blue = color.blueF(), opacity = color.alphaF();
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const float a = alpha[size_t(y) * width + x] * opacity;
            line[x] = qRgba(int(std::lround(red * a * 255)), int(std::lround(green * a * 255)),
                            int(std::lround(blue * a * 255)), int(std::lround(a * 255)));
        }
    }
    return picture;
}

namespace {

// The shortest side, in device pixels, whose picture has a uniform middle: the
// blurred corner reaches `extent` past the rounded corner on both sides, and a few
// pixels more keep the stretched middle clear of it, linear reading included.
int stretchableSide(const Shape& shape)
{
    const int corner = int(std::ceil(shape.cornerRadius * shape.scale - 1e-9));
    return 2 * (corner + reachPixels(shape)) + 6;
}

}

QSize ninePatchKey(const Shape& shape, QSizeF size)
{
    const int side = stretchableSide(shape);
    const auto axis = [&](double points) {
        const int pixels = int(std::lround(points * shape.scale));
        return pixels > side ? side : pixels;
    };
    return {axis(size.width()), axis(size.height())};
}

NinePatch ninePatch(const Shape& shape, QSizeF size)
{
    const QSize key = ninePatchKey(shape, size);
    const int side = stretchableSide(shape);
    const int extent = reachPixels(shape);
    const int corner = int(std::ceil(shape.cornerRadius * shape.scale - 1e-9));
    const auto border = [&](int pixels) { return pixels == side ? 2 * extent + corner + 1 : (pixels + 2 * extent) / 2; };
    QImage image = render(shape, QSizeF(key.width() / shape.scale, key.height() / shape.scale));
    return {std::move(image), QSize(border(key.width()), border(key.height()))};
}

}
