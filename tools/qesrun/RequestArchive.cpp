/*
 * Loads a stored request from a file and produces such a file's bytes. Load picks the archive
 * version from the leading marker, deserializes the request and gathers every refusal reason,
 * returning the request only when none was found. Stocker writes the marker before the request, so
 * Load reads its output at the current version.
 */
#include "tools/qesrun/RequestArchive.h"

#include "app/StringTable.h"
#include "platform/questionnaire/ArchiveException.h"
#include "platform/questionnaire/ArchiveVersion.h"
#include "tools/qesrun/TextFile.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace qesrun {
namespace {

// The count a file starts with, in the archive's wide form (FF FF then 32 bits); 0 otherwise.
std::uint32_t ReadMarker(const std::vector<std::uint8_t>& bytes) {
    // The caller must ensure at least six bytes; Load checks this before calling.
    if (bytes[0] != 0xFF || bytes[1] != 0xFF)
        return 0;
    std::uint32_t value = 0;
    // The four bytes after FF FF form a little-endian value: bytes 01 02 00 00 give 0x0201.
    for (std::size_t i = 0; i < 4; ++i)
        value |= static_cast<std::uint32_t>(bytes[2 + i]) << (8 * i);
    return value;
}

} // namespace

RequestArchive::Result RequestArchive::Load(const std::filesystem::path& path) {
    Result result;
    std::string reason;
    const std::optional<std::string> bytes = TextFile::Read(path, reason);
    if (!bytes) {
        result.errors.push_back(StringTable::Format(Message(StringTable::kQesrunArchiveIllisible, {reason})));
        return result;
    }
    auto request = std::make_unique<CTraitement>();
    try {
        std::vector<std::uint8_t> content(bytes->begin(), bytes->end());
        // The size check keeps ReadMarker within the buffer.
        const bool marked = content.size() >= 6 && ReadMarker(content) == kMarqueurVersion;
        CArchiveVersion archive(std::move(content), marked ? kVersion : kVersionSansMarqueur);
        // Consumes the marker so Serialize starts at the request itself.
        if (marked)
            archive.ReadCount();
        request->Serialize(archive);
        // Trailing bytes are refused, but invalidity messages are still collected below.
        if (!archive.IsAtEnd())
            result.errors.push_back(StringTable::Text(StringTable::kQesrunArchivePlusieurs));
        archive.Close();
    } catch (const ArchiveException& error) {
        result.errors.push_back(
            StringTable::Format(Message(StringTable::kQesrunArchiveIllisible, {error.what()})));
        return result;
    }
    for (const Message& message : request->GetMessagesInvalidite())
        result.errors.push_back(StringTable::Format(message));
    // The generic message is added only when no specific reason was given.
    if (request->EstInvalide() && result.errors.empty())
        result.errors.push_back(StringTable::Text(StringTable::kQesrunArchiveInvalide));
    if (result.errors.empty())
        result.request = std::move(request);
    return result;
}

std::vector<std::uint8_t> RequestArchive::Stocker(CTraitement& request) {
    CArchiveVersion archive(kVersion);
    // The marker comes first so Load selects kVersion.
    archive.WriteCount(kMarqueurVersion);
    request.Serialize(archive);
    return archive.TakeBytes();
}

} // namespace qesrun
