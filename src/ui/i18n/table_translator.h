#pragma once

#include <QTranslator>

// Answers every translation request from the table of Messages while the
// interface is Chinese, whatever the context (QML files and C++ code share one
// table). While it is not, it answers nothing and the English keys show.
class TableTranslator : public QTranslator {
    Q_OBJECT
public:
    using QTranslator::QTranslator;

    void setChinese(bool chinese);
    bool isChinese() const;

    QString translate(const char *context, const char *sourceText,
                      const char *disambiguation = nullptr, int n = -1) const override;
    // Never empty, so installing it tells the application that the language changed.
    bool isEmpty() const override;

private:
    bool m_chinese = false;
};
