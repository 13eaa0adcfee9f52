/*
 * Shows the add-in list in a dialog and applies the user's choices on OK. The constructor copies
 * the list into m_rows, and the check boxes then change only these rows and the text beside them.
 * Apply compares the rows with the entries as read and with the host's state, and carries out the
 * differences, so Cancel has nothing to undo. A row's index in m_rows is also its index in the
 * tree, and the two must stay in step.
 */
#include "addin_manager.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/services.h"
#include "qt_message_box.h"

namespace desktop {
namespace {

// Both flags give "Startup / Loaded", one gives its word alone, and neither gives an empty cell.
QString BehaviourText(bool loaded, bool startup) {
    QStringList words;
    if (startup) words << QStringLiteral("Startup");
    if (loaded) words << QStringLiteral("Loaded");
    return words.join(QStringLiteral(" / "));
}

} // namespace

AddInManager::AddInManager(AddInHost& host, QWidget* parent)
    : QDialog(parent), m_host(host), m_list(new QTreeWidget(this)),
      m_loaded(new QCheckBox(QStringLiteral("&Loaded/Unloaded"), this)),
      m_startup(new QCheckBox(QStringLiteral("Load on &Startup"), this)), m_description(new QLabel(this)) {
    setObjectName(QStringLiteral("addInManager"));
    setWindowTitle(QStringLiteral("Add-In Manager"));
    m_list->setHeaderLabels({QStringLiteral("Available Add-Ins"), QStringLiteral("Load Behavior"),
                             QStringLiteral("Programmatic ID")});
    m_list->setRootIsDecorated(false);
    m_list->header()->setStretchLastSection(true);
    m_list->setColumnWidth(0, 300);
    m_list->setColumnWidth(1, 110);
    m_description->setWordWrap(true);

    std::string error;
    // If the list cannot be read, m_rows stays empty and the reason goes into the description
    // label. ShowRow(-1), called at the end of the constructor, leaves a text already there alone,
    // so the reason stays visible.
    try {
        for (const AddInEntry& entry : AddInList::Read())
            m_rows.push_back(
                {entry, AddInHost::Knows(entry.progId) && m_host.Loaded(), entry.LoadOnStartup()});
    } catch (const std::exception& e) {
        m_description->setText(QString::fromStdString(e.what()));
    }
    // Items are added in the order of m_rows and the tree is not sorted. Sorting it would make the
    // handlers below change the wrong row.
    for (const Row& row : m_rows)
        new QTreeWidgetItem(m_list, {QString::fromStdString(AddInHost::DisplayName(row.entry.progId)),
                                     BehaviourText(row.loaded, row.startup),
                                     QString::fromStdString(row.entry.progId)});

    auto* behaviour = new QGroupBox(QStringLiteral("Load Behavior"), this);
    auto* behaviourLayout = new QVBoxLayout(behaviour);
    behaviourLayout->addWidget(m_loaded);
    behaviourLayout->addWidget(m_startup);
    auto* description = new QGroupBox(QStringLiteral("Description"), this);
    (new QVBoxLayout(description))->addWidget(m_description);
    auto* lower = new QHBoxLayout;
    lower->addWidget(description, 2);
    lower->addWidget(behaviour, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(lower);
    layout->addWidget(buttons);
    resize(640, 380);

    connect(m_list, &QTreeWidget::currentItemChanged, this,
            [this] { ShowRow(m_list->indexOfTopLevelItem(m_list->currentItem())); });
    connect(m_loaded, &QCheckBox::toggled, this, [this](bool on) {
        const int row = m_list->indexOfTopLevelItem(m_list->currentItem());
        // With no current item the index is -1, which must not reach the cast to size_t.
        if (row < 0) return;
        m_rows[static_cast<size_t>(row)].loaded = on;
        UpdateBehaviourText(row);
    });
    connect(m_startup, &QCheckBox::toggled, this, [this](bool on) {
        const int row = m_list->indexOfTopLevelItem(m_list->currentItem());
        if (row < 0) return;
        m_rows[static_cast<size_t>(row)].startup = on;
        UpdateBehaviourText(row);
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        const std::string failure = Apply();
        // The dialog closes even after a failure, since the steps that succeeded have already
        // taken effect; the message is what tells the user about the others.
        if (!failure.empty())
            qtservices::ShowVbMessageBox(this, failure, platform::mb::Exclamation, "Add-In Manager");
        accept();
    });
    // Selecting the first item comes after the connections, because it is the currentItemChanged
    // signal that fills in the boxes and the description through ShowRow.
    if (!m_rows.empty())
        m_list->setCurrentItem(m_list->topLevelItem(0));
    else
        ShowRow(-1);
}

void AddInManager::ShowRow(int row) {
    const bool valid = row >= 0 && static_cast<size_t>(row) < m_rows.size();
    m_loaded->setEnabled(valid);
    m_startup->setEnabled(valid);
    if (!valid) {
        if (m_description->text().isEmpty())
            m_description->setText(QStringLiteral("No add-ins are listed in ") +
                                   QString::fromStdString(AddInList::File().string()) + u'.');
        return;
    }
    const Row& r = m_rows[static_cast<size_t>(row)];
    // setChecked would otherwise emit toggled, whose handlers write to the current row. With the
    // signals blocked, moving through the list only displays the rows and changes none of them.
    const QSignalBlocker a(m_loaded), b(m_startup);
    m_loaded->setChecked(r.loaded);
    m_startup->setChecked(r.startup);
    m_description->setText(AddInHost::Knows(r.entry.progId)
                               ? QString::fromStdString(AddInHost::Description(r.entry.progId))
                               : QStringLiteral("This program cannot load this add-in."));
}

void AddInManager::UpdateBehaviourText(int row) {
    const Row& r = m_rows[static_cast<size_t>(row)];
    m_list->topLevelItem(row)->setText(1, BehaviourText(r.loaded, r.startup));
}

// Works through all rows even when one fails, and gathers the messages one to a line. The startup
// setting is written first and for unknown add-ins too, as it needs only the list file; loading is
// limited to the add-in the host knows.
std::string AddInManager::Apply() {
    std::string failures;
    for (const Row& row : m_rows) {
        // Only a changed setting is written. An entry read as 1 with its startup box cleared is
        // saved as 0, while one left ticked does not touch the file.
        if (row.startup != row.entry.LoadOnStartup()) {
            try {
                AddInList::SetLoadOnStartup(row.entry.progId, row.startup);
            } catch (const std::exception& e) {
                failures += std::string(e.what()) + "\n";
            }
        }
        if (!AddInHost::Knows(row.entry.progId)) {
            if (row.loaded) failures += row.entry.progId + ": this program cannot load this add-in.\n";
            continue;
        }
        // Compared with the host's state now, not with the state when the dialog opened, so a row
        // that already agrees with the host causes neither a load nor an unload.
        if (row.loaded && !m_host.Loaded()) {
            const std::string failure = m_host.Load(connect_mode::AfterStartup);
            if (!failure.empty()) failures += failure + "\n";
        } else if (!row.loaded && m_host.Loaded()) {
            m_host.Unload();
        }
    }
    return failures;
}

} // namespace desktop
