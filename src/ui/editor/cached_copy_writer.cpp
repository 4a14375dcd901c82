/*
 * Holds the latest card and writes it when the timer fires, on flush, on quitting or on
 * destruction; the repository must outlive it.
 */
#include "cached_copy_writer.h"

#include "cards/kelo_card_repository.h"

#include <QCoreApplication>

CachedCopyWriter::CachedCopyWriter(KeloCardRepository &repository, bool isAdd, int delayMs,
                                   QObject *parent)
    : QObject(parent), m_repository(repository), m_isAdd(isAdd)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(delayMs);
    connect(&m_timer, &QTimer::timeout, this, &CachedCopyWriter::flush);
    if (QCoreApplication *application = QCoreApplication::instance()) {
        connect(application, &QCoreApplication::aboutToQuit, this, &CachedCopyWriter::flush);
    }
}

CachedCopyWriter::~CachedCopyWriter()
{
    flush();
}

void CachedCopyWriter::schedule(const KeloCard &card)
{
    m_pending = card; // shared, not copied, until the card changes again
    m_hasPending = true;
    // A running timer is not restarted, or steady typing would postpone the write forever. With
    // 500 ms, changes at 0, 200 and 400 give one write at 500, of the last card.
    if (!m_timer.isActive()) {
        m_timer.start();
    }
}

void CachedCopyWriter::flush()
{
    m_timer.stop();
    if (m_hasPending) {
        m_hasPending = false;
        m_repository.saveToStorage(m_pending, m_isAdd);
    }
}

void CachedCopyWriter::cancel()
{
    // Nothing is written: a later flush or the destructor finds no card.
    m_timer.stop();
    m_hasPending = false;
}
