/*
 * Draws the shadow as nine textured quads over one picture from SoftShadowPicture, keeping its
 * corners at their size and stretching the rest. updatePaintNode() sets the shape's scale to the
 * window's device pixel ratio. It then fetches the picture for that shape and size class from a
 * process-wide cache and hands it to a ShadowNode. The node makes a texture only when the picture
 * changes and lays out sixteen vertices on every update.
 */
#include "SoftShadow.h"

#include <QHash>
#include <QQuickWindow>
#include <QSGGeometryNode>
#include <QSGTexture>
#include <QSGTextureMaterial>

#include <cmath>
#include <memory>
#include <mutex>

namespace {

// Sizes enter the key only through ninePatchKey, so sizes it maps alike share one picture.
struct PictureKey {
    SoftShadowPicture::Shape shape;
    QSize size;
    bool operator==(const PictureKey&) const = default;
};

size_t qHash(const PictureKey& key, size_t seed = 0)
{
    const SoftShadowPicture::Shape& s = key.shape;
    return qHashMulti(seed, s.cornerRadius, s.blur, s.samples, s.color.rgba(), s.scale, key.size.width(),
                      key.size.height());
}

// Pictures are made on the render thread and kept for the run: a program draws a few
// shapes of shadow, each picture a few kilobytes.
std::shared_ptr<const SoftShadowPicture::NinePatch> cachedPicture(const SoftShadowPicture::Shape& shape, QSizeF size)
{
    // The mutex covers the cache for more than one render thread. It stays held while a missing
    // picture is made, so a second request for the same key waits instead of making it again.
    static std::mutex mutex;
    static QHash<PictureKey, std::shared_ptr<const SoftShadowPicture::NinePatch>> pictures;
    const PictureKey key{shape, SoftShadowPicture::ninePatchKey(shape, size)};
    std::lock_guard lock(mutex);
    auto found = pictures.find(key);
    // Entries are never removed, so each picture lives until the process ends.
    if (found == pictures.end())
        found = pictures.insert(key, std::make_shared<const SoftShadowPicture::NinePatch>(
                                         SoftShadowPicture::ninePatch(shape, size)));
    return *found;
}

class ShadowNode final : public QSGGeometryNode {
public:
    // Sixteen vertices form a 4×4 grid, row by row, and 54 indices draw its nine cells as two
    // triangles each. The cell at row 1, column 2 starts at vertex 6 and uses 6,7,10 and 7,11,10.
    ShadowNode() : m_geometry(QSGGeometry::defaultAttributes_TexturedPoint2D(), 16, 54)
    {
        m_geometry.setDrawingMode(QSGGeometry::DrawTriangles);
        quint16* index = m_geometry.indexDataAsUShort();
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column) {
                const quint16 corner = quint16(row * 4 + column);
                for (quint16 i : {quint16(0), quint16(1), quint16(4), quint16(1), quint16(5), quint16(4)})
                    *index++ = corner + i;
            }
        setGeometry(&m_geometry);
        m_material.setFiltering(QSGTexture::Linear);
        setMaterial(&m_material);
    }

    void setPicture(QQuickWindow* window, std::shared_ptr<const SoftShadowPicture::NinePatch> picture)
    {
        m_picture = std::move(picture);
        m_texture.reset(window->createTextureFromImage(m_picture->image));
        m_material.setTexture(m_texture.get());
        markDirty(DirtyMaterial);
    }
    const SoftShadowPicture::NinePatch* picture() const { return m_picture.get(); }

    // Lays the picture over `target`, its borders kept unstretched.
    void place(const QRectF& target, qreal scale)
    {
        const QSize pixels = m_picture->image.size();
        const auto cuts = [&](qreal start, qreal length, int border, int picture, qreal* at, qreal* along) {
            // The border goes from pixels to points and is capped at half the length, so a small
            // target loses its middle instead of reversing it. With a 20 px border, scale 2, a 50
            // px picture and length 100, edge is 10 and fraction 10/25 = 0.4. That puts cuts at 0,
            // 10, 90 and 100 and texture stops at 0, 0.4, 0.6 and 1.
            const qreal edge = std::min(border / scale, length / 2);
            const qreal fraction = picture > 0 ? edge / (picture / scale) : 0;
            at[0] = start, at[1] = start + edge, at[2] = start + length - edge, at[3] = start + length;
            along[0] = 0, along[1] = fraction, along[2] = 1 - fraction, along[3] = 1;
        };
        qreal xs[4], ys[4], us[4], vs[4];
        cuts(target.left(), target.width(), m_picture->border.width(), pixels.width(), xs, us);
        cuts(target.top(), target.height(), m_picture->border.height(), pixels.height(), ys, vs);
        // The texture may occupy part of a larger one, so coordinates are mapped into its
        // sub-rectangle.
        const QRectF sub = m_texture->normalizedTextureSubRect();
        QSGGeometry::TexturedPoint2D* vertex = m_geometry.vertexDataAsTexturedPoint2D();
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column)
                (vertex++)->set(float(xs[column]), float(ys[row]), float(sub.x() + us[column] * sub.width()),
                                float(sub.y() + vs[row] * sub.height()));
        markDirty(DirtyGeometry);
    }

private:
    QSGGeometry m_geometry;
    QSGTextureMaterial m_material;
    std::shared_ptr<const SoftShadowPicture::NinePatch> m_picture;
    std::unique_ptr<QSGTexture> m_texture;
};

}

// Without ItemHasContents, updatePaintNode is never called.
SoftShadow::SoftShadow(QQuickItem* parent) : QQuickItem(parent) { setFlag(ItemHasContents); }

void SoftShadow::changed()
{
    emit shapeChanged();
    update();
}

void SoftShadow::setCornerRadius(qreal value)
{
    if (qFuzzyCompare(m_shape.cornerRadius, value)) return;
    m_shape.cornerRadius = value;
    changed();
}

void SoftShadow::setBlur(qreal value)
{
    if (qFuzzyCompare(m_shape.blur, value)) return;
    m_shape.blur = value;
    changed();
}

void SoftShadow::setSamples(int value)
{
    if (m_shape.samples == value) return;
    m_shape.samples = value;
    changed();
}

void SoftShadow::setColor(const QColor& value)
{
    if (m_shape.color == value) return;
    m_shape.color = value;
    changed();
}

void SoftShadow::setVerticalOffset(qreal value)
{
    if (qFuzzyCompare(m_verticalOffset, value)) return;
    m_verticalOffset = value;
    emit shapeChanged();
    update();
}

QSGNode* SoftShadow::updatePaintNode(QSGNode* old, UpdatePaintNodeData*)
{
    auto* node = static_cast<ShadowNode*>(old);
    // With nothing to show, the node is deleted and null returned, removing the shadow until a
    // later update brings it back.
    if (width() <= 0 || height() <= 0 || m_shape.color.alpha() == 0) {
        delete node;
        return nullptr;
    }
    SoftShadowPicture::Shape shape = m_shape;
    // The picture is made at the screen's pixel ratio, and place() turns its pixels back into
    // points by the same scale.
    shape.scale = window()->effectiveDevicePixelRatio();
    if (!node) node = new ShadowNode;
    // Shadows of one shape and size class share a picture; a new one only when that changes.
    std::shared_ptr<const SoftShadowPicture::NinePatch> picture = cachedPicture(shape, size());
    // The cache returns the same pointer for an equal key, so this comparison makes a new texture
    // only when the key changed.
    if (node->picture() != picture.get()) node->setPicture(window(), std::move(picture));
    // The drop shadow moved by whole points.
    const qreal reach = SoftShadowPicture::reach(shape);
    node->place(QRectF(-reach, std::round(m_verticalOffset) - reach, width() + 2 * reach, height() + 2 * reach),
                shape.scale);
    return node;
}
