#pragma once
// The Project Explorer: projects, their folders (Forms, Modules, Class
// Modules, User Controls ...) and components. A changed component is marked.
#include <string>

#include <QTreeWidget>

#include "ide/ide.h"

namespace desktop {

class ProjectExplorer : public QTreeWidget {
    Q_OBJECT
public:
    explicit ProjectExplorer(ide::Ide& ide, QWidget* parent = nullptr);

    // Lists the IDE's projects afresh.
    void Rebuild();
    // Marks the changed components ("*" after the name).
    void RefreshMarks();
    // The item of a component; null when it is not listed.
    QTreeWidgetItem* ItemOf(const vbide::VBComponent& component) const;
    static ide::ComponentImpl* ComponentOf(const QTreeWidgetItem* item);

    // The command bar the IDE shows as the context menu of an item.
    static std::string ContextBarOf(const QTreeWidgetItem* item);

signals:
    void openAsked(ide::ComponentImpl* component);
    void contextMenuAsked(const std::string& barName, const QPoint& globalPos);

private:
    QString CaptionOf(ide::ComponentImpl& component) const;
    ide::Ide& m_ide;
};

} // namespace desktop
