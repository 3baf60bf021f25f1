#include "JsChatFontSheet.h"

#include <QRegularExpression>
#include <QStringList>

namespace {
// Windows' Chinese families by either of their names (chat.js's chineseFamilies).
const char* const kChineseFamilies[] = {
    "微软雅黑", "microsoft yahei", "微软雅黑 light", "microsoft yahei light", "微软雅黑 ui", "microsoft yahei ui",
    "微软正黑体", "microsoft jhenghei", "黑体", "simhei", "宋体", "simsun", "新宋体", "nsimsun",
    "楷体", "kaiti", "仿宋", "fangsong", "等线", "dengxian"};

bool IsChineseFamily(const QString& name)
{
    const QString lower = name.toLower();
    for (const char* family : kChineseFamilies) {
        if (lower == QString::fromUtf8(family))
            return true;
    }
    return false;
}
} // namespace

QString JsChatFontSheet::FamilyList(const QString& family)
{
    // Nothing that could end the quoted name or the rule: the page's own
    // setter refused such names as a whole.
    QString name;
    for (const QChar c : family) {
        if (c != QLatin1Char('"') && c != QLatin1Char('\\') && c.unicode() >= 0x20 && c.unicode() != 0x7f)
            name.append(c);
    }
    QString list = QLatin1Char('"') + name + QLatin1Char('"');
    if (IsChineseFamily(name))
        list += QStringLiteral(", \"WenQuanYi Micro Hei\", sans-serif");
    return list;
}

void JsChatFontSheet::SetFont(Side side, const QFont& font)
{
    Rule& rule = m_rules[side];
    rule.hasFont = true;
    rule.family = font.family();
    rule.pointSize = font.pointSize() > 0 && font.pointSize() < 200 ? font.pointSize() : 0;
    rule.bold = font.bold();
    rule.italic = font.italic();
    rule.underline = font.underline();
}

bool JsChatFontSheet::SetColor(Side side, const QString& color)
{
    static const QRegularExpression hex(QStringLiteral("^#[0-9a-fA-F]{6}$"));
    if (!hex.match(color).hasMatch())
        return false;
    m_rules[side].color = color;
    return true;
}

QString JsChatFontSheet::RuleText(const QString& selector, const Rule& rule)
{
    QStringList declarations;
    if (rule.hasFont) {
        if (!rule.family.isEmpty())
            declarations << QStringLiteral("font-family: %1").arg(FamilyList(rule.family));
        if (rule.pointSize > 0)
            declarations << QStringLiteral("font-size: %1pt").arg(rule.pointSize);
        declarations << QStringLiteral("font-weight: %1").arg(rule.bold ? "bold" : "normal");
        declarations << QStringLiteral("font-style: %1").arg(rule.italic ? "italic" : "normal");
        declarations << QStringLiteral("text-decoration: %1").arg(rule.underline ? "underline" : "none");
    }
    if (!rule.color.isEmpty())
        declarations << QStringLiteral("color: %1").arg(rule.color);
    if (declarations.isEmpty())
        return selector + QStringLiteral(" { }\n");
    return selector + QStringLiteral(" { ") + declarations.join(QStringLiteral("; ")) + QStringLiteral("; }\n");
}

QString JsChatFontSheet::Text() const
{
    return RuleText(QStringLiteral(".line.customer .content"), m_rules[Agent])
           + RuleText(QStringLiteral(".line.visitor .content"), m_rules[Visitor]);
}
