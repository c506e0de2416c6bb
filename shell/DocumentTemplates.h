#pragma once

#include <cstddef>
#include <memory>
#include <span>

class CMultiDocTemplate;

// Every kind of window of the program, one document template each, in the order the application
// keeps them.
enum class TemplateKind : std::size_t {
    kQuestionnaire,
    kQuestion,
    kTableau,
    kGraphique,
    kDossier,
    kOuvDictionnaire,
    kOuvSegment,
    kOuvFormeSpecifique,
    kOuvCaracteristique,
    kOuvCorrespondance,
    kOuvConcordance,
    kOuvTypologie,
    kMapping,
    kOuvSpeSegment,
    kTypologie,
    kClassification,
    kDendogramme,
    kMorvaneFactorielle,
    kMorvaneDirecte,
    kTstIndependance,
    kRlm,
    kTrisSignificatifs,
    kCount
};

// The document templates of the program: which document and view each kind of window pairs, with
// its menu resource, in the order they are created at start-up.
namespace DocumentTemplates {

constexpr int kDocumentResource = 129;
constexpr int kPortfolioResource = 165;

struct Definition {
    TemplateKind kind;
    int resourceId;
    // Makes the template of the window.
    std::unique_ptr<CMultiDocTemplate> (*make)(int resourceId);
};

std::span<const Definition> InCreationOrder();

// The template of the definition, its windows framed by the program's child frame.
std::unique_ptr<CMultiDocTemplate> Create(const Definition& definition);

} // namespace DocumentTemplates
