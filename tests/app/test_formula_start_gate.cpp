/*
 * Opens a FormulaStartGate in both possible orders and watches whether the renderer begins work.
 * Each row asks the renderer for a formula, ties the gate to a window, performs one of the two
 * steps and expects no typesetting, then performs the other and expects it to begin. The complete
 * list reaches the gate through the home controller in GlobalState.
 */
#include "../cards/card_fixture.h"
#include "app/formula_start_gate.h"
#include "ui/home/global_state.h"
#include "ui/home/home_controller.h"
#include "ui/text/formula_renderer.h"

#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

// Start-up typesets no formula before the window has shown a frame and the
// list of all cards is complete, whichever comes last.
class TestFormulaStartGate : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void opensWithTheLastOfFrameAndList_data();
    void opensWithTheLastOfFrameAndList();

private:
    // Typesetting is recognised by a QThread among the renderer's child objects.
    bool typesetting() const { return m_renderer->findChild<QThread *>() != nullptr; }
    void showFrame();
    void completeList();

    std::unique_ptr<FormulaRenderer> m_renderer;
    std::unique_ptr<QQuickWindow> m_window;
    std::unique_ptr<CardFixture> m_cards;
    std::unique_ptr<HomeController> m_home;
};

void TestFormulaStartGate::cleanup()
{
    // GlobalState outlives the test, so it lets go of the controller before that is deleted; the
    // controller in turn goes before the cards it points to.
    GlobalState::instance().setHomeController(nullptr);
    m_home.reset();
    m_cards.reset();
    m_window.reset();
    m_renderer.reset();
}

void TestFormulaStartGate::showFrame()
{
    // The spy exists before the window is shown, so the first frame cannot slip past it.
    QSignalSpy swapped(m_window.get(), &QQuickWindow::frameSwapped);
    m_window->show();
    QVERIFY(swapped.wait(5000));
}

void TestFormulaStartGate::completeList()
{
    m_cards = std::make_unique<CardFixture>();
    m_cards->save(QStringLiteral("A card"));
    m_home = std::make_unique<HomeController>(&m_cards->cards);
    QVERIFY(m_home->isComplete());
    GlobalState::instance().setHomeController(m_home.get());
}

void TestFormulaStartGate::opensWithTheLastOfFrameAndList_data()
{
    QTest::addColumn<bool>("frameFirst");
    QTest::newRow("frame, then list") << true;
    QTest::newRow("list, then frame") << false;
}

void TestFormulaStartGate::opensWithTheLastOfFrameAndList()
{
    QFETCH(bool, frameFirst);
    m_renderer = std::make_unique<FormulaRenderer>();
    FormulaStartGate gate(m_renderer.get());
    QVERIFY(!m_renderer->lookup(FormulaRequest{.source = QStringLiteral("x^2")}));
    m_window = std::make_unique<QQuickWindow>();
    m_window->resize(100, 100);
    gate.openAfterFirstFrameOf(m_window.get());

    frameFirst ? showFrame() : completeList();
    // A renderer that started too early gets 50 ms of event loop to show it.
    QTest::qWait(50);
    QVERIFY(!typesetting());
    frameFirst ? completeList() : showFrame();
    QTRY_VERIFY(typesetting());
}

QTEST_MAIN(TestFormulaStartGate)
#include "test_formula_start_gate.moc"
