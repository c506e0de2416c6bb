#include "tools/qesrun/TextFile.h"

#include "app/StringTable.h"

#include <cerrno>
#include <system_error>

#include "platform/files/FileError.h"
#include "platform/files/RegularFile.h"

namespace qesrun {

namespace {

std::string TooLarge() {
    return StringTable::Format(
        Message(StringTable::kQesrunFichierTropGrand, {std::to_string(TextFile::kLargestRequest)}));
}

std::string Reason(int error) {
    switch (error) {
    case EISDIR:
        return StringTable::Text(StringTable::kQesrunDossier);
    case FileError::kNotRegularFile:
        return StringTable::Text(StringTable::kQesrunFichierNonOrdinaire);
    case EFBIG:
        return TooLarge();
    default:
        return FileError::Text(error);
    }
}

} // namespace

std::optional<std::string> TextFile::Read(const std::filesystem::path& path, std::string& reason) {
    std::string bytes;
    int error = 0;
    if (!RegularFile::Read(path, bytes, error, kLargestRequest)) {
        reason = Reason(error);
        return std::nullopt;
    }
    reason.clear();
    return bytes;
}

} // namespace qesrun
