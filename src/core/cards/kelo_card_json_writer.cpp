/*
 * Builds a card's JSON by appending bytes straight to the caller's buffer; what the buffer already
 * holds is left in place. appendWith lays down the shared sequence of keys, and the function
 * pointer it receives decides how related cards come out: whole, by recursion through appendCard,
 * or as links through appendLink. Text goes through the appendString overloads, which add the
 * quotes and escape only where needed.
 */
#include "cards/kelo_card_json_writer.h"

#include "cards/kelo_card.h"
#include "cards/kelo_card_json_keys.h"
#include "cards/time_texts.h"

#include <algorithm>

namespace {

// Takes a char16_t so that UTF-8 bytes and UTF-16 units can share one test. Bytes of multi-byte
// UTF-8 characters are 0x80 or above, so they pass through unescaped.
bool needsEscape(char16_t c)
{
    return c < 0x20 || c == u'"' || c == u'\\';
}

// UTF-8 bytes with quotes, backslashes and control characters escaped.
void appendEscaped(QByteArray &out, QByteArrayView utf8)
{
    // Start of the run not yet copied. For a"b the quote at index 1 flushes a and moves this to 2;
    // the append after the loop writes b.
    qsizetype plainFrom = 0;
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const uchar c = uchar(utf8[i]);
        if (!needsEscape(c)) {
            continue;
        }
        out.append(utf8.data() + plainFrom, i - plainFrom);
        plainFrom = i + 1;
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            out += "\\u00";
            out += "0123456789abcdef"[c >> 4];
            out += "0123456789abcdef"[c & 0xf];
        }
    }
    out.append(utf8.data() + plainFrom, utf8.size() - plainFrom);
}

void appendString(QByteArray &out, QByteArrayView utf8)
{
    out += '"';
    appendEscaped(out, utf8);
    out += '"';
}

// The view may hold char8_t units, hence the cast; the bytes are not converted.
void appendString(QByteArray &out, QUtf8StringView utf8)
{
    appendString(out, QByteArrayView(reinterpret_cast<const char *>(utf8.data()), utf8.size()));
}

// Identifiers, dates and most titles are ASCII with nothing to escape: their
// bytes are written straight, without a converted copy.
void appendString(QByteArray &out, QStringView text)
{
    // Both tests are needed for the direct path, which reserves exactly one byte per UTF-16 unit:
    // é takes two bytes and a quote must grow to two.
    const bool plainAscii = std::all_of(text.begin(), text.end(), [](QChar c) {
        return c.unicode() < 0x80 && !needsEscape(c.unicode());
    });
    if (!plainAscii) {
        appendString(out, QByteArrayView(text.toUtf8()));
        return;
    }
    out += '"';
    const qsizetype start = out.size();
    out.resize(start + text.size());
    std::transform(text.begin(), text.end(), out.data() + start,
                   [](QChar c) { return char(c.unicode()); });
    out += '"';
}

void appendDate(QByteArray &out, const std::optional<QDateTime> &time)
{
    if (time) {
        appendString(out, isoLocalDateTime(*time));
    } else {
        out += "null";
    }
}

void appendKey(QByteArray &out, QLatin1String key, bool first = false)
{
    out += first ? "{\"" : ",\"";
    out += key;
    out += "\":";
}

// A JSON array of the items, each written by `write`.
template<typename Item, typename Write>
void appendArray(QByteArray &out, const QList<Item> &items, Write write)
{
    out += '[';
    for (const Item &item : items) {
        // Compares addresses, not values, so a repeated item still gets its comma.
        if (&item != &items.constFirst()) {
            out += ',';
        }
        write(out, item);
    }
    out += ']';
}

void appendLink(QByteArray &out, const KeloCard &card)
{
    appendKey(out, KeloCardJsonKey::id, true);
    appendString(out, card.id());
    appendKey(out, KeloCardJsonKey::title);
    appendString(out, card.title());
    out += '}';
}

using RelatedWriter = void (*)(QByteArray &, const KeloCard &);

// With appendCard as the related writer this recurses, ending at cards whose relation lists are
// empty.
void appendWith(QByteArray &out, const KeloCard &card, RelatedWriter related)
{
    namespace Key = KeloCardJsonKey;
    appendKey(out, Key::id, true);
    appendString(out, card.id());
    appendKey(out, Key::title);
    appendString(out, card.title());
    appendKey(out, Key::content);
    // The generic lambda lets the type of the kept text pick the appendString overload.
    card.packedContent().visit([&out](auto text) { appendString(out, text); });
    appendKey(out, Key::createdAt);
    appendDate(out, card.createdAt());
    appendKey(out, Key::updatedAt);
    appendDate(out, card.updatedAt());
    appendKey(out, Key::tags);
    KeloCardJsonWriter::appendTags(out, card.tags());
    for (const auto &[key, cards] :
         {std::pair{Key::from, &card.from()}, std::pair{Key::references, &card.references()},
          std::pair{Key::referenced, &card.referenced()}, std::pair{Key::to, &card.to()}}) {
        appendKey(out, key);
        appendArray(out, *cards, related);
    }
    out += '}';
}

} // namespace

namespace KeloCardJsonWriter {

void appendCard(QByteArray &out, const KeloCard &card)
{
    appendWith(out, card, &appendCard);
}

void appendListing(QByteArray &out, const KeloCard &card)
{
    appendWith(out, card, &appendLink);
}

void appendTags(QByteArray &out, const QStringList &tags)
{
    appendArray(out, tags,
                [](QByteArray &json, const QString &tag) { appendString(json, QStringView(tag)); });
}

} // namespace KeloCardJsonWriter
