#pragma once

#include "CommInfo.h"
#include "Im_Message.h"
#include "UICardInfo.h"
#include "UIChatInfo.h"
#include "UIWaitVisitorInfo.h"

#include <QJsonArray>

#include <memory>

class UICommonWordInfo;
class UIContactGroupInfo;
class UIContactInfo;
class UISiteInfo;
class UISummarizeInfo;
class UIUserInfo;
class UIVisitorCol;
class UIVisitorInfo;
struct ScenarioAccount;

// The data library's records built from the scenario's attribute maps, which
// use the service's own field names ("chatId", "vid", "staticId", ...).
class RecordBuilder
{
public:
    // A new record owned by the caller.
    static UIUserInfo* UserInfo(const ScenarioAccount& account);
    static UIChatInfo Chat(const CommInfo& data);
    static UIWaitVisitorInfo WaitVisitor(const CommInfo& data);
    static UICardInfo Card(const CommInfo& data);
    static Im_Message Message(const CommInfo& data);

    // Records the stores copy; the caller keeps them.
    static std::unique_ptr<UIVisitorInfo> Visitor(const CommInfo& data);
    static std::unique_ptr<UIContactInfo> Colleague(const CommInfo& data);
    static std::unique_ptr<UIContactGroupInfo> Department(const CommInfo& data);
    static std::unique_ptr<UIVisitorCol> VisitorColumn(const CommInfo& data);
    // Fills a site record the other-lists store made.
    static void FillSite(const CommInfo& data, UISiteInfo* site);
    // A phrase tree in the layout of the phrase files ("id", "title",
    // "content", "hotkey", "isdir", "children") under the company's root.
    static std::unique_ptr<UICommonWordInfo> PhraseTree(const QJsonArray& nodes);
    // The summary category tree: a root (id "0") whose children are the
    // scenario's top-level categories ("id", "title", "children").
    static constexpr int kMaxSummaryDepth = 16;
    static std::unique_ptr<UISummarizeInfo> SummaryCategoryTree(const QJsonArray& nodes);
};
