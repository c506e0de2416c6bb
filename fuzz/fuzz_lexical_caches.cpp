// The four readers of the lexical cache files of an open question, and the engine's trust in
// them. The first byte chooses the test (its value modulo 6). 0 to 3, a reader: Dic, Crp, Lem,
// Sgm; for Crp and Sgm the next four bytes give what the other files would say (the number of
// answers, then the dictionary's total of tokens or its number of forms, 16 bits each); the rest
// is the file. A reader either throws ArchiveException or hands back what it read; what it
// accepts is written again and read back the same. 4 and 5: the rest is a Dic (4) or Crp (5) file
// put beside the caches the engine wrote for the answers «très bon produit», «bon produit» and an
// empty one, as another program or a damaged disk would: the engine reads it only when it is the
// very file it wrote, and whatever its bytes shows the dictionary of the answers.
#include "openanswers/EnregistrerOuvertes.h"
#include "openanswers/Forme.h"
#include "openanswers/LexicalCacheFiles.h"
#include "openanswers/Segment.h"
#include "platform/questionnaire/ArchiveException.h"
#include "platform/questionnaire/ArchiveVersion.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "app/ContexteEtude.h"
#include "app/LexicalCacheFingerprint.h"
#include "app/MemorySettingsStore.h"
#include "app/Registre.h"
#include "openanswers/OuvCorpus.h"
#include "tools/qesbuild/DescriptionParser.h"
#include "tools/qesbuild/QesWriter.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

void Require(bool condition) {
    if (!condition)
        std::abort();
}

void Dictionary(const Bytes& file) {
    CArchiveVersion in(file);
    const LexicalCacheFiles::Dictionnaire read = LexicalCacheFiles::LireDictionnaire(in);
    Require(read.texts.size() == read.ids.size());
    std::vector<std::unique_ptr<CForme>> forms;
    for (std::size_t i = 0; i < read.texts.size(); ++i)
        forms.push_back(std::make_unique<CForme>(read.ids[i], read.texts[i]));
    CArchiveVersion out;
    LexicalCacheFiles::EcrireDictionnaire(out, read.total, forms);
    CArchiveVersion again(out.GetBytes());
    const LexicalCacheFiles::Dictionnaire second = LexicalCacheFiles::LireDictionnaire(again);
    Require(second.texts == read.texts && second.ids == read.ids && second.total == read.total);
}

void Corpus(const Bytes& file, std::uint32_t answers, std::uint32_t total) {
    const std::vector<std::uint32_t> corpus = LexicalCacheFiles::LireCorpus(file, answers, total);
    Require(corpus.size() == static_cast<std::size_t>(answers) + total);
    std::size_t ends = 0;
    for (const std::uint32_t value : corpus)
        ends += value == LexicalCacheFiles::kFinReponse;
    Require(ends >= answers);
}

void Lemmas(const Bytes& file) {
    std::vector<LexicalCacheFiles::Lemme> lemmas;
    CArchiveVersion in(file);
    try {
        LexicalCacheFiles::LireLemmes(in, lemmas);
    } catch (const ArchiveException&) {
        // The lemmas read before the fault stay; they must write and read back.
    }
    CArchiveVersion out;
    LexicalCacheFiles::EcrireLemmes(out, lemmas);
    std::vector<LexicalCacheFiles::Lemme> again;
    CArchiveVersion back(out.GetBytes());
    LexicalCacheFiles::LireLemmes(back, again);
    Require(again.size() == lemmas.size());
    for (std::size_t i = 0; i < lemmas.size(); ++i)
        Require(again[i].text == lemmas[i].text && again[i].id == lemmas[i].id && again[i].forms == lemmas[i].forms);
}

void Segments(const Bytes& file, std::uint32_t answers, std::uint32_t forms) {
    CArchiveVersion in(file);
    std::vector<std::unique_ptr<CSegment>> segments = LexicalCacheFiles::LireSegments(in, forms, answers);
    for (const auto& segment : segments) {
        Require(segment->GetLongueur() >= 2);
        Require(segment->frequency == static_cast<std::int32_t>(segment->Occurrences().size()));
    }
    CArchiveVersion out;
    LexicalCacheFiles::EcrireSegments(out, segments);
    CArchiveVersion back(out.GetBytes());
    const auto again = LexicalCacheFiles::LireSegments(back, forms, answers);
    Require(again.size() == segments.size());
    for (std::size_t i = 0; i < segments.size(); ++i)
        Require(again[i]->Sequence() == segments[i]->Sequence() && again[i]->Occurrences() == segments[i]->Occurrences());
}

std::uint32_t Word(const std::uint8_t* data) { return static_cast<std::uint32_t>(data[0] | (data[1] << 8)); }

constexpr const char* kAnswers = R"(questionnaire "Avis" language=fr
language 1036 fr "Français"
question 1 AVIS open
records
Cle1,1;1
1,"très bon produit"
2,"bon produit"
3,
end
)";

Bytes FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Put(const std::filesystem::path& path, const Bytes& bytes) {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

using Entries = std::vector<std::pair<std::string, std::int32_t>>;

Entries ValidEntries(const COuvCorpus& corpus) {
    Entries entries;
    for (int i = 0; i < corpus.GetNbreFormes(); ++i)
        if (corpus.DonnerForme(i)->valid == 1)
            entries.emplace_back(corpus.DonnerForme(i)->text, corpus.DonnerForme(i)->frequency);
    return entries;
}

// The questionnaire of the three answers and the caches the engine wrote for it, once per run,
// in memory where the system has it; every input starts from those files.
class PlantedCaches {
public:
    PlantedCaches() {
        CRegistre::InstallStore(std::make_unique<MemorySettingsStore>());
        const std::filesystem::path memory = "/dev/shm";
        std::error_code error;
        const std::filesystem::path base =
            std::filesystem::is_directory(memory, error) ? memory : std::filesystem::temp_directory_path();
        m_folder = base / ("morvane-fuzz-lexical-" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_folder, error);
        std::filesystem::create_directories(m_folder);
        const std::string path = (m_folder / "avis.qes").string();
        qesbuild::FixtureDescription fixture = qesbuild::DescriptionParser::Parse(kAnswers, "avis.txt", m_folder);
        qesbuild::WriteFixture(fixture, path);
        m_context.questionnairePath = path;
        if (!m_context.OuvrirEtude() || (m_question = m_context.TrouverQuestionParNom("AVIS")) == nullptr)
            std::abort();
        COuvCorpus corpus(m_context, *m_question);
        Require(corpus.Ouvrir());
        m_entries = ValidEntries(corpus);
        for (const char* prefix : {"Dic", "Crp", LexicalCacheFingerprint::kPrefix})
            m_clean.emplace_back(Path(prefix), FileBytes(Path(prefix)));
    }
    ~PlantedCaches() {
        m_context.FermerEtude();
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    PlantedCaches(const PlantedCaches&) = delete;
    PlantedCaches& operator=(const PlantedCaches&) = delete;

    void Check(const char* prefix, const Bytes& planted) {
        for (const auto& [path, bytes] : m_clean)
            Put(path, bytes);
        bool same = false;
        for (const auto& [path, bytes] : m_clean)
            same = same || (path == Path(prefix) && bytes == planted);
        Put(Path(prefix), planted);
        {
            COuvCorpus probe(m_context, *m_question);
            Require(probe.Charger() == same);
        }
        COuvCorpus corpus(m_context, *m_question);
        Require(corpus.Ouvrir());
        Require(ValidEntries(corpus) == m_entries);
    }

private:
    std::filesystem::path Path(const char* prefix) const {
        const std::filesystem::path folder = m_context.DonnerRepertoireInversion();
        return folder / LexicalCacheFiles::Nom(prefix, *m_question);
    }
    std::filesystem::path m_folder;
    CContexteEtude m_context;
    CQuestionEtendue* m_question = nullptr;
    Entries m_entries;
    std::vector<std::pair<std::filesystem::path, Bytes>> m_clean;
};

PlantedCaches& Planted() {
    static PlantedCaches caches;
    return caches;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool registered = (EnregistrerOuvertes(), true);
    (void)registered;
    if (size < 1)
        return 0;
    const int reader = data[0] % 6;
    if (reader >= 4) {
        Planted().Check(reader == 4 ? "Dic" : "Crp", Bytes(data + 1, data + size));
        return 0;
    }
    const std::size_t header = reader == 1 || reader == 3 ? 5 : 1;
    if (size < header)
        return 0;
    const Bytes file(data + header, data + size);
    try {
        switch (reader) {
        case 0: Dictionary(file); break;
        case 1: Corpus(file, Word(data + 1), Word(data + 3)); break;
        case 2: Lemmas(file); break;
        default: Segments(file, Word(data + 1), Word(data + 3)); break;
        }
    } catch (const ArchiveException&) {
        // Refused: the reader said why and kept nothing.
    }
    return 0;
}
