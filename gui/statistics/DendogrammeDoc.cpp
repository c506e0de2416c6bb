/*
 * Opens a dendrogram document on a tree passed as the source object, takes its title from the
 * tree, and closes the document when the tree's source document goes. One function-local static
 * holds the portfolio callback that every dendrogram window reads.
 */
#include "gui/statistics/DendogrammeDoc.h"

#include "framework/DocumentSource.h"
#include "framework/DocumentTitle.h"
#include "statistics/Dendogramme.h"

namespace {

// Built on first use, so it exists before any caller sets it, and starts empty.
CDendogrammeDoc::AjoutDossier& AjoutInstalle() {
    static CDendogrammeDoc::AjoutDossier add;
    return add;
}

} // namespace

void CDendogrammeDoc::SetAjoutDossier(AjoutDossier add) {
    AjoutInstalle() = std::move(add);
}

const CDendogrammeDoc::AjoutDossier& CDendogrammeDoc::GetAjoutDossier() {
    return AjoutInstalle();
}

bool CDendogrammeDoc::OnOpenDocument(const DocumentSource& source) {
    CDendogramme* dendogramme = source.GetObject<CDendogramme>();
    if (dendogramme == nullptr)
        return false;
    m_dendogramme = dendogramme;
    SetTitle(DocumentTitle::FromText(dendogramme->titre));
    return true;
}

void CDendogrammeDoc::SetPathName(const std::string& /*path*/) {
    if (m_dendogramme != nullptr)
        SetTitle(DocumentTitle::FromText(m_dendogramme->titre));
}

bool CDendogrammeDoc::FermerSiSource(const void* source) {
    // A null source never matches, even against a tree whose documentSource is null.
    if (source == nullptr || m_dendogramme == nullptr || m_dendogramme->documentSource != source)
        return false;
    OnCloseDocument();
    return true;
}
