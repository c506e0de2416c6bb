/*
 * Runs a correspondence analysis of chosen open-answer entries against the categories of one
 * closed question. The analyst moves entries from the available list to the chosen list and picks
 * the question. OnRecalculer checks its preconditions, builds the lexical table, runs the engine
 * through RunEngine and hands the results to AddResults. m_entries, m_categories and m_table keep
 * the last run's rows, columns and counts. The data-source methods read them to label every result
 * table and map, so they must be filled before any table is added.
 */
#include "gui/openanswers/OuvCorrespondanceView.h"

#include "app/ContexteEtude.h"
#include "app/ModaliteEtendue.h"
#include "app/QuestionEtendue.h"
#include "app/StringTable.h"
#include "framework/Document.h"
#include "gui/openanswers/EntryList.h"
#include "gui/openanswers/OuvCorpusDoc.h"
#include "gui/requests/SelQuestionDlg.h"
#include "openanswers/Forme.h"
#include "openanswers/OuvCorpus.h"
#include "portfolio/ElementDossier.h"
#include "presentation/PresentationTableau.h"
#include "statistics/Afc.h"
#include "statistics/Mapping.h"
#include "tabulation/Tableau.h"
#include "tabulation/TableauBase.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

// The index is zero-based and the label one-based: index 0 gives "Axe 1". 32 bytes hold the prefix
// and any int.
std::string AxisLabel(int index) {
    char text[32];
    std::snprintf(text, sizeof text, "Axe %d", index + 1);
    return text;
}

// A category is a modality an interview can give: not the no-answer nor the not-asked ones.
int RealCategories(const CQuestionEtendue& question) {
    // Counts only modalities that exist and have a non-negative code. For example, codes 1, 2 and
    // -1 give 2.
    int count = 0;
    for (int i = 0; i < question.GetNbreModalite(); ++i)
        if (const CModaliteEtendue* modality = question.GetModaliteEtendue(i); modality != nullptr && modality->code >= 0)
            ++count;
    return count;
}

// Width of the label column of both entry lists.
constexpr int kTextWidth = 150;
// The digits of the real numbers of the result tables: the most a cell shows.
constexpr std::uint16_t kDecimalesReels = 4;

// The clickable header only sends the click. The constructor connects it to Trier for the list's
// own id.
EntryList* MakeList(QWidget* parent, int id) {
    auto* list = new EntryList(id, QStringLiteral("Libellé"), kTextWidth, parent, true);
    list->header()->setSectionsClickable(true);
    list->setMinimumHeight(160);
    return list;
}

} // namespace

// Row 0 holds the question caption and its "..." button across columns 1 to 3, with "&Recalculer"
// in column 4. Rows 1 and 2 hold the available list (columns 0-1), the two move buttons (column 2)
// and the chosen list (columns 3-4). Each control's object name is its numeric Controle id. The
// finished widget goes to the base class through SetControles.
COuvCorrespondanceView::COuvCorrespondanceView(QWidget* parent)
    : FactorFormView(parent), m_caption(nullptr), m_pick(nullptr), m_toChosen(nullptr), m_toAvailable(nullptr),
      m_recalculate(nullptr) {
    auto* controls = new QWidget(this);
    auto* grid = new QGridLayout(controls);
    m_caption = new QLabel(controls);
    m_caption->setObjectName(QString::number(kQuestion));
    m_caption->setFrameShape(QFrame::StyledPanel);
    m_caption->setMinimumWidth(220);
    m_pick = new QPushButton(QStringLiteral("..."), controls);
    m_pick->setObjectName(QString::number(kChoisirQuestion));
    m_lists[0] = MakeList(controls, kDisponibles);
    m_lists[1] = MakeList(controls, kChoisies);
    // The chosen list starts sorted by text. The available one is sorted by its own sort column
    // once OnInitialUpdate has filled it.
    m_lists[1]->Trier(kColonneTexte);
    m_toChosen = new QPushButton(QStringLiteral(">"), controls);
    m_toChosen->setObjectName(QString::number(kVersChoisies));
    m_toChosen->setToolTip(QStringLiteral("Ajouter les formes sélectionnées à l'analyse"));
    m_toAvailable = new QPushButton(QStringLiteral("<"), controls);
    m_toAvailable->setObjectName(QString::number(kVersDisponibles));
    m_toAvailable->setToolTip(QStringLiteral("Retirer les formes sélectionnées de l'analyse"));
    m_recalculate = new QPushButton(QStringLiteral("&Recalculer"), controls);
    m_recalculate->setObjectName(QString::number(kRecalculer));

    grid->addWidget(new QLabel(QStringLiteral("Question à expliquer :"), controls), 0, 0);
    auto* question = new QHBoxLayout();
    question->addWidget(m_caption, 1);
    question->addWidget(m_pick);
    grid->addLayout(question, 0, 1, 1, 3);
    grid->addWidget(m_recalculate, 0, 4);
    grid->addWidget(m_lists[0], 1, 0, 2, 2);
    grid->addWidget(m_toChosen, 1, 2, Qt::AlignBottom);
    grid->addWidget(m_toAvailable, 2, 2, Qt::AlignTop);
    grid->addWidget(m_lists[1], 1, 3, 2, 2);
    // Only the list columns stretch, so the two lists share any extra width equally.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    connect(m_pick, &QPushButton::clicked, this, [this] { OnChoisirQuestion(); });
    connect(m_toChosen, &QPushButton::clicked, this, [this] { OnVersChoisies(); });
    connect(m_toAvailable, &QPushButton::clicked, this, [this] { OnVersDisponibles(); });
    connect(m_recalculate, &QPushButton::clicked, this, [this] { OnRecalculer(); });
    connect(m_lists[0]->header(), &QHeaderView::sectionClicked, this,
            [this](int column) { Trier(kDisponibles, column); });
    connect(m_lists[1]->header(), &QHeaderView::sectionClicked, this, [this](int column) { Trier(kChoisies, column); });
    SetControles(controls);
}

// Null when there is no document or it is not a COuvCorpusDoc; every caller checks for it.
COuvCorpus* COuvCorrespondanceView::Corpus() const {
    const auto* document = dynamic_cast<const COuvCorpusDoc*>(GetDocument());
    return document != nullptr ? document->GetCorpus() : nullptr;
}

// Any id other than kChoisies, kQuestion included, gives the available list.
EntryList& COuvCorrespondanceView::List(Controle id) const {
    return *m_lists[id == kChoisies ? 1 : 0];
}

QTreeWidget& COuvCorrespondanceView::GetListe(Controle id) const {
    return List(id);
}

// Any id that is not the pick or a move button, kQuestion included, gives the recalculate button.
QPushButton& COuvCorrespondanceView::GetBouton(Controle id) const {
    switch (id) {
    case kChoisirQuestion: return *m_pick;
    case kVersChoisies: return *m_toChosen;
    case kVersDisponibles: return *m_toAvailable;
    default: return *m_recalculate;
    }
}

// The title is set even without a corpus. Both lists get the corpus, but only the available list
// is filled, with the index of every form whose valid flag is non-zero. The chosen list stays
// empty until the analyst moves entries.
void COuvCorrespondanceView::OnInitialUpdate() {
    if (CDocument* document = GetDocument())
        document->SetTitle(QStringLiteral("AFC des réponses ouvertes"));
    COuvCorpus* corpus = Corpus();
    if (corpus == nullptr)
        return;
    for (EntryList* list : m_lists)
        list->SetCorpus(corpus);
    for (int entry = 0; entry < corpus->GetNbreFormes(); ++entry)
        if (const CForme* form = corpus->DonnerForme(entry); form != nullptr && form->valid != 0)
            m_lists[0]->Ajouter(entry);
    m_lists[0]->Trier(m_lists[0]->GetColonneTri());
}

void COuvCorrespondanceView::Trier(Controle id, int column) {
    List(id).Trier(column);
}

std::vector<int> COuvCorrespondanceView::Entrees(Controle id) const {
    return List(id).Entrees();
}

// Moves entries from the available list into the chosen list.
void COuvCorrespondanceView::OnVersChoisies() {
    m_lists[0]->Deplacer(*m_lists[1], false);
}

// Moves entries from the chosen list back into the available one.
void COuvCorrespondanceView::OnVersDisponibles() {
    m_lists[1]->Deplacer(*m_lists[0], false);
}

void COuvCorrespondanceView::OnChoisirQuestion() {
    // The dialog offers only closed questions and starts on the current choice.
    CSelQuestionDlg picker(CSelQuestionDlg::kFermees, m_explained, this);
    if (picker.exec() == QDialog::Accepted)
        ChoisirQuestion(picker.GetQuestion());
}

// A null or non-closed question is ignored, so the previous choice and its caption stay.
void COuvCorrespondanceView::ChoisirQuestion(CQuestionEtendue* question) {
    if (question == nullptr || !question->EstFermee())
        return;
    m_explained = question;
    m_caption->setText(QString::fromStdString(question->GetCaption()));
}

// Once cleared, the label methods return empty strings until a new run fills the members again.
void COuvCorrespondanceView::ClearAll() {
    ViderResultats();
    m_results.Vider();
    m_table.clear();
    m_entries.clear();
    m_categories.clear();
}

// The checks run in order: corpus, question, at least three chosen entries, at least two real
// categories. ClearAll comes only after all of them, so a refused run leaves the previous results
// shown.
void COuvCorrespondanceView::OnRecalculer() {
    COuvCorpus* corpus = Corpus();
    if (corpus == nullptr)
        return;
    if (m_explained == nullptr) {
        Signaler(Message(StringTable::kSelectionnerQuestion));
        return;
    }
    const std::vector<int> entries = Entrees(kChoisies);
    if (entries.size() < 3) {
        Signaler(Message(StringTable::kAuMoinsTroisFormes));
        return;
    }
    // A single category has no profile to compare: the analysis would have no axis.
    if (RealCategories(*m_explained) < 2) {
        Signaler(Message(StringTable::kQuestionAExpliquerDeuxModalites, {m_explained->GetCaption()}));
        return;
    }
    // The wait cursor exists only when there is a study context, and lasts until the method
    // returns.
    std::optional<WaitCursor> wait;
    if (CContexteEtude* context = GetContexte())
        wait.emplace(context->GetUserInterface());
    ClearAll();
    // The corpus sets the number of table columns. One caption is stored per column, taken by
    // modality index, and an empty one stands in for a missing modality. This keeps m_categories
    // the same size as the columns.
    int categories = 0;
    std::optional<std::vector<double>> table =
        corpus->ConstruireTableLexicaleCorrespondance(entries, *m_explained, categories);
    if (!table) {
        Signaler(corpus->GetErreur());
        return;
    }
    // RunEngine takes n and p from m_entries and m_categories and reads m_table, so all three are
    // set before it runs.
    m_table = std::move(*table);
    m_entries = entries;
    for (int j = 0; j < categories; ++j) {
        const CModaliteEtendue* modality = m_explained->GetModaliteEtendue(j);
        m_categories.push_back(modality != nullptr ? modality->GetShortCaption() : std::string());
    }
    // A failed or refused run clears everything, so no partial results stay beside stale tables.
    if (!RunEngine()) {
        ClearAll();
        return;
    }
    AddResults();
}

// The table is read row by row as n entries by p categories. An engine error with id 0 is reported
// as a lack of memory. If ChoisirNombreAxes returns false, the run stops without a message of its
// own.
bool COuvCorrespondanceView::RunEngine() {
    const int n = static_cast<int>(m_entries.size());
    const int p = static_cast<int>(m_categories.size());
    CAfc engine(n, 0, p, 0, m_table.data());
    if (!engine.Calculer()) {
        Signaler(engine.GetErreur().id != 0 ? engine.GetErreur() : Message(StringTable::kPasAssezDeMemoire));
        return false;
    }
    int axes = 0;
    ResultatsCorrespondances results;
    if (!ChoisirNombreAxes(engine.ValeursPropres(), axes))
        return false;
    if (!engine.DonnerResultats(axes, results)) {
        Signaler(Message(StringTable::kPasAssezDeMemoire));
        return false;
    }
    m_results.SetCorrespondances(std::move(results));
    return true;
}

// The row and column counts come from the stored results, not from the chosen list. The base is
// the study's interview count, or 0 without a context.
void COuvCorrespondanceView::AddResults() {
    using M = CTableauBase::Marque;
    const int n = m_results.Lignes();
    const int p = m_results.Colonnes();
    const int a = m_results.Axes();
    CContexteEtude* context = GetContexte();
    const double base = context != nullptr ? context->DonnerNbreInterviews() : 0.0;
    const ResultatsCorrespondances& ca = m_results.Correspondances();
    // The raw lexical table: forms by categories, shown as counts.
    AjouterTableau("Données", m_table.data(), n, p, kGenreForme, kGenreCategorie, M::kMarqueEffectif, base);
    // The three marks apply to the eigenvalue table's columns in order: the value as a real, then
    // two percentages.
    AjouterTableau("Valeurs propres", m_results.ValeursPropres().data(), m_results.NombreValeursPropres(), kGenreAxe,
                   kGenreValeurPropre, {M::kMarqueReel, M::kMarquePourcentage, M::kMarquePourcentage}, base);
    AjouterTableau("Coordonnées des lignes", ca.coordonneesLignes.data(), n, a, kGenreForme, kGenreAxe, M::kMarqueReel,
                   base);
    AjouterTableau("Coordonnées des colonnes", ca.coordonneesColonnes.data(), p, a, kGenreCategorie, kGenreAxe,
                   M::kMarqueReel, base);
    AjouterTableau("Qualité des lignes", ca.qualitesLignes.data(), n, a, kGenreForme, kGenreAxe,
                   M::kMarquePourcentage, base);
    AjouterTableau("Qualité des colonnes", ca.qualitesColonnes.data(), p, a, kGenreCategorie, kGenreAxe,
                   M::kMarquePourcentage, base);
    AjouterTableau("Contribution des lignes", ca.contributionsLignes.data(), n, a, kGenreForme, kGenreAxe,
                   M::kMarquePourcentage, base);
    AjouterTableau("Contribution des colonnes", ca.contributionsColonnes.data(), p, a, kGenreCategorie, kGenreAxe,
                   M::kMarquePourcentage, base);
    // The eigenvalues of a correspondence analysis are below 1, and its coordinates mostly too:
    // with the one decimal of the usual real-number format they would all read 0.0.
    for (int i = 0; i < GetNombreElements(); ++i)
        if (CTableau* table = GetElement(i).GetTableau()) {
            CPresentationTableau presentation = table->GetPresentation();
            // max keeps any larger setting. A table at 1 decimal goes to 4, one already at 6 stays
            // at 6.
            presentation.SetReel(std::max<std::uint16_t>(presentation.GetReel(), kDecimalesReels));
            table->SetPresentation(presentation);
        }
    AjouterMappings(a, ca.coordonneesLignes.data(), n, ca.coordonneesColonnes.data(), p, false);
    // The row points are the forms the analyst chose, not interviews: a map of them is read by
    // their labels, which the maps of interviews leave hidden by default.
    for (int i = 0; i < GetNombreElements(); ++i)
        if (CMapping* mapping = GetMapping(i)) {
            // Only the row point set changes; the category points keep their presentation.
            CPresentationMappingLigne forms = mapping->presentation.GetPointSet(CPresentationMapping::kRowPoints);
            forms.SetEstLibelleVisible(true);
            mapping->presentation.SetPointSet(CPresentationMapping::kRowPoints, forms);
        }
}

// ---- Data source ----

CLigne COuvCorrespondanceView::DonnerLigne(std::int32_t genre, std::int32_t, std::int32_t index) const {
    // The second argument is not used. An unknown kind gives an empty line.
    switch (genre) {
    case kGenreForme: return CLigne(DonnerLibelleLigne(index));
    case kGenreAxe: return CLigne(AxisLabel(index));
    case kGenreCategorie: return CLigne(DonnerLibelleColonne(index));
    case kGenreValeurPropre: return CLigne(FactorResults::EnTeteValeursPropres(index));
    default: return CLigne();
    }
}

// Row i is the form at m_entries[i]. An index out of range, a missing corpus or a missing form
// gives an empty label.
std::string COuvCorrespondanceView::DonnerLibelleLigne(std::int32_t index) const {
    const COuvCorpus* corpus = Corpus();
    if (corpus == nullptr || index < 0 || static_cast<std::size_t>(index) >= m_entries.size())
        return {};
    const CForme* form = corpus->DonnerForme(m_entries[static_cast<std::size_t>(index)]);
    return form != nullptr ? form->text : std::string();
}

// Column labels are the short captions stored by the last run; an index out of range gives an
// empty string.
std::string COuvCorrespondanceView::DonnerLibelleColonne(std::int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= m_categories.size())
        return {};
    return m_categories[static_cast<std::size_t>(index)];
}
