/*
 * Exposes the conversation layout rules to QML as static calls. problemLayout runs the problem
 * row's measure-then-place steps on sizes the view has already measured, and bubbleWidth passes
 * the width straight through.
 */
#include "TalkScreens.h"

#include "TalkConversationContent.h"

QVariantMap TalkScreens::problemLayout(qreal width, qreal buttonWidth, qreal buttonHeight, qreal textWidth,
                                       qreal textHeight, qreal besideHeight, qreal fullHeight)
{
    const TalkConversationContent::ProblemLayout layout;
    // The view measured the reason at the two widths the layout proposes.
    const auto heightAt = [&](qreal proposed) { return proposed >= width ? fullHeight : besideHeight; };
    const auto m = layout.measure(width, QSizeF(buttonWidth, buttonHeight), QSizeF(textWidth, textHeight), heightAt);
    // Placement gets a rect at the origin exactly as tall as the measured size, so the returned
    // coordinates are relative to the row.
    const auto placed = layout.place(QRectF(0, 0, width, layout.size(m).height()), m);
    return {{QStringLiteral("textX"), placed.text.x()},
            {QStringLiteral("textY"), placed.text.y()},
            {QStringLiteral("textWidth"), placed.text.width()},
            {QStringLiteral("buttonX"), placed.button.x()},
            {QStringLiteral("buttonY"), placed.button.y()},
            {QStringLiteral("height"), layout.size(m).height()},
            {QStringLiteral("stacked"), m.stacked}};
}

qreal TalkScreens::bubbleWidth(qreal width)
{
    return TalkConversationContent::bubbleWidth(width);
}
