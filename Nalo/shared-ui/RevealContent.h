#pragma once
#include "RevealMark.h"

// Marks the scrolled content of a revealing step: its top-left is the origin of the
// space "step.reveal", and its height is the store's `content`.
class RevealContent : public RevealMark {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit RevealContent(QObject* parent = nullptr);
    ~RevealContent() override;

protected:
    void place(RevealFrameStore& store) override;
    void remove(RevealFrameStore& store) override;
};
