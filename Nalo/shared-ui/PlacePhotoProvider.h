#pragma once
#include <QImage>
#include <QPointF>
#include <QQuickImageProvider>
#include <QSize>
#include <QString>
#include <QUrl>

#include <array>
#include <optional>

// Place photographs drawn as a card shows them: cropped to the card's frame around the
// photograph's focus point, at the frame's size in pixels, with the card's rounded
// corners cut out and the colour faded for a closed card. Made on Qt's image thread,
// so that each card holds one small picture and needs no offscreen layer to be clipped
// or faded.
class PlacePhotoProvider final : public QQuickImageProvider {
public:
    // The name the provider is known by in image addresses ("image://placephoto/…").
    static constexpr auto providerName = "placephoto";

    struct Request {
        QString name;                          // the image asset
        QSize size;                            // the frame, in pixels
        double aspect = 1;                     // the photograph's width over its height
        QPointF focus{0.5, 0.5};               // the point kept in view
        std::array<double, 4> radii{};         // corners (top left, top right, bottom right, bottom left), in pixels
        double saturation = 1;                 // 1 as photographed, 0 grey

        bool operator==(const Request&) const = default;
    };

    PlacePhotoProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}

    static QUrl source(const Request& request);
    static std::optional<Request> parse(const QString& id);
    // Null when the photograph is missing or the frame is empty.
    static QImage picture(const Request& request);

    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;
};
