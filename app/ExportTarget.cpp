/*
 * Refuses an export whose target is the open questionnaire, or a portfolio listed by the installed
 * OpenDocuments other than the caller's own saved file. With no OpenDocuments installed, only the
 * questionnaire is checked. MemeFichier tests filesystem identity when both files exist, and
 * otherwise compares weakly canonical absolute paths.
 */
#include "app/ExportTarget.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "app/OpenDocuments.h"
#include "app/StringTable.h"

namespace fs = std::filesystem;

namespace ExportTarget {

bool MemeFichier(const std::string& left, const std::string& right) {
    if (left.empty() || right.empty())
        return false;
    std::error_code error;
    if (fs::exists(left, error) && fs::exists(right, error) && fs::equivalent(left, right, error))
        return true;
    // This is reached for a file not made yet, or when identity fails. An empty resolved path
    // never matches.
    const fs::path a = fs::weakly_canonical(fs::absolute(left, error), error);
    const fs::path b = fs::weakly_canonical(fs::absolute(right, error), error);
    return !a.empty() && a == b;
}

std::optional<Message> Refus(const std::string& target, const std::string& questionnairePath,
                             const std::string& saved) {
    if (MemeFichier(target, questionnairePath))
        return Message(StringTable::kExportSurQuestionnaireOuvert, {target});
    if (const OpenDocuments* documents = OpenDocuments::Installed())
        for (const std::string& portfolio : documents->CheminsDossiers())
            if (MemeFichier(target, portfolio) && !MemeFichier(portfolio, saved))
                return Message(StringTable::kExportSurDossierOuvert, {target});
    return std::nullopt;
}

} // namespace ExportTarget
