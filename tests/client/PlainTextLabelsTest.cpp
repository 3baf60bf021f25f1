#include "UIChatItemData.h"
#include "UIContactTreeItemData.h"
#include "UIMessageBox.h"
#include "UIPlainText.h"

#include <QLabel>
#include <QTextDocument>

#include <gtest/gtest.h>

// Names and texts from outside show as the letters they are, long ones cut short.
namespace {

// What a label shows: its text as Qt lays it out.
QString Shown(const QLabel* label)
{
    const bool rich = label->textFormat() == Qt::RichText
                      || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
    if (!rich)
        return label->text();
    QTextDocument document;
    document.setHtml(label->text());
    return document.toPlainText();
}

TEST(PlainTextLabels, MarkupInANameShowsAsText)
{
    UIChatItemData chat;
    chat.SetName(QStringLiteral("<b>x</b>"));
    UIContactTreeItemData contact;
    contact.SetText(QStringLiteral("<b>x</b>(1个对话)"));
    UIMessageBox box;
    box.SetContent(QStringLiteral("<i>工单已存在</i>"));
    EXPECT_EQ(Shown(chat.findChild<QLabel*>("m_lName")), QStringLiteral("<b>x</b>"));
    // The contact tree paints its rows' texts as the letters they are.
    EXPECT_EQ(contact.ShownText(), QStringLiteral("<b>x</b>(1个对话)"));
    EXPECT_TRUE(contact.ToolTip().isEmpty());
    contact.SetText(QString(100, QLatin1Char('x')) + QStringLiteral("(1个对话)"));
    EXPECT_EQ(contact.ShownText(), QString(UIPlainText::kNameChars + 12, QLatin1Char('x')) + QChar(0x2026));
    EXPECT_FALSE(contact.ToolTip().isEmpty());
    EXPECT_EQ(Shown(box.findChild<QLabel*>("m_tipContent")), QStringLiteral("<i>工单已存在</i>"));
}

TEST(PlainTextLabels, ALongNameIsCutShortWithTheWholeInItsToolTip)
{
    QLabel label;
    const QString name = QStringLiteral("<b>") + QString(100000, QLatin1Char('x'));
    UIPlainText::Set(&label, name);
    EXPECT_EQ(label.text(), name.left(UIPlainText::kNameChars) + QChar(0x2026));
    QTextDocument tip;
    tip.setHtml(label.toolTip());
    EXPECT_EQ(tip.toPlainText(), name.left(UIPlainText::kTextChars) + QChar(0x2026));
    // Short texts stay as they are, tool tips that look plain too.
    UIPlainText::Set(&label, QStringLiteral("林晓"));
    EXPECT_EQ(label.text(), QStringLiteral("林晓"));
    EXPECT_EQ(UIPlainText::ToolTip(QStringLiteral("a < b")), QStringLiteral("a < b"));
}

} // namespace
