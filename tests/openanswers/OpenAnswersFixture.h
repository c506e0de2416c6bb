/*
 * Builds small one-question surveys for the open-answer tests and opens the engine on them.
 * Description turns a test's answers and categories into fixture text, OpenAnswers opens it, and
 * Corpus then opens a COuvCorpus on AVIS. CacheFile, FileBytes and WriteBytes read and overwrite
 * that engine's cache files in the study's inversion directory. Entries and SegmentTexts flatten a
 * corpus into plain values for comparison. OpenAnswers must come before Corpus or CacheFile, since
 * both look up AVIS by name.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "openanswers/EnregistrerOuvertes.h"
#include "openanswers/LexicalCacheFiles.h"
#include "openanswers/OuvCorpus.h"
#include "support/FixtureStudyTest.h"

// A survey of one open question AVIS and one closed question GROUPE of three categories
// ("Un", "Deux", "Trois"), written from the answers and categories a test gives (a category of
// 0 leaves GROUPE unanswered).
class OpenAnswersTest : public FixtureStudyTest {
protected:
    void SetUp() override {
        FixtureStudyTest::SetUp();
        EnregistrerOuvertes();
    }

    // Each double quote is doubled inside the surrounding quotes, so a"b becomes "a""b".
    static std::string Quoted(const std::string& text) {
        std::string quoted = "\"";
        for (const char c : text) {
            quoted += c;
            if (c == '"')
                quoted += '"';
        }
        return quoted + "\"";
    }

    // The description up to the records' first line: AVIS, then GROUPE with one answer or two
    // (its columns "2;1", "2;2").
    static std::string Header(bool twoCategories = false) {
        return std::string("questionnaire \"Avis\" language=fr\n"
                           "language 1036 fr \"Français\"\n"
                           "question 1 AVIS open\n"
                           "  caption fr \"Votre avis\"\n") +
               (twoCategories ? "question 2 GROUPE closed answers=2\n" : "question 2 GROUPE closed\n") +
               "  caption fr \"Groupe\"\n"
               "  modality 1 fr \"Un\"\n"
               "  modality 2 fr \"Deux\"\n"
               "  modality 3 fr \"Trois\"\n"
               "records\n" +
               (twoCategories ? "Cle1,1;1,2;1,2;2\n" : "Cle1,1;1,2;1\n");
    }

    static std::string Description(const std::vector<std::string>& answers, const std::vector<int>& categories) {
        // Description always writes the one-answer header; the two-category header is left to
        // callers of Header.
        std::string text = Header();
        for (std::size_t i = 0; i < answers.size(); ++i) {
            // A category list shorter than the answers gives the rest category 1. With answers
            // {"x", "y"} and categories {0}, the lines are 1,"x", (GROUPE empty) and 2,"y",1.
            const int category = i < categories.size() ? categories[i] : 1;
            text += std::to_string(i + 1) + "," + Quoted(answers[i]) + "," +
                    (category > 0 ? std::to_string(category) : std::string()) + "\n";
        }
        return text + "end\n";
    }

    void OpenAnswers(const std::vector<std::string>& answers, const std::vector<int>& categories = {}) {
        OpenFixture(Description(answers, categories).c_str(), "avis");
    }

    // A new engine on AVIS, opened.
    std::unique_ptr<COuvCorpus> Corpus() {
        auto corpus = std::make_unique<COuvCorpus>(context, Named("AVIS"));
        // On a failed open, the error id goes into the failure message and the corpus is still
        // returned, so the test goes on with it.
        EXPECT_TRUE(corpus->Ouvrir()) << corpus->GetErreur().id;
        return corpus;
    }

    std::filesystem::path CacheFile(const char* prefix) {
        return std::filesystem::path(context.DonnerRepertoireInversion()) / LexicalCacheFiles::Nom(prefix, Named("AVIS"));
    }

    std::vector<std::uint8_t> FileBytes(const char* prefix) {
        // If the file does not exist, the stream reads nothing and the result is an empty vector.
        std::ifstream file(CacheFile(prefix), std::ios::binary);
        return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    void WriteBytes(const char* prefix, const std::vector<std::uint8_t>& bytes) {
        // The trunc flag replaces the whole file, so the bytes given become its entire content.
        std::ofstream file(CacheFile(prefix), std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // The texts of the valid entries in table order, each with its frequency.
    static std::vector<std::pair<std::string, int>> Entries(const COuvCorpus& corpus) {
        std::vector<std::pair<std::string, int>> entries;
        // Entries whose valid flag is not 1 are skipped, so indexes in the result need not match
        // table indexes.
        for (int i = 0; i < corpus.GetNbreFormes(); ++i)
            if (corpus.DonnerForme(i)->valid == 1)
                entries.emplace_back(corpus.DonnerForme(i)->text, corpus.DonnerForme(i)->frequency);
        return entries;
    }

    static std::vector<std::string> SegmentTexts(const COuvCorpus& corpus) {
        std::vector<std::string> texts;
        for (int s = 0; s < corpus.GetNbreSegments(); ++s)
            texts.push_back(corpus.DonnerSegment(s)->text);
        return texts;
    }
};
