/*
 * Holds one installed OpenDocuments pointer, unowned; installing null removes it.
 */
#include "app/OpenDocuments.h"

namespace {

const OpenDocuments* g_documents = nullptr;

} // namespace

void OpenDocuments::Install(const OpenDocuments* documents) {
    g_documents = documents;
}

const OpenDocuments* OpenDocuments::Installed() {
    return g_documents;
}
