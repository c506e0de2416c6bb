/*
 * Edits the Word export's lines and columns per page, in portrait and landscape, and four on/off
 * tabulation options, all stored through CRegistre. The constructor builds the controls from
 * kCountSettings and kOptionSettings and loads the stored values into them. m_counts and m_options
 * hold the controls in the tables' order, so one index means the same setting in both. On OK,
 * accept checks every count before it stores anything, so a refused entry leaves all stored values
 * untouched.
 */
#include "gui/tabulation/OptionsTableauxDlg.h"

#include "app/ContexteEtude.h"
#include "app/Registre.h"
#include "app/StringTable.h"
#include "framework/OkCancelButtons.h"
#include "framework/QtUserInterface.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>
#include <string>

namespace {

using D = COptionsTableauxDlg;

// A count of the Word export's paging: lines or columns, portrait or landscape, with its limits.
struct CountSetting {
    int id;
    bool columns;
    bool landscape;
    // Both limits are inclusive in ReadCount: columns start at 4 and lines at 10.
    int minimum;
    int maximum;
};

// In the order the counts are checked.
// clang-format off
constexpr CountSetting kCountSettings[] = {
    {D::kColonnesPortrait, true,  false, 4,  32768},
    {D::kLignesPaysage,    false, true,  10, 32768},
    {D::kLignesPortrait,   false, false, 10, 32768},
    {D::kColonnesPaysage,  true,  true,  4,  32768},
};
// clang-format on

struct OptionSetting {
    int id;
    const char* text;
    // The getter and setter of one stored option: LoadValues checks the box from the getter, and
    // accept passes the box's state to the setter.
    bool (*read)();
    void (*write)(bool);
};

// clang-format off
constexpr OptionSetting kOptionSettings[] = {
    {D::kTotalEnDebut,           "Total en début de tableau",                          &CRegistre::GetIsTotalBefore,      &CRegistre::SetIsTotalBefore},
    {D::kRuptureColonnesDabord,  "Rupture en colonne d'abord dans les profils",        &CRegistre::GetIsBreakColumnsFirst, &CRegistre::SetIsBreakColumnsFirst},
    {D::kUnTableauParFeuille,    "Un tableau par feuille lors de l'exportation Excel", &CRegistre::GetIsOneSheetPerTable,  &CRegistre::SetIsOneSheetPerTable},
    {D::kExportationAcceleree,   "Exportation vers Excel accélérée",                   &CRegistre::GetIsFastExport,        &CRegistre::SetIsFastExport},
};
// clang-format on

int StoredCount(const CountSetting& setting) {
    return setting.columns ? CRegistre::GetColumnsPerTableInWord(setting.landscape)
                           : CRegistre::GetLinesPerTableInWord(setting.landscape);
}

void StoreCount(const CountSetting& setting, int value) {
    if (setting.columns)
        CRegistre::SetColumnsPerTableInWord(setting.landscape, value);
    else
        CRegistre::SetLinesPerTableInWord(setting.landscape, value);
}

} // namespace

COptionsTableauxDlg::COptionsTableauxDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Options tableaux"));
    BuildControls();
    LoadValues();
}

// The counts stand in a grid, lines and columns by portrait and landscape, under the options.
void COptionsTableauxDlg::BuildControls() {
    auto* paging = new QGroupBox(QStringLiteral("Exportation vers Word"), this);
    auto* grid = new QGridLayout(paging);
    grid->addWidget(new QLabel(QStringLiteral("Portrait"), paging), 0, 1, Qt::AlignHCenter);
    grid->addWidget(new QLabel(QStringLiteral("Paysage"), paging), 0, 2, Qt::AlignHCenter);
    grid->addWidget(new QLabel(QStringLiteral("Lignes par page"), paging), 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("Colonnes par page"), paging), 2, 0);
    // m_counts is indexed with kCountSettings, so both must keep the same size and order. The
    // flags pick the grid cell: lines go in row 1 and columns in row 2, portrait in column 1 and
    // landscape in column 2.
    for (std::size_t i = 0; i < m_counts.size(); ++i) {
        const CountSetting& setting = kCountSettings[i];
        auto* edit = new QLineEdit(paging);
        edit->setObjectName(QString::number(setting.id));
        // Room for the largest count, and no more.
        edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 16);
        grid->addWidget(edit, setting.columns ? 2 : 1, setting.landscape ? 2 : 1);
        m_counts[i] = CountControl{setting.id, edit};
    }
    // The controls are created in table order, with portrait columns first, so the tab order is
    // set here to run through the lines before the columns.
    setTabOrder(GetEdit(kLignesPortrait), GetEdit(kLignesPaysage));
    setTabOrder(GetEdit(kLignesPaysage), GetEdit(kColonnesPortrait));
    setTabOrder(GetEdit(kColonnesPortrait), GetEdit(kColonnesPaysage));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(paging);
    for (std::size_t i = 0; i < m_options.size(); ++i) {
        auto* box = new QCheckBox(QString::fromUtf8(kOptionSettings[i].text), this);
        box->setObjectName(QString::number(kOptionSettings[i].id));
        layout->addWidget(box);
        m_options[i] = OptionControl{kOptionSettings[i].id, box};
    }
    auto* buttons = NewOkCancelButtons(*this);
    connect(buttons, &QDialogButtonBox::accepted, this, &COptionsTableauxDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &COptionsTableauxDlg::reject);
    layout->addWidget(buttons);
}

// Runs once, from the constructor, after BuildControls has filled m_counts and m_options.
void COptionsTableauxDlg::LoadValues() {
    for (std::size_t i = 0; i < m_counts.size(); ++i)
        m_counts[i].edit->setText(QString::number(StoredCount(kCountSettings[i])));
    for (std::size_t i = 0; i < m_options.size(); ++i)
        m_options[i].box->setChecked(kOptionSettings[i].read());
}

// Returns null for an id that is not one of the four counts.
QLineEdit* COptionsTableauxDlg::GetEdit(int id) const {
    for (const CountControl& count : m_counts)
        if (count.id == id)
            return count.edit;
    return nullptr;
}

QCheckBox* COptionsTableauxDlg::GetCheckBox(int id) const {
    for (const OptionControl& option : m_options)
        if (option.id == id)
            return option.box;
    return nullptr;
}

// The text passes when, trimmed, it parses as an integer within the limits. For example, "3" for
// kColonnesPortrait parses but is below 4, so the refusal names 4 and 32768; "abc" does not parse
// and gets the plain integer message.
bool COptionsTableauxDlg::ReadCount(std::size_t index, int& value) {
    const CountSetting& setting = kCountSettings[index];
    QLineEdit& edit = *m_counts[index].edit;
    bool isNumber = false;
    value = edit.text().trimmed().toInt(&isNumber);
    if (isNumber && value >= setting.minimum && value <= setting.maximum)
        return true;
    const Message refusal = isNumber
                                ? Message(StringTable::kEntrezEntierCompris,
                                          {std::to_string(setting.minimum), std::to_string(setting.maximum)})
                                : Message(StringTable::kEntrezUnEntier);
    // With a study context, the warning goes through its user interface; without one, a
    // QtUserInterface parented to this dialog is made for this one message and freed on return.
    std::unique_ptr<QtUserInterface> boxes;
    UserInterface* user = nullptr;
    if (CContexteEtude* context = GetContexte()) {
        user = &context->GetUserInterface();
    } else {
        boxes = std::make_unique<QtUserInterface>(this);
        user = boxes.get();
    }
    user->ShowMessage(refusal, UserInterface::Icon::Warning);
    // Focus and selection go back to the refused entry, and returning false keeps the dialog open.
    edit.setFocus();
    edit.selectAll();
    return false;
}

void COptionsTableauxDlg::accept() {
    // The first refused count returns at once, before any count or option is stored.
    std::array<int, 4> counts{};
    for (std::size_t i = 0; i < m_counts.size(); ++i)
        if (!ReadCount(i, counts[i]))
            return;
    for (std::size_t i = 0; i < m_counts.size(); ++i)
        StoreCount(kCountSettings[i], counts[i]);
    for (std::size_t i = 0; i < m_options.size(); ++i)
        kOptionSettings[i].write(m_options[i].box->isChecked());
    QDialog::accept();
}
