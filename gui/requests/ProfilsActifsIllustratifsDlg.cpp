/*
 * Edits a pair of modality profiles, active and illustrative, by moving questions and modalities
 * among three trees: the questionnaire, the active profile and the illustrative profile. A
 * ModalityTreeMoves built on the questionnaire tree does every move, line shift, build and show.
 * MoveAll, MoveLine and SansManquantes tell m_named the profile changed through Modifier().
 * BuildProfiles reads the trees back into profiles and keeps the illustrative one in
 * m_illustrative. ShowProfiles empties both profile trees into the questionnaire before showing a
 * pair again.
 */
#include "gui/requests/ProfilsActifsIllustratifsDlg.h"

#include "app/ContexteEtude.h"
#include "app/ModaliteEtendue.h"
#include "app/QuestionEtendue.h"
#include "app/StringTable.h"
#include "app/UserInterface.h"
#include "framework/MultiTree.h"
#include "gui/requests/ModalityTreeMoves.h"
#include "gui/requests/NamedProfiles.h"

#include <QPushButton>

namespace {

using D = CProfilsActifsIllustratifsDlg;

// Index 0 of the modality array is never used by an item.
constexpr int kBlankModalities = 1;
// Modality codes that SansManquantes looks for on each active line, the non-responses in a first
// pass and the not-asked in a second.
constexpr int kNonReponse = -1;
constexpr int kNonInterroge = -2;

// The one extra button given to the base dialog; the constructor finds it again by kSansManquantes
// to connect it.
constexpr ProfileButtonSpec kMissingAnswers[] = {
    {D::kSansManquantes, "N&R", "Enlever les non-réponses et les non-interrogés"},
};

} // namespace

CProfilsActifsIllustratifsDlg::CProfilsActifsIllustratifsDlg(CContexteEtude& context, const CProfil& active,
                                                             const CProfil& illustrative, QWidget* parent)
    : PairProfileDialog(context, active, illustrative, QStringLiteral("Profils"),
                        QStringLiteral("CProfilsActifsIllustratifsDlg"), kMissingAnswers, parent) {
    QTreeWidget& questionnaire = *m_frame->questionnaire;
    // The lambda answers true for every question, whatever its level.
    m_trees = std::make_unique<ModalityTreeMoves>(m_context, questionnaire, true, kBlankModalities,
                                                  [](const CQuestionEtendue&) { return true; });
    // Only level-0 questions are put into the questionnaire tree.
    m_trees->FillQuestionnaire(questionnaire,
                               [](const CQuestionEtendue& question) { return question.level == 0; });
    connect(&Bouton(kSansManquantes), &QPushButton::clicked, this, &D::SansManquantes);
    Ouvrir(NamedProfiles::PairesModalites(m_context, m_illustrative));
}

CProfilsActifsIllustratifsDlg::~CProfilsActifsIllustratifsDlg() = default;

bool CProfilsActifsIllustratifsDlg::MoveSelected(CMultiTree& source, CMultiTree& target) {
    return m_trees->MoveSelected(source, target);
}

void CProfilsActifsIllustratifsDlg::MoveAll(QTreeWidget& source, QTreeWidget& target) {
    m_trees->MoveEverything(source, target);
    m_named->Modifier();
}

void CProfilsActifsIllustratifsDlg::MoveLine(QTreeWidget& tree, bool up) {
    // A null result means no line moved, so the current item and the named profile are left as
    // they were.
    if (QTreeWidgetItem* moved = m_trees->MoveLine(tree, up)) {
        tree.setCurrentItem(moved);
        m_named->Modifier();
    }
}

// The first non-response and not-asked modality of every active line goes back.
void CProfilsActifsIllustratifsDlg::SansManquantes() {
    QTreeWidget& actives = *m_frame->profile;
    for (const int code : {kNonReponse, kNonInterroge}) {
        // The data of every root is gathered before any move, so no root pointer is held across
        // MoveModality. Each line is found again by its data and skipped when RootWithData answers
        // null.
        std::vector<int> lines;
        for (int i = 0; i < actives.topLevelItemCount(); ++i)
            lines.push_back(ModalityTreeMoves::DataOf(*actives.topLevelItem(i)));
        for (int itemData : lines) {
            QTreeWidgetItem* line = ModalityTreeMoves::RootWithData(actives, itemData);
            for (int i = 0; line != nullptr && i < line->childCount(); ++i) {
                const CModaliteEtendue* modality = m_trees->ModalityOf(*line->child(i));
                if (modality != nullptr && modality->code == code) {
                    m_trees->MoveModality(line->child(i), *m_frame->questionnaire);
                    // Only the first child with the code moves from each line, and the child loop
                    // is not resumed over the shifted indexes. A line with children coded 3, -1,
                    // -2 loses -1 in the first pass and -2 in the second.
                    break;
                }
            }
        }
    }
    m_named->Modifier();
}

// The active profile is emptied first, so it never keeps lines from an earlier build.
bool CProfilsActifsIllustratifsDlg::BuildProfiles(CProfil& active) {
    active.RemoveAll();
    if (!m_trees->Build(*m_frame->profile, active, false)) {
        m_context.GetUserInterface().ShowMessage(Message(StringTable::kSelectionnerUneModalite),
                                                 UserInterface::Icon::Warning);
        // On refusal m_illustrative is left untouched and the warning asks for a modality.
        return false;
    }
    // Built into a local and copied only after the active profile succeeded. Its Build result is
    // ignored, so an empty illustrative profile is accepted.
    CProfil illustrative;
    m_trees->Build(*m_frame->illustrative, illustrative, false);
    m_illustrative = illustrative;
    return true;
}

void CProfilsActifsIllustratifsDlg::ShowProfiles(const CProfil& active) {
    QTreeWidget& questionnaire = *m_frame->questionnaire;
    // Illustrative lines go through the active tree and then, with the active lines, back to the
    // questionnaire. Both profile trees are empty before the Show calls.
    m_trees->MoveEverything(*m_frame->illustrative, *m_frame->profile);
    m_trees->MoveEverything(*m_frame->profile, questionnaire);
    const CProfil illustrative = m_illustrative;
    m_trees->Show(active, *m_frame->profile, true, {});
    m_trees->Show(illustrative, *m_frame->illustrative, true, {});
}
