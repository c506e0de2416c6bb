/*
 * Builds the control panel of an analysis view for one of three genres: forms, segments or
 * answers. The panel holds a count, a minimum frequency, the question to explain, a raw or
 * lemmatised corpus choice and, for answers only, a long or short method. OnChoisirQuestion picks
 * the question through CSelQuestionDlg, and SetQuestionExpliquee shows its caption. OnRecalculer
 * then reads the controls, asks ResultatsLexicaux for the genre's tables and replaces the view's
 * results with them. The corpus comes from the view's document, which must be a COuvCorpusDoc.
 */
#include "gui/openanswers/OuvCategoriesView.h"

#include "app/ContexteEtude.h"
#include "app/QuestionEtendue.h"
#include "app/StringTable.h"
#include "app/UserInterface.h"
#include "framework/Document.h"
#include "gui/openanswers/OuvCorpusDoc.h"
#include "gui/openanswers/ResultatsLexicaux.h"
#include "gui/openanswers/SpinEdit.h"
#include "gui/requests/SelQuestionDlg.h"
#include "openanswers/OuvCorpus.h"
#include "tabulation/Tableau.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace {

// The edits take any value of their range; their arrows step from 1 to 50.
constexpr int kArrowLow = 1;
constexpr int kArrowHigh = 50;

// Makes a SpinEdit named by its control id: the range bounds the values that can be typed, while
// the arrows stay between kArrowLow and kArrowHigh.
SpinEdit* Edit(QWidget* parent, int id, int minimum, int maximum, int value) {
    auto* edit = new SpinEdit(parent);
    edit->setObjectName(QString::number(id));
    edit->setRange(minimum, maximum);
    edit->setArrowRange(kArrowLow, kArrowHigh);
    edit->setValue(value);
    return edit;
}

// Places two exclusive radios on one grid row, each spanning two columns. They are named firstId
// and firstId + 1 and get group ids 0 and 1. The first one is checked, so checkedId starts at 0.
QButtonGroup* Radios(QWidget* parent, QGridLayout& grid, int row, int firstId, const char* first, const char* second) {
    auto* group = new QButtonGroup(parent);
    const char* texts[] = {first, second};
    for (int i = 0; i < 2; ++i) {
        auto* radio = new QRadioButton(QString::fromUtf8(texts[i]), parent);
        radio->setObjectName(QString::number(firstId + i));
        group->addButton(radio, i);
        grid.addWidget(radio, row, i * 2, 1, 2);
    }
    group->button(0)->setChecked(true);
    return group;
}

// Indexed directly by genre, so it assumes Genre's values are 0, 1 and 2 in the order of these
// captions.
const char* CountCaption(OuvCategoriesView::Genre genre) {
    static const char* const kCaptions[] = {"Nombre de formes :", "Nombre de segments :", "Nombre de réponses :"};
    return kCaptions[genre];
}

} // namespace

OuvCategoriesView::OuvCategoriesView(Genre genre, QWidget* parent) : AnalysisFormView(parent), m_genre(genre) {
    auto* controls = new QWidget(this);
    auto* grid = new QGridLayout(controls);
    grid->addWidget(new QLabel(QString::fromUtf8(CountCaption(genre)), controls), 0, 0);
    // The count runs from 0 to 10000 and starts at 5; the minimum frequency runs from 1 and starts
    // at 2.
    m_count = Edit(controls, kNombre, 0, 10000, 5);
    grid->addWidget(m_count, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Fréquence minimale :"), controls), 0, 2);
    m_minimum = Edit(controls, kFrequenceMinimale, 1, 10000, 2);
    grid->addWidget(m_minimum, 0, 3);
    auto* choose = new QPushButton(QStringLiteral("..."), controls);
    choose->setObjectName(QString::number(kChoisirQuestion));
    grid->addWidget(choose, 1, 0);
    m_caption = new QLabel(controls);
    m_caption->setObjectName(QString::number(kLibelleQuestion));
    grid->addWidget(m_caption, 1, 1, 1, 3);
    // Group id 1 is the lemmatised corpus, which OnRecalculer tests.
    m_corpus = Radios(controls, *grid, 2, kCorpusBrut, "Utiliser le corpus &brut", "Utiliser le corpus &lemmatisé");
    m_method = Radios(controls, *grid, 3, kReponsesLongues, "Réponses lon&gues", "Réponses &courtes");
    auto* recalculate = new QPushButton(QStringLiteral("&Recalculer"), controls);
    recalculate->setObjectName(QString::number(kRecalculer));
    grid->addWidget(recalculate, 4, 3);
    // The characteristic answers have no minimum frequency; the others no method.
    const bool answers = genre == kReponses;
    m_minimum->setVisible(!answers);
    // Hides the label at row 0, column 2, which captions the minimum frequency edit.
    grid->itemAtPosition(0, 2)->widget()->setVisible(!answers);
    for (QAbstractButton* radio : m_method->buttons())
        radio->setVisible(answers);
    SetControles(controls);
    connect(choose, &QPushButton::clicked, this, [this] { OnChoisirQuestion(); });
    connect(recalculate, &QPushButton::clicked, this, [this] { OnRecalculer(); });
}

void OuvCategoriesView::OnInitialUpdate() {
    // Answers get their own title; forms and segments alike are titled as specific forms.
    if (CDocument* document = GetDocument())
        document->SetTitle(QString::fromStdString(StringTable::Text(
            m_genre == kReponses ? StringTable::kReponsesCaracteristiques : StringTable::kFormesSpecifiques)));
}

COuvCorpus* OuvCategoriesView::GetCorpusOuvert() const {
    // Null when the view has no document or the document is not a corpus document.
    const auto* document = dynamic_cast<const COuvCorpusDoc*>(GetDocument());
    return document != nullptr ? document->GetCorpus() : nullptr;
}

void OuvCategoriesView::SetQuestionExpliquee(CQuestionEtendue* question) {
    m_explained = question;
    // A null question clears the caption.
    m_caption->setText(question != nullptr ? QString::fromStdString(question->GetCaption()) : QString());
}

void OuvCategoriesView::OnChoisirQuestion() {
    // Opened on the kFermeesSansClassement selection and given the current question; a cancelled
    // dialog keeps that question.
    CSelQuestionDlg dialog(CSelQuestionDlg::kFermeesSansClassement, m_explained, this);
    if (dialog.exec() == QDialog::Accepted)
        SetQuestionExpliquee(dialog.GetQuestion());
}

void OuvCategoriesView::OnRecalculer() {
    COuvCorpus* corpus = GetCorpusOuvert();
    // Without a question or a corpus document, the analyst is asked to select a question and
    // nothing is computed.
    if (m_explained == nullptr || corpus == nullptr) {
        Signaler(Message(StringTable::kSelectionnerQuestion));
        return;
    }
    UserInterface& ui = corpus->GetContexte().GetUserInterface();
    // The segments first: stopped by the analyst, their computation leaves the last results
    // where they are.
    if (m_genre == kSegments && !corpus->ChargerSegments(&ui)) {
        // An error is shown only when the load was not cancelled and the error differs from a
        // default Message, so a cancellation stays silent.
        if (const Message& error = corpus->GetErreur(); !corpus->SegmentsAnnules() && !(error == Message()))
            Signaler(error);
        return;
    }
    // The wait cursor spans the computation, and the old results are cleared only after any
    // segment loading has succeeded.
    WaitCursor wait(ui);
    ViderResultats();
    const bool lemmatise = m_corpus->checkedId() == 1;
    std::optional<ResultatsLexicaux::Tableaux> tables;
    // Each genre reads different controls: segments ignore the corpus choice, while answers ignore
    // the minimum frequency and pass the method id (0 for long, 1 for short).
    switch (m_genre) {
    case kFormes:
        tables = ResultatsLexicaux::FormesSpecifiques(*corpus, *m_explained, lemmatise, m_count->value(),
                                                      m_minimum->value());
        break;
    case kSegments:
        tables = ResultatsLexicaux::SegmentsSpecifiques(*corpus, *m_explained, m_count->value(), m_minimum->value());
        break;
    case kReponses:
        tables = ResultatsLexicaux::Caracteristiques(*corpus, *m_explained, lemmatise, m_method->checkedId(),
                                                     m_count->value());
        break;
    }
    // With no tables the view stays empty, since the old results were already cleared.
    if (!tables)
        return;
    // Each table is moved into the view.
    for (auto& table : *tables)
        AjouterTableau(std::move(table));
}
