/*
 * Reads a request file whole, up to kLargestRequest bytes. It answers the bytes, or nullopt with a
 * readable reason in `reason`.
 */
#include "tools/qesrun/TextFile.h"

#include "app/StringTable.h"

#include <cerrno>

#include "platform/files/FileError.h"
#include "platform/files/RegularFile.h"

namespace qesrun {

namespace {

std::string TooLarge() {
    return StringTable::Format(
        Message(StringTable::kQesrunFichierTropGrand, {std::to_string(TextFile::kLargestRequest)}));
}

// EFBIG becomes the message naming the size limit, and any other error number gets the file
// error's own text.
std::string Reason(int error) { return error == EFBIG ? TooLarge() : FileError::Text(error); }

} // namespace

std::optional<std::string> TextFile::Read(const std::filesystem::path& path, std::string& reason) {
    std::string bytes;
    int error = 0;
    if (!RegularFile::Read(path, bytes, error, kLargestRequest)) {
        reason = Reason(error);
        return std::nullopt;
    }
    // The reason is cleared on success, so text left by an earlier failed call does not sit beside
    // the returned bytes.
    reason.clear();
    return bytes;
}

} // namespace qesrun
