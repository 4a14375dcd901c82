#pragma once

#include "engine_setup.h"

#include <QDir>
#include <QImage>
#include <QQmlEngine>
#include <QQuickView>
#include <QString>
#include <QTest>
#include <memory>

// Helpers of the tests that show card text in a QML view of their own.

// Every element of the markup, for looking at.
inline const QString markupSample = QStringLiteral(
    "**Bold**, *italic* and ***bold italic*** text.\n"
    "* A list item referring to [[Formulas in cards]]\n"
    "  * An indented item with $$E=mc^2$$ and $$\\frac{a}{b}$$ inline, on the baseline\n"
    "$$\\int_0^\\infty e^{-x^2}\\,dx = \\frac{\\sqrt{\\pi}}{2}$$\n"
    "中文内容：**粗体**、*斜体*和引用[[卡片标题]]，公式$$\\alpha+\\beta$$。\n"
    "A broken formula $$\\frac{a$$ shows its source.\n"
    "$$f(x) = a_0 + a_1 x + a_2 x^2 + a_3 x^3 + a_4 x^4 + a_5 x^5 + a_6 x^6 + a_7 x^7 + a_8 x^8$$\n"
    "A long line that wraps at narrow widths, with $$\\sum_{i=1}^n i = \\frac{n(n+1)}{2}$$ "
    "and more text after it, and x$$^2$$ at the end.");

// Once per test program: the style, the renderer and the data folder the
// theme reads its settings from.
inline void prepareTextViews(const QString &dataDirectory)
{
    qputenv("VINTREL_DATA_DIR", dataDirectory.toUtf8());
    chooseStyleAndRenderer();
}

// A view whose engine knows card text and the module Vintrel, sized to its
// root item.
inline std::unique_ptr<QQuickView> makeTextView()
{
    auto view = std::make_unique<QQuickView>();
    prepareEngine(*view->engine());
    view->setResizeMode(QQuickView::SizeViewToRootObject);
    return view;
}

// The rows of the screenshot tests: desktop and phone widths, light and dark.
inline void addScreenshotRows()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("dark");

    QTest::newRow("desktop-light") << 1280 << false;
    QTest::newRow("desktop-dark") << 1280 << true;
    QTest::newRow("phone-light") << 400 << false;
    QTest::newRow("phone-dark") << 400 << true;
}

// Saves the view's picture as <folder>/<prefix>-<name>.png.
inline void saveViewScreenshot(QQuickView &view, const QString &folder, const QString &prefix,
                               const QString &name)
{
    const QImage picture = view.grabWindow();
    QVERIFY(!picture.isNull());
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(picture.save(QStringLiteral("%1/%2-%3.png").arg(folder, prefix, name)));
}
