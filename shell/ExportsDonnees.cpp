/*
 * Exports interview data to a new questionnaire file in two ways, and both get their target
 * through ChoisirFichier. That helper refuses the open base's files and asks before replacing an
 * existing file. One export marks the interviews of a chosen study field in a per-interview vector
 * and hands it to CDataAccess. The other exports the questions chosen in a list dialog at the
 * current level. The study-field export asks for the file first, while the question export asks
 * for the questions first.
 */
#include "shell/ExportsDonnees.h"

#include "app/ContexteEtude.h"
#include "app/DataAccess.h"
#include "app/ExportTarget.h"
#include "app/StringTable.h"
#include "app/VecteurDouble.h"
#include "framework/FileDialog.h"
#include "recodes/AppliquerChampEtude.h"
#include "gui/recodes/ChampEtudeDlg.h"
#include "shell/ListeQuestionsDlg.h"

#include <QDir>
#include <QFileInfo>
#include <optional>
#include <string>

namespace ExportsDonnees {
namespace {

// Messages here are shown as errors.
void Signaler(CContexteEtude& context, const Message& message) {
    context.GetUserInterface().ShowMessage(message, UserInterface::Icon::Error);
}

// The new questionnaire file the analyst names; none on Cancel. The open questionnaire (in the
// words these exports have always used for it) and an open portfolio are refused before anything
// else is asked; replacing another file is asked in the program's words.
std::optional<std::string> ChoisirFichier(CContexteEtude& context, QWidget* parent) {
    CFileDialog dialog(CFileDialog::Mode::kSave, QStringLiteral("qes"),
                       QString::fromStdString(StringTable::Text(StringTable::kFichiersQes)), parent);
    // Qt's own overwrite prompt is turned off, because replacing is asked later in the program's
    // words, and only after the refusal check.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (dialog.exec() != QDialog::Accepted || dialog.GetPathName().isEmpty())
        return std::nullopt;
    const std::string path = QDir::toNativeSeparators(dialog.GetPathName()).toStdString();
    if (const std::optional<Message> refused = ExportTarget::Refus(path, context.DonnerCheminBase())) {
        // Only the refusal for the open questionnaire is shown in other words. Any other refusal
        // is shown as it is.
        const bool questionnaire = refused->id == StringTable::kExportSurQuestionnaireOuvert;
        Signaler(context, questionnaire ? Message(StringTable::kSelectionnerFichierDifferent) : *refused);
        return std::nullopt;
    }
    if (QFileInfo::exists(QString::fromStdString(path)) &&
        !context.GetUserInterface().AskYesNo(Message(StringTable::kRemplacerFichier, {path})))
        return std::nullopt;
    return path;
}

} // namespace

void ExporterInterviewsChampEtude(CContexteEtude& context, QWidget* parent) {
    const std::optional<std::string> target = ChoisirFichier(context, parent);
    if (!target)
        return;
    CChampEtudeDlg fields(context, context.universeCode, parent);
    if (fields.exec() != QDialog::Accepted)
        return;
    // One value per interview, each set to 1.0 before AppliquerChampEtude is applied with the
    // chosen field's id.
    CVecteurDouble membership(context.DonnerNbreInterviews());
    membership.Remplir(1.0);
    std::string error;
    // On failure the error text is shown and nothing is exported.
    if (!AppliquerChampEtude(fields.DonnerChampChoisi().id, 0, membership, context, error)) {
        Signaler(context, Message::Text(error));
        return;
    }
    // The export tells the user of its own failures.
    CDataAccess access(context, false);
    access.ExporterInterviewsChampEtude(*target, membership);
}

void ExporterSelectionQuestions(CContexteEtude& context, QWidget* parent) {
    CListeQuestionsDlg questions(context, parent);
    if (questions.exec() != QDialog::Accepted)
        return;
    std::vector<std::uint32_t> positions;
    bool withVersion = false;
    int version = 0;
    // GetResult fills the positions, the version flag and the version number.
    questions.GetResult(positions, withVersion, version);
    const std::optional<std::string> target = ChoisirFichier(context, parent);
    if (!target)
        return;
    CDataAccess access(context, false);
    access.ExporterSelectionQuestions(*target, positions, withVersion, version, context.currentLevel);
}

} // namespace ExportsDonnees
