#include "tools/qesrun/TextFile.h"

#include <cerrno>
#include <system_error>

#include "platform/files/FileError.h"
#include "platform/files/RegularFile.h"

namespace qesrun {

namespace {

std::string TooLarge() {
    return "it is larger than " + std::to_string(TextFile::kLargestRequest) + " bytes, more than any request";
}

std::string Reason(int error) {
    switch (error) {
    case EISDIR:
        return "it is a folder";
    case FileError::kNotRegularFile:
        return "it is not a regular file";
    case EFBIG:
        return TooLarge();
    default:
        return std::generic_category().message(error);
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
