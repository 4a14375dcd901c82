#pragma once

#include "reading_html.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickTextDocument>
#include <QSet>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

class FormulaRenderer;

// The model behind CardText: the rich text of a card's content for a
// read-only TextEdit, rebuilt when the content or style changes and when
// formulas it keeps room for finish typesetting; the raw markup of a
// selection for copying; and the height of the first lines for a text cut
// after a number of lines.
class CardTextDocument : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString content READ content WRITE setContent NOTIFY contentChanged)
    Q_PROPERTY(QString heading READ heading WRITE setHeading NOTIFY headingChanged)
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY fontChanged)
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor NOTIFY textColorChanged)
    Q_PROPERTY(QColor accentColor READ accentColor WRITE setAccentColor NOTIFY accentColorChanged)
    Q_PROPERTY(qreal lineHeight READ lineHeight WRITE setLineHeight NOTIFY lineHeightChanged)
    Q_PROPERTY(qreal devicePixelRatio READ devicePixelRatio WRITE setDevicePixelRatio NOTIFY
                   devicePixelRatioChanged)
    Q_PROPERTY(int maximumLineCount READ maximumLineCount WRITE setMaximumLineCount NOTIFY
                   maximumLineCountChanged)
    Q_PROPERTY(qreal availableWidth READ availableWidth WRITE setAvailableWidth NOTIFY
                   availableWidthChanged)
    Q_PROPERTY(QQuickTextDocument *textDocument READ textDocument WRITE setTextDocument NOTIFY
                   textDocumentChanged)
    Q_PROPERTY(QString html READ html NOTIFY htmlChanged)
    Q_PROPERTY(qreal visibleHeight READ visibleHeight NOTIFY visibleHeightChanged)
    Q_PROPERTY(bool truncated READ truncated NOTIFY visibleHeightChanged)

public:
    explicit CardTextDocument(QObject *parent = nullptr);
    ~CardTextDocument() override;

    QString content() const { return m_content; }
    void setContent(const QString &content);
    // A card title shown above the content (see ReadingHeading); none when empty.
    QString heading() const { return m_heading; }
    void setHeading(const QString &heading);
    QFont font() const { return m_font; }
    void setFont(const QFont &font);
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor &color);
    QColor accentColor() const { return m_accentColor; }
    void setAccentColor(const QColor &color);
    qreal lineHeight() const { return m_lineHeight; }
    void setLineHeight(qreal lineHeight);
    qreal devicePixelRatio() const { return m_devicePixelRatio; }
    void setDevicePixelRatio(qreal ratio);
    // 0 shows every line.
    int maximumLineCount() const { return m_maximumLineCount; }
    void setMaximumLineCount(int count);
    // The width of the text column: a display formula is centred in it when
    // it fits, else it sticks out at its natural size; 0: no limit.
    qreal availableWidth() const { return m_availableWidth; }
    void setAvailableWidth(qreal width);
    // The document of the TextEdit showing `html`, measured for visibleHeight.
    QQuickTextDocument *textDocument() const { return m_textDocument; }
    void setTextDocument(QQuickTextDocument *document);

    QString html() const { return m_reading.html(); }
    // The height of the first maximumLineCount lines, or of the whole text.
    qreal visibleHeight() const { return m_visibleHeight; }
    // Whether the text has more lines than it shows.
    bool truncated() const { return m_truncated; }

    // Formulas come from this renderer; in QML, from the engine's "formula"
    // image provider when none is set.
    void setFormulaRenderer(FormulaRenderer *renderer);

    // The raw markup of the document range between two positions.
    Q_INVOKABLE QString rawText(int from, int to) const;
    // Puts rawText(from, to) on the clipboard unless it is empty.
    Q_INVOKABLE void copy(int from, int to) const;
    // The card title a "ref:" link of the text points to.
    Q_INVOKABLE static QString referenceTitle(const QString &link);

    void classBegin() override;
    void componentComplete() override;

signals:
    void contentChanged();
    void headingChanged();
    void fontChanged();
    void textColorChanged();
    void accentColorChanged();
    void lineHeightChanged();
    void devicePixelRatioChanged();
    void maximumLineCountChanged();
    void availableWidthChanged();
    void textDocumentChanged();
    void htmlChanged();
    void visibleHeightChanged();

private:
    template<typename T, typename Signal> void assign(T &member, const T &value, Signal changed);
    void rebuild();
    void onFormulaFinished(const QString &id);
    void measure();

    QString m_content;
    QString m_heading;
    QFont m_font;
    QColor m_textColor = Qt::black;
    QColor m_accentColor = Qt::blue;
    qreal m_lineHeight = 1;
    qreal m_devicePixelRatio = 1;
    int m_maximumLineCount = 0;
    qreal m_availableWidth = 0;
    QPointer<QQuickTextDocument> m_textDocument;
    QMetaObject::Connection m_layoutSizeConnection;
    QMetaObject::Connection m_layoutUpdateConnection;

    bool m_complete = true;
    QPointer<FormulaRenderer> m_renderer;
    ReadingHtml m_reading;
    QSet<QString> m_pendingFormulas;
    QTimer m_rebuildTimer;
    qreal m_visibleHeight = 0;
    bool m_truncated = false;
};
