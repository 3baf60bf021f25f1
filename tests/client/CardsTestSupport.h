/*
 * Builds card columns, stored cards and chat rows from short seeds, and swaps service settings for
 * the length of a scope. A ColSeed goes through MakeVisitorCol, whose result either enters the
 * store through StoreColumns or is turned into a model column by MakeCol. The Scoped classes act
 * in their constructors and undo it in their destructors, on process-wide singletons, so two of
 * the same kind should not overlap. The factory functions that return raw pointers leave deletion
 * to the caller.
 */
#pragma once

// Shared pieces of the visitor card tests: card columns as the service
// sends them, and the card controller behind the models' door.

#include "ChatModelsFixture.h"

#include "IVisitorCardSaver.h"
#include "MCardColData.h"
#include "MChatItemData.h"
#include "MUICardInfoData.h"
#include "VisitorController.h"

#include "CommInfo.h"
#include "DbUiExtendConfigService.h"
#include "DbUiService.h"
#include "IProtocolAgent.h"
#include "TestSupport.h"
#include "DbUiVisitorColService.h"
#include "DbUiVisitorService.h"
#include "UICardInfo.h"
#include "UIVisitorCol.h"
#include "UtilsHelper.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace Cards {

struct ColSeed
{
    ColSeed() = default;
    ColSeed(QString name_, QString type_, int sortIndex_ = 0, QStringList choices_ = {}, QString caption_ = {})
        : name(std::move(name_))
        , type(std::move(type_))
        , sortIndex(sortIndex_)
        , choices(std::move(choices_))
        , caption(std::move(caption_))
    {
    }

    QString name;
    QString type;
    int sortIndex = 0;
    // An entry "1:Red" gives the id "1" and the item name "Red".
    QStringList choices; // "id:name"
    QString caption;     // the column name when empty
};

// The id is derived from the name, so seeds with equal names yield equal ids: "city" becomes
// "col-city".
inline UIVisitorCol* MakeVisitorCol(const ColSeed& seed)
{
    auto* column = new UIVisitorCol;
    column->Id(QStringLiteral("col-") + seed.name);
    column->ColName(seed.name);
    column->ColType(seed.type);
    column->SelfText(seed.caption.isEmpty() ? seed.name : seed.caption);
    column->SortIndex(seed.sortIndex);
    column->Hidden(true); // shown
    for (const QString& choice : seed.choices) {
        CommInfo item;
        item.SetValueByKey(QStringLiteral("id"), choice.section(QLatin1Char(':'), 0, 0));
        // Takes everything after the first colon, so "7:a:b" keeps "a:b" as its name; an entry
        // without a colon becomes an id with an empty name.
        item.SetValueByKey(QStringLiteral("itemName"), choice.section(QLatin1Char(':'), 1));
        column->AddItem(item);
    }
    return column;
}

// Puts the columns into the store, as the service's answer does.
inline void StoreColumns(const QList<ColSeed>& seeds)
{
    QList<UIVisitorCol*> columns;
    for (const ColSeed& seed : seeds)
        columns.append(MakeVisitorCol(seed));
    DbUiService::GetInstance()->VisitorColService()->VisitorColList(columns);
}

// Goes through a UIVisitorCol so that the column is filled by the model's own conversion; the
// temporary source is deleted here, the returned column belongs to the caller.
inline MCardColData* MakeCol(const ColSeed& seed)
{
    UIVisitorCol* source = MakeVisitorCol(seed);
    auto* column = new MCardColData;
    column->FillFromVisitorCol(*source);
    delete source;
    return column;
}

// The stored card of a visitor, or null; the caller deletes it.
inline UICardInfo* StoredCard(const QString& staticId)
{
    UIBaseFactory factory;
    return static_cast<UICardInfo*>(DbUiService::GetInstance()->VisitorService()->GetVisitorCardByUserId(
        staticId, QStringLiteral("UICARDINFO"), &factory));
}

inline QString Enc(const QString& value)
{
    return UtilsHelper::UrlEncode(value);
}

// The destructor installs null rather than whatever was installed before, so a nested instance
// would leave the outer scope without a saver.
class ScopedCardSaver
{
public:
    ScopedCardSaver() { IVisitorCardSaver::Install(VisitorController::GetInstance()); }
    ~ScopedCardSaver() { IVisitorCardSaver::Install(nullptr); }
};

// The company's extensions from a folder of the test's own, as the extension
// store reads them: each file's name and content.
class ScopedExtensionFolder
{
public:
    explicit ScopedExtensionFolder(const QList<QPair<const char*, QByteArray>>& files)
    {
        // The files have to be on disk before Init below is given their folder.
        for (const auto& [name, text] : files)
            TestSupport::WriteAll(m_dir.path() + QLatin1Char('/') + QLatin1String(name), text);
        DbUiExtendConfigService* extend = DbUiService::GetInstance()->ExtendConfigService();
        extend->Init(m_dir.path());
        extend->ProtocolAgent(IProtocolAgent::GetInstance());
    }
    // This body runs before m_dir is destroyed, so the service is initialised anew while the
    // temporary folder still exists.
    ~ScopedExtensionFolder()
    {
        DbUiExtendConfigService* extend = DbUiService::GetInstance()->ExtendConfigService();
        extend->Init();
    }
    // The constructor writes and initialises without checking the folder, so a test can ask here
    // first.
    bool IsValid() const { return m_dir.isValid(); }

private:
    QTemporaryDir m_dir;
};

// The company's card-order extension: its definition, template and field list.
class ScopedCardOrderExtension : public ScopedExtensionFolder
{
public:
    // The "tpl" and "def" values must match the file names listed beside them; the caller's fields
    // become cardorder_def.json unchanged.
    explicit ScopedCardOrderExtension(const QByteArray& fields)
        : ScopedExtensionFolder({{"cardorder.conf", R"({"enable": "1", "tpl": "cardorder.tpl", "submit_url": "https://crm.example/card",
            "def": "cardorder_def.json", "ext": {"when": "$WHEN", "city": "$CITY"}})"},
                                 {"cardorder.tpl", "w=$WHEN&c=$CITY&s=$VISITOR_STATIC_ID"},
                                 {"cardorder_def.json", fields}})
    {
    }
};

// The company's work order: its definition, template and columns.
class ScopedWorkOrderExtension : public ScopedExtensionFolder
{
public:
    explicit ScopedWorkOrderExtension(const QByteArray& columns)
        : ScopedExtensionFolder({{"order.conf", R"({"enable": "1", "tpl": "order.tpl", "submit_url": "https://crm.example/order",
            "def": "order_def.json", "ext": {}})"},
                                 {"order.tpl", "c=$CHATID"},
                                 {"order_def.json", columns}})
    {
    }
};

// The ids derive from vid: "v1" gives "s-v1" and "c-v1". Type 4 starts in the monitor state, any
// other type as a chat.
inline MChatItemData* NewVisitorItem(const QString& vid, int itemType = 2)
{
    auto* item = new MChatItemData;
    item->SetBaseInfo(vid, QStringLiteral("s-") + vid, QStringLiteral("c-") + vid, QStringLiteral("访客") + vid,
                      itemType, itemType == 4 ? E_CHATITEM_MONITOR : E_CHATITEM_CHAT);
    return item;
}

} // namespace Cards
