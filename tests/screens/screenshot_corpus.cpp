/*
 * Fills a card repository with a fixed set of sample cards for the screenshots. corpus() gives
 * plain descriptions, and saveScreenshotCorpus() turns each into a card and saves it before it
 * takes the next. The order matters twice: parents are looked up by title among the cards already
 * saved, and the save order decides where a card stands in the list. Titles link the whole set,
 * since parents, [[references]] and the screenshot tests all find cards by them.
 */
#include "screenshot_corpus.h"

#include "cards/card_save_service.h"
#include "cards/kelo_card_repository.h"

namespace {
// A card described by plain values. Parents are titles because the ids of the cards are not known
// until the set is being saved.
struct CorpusCard {
    // Acts as the key of the entry, so it must be unique in the corpus: a second entry with the
    // same title would take up the first one's card and replace its content.
    QString title;
    QString content;
    QStringList tags;
    QStringList parents; // titles of cards saved before this one
};

// A parent must stand above its children, as "Zettelkasten" does above "Atomic notes", while a
// [[reference]] may point further down. The screenshot tests retrieve several cards by exact title
// and place the caret in "Editing sample" by searching for "Plain", "bold words", "\frac" and
// "[[Deriv", so those texts must stay. Adding, removing or moving entries also shifts which cards
// the middle picture of the home list shows, as it starts at a fixed row.
QList<CorpusCard> corpus()
{
    // Saved in this order; the list shows the last one first.
    return {
        {"Empty card", "", {}, {}},
        {"Code", "Inline code is plain text: for (int i = 0; i < n; ++i) sum += a[i];", {}, {}},
        {"Poem",
         "*Stopping by Woods on a Snowy Evening*\nWhose woods these are I think I know."
         "\nHis house is in the village though;",
         {"poetry"},
         {}},
        {"Long content",
         "Lorem ipsum dolor sit amet, consectetur adipiscing elit. Sed do "
         "eiusmod tempor incididunt ut labore et dolore magna aliqua.\n"
         "Ut enim ad minim veniam, quis nostrud exercitation ullamco laboris.\n"
         "Duis aute irure dolor in reprehenderit in voluptate velit esse.\n"
         "Excepteur sint occaecat cupidatat non proident.",
         {"sample"},
         {}},
        {"A very long title that goes on and on so that it needs more than two lines in a "
         "narrow window to show all of its words",
         "Short content under a long title.",
         {},
         {}},
        {"Self reference", "This card mentions [[Self reference]] itself.", {}, {}},
        {"Broken formula",
         "A formula with a TeX error shows its source: $$\\frac{1}{$$.",
         {"math"},
         {}},
        {"Matrix",
         "$$\\begin{pmatrix} a & b \\\\ c & d \\end{pmatrix}^{-1} = "
         "\\frac{1}{ad-bc}\\begin{pmatrix} d & -b \\\\ -c & a \\end{pmatrix}$$",
         {"math", "linear algebra"},
         {}},
        {"Shopping", "* milk\n* **bread**\n* *eggs*\n* 苹果", {"life"}, {}},
        {"Meeting notes",
         "Discussed [[Project plan]] and the *schedule*.\n* next review on "
         "Friday\n* **owner**: Alice",
         {"work"},
         {}},
        {"Project plan",
         "Phases: design, build, test. See [[Meeting notes]].",
         {"work", "plan"},
         {"Meeting notes"}},
        {"Reading list",
         "* ***How to Take Smart Notes*** by Sönke Ahrens\n"
         "* *The Art of Computer Programming*\n* **SICP**",
         {"books"},
         {}},
        {"How to Take Smart Notes",
         "Ahrens explains the slip-box of Niklas Luhmann: "
         "**literature notes**, **permanent notes**, and the index.",
         {"books", "method"},
         {"Reading list"}},
        {"Quadratic formula", "$$x = \\frac{-b \\pm \\sqrt{b^2 - 4ac}}{2a}$$", {"math"}, {}},
        {"Euler's identity",
         "The most beautiful equation: $$e^{i\\pi} + 1 = 0$$, joining "
         "*five* constants.",
         {"math"},
         {}},
        {"Gaussian integral",
         "Block formula:\n$$\\int_{-\\infty}^{\\infty} e^{-x^2}\\,dx = "
         "\\sqrt{\\pi}$$\nSquaring it gives a double integral in polar "
         "coordinates.",
         {"math", "calculus"},
         {"Euler's identity"}},
        {"Derivative",
         "$$\\frac{d}{dx} x^n = n x^{n-1}$$ for every real $$n$$.",
         {"math", "calculus"},
         {"Gaussian integral"}},
        {"Sum", "$$\\sum_{k=1}^{n} k = \\frac{n(n+1)}{2}$$", {"math"}, {"Derivative"}},
        {"Many tags",
         "A card with a row of tags that is wider than the tile.",
         {"alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta", "theta", "iota", "kappa",
          "lambda", "omicron"},
         {}},
        {"Zettelkasten",
         "A **card index** of small notes, each about *one* idea, linked to "
         "each other.\n* write in your own words\n* link to [[Atomic notes]]\n"
         "* keep the links, not the folders",
         {"method", "notes"},
         {}},
        {"Atomic notes",
         "One idea per card. A card that needs two titles is two cards.",
         {"method"},
         {"Zettelkasten"}},
        {"Linking",
         "Every new card should refer to at least one older card: "
         "[[Zettelkasten]], [[Atomic notes]].",
         {"method"},
         {"Zettelkasten"}},
        {"Nested ideas",
         "* first level\n  * second level\n    * third level",
         {"sample"},
         {"Atomic notes"}},
        {"Questions",
         "Why do **small** notes work better than *large* ones?\n"
         "* easier to link\n* easier to reuse",
         {"method"},
         {"Atomic notes", "Linking"}},
        {"Many parents",
         "Children of several cards show every parent chip.",
         {},
         {"Zettelkasten", "Linking", "Atomic notes", "Reading list"}},
        {"Editing sample",
         "Plain text, then **bold words** and *italic words*.\n"
         "* a list item\n* another one with [[Derivative]]\n"
         "Inline $$e^{i\\pi} + 1 = 0$$ in a line.\n"
         "$$\\frac{a}{b} = \\sqrt{x^2 + y^2}$$\n"
         "More text after the formula, and 中文内容。",
         {"editing", "math"},
         {"Derivative", "Questions"}},
        {"Newest card",
         "The most recently saved card comes first in the list.",
         {"sample"},
         {"Questions"}},
        {"勾股定理", "直角三角形中 $$a^2 + b^2 = c^2$$，其中 $$c$$ 为斜边。", {"数学"}, {}},
        {"卡片笔记法",
         "卡片盒笔记法强调**原子化**：每张卡片只写*一个*想法。\n"
         "* 用自己的话写\n* 与旧卡片建立[[链接]]\n* 标签用于检索",
         {"方法", "笔记"},
         {"Zettelkasten"}},
        {"链接", "新卡片至少引用一张旧卡片，例如 [[卡片笔记法]]。", {"方法"}, {"卡片笔记法"}},
        {"中英混排 Mixed",
         "中文与 English 混排，**加粗**与*斜体*，行内公式 $$\\alpha + \\beta$$：\n"
         "$$\\int_0^1 x^2\\,dx = \\frac{1}{3}$$\n* 列表项 with [[Zettelkasten]]",
         {"混排", "math"},
         {"勾股定理"}},
    };
}
// The card with the title if a reference made it already, else a new one.
KeloCard cardTitled(KeloCardRepository &repository, const QString &title)
{
    // Returns on the first match, so the body runs at most once; with no match the loop is skipped
    // and a new card is made.
    for (const KeloCard &card : repository.listKeloCardsByTitles({title})) {
        return card;
    }
    // Carries just the title and is not stored here; the caller fills it in and saves it.
    KeloCard card;
    card.setTitle(title);
    return card;
}
} // namespace

// Where a title is already stored, that card is taken and given the content and tags of the entry
// instead of a second card being added.
void saveScreenshotCorpus(KeloCardRepository &repository)
{
    CardSaveService saver(repository);
    for (const CorpusCard &entry : corpus()) {
        // Saving "Meeting notes" meets [[Project plan]] before that entry's turn. When the turn
        // comes, the card made for the reference is found here and filled in; a fresh card would
        // leave two with one title.
        KeloCard card = cardTitled(repository, entry.title);
        card.setContent(entry.content);
        card.setTags(entry.tags);
        for (const QString &parent : entry.parents) {
            // Relies on the parent having been saved in an earlier round of this loop.
            card.addFrom(repository.retrieveKeloCardByTitle(parent));
        }
        // Saving inside the loop, not after it, is what lets later entries find this card as a
        // parent or by its title.
        saver.save(card, {});
    }
}
