/*
 * Starts the application twice in one process over the same data and compares what the tiles show.
 * The first run waits until no tile text holds a placeholder, then drops the engine in place of
 * quitting. The second run is read as soon as its window is shown, without waiting, so a formula
 * that had to be typeset again would be seen as a placeholder.
 */
#include "app/service_registry.h"
#include "cards/kelo_card_repository.h"
#include "engine_setup.h"
#include "quick_test_support.h"
#include "ui/text/card_text_document.h"
#include "ui/text/formula_image_provider.h"
#include "ui/text/formula_renderer.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

// Formulas typeset in one run are drawn at once in the next: the tiles of the
// first frame hold the typeset images, and nothing is typeset again.
class TestFormulaRestart : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void restartDrawsTheFormulasAtOnce();

private:
    QQuickWindow *start();
    // The reading texts of the tiles the list has made.
    QList<CardTextDocument *> tileTexts() const;
    static bool isPending(const CardTextDocument *text);

    QTemporaryDir m_dataDir;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow *m_window = nullptr;
};

void TestFormulaRestart::initTestCase()
{
    QVERIFY(m_dataDir.isValid());
    startServicesIn(m_dataDir.path());
    auto &cards = *ServiceRegistry::instance().find<KeloCardRepository>();
    // Far more cards than fit the window, so tiles exist for only part of the list.
    for (int number = 1; number <= 1000; ++number) {
        KeloCard card;
        card.setTitle(QStringLiteral("Card %1").arg(number));
        // arg() fills in every %1, so card 7 holds x_{7}^2 + \frac{7}{2} and a sum up to 7. No two
        // cards share a formula, and each has one inside a line and one on a line of its own.
        card.setContent(QStringLiteral("inline $$x_{%1}^2 + \\frac{%1}{2}$$ and\n"
                                       "$$\\sum_{k=1}^{%1} k^2$$\nend")
                            .arg(number));
        cards.createOrUpdateKeloCard(card);
    }
}

QQuickWindow *TestFormulaRestart::start()
{
    // The assignment makes the new engine before it deletes an old one; the test resets m_engine
    // beforehand so that the two runs do not overlap.
    m_engine = std::make_unique<QQmlApplicationEngine>();
    m_window = showMainWindow(*m_engine, QSize(1280, 800));
    return m_window;
}

QList<CardTextDocument *> TestFormulaRestart::tileTexts() const
{
    auto *list = m_window->findChild<QQuickItem *>(QStringLiteral("homeCardList"));
    QList<CardTextDocument *> texts;
    // A list that is not there yet counts as empty, which lets the caller poll from the start.
    const int count = list ? list->property("count").toInt() : 0;
    for (int index = 0; index < count; ++index) {
        QQuickItem *tile = nullptr;
        QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, tile),
                                  Q_ARG(int, index));
        // The view gives null for rows it has made no tile for, and these are skipped.
        if (tile) {
            texts += tile->findChildren<CardTextDocument *>();
        }
    }
    return texts;
}

bool TestFormulaRestart::isPending(const CardTextDocument *text)
{
    return text->html().contains(QStringLiteral("placeholder_"));
}

void TestFormulaRestart::restartDrawsTheFormulasAtOnce()
{
    QVERIFY(start());
    // Has to come before the wait below: none_of() is true for an empty list, so typeset() would
    // succeed before the first tile exists.
    QTRY_VERIFY(!tileTexts().isEmpty());
    const auto typeset = [this] {
        // Fetched anew at each poll, since the view may make or drop tiles meanwhile.
        const QList<CardTextDocument *> texts = tileTexts();
        return std::none_of(texts.cbegin(), texts.cend(), isPending);
    };
    QTRY_VERIFY_WITH_TIMEOUT(typeset(), 60000);
    m_engine.reset(); // quit

    QVERIFY(start());
    // No QTRY here: waiting would give a formula time to be typeset and hide the failure.
    const QList<CardTextDocument *> texts = tileTexts();
    // Keeps the loop from passing on a list with few or no tiles.
    QVERIFY(texts.size() >= 5);
    for (const CardTextDocument *text : texts) {
        QVERIFY2(!isPending(text), qPrintable(text->html()));
        QVERIFY(text->html().contains(QStringLiteral("image://formula/")));
    }
    FormulaRenderer *renderer = FormulaImageProvider::rendererOf(m_engine.get());
    QVERIFY(renderer);
    // A thread below the renderer is the sign that it has set to work. The renderer belongs to the
    // second engine, so the work of the first run does not count.
    QVERIFY2(!renderer->findChild<QThread *>(), "a formula was typeset again");
}

VINTREL_QUICK_TEST_MAIN(TestFormulaRestart)
#include "test_formula_restart.moc"
