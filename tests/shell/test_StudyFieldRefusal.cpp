// A "Tri simple" run from the main frame on a study field that cannot be applied as it was
// defined opens no table window: the analyst is told once why, in a sentence naming the field.
// On a copy of the demo of the test's own, where SATISF counts more answers than its table has
// fields.
#include "MorvaneAppTestSupport.h"
#include "support/UnappliableStudyFields.h"

#include <gtest/gtest.h>

namespace {

using shell_test::MorvaneAppTest;

class StudyFieldRefusalTest : public MorvaneAppTest {
protected:
    void SetUp() override {
        MorvaneAppTest::SetUp();
        ASSERT_TRUE(StartOnDemoCopy(test_support::DamageSql("SATISF")));
    }
};

TEST_F(StudyFieldRefusalTest, ATableOnAFieldThatCannotBeAppliedOpensNoWindowAndSaysWhy) {
    for (const auto& field : test_support::StoreUnappliableStudyFields(*m_app, "SATISF")) {
        SCOPED_TRACE(field.name);
        m_ui->shown.clear();
        EXPECT_FALSE(CMainFrame::LancerTraitement(Request("type tri-simple\nlignes SEXE\nchamp " + field.name + "\n")));
        EXPECT_TRUE(TableDocuments().empty());
        const std::vector<std::string> texts = m_ui->ShownTexts();
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].rfind(field.said, 0), 0u) << texts[0];
    }
}

} // namespace
