/*
 * Tests that CTraitement requests of every table and axis kind can be stored, loaded, copied and
 * edited, using the questions and survey that RequestFixture provides. Each builder in
 * TraitementTest makes one kind of request. The round-trip and truncation tests run every builder
 * through the Stored and Load helpers. Other tests change the survey between storing and loading,
 * and check that each reference that no longer resolves makes the loaded request invalid and is
 * named in its messages. TraitementStoreTest also writes a questionnaire file holding a named
 * profile, a numeric profile and a style, and checks that requests find them again there.
 */
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <stdlib.h>

#include "app/DBQuestionnaire.h"
#include "support/RecordingUserInterface.h"
#include "tools/qesbuild/DescriptionParser.h"
#include "tools/qesbuild/QesWriter.h"
#include "RequestTestSupport.h"

namespace {

using namespace tabulation_test;

// Archive version passed to every Stored and Load call in this file. The questionnaire that
// TraitementStoreTest writes declares the same number.
constexpr int kVersion = 405;

// Builders return requests by value, so each test gets a fresh request over the fixture's
// questions q1, q2, q12, q12g, q30 and q31.
class TraitementTest : public RequestFixture {
protected:
    // ---- One builder per table type and axis kind

    CTraitement FlatSort() {
        // Flat sort on q1 rows: two chosen modalities, a Total line and a calculation line, with
        // no column axis. It also sets every scalar option, so that a round trip covers them all.
        CTraitement request;
        request.type = CTraitement::kTriSimple;
        Modalities selection = Chosen(*q1, {0, 2});
        // The Total line is an extended modality with the Total code rather than one of q1's own.
        // After loading it reports fromModality 1.
        selection.push_back(std::make_unique<CModaliteEtendue>(&survey));
        selection.back()->code = CLigne::kTotalCode;
        selection.back()->SetDefaultShortCaption("Ensemble");
        // Calculation line with code 3. Its code equals that of q1's third modality, and only its
        // dynamic type (CCalcul) tells the two apart after loading.
        selection.push_back(CalculationEntry(3, "Pct"));
        request.DefinirModalitesAxe(q1, selection, CTraitement::kLignes);
        request.SetTypeAxe(CTraitement::kLignes, CTraitement::kAxeFermee);
        // Index 1 is q1's modality at index 2 (code 3). Its label is changed away from the
        // question's caption, so it must not follow later caption changes.
        request.GetModalitesAxe(CTraitement::kLignes)[1]->label = "Trois";
        request.GetModalitesAxe(CTraitement::kLignes)[1]->bold = 1;
        request.GetModalitesAxe(CTraitement::kLignes)[1]->shadow = 1;
        request.SetTypeAxe(CTraitement::kColonnes, CTraitement::kAxeAucun);
        request.SetCalculsLignes(Calculations({1, 2}));
        request.title = "Tri de Q1";
        request.level = 1;
        // Study field and weighting are set by name. Loading resolves them to the ids the fixture
        // gave them (3 and 4), or to -1 when no single definition matches.
        request.studyFieldName = "Hommes";
        request.weightingName = "Redressement A";
        request.openAsChart = 1;
        request.mergeOptions.Type = 2;
        request.presentation.SetReel(3);
        request.chartPresentation.SetType(4);
        return request;
    }

    // Closed-by-closed cross table with calculation codes on both axes. Several invalidity tests
    // reuse it because q2 stands on its column axis.
    CTraitement Cross() {
        CTraitement request;
        request.type = CTraitement::kTriCroise;
        request.DefinirModalitesAxe(q1, Chosen(*q1, {0, 1, 2}), CTraitement::kLignes);
        request.SetTypeAxe(CTraitement::kLignes, CTraitement::kAxeFermee);
        request.DefinirModalitesAxe(q2, Chosen(*q2, {1}), CTraitement::kColonnes);
        request.SetTypeAxe(CTraitement::kColonnes, CTraitement::kAxeFermee);
        request.SetCalculsLignes(Calculations({0}));
        request.SetCalculsColonnes(Calculations({4, 5}));
        request.studyFieldName = "Toutes les interviews";
        request.weightingName = "Aucun redressement";
        return request;
    }

    // Cross table whose rows use q12g's grouping. The grouping is copied from the question and
    // later rebuilt over the parent q12 on loading.
    CTraitement GroupedCross() {
        CTraitement request;
        request.type = CTraitement::kTriCroiseRegroupement;
        request.DefinirRegroupementAxe(q12g, CTraitement::kLignes);
        request.SetTypeAxe(CTraitement::kLignes, CTraitement::kAxeRegroupement);
        request.DefinirModalitesAxe(q2, Chosen(*q2, {0, 1}), CTraitement::kColonnes);
        request.SetTypeAxe(CTraitement::kColonnes, CTraitement::kAxeFermee);
        return request;
    }

    // Three entries: q1's modalities at indexes 1 and 2 (codes 2 and 3), each with its own four
    // display options, then a separator, then q2's first modality. The separator counts as an
    // entry, so GetCount is 3.
    CProfil ClosedProfile() {
        CProfil profile;
        Modalities chosen = Chosen(*q1, {1, 2});
        chosen[0]->displayOptions = {false, false, true, false};
        chosen[1]->displayOptions = {true, true, false, true};
        profile.Add(q1, chosen);
        profile.AddSeparator();
        profile.Add(q2, Chosen(*q2, {0}));
        return profile;
    }

    CTraitement SimpleProfiles() {
        CTraitement request;
        request.type = CTraitement::kProfilsSimples;
        const CProfil profile = ClosedProfile();
        // The profile is a local that dies when this builder returns, so the request must hold its
        // own copy. The round-trip tests use the request after that point.
        request.SetProfilAxe(&profile, CTraitement::kLignes);
        request.SetTypeAxe(CTraitement::kLignes, CTraitement::kAxeProfilFermees);
        // Total option 1 on the rows. The copy test checks that it survives CopieSansProfils.
        request.SetTotalAxe(CTraitement::kLignes, 1);
        request.SetTypeAxe(CTraitement::kColonnes, CTraitement::kAxeAucun);
        return request;
    }

    CTraitement CrossedMeanProfiles() {
        CTraitement request;
        request.type = CTraitement::kProfilsCroisesMoyenne;
        const CProfil rows = ClosedProfile();
        request.SetProfilAxe(&rows, CTraitement::kLignes);
        request.SetTypeAxe(CTraitement::kLignes, CTraitement::kAxeProfilFermees);
        // Numeric profile holding q30 twice around a separator. When q30 stops being numeric, its
        // message is given twice, once for each place it stands.
        CProfil numeric;
        numeric.Add(q30);
        numeric.AddSeparator();
        numeric.Add(q30);
        request.SetProfilAxe(&numeric, CTraitement::kColonnes);
        request.SetTypeAxe(CTraitement::kColonnes, CTraitement::kAxeProfilNumeriques);
        // Column Total option of 7, checked again after a round trip.
        request.SetTotalAxe(CTraitement::kColonnes, 7);
        return request;
    }

    CTraitement OpenProfiles() {
        CTraitement request;
        request.type = CTraitement::kOuvertesProfils;
        CProfil open;
        // Open-question profile (kind 7). KindSevenPayloads shows that kind 7 stores no Total
        // option on the rows and nothing at all on the columns.
        open.Add(q31);
        request.SetProfilAxe(&open, CTraitement::kLignes);
        request.SetTypeAxe(CTraitement::kLignes, CTraitement::kAxeProfilOuvertes);
        return request;
    }

    CTraitement Statistics() {
        CTraitement request;
        request.type = CTraitement::kStatistiques;
        // A single numeric question rather than modalities. Invalidity tests turn q30 into a
        // closed question to see the type check fail.
        request.SetQuestionAxe(q30, CTraitement::kLignes);
        request.SetTypeAxe(CTraitement::kLignes, CTraitement::kAxeNumerique);
        request.SetTypeAxe(CTraitement::kColonnes, CTraitement::kAxeAucun);
        request.SetCalculsLignes(Calculations({2, 3, 4}));
        return request;
    }

    CTraitement MeanTable() {
        CTraitement request;
        request.type = CTraitement::kTableauMoyenne;
        // Closed rows against the numeric q30 on the column axis.
        request.DefinirModalitesAxe(q1, Chosen(*q1, {0}), CTraitement::kLignes);
        request.SetTypeAxe(CTraitement::kLignes, CTraitement::kAxeFermee);
        request.SetQuestionAxe(q30, CTraitement::kColonnes);
        request.SetTypeAxe(CTraitement::kColonnes, CTraitement::kAxeNumerique);
        return request;
    }

    // "Réponses selon": the open answers under the modalities of a closed question, both sides
    // of the open-answer kind.
    CTraitement OpenByCategory() {
        CTraitement request;
        request.type = CTraitement::kOuvertesSelonModalite;
        request.SetQuestionAxe(q31, CTraitement::kLignes);
        request.SetTypeAxe(CTraitement::kLignes, CTraitement::kAxeOuverte);
        request.SetQuestionAxe(q2, CTraitement::kColonnes);
        request.SetTypeAxe(CTraitement::kColonnes, CTraitement::kAxeOuverte);
        return request;
    }

    // Cross table carrying its own style of two calculations. The second calculation is
    // default-constructed, and one test later names a study field on it.
    CTraitement WithStyle() {
        CTraitement request = Cross();
        auto style = std::make_unique<CStyle>();
        style->name = "Dans la demande";
        auto calculation = std::make_unique<CCalculEvolue>();
        calculation->code = 1;
        calculation->label = "Pct";
        calculation->levelIndex = 1;
        style->Add(std::move(calculation));
        style->Add(std::make_unique<CCalculEvolue>());
        request.SetStyle(std::move(style));
        return request;
    }

    // Names a builder for SCOPED_TRACE, so that a failure inside a loop shows which request kind
    // caused it.
    struct Case {
        const char* what;
        std::function<CTraitement()> build;
    };

    // The lambdas capture this because the builders read the fixture's questions. The first case
    // is a default request, with neither a type nor any axis.
    std::vector<Case> EveryKind() {
        return {
            {"no kind", [] { return CTraitement(); }},
            {"flat sort, closed rows with Total and calculation lines", [this] { return FlatSort(); }},
            {"cross table", [this] { return Cross(); }},
            {"cross table with a grouping", [this] { return GroupedCross(); }},
            {"simple profiles", [this] { return SimpleProfiles(); }},
            {"crossed profiles of means", [this] { return CrossedMeanProfiles(); }},
            {"open-question profiles", [this] { return OpenProfiles(); }},
            {"statistics of a numeric question", [this] { return Statistics(); }},
            {"mean table", [this] { return MeanTable(); }},
            {"open answers by the modalities of a closed question", [this] { return OpenByCategory(); }},
            {"with a style", [this] { return WithStyle(); }},
        };
    }

    // Loads into a fresh request with the same archive version used for storing. It returns the
    // request even when loading marked it invalid.
    static CTraitement Loaded(const Bytes& bytes) {
        CTraitement loaded;
        Load(loaded, bytes, kVersion);
        return loaded;
    }
};

// Store, load and store again must give identical bytes, and so must a copy of the original
// request. This shows that neither loading nor copying loses or reorders any stored field.
TEST_F(TraitementTest, EveryKindRoundTripsByteForByte) {
    for (const Case& c : EveryKind()) {
        SCOPED_TRACE(c.what);
        CTraitement request = c.build();
        const Bytes first = Stored(request, kVersion);
        CTraitement loaded = Loaded(first);
        EXPECT_FALSE(loaded.EstInvalide());
        EXPECT_TRUE(loaded.GetMessagesInvalidite().empty());
        EXPECT_EQ(Stored(loaded, kVersion), first);
        // A copy stores the same bytes too.
        CTraitement copy(request);
        EXPECT_EQ(Stored(copy, kVersion), first);
    }
}

// A default request whose type and axis kinds are left unset. Only the fixed leading bytes are
// compared, so the test does not depend on what the rest of the archive holds.
TEST_F(TraitementTest, KindsMinusOneStoreTwoKindWordsAndNoPayload) {
    CTraitement request;
    const Bytes bytes = Stored(request, kVersion);
    const Bytes start{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00};
    ASSERT_GE(bytes.size(), start.size());
    // The size check above keeps this slice within bounds for a short archive.
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + static_cast<long>(start.size())), start);
}

// Checks that every field FlatSort set survives loading, and that names come back resolved to
// survey ids.
TEST_F(TraitementTest, LoadedFlatSortHasItsLinesAndNamesResolved) {
    CTraitement request = FlatSort();
    const CTraitement loaded = Loaded(Stored(request, kVersion));
    EXPECT_FALSE(loaded.EstInvalide());
    EXPECT_EQ(loaded.type, CTraitement::kTriSimple);
    EXPECT_EQ(loaded.GetQuestionAxe(CTraitement::kLignes), q1);
    const auto& lines = loaded.GetModalitesAxe(CTraitement::kLignes);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]->code, 1);
    EXPECT_EQ(lines[0]->label, "M1");
    EXPECT_EQ(lines[1]->code, 3);
    EXPECT_EQ(lines[1]->label, "Trois");
    EXPECT_EQ(lines[1]->bold, 1);
    EXPECT_EQ(lines[1]->italic, 0);
    EXPECT_EQ(lines[1]->shadow, 1);
    EXPECT_TRUE(lines[2]->EstTotal());
    EXPECT_EQ(lines[2]->label, "Ensemble");
    EXPECT_EQ(lines[2]->fromModality, 1);
    ASSERT_NE(dynamic_cast<const CCalcul*>(lines[3].get()), nullptr);
    EXPECT_EQ(lines[3]->code, 3);
    EXPECT_EQ(lines[3]->label, "Pct");
    ASSERT_EQ(loaded.GetCalculsLignes().size(), 2u);
    EXPECT_EQ(loaded.GetCalculsLignes()[1]->code, 2);
    EXPECT_EQ(loaded.title, "Tri de Q1");
    EXPECT_EQ(loaded.level, 1);
    EXPECT_EQ(loaded.studyFieldId, 3);
    EXPECT_EQ(loaded.weightingId, 4);
    EXPECT_EQ(loaded.openAsChart, 1);
    EXPECT_EQ(loaded.mergeOptions.Type, 2);
    EXPECT_EQ(loaded.presentation.GetReel(), 3);
    EXPECT_EQ(loaded.chartPresentation.GetType(), 4);
}

// The question's captions change after the request is stored. A line whose label matched the
// caption when stored follows the new caption ("M1" becomes "Un"). The renamed line keeps "Trois"
// even though its caption became "Tres".
TEST_F(TraitementTest, LabelsEqualToTheCaptionFollowTheQuestion) {
    CTraitement request = FlatSort();
    const Bytes bytes = Stored(request, kVersion);
    q1->GetModaliteEtendue(0)->SetDefaultShortCaption("Un");
    q1->GetModaliteEtendue(0)->SetLocalisedShortCaption(kFrench, "Un");
    q1->GetModaliteEtendue(2)->SetLocalisedShortCaption(kFrench, "Tres");
    const CTraitement loaded = Loaded(bytes);
    EXPECT_EQ(loaded.GetModalitesAxe(CTraitement::kLignes)[0]->label, "Un");
    EXPECT_EQ(loaded.GetModalitesAxe(CTraitement::kLignes)[1]->label, "Trois");
}

// Covers both the storing and the loading side of a request line whose modality has disappeared
// from its question.
TEST_F(TraitementTest, ModalitiesNoLongerInTheQuestionAreDropped) {
    // On storing: the line of a modality the question no longer has is not stored.
    CTraitement request = Cross();
    // q1's third modality gets a code the request does not hold, so the stored rows keep only two
    // lines. The code goes back to 3 right after, for the second half of the test.
    q1->GetModaliteEtendue(2)->code = 9;
    CTraitement loaded = Loaded(Stored(request, kVersion));
    EXPECT_FALSE(loaded.EstInvalide());
    EXPECT_EQ(loaded.GetModalitesAxe(CTraitement::kLignes).size(), 2u);
    q1->GetModaliteEtendue(2)->code = 3;

    // On loading: an index past the question's modalities is skipped, and the request is invalid
    // with a message naming the missing modality (Q1 now names a question of two modalities):
    // it is never computed on fewer lines under its old caption. The columns' Q2 is gone too.
    const Bytes bytes = Stored(request, kVersion);
    // Names are swapped after storing: the stored "Q1" now resolves to q2, and no question is
    // called "Q2" any more. Index 2 then lies past q2's modalities, and the message reports it
    // one-based as n°3.
    q1->name = "Q1 ancien";
    q2->name = "Q1";
    const CTraitement renamed = Loaded(bytes);
    EXPECT_TRUE(renamed.EstInvalide());
    EXPECT_EQ(renamed.GetMessagesInvalidite(),
              (std::vector<Message>{Message::Text("La question 'Q1' n'a plus de modalité n°3"),
                                    Message::Text("La question 'Q2' n'existe plus dans le questionnaire")}));
    const auto& lines = renamed.GetModalitesAxe(CTraitement::kLignes);
    ASSERT_EQ(lines.size(), 2u);
    // The line kept at position 1 is q2's modality at index 1, whose code is 2.
    EXPECT_EQ(lines[1]->code, 2);
}

TEST_F(TraitementTest, GroupingIsRebuiltOverTheParentQuestion) {
    CTraitement request = GroupedCross();
    const CTraitement loaded = Loaded(Stored(request, kVersion));
    EXPECT_FALSE(loaded.EstInvalide());
    // The loaded grouping must carry the question's label, its cumulative flag and its four nodes
    // with their levels. This shows the stored grouping was rebuilt, not left empty.
    const CRecodageModalite* grouping = loaded.GetRegroupementAxe(CTraitement::kLignes);
    ASSERT_NE(grouping, nullptr);
    EXPECT_EQ(grouping->label, "Q12G");
    EXPECT_TRUE(grouping->GetEstCumule());
    ASSERT_EQ(grouping->NodeCount(), 4);
    const std::vector<std::int32_t> codes{0, 1, 2, 3};
    const std::vector<std::int16_t> levels{0, 1, 1, 0};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(grouping->Node(i)->code, codes[static_cast<std::size_t>(i)]);
        EXPECT_EQ(grouping->Node(i)->level, levels[static_cast<std::size_t>(i)]);
    }
    EXPECT_EQ(grouping->Node(0)->GetShortCaption(), "Groupe A");
    // Node 3's display options come from the question's grouping.
    // GroupingAxisTakesTheAnalystsNodes expects the same options on that node.
    EXPECT_EQ(grouping->Node(3)->displayOptions, (std::array<bool, 4>{true, false, true, false}));
}

TEST_F(TraitementTest, ProfilesKeepTheirSeparatorsAndOptions) {
    CTraitement request = CrossedMeanProfiles();
    const CTraitement loaded = Loaded(Stored(request, kVersion));
    EXPECT_FALSE(loaded.EstInvalide());
    const CProfil* rows = loaded.GetProfilAxe(CTraitement::kLignes);
    ASSERT_NE(rows, nullptr);
    // Three entries, because the separator at index 1 counts as one.
    ASSERT_EQ(rows->GetCount(), 3);
    EXPECT_TRUE(rows->IsSeparator(1));
    EXPECT_EQ(rows->GetQuestion(2), q2);
    const auto& modalities = rows->GetSousProfil(0)->Modalites();
    ASSERT_EQ(modalities.size(), 2u);
    EXPECT_EQ(modalities[0]->code, 2);
    EXPECT_EQ(modalities[0]->displayOptions, (std::array<bool, 4>{false, false, true, false}));
    EXPECT_EQ(modalities[1]->displayOptions, (std::array<bool, 4>{true, true, false, true}));
    const CProfil* columns = loaded.GetProfilAxe(CTraitement::kColonnes);
    ASSERT_NE(columns, nullptr);
    EXPECT_EQ(columns->GetCount(), 3);
    EXPECT_EQ(loaded.GetTotalAxe(CTraitement::kColonnes), 7);
}

// Kind 7 has no Total option on the row side and no payload on the column side.
TEST_F(TraitementTest, KindSevenPayloads) {
    CTraitement rows = OpenProfiles();
    rows.SetTotalAxe(CTraitement::kLignes, 5);
    CTraitement same = OpenProfiles();
    EXPECT_EQ(Stored(rows, kVersion), Stored(same, kVersion));

    // Two requests alike except the column axis: kind 7 with a profile, and no axis. Equal sizes
    // and a single differing byte show that nothing is stored for the kind-7 column profile.
    CTraitement columnSeven = OpenProfiles();
    CProfil open;
    open.Add(q31);
    columnSeven.SetProfilAxe(&open, CTraitement::kColonnes);
    columnSeven.SetTypeAxe(CTraitement::kColonnes, CTraitement::kAxeProfilOuvertes);
    CTraitement columnNone = OpenProfiles();
    columnNone.SetTypeAxe(CTraitement::kColonnes, CTraitement::kAxeAucun);
    Bytes seven = Stored(columnSeven, kVersion);
    const Bytes none = Stored(columnNone, kVersion);
    ASSERT_EQ(seven.size(), none.size());
    // Lists the byte offsets where the two archives differ. The equal-size assertion above keeps
    // the indexing into none in range.
    const auto differences = [&] {
        std::vector<std::size_t> at;
        for (std::size_t i = 0; i < seven.size(); ++i)
            if (seven[i] != none[i])
                at.push_back(i);
        return at;
    }();
    ASSERT_EQ(differences.size(), 1u) << "only the column kind word differs";
    EXPECT_EQ(seven[differences[0]], 7);
    // Since nothing was stored for the column profile, the loaded request has none.
    EXPECT_EQ(Loaded(seven).GetProfilAxe(CTraitement::kColonnes), nullptr);
}

// Runs for every request kind. The factory lambda gives ExpectEveryCutFails a fresh default
// request for each attempt.
TEST_F(TraitementTest, TruncatedArchivesFailAtEveryCut) {
    for (const Case& c : EveryKind()) {
        SCOPED_TRACE(c.what);
        CTraitement request = c.build();
        const Bytes whole = Stored(request, kVersion);
        ExpectEveryCutFails<CTraitement>(whole, kVersion, [] { return CTraitement(); });
    }
}

// Older files hold profiles as plain lists of modality indexes (form 0); a form word of no known
// form holds nothing more.
TEST_F(TraitementTest, OlderProfileFormsAreRead) {
    // A bare request with no axis payloads. Its bytes after the first six supply the unchanged
    // fields that follow the axes.
    CTraitement bare;
    bare.type = CTraitement::kProfilsSimples;
    bare.SetTypeAxe(CTraitement::kLignes, CTraitement::kAxeAucun);
    bare.SetTypeAxe(CTraitement::kColonnes, CTraitement::kAxeAucun);
    const Bytes stored = Stored(bare, kVersion);
    // Three 16-bit words (type, row kind, column kind) make 2 + 2 + 2 = 6 bytes.
    const Bytes tail(stored.begin() + 6, stored.end()); // after the type and the two kind words

    // Rebuilds an archive with a hand-written row payload between the row kind word and a column
    // kind of none, followed by the bare request's tail.
    const auto withRowPayload = [&](std::int16_t kind, const Bytes& payload) {
        Bytes bytes;
        Put16(bytes, static_cast<std::uint16_t>(CTraitement::kProfilsSimples));
        Put16(bytes, static_cast<std::uint16_t>(kind));
        bytes.insert(bytes.end(), payload.begin(), payload.end());
        Put16(bytes, static_cast<std::uint16_t>(CTraitement::kAxeAucun));
        bytes.insert(bytes.end(), tail.begin(), tail.end());
        return bytes;
    };

    // Kind 2: Q1 at indexes 0, 2 and 7 (7 is past its modalities), a separator, Q2 at index 9
    // alone (dropped: nothing kept); then the Total option 1. Each missing modality is named and
    // makes the request invalid.
    q1->GetModaliteEtendue(2)->displayOptions = {false, true, false, false};
    Bytes closed;
    // Form word 0, then 3 entries: Q1, the separator (empty name, no indexes) and Q2.
    Put32(closed, 0);
    Put16(closed, 3);
    PutString(closed, "Q1");
    // Three indexes for Q1. Index 7 is reported one-based as n°8, and Q2's index 9 as n°10.
    Put16(closed, 3);
    for (std::uint32_t index : {0u, 2u, 7u})
        Put32(closed, index);
    PutString(closed, "");
    Put16(closed, 0);
    PutString(closed, "Q2");
    Put16(closed, 1);
    Put32(closed, 9);
    // Total option read after the profile.
    Put32(closed, 1);
    CTraitement loaded = Loaded(withRowPayload(CTraitement::kAxeProfilFermees, closed));
    EXPECT_TRUE(loaded.EstInvalide());
    EXPECT_EQ(loaded.GetMessagesInvalidite(),
              (std::vector<Message>{Message::Text("La question 'Q1' n'a plus de modalité n°8"),
                                    Message::Text("La question 'Q2' n'a plus de modalité n°10")}));
    const CProfil* profile = loaded.GetProfilAxe(CTraitement::kLignes);
    ASSERT_NE(profile, nullptr);
    // Two entries remain: Q1 and the separator, since Q2 kept no modality.
    ASSERT_EQ(profile->GetCount(), 2);
    const auto& modalities = profile->GetSousProfil(0)->Modalites();
    ASSERT_EQ(modalities.size(), 2u);
    // Indexes 0 and 2 of q1 resolve to codes 1 and 3, and the second keeps the options set above.
    EXPECT_EQ(modalities[0]->code, 1);
    EXPECT_EQ(modalities[1]->code, 3);
    EXPECT_EQ(modalities[1]->displayOptions, (std::array<bool, 4>{false, true, false, false}));
    EXPECT_TRUE(profile->IsSeparator(1));
    EXPECT_EQ(loaded.GetTotalAxe(CTraitement::kLignes), 1);

    // Kind 3: a numeric question gives a line without modalities.
    Bytes numeric;
    // Form 0 with one entry, q30, listing a single index 4, then Total option 2. The check below
    // expects no modality from that index.
    Put32(numeric, 0);
    Put16(numeric, 1);
    PutString(numeric, "Q30");
    Put16(numeric, 1);
    Put32(numeric, 4);
    Put32(numeric, 2);
    const CTraitement statistical = Loaded(withRowPayload(CTraitement::kAxeProfilNumeriques, numeric));
    ASSERT_NE(statistical.GetProfilAxe(CTraitement::kLignes), nullptr);
    EXPECT_EQ(statistical.GetProfilAxe(CTraitement::kLignes)->GetQuestion(0), q30);
    EXPECT_EQ(statistical.GetProfilAxe(CTraitement::kLignes)->GetNbreModalites(0), 0);
    EXPECT_EQ(statistical.GetTotalAxe(CTraitement::kLignes), 2);

    // An unknown form: no profile, and the Total option follows at once.
    Bytes unknown;
    // Form word 9, which is not a known form, followed directly by Total option 1.
    Put32(unknown, 9);
    Put32(unknown, 1);
    const CTraitement none = Loaded(withRowPayload(CTraitement::kAxeProfilFermees, unknown));
    EXPECT_EQ(none.GetProfilAxe(CTraitement::kLignes), nullptr);
    EXPECT_EQ(none.GetTotalAxe(CTraitement::kLignes), 1);
}

// ---- What no longer resolves

TEST_F(TraitementTest, ARequestNamingAMissingQuestionLoadsInvalidWithItsMessage) {
    // Only q2 is renamed after storing, so the missing question lies on the columns. The title set
    // here shows that reading goes on past it.
    CTraitement request = Cross();
    request.title = "Croisement";
    const Bytes bytes = Stored(request, kVersion);
    q2->name = "Q2bis";
    const CTraitement loaded = Loaded(bytes);
    EXPECT_TRUE(loaded.EstInvalide());
    ASSERT_EQ(loaded.GetMessagesInvalidite().size(), 1u);
    EXPECT_EQ(loaded.GetMessagesInvalidite()[0], Message::Text("La question 'Q2' n'existe plus dans le questionnaire"));
    EXPECT_EQ(loaded.GetQuestionAxe(CTraitement::kColonnes), nullptr);
    EXPECT_TRUE(loaded.GetModalitesAxe(CTraitement::kColonnes).empty());
    // What follows the missing question is read as it stands.
    EXPECT_EQ(loaded.GetQuestionAxe(CTraitement::kLignes), q1);
    EXPECT_EQ(loaded.title, "Croisement");
    EXPECT_EQ(loaded.GetCalculsColonnes().size(), 2u);
    // A copy of an invalid request is valid: whoever copies has checked it.
    const CTraitement copy(loaded);
    EXPECT_FALSE(copy.EstInvalide());
    EXPECT_TRUE(copy.GetMessagesInvalidite().empty());
}

// Table of survey changes made between storing and loading. Each case must make the loaded request
// invalid with the given message, repeated times, and reloading after the undo must give a valid
// request again.
TEST_F(TraitementTest, EachPartThatNoLongerResolvesIsNamed) {
    using Undo = std::function<void()>;
    struct Missing {
        const char* what;
        std::function<CTraitement()> build;
        std::function<Undo()> change; // applied to the survey between storing and loading
        const char* message;
        std::size_t times = 1; // the part is named once per place it stands
    };
    const std::vector<Missing> cases{
        {"numeric question now closed", [this] { return Statistics(); },
         [this] { q30->type = 1; return Undo([this] { q30->type = 5; }); },
         "La question 'Q30' n'est pas une question numérique"},
        {"closed question now open", [this] { return Cross(); },
         [this] { q2->type = 4; return Undo([this] { q2->type = 1; }); },
         "La question 'Q2' n'est pas une question fermée"},
        {"open question now numeric", [this] { return OpenByCategory(); },
         [this] { q31->type = 5; return Undo([this] { q31->type = 4; }); },
         "La question 'Q31' n'est pas une question ouverte"},
        {"closed question of the answers by category now open", [this] { return OpenByCategory(); },
         [this] { q2->type = 4; return Undo([this] { q2->type = 1; }); },
         "La question 'Q2' n'est pas une question fermée"},
        {"grouping without its parent question", [this] { return GroupedCross(); },
         [this] { q12->code = 13; return Undo([this] { q12->code = 12; }); },
         "Le regroupement de la question 'Q12G' ne peut plus être construit"},
        {"group of a modality the parent question no longer has", [this] { return GroupedCross(); },
         [this] {
             // std::function needs a copyable target, so the moved-out modality is held in a
             // shared_ptr that the undo lambda can capture by copy.
             auto removed = std::make_shared<std::unique_ptr<CModalite>>(std::move(q12->modalities.back()));
             q12->modalities.pop_back();
             return Undo([this, removed] { q12->modalities.push_back(std::move(*removed)); });
         },
         "La question 'Q12' n'a plus de modalité n°3"},
        {"question of a profile", [this] { return SimpleProfiles(); },
         [this] { q2->name = "Autre"; return Undo([this] { q2->name = "Q2"; }); },
         "La question 'Q2' n'existe plus dans le questionnaire"},
        {"numeric profile question now open", [this] { return CrossedMeanProfiles(); },
         [this] { q30->type = 4; return Undo([this] { q30->type = 5; }); },
         "La question 'Q30' n'est pas une question numérique", 2},
        {"study field", [this] { return FlatSort(); },
         [this] { survey.SupprimerChampEtude(3); return Undo([this] { AddStudyField(3, "Hommes"); }); },
         "Champ d'étude 'Hommes' pas trouvé"},
        {"weighting", [this] { return FlatSort(); },
         [this] { survey.SupprimerRedressement(4); return Undo([this] { AddWeighting(4, "Redressement A"); }); },
         "Redressement 'Redressement A' pas trouvé"},
        {"level", [this] { return FlatSort(); },
         [this] { survey.levels[1]->code = 8; return Undo([this] { survey.levels[1]->code = 7; }); },
         "Niveau 7 pas trouvé"},
    };
    for (const Missing& c : cases) {
        SCOPED_TRACE(c.what);
        CTraitement request = c.build();
        const Bytes bytes = Stored(request, kVersion);
        // The undo runs before the checks, so that every later case and the reload below see the
        // survey as the fixture built it.
        const Undo undo = c.change();
        const CTraitement loaded = Loaded(bytes);
        undo();
        EXPECT_TRUE(loaded.EstInvalide());
        EXPECT_EQ(loaded.GetMessagesInvalidite(), std::vector<Message>(c.times, Message::Text(c.message)));
        EXPECT_FALSE(Loaded(bytes).EstInvalide()) << "valid again once the survey has it back";
    }
}

// An unknown study field still loads: its name is kept for the message, while the id is set to -1.
TEST_F(TraitementTest, UnknownStudyFieldKeepsItsNameWithIdMinusOne) {
    CTraitement request = FlatSort();
    request.studyFieldName = "Femmes";
    const CTraitement loaded = Loaded(Stored(request, kVersion));
    EXPECT_EQ(loaded.studyFieldId, -1);
    EXPECT_EQ(loaded.studyFieldName, "Femmes");
    EXPECT_TRUE(loaded.EstInvalide());
}

// A questionnaire of an earlier version may hold two fields of one name, or a weighting named like
// the entry of no weighting: a request that names such a name, or a line of its style that does,
// is computed neither on the first of them nor without weights: it is refused, naming them.
TEST_F(TraitementTest, ANameThatStandsForSeveralDefinitionsMakesTheRequestInvalid) {
    // Adds a second field named "Hommes" beside id 3, and a weighting whose name equals the
    // no-weighting entry. Both names in FlatSort become ambiguous, and each resolves to -1 with
    // its own message, field first.
    AddStudyField(5, "Hommes");
    AddWeighting(6, "Aucun redressement");
    const std::string twins = "Le nom 'Hommes' désigne à la fois un champ d'étude sans condition et un champ "
                              "d'étude sans condition. Donnez à chacun de ces champs d'étude un nom qu'il soit "
                              "seul à porter.";
    const std::string none = "Le nom 'Aucun redressement' désigne à la fois l'absence de redressement et un "
                             "redressement sans cible. Donnez à chacun de ces redressements un nom qu'il soit "
                             "seul à porter.";
    CTraitement request = FlatSort();
    request.weightingName = "Aucun redressement";
    const CTraitement loaded = Loaded(Stored(request, kVersion));
    EXPECT_TRUE(loaded.EstInvalide());
    EXPECT_EQ(loaded.studyFieldId, -1);
    EXPECT_EQ(loaded.weightingId, -1);
    std::vector<std::string> said;
    for (const Message& message : loaded.GetMessagesInvalidite())
        said.push_back(StringTable::Format(message));
    EXPECT_EQ(said, (std::vector<std::string>{twins, none}));

    // The clashing weighting goes, so only the duplicate field remains. In the styled request,
    // only the style line naming "Hommes" can still raise a message.
    survey.SupprimerRedressement(6);
    CTraitement styled = WithStyle();
    styled.GetStyle()->GetAt(1)->studyFieldName = "Hommes";
    const CTraitement withStyle = Loaded(Stored(styled, kVersion));
    EXPECT_TRUE(withStyle.EstInvalide());
    ASSERT_EQ(withStyle.GetMessagesInvalidite().size(), 1u);
    EXPECT_EQ(StringTable::Format(withStyle.GetMessagesInvalidite()[0]), twins);
    // One field of that name again: the line finds it.
    survey.SupprimerChampEtude(5);
    const CTraitement found = Loaded(Stored(styled, kVersion));
    EXPECT_FALSE(found.EstInvalide());
    EXPECT_EQ(found.GetStyle()->GetAt(1)->studyFieldId, 3);
}

// A style that loads with no calculation is refused, instead of computing the request without any.
TEST_F(TraitementTest, AStyleThatLoadsEmptyMakesTheRequestInvalid) {
    CTraitement request = Cross();
    auto style = std::make_unique<CStyle>();
    style->name = "Vide";
    request.SetStyle(std::move(style));
    CTraitement loaded = Loaded(Stored(request, kVersion));
    EXPECT_TRUE(loaded.EstInvalide());
    EXPECT_EQ(loaded.GetMessagesInvalidite(),
              (std::vector<Message>{Message::Text("Le style de la demande ne contient aucun calcul")}));

    // A style of the questionnaire that is no longer there.
    style = std::make_unique<CStyle>();
    // A non-zero id makes the loader look for the style in the questionnaire. The fixture's survey
    // has none, so the style is named as not found.
    style->id = 5;
    style->name = "Disparu";
    request.SetStyle(std::move(style));
    const CTraitement stored = Loaded(Stored(request, kVersion));
    EXPECT_TRUE(stored.EstInvalide());
    EXPECT_EQ(stored.GetMessagesInvalidite(), (std::vector<Message>{Message::Text("Style 'Disparu' pas trouvé")}));
}

// Id 12 marks the profile as one of the questionnaire's. None is found there, so the row profile
// loads as null and the message uses the stored label.
TEST_F(TraitementTest, ANamedProfileThatIsNotInTheQuestionnaireIsNamed) {
    CTraitement request = SimpleProfiles();
    CProfil named = ClosedProfile();
    named.id = 12;
    named.label = "Profil connu";
    request.SetProfilAxe(&named, CTraitement::kLignes);
    const CTraitement loaded = Loaded(Stored(request, kVersion));
    EXPECT_TRUE(loaded.EstInvalide());
    EXPECT_EQ(loaded.GetProfilAxe(CTraitement::kLignes), nullptr);
    EXPECT_EQ(loaded.GetMessagesInvalidite(), (std::vector<Message>{Message::Text("Profil 'Profil connu' pas trouvé")}));
}

// ---- The request's own operations

TEST_F(TraitementTest, CopiesAreDeepAndKeepCalculationLines) {
    // Owned by a unique_ptr so it can be destroyed below; the copy must keep working once its
    // source is gone.
    auto request = std::make_unique<CTraitement>(FlatSort());
    // The third and fourth axes are set only on the original. The copy's null questions there show
    // that these axes are not copied.
    request->SetQuestionAxe(q2, CTraitement::kTroisieme);
    request->SetQuestionAxe(q31, CTraitement::kQuatrieme);
    const CTraitement copy(*request);
    EXPECT_EQ(copy.GetQuestionAxe(CTraitement::kTroisieme), nullptr);
    EXPECT_EQ(copy.GetQuestionAxe(CTraitement::kQuatrieme), nullptr);
    const auto& lines = copy.GetModalitesAxe(CTraitement::kLignes);
    ASSERT_EQ(lines.size(), 4u);
    // Different addresses show that the lines were duplicated, not shared.
    EXPECT_NE(lines[0].get(), request->GetModalitesAxe(CTraitement::kLignes)[0].get());
    EXPECT_NE(dynamic_cast<const CCalcul*>(lines[3].get()), nullptr);
    EXPECT_EQ(dynamic_cast<const CCalcul*>(lines[0].get()), nullptr);
    // Destroys the source; the reads below touch only the copy's own lines.
    request.reset();
    EXPECT_EQ(lines[1]->label, "Trois");
    EXPECT_EQ(copy.GetCalculsLignes().size(), 2u);
    EXPECT_EQ(copy.studyFieldName, "Hommes");
}

// The part of a request split by its profile: everything copied but the profiles named, which
// the part sets to its own.
TEST_F(TraitementTest, ACopyWithoutTheProfilesNamedKeepsTheRest) {
    // Adds a closed profile on the columns too, so the test can drop one axis's profile and keep
    // the other.
    CTraitement request = SimpleProfiles();
    const CProfil columns = ClosedProfile();
    request.SetProfilAxe(&columns, CTraitement::kColonnes);
    request.SetCalculsLignes(Calculations({1, 2}));
    request.title = "Profils";
    // Only the listed axes lose their profile. Each kept profile is a separate copy (different
    // address), and the type, axis kind, Total option, calculations and title are copied
    // unchanged.
    const auto rowsLeft = request.CopieSansProfils({CTraitement::kLignes});
    EXPECT_EQ(rowsLeft->GetProfilAxe(CTraitement::kLignes), nullptr);
    ASSERT_NE(rowsLeft->GetProfilAxe(CTraitement::kColonnes), nullptr);
    EXPECT_NE(rowsLeft->GetProfilAxe(CTraitement::kColonnes), request.GetProfilAxe(CTraitement::kColonnes));
    EXPECT_EQ(rowsLeft->GetProfilAxe(CTraitement::kColonnes)->GetCount(), 3);
    EXPECT_EQ(rowsLeft->type, CTraitement::kProfilsSimples);
    EXPECT_EQ(rowsLeft->GetTypeAxe(CTraitement::kLignes), CTraitement::kAxeProfilFermees);
    EXPECT_EQ(rowsLeft->GetTotalAxe(CTraitement::kLignes), 1);
    EXPECT_EQ(rowsLeft->GetCalculsLignes().size(), 2u);
    EXPECT_EQ(rowsLeft->title, "Profils");
    const auto bothLeft = request.CopieSansProfils({CTraitement::kLignes, CTraitement::kColonnes});
    EXPECT_EQ(bothLeft->GetProfilAxe(CTraitement::kLignes), nullptr);
    EXPECT_EQ(bothLeft->GetProfilAxe(CTraitement::kColonnes), nullptr);
    EXPECT_EQ(request.GetProfilAxe(CTraitement::kLignes)->GetCount(), 3) << "the request keeps its own";
}

// Checks the axis accessors at edge cases: an out-of-range axis number, duplicate calculation
// codes and two Total lines on one axis.
TEST_F(TraitementTest, AxisOperations) {
    CTraitement request = SimpleProfiles();
    request.DefinirModalitesAxe(q1, Chosen(*q1, {0}), CTraitement::kLignes);
    EXPECT_EQ(request.GetProfilAxe(CTraitement::kLignes), nullptr) << "defining modalities drops the profile";
    EXPECT_EQ(request.GetModalitesAxe(CTraitement::kLignes).size(), 1u);
    // Axis number 7 returns the same list object as the rows.
    EXPECT_EQ(&request.GetModalitesAxe(7), &request.GetModalitesAxe(CTraitement::kLignes));

    request.SetQuestionAxe(q2, CTraitement::kLignes);
    EXPECT_TRUE(request.GetModalitesAxe(CTraitement::kLignes).empty());
    EXPECT_EQ(request.GetQuestionAxe(CTraitement::kLignes), q2);
    // Axis 9 is ignored by the setter, and its getter gives null.
    request.SetQuestionAxe(q1, 9);
    EXPECT_EQ(request.GetQuestionAxe(9), nullptr);

    request.SetTotalAxe(CTraitement::kColonnes, 3);
    // Axis 2 keeps no Total option: the set is ignored and the get returns 0.
    request.SetTotalAxe(2, 4);
    EXPECT_EQ(request.GetTotalAxe(CTraitement::kColonnes), 3);
    EXPECT_EQ(request.GetTotalAxe(2), 0);

    // Codes {1, 2, 2}: keeping code 2 leaves a single line, so its duplicate goes as well. Keeping
    // code 5, which is not present, empties the list.
    request.SetCalculsLignes(Calculations({1, 2, 2}));
    request.GarderCalculLigne(2);
    ASSERT_EQ(request.GetCalculsLignes().size(), 1u);
    EXPECT_EQ(request.GetCalculsLignes()[0]->code, 2);
    request.GarderCalculLigne(5);
    EXPECT_TRUE(request.GetCalculsLignes().empty());

    CTraitement flat = FlatSort();
    // The reference is taken before SupprimerTotal and read after it, so the list must stay the
    // same object.
    auto& columns = flat.GetModalitesAxe(CTraitement::kColonnes);
    columns.push_back(std::make_unique<CLigne>("Total"));
    columns.back()->code = CLigne::kTotalCode;
    columns.push_back(std::make_unique<CLigne>("Total bis"));
    columns.back()->code = CLigne::kTotalCode;
    // FlatSort's rows drop their Total line, going from 4 to 3. Of the two column Totals, only the
    // first is removed and "Total bis" remains.
    flat.SupprimerTotal();
    EXPECT_EQ(flat.GetModalitesAxe(CTraitement::kLignes).size(), 3u);
    ASSERT_EQ(columns.size(), 1u);
    EXPECT_EQ(columns[0]->label, "Total bis");

    flat.SetVersDossier(true);
    EXPECT_EQ(flat.mergeOptions.EstVersDossier, 1);
}

// Defining a grouping axis clears the axis's profile and copies the question's grouping, so the
// address differs from q12g's own. A question with no grouping (q1) still yields an empty
// grouping.
TEST_F(TraitementTest, GroupingAxisCopiesTheQuestionsSubTotals) {
    CTraitement request = SimpleProfiles();
    request.DefinirRegroupementAxe(q12g, CTraitement::kLignes);
    EXPECT_EQ(request.GetProfilAxe(CTraitement::kLignes), nullptr);
    const CRecodageModalite* grouping = request.GetRegroupementAxe(CTraitement::kLignes);
    ASSERT_NE(grouping, nullptr);
    EXPECT_EQ(grouping->NodeCount(), 4);
    EXPECT_TRUE(grouping->GetEstCumule());
    EXPECT_NE(grouping, q12g->GetRecodage());
    request.DefinirRegroupementAxe(q1, CTraitement::kColonnes);
    ASSERT_NE(request.GetRegroupementAxe(CTraitement::kColonnes), nullptr);
    EXPECT_EQ(request.GetRegroupementAxe(CTraitement::kColonnes)->NodeCount(), 0);
}

// The analyst's arrangement of the nodes (order, captions, styles) is the grouping of the axis,
// and survives storing and loading; the name and the flag stay the question's.
TEST_F(TraitementTest, GroupingAxisTakesTheAnalystsNodes) {
    Modalities nodes;
    // The question's own grouping, whose nodes are copied below. The final checks show that edits
    // to the copies never reach it.
    const auto* own = dynamic_cast<const CRecodageModalite*>(q12g->GetRecodage());
    ASSERT_NE(own, nullptr);
    // M3 first, then the group with its members in the other order, the group renamed and bold.
    for (int i : {3, 0, 2, 1})
        nodes.push_back(std::make_unique<CModaliteGroupe>(*own->Node(i)));
    nodes[1]->SetShortCaption("Premiers");
    nodes[1]->displayOptions = {true, false, false, true};
    // A plain modality becomes a top entry.
    nodes.push_back(std::make_unique<CModaliteEtendue>(*q12->GetModaliteEtendue(2)));
    CTraitement request;
    request.type = CTraitement::kTriRegroupement;
    request.SetTypeAxe(CTraitement::kLignes, CTraitement::kAxeRegroupement);
    request.SetTypeAxe(CTraitement::kColonnes, CTraitement::kAxeAucun);
    request.DefinirRegroupementAxe(q12g, nodes, CTraitement::kLignes);

    struct Node {
        std::int32_t code;
        std::int16_t level;
        std::string caption;
        std::array<bool, 4> options;
    };
    // Node 0 keeps M3's options from the question's grouping. Node 1 has the analyst's caption and
    // options, and the members keep level 1.
    const std::vector<Node> expected = {{3, 0, "M3", {true, false, true, false}},
                                        {0, 0, "Premiers", {true, false, false, true}},
                                        {2, 1, "M2", {}},
                                        {1, 1, "M1", {}},
                                        {3, 0, "M3", {}}};
    const CTraitement loaded = Loaded(Stored(request, kVersion));
    // The same checks run on the built request and on its loaded copy, so storing must keep the
    // analyst's order, captions and options.
    for (const CTraitement* side : std::initializer_list<const CTraitement*>{&request, &loaded}) {
        SCOPED_TRACE(side == &request ? "built" : "loaded");
        const CRecodageModalite* grouping = side->GetRegroupementAxe(CTraitement::kLignes);
        ASSERT_NE(grouping, nullptr);
        EXPECT_EQ(grouping->label, "Q12G");
        EXPECT_TRUE(grouping->GetEstCumule());
        ASSERT_EQ(grouping->NodeCount(), static_cast<int>(expected.size()));
        for (int i = 0; i < grouping->NodeCount(); ++i) {
            const Node& node = expected[static_cast<std::size_t>(i)];
            EXPECT_EQ(grouping->Node(i)->code, node.code) << i;
            EXPECT_EQ(grouping->Node(i)->level, node.level) << i;
            EXPECT_EQ(grouping->Node(i)->GetShortCaption(), node.caption) << i;
            EXPECT_EQ(grouping->Node(i)->displayOptions, node.options) << i;
        }
    }
    // The question's own grouping is untouched.
    EXPECT_EQ(own->Node(0)->GetShortCaption(), "Groupe A");
    EXPECT_EQ(own->Node(1)->code, 1);
}

// ---- Named profiles and styles of the questionnaire

// The request fixture over a questionnaire file whose definition tables hold a profile, a numeric
// profile and a style.
class TraitementStoreTest : public TraitementTest {
protected:
    // Writes a one-question questionnaire file into the temporary folder, then saves a closed
    // profile, a numeric profile and a style into it. The tests can then refer to them by their
    // saved ids and names.
    void SetUp() override {
        TraitementTest::SetUp();
        // MakeFolder returns an empty string when mkdtemp fails. Stopping here avoids a path at
        // the filesystem root.
        ASSERT_FALSE(folder.empty());
        survey.questionnairePath = folder + "/requests.qes";
        qesbuild::FixtureDescription fixture = qesbuild::DescriptionParser::Parse(
            "questionnaire \"Requests\" language=fr version=405\n"
            "language 1036 fr \"Français\"\n"
            "question 1 SEXE closed\n"
            "  modality 1 fr \"Homme\"\n",
            "requests.txt", {});
        qesbuild::WriteFixture(fixture, survey.questionnairePath);
        survey.SetUserInterface(std::make_unique<RecordingUserInterface>());
        // The store reports failures through the recording interface installed just above, and
        // GetLastError gives the text shown on a failed assertion.
        CDBQuestionnaire store(survey, &survey.GetUserInterface());
        closed = ClosedProfile();
        closed.label = "Marques";
        ASSERT_TRUE(store.SaveProfile(closed.id, closed)) << store.GetLastError();
        numeric.label = "Montants";
        numeric.Add(q30);
        ASSERT_TRUE(store.SaveNumericProfile(numeric.id, numeric)) << store.GetLastError();
        style.name = "Style enregistré";
        auto calculation = std::make_unique<CCalculEvolue>();
        calculation->code = 1;
        calculation->label = "Pct";
        style.Add(std::move(calculation));
        ASSERT_TRUE(store.SaveStyle(style)) << store.GetLastError();
    }
    // Removes the folder and the questionnaire file inside it before the base class tears down.
    void TearDown() override {
        std::filesystem::remove_all(folder);
        TraitementTest::TearDown();
    }

    // mkdtemp replaces the trailing X's in place and creates the directory. It needs a writable
    // buffer, which std::string::data gives since C++17.
    static std::string MakeFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "morvane-requests-XXXXXX").string();
        return ::mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
    }

    // Initialized when the fixture is built, before SetUp runs, so each test gets its own folder.
    std::string folder = MakeFolder();
    CProfil closed;
    CProfil numeric;
    CStyle style;
};

TEST_F(TraitementStoreTest, NamedProfilesAndStylesAreStoredByNameAndReadBack) {
    CTraitement request;
    request.type = CTraitement::kProfilsCroisesMoyenne;
    request.SetProfilAxe(&closed, CTraitement::kLignes);
    request.SetTypeAxe(CTraitement::kLignes, CTraitement::kAxeProfilFermees);
    request.SetProfilAxe(&numeric, CTraitement::kColonnes);
    request.SetTypeAxe(CTraitement::kColonnes, CTraitement::kAxeProfilNumeriques);
    request.SetStyle(std::make_unique<CStyle>(style));
    // The saved style received a positive id, so the request refers to a questionnaire style
    // rather than holding its own.
    ASSERT_GT(style.id, 0);

    const Bytes first = Stored(request, kVersion);
    const CTraitement loaded = Loaded(first);
    EXPECT_FALSE(loaded.EstInvalide());
    const CProfil* rows = loaded.GetProfilAxe(CTraitement::kLignes);
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(rows->id, closed.id);
    // The loaded rows profile matches the saved one by id and by its text form.
    EXPECT_EQ(rows->ToString(survey), closed.ToString(survey));
    const CProfil* columns = loaded.GetProfilAxe(CTraitement::kColonnes);
    ASSERT_NE(columns, nullptr);
    EXPECT_EQ(columns->label, "Montants");
    EXPECT_EQ(columns->GetQuestion(0), q30);
    ASSERT_NE(loaded.GetStyle(), nullptr);
    EXPECT_EQ(loaded.GetStyle()->GetCount(), 1);
    // Storing a copy of the loaded request must give the first archive again.
    CTraitement reloaded(loaded);
    EXPECT_EQ(Stored(reloaded, kVersion), first);

    // Renamed in the questionnaire: the request names the profile it no longer finds.
    CDBQuestionnaire store(survey, &survey.GetUserInterface());
    // The profile is renamed in the questionnaire after the request was stored. Loading the old
    // bytes then looks for the label "Marques", does not find it, and names it.
    closed.label = "Autres marques";
    ASSERT_TRUE(store.SaveProfile(closed.id, closed));
    const CTraitement renamed = Loaded(first);
    EXPECT_TRUE(renamed.EstInvalide());
    EXPECT_EQ(renamed.GetMessagesInvalidite(), (std::vector<Message>{Message::Text("Profil 'Marques' pas trouvé")}));
}

} // namespace
