#pragma once
// Add-Ins -> Add-In Manager...: the add-ins of the IDE's add-in list with
// their load behaviour; "Loaded/Unloaded" and "Load on Startup" as the VB6
// manager has them. OK applies: loads or unloads, and writes the list.
#include <QDialog>

#include "addin_host.h"

class QCheckBox;
class QTreeWidget;
class QLabel;

namespace desktop {

class AddInManager : public QDialog {
    Q_OBJECT
public:
    AddInManager(AddInHost& host, QWidget* parent = nullptr);

    QTreeWidget& List() { return *m_list; }
    QCheckBox& LoadedBox() { return *m_loaded; }
    QCheckBox& StartupBox() { return *m_startup; }
    // Loads, unloads and writes what the dialog shows; returns "" or what failed.
    std::string Apply();

private:
    struct Row {
        AddInEntry entry;
        bool loaded = false;
        bool startup = false;
    };
    void ShowRow(int row);
    void UpdateBehaviourText(int row);

    AddInHost& m_host;
    std::vector<Row> m_rows;
    QTreeWidget* m_list;
    QCheckBox* m_loaded;
    QCheckBox* m_startup;
    QLabel* m_description;
};

} // namespace desktop
