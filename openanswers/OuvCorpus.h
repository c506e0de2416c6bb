#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/LexicalCacheFingerprint.h"
#include "app/Message.h"
#include "openanswers/Forme.h"
#include "openanswers/FormeLemmatisee.h"
#include "openanswers/Segment.h"

class CContexteEtude;
class CMatriceCodes;
class CQuestionEtendue;
class CTableau;
class UserInterface;
class WorkProgress;

// The lexical engine of one open question: its answers cut into forms (Tokenizer), the
// dictionary of the forms with their frequencies, the corpus (every answer as the indexes of its
// forms, one end mark per interview), the analyst's lemmas and the repeated segments, kept in
// four cache files beside the survey (LexicalCacheFiles) and rebuilt from the answers whenever
// those are missing, damaged, stale or not the ones the record of the caches vouches for
// (LexicalCacheFingerprint). Caches that cannot be written never stop a reading: the engine then
// works from memory and tells the user once, through the survey's UserInterface; so it does when
// the analyst's Lem file cannot be read, which it sets aside under another name.
//
// The entry table holds the P plain forms at 0 .. P - 1 in the dictionary order
// (DictionaryOrder), then the lemmas in creation order; every structure refers to entries by
// index. The i-th run of the corpus belongs to interview i (its answer index); interview numbers
// shown to the user are answer index + 1. Everything is owned here; what the accessors return
// is borrowed and lives as long as the engine, until the next Ouvrir, Relire or Charger.
//
// Calling order: construct, Ouvrir (false: GetErreur says why, and nothing may be read), then
// read; ChargerSegments before the segments are read.
class COuvCorpus {
public:
    static constexpr std::uint32_t kFinReponse = 0xFFFFFFFF;
    // The category of an interview without one, in the codes of the question to explain.
    static constexpr std::int16_t kSansCategorie = -5;
    // Sort keys of Trier.
    enum CleTri : int { kTriTexte = 0, kTriFrequence = 1, kTriLongueur = 2 };

    COuvCorpus(CContexteEtude& survey, CQuestionEtendue& question);
    virtual ~COuvCorpus();
    COuvCorpus(const COuvCorpus&) = delete;
    COuvCorpus& operator=(const COuvCorpus&) = delete;

    // ---- Building and loading ----
    // Charger; when it fails, Sauver. Refuses a question not asked once per interview.
    bool Ouvrir();
    // Deletes the Sgm and Lem files and builds again: lemmas and segments are lost.
    bool Relire();
    // Builds the dictionary and the corpus from the answers, starting empty, writes the Crp then
    // the Dic file (the Sgm file goes first: its indexes would no longer hold) and their record,
    // and reads the lemmas of the Lem file. False only when the answers cannot be read: caches
    // that cannot be written leave the engine complete, working from memory.
    bool Sauver();
    // Reads the Dic, Crp and Lem files; false when one of the first two is missing, damaged, not
    // the one the record lists or does not match the survey. The Dic path is given when asked.
    bool Charger(std::string* dicPath = nullptr);
    const Message& GetErreur() const { return m_error; }
    // Why the stop words of the library are not known (id 0 when they are): the stop-word flags
    // are then all clear, and a table without the stop words cannot be made. Set by Charger.
    const Message& GetErreurMotsOutils() const { return m_stopWordsError; }

    // The answers cut into forms, ids given in the order forms are first met (a rebuild starts
    // empty): each form's text and frequency by id, and each answer's ids followed by the end
    // mark. What Sauver writes to the cache files.
    struct Decoupage {
        std::vector<std::string> texts;
        std::vector<std::int32_t> frequencies;
        std::vector<std::uint32_t> ids;
    };
    static Decoupage DecouperReponses(std::span<const std::string> answers);

    // ---- The dictionary ----
    // Appends the ids of the answer's forms, in text order, counting or inserting each form.
    void DecouperReponse(std::string_view answer, std::vector<std::uint32_t>& ids);
    // The id of the token's form (folded), counted, or inserted at its place in the order.
    std::int32_t AjouterForme(std::string_view token);
    CForme* DonnerForme(int index) const;
    int GetNbreFormes() const { return static_cast<int>(m_entries.size()); }
    int GetNbreFormesSimples() const { return m_plainForms; }
    double GetNombreReponses() const { return m_answerCount; }
    // The first valid entry whose text equals the text, folded.
    bool ChercherForme(std::string_view text, int& index) const;
    bool ChercherSegment(std::string_view text, int& index) const;
    // The answer index of each occurrence of the entry (a lemma: of any of its forms), in corpus
    // order; an answer holding it twice is listed twice.
    void DonnerInterviewsForme(int index, std::vector<std::uint32_t>& out) const;
    // The answer index of each place where the segment's whole sequence starts, in corpus order.
    void DonnerInterviewsSegment(int index, std::vector<std::uint32_t>& out) const;
    // The same for the forms of a text, cut and folded as the answers are, following one another:
    // whether the repeated segments kept that sequence or not. Nothing when a form of the text is
    // in no answer, or the text holds no form.
    void DonnerInterviewsSuite(std::string_view text, std::vector<std::uint32_t>& out) const;

    // ---- Lemmas (each rewrites the Lem file) ----
    // When the Lem file cannot be written the change is undone: nothing differs from before, the
    // operation answers a failure and GetErreur says why.
    // A lemma of the entries (lemmas among them give their forms and are hidden), titled by the
    // first one; answers its index, -1 when it could not be stored.
    int CreerLemme(const std::vector<int>& selected);
    // The lemma's forms become valid again (their indexes in `out`), the lemma is hidden.
    bool DissocierLemme(int lemma, std::vector<int>& out);
    // The lemma's text becomes the given one (not empty).
    bool RenommerLemme(int lemma, const std::string& text);
    // The texts of the lemmas the Lem file holds, as Relire would delete them (none when there is
    // no file); nothing when a file stands there that cannot be read.
    std::optional<std::vector<std::string>> LemmesDuFichier() const;
    // The path of the Lem file.
    std::string CheminLemmes() const { return CheminFichier("Lem"); }

    // ---- Frequencies in a study field ----
    bool RecalculerFrequences(std::int32_t studyField);
    bool RecalculerFrequencesSegments(std::int32_t studyField);

    // ---- The corpus ----
    std::span<const std::uint32_t> DonnerCorpus() const { return m_corpus; }
    // A copy in which every form of a valid lemma is replaced by the lemma's index.
    std::vector<std::uint32_t> CorpusLemmatise() const;
    // One row per interview and one byte column per active then illustrative entry: 1 where the
    // answer (lemmatised) holds the entry.
    bool MatriceTypologie(std::vector<std::uint8_t>& out, const std::vector<int>& active,
                          const std::vector<int>& illustrative) const;
    // Sorts entries or segments by text, by frequency (descending, then text) or by length
    // (descending, then text); any other key leaves the order as it is.
    static void Trier(std::vector<CForme*>& items, int key);
    // Whether a comes before b under the sort key (Trier's order).
    static bool Avant(const CForme& a, const CForme& b, int key);

    // ---- Repeated segments (OuvCorpusSegments.cpp) ----
    // Given a user interface, a computation of the segments shows its progress and the analyst
    // may stop it: it then answers false with SegmentsAnnules() true, and the segment table and
    // the Sgm file are as they were. The cost of the computation grows with the square of the
    // places of a form within one answer (docs/request-format.md).
    bool ChargerSegments(UserInterface* progress = nullptr);
    bool RecalculerSegments(UserInterface* progress = nullptr);
    bool ChargerFichierSegments(std::string* path = nullptr);
    bool CalculerEtSauverSegments(UserInterface* progress = nullptr);
    bool SegmentsAnnules() const { return m_segmentsCancelled; }
    int GetNbreSegments() const { return static_cast<int>(m_segments.size()); }
    CSegment* DonnerSegment(int index) const;
    void DonnerOccurrences(int form, std::vector<std::uint32_t>& positions, std::vector<std::uint32_t>& answers) const;
    // The segments that start with the form, each listing every place where it occurs: in the
    // order of their first two places, then of their length.
    void CalculerSegments(int form, const std::vector<std::uint32_t>& positions,
                          const std::vector<std::uint32_t>& answers,
                          std::vector<std::unique_ptr<CSegment>>& created) const;
    static void ElaguerPrefixes(std::vector<std::unique_ptr<CSegment>>& created);
    void FusionnerSegments(std::vector<std::unique_ptr<CSegment>>& created);

    // ---- Concordances (OuvCorpusConcordances.cpp) ----
    enum GenreConcordance : int { kConcordanceSegment = 0, kConcordanceForme = 1 };
    // Every place of the entry (kConcordanceForme: a form, or a lemma by its grouped forms) or of
    // the segment (kConcordanceSegment, by segment index; the whole sequence, not running past
    // the corpus), in corpus order: the entry's text, then for each place up to ten forms before
    // it and after it (the segment's last form) within its answer, each form followed by one
    // blank, and the interview's own number (answer i is interview i's, at the interview level).
    // Nothing for an index out of range.
    void Concordances(int kind, int index, std::string& text, std::vector<std::string>& left,
                      std::vector<std::string>& right, std::vector<std::int32_t>& interviews) const;

    // ---- Lexical tables (OuvCorpusTables.cpp) ----
    // (E + 1) x (M + 1) counts of the entries by category, row-major; none when the codes cannot
    // be read. Lemmatised: the forms of each valid lemma move to its row.
    std::optional<std::vector<std::int32_t>> ConstruireTableLexicale(bool lemmatise, CQuestionEtendue& explained,
                                                                     int& M);
    // (S + 1) x (M + 1): the places of each segment by the category of their answer, counted from
    // the segment's own list of places (linear in the places), then the tokens of each category.
    std::optional<std::vector<std::int32_t>> ConstruireTableLexicaleSegments(CQuestionEtendue& explained, int& M);
    std::optional<std::vector<double>> ConstruireTableLexicaleCorrespondance(const std::vector<int>& entries,
                                                                            CQuestionEtendue& explained, int& M);
    // The test values, E x M (S x M) row-major.
    std::vector<double> CalculerSpecificites(std::span<const std::int32_t> table, int M) const;
    std::vector<double> CalculerSpecificitesSegments(std::span<const std::int32_t> table, int M) const;
    // For each category, the rank of each entry by decreasing test value (ties share a rank);
    // the values are destroyed.
    static std::vector<int> Classer(std::vector<double>& values, int rows, int M);

    // The dictionary table: valid entries of at least the frequency, stop words only when asked.
    // Without the stop words while they are not known: none, GetErreur saying why.
    std::unique_ptr<CTableau> ConstruireTableauDictionnaire(int minimumFrequency, bool withStopWords, int sortKey);
    std::unique_ptr<CTableau> ConstruireTableauSegments(int minimumFrequency, int sortKey);
    // The indexes of the segments of at least the frequency, in the order of the sort key: the
    // rows of the segment inventory, and of the segment window's list.
    std::vector<int> SegmentsListes(int minimumFrequency, int sortKey) const;

    // The codes of the question to explain at the open question's level; false with the error.
    bool LireCategories(CQuestionEtendue& explained, CMatriceCodes& codes);

    CContexteEtude& GetContexte() const { return m_survey; }
    CQuestionEtendue& GetQuestion() const { return m_question; }

private:
    std::string CheminFichier(const char* prefix) const;
    void Vider();
    // Writes the caches of the corpus (by the forms' ids) and the dictionary built from the
    // answers read under the stamp (none: they cannot be kept).
    void Conserver(const LexicalCacheFingerprint::Stamp* stamp, std::span<const std::uint32_t> ids,
                   const std::vector<std::unique_ptr<CForme>>& entries);
    void SignalerCachesNonConserves();
    // Whether the record lists the file of that prefix with that size and checksum.
    bool IsRecorded(const LexicalCacheFingerprint::Record& record, const char* prefix,
                    const LexicalCacheFingerprint::Entry& entry) const;
    bool EcrireLemmes();
    void ChargerLemmes();
    // Gives a segment the fingerprint of its places (CSegment::placesPattern) when the search has
    // not, from the places of its whole sequence in the corpus.
    void MarquerPlaces(CSegment& segment) const;
    // The stop words in the dictionary order; false, with m_stopWordsError, when the library
    // cannot give them.
    bool ReadStopWords(std::vector<std::string>& words);
    void MettreDeCoteLemmes(const std::string& path);
    void ConserverSegments();
    void MarquerMotsVides();
    // Binary search of the plain forms; false with the insertion position.
    bool ChercherFormeSimple(std::string_view text, int& position) const;
    int LemmaCount() const { return GetNbreFormes() - m_plainForms; }
    template <class Visit> void WalkCategories(const CMatriceCodes& codes, int M, Visit&& visit) const;

    CContexteEtude& m_survey;
    CQuestionEtendue& m_question;
    std::vector<std::unique_ptr<CForme>> m_entries;
    std::vector<std::unique_ptr<CSegment>> m_segments;
    // The segment table by the places of its segments, for FusionnerSegments; it covers the
    // first m_indexedSegments segments and is rebuilt when the table has changed otherwise.
    std::unordered_map<std::uint64_t, std::vector<std::size_t>> m_segmentsByPlaces;
    std::size_t m_indexedSegments = kNoIndex;
    static constexpr std::size_t kNoIndex = static_cast<std::size_t>(-1);
    // The progress of the segment computation under way, counted by its steps; null otherwise.
    WorkProgress* m_segmentProgress = nullptr;
    bool m_segmentsCancelled = false;
    std::vector<std::uint32_t> m_corpus;
    std::int32_t m_nextId = 0;
    int m_plainForms = 0;
    double m_answerCount = 0.0;
    Message m_error;
    Message m_stopWordsError;
    // The Dic and Crp files the dictionary and corpus in memory were read from or written to,
    // as the record lists them; none (m_cachesKept false) when they are in memory only, and the
    // segments then are neither read from a file nor written to one.
    LexicalCacheFingerprint::Entry m_dicEntry;
    LexicalCacheFingerprint::Entry m_crpEntry;
    bool m_cachesKept = false;
    bool m_cachesNotKeptTold = false;
    // False when a Lem file that could not be read could not be set aside either: it is never
    // written over.
    bool m_lemmasWritable = true;
};
