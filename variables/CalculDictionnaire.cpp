/*
 * Computes the answers of a dictionary variable over an open question. Calculer splits the
 * definition and the captions at '|', one item per modality, checks that their counts agree, and
 * opens the question's corpus with its segments. Each list is cut by DecouperListe into words and
 * quoted segments, and InterviewsOf turns them into one flag per interview. The modality number is
 * then appended to each flagged interview's row. Items that matched no answer gather in one list
 * shared by all modalities, which ends as a single remark on the answers.
 */
#include "variables/CalculDictionnaire.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/ContexteEtude.h"
#include "app/QuestionEtendue.h"
#include "app/StringTable.h"
#include "openanswers/OuvCorpus.h"
#include "platform/questionnaire/StaticTools.h"
#include "variables/VariableCalculee.h"

namespace CalculDictionnaire {

namespace {

// Cuts the text at each '|' into the items of the definition or of the captions, one per modality.
std::vector<std::string> Split(std::string_view text) {
    std::vector<std::string> items;
    CStaticTools::LireChaineSeparateurString(text, '|', items);
    return items;
}

// Drops blanks at both ends only, so a segment keeps its inner spaces: "  mal au " gives "mal au".
std::string_view Trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Marks, in `marked`, every interview (answer index below its size) of the given answer indexes.
void Mark(const std::vector<std::uint32_t>& answers, std::vector<bool>& marked) {
    for (const std::uint32_t answer : answers)
        if (answer < marked.size())
            marked[answer] = true;
}

// The interviews whose answer holds a word or a segment of the list. A word is the entry of its
// text (a lemma gives all its forms), else the forms it is cut into, in that order, as a segment
// is: a segment codes every answer that holds it, whether the repeated segments kept it or not.
// What no answer holds is added to `absent` as it was typed.
std::vector<bool> InterviewsOf(const COuvCorpus& corpus, const ListeMots& list, std::size_t interviews,
                               std::vector<std::string>& absent) {
    std::vector<bool> marked(interviews, false);
    std::vector<std::uint32_t> answers;
    // Looks one word or segment up and marks its interviews. An empty item, such as the one an
    // empty pair of quotes gives, is skipped before any lookup and is never reported absent.
    const auto search = [&](std::string_view text, bool word) {
        if (text.empty())
            return;
        answers.clear();
        int index = 0;
        // A word the corpus does not know as a form falls through to the search by sequence, as a
        // segment does.
        if (word && corpus.ChercherForme(text, index))
            corpus.DonnerInterviewsForme(index, answers);
        else
            corpus.DonnerInterviewsSuite(text, answers);
        // Segments are reported inside quotes, as typed. The find keeps each report once even when
        // several modalities share the item.
        const std::string typed = word ? std::string(text) : "\"" + std::string(text) + "\"";
        if (answers.empty() && std::find(absent.begin(), absent.end(), typed) == absent.end())
            absent.push_back(typed);
        Mark(answers, marked);
    };
    for (const std::string& word : list.mots)
        search(Trimmed(word), true);
    for (const std::string& segment : list.segments)
        search(Trimmed(segment), false);
    return marked;
}

// Joins the items with ", ": a, b and c give "a, b, c", and no item gives an empty text.
std::string Listed(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items)
        text += (text.empty() ? "" : ", ") + item;
    return text;
}

} // namespace

// Worked through on `chat "mal au" dos`. The blank ends the word chat. The quote at 5 finds its
// match at 12, so the segment is text.substr(6, 6), "mal au". The scan resumes after the closing
// quote, and dos is flushed by the final endWord.
ListeMots DecouperListe(std::string_view text) {
    ListeMots list;
    std::string word;
    const auto endWord = [&] {
        if (!word.empty())
            list.mots.push_back(std::move(word));
        // The moved-from string is cleared so that the next word starts empty.
        word.clear();
    };
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (IsBlank(c)) {
            endWord();
        } else if (c == '"') {
            endWord();
            const std::size_t close = text.find('"', at + 1);
            const std::size_t end = close == std::string_view::npos ? text.size() : close;
            list.segments.emplace_back(text.substr(at + 1, end - at - 1));
            // at jumps to the closing quote (or to the end), and the loop's ++at resumes past it,
            // so blanks inside a segment never split it.
            at = end;
        } else {
            word.push_back(c);
        }
    }
    endWord();
    return list;
}

bool Calculer(const CVariableCalculee& definition, CContexteEtude& context, CReponsesCalculees& out, Message& error) {
    CQuestionEtendue* question = definition.source1;
    if (question == nullptr || !question->EstOuverte()) {
        error = Message(StringTable::kSelectionnerQuestionAutorisee);
        return false;
    }
    const std::vector<std::string> lists = Split(definition.definition);
    const std::vector<std::string> captions = Split(definition.themes);
    // Each list needs its caption: a definition "a|b" with captions "x" fails with the counts 2
    // and 1.
    if (lists.size() != captions.size()) {
        error = Message(StringTable::kVariableDefinitionIncoherente,
                        {definition.label, std::to_string(lists.size()), std::to_string(captions.size())});
        return false;
    }
    COuvCorpus corpus(context, *question);
    if (!corpus.Ouvrir() || !corpus.ChargerSegments()) {
        error = corpus.GetErreur();
        return false;
    }
    // A negative interview count is taken as zero, which gives no rows.
    const auto interviews = static_cast<std::size_t>(std::max(context.DonnerNbreInterviews(), 0));
    std::vector<std::vector<std::int16_t>> rows(interviews);
    std::vector<std::string> absent;
    for (std::size_t modality = 0; modality < lists.size(); ++modality) {
        const std::vector<bool> marked = InterviewsOf(corpus, DecouperListe(lists[modality]), interviews, absent);
        // Modalities run in increasing order, so each row lists its modality numbers ascending,
        // each at most once.
        for (std::size_t row = 0; row < interviews; ++row)
            if (marked[row])
                rows[row].push_back(static_cast<std::int16_t>(modality));
    }
    out = DisposerReponsesFermees(rows);
    // Absent items are a remark on the answers, not an error: the computation still succeeds.
    if (!absent.empty())
        out.remarques.push_back(Message(StringTable::kMotsAbsentsDesReponses, {definition.label, Listed(absent)}));
    return true;
}

} // namespace CalculDictionnaire
