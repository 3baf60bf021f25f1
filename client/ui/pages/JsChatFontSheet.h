#pragma once

#include <QFont>
#include <QString>

// The transcript page's font style element (#fontStyle of chat.html) as the
// page's JsSetFont and JsSetFontColor leave it, kept here so the client can
// write the element's text itself: setting its rules by a script leaves each
// open chat's page the script's objects and code.
class JsChatFontSheet
{
public:
    enum Side { Agent, Visitor };

    // As JsSetFont: the family (Windows' Chinese families followed by the
    // installed Chinese font), the size in points when 1-199, the weight,
    // slant and underline.
    void SetFont(Side side, const QFont& font);
    // As JsSetFontColor: only "#rrggbb" is taken; false, and nothing
    // changed, for anything else.
    bool SetColor(Side side, const QString& color);
    // The element's text: one rule for each side's line contents.
    QString Text() const;

    // The family list the page gives a family.
    static QString FamilyList(const QString& family);

private:
    struct Rule
    {
        bool hasFont = false;
        QString family;
        int pointSize = 0;
        bool bold = false;
        bool italic = false;
        bool underline = false;
        QString color;
    };
    static QString RuleText(const QString& selector, const Rule& rule);

    Rule m_rules[2];
};
