/*
 * Tests the card value type on its own, without a database: editing, set operations on card lists,
 * references in the content, keyword matching, descendants, JSON, table rows and time texts. Most
 * tests come in pairs, where a data slot lists inputs with expected results and the slot of the
 * same name runs one row. Lists of cards are mostly compared through their titles. Matching is
 * also checked against a slow but simple scan over random texts.
 */
#include "cards/kelo_card.h"
#include "cards/kelo_card_reference.h"
#include "cards/tag.h"
#include "cards/time_texts.h"
#include "support/test_cards.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QSet>
#include <QTest>
#include <algorithm>
#include <functional>
#include <stdexcept>

namespace {

QStringList titlesOf(const QList<KeloCard> &cards)
{
    QStringList titles;
    for (const KeloCard &card : cards) {
        titles.append(card.title());
    }
    return titles;
}

// Times are built in the machine's own zone, so the tests that expect local time texts hold
// wherever they run.
QDateTime localTime(int year, int month, int day, int hour, int minute, int second, int ms = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second, ms));
}

// A card with every field set, relations included.
KeloCard fullCard()
{
    // The quotes, the line break and the Chinese letters need care when written as JSON, and the
    // relations have different titles, so a mix-up between them shows. One time has milliseconds
    // and the other has none.
    KeloCard card(QStringLiteral("card-1"), QStringLiteral("Title \"quoted\""),
                  QStringLiteral("line one\nline two [[Other]] 中文"));
    card.setCreatedAt(localTime(2023, 3, 5, 14, 7, 9));
    card.setUpdatedAt(localTime(2023, 3, 6, 8, 0, 1, 123));
    card.setTags({QStringLiteral("work"), QStringLiteral("idea")});
    card.setFrom(shallowCards({QStringLiteral("P")}));
    card.setReferences(shallowCards({QStringLiteral("Other")}));
    card.setReferenced(shallowCards({QStringLiteral("R1"), QStringLiteral("R2")}));
    card.setTo(shallowCards({QStringLiteral("C")}));
    return card;
}

} // namespace

// Qt Test calls the private slots as tests in the order they are declared. A slot whose name ends
// in _data is not a test itself; it runs first and fills the rows for its partner, so the two
// names have to match.
class TestKeloCard : public QObject {
    Q_OBJECT

private slots:
    void addTag_data();
    void addTag();
    void removeTag_data();
    void removeTag();
    void addFromSkipsKnownIds();
    void removeFromMatchesById();
    void copiesAreIndependent();

    void difference_data();
    void difference();
    void unionOf_data();
    void unionOf();
    void intersect_data();
    void intersect();
    void derivedRelations_data();
    void derivedRelations();

    void referenceTitles_data();
    void referenceTitles();
    void compactContent_data();
    void compactContent();

    void match_data();
    void match();
    void matchAgreesWithAPlainScan();

    void descendantsWithSelf_data();
    void descendantsWithSelf();

    void toJsonBytesKeepsKeyOrder();
    void textsAreWrittenAsQtWritesThem_data();
    void textsAreWrittenAsQtWritesThem();
    void jsonRoundTrip_data();
    void jsonRoundTrip();
    void fromJsonDefaults_data();
    void fromJsonDefaults();
    void fromJsonRejectsBadValues_data();
    void fromJsonRejectsBadValues();
    void cloneIsEqualAndIndependent();

    void equality_data();
    void equality();

    void fromRow();
    void toKeloCardRow_data();
    void toKeloCardRow();
    void toDeletedKeloCardRowTags_data();
    void toDeletedKeloCardRowTags();
    void textForms();

    void humanizedTime_data();
    void humanizedTime();
    void timestampString_data();
    void timestampString();
    void isoLocalDateTime_data();
    void isoLocalDateTime();

    void referenceAndTagRecords();
};

// --- editing ---

void TestKeloCard::addTag_data()
{
    QTest::addColumn<QStringList>("initial");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("trimmed") << QStringList{} << " work " << QStringList{"work"};
    QTest::newRow("repeat") << QStringList{"work"} << "work" << QStringList{"work"};
    // The name is trimmed before it is compared, so "\twork\n" counts as the tag already there.
    QTest::newRow("repeat after trim") << QStringList{"work"} << "\twork\n" << QStringList{"work"};
    // Trimming leaves an empty name, which is ignored rather than added.
    QTest::newRow("blanks only") << QStringList{"work"} << "   " << QStringList{"work"};
    QTest::newRow("empty") << QStringList{} << "" << QStringList{};
    QTest::newRow("appended in order") << QStringList{"b"} << "a" << QStringList{"b", "a"};
    QTest::newRow("case sensitive") << QStringList{"Work"} << "work" << QStringList{"Work", "work"};
}

void TestKeloCard::addTag()
{
    QFETCH(QStringList, initial);
    QFETCH(QString, name);
    QFETCH(QStringList, expected);

    KeloCard card;
    card.setTags(initial);
    card.addTag(name);
    QCOMPARE(card.tags(), expected);
}

void TestKeloCard::removeTag_data()
{
    QTest::addColumn<QStringList>("initial");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("trimmed") << QStringList{"a", "work"} << " work " << QStringList{"a"};
    // Setting the tags keeps repeats, so the list really starts as a, b, a. Removing "a" takes the
    // one in front and leaves b, a.
    QTest::newRow("first occurrence only")
        << QStringList{"a", "b", "a"} << "a" << QStringList{"b", "a"};
    QTest::newRow("absent") << QStringList{"a"} << "b" << QStringList{"a"};
}

void TestKeloCard::removeTag()
{
    QFETCH(QStringList, initial);
    QFETCH(QString, name);
    QFETCH(QStringList, expected);

    KeloCard card;
    card.setTags(initial);
    card.removeTag(name);
    QCOMPARE(card.tags(), expected);
}

void TestKeloCard::addFromSkipsKnownIds()
{
    KeloCard card;
    card.addFrom(KeloCard::shallow("p1", "Parent"));
    card.addFrom(KeloCard::shallow("p1", "Renamed parent"));
    // Has the title of the first parent but another identifier, so it is added. The second call
    // had a new title under a known identifier and was skipped.
    card.addFrom(KeloCard::shallow("p2", "Parent"));
    QCOMPARE(card.fromIds(), (QStringList{"p1", "p2"}));
}

void TestKeloCard::removeFromMatchesById()
{
    KeloCard card;
    card.setFrom({KeloCard::shallow("p1", "One"), KeloCard::shallow("p2", "Two"),
                  KeloCard::shallow("p1", "One again")});
    // Unlike removing a tag, this takes out both entries with the identifier p1, although neither
    // has the title given here.
    card.removeFrom(KeloCard::shallow("p1", "another title"));
    QCOMPARE(card.fromIds(), QStringList{"p2"});
}

// Every edit of a copy leaves the card it was copied from as it was, for a
// card with tags and relations and for one without.
void TestKeloCard::copiesAreIndependent()
{
    // The name beside an edit serves as the failure message. A new method that changes a card
    // belongs in this table, or a copy that shares data through it would go unnoticed.
    const std::vector<std::pair<const char *, std::function<void(KeloCard &)>>> edits{
        {"addTag", [](KeloCard &card) { card.addTag("new"); }},
        {"removeTag", [](KeloCard &card) { card.removeTag("work"); }},
        {"setTags", [](KeloCard &card) { card.setTags({"other"}); }},
        {"addFrom", [](KeloCard &card) { card.addFrom(KeloCard::shallow("p9", "P9")); }},
        {"removeFrom", [](KeloCard &card) { card.removeFrom(KeloCard::shallow("P", "P")); }},
        {"setTo", [](KeloCard &card) { card.setTo({KeloCard::shallow("c9", "C9")}); }},
        {"setReferences", [](KeloCard &card) { card.setReferences({}); }},
        {"setReferenced", [](KeloCard &card) { card.setReferenced({KeloCard()}); }},
        {"setTitle", [](KeloCard &card) { card.setTitle("changed"); }},
        {"setContent", [](KeloCard &card) { card.setContent(QStringLiteral("changed")); }},
    };
    // On the bare card some edits, such as removing a tag, find nothing to do, and the original
    // must stay as it was in that case too.
    for (const KeloCard &original : {fullCard(), KeloCard("bare", "Bare")}) {
        const QByteArray before = original.toJsonBytes();
        for (const auto &[name, edit] : edits) {
            KeloCard copy = original;
            edit(copy);
            QVERIFY2(original.toJsonBytes() == before, name);
        }
    }
}

// --- set operations by title ---

void TestKeloCard::difference_data()
{
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<QList<QStringList>>("others");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("no others") << QStringList{"A", "B"} << QList<QStringList>{}
                               << QStringList{"A", "B"};
    QTest::newRow("same title, other card")
        << QStringList{"A", "B", "C"} << QList<QStringList>{{"B"}} << QStringList{"A", "C"};
    // A goes because of the first list and B because of the second. X matches nothing, and C stays
    // both times, so repeats are not merged.
    QTest::newRow("several others, repeats kept")
        << QStringList{"A", "C", "B", "C"} << QList<QStringList>{{"A"}, {"B", "X"}}
        << QStringList{"C", "C"};
    QTest::newRow("everything removed")
        << QStringList{"A", "A"} << QList<QStringList>{{"A"}} << QStringList{};
}

void TestKeloCard::difference()
{
    QFETCH(QStringList, list);
    QFETCH(QList<QStringList>, others);
    QFETCH(QStringList, expected);

    QList<QList<KeloCard>> otherCards;
    for (const QStringList &titles : others) {
        // The cards to take away are built separately from those in the list, so they can match by
        // title but are not the same objects.
        otherCards.append(cardsTitled(titles));
    }
    QCOMPARE(titlesOf(CardSets::difference(cardsTitled(list), otherCards)), expected);
}

void TestKeloCard::unionOf_data()
{
    QTest::addColumn<QList<QStringList>>("lists");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("empty") << QList<QStringList>{} << QStringList{};
    // Titles stand where they first appear: A and B from the first list, then C alone from the
    // second, since B and A are known by then, and D at the end.
    QTest::newRow("first list first") << QList<QStringList>{{"A", "B"}, {"C", "B", "A"}, {"D"}}
                                      << QStringList{"A", "B", "C", "D"};
    QTest::newRow("repeats in one list")
        << QList<QStringList>{{"A", "A"}, {"B", "B"}} << QStringList{"A", "B"};
}

void TestKeloCard::unionOf()
{
    QFETCH(QList<QStringList>, lists);
    QFETCH(QStringList, expected);

    QList<QList<KeloCard>> cardLists;
    for (const QStringList &titles : lists) {
        cardLists.append(cardsTitled(titles));
    }
    QCOMPARE(titlesOf(CardSets::unionOf(cardLists)), expected);
}

void TestKeloCard::intersect_data()
{
    QTest::addColumn<QStringList>("first");
    QTest::addColumn<QStringList>("second");
    QTest::addColumn<QStringList>("expected");

    // The first list gives the order and the number of repeats; the second just says which titles
    // may stay. B is dropped, and A stays twice.
    QTest::newRow("order of first, repeats kept")
        << QStringList{"C", "A", "B", "A"} << QStringList{"A", "C"} << QStringList{"C", "A", "A"};
    QTest::newRow("disjoint") << QStringList{"A"} << QStringList{"B"} << QStringList{};
    QTest::newRow("empty second") << QStringList{"A"} << QStringList{} << QStringList{};
}

void TestKeloCard::intersect()
{
    QFETCH(QStringList, first);
    QFETCH(QStringList, second);
    QFETCH(QStringList, expected);

    QCOMPARE(titlesOf(CardSets::intersect(cardsTitled(first), cardsTitled(second))), expected);
}

void TestKeloCard::derivedRelations_data()
{
    QTest::addColumn<QString>("property");
    QTest::addColumn<QStringList>("expected");

    // from = [A], references = [B], to = [A, C, B, C], referenced = [D, A, C, B, D]
    QTest::newRow("toWithoutFrom") << "toWithoutFrom" << QStringList{"C", "B", "C"};
    // Taking away both from [A] and references [B] leaves C twice.
    QTest::newRow("toDeduped") << "toDeduped" << QStringList{"C", "C"};
    // The other half of the previous row: the cards of the list that are also in from or
    // references, in the order of the list.
    QTest::newRow("toDuped") << "toDuped" << QStringList{"A", "B"};
    // Here the to list counts as well. D is the one title missing from from, references and to,
    // and it stays twice.
    QTest::newRow("referencedDeduped") << "referencedDeduped" << QStringList{"D", "D"};
    QTest::newRow("referencedDuped") << "referencedDuped" << QStringList{"A", "C", "B"};
}

void TestKeloCard::derivedRelations()
{
    using Derived = QList<KeloCard> (KeloCard::*)() const;
    // The rows carry a name as text, and this table turns it into the member function to call.
    static const QHash<QString, Derived> properties{
        {"toWithoutFrom", &KeloCard::toWithoutFrom},
        {"toDeduped", &KeloCard::toDeduped},
        {"toDuped", &KeloCard::toDuped},
        {"referencedDeduped", &KeloCard::referencedDeduped},
        {"referencedDuped", &KeloCard::referencedDuped},
    };
    QFETCH(QString, property);
    QFETCH(QStringList, expected);

    KeloCard card;
    card.setFrom(cardsTitled({"A"}));
    card.setReferences(cardsTitled({"B"}));
    card.setTo(cardsTitled({"A", "C", "B", "C"}));
    card.setReferenced(cardsTitled({"D", "A", "C", "B", "D"}));
    // For a name missing from the table, value() returns a null member pointer, which must not be
    // called, so a new row needs an entry above too.
    QCOMPARE(titlesOf((card.*properties.value(property))()), expected);
}

// --- content ---

void TestKeloCard::referenceTitles_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("repeats kept") << "x [[a]] y [[b]]\n[[a]]" << QStringList{"a", "b", "a"};
    // A reference ends at the first closing pair, so the later "]]" belongs to nothing.
    QTest::newRow("nearest closing pair") << "[[a]] and b]]" << QStringList{"a"};
    QTest::newRow("unclosed on its line") << "[[a\nb]] c" << QStringList{};
    // A second opening pair does not start over: the title runs from the first one and is "a [[b".
    QTest::newRow("unclosed then closed") << "[[a [[b]]" << QStringList{"a [[b"};
    // The search for a closing pair stops at the end of the line, so the open pair on the first
    // line can't swallow the reference on the next.
    QTest::newRow("unclosed line, next line closed") << "[[a\n[[b]]" << QStringList{"b"};
    QTest::newRow("carriage return") << "[[a\r\nb]]" << QStringList{};
    QTest::newRow("empty title") << "[[]]" << QStringList{};
    // The ideographic space U+3000 counts as white space like the blank and the tab, so this
    // reference is blank and is left out.
    QTest::newRow("only white space") << "[[ \t\u3000]]" << QStringList{};
    QTest::newRow("blank ones among titles") << "[[ ]][[a]][[]]" << QStringList{"a"};
    // White space decides whether a title is blank but is not cut off from a title that has other
    // letters.
    QTest::newRow("spaces around a title kept") << "[[ a ]]" << QStringList{" a "};
    // The opening pair is the first two brackets, so the third belongs to the title, which ends at
    // the first closing pair.
    QTest::newRow("extra bracket") << "[[[a]]]" << QStringList{"[a"};
    QTest::newRow("none") << "plain [a] text" << QStringList{};
}

void TestKeloCard::referenceTitles()
{
    QFETCH(QString, content);
    QFETCH(QStringList, expected);

    QCOMPARE(KeloCard("id", "t", content).referenceTitles(), expected);
}

void TestKeloCard::compactContent_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("expected");

    // The pair \r\n becomes one space, not two.
    QTest::newRow("line breaks") << "a\nb\r\nc\rd"
                                 << "a b c d";
    QTest::newRow("trimmed") << "\n  x \n"
                             << "x";
    // The two line breaks become two spaces; runs of white space are not merged.
    QTest::newRow("blank lines kept as blanks") << "a\n\nb"
                                                << "a  b";
}

void TestKeloCard::compactContent()
{
    QFETCH(QString, content);
    QFETCH(QString, expected);

    QCOMPARE(KeloCard("id", "t", content).compactContent(), expected);
}

// --- matching ---

void TestKeloCard::match_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("content");
    QTest::addColumn<QStringList>("keywords");
    QTest::addColumn<MatchType>("expected");

    // Once all keywords are in the title, the content no longer matters, and the result is the
    // same with or without a match there.
    QTest::newRow("title only") << "Apple pie"
                                << "apple" << QStringList{"apple"} << MatchType::titleOnly;
    // The title has x but not y, and the content supplies the y. Together they cover both
    // keywords, and one of them was in the title.
    QTest::newRow("title and content")
        << "x marks"
        << "why y" << QStringList{"x", "y"} << MatchType::titleAndContent;
    QTest::newRow("content only") << "nothing"
                                  << "x and y" << QStringList{"x", "y"} << MatchType::contentOnly;
    // The x is found in both texts, but all keywords have to be found somewhere, so the missing y
    // makes it a miss.
    QTest::newRow("one keyword nowhere") << "x"
                                         << "x" << QStringList{"x", "y"} << MatchType::miss;
    QTest::newRow("case-insensitive") << "ABC"
                                      << "" << QStringList{"abc"} << MatchType::titleOnly;
    // The keyword is plain text. Read as a regular expression, the dot would match the x.
    QTest::newRow("dot is literal") << "axb"
                                    << "axb" << QStringList{"a.b"} << MatchType::miss;
    QTest::newRow("dot found literally") << "a.b"
                                         << "" << QStringList{"a.b"} << MatchType::titleOnly;
    QTest::newRow("unbalanced parenthesis") << "f(x"
                                            << "" << QStringList{"("} << MatchType::titleOnly;
    QTest::newRow("pattern characters")
        << ""
        << "1+1 = [2] \\d" << QStringList{"+", "[", "\\d"} << MatchType::contentOnly;
    QTest::newRow("class is literal") << ""
                                      << "5" << QStringList{"\\d"} << MatchType::miss;
    // At the first letter both keywords fit, and "a" is taken because it comes first in the list.
    // The scan goes on at "b", so "ab" is never found.
    QTest::newRow("earlier keyword wins at a position")
        << "ab"
        << "" << QStringList{"a", "ab"} << MatchType::miss;
    QTest::newRow("earlier keyword also wins in content")
        << "ab"
        << "ab" << QStringList{"a", "ab"} << MatchType::miss;
    // Now "ab" takes both letters and none is left for "a". With these two keywords, the text "ab"
    // is a miss in either order.
    QTest::newRow("longer keyword first") << "ab"
                                          << "" << QStringList{"ab", "a"} << MatchType::miss;
    // "aa" takes the first two letters, and the third is left for "a".
    QTest::newRow("matches do not overlap") << "aaa"
                                            << "" << QStringList{"aa", "a"} << MatchType::titleOnly;
    QTest::newRow("overlap hides second keyword")
        << "aa"
        << "" << QStringList{"aa", "a"} << MatchType::miss;
    // "lemma" is taken at both places where it stands, and each time it covers the "mma" at its
    // end, so that keyword is never found on its own.
    QTest::newRow("found keyword again, hiding another")
        << ""
        << "lemma x lemma" << QStringList{"lemma", "mma"} << MatchType::miss;
    // The second place holds a bare "mma", which no earlier keyword covers, so both are found.
    QTest::newRow("found keyword not again, the other after it")
        << ""
        << "lemma x mma" << QStringList{"lemma", "mma"} << MatchType::contentOnly;
    // "ab" takes the first two letters, the lone "b" after the blank is found next, and "ab" at
    // the very end changes nothing more.
    QTest::newRow("found keyword again at the end of the text")
        << ""
        << "ab b ab" << QStringList{"ab", "b"} << MatchType::contentOnly;
    // One place in the text is enough for both entries, since what counts is whether a keyword was
    // found and not how often.
    QTest::newRow("repeated keyword") << "x"
                                      << "" << QStringList{"x", "x"} << MatchType::titleOnly;
    QTest::newRow("unicode") << "Straße Ä"
                             << "" << QStringList{"straße", "ä"} << MatchType::titleOnly;
    // With no keywords the condition that all are in the title holds trivially, so any card
    // matches.
    QTest::newRow("no keywords") << "a"
                                 << "b" << QStringList{} << MatchType::titleOnly;
}

void TestKeloCard::match()
{
    QFETCH(QString, title);
    QFETCH(QString, content);
    QFETCH(QStringList, keywords);
    QFETCH(MatchType, expected);

    QCOMPARE(KeloCard("id", title, content).match(keywords), expected);
}

namespace {
// The keywords found in the text by the plain reading of the rule: from left
// to right, at each place the first keyword in list order that starts there
// takes it, and the scan goes on after it.
QSet<QString> foundByPlainScan(const QString &text, const QStringList &keywords)
{
    QSet<QString> found;
    qsizetype position = 0;
    while (position < text.size()) {
        // The search runs through the keywords in list order, which is what gives the earlier one
        // the place when several start there.
        const auto starts = std::find_if(keywords.cbegin(), keywords.cend(), [&](const QString &k) {
            return QStringView(text).sliced(position).startsWith(k, Qt::CaseInsensitive);
        });
        if (starts == keywords.cend()) {
            ++position;
            continue;
        }
        // Stored in lower case, so keywords that differ just in case, such as "b" and "B", count
        // as found together even though the first of them takes the place.
        found.insert(starts->toLower());
        // An empty keyword would start at any place without using a letter; moving on by at least
        // one keeps the loop from standing still.
        position += std::max<qsizetype>(starts->size(), 1);
    }
    return found;
}

// Reads the two texts separately and then decides in a fixed order: all keywords in the title,
// then a keyword found in neither text, then whether the title held at least one. The middle step
// looks at both sets together, so x in the title and y in the content are enough.
MatchType matchByPlainScan(const QString &title, const QString &content,
                           const QStringList &keywords)
{
    const QSet<QString> inTitle = foundByPlainScan(title, keywords);
    const QSet<QString> inContent = foundByPlainScan(content, keywords);
    const auto all = [&](const QSet<QString> &found) {
        return std::all_of(keywords.cbegin(), keywords.cend(),
                           [&](const QString &k) { return found.contains(k.toLower()); });
    };
    if (all(inTitle)) {
        return MatchType::titleOnly;
    }
    if (!all(inTitle + inContent)) {
        return MatchType::miss;
    }
    const bool anyInTitle = std::any_of(keywords.cbegin(), keywords.cend(), [&](const QString &k) {
        return inTitle.contains(k.toLower());
    });
    return anyInTitle ? MatchType::titleAndContent : MatchType::contentOnly;
}

QString randomText(QRandomGenerator &random, const QString &letters, int maxSize)
{
    QString text;
    // The length is drawn once, from 0 up to and including the limit, so empty texts occur as
    // well.
    for (int i = random.bounded(maxSize + 1); i > 0; --i) {
        text += letters[random.bounded(int(letters.size()))];
    }
    return text;
}
} // namespace

// Short texts of a few letters make keywords overlap, repeat and hide each
// other in every way; the match must be what the plain scan finds.
void TestKeloCard::matchAgreesWithAPlainScan()
{
    // With a fixed seed the rounds are the same in each run, so a failure can be repeated.
    QRandomGenerator random(20261215);
    // Contents of ASCII with a few other letters are kept as UTF-8, with more
    // of them as UTF-16; "k" is also the Kelvin sign's letter, so keywords
    // holding it are looked for in the decoded text.
    const QStringList words{"a",  "b", "ab", "ba",     "aa",  "aba", "B",
                            "Ab", "k", "é",  "\u212a", "卡a", "bé"};
    const QString letters = QStringLiteral("abAB kK\u212aé卡");
    for (int round = 0; round < 20000; ++round) {
        const QString title = randomText(random, letters, 6);
        const QString content = randomText(random, letters, 14);
        // One to three words, drawn independently, so a list can hold the same word twice or the
        // same word in another case.
        QStringList keywords;
        for (int i = 1 + random.bounded(3); i > 0; --i) {
            keywords << words[random.bounded(int(words.size()))];
        }
        const KeloCard card("id", title, content);
        // The message carries all inputs of the round, since a bare failure among 20000 random
        // ones would say nothing about the text behind it.
        QVERIFY2(card.match(keywords) == matchByPlainScan(title, content, keywords),
                 qPrintable(QStringLiteral("title \"%1\", content \"%2\", keywords %3")
                                .arg(title, content, keywords.join(QLatin1Char(',')))));
    }
}

// --- descendants ---

void TestKeloCard::descendantsWithSelf_data()
{
    QTest::addColumn<QString>("selfId");
    QTest::addColumn<QStringList>("selfTo");
    QTest::addColumn<bool>("withReferences");
    QTest::addColumn<QStringList>("expected");

    // Stored cards (see allCards below): A -> B, C, Q (Q unknown); B -> A (a cycle);
    // A refers to X; C refers to B and is referred to by Y; X refers to Z.
    QTest::newRow("cycle ends, unknown child skipped")
        << "A" << QStringList{"B", "C", "Q"} << false << QStringList{"A", "B", "C(stored)"};
    // The walk starts at B, reaches A and then A's own children. B is known already and Q is not
    // stored, so just C is added.
    QTest::newRow("own grandchild")
        << "B" << QStringList{"A"} << false << QStringList{"B", "A", "C(stored)"};
    QTest::newRow("leaf") << "Z" << QStringList{} << false << QStringList{"Z"};
    // References are followed one step from the descendants. A refers to X, and C is tied to B,
    // already listed, and to Y. Z hangs on X, which is no descendant here, so it stays out.
    QTest::newRow("references of descendants only") << "A" << QStringList{"B", "C", "Q"} << true
                                                    << QStringList{"A", "B", "C(stored)", "X", "Y"};
    // The stored C has no children, yet X is listed: the first level comes from the object the
    // method is called on. The title shows that the entry for the card itself is the stored one.
    QTest::newRow("first children from the card itself")
        << "C" << QStringList{"X"} << false << QStringList{"C(stored)", "X"};
    // Now X is a descendant, so its reference to Z counts. B and Y come from the stored C, and the
    // children of B are not followed, or A would be listed.
    QTest::newRow("first children from the card itself, with references")
        << "C" << QStringList{"X"} << true << QStringList{"C(stored)", "X", "B", "Y", "Z"};
    // A card missing from the given list is left out of its own result, while its child is still
    // found.
    QTest::newRow("card itself not stored") << "N" << QStringList{"Z"} << false << QStringList{"Z"};
}

void TestKeloCard::descendantsWithSelf()
{
    QFETCH(QString, selfId);
    QFETCH(QStringList, selfTo);
    QFETCH(bool, withReferences);
    QFETCH(QStringList, expected);

    QHash<QString, KeloCard> stored;
    for (const QString &id : QStringList{"A", "B", "C", "X", "Y", "Z"}) {
        stored.insert(id, KeloCard::shallow(id, id));
    }
    stored["A"].setTo(shallowCards({"B", "C", "Q"}));
    stored["A"].setReferences(shallowCards({"X"}));
    stored["B"].setTo(shallowCards({"A"}));
    // The title differs from the identifier so that the results show which copy was taken: this
    // one, the stale one in front of the list, or the object the method is called on.
    stored["C"].setTitle("C(stored)");
    stored["C"].setReferences(shallowCards({"B"}));
    stored["C"].setReferenced(shallowCards({"Y"}));
    stored["X"].setReferences(shallowCards({"Z"}));
    // An earlier card with the same id is replaced by the later one.
    const QList<KeloCard> allCards{KeloCard::shallow("C", "stale"),
                                   stored["A"],
                                   stored["B"],
                                   stored["C"],
                                   stored["X"],
                                   stored["Y"],
                                   stored["Z"]};

    KeloCard self(selfId, selfId);
    self.setTo(shallowCards(selfTo));
    QCOMPARE(titlesOf(self.descendantsWithSelf(allCards, withReferences)), expected);
}

// --- JSON ---

void TestKeloCard::textsAreWrittenAsQtWritesThem_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("quote and backslash") << QStringLiteral("say \"hi\" \\ bye");
    QTest::newRow("line breaks and tab") << QStringLiteral("a\nb\r\nc\td");
    // A mix of control characters that JSON writes with a short escape, such as backspace and form
    // feed, and others that need a numeric one.
    QTest::newRow("other control characters")
        << QString::fromUtf16(u"\u0001\u001f\u0008\u000c end");
    QTest::newRow("Chinese, emoji, line separator") << QStringLiteral("岚柯 😀 \u2028 x");
    QTest::newRow("escape at the very end") << QStringLiteral("ends with\n");
}

// The card's texts and tags come out byte for byte as QJsonDocument would
// write them.
void TestKeloCard::textsAreWrittenAsQtWritesThem()
{
    QFETCH(QString, text);
    KeloCard card(QStringLiteral("id"), text, text);
    card.setTags({text, text});
    // A JSON document can't hold a bare text, so the text is wrapped in an array and the two
    // brackets are cut off again: ["a"] has 5 bytes, and the middle 3 are "a" with its quotes.
    const QByteArray written = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    const QByteArray expected = written.mid(1, written.size() - 2);
    // Title and content are checked as neighbours, so a wrong escape at the end of the first or a
    // stray byte between them is noticed too.
    QVERIFY(card.toJsonBytes().contains("\"title\":" + expected + ",\"content\":" + expected));
    QVERIFY(card.toJsonBytes().contains("\"tags\":[" + expected + ',' + expected + ']'));
    QCOMPARE(KeloCard::fromJson(card.toJson()).content(), text);
}

void TestKeloCard::toJsonBytesKeepsKeyOrder()
{
    KeloCard card("i1", "T \"q\"", "a\nb");
    card.setCreatedAt(localTime(2023, 3, 5, 14, 7, 9));
    card.setTags({"a", "b"});
    card.setTo({KeloCard::shallow("c1", "Child")});

    // Compared as bytes, because a QJsonObject does not keep the order in which keys were written,
    // so a parsed comparison could not see a change of order. Absent times appear as null and
    // empty lists as [], and the nested child is written out with all its keys.
    const QByteArray expected =
        R"({"id":"i1","title":"T \"q\"","content":"a\nb","createdAt":"2023-03-05T14:07:09.000",)"
        R"("updatedAt":null,"tags":["a","b"],"from":[],"references":[],"referenced":[],)"
        R"("to":[{"id":"c1","title":"Child","content":"","createdAt":null,"updatedAt":null,)"
        R"("tags":[],"from":[],"references":[],"referenced":[],"to":[]}]})";
    QCOMPARE(card.toJsonBytes(), expected);
}

void TestKeloCard::jsonRoundTrip_data()
{
    QTest::addColumn<KeloCard>("card");

    QTest::newRow("every field") << fullCard();
    QTest::newRow("no dates") << KeloCard("id", "title", "content");
    KeloCard onlyUpdated("id");
    // The last millisecond of a leap day would change if the fraction were lost or the day
    // shifted.
    onlyUpdated.setUpdatedAt(localTime(2020, 2, 29, 23, 59, 59, 999));
    QTest::newRow("only updatedAt") << onlyUpdated;
    // The times are given in UTC but written as local text and read back as local times. They
    // still compare equal, because QDateTime compares moments and not the zones they are given in.
    QTest::newRow("utc time") << KeloCard::fromRow(
        KeloCardRow{"id",
                    "t",
                    "c",
                    QDateTime(QDate(2023, 1, 1), QTime(0, 0), Qt::UTC),
                    QDateTime(QDate(2023, 1, 1), QTime(0, 0, 1), Qt::UTC),
                    0,
                    {}});
}

void TestKeloCard::jsonRoundTrip()
{
    QFETCH(KeloCard, card);

    // The object and the bytes are two ways of writing a card. Both must read back as the same
    // card, and the last check holds them against each other, so a field added to just one of them
    // fails here.
    QCOMPARE(KeloCard::fromJson(card.toJson()), card);
    const QJsonDocument parsed = QJsonDocument::fromJson(card.toJsonBytes());
    QVERIFY(parsed.isObject());
    QCOMPARE(KeloCard::fromJson(parsed.object()), card);
    QCOMPARE(parsed.object(), card.toJson());
}

void TestKeloCard::fromJsonDefaults_data()
{
    QTest::addColumn<QByteArray>("json");

    QTest::newRow("empty object") << QByteArray("{}");
    // A null is treated like a missing key, also for the lists.
    QTest::newRow("nulls") << QByteArray(
        R"({"id":null,"title":null,"content":null,"createdAt":null,"updatedAt":null,)"
        R"("tags":null,"from":null,"references":null,"referenced":null,"to":null})");
    QTest::newRow("unknown key") << QByteArray(R"({"colour":"red"})");
}

void TestKeloCard::fromJsonDefaults()
{
    QFETCH(QByteArray, json);

    const KeloCard card = KeloCard::fromJson(QJsonDocument::fromJson(json).object());
    // Without an identifier the card is given a new one of 21 characters. The last check reads two
    // empty objects and wants two different ones.
    QCOMPARE(card.id().size(), 21);
    QCOMPARE(card.title(), QString());
    QCOMPARE(card.content(), QString());
    QVERIFY(!card.createdAt());
    QVERIFY(!card.updatedAt());
    QVERIFY(card.tags().isEmpty());
    QVERIFY(card.from().isEmpty() && card.to().isEmpty());
    QVERIFY(card.references().isEmpty() && card.referenced().isEmpty());
    // The missing creation time stays missing in the row and is not replaced by the present.
    QVERIFY(!card.toKeloCardRow().createdAt);
    QVERIFY(KeloCard::fromJson({}).id() != card.id());
}

void TestKeloCard::fromJsonRejectsBadValues_data()
{
    QTest::addColumn<QByteArray>("json");

    QTest::newRow("number title") << QByteArray(R"({"title":5})");
    QTest::newRow("bad date") << QByteArray(R"({"createdAt":"yesterday"})");
    // Times have to be given as text, so a number is refused and not taken for a time stamp.
    QTest::newRow("number date") << QByteArray(R"({"updatedAt":1700000000})");
    QTest::newRow("tags not array") << QByteArray(R"({"tags":"a"})");
    // One bad entry makes the whole card fail; the good tag beside it is not kept.
    QTest::newRow("tag not text") << QByteArray(R"({"tags":["a",1]})");
    QTest::newRow("relation not object") << QByteArray(R"({"from":["id"]})");
    // Related cards are read under the same rules, so an error inside one of them fails the card
    // that holds it.
    QTest::newRow("bad nested card") << QByteArray(R"({"to":[{"id":true}]})");
}

void TestKeloCard::fromJsonRejectsBadValues()
{
    QFETCH(QByteArray, json);

    QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                             KeloCard::fromJson(QJsonDocument::fromJson(json).object()));
}

void TestKeloCard::cloneIsEqualAndIndependent()
{
    const KeloCard original = fullCard();
    KeloCard copy = original.clone();
    QCOMPARE(copy, original);
    QCOMPARE(copy.toJsonBytes(), original.toJsonBytes());

    copy.addTag("new");
    QVERIFY(copy != original);
    // The original still has its two tags after the copy got a third.
    QCOMPARE(original.tags().size(), 2);
}

void TestKeloCard::equality_data()
{
    QTest::addColumn<KeloCard>("other");
    QTest::addColumn<bool>("equal");

    const KeloCard base = fullCard();
    QTest::newRow("separately built") << fullCard() << true;
    KeloCard changed = base;
    // The same two tags in the other order: the lists are compared in order and not as sets.
    changed.setTags({"idea", "work"});
    QTest::newRow("tag order") << changed << false;
    changed = base;
    changed.setTo(shallowCards({"other child"}));
    QTest::newRow("child list") << changed << false;
    changed = base;
    changed.setCreatedAt(std::nullopt);
    QTest::newRow("createdAt absent") << changed << false;
    changed = base;
    changed.setContent(base.content() + " ");
    QTest::newRow("content") << changed << false;
}

void TestKeloCard::equality()
{
    QFETCH(KeloCard, other);
    QFETCH(bool, equal);

    const KeloCard card = fullCard();
    QCOMPARE(card == other, equal);
    if (equal) {
        // Cards that are equal must hash alike under the same seed, or hash tables would miss
        // them. Nothing is asked of unequal cards, since different values may share a hash.
        QCOMPARE(qHash(card, 7), qHash(other, 7));
    }
}

// --- rows ---

void TestKeloCard::fromRow()
{
    const QDateTime created = localTime(2022, 1, 2, 3, 4, 5);
    const QDateTime updated = localTime(2022, 1, 3, 3, 4, 5);
    // The lists are passed in the order tags, from, references, referenced, to. Four of them have
    // the same type, so swapped arguments would compile, and the distinct titles are what reveals
    // them.
    const KeloCard card = KeloCard::fromRow(KeloCardRow{"id", "t", "c", created, updated, 0, {}},
                                            {"tag"}, shallowCards({"P"}), shallowCards({"R"}),
                                            shallowCards({"B"}), shallowCards({"C"}));
    QCOMPARE(card.createdAt(), created);
    QCOMPARE(card.updatedAt(), updated);
    QCOMPARE(card.tags(), QStringList{"tag"});
    QCOMPARE(titlesOf(card.from()), QStringList{"P"});
    QCOMPARE(titlesOf(card.references()), QStringList{"R"});
    QCOMPARE(titlesOf(card.referenced()), QStringList{"B"});
    QCOMPARE(titlesOf(card.to()), QStringList{"C"});

    // A row from the trash holds its tags as JSON text, yet the list is passed beside it just as
    // for a stored row.
    const KeloCard deleted = KeloCard::fromRow(
        KeloCardTrashRow{"id", R"(["x"])", "t", "c", created, updated, 0, {}}, {"x"});
    QCOMPARE(deleted.title(), QString("t"));
    QCOMPARE(deleted.updatedAt(), updated);
    QCOMPARE(deleted.tags(), QStringList{"x"});
}

void TestKeloCard::toKeloCardRow_data()
{
    QTest::addColumn<std::optional<QDateTime>>("createdAt");

    QTest::newRow("never saved") << std::optional<QDateTime>();
    QTest::newRow("saved") << std::optional<QDateTime>(localTime(2022, 1, 2, 3, 4, 5));
}

void TestKeloCard::toKeloCardRow()
{
    QFETCH(std::optional<QDateTime>, createdAt);

    KeloCard card("id", "t", "c");
    card.setCreatedAt(createdAt);
    // An old update time, so the checks below can tell that the rows take the time of the
    // conversion and not the one set on the card.
    card.setUpdatedAt(localTime(2000, 1, 1, 0, 0, 0));
    // Taken just before and after both conversions: the times in the rows can't be known exactly
    // but must lie between these two.
    const QDateTime before = QDateTime::currentDateTime();
    const KeloCardRowPartial row = card.toKeloCardRow();
    const KeloCardTrashRowPartial trash = card.toDeletedKeloCardRow();
    const QDateTime after = QDateTime::currentDateTime();

    QCOMPARE(row.id, QString("id"));
    QCOMPARE(row.title, QString("t"));
    QCOMPARE(row.content, QString("c"));
    QCOMPARE(row.createdAt, createdAt);
    QVERIFY(row.updatedAt && *row.updatedAt >= before && *row.updatedAt <= after);
    // The sync fields are left unset rather than given a value, so the row says nothing about
    // them.
    QVERIFY(!row.syncStatus && !row.syncedAt);

    QCOMPARE(trash.createdAt, createdAt);
    QVERIFY(trash.updatedAt && *trash.updatedAt >= before && *trash.updatedAt <= after);
    QVERIFY(!trash.syncStatus && !trash.syncedAt);
}

void TestKeloCard::toDeletedKeloCardRowTags_data()
{
    QTest::addColumn<QStringList>("tags");
    QTest::addColumn<std::optional<QString>>("expected");

    // A card without tags gives no value at all, which is different from the text of an empty
    // array.
    QTest::newRow("none") << QStringList{} << std::optional<QString>();
    QTest::newRow("compact array")
        << QStringList{"a", "b"} << std::optional<QString>(R"(["a","b"])");
    // Quotes are escaped, while letters outside ASCII are written as they are.
    QTest::newRow("escaped") << QStringList{"say \"hi\"", "中"}
                             << std::optional<QString>(R"(["say \"hi\"","中"])");
}

void TestKeloCard::toDeletedKeloCardRowTags()
{
    QFETCH(QStringList, tags);
    QFETCH(std::optional<QString>, expected);

    KeloCard card("id", "t", "c");
    card.setTags(tags);
    const KeloCardTrashRowPartial row = card.toDeletedKeloCardRow();
    QCOMPARE(row.tags, expected);
    QCOMPARE(row.id, QString("id"));
    QCOMPARE(row.title, QString("t"));
    QCOMPARE(row.content, QString("c"));
}

void TestKeloCard::textForms()
{
    KeloCard card("i", "t", "c");
    card.setTags({"a", "b"});
    card.setTo({KeloCard::shallow("k", "K")});
    // Related cards are printed in full inside their parent, and an absent time is printed as
    // null.
    QCOMPARE(card.toString(),
             QString("KeloCard{id: i, title: t, content: c, createdAt: null, updatedAt: null, "
                     "tags: [a, b], from: [], references: [], referenced: [], to: [KeloCard{id: "
                     "k, title: K, content: , createdAt: null, updatedAt: null, tags: [], from: "
                     "[], references: [], referenced: [], to: []}]}"));
}

// --- time texts ---

void TestKeloCard::humanizedTime_data()
{
    QTest::addColumn<QDateTime>("time");
    QTest::addColumn<bool>("withYear");
    QTest::addColumn<QString>("expected");

    // The 59 seconds are cut off and not rounded up, so the text stays at 09:04.
    QTest::newRow("without year") << localTime(2023, 3, 5, 9, 4, 59) << false << "03-05 09:04";
    QTest::newRow("with year") << localTime(2023, 3, 5, 9, 4, 59) << true << "23-03-05 09:04";
    QTest::newRow("afternoon") << localTime(2023, 3, 5, 14, 7, 9) << false << "03-05 14:07";
    QTest::newRow("milliseconds dropped")
        << localTime(2023, 12, 31, 23, 59, 59, 999) << true << "23-12-31 23:59";
    QTest::newRow("invalid") << QDateTime() << false << "";
}

void TestKeloCard::humanizedTime()
{
    QFETCH(QDateTime, time);
    QFETCH(bool, withYear);
    QFETCH(QString, expected);

    // The leading colons are needed because the test slot has the same name and would hide the
    // free function. The calls further down do this for the same reason.
    QCOMPARE(::humanizedTime(time, withYear), expected);
    KeloCard card;
    // For the invalid row the card holds a time that is set but not valid, and the text must be
    // empty then as well.
    card.setUpdatedAt(time);
    QCOMPARE(withYear ? card.humanizedUpdatedAtWithYear() : card.humanizedUpdatedAt(), expected);
}

void TestKeloCard::timestampString_data()
{
    QTest::addColumn<QDateTime>("time");
    QTest::addColumn<QString>("expected");

    // Two digits each for year, month, day, hour, minute and second, with leading zeros: 1 January
    // 2024, 09:05:03 becomes 240101090503.
    QTest::newRow("backup example") << localTime(2024, 1, 1, 9, 5, 3) << "240101090503";
    QTest::newRow("afternoon") << localTime(2023, 3, 5, 14, 7, 9) << "230305140709";
}

void TestKeloCard::timestampString()
{
    QFETCH(QDateTime, time);
    QFETCH(QString, expected);

    QCOMPARE(::timestampString(time), expected);
}

void TestKeloCard::isoLocalDateTime_data()
{
    QTest::addColumn<QDateTime>("time");
    QTest::addColumn<QString>("expected");

    QTest::newRow("whole seconds") << localTime(2023, 3, 5, 14, 7, 9) << "2023-03-05T14:07:09.000";
    // The fraction has three digits, so 42 milliseconds are written as .042; whole seconds get
    // .000.
    QTest::newRow("milliseconds") << localTime(2023, 3, 5, 14, 7, 9, 42)
                                  << "2023-03-05T14:07:09.042";
    QTest::newRow("first of everything")
        << localTime(1000, 1, 1, 0, 0, 0) << "1000-01-01T00:00:00.000";
    QTest::newRow("last of everything")
        << localTime(9999, 12, 31, 23, 59, 59, 999) << "9999-12-31T23:59:59.999";
    // Years are padded to four digits. The next row shows that a longer one is written in full and
    // not cut.
    QTest::newRow("three-digit year")
        << localTime(999, 12, 31, 23, 59, 59) << "0999-12-31T23:59:59.000";
    QTest::newRow("five-digit year")
        << localTime(10000, 1, 1, 0, 0, 0) << "10000-01-01T00:00:00.000";
    // The same moment as in the first row but held in UTC. It is turned into local time before
    // writing, so the text is the same in any zone.
    QTest::newRow("given in UTC") << localTime(2023, 3, 5, 14, 7, 9).toUTC()
                                  << "2023-03-05T14:07:09.000";
    QTest::newRow("invalid") << QDateTime() << "";
}

void TestKeloCard::isoLocalDateTime()
{
    QFETCH(QDateTime, time);
    QFETCH(QString, expected);

    QCOMPARE(::isoLocalDateTime(time), expected);
}

void TestKeloCard::referenceAndTagRecords()
{
    const KeloCardReference reference{"id", "title"};
    QCOMPARE(KeloCardReference::fromJson(reference.toJson()), reference);
    QCOMPARE(reference.toString(), QString("KeloCardReference{id: id, title: title}"));

    const QDateTime created = localTime(2023, 3, 5, 14, 7, 9);
    // The count is not part of the row and is passed beside it.
    const Tag tag = Tag::fromRow(TagRow{"t1", "work", created, created}, 3);
    QCOMPARE(tag.count, 3);
    const QJsonObject json = tag.toJson();
    QCOMPARE(json.value("name").toString(), QString("work"));
    QCOMPARE(json.value("count").toInt(), 3);
    QCOMPARE(json.value("createdAt").toString(), QString("2023-03-05T14:07:09.000"));
    // The text form leaves out the count, although the JSON above has it.
    QCOMPARE(tag.toString(), QString("Tag{id: t1, name: work, createdAt: 2023-03-05T14:07:09.000, "
                                     "updatedAt: 2023-03-05T14:07:09.000}"));
}

QTEST_GUILESS_MAIN(TestKeloCard)
#include "test_kelo_card.moc"
