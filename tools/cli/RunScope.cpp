/*
 * Swaps in an in-memory settings store, and keeps the process's store and context for the
 * destructor to put back.
 */
#include "tools/cli/RunScope.h"

#include "app/ContexteEtude.h"
#include "app/MemorySettingsStore.h"
#include "app/Registre.h"
#include "variables/EnregistrerClassesProgramme.h"

namespace cli {

RunScope::RunScope()
    : m_previousStore(CRegistre::InstallStore(std::make_unique<MemorySettingsStore>())),
      m_previousContext(GetContexte()) {
    EnregistrerClassesProgramme();
}

// Undoes the constructor's steps in reverse order: the context first, then the store.
RunScope::~RunScope() {
    CContexteEtude::RegisterContext(m_previousContext);
    CRegistre::InstallStore(std::move(m_previousStore));
}

} // namespace cli
