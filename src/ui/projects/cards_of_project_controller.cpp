/*
 * Runs the page of one project, holding the loaded project, its cards by id and the rows the view
 * shows. onInit() has to follow construction: it loads the project and starts following the global
 * card list. Edits of the tree pass through change(), which applies them in memory, and then
 * refreshProject(), which marks the project modified, rebuilds the rows and saves. Removing a card
 * calls refreshProject() directly and then deletes the membership. Live controllers are also kept
 * in a static list, through which refreshOpened() reaches them by project id.
 */
#include "cards_of_project_controller.h"

#include "app/service_registry.h"
#include "log/app_log.h"
#include "projects/project_repository.h"
#include "ui/home/card_list_model.h"
#include "ui/home/global_state.h"
#include "ui/i18n/messages.h"
#include "ui/shell/failure_message.h"
#include "ui/shell/shell_services.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <cstdio>
#include <exception>

namespace {
// The live controllers, as plain pointers that are not owned here. The constructor adds each one
// and the destructor takes it out, so no entry outlives its object.
QList<CardsOfProjectController *> &openedControllers()
{
    static QList<CardsOfProjectController *> opened;
    return opened;
}

void showTranslatedInfo(const char *key)
{
    ShellServices::instance().showInfo(Messages::translate(key));
}
} // namespace

CardsOfProjectController::CardsOfProjectController(const QString &projectId,
                                                   ProjectRepository *repository, QObject *parent)
    : QObject(parent), m_projectId(projectId),
      m_repository(ServiceRegistry::givenOrRegistered(repository))
{
    // Only registers the page; the project stays unloaded until onInit() or a refresh.
    openedControllers().append(this);
}

CardsOfProjectController::~CardsOfProjectController()
{
    openedControllers().removeAll(this);
    if (m_modified) {
        std::printf("Project has modified, try to sync if possible\n");
        // Flushed so that the line appears at once even when the output is buffered.
        std::fflush(stdout);
    }
}

void CardsOfProjectController::refreshOpened(const QString &projectId)
{
    // The same project can be open in several controllers, so the loop goes on after a match.
    for (CardsOfProjectController *controller : openedControllers()) {
        if (controller->m_projectId == projectId) {
            controller->refreshProjectWithCards();
        }
    }
}

void CardsOfProjectController::onInit()
{
    refreshProjectWithCards();
    // The global card model can be replaced as a whole. The old connection is dropped first, so
    // that only the current model triggers reloads and each change triggers one.
    const auto follow = [this] {
        disconnect(m_cardsConnection);
        if (CardListModel *cards = GlobalState::instance().keloCardsModel()) {
            m_cardsConnection = connect(cards, &CardListModel::cardsChanged, this,
                                        &CardsOfProjectController::reloadCards);
        }
    };
    // No reload is needed here, as refreshProjectWithCards() has just read the cards.
    follow();
    connect(&GlobalState::instance(), &GlobalState::keloCardsChanged, this, [this, follow] {
        follow();
        reloadCards();
    });
}

void CardsOfProjectController::refreshProjectWithCards()
{
    try {
        // Assigned only if the read succeeds, so a failed refresh keeps the project that was
        // loaded before.
        m_project = m_repository.retrieveProjectById(m_projectId);
    } catch (const std::exception &error) {
        // The page of a project that is gone stays empty.
        LOG_ERROR() << "project" << m_projectId << "could not be loaded:" << error.what();
        return;
    }
    emit projectChanged();
    reloadCards();
}

void CardsOfProjectController::reloadCards()
{
    if (!m_project) {
        return;
    }
    // Read into a local list first: if the query throws, the map, the tree and the rows stay as
    // they were.
    QList<KeloCard> cards;
    try {
        cards = m_repository.listKeloCardsByProjectId(m_projectId, allCards());
    } catch (const std::exception &error) {
        LOG_ERROR() << "cards of project" << m_projectId << "could not be read:" << error.what();
        return;
    }
    QStringList ids;
    m_cardsById.clear();
    for (const KeloCard &card : std::as_const(cards)) {
        ids.append(card.id());
        m_cardsById.insert(card.id(), card);
    }
    // Aligns the tree in memory only. It is neither saved nor counted as a modification here; the
    // next change by the user saves it along.
    m_project->syncTreeWithCards(ids);
    emit cardCountChanged();
    showTree();
}

void CardsOfProjectController::showTree()
{
    m_rows.setTree(m_project ? m_project->tree : QList<TreeNode>{}, m_cardsById);
}

// Needs a loaded project, since it dereferences m_project; its callers check that first.
void CardsOfProjectController::refreshProject()
{
    if (!m_modified) {
        m_modified = true;
        emit modifiedChanged();
    }
    // The rows are rebuilt before saving, so the page shows the change without depending on the
    // result of the save.
    showTree();
    try {
        m_repository.createOrUpdateProject(*m_project);
    } catch (const std::exception &error) {
        ShellServices::instance().showError(failureMessage(error));
    }
}

void CardsOfProjectController::change(const std::function<void(Project &)> &operation)
{
    if (!m_project) {
        return;
    }
    // An operation that throws is logged, and the project is then neither marked modified nor
    // saved.
    try {
        operation(*m_project);
    } catch (const std::exception &error) {
        LOG_ERROR() << "change of project" << m_projectId << "refused:" << error.what();
        return;
    }
    refreshProject();
}

void CardsOfProjectController::onFolderReorder(int oldIndex, int newIndex)
{
    change([&](Project &project) { project.onFolderReorder(oldIndex, newIndex); });
}

void CardsOfProjectController::onCardReorder(int oldItemIndex, int oldFolderIndex, int newItemIndex,
                                             int newFolderIndex)
{
    change([&](Project &project) {
        project.onCardReorder(oldItemIndex, oldFolderIndex, newItemIndex, newFolderIndex);
    });
}

// Turns two row numbers of the view into tree positions. With one open folder of two shown cards
// (rows 0 to 2) and a second folder's header at row 3, dropping row 1 on row 3 calls
// onCardReorder(0, 0, 0, 1). The row pointers lead into the model's list, which a reorder
// rebuilds, so they are not used after that call.
void CardsOfProjectController::dropRow(int sourceRow, int targetRow)
{
    const FolderRow *source = m_rows.at(sourceRow);
    const FolderRow *target = m_rows.at(targetRow);
    if (!source || !target || sourceRow == targetRow) {
        return;
    }
    // Card and hint rows carry the index of their folder, so a folder may be dropped on any row of
    // another one.
    if (source->kind == FolderRow::Kind::folder) {
        if (target->folderIndex != source->folderIndex) {
            onFolderReorder(source->folderIndex, target->folderIndex);
        }
        return;
    }
    // The hint of an empty folder can be a target but not a source.
    if (source->kind != FolderRow::Kind::card) {
        return;
    }
    // Headers and hints stand for the first place in their folder.
    const int newItem = target->kind == FolderRow::Kind::card ? target->itemIndex : 0;
    if (target->folderIndex == source->folderIndex && newItem == source->itemIndex) {
        return;
    }
    onCardReorder(source->itemIndex, source->folderIndex, newItem, target->folderIndex);
}

bool CardsOfProjectController::addNewFolder()
{
    // Trimmed copies are taken before the fields are cleared, because the operation below still
    // needs the texts.
    const QString title = m_newFolderTitle.trimmed();
    if (title.isEmpty()) {
        return false;
    }
    const QString description = m_newFolderDescription.trimmed();
    m_newFolderTitle.clear();
    m_newFolderDescription.clear();
    emit newFolderChanged();
    change([&](Project &project) { project.addNewFolder(title, description); });
    return true;
}

void CardsOfProjectController::startEditFolder(const QString &folderId)
{
    if (const TreeNode *node = folder(folderId)) {
        m_editTitle = node->folderName();
        m_editDescription = node->description();
        emit editFolderChanged();
    }
}

bool CardsOfProjectController::editFolder(const QString &folderId)
{
    const QString title = m_editTitle.trimmed();
    if (title.isEmpty()) {
        return false;
    }
    const QString description = m_editDescription.trimmed();
    change([&](Project &project) { project.editFolder(folderId, title, description); });
    return true;
}

void CardsOfProjectController::setFolderExpansion(const QString &folderId, bool expanded)
{
    // Opening or closing a folder goes through change() too, so it marks the project modified and
    // is saved.
    change([&](Project &project) { project.setFolderExpansion(folderId, expanded); });
}

void CardsOfProjectController::requestRemoveFolder(const QString &folderId)
{
    const TreeNode *node = folder(folderId);
    if (!node) {
        return;
    }
    // Only children with a known card count. A folder whose nodes all lack one shows the empty
    // hint, so it is treated as empty here as well.
    const bool holdsCards =
        std::any_of(node->children.cbegin(), node->children.cend(),
                    [this](const TreeNode &card) { return m_cardsById.contains(card.id); });
    if (holdsCards) {
        ShellServices::instance().showError(
            Messages::translate(QT_TRANSLATE_NOOP("Messages", "The folder is not empty")));
        return;
    }
    // The action captures the id and not the node, as the tree may change before the user answers
    // and leave the pointer dangling.
    confirm(QT_TRANSLATE_NOOP("Messages", "Remove folder"), node->folderName(),
            [folderId](CardsOfProjectController &self) { self.removeEmptyFolder(folderId); });
}

void CardsOfProjectController::removeEmptyFolder(const QString &folderId)
{
    change([&](Project &project) { project.removeEmptyFolder(folderId); });
}

void CardsOfProjectController::requestRemoveCard(const QString &cardId)
{
    const auto card = m_cardsById.constFind(cardId);
    if (card == m_cardsById.cend()) {
        return;
    }
    confirm(QT_TRANSLATE_NOOP("Messages", "Remove from project"), card->title(),
            [cardId](CardsOfProjectController &self) { self.deleteKeloCardFromProject(cardId); });
}

void CardsOfProjectController::confirm(
    const char *titleKey, const QString &content,
    const std::function<void(CardsOfProjectController &)> &action)
{
    // The dialog can outlive this page, so the callback holds a guarded pointer that becomes null
    // when the controller is destroyed.
    const QPointer<CardsOfProjectController> self(this);
    ShellServices::instance().showSimpleDialog(Messages::translate(titleKey), content,
                                               [self, action] {
                                                   // The page may have closed meanwhile.
                                                   if (self) {
                                                       action(*self);
                                                   }
                                                   // Runs even when the page is gone, so the dialog
                                                   // does not stay open.
                                                   ShellServices::instance().closeDialog();
                                               });
}

void CardsOfProjectController::deleteKeloCardFromProject(const QString &cardId)
{
    if (!m_project) {
        return;
    }
    // The node and the map entry go first, because cardCount() reads the map and refreshProject()
    // builds the rows from both. The membership is deleted last, after the tree without the card
    // has been given to the repository.
    m_project->deleteKeloCardFromFolder(cardId);
    m_cardsById.remove(cardId);
    emit cardCountChanged();
    refreshProject();
    try {
        m_repository.deleteKeloCardOfProject(m_projectId, cardId);
    } catch (const std::exception &error) {
        ShellServices::instance().showError(failureMessage(error));
    }
}

void CardsOfProjectController::copyAsMarkdown()
{
    if (!m_project) {
        return;
    }
    QGuiApplication::clipboard()->setText(m_project->toMarkdown(m_cardsById));
    showTranslatedInfo(QT_TRANSLATE_NOOP("Messages", "Copied as Markdown successfully"));
}

void CardsOfProjectController::prepareMove(const QString &sourceFolderId)
{
    QList<ChoiceListModel::Choice> choices;
    if (m_project) {
        for (const TreeNode &node : std::as_const(m_project->tree)) {
            choices.append({node.id, node.folderName(), node.id != sourceFolderId});
        }
    }
    // Also set when no project is loaded, which clears the choices of an earlier call.
    m_moveChoices.setChoices(choices);
}

void CardsOfProjectController::moveCardToFolder(const QString &cardId,
                                                const QString &sourceFolderId,
                                                const QString &targetFolderId)
{
    const int oldFolder = folderIndexOf(sourceFolderId);
    const int newFolder = folderIndexOf(targetFolderId);
    // folderIndexOf() gives -1 while no project is loaded, so this check also covers the use of
    // m_project below.
    if (oldFolder < 0 || newFolder < 0 || oldFolder == newFolder) {
        return;
    }
    const QList<TreeNode> &cards = m_project->tree.at(oldFolder).children;
    const auto node = std::find_if(cards.cbegin(), cards.cend(),
                                   [&cardId](const TreeNode &card) { return card.id == cardId; });
    if (node == cards.cend()) {
        return;
    }
    // The distance from the start is the card's index in its folder: the third card of folder 0
    // moved to folder 2 becomes onCardReorder(2, 0, 0, 2).
    onCardReorder(int(node - cards.cbegin()), oldFolder, 0, newFolder);
    showTranslatedInfo(QT_TRANSLATE_NOOP("Messages", "Move successfully"));
}

// The pointer leads into the project's tree and holds only until the tree is changed or the
// project is loaded again.
const TreeNode *CardsOfProjectController::folder(const QString &folderId) const
{
    const int index = folderIndexOf(folderId);
    return index < 0 ? nullptr : &m_project->tree.at(index);
}

int CardsOfProjectController::folderIndexOf(const QString &folderId) const
{
    if (!m_project) {
        return -1;
    }
    for (int index = 0; index < m_project->tree.size(); ++index) {
        if (m_project->tree.at(index).id == folderId) {
            return index;
        }
    }
    return -1;
}

QList<KeloCard> CardsOfProjectController::allCards() const
{
    const CardListModel *all = GlobalState::instance().keloCardsModel();
    return all ? all->cards() : QList<KeloCard>{};
}
