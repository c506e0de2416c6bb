#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "openanswers/Forme.h"
#include "openanswers/LexicalCacheFiles.h"
#include "platform/questionnaire/ArchiveVersion.h"

// The Dic and Crp files of a small corpus as the engine's writers lay them out, for tests and
// fuzz seeds that put such files where the engine reads its caches.
namespace small_lexical_caches {

using Bytes = std::vector<std::uint8_t>;

// The forms (text and id) in the dictionary order, and the total of tokens.
inline Bytes Dictionary(const std::vector<std::pair<std::string, std::int32_t>>& forms, std::uint32_t total) {
    std::vector<std::unique_ptr<CForme>> entries;
    for (const auto& [text, id] : forms)
        entries.push_back(std::make_unique<CForme>(id, text));
    CArchiveVersion file;
    LexicalCacheFiles::EcrireDictionnaire(file, total, entries);
    return file.TakeBytes();
}

// Each answer as the ids of its tokens.
inline Bytes Corpus(const std::vector<std::vector<std::uint32_t>>& answers) {
    CArchiveVersion file;
    file.WriteCount(static_cast<std::uint32_t>(answers.size()));
    for (const auto& ids : answers)
        LexicalCacheFiles::EcrireReponse(file, ids);
    return file.TakeBytes();
}

// The answers «rouge vert», «bleu» and an empty one: the caches of another questionnaire of
// three interviews.
inline Bytes OtherDictionary() { return Dictionary({{"bleu", 2}, {"rouge", 0}, {"vert", 1}}, 3); }
inline Bytes OtherCorpus() { return Corpus({{0, 1}, {2}, {}}); }

} // namespace small_lexical_caches
