#include "UIChatItemData.h"
#include "UIContactTreeItemData.h"
#include "UIMessageBox.h"
#include "UIPlainText.h"

#include "MContactItemData.h"
#include "ShownName.h"

#include <QLabel>
#include <QTextDocument>

#include <gtest/gtest.h>

// Names and texts from outside show as the letters they are, long ones cut short.
namespace {

// What a label shows: its text as Qt lays it out.
QString ShownText(const QLabel* label)
{
    const bool rich = label->textFormat() == Qt::RichText
                      || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
    if (!rich)
        return label->text();
    QTextDocument document;
    document.setHtml(label->text());
    return document.toPlainText();
}

// A name from outside and what a view shows of it.
struct NameCase
{
    QString name;
    QString shown;
};

// A name keeps its direction to itself and stays on one line; names without
// right-to-left letters or marks stay as they are.
TEST(PlainTextLabels, ANameIsIsolatedAndOnOneLine)
{
    // U+2068 … U+2069 isolate; U+202E overrides to right-to-left.
    const NameCase cases[] = {
        {QStringLiteral("王先生"), QStringLiteral("王先生")},
        {QStringLiteral("王\u2028先生\n"), QStringLiteral("王 先生 ")},
        {QStringLiteral("王\u202e先生"), QStringLiteral("\u2068王\u202e先生\u2069")},
        {QStringLiteral("\u05e9\u05dc\u05d5\u05dd"), QStringLiteral("\u2068\u05e9\u05dc\u05d5\u05dd\u2069")},
        // A closing mark of its own cannot end the isolate early; an opening one is closed.
        {QStringLiteral("\u2069\u202eab"), QStringLiteral("\u2068\u202eab\u2069")},
        {QStringLiteral("\u2067ab"), QStringLiteral("\u2068\u2067ab\u2069\u2069")},
    };
    for (const NameCase& c : cases)
        EXPECT_EQ(UIPlainText::Name(c.name), c.shown) << c.name.toStdString();

    // A label of a name shows it so.
    QLabel label;
    UIPlainText::Set(&label, QStringLiteral("陈梅\u202e\u2028"));
    EXPECT_EQ(label.text(), QStringLiteral("\u2068陈梅\u202e \u2069"));
}

// The control characters a font draws as boxes go from a name; a tab and a
// line end become blanks. What joins names to other text, and the tables'
// cells, drop them too.
TEST(PlainTextLabels, ANameShowsNoControlCharacters)
{
    const NameCase cases[] = {
        {QStringLiteral("林\u0001\u0002晓"), QStringLiteral("林晓")},
        {QStringLiteral("\u001b[31m周宁\u007f"), QStringLiteral("[31m周宁")},
        {QStringLiteral("售前\u0080\u009f组"), QStringLiteral("售前组")},
        {QStringLiteral("陈\t梅\r\n"), QStringLiteral("陈 梅  ")},
        {QStringLiteral("\u0000"), QString()},
        // Format marks are no boxes: the isolate keeps its work.
        {QStringLiteral("王\u0007\u202e先生"), QStringLiteral("\u2068王\u202e先生\u2069")},
    };
    for (const NameCase& c : cases) {
        EXPECT_EQ(UIPlainText::Name(c.name), c.shown) << c.name.toStdString();
        EXPECT_EQ(ShownName::OneLine(c.name), ShownName::OneLine(c.shown).remove(QChar(0x2068)).remove(QChar(0x2069)))
            << c.name.toStdString();
    }
    QLabel label;
    UIPlainText::Set(&label, QStringLiteral("林\u0001晓"));
    EXPECT_EQ(label.text(), QStringLiteral("林晓"));
    UIContactTreeItemData row;
    MContactItemData colleague;
    colleague.SetName(QStringLiteral("周\u0002宁"));
    row.SetContactItemData(&colleague);
    EXPECT_EQ(row.ShownText(), QStringLiteral("周宁"));
}

TEST(PlainTextLabels, MarkupInANameShowsAsText)
{
    UIChatItemData chat;
    chat.SetName(QStringLiteral("<b>x</b>"));
    UIContactTreeItemData contact;
    contact.SetText(QStringLiteral("<b>x</b>(1个对话)"));
    UIMessageBox box;
    box.SetContent(QStringLiteral("<i>工单已存在</i>"));
    EXPECT_EQ(ShownText(chat.findChild<QLabel*>("m_lName")), QStringLiteral("<b>x</b>"));
    // The contact tree paints its rows' texts as the letters they are.
    EXPECT_EQ(contact.ShownText(), QStringLiteral("<b>x</b>(1个对话)"));
    EXPECT_TRUE(contact.ToolTip().isEmpty());
    contact.SetText(QString(100, QLatin1Char('x')) + QStringLiteral("(1个对话)"));
    EXPECT_EQ(contact.ShownText(), QString(UIPlainText::kNameChars + 12, QLatin1Char('x')) + QChar(0x2026));
    EXPECT_FALSE(contact.ToolTip().isEmpty());
    EXPECT_EQ(ShownText(box.findChild<QLabel*>("m_tipContent")), QStringLiteral("<i>工单已存在</i>"));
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
