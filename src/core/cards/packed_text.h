#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <QUtf8StringView>
#include <variant>

// A text kept in the smaller of its UTF-8 and UTF-16 forms: Latin scripts
// take about half the memory of a QString, Chinese stays as UTF-16. The form
// follows from the text alone, so equal texts are stored alike. A text with no
// faithful UTF-8 form (a lone surrogate, or a byte order mark at its start,
// which decoding would drop) stays UTF-16.
class PackedText {
public:
    PackedText() = default;
    explicit PackedText(const QString &text);
    // The text QString::fromUtf8(utf8) gives, without decoding it when the
    // bytes are valid UTF-8 and kept as they are.
    static PackedText fromUtf8(QByteArrayView utf8);

    QString toString() const;
    QByteArray toUtf8() const;
    // The text's length in UTF-16 units, as QString::size() counts.
    qsizetype size() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }
    bool isUtf8() const { return std::holds_alternative<QByteArray>(m_form); }

    // Calls visitor with the text as a QUtf8StringView or a QStringView.
    template<typename Visitor> decltype(auto) visit(Visitor &&visitor) const
    {
        if (const auto *utf8 = std::get_if<QByteArray>(&m_form)) {
            return visitor(QUtf8StringView(*utf8));
        }
        return visitor(QStringView(std::get<QString>(m_form)));
    }
    // The text in buffer, reusing its memory: for scans of many texts.
    QStringView decodeInto(QString &buffer) const;

    bool operator==(const PackedText &other) const
    {
        return m_size == other.m_size && m_form == other.m_form;
    }
    bool operator!=(const PackedText &other) const { return !(*this == other); }

private:
    std::variant<QString, QByteArray> m_form;
    qsizetype m_size = 0;
};

size_t qHash(const PackedText &text, size_t seed = 0);
