#include "cards/packed_text.h"

#include <QHash>
#include <QStringDecoder>
#include <cstring>

namespace {
constexpr char16_t byteOrderMark = 0xfeff;

bool startsWithByteOrderMark(QByteArrayView utf8)
{
    return utf8.startsWith("\xef\xbb\xbf");
}

// The UTF-16 length of valid UTF-8: one unit for every byte that starts a
// character, two for a character of four bytes. Counted eight bytes at a
// time: a byte continues a character when its top bits are 10, and starts
// one of four bytes when they are 1111.
qsizetype utf16Size(QByteArrayView utf8)
{
    constexpr quint64 topBits = 0x8080808080808080;
    // The number of top bits set: each moved to the bottom of its byte, the
    // bytes summed by a multiplication into the highest.
    const auto count = [](quint64 marks) { return int(((marks >> 7) * 0x0101010101010101) >> 56); };
    const auto units = [&count](quint64 bytes) {
        const quint64 continuing = bytes & ~(bytes << 1) & topBits;
        const quint64 fourByteStarts = bytes & (bytes << 1) & (bytes << 2) & (bytes << 3) & topBits;
        return 8 - count(continuing) + count(fourByteStarts);
    };
    qsizetype size = 0;
    qsizetype i = 0;
    for (; i + 8 <= utf8.size(); i += 8) {
        quint64 bytes;
        std::memcpy(&bytes, utf8.data() + i, sizeof bytes);
        size += units(bytes);
    }
    for (; i < utf8.size(); ++i) {
        const auto b = quint8(utf8[i]);
        size += ((b & 0xc0) != 0x80) + (b >= 0xf0);
    }
    return size;
}

// UTF-8 is the smaller form when it takes at most two bytes per UTF-16 unit.
bool utf8IsSmaller(qsizetype utf8Bytes, qsizetype utf16Units)
{
    return utf8Bytes <= 2 * utf16Units;
}
} // namespace

PackedText::PackedText(const QString &text) : m_size(text.size())
{
    if (text.isEmpty() || text.front() == QChar(byteOrderMark) || !text.isValidUtf16()) {
        m_form = text;
        return;
    }
    QByteArray utf8 = text.toUtf8();
    if (utf8IsSmaller(utf8.size(), text.size())) {
        m_form = std::move(utf8);
    } else {
        m_form = text;
    }
}

PackedText PackedText::fromUtf8(QByteArrayView utf8)
{
    if (utf8.isEmpty() || startsWithByteOrderMark(utf8) || !utf8.isValidUtf8()) {
        return PackedText(QString::fromUtf8(utf8));
    }
    const qsizetype units = utf16Size(utf8);
    if (!utf8IsSmaller(utf8.size(), units)) {
        return PackedText(QString::fromUtf8(utf8));
    }
    PackedText text;
    text.m_form = utf8.toByteArray();
    text.m_size = units;
    return text;
}

QString PackedText::toString() const
{
    if (const auto *utf8 = std::get_if<QByteArray>(&m_form)) {
        return QString::fromUtf8(*utf8);
    }
    return std::get<QString>(m_form);
}

QByteArray PackedText::toUtf8() const
{
    if (const auto *utf8 = std::get_if<QByteArray>(&m_form)) {
        return *utf8;
    }
    return std::get<QString>(m_form).toUtf8();
}

QStringView PackedText::decodeInto(QString &buffer) const
{
    const auto *utf8 = std::get_if<QByteArray>(&m_form);
    if (!utf8) {
        return std::get<QString>(m_form);
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    buffer.resize(decoder.requiredSpace(utf8->size()));
    const QChar *end = decoder.appendToBuffer(buffer.data(), *utf8);
    buffer.truncate(end - buffer.constData());
    return buffer;
}

size_t qHash(const PackedText &text, size_t seed)
{
    return text.visit([seed](auto view) {
        return qHashBits(view.data(), size_t(view.size()) * sizeof(*view.data()), seed);
    });
}
