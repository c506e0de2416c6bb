#pragma once

#include "tabulation/Traitement.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class CContexteEtude;

namespace qesrun {

// A request read from a file that holds one stored request (CTraitement's archive), its names
// found again in the survey of the registered study context. The file starts with the version
// marker, the count -406 (bytes FF FF 6A FE FF FF), then holds the request at that version,
// whose lines name their modalities; a file without the marker holds a request at version 405,
// as earlier versions wrote it, read as it always was. A file that cannot be read, that holds
// anything after the request, or whose request names something the survey no longer has is
// refused with every reason: a request is never computed on another population, nor on another
// modality, than the one it names.
class RequestArchive {
public:
    static constexpr int kVersion = 406;
    static constexpr int kVersionSansMarqueur = 405;
    // The count -406 as the file stores it.
    static constexpr std::uint32_t kMarqueurVersion = 0xFFFFFE6Au;

    struct Result {
        std::unique_ptr<CTraitement> request; // null when refused
        std::vector<std::string> errors;
    };

    static Result Load(const std::filesystem::path& path);
    // The bytes of such a file for the request, at the current version.
    static std::vector<std::uint8_t> Stocker(CTraitement& request);
};

} // namespace qesrun
