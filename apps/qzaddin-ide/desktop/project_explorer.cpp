/*
 * Shows the projects as a tree of project, folder and component, and reports what the user does in
 * it. Rebuild makes the items and stores in each component's item a pointer to that component;
 * ComponentOf reads it back, and selection, double click and change marks all work through it.
 * Selecting a component writes straight to the model, while opening code and showing a menu are
 * left to whoever listens to the signals. The pointers are not owned, so a component must outlive
 * its item.
 */
#include "project_explorer.h"

#include <map>

#include <QContextMenuEvent>
#include <QHeaderView>

#include "qt_text.h"

namespace desktop {
namespace {

using qtservices::FromCp1252;

// Set on component items only, which is how they are told from projects and folders.
constexpr int kComponentRole = Qt::UserRole + 1;
// Set on components and on folders, so that a folder can get the same context menu as its
// contents.
constexpr int kTypeRole = Qt::UserRole + 2;

// Folders in the order the IDE shows them.
struct Folder {
    int order;
    const char* caption;
};

// The order is both the position in the tree and the key under which Rebuild groups, so types with
// the same order share one folder. ContextBarOf also relies on 0 meaning forms. A type not listed
// lands in the last folder, 7.
Folder FolderOf(int32_t type) {
    switch (type) {
    case vbide::ct::VBForm:
    case vbide::ct::VBMDIForm:
    case vbide::ct::MSForm:
        return {0, "Forms"};
    case vbide::ct::StdModule:
        return {1, "Modules"};
    case vbide::ct::ClassModule:
        return {2, "Class Modules"};
    case vbide::ct::UserControl:
        return {3, "User Controls"};
    case vbide::ct::PropPage:
        return {4, "Property Pages"};
    case vbide::ct::DocObject:
        return {5, "User Documents"};
    case vbide::ct::ActiveXDesigner:
        return {6, "Designers"};
    default:
        return {7, "Related Documents"};
    }
}

} // namespace

ProjectExplorer::ProjectExplorer(ide::Ide& ide, QWidget* parent) : QTreeWidget(parent), m_ide(ide) {
    setObjectName(QStringLiteral("projectExplorer"));
    setHeaderHidden(true);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        // Listeners dereference Code(), so a component without code must not be announced.
        if (ide::ComponentImpl* component = ComponentOf(item); component && component->Code())
            emit openAsked(component);
    });
    connect(this, &QTreeWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QTreeWidgetItem* item = itemAt(at);
        // Selecting the item first moves the model's selected component and active project to it,
        // so the menu opens for what was clicked. A click on empty space leaves the selection and
        // passes a null item on.
        if (item) setCurrentItem(item);
        emit contextMenuAsked(ContextBarOf(item), viewport()->mapToGlobal(at));
    });
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        // Projects and folders have no component, so selecting one leaves the model's selection as
        // it was.
        if (ide::ComponentImpl* component = ComponentOf(item)) {
            m_ide.SetSelectedComponent(component);
            m_ide.SetActiveProject(&component->Project());
        }
    });
}

// An item without the role yields an empty variant, which reads as a null pointer; a null item
// gives null as well.
ide::ComponentImpl* ProjectExplorer::ComponentOf(const QTreeWidgetItem* item) {
    return item ? static_cast<ide::ComponentImpl*>(item->data(0, kComponentRole).value<void*>()) : nullptr;
}

// Top-level items are the projects. A class module or its folder gives "Project Window
// Module/Class Folder", whereas a user control falls through to "Project Window".
std::string ProjectExplorer::ContextBarOf(const QTreeWidgetItem* item) {
    if (!item || !item->parent()) return "Project Window";
    const int32_t type = item->data(0, kTypeRole).toInt();
    if (FolderOf(type).order == 0) return "Project Window Form Folder";
    if (type == vbide::ct::StdModule || type == vbide::ct::ClassModule)
        return "Project Window Module/Class Folder";
    return "Project Window";
}

// A changed Module1 read from Module1.bas becomes "Module1 (Module1.bas) *"; without a source path
// the part in brackets is left out.
QString ProjectExplorer::CaptionOf(ide::ComponentImpl& component) const {
    QString caption = FromCp1252(component.Name());
    if (!component.SourcePath().empty())
        caption +=
            QStringLiteral(" (") + QString::fromStdString(component.SourcePath().filename().string()) + u')';
    if (component.Changed()) caption += QStringLiteral(" *");
    return caption;
}

void ProjectExplorer::Rebuild() {
    clear();
    for (int32_t p = 0; p < m_ide.ProjectCount(); ++p) {
        ide::ProjectImpl& project = m_ide.Project(static_cast<size_t>(p));
        QString caption = FromCp1252(project.Name());
        if (!project.FilePath().empty())
            caption +=
                QStringLiteral(" (") + QString::fromStdString(project.FilePath().filename().string()) + u')';
        auto* projectItem = new QTreeWidgetItem(this, {caption});
        std::map<int, QTreeWidgetItem*> folders;
        for (int32_t c = 0; c < project.Components().Count(); ++c) {
            ide::ComponentImpl& component = project.Components().At(static_cast<size_t>(c));
            const Folder folder = FolderOf(component.Type());
            // A reference into the map: a new entry starts as null, and the assignment below
            // stores the folder in the map itself.
            QTreeWidgetItem*& folderItem = folders[folder.order];
            if (!folderItem) folderItem = new QTreeWidgetItem({QString::fromLatin1(folder.caption)});
            folderItem->setData(0, kTypeRole, component.Type());
            auto* item = new QTreeWidgetItem(folderItem, {CaptionOf(component)});
            item->setData(0, kComponentRole, QVariant::fromValue(static_cast<void*>(&component)));
            item->setData(0, kTypeRole, component.Type());
        }
        // Folders are attached only now, as the map yields them by order whatever the order of the
        // components. A folder with no component is never made.
        for (auto& [order, folderItem] : folders)
            projectItem->addChild(folderItem);
    }
    expandAll();
}

// Updates the captions of listed components; it neither adds nor removes items, which takes a
// Rebuild. Unchanged texts are left alone to spare needless item updates.
void ProjectExplorer::RefreshMarks() {
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        if (ide::ComponentImpl* component = ComponentOf(*it)) {
            const QString caption = CaptionOf(*component);
            if ((*it)->text(0) != caption) (*it)->setText(0, caption);
        }
}

QTreeWidgetItem* ProjectExplorer::ItemOf(const vbide::VBComponent& component) const {
    // The iterator accepts only a non-const tree, hence the cast; nothing is changed through it.
    for (QTreeWidgetItemIterator it(const_cast<ProjectExplorer*>(this)); *it; ++it)
        if (ComponentOf(*it) == &component) return *it;
    return nullptr;
}

} // namespace desktop
