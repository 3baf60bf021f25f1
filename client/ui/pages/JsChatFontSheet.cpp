/*
 * Keeps the last font and colour set for each side and writes them out as style sheet text.
 * SetFont and SetColor change separate members of the same Rule, so they may come in either order
 * and neither undoes the other. Text rebuilds both rules in full from that state.
 */
#include "JsChatFontSheet.h"

#include "UIChineseFamilies.h"

#include <QRegularExpression>
#include <QStringList>

QString JsChatFontSheet::FamilyList(const QString& family)
{
    // Nothing that could end the quoted name or the rule: the page's own
    // setter refused such names as a whole.
    QString name;
    // A family given as A"B is written as "AB".
    for (const QChar c : family) {
        if (c != QLatin1Char('"') && c != QLatin1Char('\\') && c.unicode() >= 0x20 && c.unicode() != 0x7f)
            name.append(c);
    }
    QString list = QLatin1Char('"') + name + QLatin1Char('"');
    // As the page does: the installed Chinese font where Windows' is missing.
    if (UIChineseFamilies::IsWindowsChineseFamily(name))
        list += QStringLiteral(", \"%1\", sans-serif").arg(UIChineseFamilies::StandInFamily());
    return list;
}

void JsChatFontSheet::SetFont(Side side, const QFont& font)
{
    Rule& rule = m_rules[side];
    rule.hasFont = true;
    rule.family = font.family();
    // QFont gives a point size of -1 when the font was set in pixels. That and sizes from 200 up
    // become 0, for which RuleText leaves font-size out.
    rule.pointSize = font.pointSize() > 0 && font.pointSize() < 200 ? font.pointSize() : 0;
    rule.bold = font.bold();
    rule.italic = font.italic();
    rule.underline = font.underline();
}

bool JsChatFontSheet::SetColor(Side side, const QString& color)
{
    // "#1a2B3c" passes; "#fff" and "red" do not, and the colour set earlier stays.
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
        // Written out even when off, so that the rule also overrides a weight or slant the line
        // would inherit.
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
