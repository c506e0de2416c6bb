/*
 * Keeps the two callbacks the application installs for every open-answer window, one that adds a
 * table to the portfolio and one that opens a concordance window, and forwards to them once they
 * are set; while one is unset its request does nothing or reports false. It also opens a
 * question's corpus under the wait cursor and writes a table to an RTF file, telling the user of
 * any failure through the study's interface.
 */
#include "gui/openanswers/OuvFenetres.h"

#include "app/ContexteEtude.h"
#include "app/StringTable.h"
#include "app/UserInterface.h"
#include "export/TableExports.h"
#include "framework/Document.h"
#include "gui/tabulation/TableauView.h"
#include "openanswers/OuvCorpus.h"
#include "tabulation/Tableau.h"

#include <optional>
#include <string>

namespace {
// A function-local static is built on first use, so the setter and the callers share one callback
// that stays empty until set, whatever the order in which other statics are initialised.
OuvFenetres::AjoutDossier& PortfolioAdder() {
    static OuvFenetres::AjoutDossier add;
    return add;
}

OuvFenetres::OuvertureConcordance& ConcordanceOpener() {
    static OuvFenetres::OuvertureConcordance open;
    return open;
}
} // namespace

void OuvFenetres::SetOuvertureConcordance(OuvertureConcordance open) {
    ConcordanceOpener() = std::move(open);
}

void OuvFenetres::OuvrirConcordance(CQuestionEtendue& question, std::int32_t entry, std::int16_t kind) {
    // With no opener installed, the request is dropped without a message.
    if (ConcordanceOpener())
        ConcordanceOpener()(question, entry, kind);
}

void OuvFenetres::SetAjoutDossier(AjoutDossier add) {
    PortfolioAdder() = std::move(add);
}

bool OuvFenetres::PeutAjouterAuDossier() {
    return static_cast<bool>(PortfolioAdder());
}

bool OuvFenetres::AjouterAuDossier(const CTableau& table) {
    if (!PortfolioAdder())
        return false;
    PortfolioAdder()(table);
    return true;
}

std::unique_ptr<COuvCorpus> OuvFenetres::OuvrirCorpus(CContexteEtude& context, CQuestionEtendue& question) {
    auto corpus = std::make_unique<COuvCorpus>(context, question);
    bool opened = false;
    {
        // The wait cursor lives only for the open, so it is gone before any warning appears.
        WaitCursor wait(context.GetUserInterface());
        opened = corpus->Ouvrir();
    }
    if (opened)
        return corpus;
    context.GetUserInterface().ShowMessage(corpus->GetErreur(), UserInterface::Icon::Warning);
    return nullptr;
}

bool OuvFenetres::ExporterWord(const CTableau& table, QWidget* parent, const CDocument* document) {
    const QString title = document != nullptr ? document->GetTitleWithoutExtension() : QString();
    const std::optional<std::string> path = CTableauView::DemanderFichierExport(parent, StringTable::kFichiersRtf, title);
    if (!path)
        return false;
    // Without a study context the export still runs, with an empty questionnaire path, no wait
    // cursor and no message on failure.
    CContexteEtude* context = GetContexte();
    const std::string questionnaire = context != nullptr ? context->questionnairePath : std::string();
    Message error;
    bool written = false;
    {
        std::optional<WaitCursor> wait;
        if (context != nullptr)
            wait.emplace(context->GetUserInterface());
        written = ExporterTableauWord(table, *path, questionnaire, error);
    }
    if (!written && context != nullptr)
        context->GetUserInterface().ShowMessage(error, UserInterface::Icon::Warning);
    return written;
}
