/*
 * Registers its item's frame as equal text lines under a random key. It keeps the count setLines
 * returns, so the next cut and the removal know which keys exist.
 */
#include "RevealLines.h"

#include "RevealFrameStore.h"

#include <QUuid>

RevealLines::RevealLines(QObject* parent)
    : RevealMark(parent),
      m_key(QUuid::createUuid().toString(QUuid::WithoutBraces))
{}

RevealLines::~RevealLines()
{
    if (RevealFrameStore* s = store()) s->removeLines(m_key, m_count);
}

void RevealLines::setLineHeight(qreal lineHeight)
{
    if (m_lineHeight == lineHeight) return;
    m_lineHeight = lineHeight;
    emit lineHeightChanged();
    schedule();
}

void RevealLines::place(RevealFrameStore& store)
{
    // Passing the previous count lets setLines drop lines beyond the new count.
    m_count = store.setLines(m_key, store.frameOf(item()), m_lineHeight, m_count);
}

void RevealLines::remove(RevealFrameStore& store)
{
    store.removeLines(m_key, m_count);
    // Zeroing the count makes the destructor's removeLines a no-op after a removal.
    m_count = 0;
}
