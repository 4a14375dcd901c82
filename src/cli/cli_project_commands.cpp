/*
 * Runs the commands on projects and pins and returns the text to print. A table maps the command
 * name to a method; callers ask handles() first and then call run(). The methods take their words
 * by position from the command line and refuse by throwing before they write. Create, rename and
 * the pin commands then read the stored state again, so the answer shows what was kept. Both
 * repositories are held by reference and must outlive the object.
 */
#include "cli_project_commands.h"

#include "cli_json.h"
#include "command_line.h"
#include "config/config_service.h"
#include "config/pins.h"
#include "projects/project_listing.h"
#include "projects/project_texts.h"

#include <QJsonArray>
#include <QSet>
#include <stdexcept>

namespace {
// Being marked as not returning lets a function with a result, such as listed(), end in a refusal
// without a return statement.
[[noreturn]] void refuse(const QString &message)
{
    throw std::runtime_error(message.toStdString());
}

// The trimmed name; a blank one is refused.
QString nameGiven(const QString &entered)
{
    const QString name = entered.trimmed();
    if (name.isEmpty()) {
        refuse(ProjectTexts::translated(ProjectTexts::nameCantBeEmpty));
    }
    return name;
}

QByteArray shallowCards(const QList<KeloCard> &cards)
{
    QByteArrayList items;
    for (const KeloCard &card : cards) {
        items.append(CliJson::object(
            {{QStringLiteral("id"), card.id()}, {QStringLiteral("title"), card.title()}}));
    }
    return '[' + items.join(',') + ']';
}

// Reads the pins anew, so a call after a change reports the list as it now stands.
QByteArray pinnedList(const QString &key)
{
    const QStringList ids = Pins::pinned(key, ConfigService::instance());
    return CliJson::object({{QStringLiteral("pinned"), QJsonArray::fromStringList(ids)}});
}
} // namespace

CliProjectCommands::CliProjectCommands(KeloCardRepository &cards, ProjectRepository &projects)
    : m_cards(cards), m_projects(projects)
{
}

// The keys must match the joined command names that CommandLine produces, a group and a word with
// one space between them. The table is built at the first call and shared afterwards.
const QHash<QString, CliProjectCommands::Command> &CliProjectCommands::commands()
{
    static const QHash<QString, Command> table = {
        {QStringLiteral("project list"), &CliProjectCommands::list},
        {QStringLiteral("project create"), &CliProjectCommands::create},
        {QStringLiteral("project rename"), &CliProjectCommands::rename},
        {QStringLiteral("project delete"), &CliProjectCommands::remove},
        {QStringLiteral("project add"), &CliProjectCommands::add},
        {QStringLiteral("project show"), &CliProjectCommands::show},
        {QStringLiteral("project markdown"), &CliProjectCommands::markdown},
        {QStringLiteral("pin tag"), &CliProjectCommands::pinTag},
        {QStringLiteral("pin project"), &CliProjectCommands::pinProject},
        {QStringLiteral("unpin tag"), &CliProjectCommands::unpinTag},
        {QStringLiteral("unpin project"), &CliProjectCommands::unpinProject},
    };
    return table;
}

bool CliProjectCommands::handles(const QString &command)
{
    return commands().contains(command);
}

QByteArray CliProjectCommands::run(const CommandLine &line)
{
    // The command must be one that handles() accepts: for an unknown name value() yields a null
    // member pointer, which must not be called.
    return (this->*commands().value(line.command()))(line);
}

// Pinned projects first, then the others, most recently updated first.
QByteArray CliProjectCommands::list(const CommandLine &)
{
    const QStringList pinned = Pins::pinnedProjects(ConfigService::instance());
    return CliJson::projects(
        ProjectListing::listProjects(m_projects.watchListProjectsWithCounts().first(), pinned));
}

QByteArray CliProjectCommands::create(const CommandLine &line)
{
    const QString entered = line.argument(0);
    const Project project = Project::fromName(nameGiven(entered));
    // The check has to come before the write. The message is given the name as it was typed, while
    // the project carries the trimmed one.
    refuseTakenName(project, entered);
    m_projects.createOrUpdateProject(project);
    return listed(project.id);
}

// Unlike the project list, which leaves a taken name to the store, a taken
// name is refused with the message of creation.
QByteArray CliProjectCommands::rename(const CommandLine &line)
{
    Project project = m_projects.retrieveProjectById(line.argument(0));
    project.name = nameGiven(line.argument(1));
    // The project already carries its new name here but keeps its id, so the check sees the state
    // that would be stored. Nothing is written until it passes.
    refuseTakenName(project, line.argument(1));
    m_projects.updateProjectNameById(project.id, project.name);
    return listed(project.id);
}

QByteArray CliProjectCommands::remove(const CommandLine &line)
{
    const QString id = m_projects.retrieveProjectById(line.argument(0)).id;
    m_projects.deleteProject(id);
    return CliJson::object({{QStringLiteral("deleted"), id}});
}

// Every title must name a card before anything is written; cards in the
// project already stay as they are.
QByteArray CliProjectCommands::add(const CommandLine &line)
{
    const QString id = m_projects.retrieveProjectById(line.argument(0)).id;
    const QList<KeloCard> allCards = m_cards.watchListAllKeloCards().first();
    // Starts with the cards that are in the project now and grows with the new ones, so it serves
    // both to detect repeats and to give the final count.
    QSet<QString> already;
    for (const KeloCard &card : m_projects.listKeloCardsByProjectId(id, allCards)) {
        already.insert(card.id());
    }
    QList<KeloCardProject> memberships;
    QJsonArray added;
    for (const QString &title : line.arguments(1)) {
        const KeloCard card = m_cards.retrieveKeloCardByTitle(title);
        memberships.append({card.id(), id, std::nullopt});
        // The membership is handed on in any case; only the report leaves out repeats. With card A
        // in the project and the titles A, B, B, three memberships are written, "added" is [B] and
        // "count" is 2.
        if (!already.contains(card.id())) {
            added.append(card.title());
            already.insert(card.id());
        }
    }
    // Written in one batch after the loop, so a lookup that throws for a later title leaves the
    // earlier ones unwritten as well.
    m_projects.batchCreateOrUpdateKeloCardProjectRow(memberships);
    return CliJson::object({{QStringLiteral("project"), id},
                            {QStringLiteral("added"), added},
                            {QStringLiteral("count"), already.size()}});
}

// The tree as the folder screen shows it; nothing is saved.
QByteArray CliProjectCommands::show(const CommandLine &line)
{
    const OpenedProject opened = open(line.argument(0));
    return CliJson::objectOf(
        CliJson::projectMembers(opened.project, true) +
        QList<CliJson::Member>{{QStringLiteral("cards"), shallowCards(opened.cards)}});
}

QByteArray CliProjectCommands::markdown(const CommandLine &line)
{
    const OpenedProject opened = open(line.argument(0));
    QHash<QString, KeloCard> cardsById;
    for (const KeloCard &card : opened.cards) {
        cardsById.insert(card.id(), card);
    }
    // This is Markdown text, not JSON, although it travels the same way as the other results.
    return opened.project.toMarkdown(cardsById).toUtf8();
}

QByteArray CliProjectCommands::pinTag(const CommandLine &line)
{
    const QString id = line.argument(0);
    // The lookup keeps the id of a tag that does not exist out of the stored pins.
    if (!m_cards.retrieveTagById(id)) {
        refuse(QStringLiteral("No tag with id \"%1\"").arg(id));
    }
    return pin(Pins::tagKey, QStringLiteral("Tag"), id);
}

QByteArray CliProjectCommands::pinProject(const CommandLine &line)
{
    const QString id = m_projects.retrieveProjectById(line.argument(0)).id;
    return pin(Pins::projectKey, QStringLiteral("Project"), id);
}

QByteArray CliProjectCommands::unpinTag(const CommandLine &line)
{
    // The id is not looked up among the tags, so a pin whose tag is gone can still be removed. The
    // same holds for projects below.
    return unpin(Pins::tagKey, QStringLiteral("Tag"), line.argument(0));
}

QByteArray CliProjectCommands::unpinProject(const CommandLine &line)
{
    return unpin(Pins::projectKey, QStringLiteral("Project"), line.argument(0));
}

CliProjectCommands::OpenedProject CliProjectCommands::open(const QString &projectId)
{
    OpenedProject opened{m_projects.retrieveProjectById(projectId), {}};
    opened.cards = m_projects.listKeloCardsByProjectId(opened.project.id,
                                                       m_cards.watchListAllKeloCards().first());
    QStringList ids;
    for (const KeloCard &card : std::as_const(opened.cards)) {
        ids.append(card.id());
    }
    // Works on the local copy of the project. It needs the ids of the cards collected above, so
    // the cards must be listed first.
    opened.project.syncTreeWithCards(ids);
    // Taken from the cards just listed, so the count and the card list of one answer agree.
    opened.project.count = int(opened.cards.size());
    return opened;
}

// The project as the project list shows it, with its count.
QByteArray CliProjectCommands::listed(const QString &projectId)
{
    // Goes through the list of all projects because that is where the counts come from. Callers
    // that change a project must write first and call this afterwards.
    for (const Project &project : m_projects.watchListProjectsWithCounts().first()) {
        if (project.id == projectId) {
            return CliJson::objectOf(CliJson::projectMembers(project, false));
        }
    }
    refuse(QStringLiteral("No project with id %1").arg(projectId));
}

void CliProjectCommands::refuseTakenName(const Project &project, const QString &entered)
{
    if (m_projects.hasDuplicatedProjectName(project)) {
        refuse(ProjectTexts::alreadyCreatedMessage(entered));
    }
}

// The pin buttons toggle, so a second pin or an unpin of what is not pinned
// is refused rather than stored.
QByteArray CliProjectCommands::pin(const QString &key, const QString &kind, const QString &id)
{
    ConfigService &config = ConfigService::instance();
    if (Pins::pinned(key, config).contains(id)) {
        // Both texts go into one arg() call, which fills the places at once; an id that itself
        // contains "%2" is then not filled in again. The kind serves the message alone, while the
        // key selects the list of pins.
        refuse(QStringLiteral("%1 \"%2\" is already pinned").arg(kind, id));
    }
    Pins::pin(key, id, config);
    return pinnedList(key);
}

QByteArray CliProjectCommands::unpin(const QString &key, const QString &kind, const QString &id)
{
    ConfigService &config = ConfigService::instance();
    // Checked before the change, so a refused unpin leaves the configuration untouched.
    if (!Pins::pinned(key, config).contains(id)) {
        refuse(QStringLiteral("%1 \"%2\" is not pinned").arg(kind, id));
    }
    Pins::unpin(key, id, config);
    return pinnedList(key);
}
