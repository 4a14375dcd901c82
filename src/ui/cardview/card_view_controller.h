#pragma once

#include "cards/kelo_card.h"
#include "storage/subscription.h"
#include "ui/shell/card_view_screen_arguments.h"
#include "ui/shell/kelo_card_value.h"

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class KeloCardRepository;
class ProjectRepository;
class TrashRepository;

// The card view of one card: the card as stored, kept current by a live
// query (a save anywhere, by this program or another, shows at once), its
// parents, children and back references with the duplicate rules, the copy
// commands and the deletion.
//
// A child or back reference counts as a duplicate when it is already shown
// as a parent or reference (children) or as a parent, reference or child
// (back references); duplicates are listed, at the end of their row, only
// once the user asks for them.
//
// When the card is deleted (here or elsewhere), `found` turns false and the
// actions that would write the card do nothing; if the card comes back (a
// restore from the trash) it shows again.
class CardViewController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the card view's route")
    Q_PROPERTY(KeloCardValue card READ cardValue NOTIFY cardChanged)
    Q_PROPERTY(bool found READ found NOTIFY foundChanged)
    Q_PROPERTY(QString heroPrefix READ heroPrefix CONSTANT)
    Q_PROPERTY(QStringList parentTitles READ parentTitles NOTIFY cardChanged)
    Q_PROPERTY(QStringList childTitles READ childTitles NOTIFY linksChanged)
    Q_PROPERTY(QStringList backReferenceTitles READ backReferenceTitles NOTIFY linksChanged)
    Q_PROPERTY(bool showDuplicates READ showDuplicates NOTIFY linksChanged)
    Q_PROPERTY(bool offersDuplicates READ offersDuplicates NOTIFY linksChanged)

public:
    // Without repositories, the ones in the service registry.
    explicit CardViewController(const CardViewScreenArguments &arguments,
                                KeloCardRepository *cards = nullptr,
                                TrashRepository *trash = nullptr,
                                ProjectRepository *projects = nullptr, QObject *parent = nullptr);
    ~CardViewController() override;

    // Follows the stored card from now on; the route's binding calls it once,
    // right after construction.
    void onInit();
    void onClose();

    const KeloCard &card() const { return m_card; }
    KeloCardValue cardValue() const { return m_card; }
    bool found() const { return m_found; }
    QString heroPrefix() const { return m_arguments.heroPrefix; }
    QStringList parentTitles() const;
    // Without duplicates, then the duplicates once they are shown.
    QStringList childTitles() const;
    QStringList backReferenceTitles() const;
    bool showDuplicates() const { return m_showDuplicates; }
    // Whether there are duplicates not shown yet.
    bool offersDuplicates() const;

    // What "Copy card" puts on the clipboard: "# ", the title, two line feeds
    // and the content with its markup.
    static QString cardText(const KeloCard &card);

    // For as long as the screen is open.
    Q_INVOKABLE void showAllDuplicates();
    Q_INVOKABLE void copyCard();
    Q_INVOKABLE void copyTitle();
    Q_INVOKABLE void copyContent();
    // Refuses to delete a card other cards refer to; otherwise asks for a
    // confirmation, whose "Ok" runs deleteKeloCard.
    Q_INVOKABLE void requestDelete();
    // Moves the card into the trash in one transaction; true (with deleted)
    // when it is done. Checks the stored card again: a reference written
    // meanwhile refuses the deletion, and the trash keeps the latest text.
    bool deleteKeloCard();

signals:
    void cardChanged();
    void foundChanged();
    void linksChanged();
    // The card is in the trash; the screen leaves.
    void deleted();

private:
    void setCard(const KeloCard &card);
    void setFound(bool found);
    void copy(const QString &text);

    CardViewScreenArguments m_arguments;
    KeloCardRepository *m_cards;
    TrashRepository *m_trash;
    ProjectRepository *m_projects;
    KeloCard m_card;
    bool m_found = true;
    bool m_showDuplicates = false;
    Subscription m_subscription;
};
