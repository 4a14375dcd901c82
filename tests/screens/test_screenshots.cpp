#include "app/service_registry.h"
#include "cards/card_sort_mode.h"
#include "cards/kelo_card_repository.h"
#include "cards/trash_repository.h"
#include "config/config_service.h"
#include "config/pins.h"
#include "engine_setup.h"
#include "projects/card_deletion.h"
#include "projects/project_repository.h"
#include "projects/project_with_folders.h"
#include "screenshot_corpus.h"
#include "search/search_history.h"
#include "settings/settings.h"
#include "shell/quick_test_support.h"
#include "storage/database_service.h"
#include "storage/my_database.h"
#include "support/fake_file_picker.h"
#include "support/fake_folder_picker.h"
#include "sync/sync_service.h"
#include "ui/backup/backup_import_controller.h"
#include "ui/cloudsync/cloud_sync_controller.h"
#include "ui/editor/edited_card_controller.h"
#include "ui/i18n/messages.h"
#include "ui/projects/cards_of_project_controller.h"
#include "ui/search/search_bar_controller.h"
#include "ui/shell/kelo_card_value.h"
#include "ui/shell/router.h"
#include "ui/shell/shell_services.h"

#include <QDir>
#include <QElapsedTimer>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// Writes pictures of the home list with thirty-one varied cards (top, middle and
// end), the settings drawer (also scrolled and with a drop-down open), the legal page, a page over
// the home layout, the confirmation dialog and an error message, the Markdown import of the drawer
// while it runs and its result, on a desktop and a phone, light and dark, in English and Chinese;
// of the card tiles, chips and icons; of the editor and of the card view. It checks only that each
// picture was drawn; people look at them.
class TestScreenshots : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void homeList_data();
    void homeList();
    void components_data();
    void components();
    void editor_data();
    void editor();
    void cardView_data();
    void cardView();
    void lists_data();
    void lists();
    void searchAndProjects_data();
    void searchAndProjects();
    void emptyHome_data();
    void emptyHome();
    void settingsPanel_data();
    void settingsPanel();
    void backupAndCloud_data();
    void backupAndCloud();
    void markdownImport_data();
    void markdownImport();

private:
    void savePicture(QQuickWindow &window, const QString &name, int longestWaitMs = 20000);
    void makeProjects();
    // The picture of the search bar's panel for the query.
    void searchPicture(QQuickWindow &window, const QString &query, const QString &name);
    // The cloud backup screen in each state of the backup, then its list of copies.
    void cloudPictures(QQuickWindow &window, const QString &name);
    void busyPicture(QQuickWindow &window, const char *dialog, const QString &name);
    void dialogPicture(QQuickWindow &window, const char *title, const QString &text,
                       const QString &name);

    QTemporaryDir m_dataDir;
    QString m_bookId;
};

namespace {
const QString screenshotDir = QStringLiteral(VINTREL_SCREENSHOT_DIR);
constexpr QSize desktopSize(1280, 800);
constexpr QSize phoneSize(400, 800);
// The row the middle picture of each form starts with, and ListView.Beginning.
constexpr int middleOfCorpus = 11;
constexpr int listViewBeginning = 0;

// The window's picture once it has drawn nothing new for a while (formulas
// are typeset in the background and redrawn when they are ready), or after
// longestWaitMs: an animation never stops.
QImage settledPicture(QQuickWindow &window, int longestWaitMs)
{
    // The render thread's signal reaches this thread queued, and a queued call
    // still arrives after the disconnect: the timer lives as long as the call.
    const auto sinceFrame = std::make_shared<QElapsedTimer>();
    sinceFrame->start();
    const QMetaObject::Connection frames = QObject::connect(
        &window, &QQuickWindow::frameSwapped, &window, [sinceFrame] { sinceFrame->restart(); });
    QElapsedTimer total;
    total.start();
    while (sinceFrame->elapsed() < 1500 && total.elapsed() < longestWaitMs) {
        QTest::qWait(100);
    }
    QObject::disconnect(frames);
    return window.grabWindow();
}

// The platform, theme and language the next window starts with.
void useSettings(const QString &os, ThemeMode theme, const QString &language)
{
    qputenv("VINTREL_OS", os.toUtf8());
    settings::saveThemeMode(theme);
    settings::saveLanguage(language);
}

// The application's window in the platform, size, theme and language of the
// current data row.
QQuickWindow *showWindowOfRow(QQmlApplicationEngine &engine)
{
    QFETCH(QString, os);
    QFETCH(QSize, size);
    QFETCH(ThemeMode, theme);
    QFETCH(QString, language);
    useSettings(os, theme, language);
    return showMainWindow(engine, size);
}

bool showAtSize(QQuickWindow &window, const QSize &size)
{
    window.resize(size);
    window.show();
    return QTest::qWaitForWindowExposed(&window);
}

// The visible items below item drawn through a layer effect: the software
// renderer draws no shader effects, and such an item shows nothing there.
QStringList itemsShownThroughLayerEffects(QQuickItem *item)
{
    QStringList found;
    if (!item->isVisible()) {
        return found;
    }
    const auto *layer = item->property("layer").value<QObject *>();
    if (layer && layer->property("enabled").toBool() &&
        layer->property("effect").value<QObject *>()) {
        found << QString::fromLatin1(item->parentItem()->metaObject()->className()) + u'/' +
                     QString::fromLatin1(item->metaObject()->className());
    }
    for (QQuickItem *child : item->childItems()) {
        found += itemsShownThroughLayerEffects(child);
    }
    return found;
}

// A drawn picture holds more than one colour.
bool hasContent(const QImage &image)
{
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); y += 4) {
        for (int x = 0; x < image.width(); x += 4) {
            if (image.pixel(x, y) != first) {
                return true;
            }
        }
    }
    return false;
}

// Rows named prefix-form-theme-language for every form, theme and language.
void addEveryFormThemeAndLanguage(const QString &prefix)
{
    QTest::addColumn<QString>("os");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<ThemeMode>("theme");
    QTest::addColumn<QString>("language");

    const struct {
        const char *name;
        const char *os;
        QSize size;
    } forms[] = {{"desktop", "linux", desktopSize}, {"phone", "android", phoneSize}};
    for (const auto &form : forms) {
        for (ThemeMode theme : {ThemeMode::light, ThemeMode::dark}) {
            for (const QString &language : {QStringLiteral("English"), QStringLiteral("中文")}) {
                const QString name =
                    QStringLiteral("%1-%2-%3-%4")
                        .arg(prefix, QLatin1String(form.name), themeModeName(theme),
                             language == QLatin1String("English") ? QStringLiteral("en")
                                                                  : QStringLiteral("zh"));
                QTest::newRow(qPrintable(name))
                    << QString::fromLatin1(form.os) << form.size << theme << language;
            }
        }
    }
}
} // namespace

// A card in the trash, for the picture of the trash.
void trashScreenshotCard()
{
    ServiceRegistry &registry = ServiceRegistry::instance();
    auto &cards = *registry.find<KeloCardRepository>();
    KeloCard card;
    card.setTitle(QStringLiteral("Discarded draft"));
    card.setContent(
        QStringLiteral("A first try at the **outline**, kept in the trash.\n* one\n* two"));
    card.setTags({QStringLiteral("draft")});
    cards.createOrUpdateKeloCard(card);
    ProjectRepository projects;
    CardDeletion::deleteKeloCard(card, cards, *registry.find<TrashRepository>(), projects);
}

void TestScreenshots::initTestCase()
{
    QVERIFY(m_dataDir.isValid());
    startServicesIn(m_dataDir.path());
    saveScreenshotCorpus(*ServiceRegistry::instance().find<KeloCardRepository>());
    trashScreenshotCard();
    makeProjects();
    QVERIFY(QDir().mkpath(screenshotDir));
    // A blinking caret would keep redrawing the window it is in.
    QGuiApplication::styleHints()->setCursorFlashTime(0);
}

void TestScreenshots::homeList_data()
{
    addEveryFormThemeAndLanguage(QStringLiteral("home"));
}

void TestScreenshots::homeList()
{
    QQmlApplicationEngine engine;
    QQuickWindow *window = showWindowOfRow(engine);
    QVERIFY(window);

    const QString name = QString::fromLatin1(QTest::currentDataTag());
    savePicture(*window, name);
    auto *list = window->findChild<QObject *>(QStringLiteral("homeCardList"));
    QVERIFY(list);
    QVERIFY(QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, middleOfCorpus),
                                      Q_ARG(int, listViewBeginning)));
    savePicture(*window, name + "-middle");
    // Back from a page, the list is where it was.
    auto *stack = window->findChild<QObject *>(QStringLiteral("pageStack"));
    QVERIFY(stack);
    Router::instance().toCardsOfTagScreen(QStringLiteral("math"));
    QTRY_VERIFY(Router::instance().depth() == 2 && !stack->property("busy").toBool());
    Router::instance().back();
    QTRY_VERIFY(!stack->property("busy").toBool());
    savePicture(*window, name + "-middle-after-page");
    QVERIFY(QMetaObject::invokeMethod(list, "positionViewAtEnd"));
    savePicture(*window, name + "-end");

    QObject *drawer = window->findChild<QObject *>(QStringLiteral("settingsDrawer"));
    QVERIFY(drawer);
    QVERIFY(QMetaObject::invokeMethod(drawer, "open"));
    savePicture(*window, name + "-drawer");
    QVERIFY(QMetaObject::invokeMethod(drawer, "close"));

    // A page of a route, over the home layout.
    Router::instance().toCardsOfTagScreen(QStringLiteral("math"));
    savePicture(*window, name + "-page");
    Router::instance().reset();

    // Texts translated by the caller, as the screens do.
    ShellServices::instance().showSimpleDialog(
        QCoreApplication::translate("Messages", "Delete Card?"), QStringLiteral("Zettelkasten"),
        [] {});
    savePicture(*window, name + "-dialog");
    ShellServices::instance().closeDialog();

    // An error message as showError shows it, long enough for the picture.
    ShellServices::instance().showInfo(
        QCoreApplication::translate("Messages", "Cloud backup failed"), 60000,
        ShellServices::errorColor());
    savePicture(*window, name + "-error");
}

void TestScreenshots::components_data()
{
    QTest::addColumn<QString>("os");
    QTest::addColumn<ThemeMode>("theme");

    QTest::newRow("components-desktop-light") << "linux" << ThemeMode::light;
    QTest::newRow("components-desktop-dark") << "linux" << ThemeMode::dark;
    QTest::newRow("components-phone-light") << "android" << ThemeMode::light;
    QTest::newRow("components-phone-dark") << "android" << ThemeMode::dark;
}

// The tile with every option, the title cards, the chips and the icons.
void TestScreenshots::components()
{
    QFETCH(QString, os);
    QFETCH(ThemeMode, theme);
    useSettings(os, theme, QStringLiteral("English"));
    auto &repository = *ServiceRegistry::instance().find<KeloCardRepository>();
    QVariantList cards;
    for (const QString &title : {QStringLiteral("Derivative"), QStringLiteral("Questions"),
                                 QStringLiteral("卡片笔记法"), QStringLiteral("Many parents")}) {
        cards.append(QVariant::fromValue(KeloCardValue(repository.retrieveKeloCardByTitle(title))));
    }

    QQmlApplicationEngine engine;
    prepareEngine(engine);
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/screens/ComponentGallery.qml")));
    std::unique_ptr<QObject> root(
        component.createWithInitialProperties({{QStringLiteral("cards"), cards}}));
    QVERIFY2(root, qPrintable(component.errorString()));
    auto *window = qobject_cast<QQuickWindow *>(root.get());
    QVERIFY(window);
    QVERIFY(showAtSize(*window, os == QLatin1String("android") ? phoneSize : desktopSize));
    savePicture(*window, QString::fromLatin1(QTest::currentDataTag()));
}

void TestScreenshots::editor_data()
{
    QTest::addColumn<QString>("os");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<ThemeMode>("theme");
    QTest::addColumn<QString>("language");

    QTest::newRow("editor-desktop-light-en")
        << "linux" << desktopSize << ThemeMode::light << "English";
    QTest::newRow("editor-desktop-dark-zh") << "linux" << desktopSize << ThemeMode::dark << "中文";
    QTest::newRow("editor-phone-light-zh") << "android" << phoneSize << ThemeMode::light << "中文";
    QTest::newRow("editor-phone-dark-en") << "android" << phoneSize << ThemeMode::dark << "English";
}

// The editor on a card with every kind of markup: the caret outside every
// span, inside a bold span, inside a formula; the reference suggestions below
// the caret's line and, with the caret near the formatting bar, above it; the
// question a save asks when another program changed the card.
void TestScreenshots::editor()
{
    QQmlApplicationEngine engine;
    QQuickWindow *window = showWindowOfRow(engine);
    QVERIFY(window);

    auto &repository = *ServiceRegistry::instance().find<KeloCardRepository>();
    const KeloCard card = repository.retrieveKeloCardByTitle(QStringLiteral("Editing sample"));
    Router::instance().toEditCardScreen(
        {{QStringLiteral("keloCard"), QVariant::fromValue(KeloCardValue(card))}});
    auto *stack = window->findChild<QObject *>(QStringLiteral("pageStack"));
    QTRY_VERIFY(!stack->property("busy").toBool());
    auto *page = stack->property("currentItem").value<QQuickItem *>();
    auto *editor =
        qobject_cast<EditedCardController *>(page->property("controller").value<QObject *>());
    QVERIFY(editor);
    QQuickItem *content = findItem(page, QStringLiteral("contentEditor"));
    QVERIFY(content);
    window->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(window));
    content->forceActiveFocus();

    const QString text = editor->contentText();
    const auto caretAt = [&](qsizetype offset) {
        editor->contentController().setSelection(TextSelection::collapsed(offset));
    };
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    caretAt(text.indexOf(QStringLiteral("Plain")));
    savePicture(*window, name + "-caret-outside");
    caretAt(text.indexOf(QStringLiteral("bold words")) + 2);
    savePicture(*window, name + "-caret-in-bold");
    caretAt(text.indexOf(QStringLiteral("\\frac")) + 2);
    savePicture(*window, name + "-caret-in-formula");
    caretAt(text.indexOf(QStringLiteral("[[Deriv")) + 4);
    editor->popReferenceSuggestionsIfPossible();
    savePicture(*window, name + "-suggestions-below");
    // The next suggestion highlighted by the keyboard (the last stays). A
    // test running beside this one may have taken the keyboard, and with it
    // the suggestions, while the picture was saved.
    window->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(window));
    editor->popReferenceSuggestionsIfPossible();
    QTest::keyClick(window, Qt::Key_Down);
    QCOMPARE(editor->highlightedReferenceSuggestion(),
             std::min<qsizetype>(1, editor->referenceSuggestions().size() - 1));
    savePicture(*window, name + "-suggestion-by-keys");
    editor->closeReferenceSuggestionsOverlayEntry();

    // A reference typed on the last line of a long text, scrolled down to
    // just above the bar.
    const QString longer = text + QStringLiteral("\n").repeated(40) + QStringLiteral("[[Q]]");
    editor->contentController().setValue(longer, TextSelection::collapsed(longer.size() - 2));
    editor->popReferenceSuggestionsIfPossible();
    savePicture(*window, name + "-suggestions-above");
    QVERIFY(
        findItem(page, QStringLiteral("referenceSuggestions"))->property("opensAbove").toBool());
    editor->closeReferenceSuggestionsOverlayEntry();

    // Another program touched the card meanwhile: the save asks what to do.
    MyDatabase otherProgram(MyDatabase::instance().path());
    otherProgram.updateKeloCardRowUpdatedAt(card.id(), card.updatedAt()->addSecs(60));
    QVERIFY(!editor->saveToDatabase());
    QVERIFY(editor->saveConflict());
    savePicture(*window, name + "-save-conflict");
    editor->backToEditing();
    Router::instance().reset();
}

void TestScreenshots::cardView_data()
{
    addEveryFormThemeAndLanguage(QStringLiteral("card-view"));
}

// The card view of a card with parents, children, back references (one of
// them also a parent, offered by "Show duplicates") and tags; then with its
// duplicates shown and its menu open; and a card with formulas and Chinese.
void TestScreenshots::cardView()
{
    QQmlApplicationEngine engine;
    QQuickWindow *window = showWindowOfRow(engine);
    QVERIFY(window);
    auto *stack = window->findChild<QObject *>(QStringLiteral("pageStack"));
    const auto page = [stack] { return stack->property("currentItem").value<QQuickItem *>(); };
    const QString name = QString::fromLatin1(QTest::currentDataTag());

    Router::instance().toCardViewScreenByTitle(QStringLiteral("Atomic notes"));
    QTRY_VERIFY(!stack->property("busy").toBool());
    QCOMPARE(page()->objectName(), QStringLiteral("cardViewScreen"));
    savePicture(*window, name);

    auto *view = page()->property("controller").value<QObject *>();
    QVERIFY(QMetaObject::invokeMethod(view, "showAllDuplicates"));
    QVERIFY(QMetaObject::invokeMethod(page()->property("menu").value<QObject *>(), "open"));
    savePicture(*window, name + "-menu");
    Router::instance().reset();

    Router::instance().toCardViewScreenByTitle(QStringLiteral("中英混排 Mixed"));
    QTRY_VERIFY(!stack->property("busy").toBool());
    savePicture(*window, name + "-formulas");
    Router::instance().reset();
}

void TestScreenshots::savePicture(QQuickWindow &window, const QString &name, int longestWaitMs)
{
    const QImage picture = settledPicture(window, longestWaitMs);
    QCOMPARE(picture.size() / picture.devicePixelRatio(), window.size());
    QVERIFY(hasContent(picture));
    if (QQuickWindow::sceneGraphBackend() == QLatin1String("software")) {
        const QStringList shown = itemsShownThroughLayerEffects(window.contentItem());
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join(QLatin1String(", "))));
    }
    QVERIFY(picture.save(QDir(screenshotDir).filePath(name + ".png")));
}

void TestScreenshots::lists_data()
{
    addEveryFormThemeAndLanguage(QStringLiteral("lists"));
}

// The Surfing tab as title chips and as full cards with its sort menu, the
// tags tab with its rename dialog, a card's children, a tag's cards and the
// trash with a deleted card.
void TestScreenshots::lists()
{
    QQmlApplicationEngine engine;
    QQuickWindow *window = showWindowOfRow(engine);
    QVERIFY(window);
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    auto *layout = window->findChild<QObject *>(QStringLiteral("homeLayout"));
    QVERIFY(layout);

    layout->setProperty("currentIndex", 1);
    auto *surfing = window->findChild<QObject *>(QStringLiteral("cardWaterfallScreen"));
    QObject *lists = surfing->property("controller").value<QObject *>();
    lists->setProperty("detailMode", false);
    savePicture(*window, name + "-surfing-titles");
    lists->setProperty("detailMode", true);
    lists->setProperty("sortMode", int(CardSortMode::contentLength));
    savePicture(*window, name + "-surfing-cards");
    auto *menu = window->findChild<QObject *>(QStringLiteral("sortMenu"));
    QVERIFY(QMetaObject::invokeMethod(menu, "open"));
    savePicture(*window, name + "-surfing-menu");
    QVERIFY(QMetaObject::invokeMethod(menu, "close"));
    lists->setProperty("sortMode", int(CardSortMode::random));
    lists->setProperty("detailMode", false);

    layout->setProperty("currentIndex", 2);
    savePicture(*window, name + "-tags");
    auto *tags = window->findChild<QObject *>(QStringLiteral("tagsScreen"));
    QVERIFY(QMetaObject::invokeMethod(tags, "openRename", Q_ARG(QVariant, QStringLiteral("math"))));
    savePicture(*window, name + "-tags-rename");
    QVERIFY(QMetaObject::invokeMethod(tags->property("renameDialog").value<QObject *>(), "close"));
    layout->setProperty("currentIndex", 0);

    auto &repository = *ServiceRegistry::instance().find<KeloCardRepository>();
    Router::instance().toCardChildrenScreen(
        repository.retrieveKeloCardByTitle(QStringLiteral("Meeting notes")));
    savePicture(*window, name + "-children");
    Router::instance().reset();
    Router::instance().toCardsOfTagScreen(QStringLiteral("math"));
    savePicture(*window, name + "-tag");
    Router::instance().reset();
    Router::instance().toTrashScreen();
    savePicture(*window, name + "-trash");
    Router::instance().reset();
}

// Projects of the corpus's cards: a pinned one, one with a Chinese name, and
// "Book" arranged in folders (one with a description, one empty).
void TestScreenshots::makeProjects()
{
    auto &cards = *ServiceRegistry::instance().find<KeloCardRepository>();
    auto &projects = *ServiceRegistry::instance().find<ProjectRepository>();
    const auto make = [&](const QString &name, const QList<QList<const char *>> &folders,
                          const QStringList &descriptions = {}) {
        QList<FolderOfCards> folderList;
        for (qsizetype folder = 0; folder < folders.size(); ++folder) {
            FolderOfCards folderOfCards{descriptions.value(folder * 2),
                                        descriptions.value(folder * 2 + 1), {}};
            for (const char *title : folders.at(folder)) {
                folderOfCards.cardIds
                    << cards.retrieveKeloCardByTitle(QString::fromUtf8(title)).id();
            }
            folderList << folderOfCards;
        }
        return saveProjectWithFolders(projects, name, folderList);
    };
    make(QStringLiteral("卡片盒"), {{"Zettelkasten", "Atomic notes"}});
    const QString reading =
        make(QStringLiteral("Reading"), {{"Reading list", "How to Take Smart Notes"}});
    m_bookId = make(QStringLiteral("Book"),
                    {{"Zettelkasten", "Atomic notes", "How to Take Smart Notes"},
                     {"Derivative", "Sum", "Quadratic formula", "Euler's identity"},
                     {}},
                    {QStringLiteral("Method"), QStringLiteral("How the notes are kept and linked"),
                     QStringLiteral("Math"), QString(), QStringLiteral("Later"), QString()});
    Pins::pinProject(reading, ConfigService::instance());
}

void TestScreenshots::searchAndProjects_data()
{
    homeList_data();
}

void TestScreenshots::searchPicture(QQuickWindow &window, const QString &query, const QString &name)
{
    QQuickItem *bar = findItem(window.contentItem(), QStringLiteral("searchBar"));
    auto *controller = bar->property("controller").value<SearchBarController *>();
    QVERIFY(controller);
    if (!query.isEmpty()) {
        QSignalSpy hits(controller, &SearchBarController::hitsReplaced);
        controller->setQuery(query);
        QVERIFY(hits.wait(5000));
    }
    savePicture(window, name);
}

// The search bar's panel (history, one word, several words, a tag), the
// projects tab with its dialogs, and a project's folders with theirs.
void TestScreenshots::searchAndProjects()
{
    for (const char *entry : {"卡片", "math", "notes"}) {
        SearchHistory().add(QString::fromUtf8(entry));
    }
    QQmlApplicationEngine engine;
    QQuickWindow *window = showWindowOfRow(engine);
    QVERIFY(window);
    const QString name = QString::fromLatin1(QTest::currentDataTag()).replace("home-", "");

    QQuickItem *bar = findItem(window->contentItem(), QStringLiteral("searchBar"));
    QVERIFY(QMetaObject::invokeMethod(bar, "open"));
    searchPicture(*window, {}, "search-" + name + "-history");
    searchPicture(*window, QStringLiteral("note"), "search-" + name + "-one-word");
    searchPicture(*window, QStringLiteral("notes linked"), "search-" + name + "-words");
    searchPicture(*window, QStringLiteral("calc"), "search-" + name + "-tag");
    QVERIFY(QMetaObject::invokeMethod(bar, "close"));

    QObject *layout = window->findChild<QObject *>(QStringLiteral("homeLayout"));
    QVERIFY(QMetaObject::invokeMethod(layout, "selectTab", Q_ARG(QVariant, 3)));
    savePicture(*window, "projects-" + name);
    auto *newProject = window->findChild<QObject *>(QStringLiteral("newProjectDialog"));
    QVERIFY(QMetaObject::invokeMethod(newProject, "open"));
    savePicture(*window, "projects-" + name + "-new");
    QVERIFY(QMetaObject::invokeMethod(newProject, "close"));
    auto *rename = window->findChild<QObject *>(QStringLiteral("renameProjectDialog"));
    QVERIFY(rename && rename->setProperty("text", QStringLiteral("Book")));
    QVERIFY(QMetaObject::invokeMethod(rename, "open"));
    savePicture(*window, "projects-" + name + "-rename");
    QVERIFY(QMetaObject::invokeMethod(rename, "close"));
    dialogPicture(*window, "Remove from project", QStringLiteral("Book"),
                  "projects-" + name + "-delete");

    QQmlComponent addToProject(&engine);
    addToProject.setData("import Vintrel\nAddToProjectDialog {}", QUrl());
    std::unique_ptr<QObject> dialog(addToProject.create(qmlContext(window->contentItem())));
    QVERIFY2(dialog, qPrintable(addToProject.errorString()));
    dialog->setProperty("parent", QVariant::fromValue(window->contentItem()));
    auto &cards = *ServiceRegistry::instance().find<KeloCardRepository>();
    const QString zettelkasten = cards.retrieveKeloCardByTitle(QStringLiteral("Zettelkasten")).id();
    QVERIFY(QMetaObject::invokeMethod(dialog.get(), "openFor",
                                      Q_ARG(QVariant, QStringList{zettelkasten})));
    savePicture(*window, "projects-" + name + "-add-to-project");
    dialog.reset();

    Router::instance().toCardsOfProjectScreen(m_bookId);
    auto *stack = window->findChild<QObject *>(QStringLiteral("pageStack"));
    QTRY_VERIFY(!stack->property("busy").toBool());
    auto *page = stack->property("currentItem").value<QQuickItem *>();
    savePicture(*window, "project-" + name);
    auto *addFolder = page->findChild<QObject *>(QStringLiteral("addFolderDialog"));
    QVERIFY(QMetaObject::invokeMethod(addFolder, "open"));
    savePicture(*window, "project-" + name + "-add-folder");
    QVERIFY(QMetaObject::invokeMethod(addFolder, "close"));
    auto *project =
        qobject_cast<CardsOfProjectController *>(page->property("controller").value<QObject *>());
    QVERIFY(project);
    const QString firstFolder = project->rows()->at(0)->folderId;
    project->startEditFolder(firstFolder);
    auto *editFolder = page->findChild<QObject *>(QStringLiteral("editFolderDialog"));
    QVERIFY(editFolder && editFolder->setProperty("name", project->property("editTitle")));
    QVERIFY(QMetaObject::invokeMethod(editFolder, "open"));
    savePicture(*window, "project-" + name + "-edit-folder");
    QVERIFY(QMetaObject::invokeMethod(editFolder, "close"));
    // An empty folder asks before it goes; a full one says it is not empty.
    const FolderRow *emptyFolder = project->rows()->at(project->rows()->count() - 2);
    QVERIFY(emptyFolder && emptyFolder->cardCount == 0);
    project->requestRemoveFolder(emptyFolder->folderId);
    savePicture(*window, "project-" + name + "-remove-folder");
    ShellServices::instance().closeDialog();
    project->prepareMove(firstFolder);
    QVERIFY(QMetaObject::invokeMethod(
        page->findChild<QObject *>(QStringLiteral("moveToFolderDialog")), "open"));
    savePicture(*window, "project-" + name + "-move");
    Router::instance().reset();
}

void TestScreenshots::emptyHome_data()
{
    addEveryFormThemeAndLanguage(QStringLiteral("empty-home"));
}

// The home list as an empty database leaves it: the hint on how to begin.
void TestScreenshots::emptyHome()
{
    QQmlApplicationEngine engine;
    QQuickWindow *window = showWindowOfRow(engine);
    QVERIFY(window);
    auto *list = window->findChild<QObject *>(QStringLiteral("homeCardList"));
    QVERIFY(list);
    list->setProperty("model", QVariant());
    auto *hint = window->findChild<QQuickItem *>(QStringLiteral("emptyHomeHint"));
    QVERIFY(hint);
    QTRY_VERIFY(hint->isVisible());
    savePicture(*window, QString::fromLatin1(QTest::currentDataTag()));
}

void TestScreenshots::settingsPanel_data()
{
    addEveryFormThemeAndLanguage(QStringLiteral("settings"));
}

// The settings drawer (with the contact rows in Chinese), scrolled to its end,
// with the theme drop-down open; the user agreement and privacy policy page.
void TestScreenshots::settingsPanel()
{
    QQmlApplicationEngine engine;
    QQuickWindow *window = showWindowOfRow(engine);
    QVERIFY(window);
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    QObject *drawer = window->findChild<QObject *>(QStringLiteral("settingsDrawer"));
    QVERIFY(drawer);
    QVERIFY(QMetaObject::invokeMethod(drawer, "open"));
    savePicture(*window, name);

    QQuickItem *rows = findItem(window->contentItem(), QStringLiteral("settingsRows"));
    QVERIFY(rows);
    rows->setProperty("contentY",
                      std::max(0.0, rows->property("contentHeight").toReal() - rows->height()));
    savePicture(*window, name + "-end");
    rows->setProperty("contentY", 0);

    QQuickItem *themeBox = findItem(window->contentItem(), QStringLiteral("themeRowBox"));
    QVERIFY(themeBox);
    QVERIFY(QMetaObject::invokeMethod(themeBox->property("popup").value<QObject *>(), "open"));
    savePicture(*window, name + "-theme-menu");
    QVERIFY(QMetaObject::invokeMethod(themeBox->property("popup").value<QObject *>(), "close"));
    QVERIFY(QMetaObject::invokeMethod(drawer, "close"));

    Router::instance().toPrivacyWithUserAgreementScreen();
    savePicture(*window, name + "-legal");
    Router::instance().reset();
}

void TestScreenshots::backupAndCloud_data()
{
    homeList_data();
}

// The drawer's backup rows with the cloud backup failed, the busy dialogs of
// the exports and the import, the messages of an import refused and of one
// done, and the cloud backup screen.
void TestScreenshots::backupAndCloud()
{
    QQmlApplicationEngine engine;
    QQuickWindow *window = showWindowOfRow(engine);
    QVERIFY(window);
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    SyncService::instance().setSyncStatus(SyncStatus::unconnected);
    QObject *drawer = window->findChild<QObject *>(QStringLiteral("settingsDrawer"));
    QVERIFY(QMetaObject::invokeMethod(drawer, "open"));
    QTRY_COMPARE(drawer->property("position").toReal(), 1.0);
    savePicture(*window, name + "-drawer-backup");

    busyPicture(*window, "exportBackupBusy", name + "-backup-exporting");
    busyPicture(*window, "importBackupBusy", name + "-backup-restoring");
    busyPicture(*window, "exportMarkdownBusy", name + "-markdown-exporting");

    const QString notes = m_dataDir.filePath(QStringLiteral("notes.txt"));
    QFile text(notes);
    QVERIFY(text.open(QIODevice::WriteOnly) && text.write("not a backup") > 0);
    text.close();
    FakeFilePicker picker;
    picker.answer = notes;
    FilePicker::install(&picker);
    QObject *importer = window->findChild<QObject *>(QStringLiteral("backupImportController"));
    QSignalSpy finished(importer, SIGNAL(finished(QString, bool)));
    QVERIFY(qobject_cast<BackupImportController *>(importer));
    qobject_cast<BackupImportController *>(importer)->importFile(notes);
    QVERIFY(finished.size() == 1 || finished.wait(20000));
    FilePicker::install(nullptr);
    // The message as the import shows it, long enough for the picture.
    ShellServices::instance().showInfo(finished.constFirst().at(0).toString(), 60000,
                                       ShellServices::errorColor());
    savePicture(*window, name + "-backup-refused");
    ShellServices::instance().showInfo(QStringLiteral(" "), 1);

    const QString backup = m_dataDir.filePath(QStringLiteral("backup.db"));
    QFile::remove(backup);
    DatabaseService::copyDatabaseTo(backup);
    qobject_cast<BackupImportController *>(importer)->importFile(backup);
    QVERIFY(finished.size() == 2 || finished.wait(20000));
    QVERIFY(!finished.constLast().at(1).toBool()); // not failed
    ShellServices::instance().showInfo(finished.constLast().at(0).toString(), 60000);
    savePicture(*window, name + "-backup-imported");
    ShellServices::instance().showInfo(QStringLiteral(" "), 1);

    QVERIFY(QMetaObject::invokeMethod(drawer, "close"));
    Router::instance().toCloudSyncScreen();
    cloudPictures(*window, name);
    Router::instance().reset();
}

// The application's confirmation dialog with that title and text, then closed.
void TestScreenshots::dialogPicture(QQuickWindow &window, const char *title, const QString &text,
                                    const QString &name)
{
    ShellServices::instance().showSimpleDialog(Messages::translate(title), text, [] {});
    savePicture(window, name);
    ShellServices::instance().closeDialog();
}

// The busy dialog of that name shown, when the window has one.
void TestScreenshots::busyPicture(QQuickWindow &window, const char *dialog, const QString &name)
{
    QObject *busy = window.findChild<QObject *>(QString::fromLatin1(dialog));
    if (!busy) {
        return;
    }
    QVERIFY(busy->setProperty("busy", true));
    // The spinner turns for ever; the dialog has opened well within the time.
    savePicture(window, name, 2500);
    QVERIFY(busy->setProperty("busy", false));
}

void TestScreenshots::cloudPictures(QQuickWindow &window, const QString &name)
{
    QObject *screen = nullptr;
    QTRY_VERIFY((screen = window.findChild<QObject *>(QStringLiteral("cloudSyncScreen"))));
    auto *controller = qobject_cast<CloudSyncController *>(
        screen->property("controller").value<QObject *>());
    QVERIFY(controller);
    SyncService &sync = SyncService::instance();
    controller->setEnabled(true);
    controller->setHost(QStringLiteral("https://dav.example.org/dav"));
    // An empty form pressed: the fields show their errors.
    controller->saveAndConnect();
    savePicture(window, name + "-cloud-unset");
    controller->setAccount(QStringLiteral("reader@example.org"));
    controller->setPassword(QStringLiteral("app password"));
    const std::pair<SyncStatus, const char *> states[] = {
        {SyncStatus::connected, "connected"},
        {SyncStatus::syncing, "syncing"},
        {SyncStatus::unconnected, "failed"}};
    for (const auto &[status, state] : states) {
        sync.setSyncStatus(status);
        savePicture(window, name + "-cloud-" + QLatin1String(state));
    }
    WebdavEntry newer{QStringLiteral("vintrel_991231235959.db"), {}, {}};
    WebdavEntry restoreCopy{QStringLiteral("vintrel_240102080000_restore.db"), {},
                            QDateTime(QDate(2024, 1, 2), QTime(8, 0))};
    WebdavEntry older{QStringLiteral("vintrel_240101090503.db"), {},
                      QDateTime(QDate(2024, 1, 1), QTime(9, 5, 3))};
    controller->backups()->setFiles({newer, restoreCopy, older}, [&](const WebdavEntry &entry) {
        return entry.name == newer.name;
    });
    emit controller->backupsListed();
    savePicture(window, name + "-cloud-restore-list");
    busyPicture(window, "restoringBusy", name + "-cloud-restoring");
    sync.setSyncEnable(false);
}

void TestScreenshots::markdownImport_data()
{
    homeList_data();
}

// The drawer's import row while a folder of 300 notes is imported, then the
// message it ends with. It runs last: the imported cards change the home list.
void TestScreenshots::markdownImport()
{
    QQmlApplicationEngine engine;
    QQuickWindow *window = showWindowOfRow(engine);
    QVERIFY(window);
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    const QString folder = m_dataDir.filePath(QStringLiteral("Notes of ") + name);
    QVERIFY(QDir().mkpath(folder));
    for (int i = 0; i < 300; ++i) {
        QFile note(folder + QStringLiteral("/%1 note %2.md").arg(name).arg(i));
        QVERIFY(note.open(QIODevice::WriteOnly));
        note.write(i == 0 ? QByteArray("\xff") : QByteArray("A note with **bold** text\n"));
    }
    FakeFolderPicker picker;
    picker.answer = folder;
    FolderPicker::install(&picker);
    QObject *drawer = window->findChild<QObject *>(QStringLiteral("settingsDrawer"));
    QVERIFY(QMetaObject::invokeMethod(drawer, "open"));
    QTRY_COMPARE(drawer->property("position").toReal(), 1.0);
    QObject *controller = window->findChild<QObject *>(QStringLiteral("markdownImportController"));
    QSignalSpy finished(controller, SIGNAL(finished(QString, bool)));

    QVERIFY(QMetaObject::invokeMethod(controller, "chooseFolder"));
    QTRY_VERIFY(controller->property("progress").toDouble() > 0.2 || !finished.isEmpty());
    QImage running = window->grabWindow();
    QVERIFY(running.save(QDir(screenshotDir).filePath(name + "-drawer-importing.png")));
    QVERIFY(finished.size() == 1 || finished.wait(60000));
    FolderPicker::install(nullptr);
    // The message as the import shows it, long enough for the picture.
    ShellServices::instance().showInfo(finished.constFirst().at(0).toString(), 60000);
    savePicture(*window, name + "-drawer-imported");
}

VINTREL_QUICK_TEST_MAIN(TestScreenshots)
#include "test_screenshots.moc"
