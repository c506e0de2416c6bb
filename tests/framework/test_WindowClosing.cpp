// Closing a window gives the hand back to the window the analyst worked in before it, as closing
// a dendrogram returns to its classification: never to the first window opened, the questionnaire
// tree, whose closing would take every other window with it at the next Ctrl+F4.
#include "FrameworkFixture.h"

#include <QApplication>
#include <QMdiArea>
#include <gtest/gtest.h>

namespace frameworktest {
namespace {

class WindowClosingTest : public FrameworkTest {};

TEST_F(WindowClosingTest, TheWindowActiveBeforeTheClosedOneBecomesActiveAgain) {
    std::vector<CMDIChildWnd*> frames;
    for (int i = 1; i <= 4; ++i)
        frames.push_back(&FrameOf(*OpenPath("/tmp/" + std::to_string(i) + ".qes")));
    QMdiArea& area = m_mainFrame->GetMdiArea();
    // The analyst works in the second, then in the last, then in the third.
    for (int worked : {1, 3, 2}) {
        area.setActiveSubWindow(frames[static_cast<std::size_t>(worked)]);
        QApplication::processEvents();
    }
    frames[2]->close();
    QApplication::processEvents();
    EXPECT_EQ(m_mainFrame->MDIGetActive(), frames[3]);
    frames[3]->close();
    QApplication::processEvents();
    EXPECT_EQ(m_mainFrame->MDIGetActive(), frames[1]);
    // The list of windows keeps the order in which they were opened.
    EXPECT_EQ(area.subWindowList(QMdiArea::CreationOrder),
              (QList<QMdiSubWindow*>{frames[0], frames[1]}));
}

} // namespace
} // namespace frameworktest
