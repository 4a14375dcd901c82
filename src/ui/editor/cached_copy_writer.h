#pragma once

#include "cards/kelo_card.h"

#include <QObject>
#include <QTimer>

class KeloCardRepository;

// Keeps the editor's cached copy of the card being edited in the settings
// store. Changes are gathered: the card is turned into JSON and stored at most
// once per delay while it keeps changing, not on every keystroke (a long
// card's JSON is large), and at once when flushed, cancelled, or when the
// writer or the application goes away.
class CachedCopyWriter : public QObject {
    Q_OBJECT
public:
    static constexpr int defaultDelayMs = 500;

    CachedCopyWriter(KeloCardRepository &repository, bool isAdd, int delayMs = defaultDelayMs,
                     QObject *parent = nullptr);
    ~CachedCopyWriter() override; // writes what is pending

    // The card to store; stored when the delay started by the first change
    // since the last write has passed.
    void schedule(const KeloCard &card);
    // Stores the pending card now, if there is one.
    void flush();
    // Forgets the pending card.
    void cancel();

private:
    KeloCardRepository &m_repository;
    bool m_isAdd;
    KeloCard m_pending;
    bool m_hasPending = false;
    QTimer m_timer;
};
