#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "RequestTestSupport.h"

namespace {

using namespace tabulation_test;

constexpr int kVersion = 405;

// The bytes of a small cross request, compared with tests/golden/cross-request.bin, whose layout
// tests/golden/cross-request.md describes field by field. Regenerate with MORVANE_UPDATE_GOLDEN=1
// (and update the description) when the layout changes on purpose.
class CrossRequestGolden : public RequestFixture {
protected:
    // Q1 in rows (modalities 1 and 2, then a Total line), Q2 in columns (modalities 1 and 2), one
    // row calculation (1 "Pourcentage"), titled "T"; everything else at its default, the settings
    // store empty.
    CTraitement Request() {
        CTraitement request;
        request.type = CTraitement::kTriCroise;
        Modalities rows = Chosen(*q1, {0, 1});
        rows.push_back(std::make_unique<CModaliteEtendue>(&survey));
        rows.back()->code = CLigne::kTotalCode;
        rows.back()->SetDefaultShortCaption("Total");
        request.DefinirModalitesAxe(q1, rows, CTraitement::kLignes);
        request.SetTypeAxe(CTraitement::kLignes, CTraitement::kAxeFermee);
        request.DefinirModalitesAxe(q2, Chosen(*q2, {0, 1}), CTraitement::kColonnes);
        request.SetTypeAxe(CTraitement::kColonnes, CTraitement::kAxeFermee);
        std::vector<std::unique_ptr<CCalcul>> calculations;
        calculations.push_back(std::make_unique<CCalcul>(1, "Pourcentage", true));
        request.SetCalculsLignes(calculations);
        request.title = "T";
        return request;
    }
};

Bytes FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(CrossRequestGolden, StoredBytesMatchTheGoldenFile) {
    CTraitement request = Request();
    const Bytes bytes = Stored(request, kVersion);
    const std::string golden = std::string(MORVANE_SOURCE_DIR) + "/tests/golden/cross-request.bin";
    if (std::getenv("MORVANE_UPDATE_GOLDEN") != nullptr) {
        std::ofstream(golden, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                      static_cast<std::streamsize>(bytes.size()));
        GTEST_SKIP() << "golden file rewritten: " << golden;
    }
    const Bytes expected = FileBytes(golden);
    ASSERT_FALSE(expected.empty()) << "missing " << golden << " (run with MORVANE_UPDATE_GOLDEN=1)";
    EXPECT_EQ(bytes, expected);

    // The golden bytes load into the same request.
    CTraitement loaded;
    Load(loaded, expected, kVersion);
    EXPECT_FALSE(loaded.EstInvalide());
    EXPECT_EQ(loaded.title, "T");
    EXPECT_EQ(loaded.GetModalitesAxe(CTraitement::kLignes).size(), 3u);
    EXPECT_EQ(loaded.GetCalculsLignes().size(), 1u);
    EXPECT_EQ(Stored(loaded, kVersion), expected);
}

// From version 406 each line names its modality beside its place: the same bytes as the golden
// file with, after each line's index, the modality's code and caption (a Total line its code -4
// and no caption). Those bytes load into the same request and store again as they were.
TEST_F(CrossRequestGolden, Version406InsertsEachLinesCodeAndCaptionAfterItsIndex) {
    const Bytes golden = FileBytes(std::string(MORVANE_SOURCE_DIR) + "/tests/golden/cross-request.bin");
    ASSERT_EQ(golden.size(), 853u);
    // A 32-bit code, then the caption in the Unicode form (ASCII here).
    const auto identity = [](std::int32_t code, const std::string& caption) {
        Bytes bytes;
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(code) >> (8 * i)));
        bytes.insert(bytes.end(), {0xFF, 0xFE, 0xFF, static_cast<std::uint8_t>(caption.size())});
        for (const char c : caption) {
            bytes.push_back(static_cast<std::uint8_t>(c));
            bytes.push_back(0);
        }
        return bytes;
    };
    // Offsets of tests/golden/cross-request.md: the end of each line's index, last first.
    const struct {
        std::size_t after;
        Bytes inserted;
    } lines[] = {{0x0088, identity(2, "M2")}, {0x0070, identity(1, "M1")}, {0x0042, identity(-4, "")},
                 {0x002a, identity(2, "M2")}, {0x0012, identity(1, "M1")}};
    Bytes expected = golden;
    for (const auto& line : lines)
        expected.insert(expected.begin() + static_cast<std::ptrdiff_t>(line.after), line.inserted.begin(),
                        line.inserted.end());
    CTraitement request = Request();
    EXPECT_EQ(Stored(request, 406), expected);

    CTraitement loaded;
    Load(loaded, expected, 406);
    EXPECT_FALSE(loaded.EstInvalide());
    ASSERT_EQ(loaded.GetModalitesAxe(CTraitement::kLignes).size(), 3u);
    EXPECT_EQ(loaded.GetModalitesAxe(CTraitement::kLignes)[1]->code, 2);
    EXPECT_EQ(Stored(loaded, 406), expected);
}

} // namespace
