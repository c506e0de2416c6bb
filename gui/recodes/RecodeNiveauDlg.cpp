/*
 * Recodes a question from its level to another level. The dialog shows the source question's name
 * and level, an editable label, the target level with a "..." button, and the radio buttons of the
 * methods when the kind has any. Like the list dialogs, it works on a clone of the edited recode
 * or on `fresh`. The level chooser is given after construction through SetLevelChooser, and until
 * then the button stays disabled. accept checks the label, sets the levels and the method on a
 * clone, asks the question's users to confirm and stores it.
 */
#include "gui/recodes/RecodeNiveauDlg.h"

#include "app/ContexteEtude.h"
#include "app/QuestionEtendue.h"
#include "app/QuestionNiveau.h"
#include "app/Recodage.h"
#include "framework/OkCancelButtons.h"
#include "framework/WindowSize.h"
#include "recodes/RecodeChecks.h"
#include "variables/EnregistrerRecodageEtVariables.h"
#include "variables/QuestionUsers.h"
#include "gui/recodes/StoredLabel.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int kLabelLength = 50;

} // namespace

RecodeNiveauDialog::RecodeNiveauDialog(CContexteEtude& context, CQuestionEtendue& source, CQuestionEtendue* edited,
                                       std::unique_ptr<CRecodage> fresh, const QString& title,
                                       std::span<const char* const> methods, QWidget* parent)
    : QDialog(parent), m_context(context), m_source(source), m_edited(edited), m_label(new QLineEdit(this)),
      m_targetLevel(new QLabel(this)), m_levelButton(new QPushButton(QStringLiteral("..."), this)) {
    setWindowTitle(title);
    if (edited != nullptr && edited->GetRecodage() != nullptr) {
        m_recode = CRecodage::Cloner(edited->GetRecodage());
    } else {
        m_recode = std::move(fresh);
        m_recode->sourceQuestionCode = source.code;
        m_recode->sourceRecodeCode = source.recodeId;
    }
    // The target level starts as the recode's own, whether copied or new.
    m_targetLevelIndex = m_recode->GetNiveauArrivee();
    // Room for a label of some thirty characters.
    m_label->setMinimumWidth(m_label->fontMetrics().averageCharWidth() * 36);
    StoredLabel::Show(*m_label, m_recode->label, kLabelLength);

    auto* sourceBox = new QGroupBox(QStringLiteral("Question source"), this);
    auto* sourceForm = new QFormLayout(sourceBox);
    sourceForm->addRow(QStringLiteral("Question :"), new QLabel(QString::fromStdString(source.name), sourceBox));
    sourceForm->addRow(QStringLiteral("Niveau :"), new QLabel(LevelName(source.level), sourceBox));

    auto* newBox = new QGroupBox(QStringLiteral("Nouvelle question"), this);
    auto* newForm = new QFormLayout(newBox);
    newForm->addRow(QStringLiteral("Libellé :"), m_label);
    auto* levelRow = new QHBoxLayout;
    levelRow->addWidget(m_targetLevel, 1);
    m_levelButton->setAutoDefault(false);
    // The button is as wide as "..." plus a fixed margin of 24 pixels.
    m_levelButton->setFixedWidth(m_levelButton->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 24);
    levelRow->addWidget(m_levelButton);
    newForm->addRow(QStringLiteral("Niveau :"), levelRow);
    m_targetLevel->setText(LevelName(m_targetLevelIndex));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(sourceBox);
    layout->addWidget(newBox);
    if (!methods.empty()) {
        auto* methodBox = new QGroupBox(QStringLiteral("Méthode"), this);
        auto* methodLayout = new QVBoxLayout(methodBox);
        auto* group = new QButtonGroup(this);
        for (const char* caption : methods) {
            auto* button = new QRadioButton(QString::fromUtf8(caption), methodBox);
            group->addButton(button);
            methodLayout->addWidget(button);
            m_methods.push_back(button);
        }
        // The stored sub-type checks its button when it is in range: with three methods, sub-type
        // 1 checks the second. Out of range, no button is checked, and accept then leaves the
        // clone's sub-type as it was.
        const int method = m_recode->GetSousType();
        if (method >= 0 && method < static_cast<int>(m_methods.size()))
            m_methods[static_cast<std::size_t>(method)]->setChecked(true);
        layout->addWidget(methodBox);
    }
    auto* buttons = NewOkCancelButtons(*this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &RecodeNiveauDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &RecodeNiveauDialog::reject);
    layout->addWidget(buttons);
    connect(m_levelButton, &QPushButton::clicked, this, &RecodeNiveauDialog::ChooseLevel);
    // Enabled only once SetLevelChooser gives a chooser.
    m_levelButton->setEnabled(false);
    WindowSize::FitContentsToScreen(*this);
}

RecodeNiveauDialog::~RecodeNiveauDialog() = default;

// An index with no level in the context gives empty text.
QString RecodeNiveauDialog::LevelName(int index) const {
    const CQuestionNiveau* level = m_context.DonnerNiveau(index);
    return level != nullptr ? QString::fromStdString(level->name) : QString();
}

void RecodeNiveauDialog::SetLevelChooser(LevelChooser chooser) {
    m_chooser = std::move(chooser);
    m_levelButton->setEnabled(static_cast<bool>(m_chooser));
}

// The chooser receives the current target, the source level and this dialog as parent, and returns
// false to leave the target unchanged. `chosen` starts at the current target, so a chooser that
// accepts without writing keeps it.
void RecodeNiveauDialog::ChooseLevel() {
    int chosen = m_targetLevelIndex;
    if (!m_chooser || !m_chooser(m_targetLevelIndex, m_source.level, this, chosen))
        return;
    m_targetLevelIndex = chosen;
    m_targetLevel->setText(LevelName(m_targetLevelIndex));
}

void RecodeNiveauDialog::accept() {
    UserInterface& ui = m_context.GetUserInterface();
    std::unique_ptr<CRecodage> filled = CRecodage::Cloner(m_recode.get());
    const std::string label = m_label->text().trimmed().toStdString();
    if (const auto refused = RecodeChecks::CheckLabel(m_context, label, *filled)) {
        ui.ShowMessage(*refused, UserInterface::Icon::Warning);
        m_label->setFocus();
        return;
    }
    filled->label = label;
    // The start level is always the source's current level, and the end level is the one chosen
    // here.
    filled->SetNiveauDepart(m_source.level);
    filled->SetNiveauArrivee(m_targetLevelIndex);
    // The checked button's index becomes the sub-type; the button group is exclusive, so at most
    // one is checked.
    for (std::size_t i = 0; i < m_methods.size(); ++i)
        if (m_methods[i]->isChecked())
            filled->SetSousType(static_cast<std::int16_t>(i));
    if (!QuestionUsers::ConfirmerRecodage(m_context, label, *filled, m_edited))
        return;
    std::string error;
    if (!EnregistrerRecodageEtVariables(*filled, m_context, m_edited != nullptr ? &m_source : nullptr,
                                        error)) {
        ui.ShowMessage(Message::Text(error), UserInterface::Icon::Error);
        return;
    }
    // The stored clone becomes the working recode, which the caller can read after OK.
    m_recode = std::move(filled);
    QDialog::accept();
}
