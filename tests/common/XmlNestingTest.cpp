#include "TestSupport.h"
#include "XmlNesting.h"

#include <gtest/gtest.h>

TEST(XmlNesting, BoundIsSixtyFourLevels)
{
    EXPECT_TRUE(XmlNesting::Within(TestSupport::NestedXml(XmlNesting::kMaxDepth)));
    EXPECT_FALSE(XmlNesting::Within(TestSupport::NestedXml(XmlNesting::kMaxDepth + 1)));
    // Deep enough to overflow a recursive reader's stack; the scan stops at the bound.
    EXPECT_FALSE(XmlNesting::Within(TestSupport::NestedXml(200000)));
    // Only open elements count, not siblings or closed ones.
    EXPECT_TRUE(XmlNesting::Within(QStringLiteral("<r>") + QStringLiteral("<a><b/></a>").repeated(1000)
                                   + QStringLiteral("</r>")));
}

TEST(XmlNesting, NoXmlIsLeftToItsReader)
{
    EXPECT_TRUE(XmlNesting::Within(QString()));
    EXPECT_TRUE(XmlNesting::Within(QStringLiteral("not xml <")));
    // Unclosed elements still count as they open.
    EXPECT_FALSE(XmlNesting::Within(QStringLiteral("<a>").repeated(XmlNesting::kMaxDepth + 1)));
}
