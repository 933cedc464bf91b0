/*
 * Publishes its item's frame in the store under `name`, tagged with this mark's own random key.
 * m_registered remembers the name last written, so that a rename, removal or destruction takes out
 * only that entry, and only while this key still owns it.
 */
#include "RevealBox.h"

#include "RevealFrameStore.h"

RevealBox::RevealBox(QObject* parent) : RevealMark(parent) {}

RevealBox::~RevealBox()
{
    if (RevealFrameStore* s = store(); s && !m_registered.isNull()) s->removeFrame(m_registered, m_key);
}

void RevealBox::setName(const QString& name)
{
    if (m_name == name) return;
    // The old entry goes first because removal needs the name it was stored under. schedule then
    // places the frame under the new name.
    if (RevealFrameStore* s = store(); s && !m_registered.isNull()) {
        s->removeFrame(m_registered, m_key);
        m_registered = QString();
    }
    m_name = name;
    emit nameChanged();
    schedule();
}

void RevealBox::place(RevealFrameStore& store)
{
    store.setFrame(m_name, m_key, store.frameOf(item()));
    m_registered = m_name;
}

void RevealBox::remove(RevealFrameStore& store)
{
    if (!m_registered.isNull()) store.removeFrame(m_registered, m_key);
    m_registered = QString();
}
