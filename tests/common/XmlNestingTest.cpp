#include "TestSupport.h"
#include "XmlNesting.h"

#include <QDomDocument>

#include <gtest/gtest.h>

TEST(XmlNesting, BoundIsSixtyFourLevels)
{
    EXPECT_TRUE(XmlNesting::Within(TestSupport::NestedXml(XmlNesting::kMaxDepth)));
    EXPECT_FALSE(XmlNesting::Within(TestSupport::NestedXml(XmlNesting::kMaxDepth + 1)));
    // Deep enough to overflow a recursive reader's stack; the scan stops at the bound.
    EXPECT_EQ(XmlNesting::Check(TestSupport::NestedXml(200000)), XmlNesting::TooDeep);
    // Only open elements count, not siblings or closed ones.
    EXPECT_TRUE(XmlNesting::Within(QStringLiteral("<r>") + QStringLiteral("<a><b/></a>").repeated(1000)
                                   + QStringLiteral("</r>")));
    // Prefixes need no declaration: the DOM reads them as plain names too.
    QDomDocument doc;
    ASSERT_TRUE(XmlNesting::Read(QStringLiteral("<x:r><y:a>t</y:a></x:r>"), &doc));
    EXPECT_EQ(doc.documentElement().tagName(), QStringLiteral("x:r"));
    EXPECT_EQ(doc.documentElement().firstChildElement().text(), QStringLiteral("t"));
}

// Texts that the stream reader gives up on early while the DOM, on its own,
// would read every level: none may pass, however deep the rest is.
TEST(XmlNesting, WhatTheScanCannotReadToItsEndIsRefused)
{
    const QString deep = TestSupport::NestedXml(30000);
    const struct
    {
        const char* name;
        QString text;
    } cases[] = {
        {"undeclared prefix", QStringLiteral("<x:r>") + deep + QStringLiteral("</x:r>")},
        {"NUL character", QStringLiteral("<r>") + QChar(0) + deep + QStringLiteral("</r>")},
        {"attribute given twice", QStringLiteral("<r a='1' a='2'>") + deep + QStringLiteral("</r>")},
        {"bad character reference", QStringLiteral("<r>&#1;") + deep + QStringLiteral("</r>")},
        {"unsupported version", QStringLiteral("<?xml version='2.0'?><r>") + deep + QStringLiteral("</r>")},
        {"entity in a DTD", QStringLiteral("<!DOCTYPE r [<!ENTITY e '<a><a/></a>'>]><r>&e;</r>")},
        {"unclosed", QStringLiteral("<r><a>")},
        {"two roots", QStringLiteral("<r/><s/>")},
        {"empty", QString()},
        {"no XML", QStringLiteral("not xml <")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString why;
        EXPECT_NE(XmlNesting::Check(c.text, XmlNesting::kMaxDepth, &why), XmlNesting::Shallow);
        EXPECT_FALSE(why.isEmpty());
        QDomDocument doc;
        EXPECT_FALSE(XmlNesting::Read(c.text, &doc, &why));
        EXPECT_TRUE(doc.documentElement().isNull());
    }
}

TEST(XmlNesting, ADocumentBeyondTheBoundIsRefusedWithItsReason)
{
    QDomDocument doc;
    QString why;
    EXPECT_FALSE(XmlNesting::Read(TestSupport::NestedXml(XmlNesting::kMaxDepth + 1), &doc, &why));
    EXPECT_TRUE(why.contains(QStringLiteral("nested deeper than 64 levels")));
}
