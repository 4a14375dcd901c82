/*
 * Keeps the page stack and announces its changes to the view through signals. The named operations
 * build a route's argument and pass it to push(), which finds the route, makes the entry with its
 * controller and result, and signals the view; the view answers with adoptPage(). Entries leave
 * through takeTop(). Where pages leave, the stack changes first, the view is told next and the
 * pending results complete last, so their callbacks find the stack settled.
 */
#include "router.h"

#include "app/service_registry.h"
#include "cards/kelo_card_repository.h"
#include "failure_message.h"
#include "log/app_log.h"
#include "route_names.h"
#include "shell_services.h"
#include "storage/database_error.h"
#include "ui/i18n/messages.h"

#include <QCoreApplication>
#include <QQmlEngine>
#include <exception>

Router::Router(KeloCardRepository *cards, QObject *parent)
    : QObject(parent), m_cards(cards), m_routes(RouteTable::standard())
{
    // The root entry is never taken off, as takeTop() is called only at a depth above 1;
    // constLast() can therefore rely on an entry being there. It has no result.
    m_pages.append(Page{RouteNames::root, {}, {}, {}});
}

Router::~Router()
{
    // Results still waiting finish with an invalid value, and controllers no page has adopted are
    // deleted.
    reset();
}

Router &Router::instance()
{
    // Made without a repository, so card lookups go to the service registry.
    static Router *shared = new Router(nullptr);
    return *shared;
}

QString Router::currentRoute() const
{
    return m_pages.constLast().route;
}

QString Router::routeAt(int index) const
{
    // An index out of range gives a default entry instead of failing: at depth 2, index 2 or -1
    // returns an empty name. argumentAt() and controllerAt() work the same way.
    return m_pages.value(index).route;
}

QVariant Router::argumentAt(int index) const
{
    return m_pages.value(index).argument;
}

QObject *Router::controllerAt(int index) const
{
    return m_pages.value(index).controller;
}

PendingResult *Router::toEditCardScreen(const EditScreenArguments &arguments)
{
    return toNamed(RouteNames::editCard, QVariant::fromValue(arguments));
}

PendingResult *Router::toEditCardScreen(const QVariantMap &options)
{
    return toEditCardScreen(EditScreenArguments::fromOptions(options));
}

PendingResult *Router::toCardViewScreen(const KeloCard &card, const QString &heroPrefix,
                                        bool offAndToNamed)
{
    const QVariant arguments = QVariant::fromValue(CardViewScreenArguments{card, heroPrefix});
    return push(RouteNames::cardView, arguments, offAndToNamed);
}

PendingResult *Router::toCardViewScreen(const KeloCardValue &card, const QString &heroPrefix,
                                        bool offAndToNamed)
{
    // Checked first because card() throws on an empty value; the caller gets a failed result
    // instead.
    if (!card.isValid()) {
        return failedResult(QStringLiteral("no card to view"));
    }
    return toCardViewScreen(card.card(), heroPrefix, offAndToNamed);
}

PendingResult *Router::toCardViewScreenByTitle(const QString &title, const QString &heroPrefix)
{
    KeloCardRepository *cards = cardRepository();
    if (!cards) {
        return failedResult(QStringLiteral("no card repository"));
    }
    try {
        return toCardViewScreen(cards->retrieveKeloCardByTitle(title), heroPrefix);
    } catch (const NotFoundError &error) {
        // A missing title has its own wording, and other errors go through failureMessage().
        // Either way the user sees a message and the result carries the error's own text.
        ShellServices::instance().showError(QCoreApplication::translate(
            Messages::context, QT_TRANSLATE_NOOP("Messages", "Card not found")));
        return failedResult(QString::fromUtf8(error.what()));
    } catch (const std::exception &error) {
        ShellServices::instance().showError(failureMessage(error));
        return failedResult(QString::fromUtf8(error.what()));
    }
}

PendingResult *Router::toCardChildrenScreen(const KeloCard &card)
{
    // The argument holds a KeloCard, not a KeloCardValue; a controller factory for this route has
    // to unpack that type.
    return toNamed(RouteNames::cardChildren, QVariant::fromValue(card));
}

PendingResult *Router::toCardChildrenScreen(const KeloCardValue &card)
{
    if (!card.isValid()) {
        return failedResult(QStringLiteral("no card to show the children of"));
    }
    return toCardChildrenScreen(card.card());
}

PendingResult *Router::toCardsOfTagScreen(const QString &tagName)
{
    return toNamed(RouteNames::cardsOfTag, tagName);
}

PendingResult *Router::toCardsOfProjectScreen(const QString &projectId)
{
    return toNamed(RouteNames::cardsOfProject, projectId);
}

PendingResult *Router::toSearchScreen()
{
    // Passes an empty QString rather than an invalid variant, so the argument keeps its type.
    return toNamed(RouteNames::search, QString());
}

PendingResult *Router::toTrashScreen()
{
    return toNamed(RouteNames::trash);
}

PendingResult *Router::toCloudSyncScreen()
{
    // Looks at the top page alone: a backup page further down does not stop a second one. C++
    // callers have to test for the null.
    if (currentRoute() == RouteNames::cloudSync) {
        return nullptr;
    }
    return toNamed(RouteNames::cloudSync);
}

PendingResult *Router::toPrivacyWithUserAgreementScreen()
{
    return toNamed(RouteNames::privacyPolicy);
}

PendingResult *Router::toPrivacyScreen()
{
    return toNamed(RouteNames::privacy);
}

PendingResult *Router::toUserAgreementScreen()
{
    return toNamed(RouteNames::userAgreement);
}

PendingResult *Router::toNamed(const QString &route, const QVariant &argument)
{
    return push(route, argument, false);
}

PendingResult *Router::offAndToNamed(const QString &route, const QVariant &argument)
{
    return push(route, argument, true);
}

void Router::back(const QVariant &result)
{
    if (depth() <= 1) {
        return;
    }
    // Held in a QPointer because the signal handlers below run before it is used and may delete
    // it.
    const QPointer<PendingResult> pending = takeTop();
    emit popped();
    emit stackChanged();
    if (pending) {
        pending->finish(result);
    }
}

void Router::adoptPage(QObject *page)
{
    if (!page) {
        if (depth() > 1) {
            LOG_ERROR() << "the page of" << currentRoute() << "could not be made";
            const QPointer<PendingResult> pending = takeTop();
            emit stackChanged();
            if (pending) {
                pending->fail(QStringLiteral("the page could not be made"));
            }
        }
        return;
    }
    // The page is matched to whatever entry is on top, so the view must call this before the stack
    // changes again. The parent test passes over a controller that a page already owns.
    QObject *controller = m_pages.constLast().controller;
    if (controller && controller->parent() == this) {
        controller->setParent(page);
    }
}

void Router::backToRoot()
{
    reset();
}

void Router::reset()
{
    if (depth() <= 1) {
        return;
    }
    // Results are gathered first and finished once the stack is down to the root, so a callback
    // that pushes a page does not have it swept away by this loop. From depth 4, three results
    // finish, the topmost first.
    QList<QPointer<PendingResult>> results;
    while (depth() > 1) {
        results.append(takeTop());
    }
    emit cleared();
    emit stackChanged();
    for (const QPointer<PendingResult> &pending : std::as_const(results)) {
        if (pending) {
            pending->finish({});
        }
    }
}

PendingResult *Router::push(const QString &routeName, const QVariant &argument, bool replaceTop)
{
    const Route *route = m_routes.find(routeName);
    if (!route) {
        LOG_ERROR() << "no route named" << routeName;
        return failedResult(QStringLiteral("no route named ") + routeName);
    }
    // The new page is made before the old one is taken off, so a factory that throws leaves the
    // stack as it was.
    Page page;
    try {
        page = makePage(*route, argument);
    } catch (const std::exception &error) {
        LOG_ERROR() << "could not open" << routeName << ":" << error.what();
        return failedResult(QString::fromUtf8(error.what()));
    }
    // At depth 1 a replacement becomes a plain push, which keeps the home layout.
    const bool replacing = replaceTop && depth() > 1;
    const QPointer<PendingResult> replacedResult = replacing ? takeTop() : nullptr;
    // The entry must be on the stack before the signal, since the view may call adoptPage() from
    // its handler and that reads the top entry.
    m_pages.append(page);
    const QVariantMap properties{
        {QStringLiteral("routeName"), route->name},
        {QStringLiteral("routeTitle"), route->title},
        {QStringLiteral("routeArgument"), argument},
        {QStringLiteral("controller"), QVariant::fromValue(page.controller.data())},
    };
    if (replacing) {
        emit replaced(route->screen, properties);
    } else {
        emit pushed(route->screen, properties);
    }
    emit stackChanged();
    // The replaced page hands nothing back; its waiter gets an invalid value.
    if (replacedResult) {
        replacedResult->finish({});
    }
    return page.result;
}

Router::Page Router::makePage(const Route &route, const QVariant &argument)
{
    Page page{route.name, argument, nullptr, nullptr};
    if (route.makeController) {
        std::unique_ptr<QObject> controller = route.makeController(argument);
        if (controller) {
            // Explicit C++ ownership keeps QML's garbage collector from deleting the controller.
            QQmlEngine::setObjectOwnership(controller.get(), QQmlEngine::CppOwnership);
            // The router as parent also marks the controller as not yet adopted; adoptPage() and
            // takeTop() test for it.
            controller->setParent(this);
            page.controller = controller.release();
        }
    }
    page.result = new PendingResult(this);
    QQmlEngine::setObjectOwnership(page.result, QQmlEngine::CppOwnership);
    return page;
}

QPointer<PendingResult> Router::takeTop()
{
    const Page page = m_pages.takeLast();
    // An adopted controller is left alone here, as it is deleted with its page.
    if (page.controller && page.controller->parent() == this) {
        delete page.controller;
    }
    return page.result;
}

PendingResult *Router::failedResult(const QString &error)
{
    auto *pending = new PendingResult(this);
    QQmlEngine::setObjectOwnership(pending, QQmlEngine::CppOwnership);
    // Queued so that the caller receives the object and can connect to it before the failure is
    // signalled.
    QMetaObject::invokeMethod(
        pending, [pending, error] { pending->fail(error); }, Qt::QueuedConnection);
    return pending;
}

KeloCardRepository *Router::cardRepository() const
{
    // A repository given to the constructor wins. Otherwise the registry is asked on each call, so
    // a service registered later is found; the answer may be null.
    return m_cards ? m_cards : ServiceRegistry::instance().find<KeloCardRepository>();
}
