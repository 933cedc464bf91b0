#include "RevealRow.h"

#include "RevealFrameStore.h"

#include <QUuid>

RevealRow::RevealRow(QObject* parent) : RevealMark(parent), m_key(QUuid::createUuid().toString(QUuid::WithoutBraces)) {}

RevealRow::~RevealRow()
{
    if (RevealFrameStore* s = store(); s && m_registered) s->removeRow(m_key);
}

void RevealRow::place(RevealFrameStore& store)
{
    // A hidden row keeps the frame it had when last laid out; a scroll must not land on
    // where it was (an earlier answer's card, say), so it counts only while it shows.
    if (!item()->isVisible()) {
        if (m_registered) remove(store);
        return;
    }
    store.setRow(m_key, store.frameOf(item()));
    m_registered = true;
}

void RevealRow::remove(RevealFrameStore& store)
{
    store.removeRow(m_key);
    m_registered = false;
}
