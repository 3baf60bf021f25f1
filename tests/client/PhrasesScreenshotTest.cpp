#include "PhrasesFixture.h"
#include "ScreenshotSupport.h"

#include "UISettingCommonWordWnd.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

// The management window with Chinese phrases, drawn on a real X display
// (Xvfb) in a child process of this test program.
namespace {

using namespace Phrases;

const char kPhrasesShot[] = "TV_PHRASES_SHOT";

class PhrasesScreenshotChild : public PhrasesTest
{
};

// The leftmost column of a part with ink in it; the part's right edge when none.
int FirstInkColumn(const QImage& image, const QRect& part)
{
    for (int x = part.left(); x <= part.right(); ++x) {
        if (ScreenshotSupport::InkPixels(image, QRect(x, part.top(), 1, part.height())) > 0)
            return x;
    }
    return part.right();
}

// Where a cell of the row titled title lies in the window.
QRect TitleCellRect(QTreeWidget* tree, QWidget* window, const QString& title, int column)
{
    const QList<QTreeWidgetItem*> found = tree->findItems(title, Qt::MatchExactly | Qt::MatchRecursive, 0);
    if (found.size() != 1)
        return QRect();
    const QRect row = tree->visualItemRect(found.first());
    const QRect cell(tree->header()->sectionViewportPosition(column), row.top(), tree->header()->sectionSize(column),
                     row.height());
    return QRect(tree->viewport()->mapTo(window, cell.topLeft()), cell.size());
}

TEST_F(PhrasesScreenshotChild, DISABLED_DrawsTheWindow)
{
    const QString shot = qEnvironmentVariable(kPhrasesShot);
    if (shot.isEmpty())
        GTEST_SKIP() << "run by PhrasesScreenshot.ManagementWindowRenders";
    Append(Folder("F", QStringLiteral("售前问候")), kOwn);
    Append(Word("p1", QStringLiteral("您好"), QStringLiteral("您好，请问有什么可以帮您？"), "Ctrl + A"), "F");
    Append(Word("p2", QStringLiteral("电话"), QStringLiteral("客服电话：13800138000")), "F");
    Append(Word("p3", QStringLiteral("再见"), QStringLiteral("感谢您的咨询，再见！"), "Alt + Shift + Z"), kOwn);
    auto* window = new UISettingCommonWordWnd();
    window->InitCommonWordTree(kOwn);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 10000));
    auto* tree = window->findChild<QTreeWidget*>(QStringLiteral("m_commonWordTree"));
    ASSERT_NE(tree, nullptr);
    QMap<QString, QRect> parts;
    for (const QString& title : {QStringLiteral("售前问候"), QStringLiteral("您好"), QStringLiteral("电话"),
                                 QStringLiteral("再见")}) {
        for (int column = 0; column < 3; ++column)
            parts.insert(QStringLiteral("%1/%2").arg(title).arg(column), TitleCellRect(tree, window, title, column));
    }
    // The tree's empty space under its last row.
    const QRect last = parts.value(QStringLiteral("再见/0"));
    const QRect viewport(tree->viewport()->mapTo(window, QPoint(0, 0)), tree->viewport()->size());
    parts.insert(QStringLiteral("below"), QRect(viewport.left(), last.bottom() + 4, viewport.width(),
                                                viewport.bottom() - last.bottom() - 8));
    const QImage image = window->grab().toImage();
    window->close();
    ASSERT_TRUE(image.save(shot));
    ASSERT_TRUE(ScreenshotSupport::SaveParts(shot, parts));
}

TEST(PhrasesScreenshot, ManagementWindowRenders)
{
    const QString display = TestSupport::XvfbDisplay();
    if (display.isEmpty())
        GTEST_SKIP() << "TV_XVFB_DISPLAY is not set";
    QTemporaryDir out;
    const QString shot = qEnvironmentVariable("TV_PHRASES_SHOT_KEEP", out.path() + "/phrases.png");
    QString output;
    ASSERT_TRUE(TestSupport::RunChildTestOnDisplay(display, "PhrasesScreenshotChild.DISABLED_DrawsTheWindow", kPhrasesShot,
                                                   shot, &output))
        << output.toStdString();

    const QImage image(shot);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(933, 657));
    const QMap<QString, QRect> parts = ScreenshotSupport::LoadParts(shot);
    // Each phrase shows its title and content; the folder, opened, only its
    // title; the hot key where one is set; nothing under the last row.
    const QStringList written = {"售前问候/0", "您好/0", "您好/1", "您好/2", "电话/0", "电话/2", "再见/0", "再见/1", "再见/2"};
    const QStringList blank = {"售前问候/1", "售前问候/2", "电话/1", "below"};
    for (const QString& part : written) {
        ASSERT_TRUE(parts.contains(part)) << part.toStdString();
        EXPECT_GT(ScreenshotSupport::InkPixels(image, parts.value(part)), 20) << part.toStdString();
    }
    for (const QString& part : blank) {
        ASSERT_TRUE(parts.contains(part)) << part.toStdString();
        EXPECT_EQ(ScreenshotSupport::InkPixels(image, parts.value(part)), 0) << part.toStdString();
    }
    // The phrases sit inside the folder, further right than its title.
    EXPECT_LT(FirstInkColumn(image, parts.value("售前问候/0")), FirstInkColumn(image, parts.value("您好/0")));
}

} // namespace
