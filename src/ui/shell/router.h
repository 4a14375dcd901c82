#pragma once

#include "ui/qml_singleton.h"
#include "ui/shell/card_view_screen_arguments.h"
#include "ui/shell/edit_screen_arguments.h"
#include "ui/shell/kelo_card_value.h"
#include "ui/shell/pending_result.h"
#include "ui/shell/route_table.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class KeloCardRepository;

// The stack of pages above the home layout and the operations that change it.
// Every screen change goes through these operations, so the argument of each
// route is made in one place. The stack is kept here; a QML StackView follows
// it through the signals and hands each page it makes back with adoptPage.
//
// Each push makes the route's controller from the argument. The router owns
// it until the view adopts the page, after which the page owns it; either way
// it is gone once its page has left the stack.
class Router : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int depth READ depth NOTIFY stackChanged)
    Q_PROPERTY(QString currentRoute READ currentRoute NOTIFY stackChanged)
public:
    // Without a repository, card lookups use the one in the service registry.
    // No default constructor: QML would make an instance of its own instead
    // of taking the shared one from create().
    explicit Router(KeloCardRepository *cards, QObject *parent = nullptr);
    ~Router() override;

    static Router &instance();
    // QML's singleton: the instance above.
    static Router *create(QQmlEngine *, QJSEngine *) { return appOwnedSingleton(instance()); }

    RouteTable &routes() { return m_routes; }
    // Pages on the stack, the home layout included.
    int depth() const { return int(m_pages.size()); }
    QString currentRoute() const;
    QString routeAt(int index) const;
    QVariant argumentAt(int index) const;
    QObject *controllerAt(int index) const;

    PendingResult *toEditCardScreen(const EditScreenArguments &arguments);
    // Named options: keloCard, from (a list of cards), toEditedCardView.
    Q_INVOKABLE PendingResult *toEditCardScreen(const QVariantMap &options = {});
    PendingResult *toCardViewScreen(const KeloCard &card, const QString &heroPrefix = {},
                                    bool offAndToNamed = false);
    Q_INVOKABLE PendingResult *toCardViewScreen(const KeloCardValue &card,
                                                const QString &heroPrefix = {},
                                                bool offAndToNamed = false);
    // Pushes the card view of the card with exactly this title; when no card
    // has it (a reference to a card deleted or renamed since) nothing is
    // pushed, "Card not found" is shown and the result fails.
    Q_INVOKABLE PendingResult *toCardViewScreenByTitle(const QString &title,
                                                       const QString &heroPrefix = {});
    PendingResult *toCardChildrenScreen(const KeloCard &card);
    Q_INVOKABLE PendingResult *toCardChildrenScreen(const KeloCardValue &card);
    Q_INVOKABLE PendingResult *toCardsOfTagScreen(const QString &tagName);
    Q_INVOKABLE PendingResult *toCardsOfProjectScreen(const QString &projectId);
    Q_INVOKABLE PendingResult *toSearchScreen();
    Q_INVOKABLE PendingResult *toTrashScreen();
    // Does nothing (and returns null) when the cloud backup page is on top.
    Q_INVOKABLE PendingResult *toCloudSyncScreen();
    Q_INVOKABLE PendingResult *toPrivacyWithUserAgreementScreen();
    Q_INVOKABLE PendingResult *toPrivacyScreen();
    Q_INVOKABLE PendingResult *toUserAgreementScreen();

    // Pushes a route by name, for routes without an operation of their own.
    Q_INVOKABLE PendingResult *toNamed(const QString &route, const QVariant &argument = {});
    // Pops the top page (which gets no result) and pushes the route in its place.
    Q_INVOKABLE PendingResult *offAndToNamed(const QString &route, const QVariant &argument = {});
    // Pops the top page, handing it the result; the home layout stays.
    Q_INVOKABLE void back(const QVariant &result = {});
    // The view's page for the top entry; it owns the entry's controller from now
    // on. Null when the view could not make the page: the entry is dropped
    // (the view has nothing to pop) and its result fails.
    Q_INVOKABLE void adoptPage(QObject *page);
    // Pops every page above the home layout (the home button of a page).
    Q_INVOKABLE void backToRoot();
    // The same, when the interface is being rebuilt.
    void reset();

signals:
    // The view shows a new page of the screen with these initial properties:
    // routeName, routeTitle, routeArgument and controller.
    void pushed(const QUrl &screen, const QVariantMap &properties);
    // As pushed, replacing the top page.
    void replaced(const QUrl &screen, const QVariantMap &properties);
    void popped();
    // Every page above the home layout is gone.
    void cleared();
    void stackChanged();

private:
    struct Page {
        QString route;
        QVariant argument;
        QPointer<QObject> controller;
        QPointer<PendingResult> result;
    };

    PendingResult *push(const QString &route, const QVariant &argument, bool replaceTop);
    Page makePage(const Route &route, const QVariant &argument);
    // Removes the top page and releases its controller; returns its result.
    QPointer<PendingResult> takeTop();
    PendingResult *failedResult(const QString &error);
    KeloCardRepository *cardRepository() const;

    KeloCardRepository *m_cards;
    RouteTable m_routes;
    QList<Page> m_pages;
};
