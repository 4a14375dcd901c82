/*
 * Checks the card search, the text matchers beneath it and the stored search history, against
 * tables of expected results and against two references: SQLite's own LIKE and Qt's
 * case-insensitive search. Tests mostly come in pairs, where a slot ending in _data fills a table
 * of named rows and the slot without that ending runs once per row. Tests that need the database
 * or the settings build a SearchFixture in a temporary folder; others rank cards made in memory.
 * Results are turned into string lists by described or titles before they are compared, so a
 * failure shows readable text. Expected orders rest on update times counted in minutes from one
 * fixed base time.
 */
#include "cards/kelo_card_repository.h"
#include "cards/packed_text.h"
#include "cards/word_finder.h"
#include "search/like_matcher.h"
#include "search/search.h"
#include "search/search_history.h"
#include "settings/settings_keys.h"
#include "settings/settings_store.h"
#include "settings/storage.h"
#include "storage/app_paths.h"
#include "storage/my_database.h"
#include "storage/sqlite_statement.h"

#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {
// A fixed moment keeps the ranking independent of the clock. Cards are placed by minutes around
// it, and a greater minute means a newer card.
const QDateTime baseTime(QDate(2023, 5, 1), QTime(12, 0));
// QTest::ignoreMessage compares the whole text, so this must equal the logged warning character
// for character. A new wording on either side alone fails the damaged rows of historyStoredValue.
const char *const damagedHistoryWarning =
    "The stored search history is not a text; it is read as empty";

// Whether SQLite finds the text LIKE the pattern.
bool sqliteLike(const QString &text, const QString &pattern)
{
    // The database lives in memory and only for this call, so no row of a test can influence the
    // next one.
    MyDatabase db(QStringLiteral(":memory:"));
    bool like = false;
    // Both values are bound as parameters, so quotes in them need no escaping. In LIKE the right
    // operand is the pattern: percent and underscore act as wildcards in ?2 but are plain
    // characters in ?1.
    db.query(QStringLiteral("SELECT ?1 LIKE ?2"), {text, pattern},
             [&](const SqliteStatement &s) { like = s.integer(0) != 0; });
    return like;
}

// A fresh database and settings store in a temporary folder.
struct SearchFixture {
    // The members are built in this order and destroyed in reverse. The folder must exist before
    // files are opened in it and must go last, and cards holds pointers to settings and db, so it
    // has to be built after them and destroyed before them.
    QTemporaryDir dir;
    MyDatabase db{dir.filePath(QStringLiteral("vintrel.db"))};
    SettingsStore settings{dir.filePath(QStringLiteral("settings.json"))};
    KeloCardRepository cards{&settings, &db};

    // Saves a card last updated the given number of minutes after baseTime.
    void save(const QString &title, const QString &content, int minute,
              const QStringList &tags = {})
    {
        KeloCard card;
        card.setTitle(title);
        card.setContent(content);
        card.setTags(tags);
        cards.createOrUpdateKeloCard(card);
        // The id is read after the save, when the card has its row, and the time is then written
        // straight to that row. Without this step the order of the cards would depend on when each
        // save happened to run. Negative minutes are allowed and give cards older than baseTime.
        db.updateKeloCardRowUpdatedAt(card.id(), baseTime.addSecs(60 * minute));
    }

    // Nothing is sorted here; the list comes in the order the repository delivers it.
    QList<KeloCard> allCards() { return cards.watchListAllKeloCards().first(); }
};

QStringList titles(const QList<KeloCard> &cards)
{
    QStringList result;
    for (const KeloCard &card : cards) {
        result << card.title();
    }
    return result;
}

// "tag:name" or "card:title", read from the JSON form of each item.
QStringList described(const QList<SearchItem> &items)
{
    QStringList result;
    for (const SearchItem &item : items) {
        const QJsonObject json = item.toJson();
        // The presence of the key "tag" decides the kind; an item without it is read as a card. Qt
        // turns a missing JSON value into an empty string, so a card without a title would show as
        // a bare "card:" and fail the comparison instead of crashing.
        result
            << (json.contains(QStringLiteral("tag"))
                    ? QStringLiteral("tag:") + json.value(QStringLiteral("tag")).toString()
                    : QStringLiteral("card:") +
                          json.value(QStringLiteral("card"))[QStringLiteral("title")].toString());
    }
    return result;
}

// "0:text" for plain segments, "1:text" for hits.
QStringList described(const QList<HitSegment> &segments)
{
    QStringList result;
    for (const HitSegment &segment : segments) {
        // The flag becomes 0 or 1, so flag and text are compared as one string: a hit on foo gives
        // "1:foo", and an empty plain segment gives "0:".
        result << QString::number(int(segment.hit)) + QLatin1Char(':') + segment.text;
    }
    return result;
}

// Nothing is stored: the update time is set on the object itself, so these cards suit
// Search::searchCards, which is handed a list, but not the searches that go through the
// repository.
KeloCard memoryCard(const QString &title, const QString &content, int minute)
{
    KeloCard card;
    card.setTitle(title);
    card.setContent(content);
    card.setUpdatedAt(baseTime.addSecs(60 * minute));
    return card;
}

// Counting starts at 1, so numbered("q", 3) gives q1, q2, q3. As a history, which runs from newest
// to oldest, numbered("q", 20) has q20 as its oldest entry.
QStringList numbered(const QString &prefix, int count)
{
    QStringList entries;
    for (int i = 1; i <= count; ++i) {
        entries << prefix + QString::number(i);
    }
    return entries;
}
} // namespace

// Qt Test calls the private slots by name through the meta-object, which is why Q_OBJECT is
// needed. A _data slot and its test must keep matching names, and QFETCH must use the name and
// type given to addColumn; a mismatch shows up only when the test runs.
class TestSearch : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The rows fix one rule: a query counts as several words when a space character follows its
    // first word. Leading spaces do not count, a trailing one does ("abc " is multi), and a tab
    // alone never does ("a\tb" is not).
    void isMultiQuery_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("multi");
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("one word") << QStringLiteral("abc") << false;
        QTest::newRow("trailing space") << QStringLiteral("abc ") << true;
        QTest::newRow("leading spaces") << QStringLiteral("  abc") << false;
        QTest::newRow("leading tab") << QStringLiteral("\tabc") << false;
        QTest::newRow("two words") << QStringLiteral("a b") << true;
        QTest::newRow("leading space, two words") << QStringLiteral(" a b") << true;
        QTest::newRow("tab between words") << QStringLiteral("a\tb") << false;
        QTest::newRow("blanks only") << QStringLiteral("   ") << false;
    }

    void isMultiQuery()
    {
        QFETCH(QString, query);
        QFETCH(bool, multi);
        QCOMPARE(Search::isMultiQuery(query), multi);
    }

    // Tags only for single-word queries, tag hits before card hits.
    void searchByQueryForm_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("items");
        // The empty query is the one case that lists tags without a search word. It must give no
        // cards, although both cards of the fixture exist.
        QTest::newRow("empty query: every tag, no card")
            << QString() << QStringList{"tag:abc", "tag:network"};
        QTest::newRow("single word")
            << QStringLiteral("abc") << QStringList{"tag:abc", "card:ABC", "card:Other"};
        QTest::newRow("upper case query finds lower case tag")
            << QStringLiteral("ABC") << QStringList{"tag:abc", "card:ABC", "card:Other"};
        // The trailing space makes this a query of several words, which drops the tags. The card
        // search then trims it to the one word abc, so the cards come out as for "abc".
        QTest::newRow("trailing space: no tags, single-word cards")
            << QStringLiteral("abc ") << QStringList{"card:ABC", "card:Other"};
        // Leading spaces leave it a single-word query, so tags are searched, but with the spaces
        // included, and no tag holds "  abc". The card search trims the query and still finds both
        // cards.
        QTest::newRow("leading spaces: tag search keeps them")
            << QStringLiteral("  abc") << QStringList{"card:ABC", "card:Other"};
        QTest::newRow("several words: cards only")
            << QStringLiteral("abc net") << QStringList{"card:Other"};
        // The card tagged network is not listed: a tag's name is no part of the text in which
        // cards are searched.
        QTest::newRow("tag part") << QStringLiteral("wor") << QStringList{"tag:network"};
    }

    void searchByQueryForm()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, items);
        SearchFixture f;
        // ABC is the older card but has the word in its title, so it must come before Other, which
        // is newer and has it only in the content.
        f.save(QStringLiteral("ABC"), QString(), 1, {QStringLiteral("abc")});
        f.save(QStringLiteral("Other"), QStringLiteral("abc on the net"), 2,
               {QStringLiteral("network")});
        // Dates the tag abc a day ahead of the clock, so that it is newer than network even if
        // both tags were saved within the same moment. The row for the empty query expects abc
        // first.
        f.db.updateTagRowUpdatedAt(QStringLiteral("abc"), QDateTime::currentDateTime().addDays(1));
        QCOMPARE(described(Search::search(f.cards, f.allCards(), query)), items);
    }

    void singleWordRanking_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("titles");
        // Worked from the minutes in singleWordRanking: Ethernet (2) and Network (1) hold net in
        // the title, Plain (4) and Shouting (3) in the content. The title group goes first
        // although its cards are older.
        const QStringList net{"Ethernet", "Network", "Plain", "Shouting"};
        QTest::newRow("title hits first, each group newest first") << QStringLiteral("net") << net;
        QTest::newRow("query trimmed and lower-cased") << QStringLiteral("  NET  ") << net;
        QTest::newRow("inside longer words") << QStringLiteral("bar") << QStringList{"Barn"};
        QTest::newRow("dot is literal") << QStringLiteral("a.b") << QStringList{"Dots"};
        QTest::newRow("parenthesis") << QStringLiteral("(") << QStringList{"Dots"};
        QTest::newRow("backslash") << QStringLiteral("\\d") << QStringList{"Dots"};
        QTest::newRow("no hit") << QStringLiteral("zebra") << QStringList{};
        QTest::newRow("blank") << QStringLiteral("   ") << QStringList{};
        // LIKE's wildcards keep their meaning, as in the database.
        QTest::newRow("percent between letters")
            << QStringLiteral("a%b") << QStringList{"Almost", "Dots", "Ethernet"};
        QTest::newRow("underscore is one character")
            << QStringLiteral("a_b") << QStringList{"Almost", "Dots"};
        // Percent matches each title, so all the cards fall into the title group and the expected
        // list is simply newest first, from minute 7 down to minute 0.
        QTest::newRow("lone percent")
            << QStringLiteral("%") << QStringList{"Almost",   "Dots",     "Barn",    "Plain",
                                                  "Shouting", "Ethernet", "Network", "Quotes"};
        QTest::newRow("bracket and quotes are literal")
            << QStringLiteral("[\"'") << QStringList{"Quotes"};
    }

    void singleWordRanking()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, titles);
        SearchFixture f;
        f.save(QStringLiteral("Network"), QString(), 1);
        f.save(QStringLiteral("Ethernet"), QStringLiteral("cables"), 2);
        f.save(QStringLiteral("Shouting"), QStringLiteral("THE NET"), 3);
        f.save(QStringLiteral("Plain"), QStringLiteral("a net"), 4);
        f.save(QStringLiteral("Barn"), QStringLiteral("hay"), 5);
        f.save(QStringLiteral("Dots"), QStringLiteral("a.b f(x) \\d"), 6);
        f.save(QStringLiteral("Almost"), QStringLiteral("axb 1"), 7);
        f.save(QStringLiteral("Quotes"), QStringLiteral("x[\"'y"), 0);
        // The fetched variable titles hides the helper of the same name; the leading :: reaches
        // the helper.
        QCOMPARE(::titles(Search::searchCards(f.allCards(), query)), titles);
    }

    // A card whose title holds the word goes ahead of a newer card holding it
    // in the content only, whatever the title's script and length.
    void singleWordTitleHitsFirst_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("titleHit");
        QTest::newRow("A to Z lower-cased") << QStringLiteral("ZEBRA AND ANT") << "zebra" << true;
        QTest::newRow("word at the title's end") << QStringLiteral("Big Zebra") << "zebra" << true;
        // The title's capital letter must fold to the query's small one when titles are ranked,
        // although LIKE folds ASCII letters only. The card itself is found through its content,
        // which repeats the query as typed.
        QTest::newRow("letters beyond ASCII") << QStringLiteral("Über Zebra") << "über" << true;
        QTest::newRow("Chinese") << QStringLiteral("斑马笔记") << "斑马" << true;
        // The title has 305 units and the word starts at unit 300, so a title test that stopped
        // after 256 units would rank the card too low.
        QTest::newRow("title longer than 256 units, word at its end")
            << QString(300, QLatin1Char('x')) + QStringLiteral("ZEBRA") << "zebra" << true;
        QTest::newRow("word only in the content") << QStringLiteral("Animals") << "zebra" << false;
        // Full case folding would make the long s equal to s and turn Sun into a title hit. The
        // single-word rules do not fold it, so the card stays a content hit.
        QTest::newRow("long s is no s in an ASCII title")
            << QStringLiteral("Sun") << QStringLiteral("\u017Fun") << false;
    }

    void singleWordTitleHitsFirst()
    {
        QFETCH(QString, title);
        QFETCH(QString, query);
        QFETCH(bool, titleHit);
        // Both cards hold the query in their content, so both are found in each row and only their
        // order is tested. Without a title hit the newer card leads; with one, the older card
        // overtakes it.
        const KeloCard newer = memoryCard(QStringLiteral("Newer"), query, 2);
        const KeloCard older = memoryCard(title, QStringLiteral("a ") + query, 1);
        const QStringList expected = titleHit ? QStringList{older.title(), newer.title()}
                                              : QStringList{newer.title(), older.title()};
        QCOMPARE(::titles(Search::searchCards({newer, older}, query)), expected);
    }

    // The search over cards in memory must find what the database's LIKE finds.
    void likeMatcherAgreesWithSqlite_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("text");
        // Each word is tried in each text, 28 times 15 rows. The texts mix letters with special
        // case folding, characters that need two UTF-16 units, an empty text, and near repeats
        // such as "aaab", where a search that moves on too far after a partial match would miss
        // "aab".
        const QStringList texts{"The NET",
                                "ÉCOLE école",
                                "straße STRASSE",
                                "a.b",
                                "ⅰⅱ Ⅰ",
                                "𝒜 ascii",
                                "kelvin K",
                                "naïve NAÏVE",
                                "",
                                "aaab",
                                "Ax ax Nx nx Aab NET",
                                "ax Ax nx Nx aAB net",
                                "ẞ µ Μ",
                                "ſun ΣΑ",
                                "卡片 aab 卡"};
        // Percent and underscore are wildcards for LikeMatcher. An underscore stands for one whole
        // character, so "𝒜_a" must step over a surrogate pair in UTF-16 and over several bytes in
        // UTF-8. The other tests that borrow this table give the words to WordFinder, which takes
        // these signs literally.
        const QStringList words{"net", "é",   "École", "ss",  "a.b", "ⅰ",    "𝒜",
                                "k",   "ï",   "aab",   "x",   "%",   "a%b",  "_",
                                "a_b", "%_%", "_s",    "𝒜_a", "N_T", "a%%",  "_%_%_",
                                "ß",   "µ",   "sun",   "σα",  "卡",  "片_a", "_卡"};
        for (const QString &word : words) {
            for (const QString &text : texts) {
                QTest::addRow("%s in %s", qPrintable(word), qPrintable(text)) << word << text;
            }
        }
    }

    void likeMatcherAgreesWithSqlite()
    {
        QFETCH(QString, word);
        QFETCH(QString, text);
        // LikeMatcher gets the bare word and looks anywhere in the text; the percent signs on both
        // sides make SQLite do the same.
        const bool like = sqliteLike(text, QStringLiteral("%") + word + QStringLiteral("%"));
        const LikeMatcher matcher(word);
        QCOMPARE(matcher.occursIn(text), like);
        // The same text is searched as UTF-16, as UTF-8 and as PackedText. All three must agree
        // with SQLite, so a change to one reading path cannot drift from the others unnoticed.
        QCOMPARE(matcher.occursIn(QUtf8StringView(text.toUtf8())), like);
        QCOMPARE(matcher.occursIn(PackedText(text)), like);
    }

    // The patterns by which the database narrows a search of several words
    // let through every text the exact test finds the word in.
    void likePatternLetsEveryFindThrough_data() { likeMatcherAgreesWithSqlite_data(); }

    void likePatternLetsEveryFindThrough()
    {
        QFETCH(QString, word);
        QFETCH(QString, text);
        // The word is lower-cased first, as the table also holds words such as "École" and "N_T".
        const QString lower = word.toLower();
        const QString pattern = WordFinder::likePattern(lower);
        // Only one direction is required: if the exact test finds the word, the pattern must
        // match. A pattern that matches too much merely costs another exact test, while one that
        // matches too little would lose a card for good.
        QVERIFY2(!WordFinder(lower).occursIn(text) || sqliteLike(text, pattern),
                 qPrintable(pattern));
    }

    // Where a word may be looked for in UTF-8, it is found at the same places,
    // from every start.
    void wordFinderFindsTheSameInUtf8_data() { likeMatcherAgreesWithSqlite_data(); }

    void wordFinderFindsTheSameInUtf8()
    {
        QFETCH(QString, word);
        QFETCH(QString, text);
        const WordFinder finder(word.toLower());
        // Such a word passes without a comparison, because its UTF-8 search is not meant to be
        // used; the empty word is among them.
        if (!finder.readsUtf8()) {
            return; // wordFinderReadsUtf8 tells which words these are
        }
        const QByteArray utf8 = text.toUtf8();
        // The end of the text is a valid start too, and nothing can be found from there. The guard
        // on from in the next check keeps at() inside the text for that last round.
        for (qsizetype from = 0; from <= text.size(); ++from) {
            // A start between the two halves of a surrogate pair has no matching byte position,
            // since cutting there would encode half a character.
            if (from < text.size() && text.at(from).isLowSurrogate()) {
                continue;
            }
            // Positions differ between the encodings, so the start is turned into bytes by
            // encoding the text before it. In "ÉCOLE école", unit 1 is byte 2, because É takes two
            // bytes.
            const qsizetype inUtf8 =
                finder.indexIn(QUtf8StringView(utf8), text.first(from).toUtf8().size());
            // The way back: the bytes before the hit are decoded and their UTF-16 units counted. A
            // miss stays -1, so that it compares equal to the other search's miss.
            const qsizetype asUtf16 =
                inUtf8 < 0 ? -1 : QString::fromUtf8(utf8.first(inUtf8)).size();
            QCOMPARE(asUtf16, finder.indexIn(text, from));
        }
    }

    void wordFinderReadsUtf8_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("readsUtf8");
        QTest::newRow("ascii letters") << QStringLiteral("net") << true;
        QTest::newRow("ascii signs") << QStringLiteral("a.b_%1") << true;
        // The Kelvin sign equals k without regard to case but takes three bytes in UTF-8. A search
        // comparing ASCII bytes would pass over it, so a word with k must be searched in UTF-16.
        // The long s does the same to words with s.
        QTest::newRow("k: also the Kelvin sign") << QStringLiteral("kelvin") << false;
        QTest::newRow("s: also the long s") << QStringLiteral("sun") << false;
        QTest::newRow("beyond ascii") << QStringLiteral("é") << false;
        QTest::newRow("chinese") << QStringLiteral("卡片") << false;
        QTest::newRow("empty") << QString() << false;
    }

    void wordFinderReadsUtf8()
    {
        QFETCH(QString, word);
        QFETCH(bool, readsUtf8);
        QCOMPARE(WordFinder(word).readsUtf8(), readsUtf8);
    }

    // ...and still narrow: a text without the word does not pass.
    void likePatternNarrows_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("text");
        QTest::newRow("ascii") << QStringLiteral("lemma") << QStringLiteral("Lemm a");
        QTest::newRow("chinese") << QStringLiteral("卡片") << QStringLiteral("卡 片");
        // A percent sign copied into the pattern would span both x and let this text through. It
        // has to be narrowed to a single character, which still lets the literal text "a%b" pass.
        QTest::newRow("wildcard as one character")
            << QStringLiteral("a%b") << QStringLiteral("axxb");
    }

    void likePatternNarrows()
    {
        QFETCH(QString, word);
        QFETCH(QString, text);
        // The implication tested above would also hold for a pattern that matches everything; this
        // is what rules that out.
        QVERIFY(!sqliteLike(text, WordFinder::likePattern(word)));
    }

    void multiWordRanking_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("titles");
        // Three groups in order: both words in the title (Beta alpha at minute 7, Alpha beta at
        // 1), the words spread over title and content (Alpha at 2), and both in the content (Notes
        // at 8). Notes is the newest of the four and still comes last.
        const QStringList alphaBeta{"Beta alpha", "Alpha beta", "Alpha", "Notes"};
        QTest::newRow("title, then title and content, then content")
            << QStringLiteral("alpha beta") << alphaBeta;
        QTest::newRow("upper case, runs of blanks")
            << QStringLiteral(" ALPHA \t Beta ") << alphaBeta;
        // A space makes the query one of several words; every white space
        // then separates them.
        QTest::newRow("ideographic space") << QStringLiteral("alpha\u3000beta alpha") << alphaBeta;
        QTest::newRow("no-break space") << QStringLiteral("alpha\u00a0beta alpha") << alphaBeta;
        QTest::newRow("line separator at the end")
            << QStringLiteral("alpha beta\u2028") << alphaBeta;
        QTest::newRow("inside longer words") << QStringLiteral("alp bet") << alphaBeta;
        QTest::newRow("a word found nowhere") << QStringLiteral("alpha gamma") << QStringList{};
        // Read as a regular expression, the parenthesis would be invalid and \d would ask for a
        // digit, which no card has. Taken literally, the three words occur together only in
        // Symbols.
        QTest::newRow("pattern characters are literal")
            << QStringLiteral("a.b ( \\d") << QStringList{"Symbols"};
        QTest::newRow("plus sign") << QStringLiteral("a+b x") << QStringList{"Symbols"};
    }

    void multiWordRanking()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, titles);
        // The cards are listed newest first, so the expected order within a group is also their
        // order in this list. Unrelated, the newest, holds alpha alone and must not appear for
        // alpha and beta.
        const QList<KeloCard> allCards{
            memoryCard(QStringLiteral("Unrelated"), QStringLiteral("alpha only"), 9),
            memoryCard(QStringLiteral("Notes"), QStringLiteral("alpha and beta"), 8),
            memoryCard(QStringLiteral("Beta alpha"), QString(), 7),
            memoryCard(QStringLiteral("Symbols"), QStringLiteral("x a.b a+b (y) \\d"), 6),
            memoryCard(QStringLiteral("Near miss"), QStringLiteral("axb a b d y"), 5),
            memoryCard(QStringLiteral("Alpha"), QStringLiteral("has beta"), 2),
            memoryCard(QStringLiteral("Alpha beta"), QString(), 1),
        };
        QCOMPARE(::titles(Search::searchCards(allCards, query)), titles);
    }

    void findHitLines_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("segments");
        // Shows the whole shape. Each hit has a plain segment on both sides, even an empty one,
        // and a line feed segment stands between two lines that are kept. Here "a foo" gives "a ",
        // "foo" and "", then comes the line feed, the line bar is dropped, and "FOO b" gives "",
        // "FOO" and " b".
        QTest::newRow("lines with hits only, no trailing line feed")
            << QStringList{"foo"} << QStringLiteral("a foo\nbar\nFOO b")
            << QStringList{"0:a ", "1:foo", "0:", "0:\n", "0:", "1:FOO", "0: b"};
        QTest::newRow("no hit") << QStringList{"foo"} << QStringLiteral("bar") << QStringList{};
        QTest::newRow("adjacent hits") << QStringList{"o"} << QStringLiteral("oo")
                                       << QStringList{"0:", "1:o", "0:", "1:o", "0:"};
        // The order of the words decides, not their length: a is taken at position 0 and only b is
        // left, in which ab no longer occurs.
        QTest::newRow("earlier word wins at one position")
            << QStringList{"a", "ab"} << QStringLiteral("ab") << QStringList{"0:", "1:a", "0:b"};
        QTest::newRow("several words")
            << QStringList{"fox", "dog"} << QStringLiteral("x\nThe Fox\ny\na dog\nz")
            << QStringList{"0:The ", "1:Fox", "0:", "0:\n", "0:a ", "1:dog", "0:"};
        QTest::newRow("upper case word")
            << QStringList{"FOO"} << QStringLiteral("foo") << QStringList{"0:", "1:foo", "0:"};
        QTest::newRow("dot is literal") << QStringList{"a.b"} << QStringLiteral("axb a.b")
                                        << QStringList{"0:axb ", "1:a.b", "0:"};
        QTest::newRow("unbalanced parenthesis")
            << QStringList{"("} << QStringLiteral("f(x)") << QStringList{"0:f", "1:(", "0:x)"};
        QTest::newRow("backslash")
            << QStringList{"\\d"} << QStringLiteral("1 \\d") << QStringList{"0:1 ", "1:\\d", "0:"};
        // The empty line after the line feed has no hit, so it is dropped and brings no line feed
        // segment with it.
        QTest::newRow("last line empty")
            << QStringList{"foo"} << QStringLiteral("foo\n") << QStringList{"0:", "1:foo", "0:"};
        QTest::newRow("chinese") << QStringList{"卡片"} << QStringLiteral("这是卡片")
                                 << QStringList{"0:这是", "1:卡片", "0:"};
        QTest::newRow("no words") << QStringList{} << QStringLiteral("abc") << QStringList{};
        // An empty word would match at each position, so it must be ignored and not give empty
        // hits.
        QTest::newRow("empty word") << QStringList{""} << QStringLiteral("abc") << QStringList{};
    }

    void findHitLines()
    {
        QFETCH(QStringList, words);
        QFETCH(QString, text);
        QFETCH(QStringList, segments);
        QCOMPARE(described(Search::findHitLines(words, text)), segments);
    }

    // The quick check that skips most non-matching cards must agree with Qt's
    // case-insensitive search, or it would drop real hits.
    // Long lists are searched in slices at once; the hits come in the order
    // of one loop over the cards, none lost or doubled at a slice's edge.
    void longListsKeepTheirOrder_data()
    {
        QTest::addColumn<QString>("query");
        // Tells which cards the query should find. 5 stands for needle, held by cards whose number
        // divides by 5 or by 7; 7 stands for needle and hay together, held by those dividing by 7.
        QTest::addColumn<int>("every");
        QTest::newRow("one word") << QStringLiteral("needle") << 5;
        QTest::newRow("several words") << QStringLiteral("needle hay") << 7;
    }

    void longListsKeepTheirOrder()
    {
        QFETCH(QString, query);
        QFETCH(int, every);
        constexpr int count = 20000;
        QList<KeloCard> cards;
        QStringList expected;
        for (int i = 0; i < count; ++i) {
            const QString title = QStringLiteral("card %1").arg(i);
            // The numbers 35, 5 and 7 are tested in this order so that a multiple of both gets
            // both words. Card 5 holds needle, card 7 hay needle, card 35 needle hay and card 3
            // straw.
            const QString content = i % 35 == 0  ? QStringLiteral("needle hay")
                                    : i % 5 == 0 ? QStringLiteral("needle")
                                    : i % 7 == 0 ? QStringLiteral("hay needle")
                                                 : QStringLiteral("straw");
            // The minute falls as i grows, so card 0 is the newest and the expected order is the
            // order of the loop. The words occur in no title, which keeps all hits in one group.
            cards.append(memoryCard(title, content, count - i));
            // With 5 the expected cards begin 0, 5, 7, 10; with 7 they begin 0, 7, 14. The second
            // condition adds the multiples of 7 for the single word needle, as their content holds
            // it too.
            if (i % every == 0 || (every == 5 && i % 7 == 0)) {
                expected << title;
            }
        }
        QCOMPARE(::titles(Search::searchCards(cards, query)), expected);
    }

    void storedSearchFindsWhatTheListFinds_data()
    {
        QTest::addColumn<QString>("query");
        for (const char *query : {"",           " ",           "beta",
                                  "BETA",       "b_ta",        "b%a",
                                  "%",          "_",           "k",
                                  "say",        "卡片",        "pad",
                                  "beta gamma", "gamma beta",  "300 k",
                                  "say 300",    "beta  zebra", "zebra",
                                  "beta ",      "  beta",      "\u3000beta\u3000卡片",
                                  "café ß",     "µ CAFÉ",      "b_ta gamma",
                                  "b%a gamma",  "卡片 notes",  "sun 300"}) {
            QTest::addRow("\"%s\"", query) << QString::fromUtf8(query);
        }
        // The letter takes two bytes in UTF-8, so the word has 50000 bytes, SQLite's default limit
        // for a LIKE pattern; a pattern holding it whole between percent signs would exceed that
        // and raise an error. The search must answer as the list does, without failing.
        QTest::newRow("word longer than a database pattern") << QString(25000, u'é');
        QTest::newRow("word longer than a database pattern among others")
            << QStringLiteral("beta ") + QString(25000, u'é');
        // Sixteen times beta, then a word that no card holds. A search that looked only at the
        // first sixteen words would return the cards with beta, where the right answer is none.
        QTest::newRow("seventeenth word misses")
            << QStringLiteral("beta ").repeated(16) + QStringLiteral("zebra");
    }

    // The command line reads only the cards a query finds; it must find the
    // same items, in the same order, as the search over the list of all
    // cards, relations included.
    void storedSearchFindsWhatTheListFinds()
    {
        QFETCH(QString, query);
        SearchFixture f;
        f.save(QStringLiteral("Beta notes"), QStringLiteral("gamma"), 1, {QStringLiteral("beta")});
        f.save(QStringLiteral("Gamma"), QStringLiteral("on [[Beta notes]] and beta"), 2);
        // Two cards share minute 3, so the update time alone cannot order them. Both searches must
        // settle the tie in the same way.
        f.save(QStringLiteral("Same minute A"), QStringLiteral("beta"), 3);
        f.save(QStringLiteral("Same minute B"), QStringLiteral("BETA gamma"), 3);
        // The Kelvin sign and the long s fold to k and s for the several-word
        // search, not for the single-word LIKE rules.
        f.save(QStringLiteral("Temperature"), QStringLiteral("300 \u212a, \u017fay"), 4);
        f.save(QStringLiteral("卡片 notes"), QStringLiteral("一张卡片\u3000beta"), 5);
        f.save(QStringLiteral("Padded"), QString(50, u' ') + QStringLiteral("pad"), 6);
        // Case forms the database's LIKE does not fold.
        f.save(QStringLiteral("CAFÉ"), QStringLiteral("\u1e9e and \u039c, ſun"), 8);
        f.save(QStringLiteral("Nothing"), QString(), 7);
        // Enough other cards for a query finding a few of them to read only
        // those, and one finding most to read the whole list.
        for (int filler = 0; filler < 40; ++filler) {
            // The negative minutes put the fillers at baseTime or before it, behind the named
            // cards, which start at minute 1.
            f.save(QStringLiteral("Filler %1").arg(filler), QStringLiteral("straw"), -filler);
        }
        KeloCard child = f.cards.retrieveKeloCardByTitle(QStringLiteral("Gamma"));
        // Gives Gamma a source card, so the comparison of the JSON forms below has a relation to
        // cover.
        child.setFrom({f.cards.retrieveKeloCardByTitle(QStringLiteral("Beta notes"))});
        f.cards.createOrUpdateKeloCard(child);
        // Saving the card again may have changed its update time, so it is put back to minute 2 to
        // keep the intended order.
        f.db.updateKeloCardRowUpdatedAt(child.id(), baseTime.addSecs(60 * 2));

        const QList<SearchItem> expected = Search::search(f.cards, f.allCards(), query);
        const QList<SearchItem> stored = Search::searchStored(f.cards, query);
        // Comparing the short forms first gives a readable difference, and it also proves both
        // lists equally long. The loop below relies on that when it indexes stored with positions
        // taken from expected.
        QCOMPARE(described(stored), described(expected));
        for (qsizetype i = 0; i < expected.size(); ++i) {
            QCOMPARE(stored.at(i).toJson(), expected.at(i).toJson());
        }
    }

    void wordFinderAgreesWithQt_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("found");
        QTest::newRow("plain") << QStringLiteral("lemma") << QStringLiteral("a Lemma b") << true;
        QTest::newRow("only upper case") << QStringLiteral("net") << QStringLiteral("NET") << true;
        // Each l in the text is a false start: link and plan fail at once, and lemm matches four
        // letters before the text ends.
        QTest::newRow("first letter without the rest")
            << QStringLiteral("lemma") << QStringLiteral("link plan lemm") << false;
        QTest::newRow("at the very end") << QStringLiteral("ab") << QStringLiteral("xxab") << true;
        QTest::newRow("cut by the end") << QStringLiteral("abc") << QStringLiteral("xab") << false;
        QTest::newRow("longer than the text")
            << QStringLiteral("abc") << QStringLiteral("a") << false;
        QTest::newRow("empty text") << QStringLiteral("a") << QString() << false;
        QTest::newRow("kelvin sign folds to k")
            << QStringLiteral("kelvin") << QStringLiteral("\u212Aelvin") << true;
        QTest::newRow("long s folds to s")
            << QStringLiteral("sun") << QStringLiteral("\u017Fun") << true;
        QTest::newRow("greek final sigma")
            << QStringLiteral("\u03C3\u03B1") << QStringLiteral("\u03A3\u0391") << true;
        QTest::newRow("dotted capital I")
            << QStringLiteral("i") << QStringLiteral("\u0130") << false;
        QTest::newRow("first letter outside the basic plane")
            << QStringLiteral("\U00010428x") << QStringLiteral("a\U00010400X") << true;
        QTest::newRow("pattern characters")
            << QStringLiteral("a.b(") << QStringLiteral("axb( a.b(") << true;
        QTest::newRow("chinese") << QStringLiteral("卡片") << QStringLiteral("这是卡片") << true;
        // The nearest hit must win, whichever case form it has. The hit is at position 6 here, and
        // a search starting from 7 must go on to LEMMA at 12. The next row swaps the two forms.
        QTest::newRow("upper case form first, lower case form matches")
            << QStringLiteral("lemma") << QStringLiteral("Lx lx lemma LEMMA") << true;
        QTest::newRow("lower case form first, upper case form matches")
            << QStringLiteral("lemma") << QStringLiteral("lx Lx LEMMA lemma") << true;
    }

    void wordFinderAgreesWithQt()
    {
        QFETCH(QString, word);
        QFETCH(QString, text);
        QFETCH(bool, found);
        // Holds the table itself against Qt first, so a wrong expectation in a row is not mistaken
        // for an error in WordFinder.
        QCOMPARE(QStringView(text).contains(word, Qt::CaseInsensitive), found);
        QCOMPARE(WordFinder(word).occursIn(text), found);
        // Unlike the UTF-8 test, this one also starts inside surrogate pairs, since both searches
        // count in UTF-16 units. The start at the very end must give -1 from both.
        for (qsizetype from = 0; from <= text.size(); ++from) {
            QCOMPARE(WordFinder(word).indexIn(text, from),
                     QStringView(text).indexOf(word, from, Qt::CaseInsensitive));
        }
    }

    // add and remove, from a stored history: what they return and what is
    // stored afterwards.
    void historyChange_data()
    {
        QTest::addColumn<bool>("adding");
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("add: first entry")
            << true << QStringList{} << QStringLiteral("a") << QStringList{"a"};
        QTest::newRow("add: repeat moves to the front")
            << true << QStringList{"a", "x", "b"} << QStringLiteral("x")
            << QStringList{"x", "a", "b"};
        QTest::newRow("add: query trimmed before comparing")
            << true << QStringList{"x", "a", "b"} << QStringLiteral(" a ")
            << QStringList{"a", "x", "b"};
        QTest::newRow("add: blank query changes nothing")
            << true << QStringList{"a"} << QStringLiteral("  ") << QStringList{"a"};
        // The twenty stored entries run from q1, the newest, to q20, the oldest. The new entry
        // goes in front and pushes out q20.
        QTest::newRow("add: oldest dropped beyond twenty")
            << true << numbered("q", 20) << QStringLiteral("new")
            << QStringList{"new"} + numbered("q", 19);
        // The repeat has to be taken out before the list is cut to twenty. The result is q20
        // followed by q1 to q19, with nothing lost.
        QTest::newRow("add: repeat of the oldest keeps twenty")
            << true << numbered("q", 20) << QStringLiteral("q20")
            << QStringList{"q20"} + numbered("q", 19);
        QTest::newRow("remove: every equal entry")
            << false << QStringList{"a", "x", "a"} << QStringLiteral("a") << QStringList{"x"};
        // add trims its query but remove does not, so an entry is removed only by the text it is
        // stored as.
        QTest::newRow("remove: exact text only")
            << false << QStringList{"a", "x"} << QStringLiteral(" a ") << QStringList{"a", "x"};
        QTest::newRow("remove: absent entry")
            << false << QStringList{"a"} << QStringLiteral("b") << QStringList{"a"};
        QTest::newRow("remove: last entry")
            << false << QStringList{"a"} << QStringLiteral("a") << QStringList{};
    }

    void historyChange()
    {
        QFETCH(bool, adding);
        QFETCH(QStringList, before);
        QFETCH(QString, query);
        QFETCH(QStringList, after);
        SearchFixture f;
        // Written straight to the settings in the stored form, entries joined by "|,|", so that
        // the starting state does not depend on add.
        f.settings.write(SettingsKeys::searchHistory, before.join(QStringLiteral("|,|")));
        SearchHistory history(&f.settings);
        QCOMPARE(adding ? history.add(query) : history.remove(query), after);
        // The returned list and the stored one must be the same; a change that is returned but not
        // written fails here.
        QCOMPARE(history.get(), after);
    }

    // What get() reads from the stored value, damaged values included.
    void historyStoredValue_data()
    {
        QTest::addColumn<QJsonValue>("stored");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<bool>("damaged");
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << QStringList{} << false;
        QTest::newRow("empty text") << QJsonValue(QString()) << QStringList{} << false;
        // Null counts as no history and brings no warning, unlike a number or an array.
        QTest::newRow("null") << QJsonValue() << QStringList{} << false;
        QTest::newRow("joined entries")
            << QJsonValue(QStringLiteral("a|,|b c|,|d")) << QStringList{"a", "b c", "d"} << false;
        QTest::newRow("other separators are text")
            << QJsonValue(QStringLiteral("a,b|c")) << QStringList{"a,b|c"} << false;
        // Two separators in a row enclose an empty entry, which reading keeps. Cleaning belongs to
        // add and clean, not to get.
        QTest::newRow("empty entry read as stored")
            << QJsonValue(QStringLiteral("a|,||,|b")) << QStringList{"a", "", "b"} << false;
        QTest::newRow("number") << QJsonValue(42) << QStringList{} << true;
        QTest::newRow("array") << QJsonValue(QJsonArray{"a", "b"}) << QStringList{} << true;
    }

    void historyStoredValue()
    {
        QFETCH(QJsonValue, stored);
        QFETCH(QStringList, entries);
        QFETCH(bool, damaged);
        SearchFixture f;
        f.settings.write(SettingsKeys::searchHistory, stored);
        if (damaged) {
            // Must be announced before the history is read. Qt Test also fails the row if the
            // announced message does not arrive, so this checks that the warning is really logged.
            QTest::ignoreMessage(QtWarningMsg, damagedHistoryWarning);
        }
        QCOMPARE(SearchHistory(&f.settings).get(), entries);
    }

    void damagedHistoryIsCleanedOnAdd_data()
    {
        QTest::addColumn<QJsonValue>("stored");
        QTest::addColumn<QString>("written");
        QTest::newRow("not a text") << QJsonValue(42) << QStringLiteral("q");
        // The stored text splits into " a ", "", "  " and "b". Trimming and dropping the blanks
        // leaves a and b, and the new query goes in front.
        QTest::newRow("blank and padded entries")
            << QJsonValue(QStringLiteral(" a |,||,|  |,|b")) << QStringLiteral("q|,|a|,|b");
        // The entries only become equal after trimming: "a" and " a" collapse into one, and "q "
        // gives way to the added q.
        QTest::newRow("repeats once trimmed")
            << QJsonValue(QStringLiteral("a|,| a|,|q ")) << QStringLiteral("q|,|a");
    }

    void damagedHistoryIsCleanedOnAdd()
    {
        QFETCH(QJsonValue, stored);
        QFETCH(QString, written);
        SearchFixture f;
        f.settings.write(SettingsKeys::searchHistory, stored);
        SearchHistory(&f.settings).add(QStringLiteral("q"));
        // Compares the raw stored value, since get would not show whether the entries were written
        // back in cleaned form.
        QCOMPARE(f.settings.value(SettingsKeys::searchHistory), QJsonValue(written));
    }

    void historyClean_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QStringList>("cleaned");
        QTest::newRow("trimmed, blanks dropped")
            << QStringList{" a ", "", "  ", "b\t"} << QStringList{"a", "b"};
        QTest::newRow("first twenty kept") << numbered("q", 25) << numbered("q", 20);
        // The blank has to be dropped before counting. Cutting these 21 entries to twenty first
        // would lose q20.
        QTest::newRow("blanks do not count toward twenty")
            << QStringList{""} + numbered("q", 20) << numbered("q", 20);
    }

    void historyClean()
    {
        QFETCH(QStringList, entries);
        QFETCH(QStringList, cleaned);
        QCOMPARE(SearchHistory::clean(entries), cleaned);
    }

    // The stored separator is dropped from a query: the entry stays one.
    void separatorInsideQueryIsDropped_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("history");
        QTest::newRow("inside") << "p|,|q" << QStringList{"pq", "old"};
        QTest::newRow("at the start") << "|,|p" << QStringList{"p", "old"};
        // The separator must go before the trimming: removing it leaves "p ", which still ends in
        // a space. Trimming first would store that space.
        QTest::newRow("at the end") << "p |,|" << QStringList{"p", "old"};
        QTest::newRow("twice") << "a|,|b|,|c" << QStringList{"abc", "old"};
        // Nothing is left once the separator is dropped, so this counts as a blank query and
        // leaves the history as it was.
        QTest::newRow("only the separator") << "|,|" << QStringList{"old"};
        QTest::newRow("half a separator stays") << "a|,b" << QStringList{"a|,b", "old"};
    }

    void separatorInsideQueryIsDropped()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, history);
        SearchFixture f;
        SearchHistory searchHistory(&f.settings);
        searchHistory.add(QStringLiteral("old"));
        QCOMPARE(searchHistory.add(query), history);
        QCOMPARE(searchHistory.get(), history);
    }

    void historyIsOnDiskWhenAddReturns()
    {
        SearchFixture f;
        SearchHistory(&f.settings).add(QStringLiteral("saved"));
        // add has to save at once instead of leaving the write pending, so the entry is kept even
        // if the process ends right after the call.
        QVERIFY(!f.settings.hasPendingWrites());
        // A second store reads the file afresh, so the entry can only come from the disk and not
        // from the first store's memory.
        SettingsStore reread(f.settings.filePath());
        QCOMPARE(SearchHistory(&reread).get(), QStringList{"saved"});
    }

    void failedWriteRaisesError()
    {
        QTemporaryDir dir;
        const QString blocker = dir.filePath(QStringLiteral("file"));
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // The parent of this path is an ordinary file, so no folder can be made there and the
        // write must fail, whatever rights the user running the test has.
        SettingsStore store(blocker + QStringLiteral("/settings.json"));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 SearchHistory(&store).add(QStringLiteral("q")));
    }

    void defaultHistoryUsesProcessStore()
    {
        QTemporaryDir dir;
        // The instance shared by the process may already exist for another folder. It is dropped
        // before the folder changes, so that the next use builds it for the new one.
        SettingsStore::resetInstance();
        AppPaths::setDataDirectory(dir.path());
        SearchHistory().add(QStringLiteral("q"));
        // Reads through the storage functions, which shows that a history built without a store
        // writes to the same place they read from.
        QCOMPARE(storage::readStorage(), QStringLiteral("q"));
        // The shared instance and the folder setting would outlive this test, while its temporary
        // folder is deleted on return; both are reset so that nothing later works on the deleted
        // folder.
        SettingsStore::resetInstance();
        AppPaths::setDataDirectory(QString());
    }
};

// The guiless form creates a QCoreApplication, so the tests run without a display. The moc file
// has to be included below because the Q_OBJECT class is defined in a .cpp file and not in a
// header.
QTEST_GUILESS_MAIN(TestSearch)
#include "test_search.moc"
