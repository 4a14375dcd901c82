#pragma once

#include "cards/kelo_card.h"
#include "projects/project.h"
#include "ui/projects/choice_list_model.h"
#include "ui/projects/project_folder_model.h"

#include <QHash>
#include <QMetaObject>
#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

class ProjectRepository;

// One opened project: its folders and cards, re-aligned with the project's
// members whenever the list of all cards changes. Every change of the
// arrangement is saved at once (and so backed up like any change); closing
// the page after a change says so in the log.
class CardsOfProjectController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the route of a project's page")
    Q_PROPERTY(QString projectId READ projectId CONSTANT)
    Q_PROPERTY(QString projectName READ projectName NOTIFY projectChanged)
    Q_PROPERTY(int cardCount READ cardCount NOTIFY cardCountChanged)
    Q_PROPERTY(bool modified READ modified NOTIFY modifiedChanged)
    Q_PROPERTY(ProjectFolderModel *rows READ rows CONSTANT)
    Q_PROPERTY(ChoiceListModel *moveChoices READ moveChoices CONSTANT)
    Q_PROPERTY(QString newFolderTitle MEMBER m_newFolderTitle NOTIFY newFolderChanged)
    Q_PROPERTY(QString newFolderDescription MEMBER m_newFolderDescription NOTIFY newFolderChanged)
    Q_PROPERTY(QString editTitle MEMBER m_editTitle NOTIFY editFolderChanged)
    Q_PROPERTY(QString editDescription MEMBER m_editDescription NOTIFY editFolderChanged)
    // The title of the folder edit dialog: the same text in every language.
    Q_PROPERTY(QString editFolderTitle READ editFolderTitle CONSTANT)
public:
    // Without a repository, the registered one.
    explicit CardsOfProjectController(const QString &projectId,
                                      ProjectRepository *repository = nullptr,
                                      QObject *parent = nullptr);
    // Logs that the project was changed, if it was.
    ~CardsOfProjectController() override;

    // Makes the open pages of the project read it and its cards anew.
    static void refreshOpened(const QString &projectId);

    // Loads the project and follows the list of all cards from now on.
    void onInit();

    QString projectId() const { return m_projectId; }
    QString projectName() const { return m_project ? m_project->name : QString(); }
    int cardCount() const { return int(m_cardsById.size()); }
    bool modified() const { return m_modified; }
    ProjectFolderModel *rows() { return &m_rows; }
    ChoiceListModel *moveChoices() { return &m_moveChoices; }
    const std::optional<Project> &project() const { return m_project; }
    static QString editFolderTitle() { return QStringLiteral("Edit project"); }

    Q_INVOKABLE void refreshProjectWithCards();
    Q_INVOKABLE void onFolderReorder(int oldIndex, int newIndex);
    Q_INVOKABLE void onCardReorder(int oldItemIndex, int oldFolderIndex, int newItemIndex,
                                   int newFolderIndex);
    // A row dragged onto another row: a card takes the place of the card it
    // is dropped on, or goes first into the folder whose header or hint it is
    // dropped on; a folder takes the place of the folder it is dropped on.
    // Anything else (no row, a folder onto itself) changes nothing.
    Q_INVOKABLE void dropRow(int sourceRow, int targetRow);
    // False (nothing changes) when the title is blank.
    Q_INVOKABLE bool addNewFolder();
    // Fills the edit fields with the folder's title and description.
    Q_INVOKABLE void startEditFolder(const QString &folderId);
    // False (nothing changes) when the title is blank.
    Q_INVOKABLE bool editFolder(const QString &folderId);
    Q_INVOKABLE void setFolderExpansion(const QString &folderId, bool expanded);
    // A folder that shows cards is refused with an error; an empty one is
    // removed once the user confirms.
    Q_INVOKABLE void requestRemoveFolder(const QString &folderId);
    Q_INVOKABLE void removeEmptyFolder(const QString &folderId);
    // Removes the card from the project once the user confirms.
    Q_INVOKABLE void requestRemoveCard(const QString &cardId);
    Q_INVOKABLE void deleteKeloCardFromProject(const QString &cardId);
    Q_INVOKABLE void copyAsMarkdown();
    // Fills the move choices: every folder, the card's own one disabled.
    Q_INVOKABLE void prepareMove(const QString &sourceFolderId);
    // Puts the card first in the target folder.
    Q_INVOKABLE void moveCardToFolder(const QString &cardId, const QString &sourceFolderId,
                                      const QString &targetFolderId);

signals:
    void projectChanged();
    void cardCountChanged();
    void modifiedChanged();
    void newFolderChanged();
    void editFolderChanged();

private:
    // Marks the project changed, saves it and shows its tree.
    void refreshProject();
    void reloadCards();
    void showTree();
    // Runs the tree operation on the loaded project, then saves and shows it;
    // a refused operation changes nothing.
    void change(const std::function<void(Project &)> &operation);
    const TreeNode *folder(const QString &folderId) const;
    // Asks with the dialog of the title and content; "Ok" runs the action.
    void confirm(const char *titleKey, const QString &content,
                 const std::function<void(CardsOfProjectController &)> &action);
    int folderIndexOf(const QString &folderId) const;
    QList<KeloCard> allCards() const;

    QString m_projectId;
    ProjectRepository &m_repository;
    std::optional<Project> m_project;
    QHash<QString, KeloCard> m_cardsById;
    ProjectFolderModel m_rows;
    ChoiceListModel m_moveChoices;
    bool m_modified = false;
    QString m_newFolderTitle;
    QString m_newFolderDescription;
    QString m_editTitle;
    QString m_editDescription;
    QMetaObject::Connection m_cardsConnection;
};
