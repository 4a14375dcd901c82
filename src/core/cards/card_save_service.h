#pragma once

#include "cards/kelo_card.h"

#include <QDateTime>

class KeloCardRepository;

// The one way a card edited by the user is saved, shared by the editor and
// the command line: default and unique titles, trimmed content, references
// taken from the content (creating cards for titles that do not exist yet),
// and the write itself in one transaction.
class CardSaveService {
public:
    struct Options {
        QString pendingTag;    // text left in the tag input
        QString firstParentId; // for a new child card: touched before the save
    };

    // The largest content a card may have, in bytes of UTF-8.
    static constexpr qsizetype maxContentBytes = 10 * 1024 * 1024;

    explicit CardSaveService(KeloCardRepository &repository);

    // Saves the card and updates it in place (title, content, references).
    // Throws std::runtime_error, changing nothing, for a content larger than
    // maxContentBytes or a reference longer than a title may be.
    void save(KeloCard &card, const Options &options);

    // «05-06 12:34»: month, day, hours and minutes of the given time.
    static QString defaultTitle(const QDateTime &time);
    // The title with each line break as a space: a reference names its card
    // on one line, so every title can be referenced.
    static QString singleLineTitle(const QString &title);
    // The title with the suffix, the title shortened as needed to keep within
    // the length a title may have.
    static QString withSuffix(const QString &title, const QString &suffix);

    // Gives the card a title no other card has, on one line: line breaks
    // become spaces; an empty title becomes the time; a title another card has gets the time appended; either then gets
    // " (2)", " (3)", ... until it is free.
    void fillTitle(KeloCard &card, const QDateTime &now);

private:
    QString freeTitle(const QString &wanted, const QString &cardId);
    void fillReferences(KeloCard &card, const QDateTime &now);

    KeloCardRepository &m_repository;
};
