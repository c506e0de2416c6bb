/*
 * Pairs each kind of window with its document class, view class and menu resource in one constant
 * table, whose order is the order the templates are created at start-up. Each row holds a factory
 * that the table's own resource id is handed to by Create, and every factory frames its windows
 * with CChildFrame. Two compile-time checks guard the table: its length must equal
 * TemplateKind::kCount, and no row may lack a factory. Several kinds share one document class,
 * such as COuvCorpusDoc or CMorvaneFactorielleDoc, and differ only by their view, each still being
 * its own template.
 */
#include "shell/DocumentTemplates.h"

#include "framework/MultiDocTemplate.h"
#include "gui/openanswers/OuvConcordanceDoc.h"
#include "gui/openanswers/OuvConcordanceView.h"
#include "gui/openanswers/OuvDictionnaireDoc.h"
#include "gui/openanswers/OuvDictionnaireView.h"
#include "gui/presentation/GraphDoc.h"
#include "gui/presentation/GraphView.h"
#include "gui/presentation/MappingDoc.h"
#include "gui/presentation/MappingView.h"
#include "shell/ChildFrame.h"
#include "shell/DossierDoc.h"
#include "shell/DossierView.h"
#include "shell/QuestionDoc.h"
#include "shell/QuestionView.h"
#include "shell/QuestionnaireDoc.h"
#include "shell/QuestionnaireView.h"
#include "gui/openanswers/OuvCaracteristiqueView.h"
#include "gui/openanswers/OuvCorpusDoc.h"
#include "gui/openanswers/OuvCorrespondanceView.h"
#include "gui/openanswers/OuvFormeSurRepresenteeView.h"
#include "gui/openanswers/OuvSegmentView.h"
#include "gui/openanswers/OuvSpeSegmentView.h"
#include "gui/openanswers/OuvTypologieView.h"
#include "gui/statistics/MorvaneDirecteDoc.h"
#include "gui/statistics/MorvaneDirecteView.h"
#include "gui/statistics/MorvaneFactorielleDoc.h"
#include "gui/statistics/MorvaneFactorielleView.h"
#include "gui/statistics/RlmView.h"
#include "gui/statistics/TrisSignificatifsView.h"
#include "gui/statistics/TstIndependanceDoc.h"
#include "gui/statistics/TstIndependanceView.h"
#include "gui/statistics/ClassificationView.h"
#include "gui/statistics/DendogrammeDoc.h"
#include "gui/statistics/DendogrammeView.h"
#include "gui/statistics/TypologieView.h"
#include "gui/tabulation/TableauDoc.h"
#include "gui/tabulation/TableauView.h"

#include <iterator>

namespace DocumentTemplates {
namespace {

// This is the one frame factory given to every template, so every document window opens inside a
// CChildFrame, seen by the framework only as a CMDIChildWnd.
std::unique_ptr<CMDIChildWnd> MakeChildFrame() {
    return std::make_unique<CChildFrame>();
}

// One instantiation exists per document and view pair. Because it captures nothing and takes the
// resource id, its address fits Definition::make directly.
template <class Document, class View> std::unique_ptr<CMultiDocTemplate> Make(int resourceId) {
    return CMultiDocTemplate::Create<Document, View>(resourceId, &MakeChildFrame);
}

// A new portfolio is titled "Dossier1", "Dossier2"... until it is saved.
std::unique_ptr<CMultiDocTemplate> MakePortfolio(int resourceId) {
    // Only the portfolio passes a base title, which is the third argument here.
    return CMultiDocTemplate::Create<CDossierDoc, CDossierView>(resourceId, &MakeChildFrame, QStringLiteral("Dossier"));
}

using K = TemplateKind;

// clang-format off
constexpr Definition kDefinitions[] = {
    {K::kQuestionnaire,       kDocumentResource,  &Make<CQuestionnaireDoc, CQuestionnaireView>},
    {K::kTableau,             kDocumentResource,  &Make<CTableauDoc, CTableauView>},
    {K::kGraphique,           kDocumentResource,  &Make<CGraphDoc, CGraphView>},
    {K::kDossier,             kPortfolioResource, &MakePortfolio},
    {K::kOuvDictionnaire,     kDocumentResource,  &Make<COuvDictionnaireDoc, COuvDictionnaireView>},
    {K::kOuvSegment,          kDocumentResource,  &Make<COuvCorpusDoc, COuvSegmentView>},
    {K::kOuvFormeSpecifique,  kDocumentResource,  &Make<COuvCorpusDoc, COuvFormeSurRepresenteeView>},
    {K::kOuvSpeSegment,       kDocumentResource,  &Make<COuvCorpusDoc, COuvSpeSegmentView>},
    {K::kOuvCaracteristique,  kDocumentResource,  &Make<COuvCorpusDoc, COuvCaracteristiqueView>},
    {K::kOuvCorrespondance,   kDocumentResource,  &Make<COuvCorpusDoc, COuvCorrespondanceView>},
    {K::kMapping,             kDocumentResource,  &Make<CMappingDoc, CMappingView>},
    {K::kTypologie,           kDocumentResource,  &Make<CMorvaneFactorielleDoc, CTypologieView>},
    {K::kClassification,      kDocumentResource,  &Make<CMorvaneFactorielleDoc, CClassificationView>},
    {K::kDendogramme,         kDocumentResource,  &Make<CDendogrammeDoc, CDendogrammeView>},
    {K::kOuvConcordance,      kDocumentResource,  &Make<COuvConcordanceDoc, COuvConcordanceView>},
    {K::kMorvaneFactorielle,  kDocumentResource,  &Make<CMorvaneFactorielleDoc, CMorvaneFactorielleView>},
    {K::kQuestion,            kDocumentResource,  &Make<CQuestionDoc, CQuestionView>},
    {K::kMorvaneDirecte,      kDocumentResource,  &Make<CMorvaneDirecteDoc, CMorvaneDirecteView>},
    {K::kOuvTypologie,        kDocumentResource,  &Make<COuvCorpusDoc, COuvTypologieView>},
    {K::kTstIndependance,     kDocumentResource,  &Make<CTstIndependanceDoc, CTstIndependanceView>},
    {K::kRlm,                 kDocumentResource,  &Make<CMorvaneFactorielleDoc, CRlmView>},
    {K::kTrisSignificatifs,   kDocumentResource,  &Make<CMorvaneFactorielleDoc, CTrisSignificatifsView>},
};
// clang-format on

static_assert(std::size(kDefinitions) == static_cast<std::size_t>(TemplateKind::kCount),
              "one template per kind of window");

// This loop is run by the compiler through the static_assert below, so a row with a null factory
// stops the build instead of failing when templates are created.
constexpr bool EveryWindowIsMade() {
    for (const Definition& definition : kDefinitions)
        if (definition.make == nullptr)
            return false;
    return true;
}
static_assert(EveryWindowIsMade(), "every template makes its window");

} // namespace

// The span views a static array and stays valid for the whole run. Its order is not the enum's
// order: kQuestion is second in TemplateKind but seventeenth here. Code that needs a given kind
// must read definition.kind, not the position.
std::span<const Definition> InCreationOrder() {
    return kDefinitions;
}

// The factory receives the definition's own resource id. For example, kDossier is built with
// kPortfolioResource and every other kind with kDocumentResource.
std::unique_ptr<CMultiDocTemplate> Create(const Definition& definition) {
    return definition.make(definition.resourceId);
}

} // namespace DocumentTemplates
