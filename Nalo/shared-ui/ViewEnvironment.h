#pragma once
#include "Romaji.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

class LayoutProbe;
class QQuickItem;
class RevealFrameStore;

// Values that a view hands down to everything inside it, such as whether romaji
// show or how large text is. Set on an item (or a window) as attached properties,
// `ViewEnvironment.showRomaji: false`; read on any item below it, which sees the
// value set by its nearest ancestor, or the default. The root view sets the
// app-wide values on the window; a screen may set others for its part of the tree.
class ViewEnvironment : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("LayoutProbe.h")
    Q_MOC_INCLUDE("RevealFrameStore.h")
    QML_ELEMENT
    QML_UNCREATABLE("set through the attached properties of an item or a window")
    QML_ATTACHED(ViewEnvironment)
    // Whether romaji lines show (default true).
    Q_PROPERTY(bool showRomaji READ showRomaji WRITE setShowRomaji RESET resetShowRomaji NOTIFY changed)
    // Per-word romaji overrides of the course (markup form -> romaji).
    Q_PROPERTY(QVariantMap romajiExceptions READ romajiExceptionMap WRITE setRomajiExceptionMap RESET
                   resetRomajiExceptions NOTIFY changed)
    // How far readings may stand out into the margin, before the text view's own 6 (default 16).
    Q_PROPERTY(qreal rubyMargin READ rubyMargin WRITE setRubyMargin RESET resetRubyMargin NOTIFY changed)
    // The secondary text colour (default the theme's soft ink).
    Q_PROPERTY(QColor quietInk READ quietInk WRITE setQuietInk RESET resetQuietInk NOTIFY changed)
    // The scale the onboarding stage and its drawn elements are shown at (default 1).
    Q_PROPERTY(qreal stageScale READ stageScale WRITE setStageScale RESET resetStageScale NOTIFY changed)
    // The window's bottom inset in stage points; the desktop has none.
    Q_PROPERTY(qreal stageBottomInset READ stageBottomInset WRITE setStageBottomInset RESET resetStageBottomInset NOTIFY
                   changed)
    Q_PROPERTY(qreal drawScale READ drawScale WRITE setDrawScale RESET resetDrawScale NOTIFY changed)
    // The app's text size relative to the standard one (default 1); every text style scales by it.
    Q_PROPERTY(qreal textScale READ textScale WRITE setTextScale RESET resetTextScale NOTIFY changed)
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion RESET resetReduceMotion NOTIFY changed)
    Q_PROPERTY(bool reduceTransparency READ reduceTransparency WRITE setReduceTransparency RESET resetReduceTransparency
                   NOTIFY changed)
    // Space is ready to talk with: the screen's content has the keyboard, or is taking
    // it back (default true).
    Q_PROPERTY(bool spaceReady READ spaceReady WRITE setSpaceReady RESET resetSpaceReady NOTIFY changed)
    // The lesson is laid out in its compact form (default false).
    Q_PROPERTY(bool compactLesson READ compactLesson WRITE setCompactLesson RESET resetCompactLesson NOTIFY changed)
    // The probe that marked views report their frames to (none by default).
    Q_PROPERTY(LayoutProbe* layoutProbe READ layoutProbe WRITE setLayoutProbe RESET resetLayoutProbe NOTIFY changed)
    // The registry that revealing scroll views collect frames in (none by default).
    Q_PROPERTY(RevealFrameStore* revealFrameStore READ revealFrameStore WRITE setRevealFrameStore RESET
                   resetRevealFrameStore NOTIFY changed)
public:
    explicit ViewEnvironment(QObject* owner);

    static ViewEnvironment* qmlAttachedProperties(QObject* object);
    // The values seen by an item or window; made on first use unless `create` is false.
    static ViewEnvironment* of(QObject* object, bool create = true);

    bool showRomaji() const;
    void setShowRomaji(bool value);
    void resetShowRomaji();
    Romaji::Exceptions romajiExceptions() const;
    void setRomajiExceptions(const Romaji::Exceptions& value);
    QVariantMap romajiExceptionMap() const;
    void setRomajiExceptionMap(const QVariantMap& value);
    void resetRomajiExceptions();
    qreal rubyMargin() const;
    void setRubyMargin(qreal value);
    void resetRubyMargin();
    QColor quietInk() const;
    void setQuietInk(const QColor& value);
    void resetQuietInk();
    qreal stageScale() const;
    void setStageScale(qreal value);
    void resetStageScale();
    qreal stageBottomInset() const;
    void setStageBottomInset(qreal value);
    void resetStageBottomInset();
    qreal drawScale() const;
    void setDrawScale(qreal value);
    void resetDrawScale();
    qreal textScale() const;
    void setTextScale(qreal value);
    void resetTextScale();
    bool reduceMotion() const;
    void setReduceMotion(bool value);
    void resetReduceMotion();
    bool reduceTransparency() const;
    void setReduceTransparency(bool value);
    void resetReduceTransparency();
    bool spaceReady() const;
    void setSpaceReady(bool value);
    void resetSpaceReady();
    bool compactLesson() const;
    void setCompactLesson(bool value);
    void resetCompactLesson();
    LayoutProbe* layoutProbe() const;
    void setLayoutProbe(LayoutProbe* value);
    void resetLayoutProbe();
    RevealFrameStore* revealFrameStore() const;
    void setRevealFrameStore(RevealFrameStore* value);
    void resetRevealFrameStore();

signals:
    // Any value seen here changed: set here, by an ancestor, or by moving in the tree.
    void changed();

private:
    struct Values {
        std::optional<bool> showRomaji;
        std::optional<Romaji::Exceptions> romajiExceptions;
        std::optional<qreal> rubyMargin;
        std::optional<QColor> quietInk;
        std::optional<qreal> stageScale;
        std::optional<qreal> stageBottomInset;
        std::optional<qreal> drawScale;
        std::optional<qreal> textScale;
        std::optional<bool> reduceMotion;
        std::optional<bool> reduceTransparency;
        std::optional<bool> spaceReady;
        std::optional<bool> compactLesson;
        std::optional<QPointer<LayoutProbe>> layoutProbe;
        std::optional<QPointer<RevealFrameStore>> revealFrameStore;
    };

    // The nearest value set here or above, or the fallback.
    template <typename T>
    T resolve(std::optional<T> Values::*member, const T& fallback) const;
    template <typename T>
    void assign(std::optional<T> Values::*member, std::optional<T> value);
    // Tells this object and every object attached below it.
    void propagate();
    // Listens to the item and every ancestor: moving any of them can change what is inherited.
    void watchAncestors();
    void moved();

    Values m_values;
    QList<QMetaObject::Connection> m_ancestors;
};
