/*
 * Makes its item the origin of the store's coordinate space, and records the item's height as the
 * content height on every placement.
 */
#include "RevealContent.h"

#include "RevealFrameStore.h"

#include <QQuickItem>

RevealContent::RevealContent(QObject* parent) : RevealMark(parent) {}

RevealContent::~RevealContent()
{
    // The space is cleared only while it is still this item, so a newer content mark keeps its
    // place.
    if (RevealFrameStore* s = store(); s && s->space == item()) s->space = nullptr;
}

void RevealContent::place(RevealFrameStore& store)
{
    store.space = item();
    store.content = item()->height();
}

void RevealContent::remove(RevealFrameStore& store)
{
    if (store.space == item()) store.space = nullptr;
}
