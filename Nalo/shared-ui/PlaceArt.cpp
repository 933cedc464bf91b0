/*
 * Answers QML's place views from raw place names: each call parses the name and falls back when it
 * names no place. backdropPhotograph checks reduced transparency, then a known place, then a
 * photograph row, then an existing asset, stopping at the first that fails. backdrop turns the
 * absence into an empty string.
 */
#include "PlaceArt.h"

#include "FocusedFill.h"
#include "ImageAssets.h"
#include "Place.h"

std::optional<QString> PlaceArt::backdropPhotograph(const QString& name, bool reduceTransparency)
{
    if (reduceTransparency) return std::nullopt;
    const auto place = Places::parse(name);
    if (!place || !Places::photograph(*place)) return std::nullopt;
    const QString asset = Places::wideAsset(*place);
    if (!ImageAssets::contains(asset)) return std::nullopt;
    return asset;
}

double PlaceArt::wideAspect() const
{
    return Places::wideAspect;
}

double PlaceArt::coverAspect() const
{
    return Places::coverAspect;
}

QString PlaceArt::backdrop(const QString& place, bool reduceTransparency) const
{
    return backdropPhotograph(place, reduceTransparency).value_or(QString());
}

QPointF PlaceArt::wideFocus(const QString& name) const
{
    const auto place = Places::parse(name);
    const auto photograph = place ? Places::photograph(*place) : std::nullopt;
    // An unparsed name, or a place without a row, is focused at the centre (0.5, 0.5).
    return photograph ? photograph->wideFocus : QPointF(0.5, 0.5);
}

double PlaceArt::blurRadius(const QString& name) const
{
    const auto place = Places::parse(name);
    // An unknown name gets 0, meaning no blur.
    return place ? Places::backdropBlurRadius(*place) : 0;
}

QRectF PlaceArt::imageRect(double width, double height, double aspect, QPointF focus) const
{
    return FocusedFill::imageRect(QSizeF(width, height), aspect, focus);
}
