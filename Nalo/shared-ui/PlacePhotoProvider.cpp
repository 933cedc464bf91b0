#include "PlacePhotoProvider.h"

#include "FocusedFill.h"
#include "ImageAssets.h"

#include <QImageReader>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

// The frame's outline with each corner rounded by its own radius.
QPainterPath outline(QSizeF size, const std::array<double, 4>& radii)
{
    const double most = std::min(size.width(), size.height()) / 2;
    const auto r = [&](int i) { return std::clamp(radii[size_t(i)], 0.0, most); };
    const double w = size.width(), h = size.height();
    QPainterPath path;
    path.moveTo(r(0), 0);
    path.lineTo(w - r(1), 0);
    path.arcTo(QRectF(w - 2 * r(1), 0, 2 * r(1), 2 * r(1)), 90, -90);
    path.lineTo(w, h - r(2));
    path.arcTo(QRectF(w - 2 * r(2), h - 2 * r(2), 2 * r(2), 2 * r(2)), 0, -90);
    path.lineTo(r(3), h);
    path.arcTo(QRectF(0, h - 2 * r(3), 2 * r(3), 2 * r(3)), 270, -90);
    path.lineTo(0, r(0));
    path.arcTo(QRectF(0, 0, 2 * r(0), 2 * r(0)), 180, -90);
    path.closeSubpath();
    return path;
}

// Moves each pixel's colour towards its luminance: 1 keeps it, 0 makes it grey.
void saturate(QImage& image, double saturation)
{
    const double keep = std::clamp(saturation, 0.0, 1.0);
    const int width = image.width();
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const QRgb p = line[x];
            const double grey = 0.2126 * qRed(p) + 0.7152 * qGreen(p) + 0.0722 * qBlue(p);
            // Each channel lies between the grey and its own value, so from 0 up: adding a
            // half and cutting rounds it to the nearest, halves up.
            const auto mix = [&](int c) { return std::min(int(grey + (c - grey) * keep + 0.5), 255); };
            line[x] = qRgba(mix(qRed(p)), mix(qGreen(p)), mix(qBlue(p)), qAlpha(p));
        }
    }
}

}

QUrl PlacePhotoProvider::source(const Request& request)
{
    // image://placephoto/<name>/<w>x<h>/<aspect>/<fx>,<fy>/<r0>,<r1>,<r2>,<r3>/<saturation>
    const auto number = [](double value) { return QString::number(value, 'g', 6); };
    QString id = request.name + u'/' + QString::number(request.size.width()) + u'x'
                 + QString::number(request.size.height()) + u'/' + number(request.aspect) + u'/'
                 + number(request.focus.x()) + u',' + number(request.focus.y()) + u'/';
    for (size_t i = 0; i < 4; ++i) id += number(request.radii[i]) + (i < 3 ? u',' : u'/');
    id += number(request.saturation);
    return QUrl(QStringLiteral("image://") + QLatin1String(providerName) + u'/' + id);
}

std::optional<PlacePhotoProvider::Request> PlacePhotoProvider::parse(const QString& id)
{
    const QStringList parts = id.split(u'/');
    if (parts.size() != 6 || parts[0].isEmpty()) return std::nullopt;
    bool ok = true;
    const auto number = [&ok](const QString& text) {
        bool good = false;
        const double value = text.toDouble(&good);
        ok = ok && good && std::isfinite(value);
        return value;
    };
    Request request;
    request.name = parts[0];
    const QStringList size = parts[1].split(u'x');
    const QStringList focus = parts[3].split(u',');
    const QStringList radii = parts[4].split(u',');
    if (size.size() != 2 || focus.size() != 2 || radii.size() != 4) return std::nullopt;
    request.size = QSize(int(number(size[0])), int(number(size[1])));
    request.aspect = number(parts[2]);
    request.focus = QPointF(number(focus[0]), number(focus[1]));
    for (size_t i = 0; i < 4; ++i) request.radii[i] = number(radii[qsizetype(i)]);
    request.saturation = number(parts[5]);
    if (!ok || request.aspect <= 0) return std::nullopt;
    return request;
}

QImage PlacePhotoProvider::picture(const Request& request)
{
    // Large enough for any window, small enough that a wrong address can't exhaust memory.
    if (request.size.isEmpty() || request.size.width() > 8192 || request.size.height() > 8192) return {};
    const std::optional<QUrl> url = ImageAssets::find(request.name);
    if (!url) return {};
    QImageReader reader(url->isLocalFile() ? url->toLocalFile() : u':' + url->path());
    const QRectF placed = FocusedFill::imageRect(QSizeF(request.size), request.aspect, request.focus);
    // Decoded at the size it is drawn at (a JPEG decodes straight to a fraction of its size).
    reader.setScaledSize(QSize(int(std::ceil(placed.width())), int(std::ceil(placed.height()))));
    const QImage decoded = reader.read();
    if (decoded.isNull()) return {};

    QImage frame(request.size, QImage::Format_ARGB32_Premultiplied);
    frame.fill(Qt::transparent);
    QPainter painter(&frame);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    // The outline first, softened at its curves; then the photograph only where it is.
    painter.fillPath(outline(QSizeF(request.size), request.radii), Qt::white);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.drawImage(placed, decoded);
    painter.end();
    if (request.saturation < 1) saturate(frame, request.saturation);
    return frame;
}

QImage PlacePhotoProvider::requestImage(const QString& id, QSize* size, const QSize&)
{
    const std::optional<Request> request = parse(id);
    QImage image = request ? picture(*request) : QImage();
    if (size) *size = image.size();
    return image;
}
