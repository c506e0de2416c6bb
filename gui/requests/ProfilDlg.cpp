/*
 * Lets the analyst build a profile of open or numeric questions by moving items between the two
 * trees of a ProfileDialogFrame. The constructor builds the frame and QuestionTreeMoves, fills the
 * questionnaire with the questions of the right kind and level, then opens NamedProfiles on the
 * given profile. NamedProfiles uses BuildProfile and ShowProfile as its callbacks. Each move goes
 * through m_moves, and Modified then marks the named profile changed. accept asks NamedProfiles to
 * finish into m_profile and keeps the dialog open when it refuses.
 */
#include "gui/requests/ProfilDlg.h"

#include "app/ContexteEtude.h"
#include "app/QuestionEtendue.h"
#include "app/QuestionNiveau.h"
#include "app/StringTable.h"
#include "app/UserInterface.h"
#include "framework/MultiTree.h"
#include "framework/WindowSize.h"
#include "gui/requests/NamedProfiles.h"
#include "gui/requests/ProfileDialogFrame.h"
#include "gui/requests/QuestionTreeMoves.h"

#include <QPushButton>
#include <vector>

namespace {

// Separator items carry this value in place of a survey question index.
constexpr int kSeparator = QuestionTreeMoves::kSeparator;

constexpr ProfileButtonSpec kMoveButtons[] = {
    {CProfilDlg::kVersProfil, ">", "Ajouter la sélection au profil (Alt+Droite)"},
    {CProfilDlg::kToutVersProfil, ">>", "Ajouter toutes les questions"},
    {CProfilDlg::kRetour, "<", "Retirer la sélection du profil (Alt+Gauche)"},
    {CProfilDlg::kToutRetour, "<<", "Retirer toutes les lignes du profil"},
};

constexpr ProfileButtonSpec kLineButtons[] = {
    {CProfilDlg::kMonter, "▲", "Monter la ligne (Alt+Haut)"},
    {CProfilDlg::kDescendre, "▼", "Descendre la ligne (Alt+Bas)"},
    {CProfilDlg::kSeparateur, "—", "Insérer une ligne de séparation"},
};

} // namespace

CProfilDlg::CProfilDlg(CContexteEtude& context, int level, const CProfil& profile, bool ouvertes, QWidget* parent)
    : QDialog(parent), m_context(context), m_level(level), m_ouvertes(ouvertes), m_profile(profile) {
    setWindowTitle(QStringLiteral("Profils"));
    setObjectName(QStringLiteral("CProfilDlg"));
    // The order matters: BuildControls creates m_frame and m_moves, which FillQuestionnaire and
    // NameProfiles then use.
    BuildControls();
    FillQuestionnaire();
    // The two callbacks are given in order: first the build, then the show.
    m_named = m_frame->NameProfiles(m_context, NamedProfiles::ProfilsQuestions(m_context),
                                    {[this](CProfil& built) { return BuildProfile(built); },
                                     [this](const CProfil& shown) { ShowProfile(shown); }},
                                    *this);
    m_named->Ouvrir(m_profile);
    WindowSize::FitContentsToScreen(*this);
}

CProfilDlg::~CProfilDlg() = default;

void CProfilDlg::BuildControls() {
    m_frame = std::make_unique<ProfileDialogFrame>(*this, kMoveButtons, kLineButtons,
                                                   ProfileDialogFrame::Keys{kVersProfil, kRetour, kMonter, kDescendre});
    m_questionnaire = m_frame->questionnaire;
    m_profileTree = m_frame->profile;
    m_moves = std::make_unique<QuestionTreeMoves>(m_context, *m_questionnaire, false,
                                                  [this](const CQuestionEtendue& question) { return IsInLevel(question); });
    for (CMultiTree* tree : {m_questionnaire, m_profileTree})
        tree->setRootIsDecorated(false);

    // Each handler goes through this dialog's own methods, so a move that changes a tree reaches
    // Modified.
    m_frame->ConnectMoves({kVersProfil, kToutVersProfil, kRetour, kToutRetour, kMonter, kDescendre, kSeparateur},
                          {[this](CMultiTree& source, CMultiTree& target) { MoveSelected(source, target); },
                           [this](CMultiTree& source, CMultiTree& target) { MoveEverything(source, target); },
                           [this](bool up) { MoveLine(up); }, [this] { InsertSeparator(); }});
}

QPushButton& CProfilDlg::Bouton(Button id) const {
    return m_frame->Button(id);
}

void CProfilDlg::FillQuestionnaire() {
    for (int i = 0; i < m_context.DonnerNbreQuestions(); ++i) {
        const CQuestionEtendue* question = m_context.DonnerQuestion(i);
        // A question is listed only if it is open (when m_ouvertes) or numeric (otherwise); null
        // entries are skipped.
        if (question == nullptr || !(m_ouvertes ? question->EstOuverte() : question->EstNumerique()))
            continue;
        // Any negative level lists every question of the right kind, whatever its level.
        if (m_level >= 0 && !EstDansNiveau(*question, m_level, m_context))
            continue;
        // The item is created with i, its index in the survey, as the integer it carries.
        m_moves->NewItem(*m_questionnaire, -1, i);
    }
}

bool CProfilDlg::IsInLevel(const CQuestionEtendue& question) const {
    // With a negative level, questions are listed from every level but only those of level 0 pass.
    // A level-2 question is then shown yet refused.
    return m_level < 0 ? question.level == 0 : EstDansNiveau(question, m_level, m_context);
}

void CProfilDlg::MoveSelected(CMultiTree& source, CMultiTree& target) {
    m_moves->MoveSelected(source, target);
    Modified();
}

void CProfilDlg::MoveEverything(CMultiTree& source, CMultiTree& target) {
    m_moves->MoveAll(source, target);
    Modified();
}

void CProfilDlg::MoveLine(bool up) {
    // Selection and Modified happen only when an item actually moved.
    if (QTreeWidgetItem* moved = m_moves->MoveLine(*m_profileTree, up)) {
        m_profileTree->SelectItem(moved);
        Modified();
    }
}

void CProfilDlg::InsertSeparator() {
    QTreeWidgetItem* current = m_profileTree->currentItem();
    // The separator goes just after the current item; with no current item, position -1 is passed.
    const int position = current != nullptr ? m_profileTree->indexOfTopLevelItem(current) + 1 : -1;
    m_profileTree->SelectItem(m_moves->NewItem(*m_profileTree, position, kSeparator));
    Modified();
}

bool CProfilDlg::BuildProfile(CProfil& profile) {
    // Emptied first, so a failed build leaves the profile empty rather than holding its old
    // questions.
    profile.RemoveAll();
    // On failure the analyst is warned and false goes back to NamedProfiles through the build
    // callback.
    if (!m_moves->Build(*m_profileTree, profile, true)) {
        m_context.GetUserInterface().ShowMessage(Message(StringTable::kSelectionnerUneQuestion),
                                                 UserInterface::Icon::Warning);
        return false;
    }
    return true;
}

void CProfilDlg::ShowProfile(const CProfil& profile) {
    // Everything returns to the questionnaire first, so the profile tree ends up showing only the
    // given profile.
    MoveEverything(*m_profileTree, *m_questionnaire);
    for (int i = 0; i < profile.GetCount(); ++i) {
        CQuestionEtendue* question = profile.GetQuestion(i);
        // A null question in the profile stands for a separator line.
        if (question == nullptr) {
            m_moves->NewItem(*m_profileTree, -1, kSeparator);
            continue;
        }
        // Questions missing from the questionnaire tree, for example those filtered out by kind or
        // level, are skipped without notice.
        if (QTreeWidgetItem* item = m_moves->ItemOf(*m_questionnaire, question)) {
            std::vector<QTreeWidgetItem*> visited;
            m_moves->MoveQuestion(item, *m_questionnaire, *m_profileTree, visited);
        }
    }
}

void CProfilDlg::Modified() {
    m_named->Modifier();
}

void CProfilDlg::accept() {
    // If Terminer refuses, the dialog stays open.
    if (!m_named->Terminer(m_profile))
        return;
    QDialog::accept();
}
