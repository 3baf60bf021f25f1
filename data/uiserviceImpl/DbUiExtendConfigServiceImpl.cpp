/*
 * Reads the extension folder: each accepted ".conf" file becomes a definition keyed by its base
 * name, and the definitions "order", "cardorder" and "cardinfo" may name further files with
 * columns and card options. InitExtendConfig reads the definitions first, because the later steps
 * look them up in m_definitions. A broken file is logged and skipped, so the others still load.
 * DoInitExtendDataInfo then walks the same definitions to request initial data, and the card
 * lookups answer from the options read.
 */
#include "DbUiExtendConfigServiceImpl.h"

#include "CExtendInfo.h"
#include "CExtendInfoItem.h"
#include "CommInfo.h"
#include "ConstructionData.h"
#include "ExtendOrderInfo.h"
#include "IBaseProtocolAgent.h"
#include "JsonHelper.h"
#include "LogHelper.h"
#include "RecordOwnership.h"
#include "UIChatInfo.h"
#include "UtilsHelper.h"
#include "XmlNesting.h"

#include <QDir>
#include <QDomDocument>
#include <QFileInfo>

#include <json/value.h>

namespace {
const QString kExtendConfigSource = QStringLiteral("uiserviceImpl/DbUiExtendConfigServiceImpl");

// The line comes from the caller, since __LINE__ in here would give the same number for every
// message.
void LogExtendConfigError(int line, const QString& message)
{
    LogHelper::GetInstance()->WriteErrorLog(kExtendConfigSource, line, message);
}

// An absent member gives an empty CommInfo. root must be an object, as ReadExtendFile has checked:
// find does not accept arrays or plain values.
CommInfo MemberMap(const Json::Value& root, const char* name)
{
    QMap<QString, QString> values;
    const Json::Value* member = root.find(name, name + qstrlen(name));
    if (member)
        JsonHelper::ToMap(*member, values);
    CommInfo info;
    info.AddCommInfo(values);
    return info;
}

// The caller owns the result. Options are read for type "2" alone; an "items" member of another
// type is ignored, and a type "2" field without an items array is still returned, with no options.
ExtendOrderInfo* FieldDefinition(const Json::Value& element)
{
    auto* field = new ExtendOrderInfo;
    field->Key(JsonHelper::GetValueByKey(QStringLiteral("key"), element));
    field->Name(JsonHelper::GetValueByKey(QStringLiteral("name"), element));
    field->Type(JsonHelper::GetValueByKey(QStringLiteral("type"), element));
    field->Hide(JsonHelper::GetValueByKey(QStringLiteral("hide"), element));
    field->CardKey(JsonHelper::GetValueByKey(QStringLiteral("card_key"), element));
    field->Cover(JsonHelper::GetValueByKey(QStringLiteral("iscover"), element));
    if (field->Type() != QLatin1String("2"))
        return field;
    static const char kItems[] = "items";
    // find wants the end of the name without its terminating zero: sizeof kItems is 6, less 1
    // gives the 5 letters.
    const Json::Value* items = element.find(kItems, kItems + sizeof kItems - 1);
    if (!items || !items->isArray())
        return field;
    for (const Json::Value& item : *items) {
        CExtendInfoItem option;
        option.Id(JsonHelper::GetValueByKey(QStringLiteral("id"), item));
        option.ItemName(JsonHelper::GetValueByKey(QStringLiteral("name"), item));
        field->AddItem(option);
    }
    return field;
}
} // namespace

// Defined where UIChatInfo is a complete type, which delete needs to run its destructor.
void DbUiExtendConfigServiceImpl::ChatDeleter::operator()(UIChatInfo* chat) const
{
    delete chat;
}

DbUiExtendConfigServiceImpl::DbUiExtendConfigServiceImpl(DbUiService* owner)
    : DbUiStoreBase(owner)
    , m_factory(std::make_unique<ConstructionData>())
{
}

DbUiExtendConfigServiceImpl::~DbUiExtendConfigServiceImpl()
{
    RecordOwnership::DeleteAll(m_definitions);
    RecordOwnership::DeleteAll(m_orderCols);
    RecordOwnership::DeleteAll(m_cardOrderCols);
    for (auto& options : m_cardItems)
        RecordOwnership::DeleteAll(options);
}

// ExtendFilePath appends a file name directly, so a given folder must end in a slash: "D:/ext"
// becomes "D:/ext/", and "D:/ext/" stays as it is.
QString DbUiExtendConfigServiceImpl::ExtendDir() const
{
    if (m_extendDir.isEmpty())
        return UtilsHelper::GetExtendDir();
    return m_extendDir.endsWith(QLatin1Char('/')) ? m_extendDir : m_extendDir + QLatin1Char('/');
}

// An empty result means there is nothing to read, and the callers stop on it without a log entry
// of their own.
QString DbUiExtendConfigServiceImpl::ExtendFilePath(const QString& name) const
{
    if (name.isEmpty())
        return QString();
    // Definitions name files beside themselves; anything else would let a
    // definition read (and post) files from elsewhere.
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name == QLatin1String(".")
        || name == QLatin1String("..")) {
        LogExtendConfigError(__LINE__, QStringLiteral("扩展配置引用的文件名无效，已忽略: %1").arg(name));
        return QString();
    }
    return ExtendDir() + name;
}

// ---- loading ----

void DbUiExtendConfigServiceImpl::Init(const QString& extendDir)
{
    InitExtendConfig(extendDir);
}

void DbUiExtendConfigServiceImpl::InitExtendConfig(const QString& extendDir)
{
    // Set before ExtendDir is called, which reads it; the later steps find their files through it
    // too.
    m_extendDir = extendDir;
    const QDir folder(ExtendDir());
    if (!folder.exists())
        return;
    // Size order puts the largest first and Reversed turns that round. When two files share a base
    // name, such as "order.conf" and "order.conf2", the larger is read last and its definition
    // stays.
    const QFileInfoList files =
        folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Size | QDir::Reversed);
    for (const QFileInfo& file : files) {
        if (file.fileName().contains(QLatin1String(".conf")))
            ReadExtendFile(file.completeBaseName(), file.absoluteFilePath());
    }
    InitOrderDefConfig();
    InitCardOrderDefConfig();
    InitCardInfoConfig();
}

void DbUiExtendConfigServiceImpl::ReadExtendFile(const QString& key, const QString& path)
{
    const QString text = UtilsHelper::ReadFile(path);
    Json::Value root;
    // Checked before anything is allocated, so a broken file leaves nothing to free and an earlier
    // definition under the key stays in place.
    if (!JsonHelper::Parse(text, root) || !root.isObject()) {
        LogExtendConfigError(__LINE__, QStringLiteral("扩展配置文件不是JSON对象，已跳过: %1").arg(path));
        return;
    }
    auto* definition = new CExtendInfo;
    QMap<QString, QString> attributes;
    JsonHelper::ToMap(root, attributes);
    CommInfo attrInfo;
    attrInfo.AddCommInfo(attributes);
    definition->SetAttrInfo(attrInfo);
    definition->SetExtendInfo(MemberMap(root, "ext"));
    definition->SetDataInfo(MemberMap(root, "data"));
    definition->SeconddataInfo(MemberMap(root, "seconddata"));
    definition->SetParamsInfo(MemberMap(root, "params_ext"));

    CExtendInfo* replaced = m_definitions.value(key, nullptr);
    m_definitions.insert(key, definition);
    // Deleted at once, not deferred, so no pointer to a definition may be kept across a reload.
    delete replaced;
}

// Goes from the definition under key to its "def" attribute and on to the file of that name in the
// extension folder. A missing definition or attribute is passed over silently, but a named file
// that is missing or empty is logged.
void DbUiExtendConfigServiceImpl::ReadFieldDefinitions(const QString& key, QList<ExtendOrderInfo*>& columns)
{
    const CExtendInfo* definition = m_definitions.value(key, nullptr);
    if (!definition || !definition->GetAttrInfo())
        return;
    const QString path = ExtendFilePath(definition->GetAttrInfo()->GetValueByKey(QStringLiteral("def")));
    if (path.isEmpty())
        return;
    const QString text = UtilsHelper::ReadFile(path);
    if (text.isEmpty()) {
        LogExtendConfigError(__LINE__, QStringLiteral("扩展字段定义文件缺失或为空: %1").arg(path));
        return;
    }
    Json::Value root;
    if (!JsonHelper::Parse(text, root) || !root.isArray()) {
        LogExtendConfigError(__LINE__, QStringLiteral("扩展字段定义文件不是JSON数组，已跳过: %1").arg(path));
        return;
    }
    for (const Json::Value& element : root) {
        // Only the odd element is dropped and the rest still load. FieldDefinition needs an
        // object, as its find would reject other kinds.
        if (!element.isObject()) {
            LogExtendConfigError(__LINE__, QStringLiteral("扩展字段定义中有非对象元素，已跳过: %1").arg(path));
            continue;
        }
        columns.append(FieldDefinition(element));
    }
}

void DbUiExtendConfigServiceImpl::InitOrderDefConfig()
{
    ReadFieldDefinitions(QStringLiteral("order"), m_orderCols);
}

void DbUiExtendConfigServiceImpl::InitCardOrderDefConfig()
{
    ReadFieldDefinitions(QStringLiteral("cardorder"), m_cardOrderCols);
}

void DbUiExtendConfigServiceImpl::InitCardInfoConfig()
{
    const CExtendInfo* definition = m_definitions.value(QStringLiteral("cardinfo"), nullptr);
    if (!definition || !definition->GetAttrInfo())
        return;
    const QString path = ExtendFilePath(definition->GetAttrInfo()->GetValueByKey(QStringLiteral("carditems")));
    if (path.isEmpty())
        return;
    const QString text = UtilsHelper::ReadFile(path);
    if (text.isEmpty()) {
        LogExtendConfigError(__LINE__, QStringLiteral("名片选项文件缺失或为空: %1").arg(path));
        return;
    }
    QDomDocument document;
    QString why;
    if (!XmlNesting::Read(text, &document, &why)) {
        LogExtendConfigError(__LINE__, QStringLiteral("名片选项文件不读取(%1): %2").arg(why, path));
        return;
    }
    const QDomElement root = document.documentElement();
    // The root's children are fields and their children are options: a field SEX with two children
    // holding A and B gives the key SEX with two options.
    for (QDomElement field = root.firstChildElement(); !field.isNull(); field = field.nextSiblingElement()) {
        QList<CommInfo*> options;
        for (QDomElement option = field.firstChildElement(); !option.isNull();
             option = option.nextSiblingElement()) {
            auto* item = new CommInfo;
            item->SetValueByKey(QStringLiteral("itemName"), option.text());
            // The text serves as both name and id, so two options with the same text can't be told
            // apart by id.
            item->SetValueByKey(QStringLiteral("id"), option.text());
            options.append(item);
        }
        // A tag that occurs again replaces the earlier options instead of adding to them, and the
        // old records are freed once the new list is in place.
        QList<CommInfo*> replaced = m_cardItems.value(field.tagName());
        m_cardItems.insert(field.tagName(), options);
        RecordOwnership::DeleteAllBut(replaced, options);
    }
}

// ---- lookups ----

void DbUiExtendConfigServiceImpl::DoInitExtendDataInfo()
{
    // Loaded once, so the null check and all the requests below use the same agent even if the
    // member changes meanwhile.
    IBaseProtocolAgent* agent = m_agent.load();
    if (!agent)
        return;
    for (auto it = m_definitions.cbegin(); it != m_definitions.cend(); ++it) {
        const CommInfo* attributes = it.value()->GetAttrInfo();
        const QString url = attributes ? attributes->GetValueByKey(QStringLiteral("initdata_url")) : QString();
        // A definition without an "initdata_url" asks for nothing.
        if (!url.isEmpty())
            agent->GetInitData(it.key(), url);
    }
}

// Both "sex" and "Sex" look for "SEX". Tags are stored as written, so a field must be in upper
// case in the file to be found. The records stay the store's; an unknown key gives an empty list.
QList<CommInfo*> DbUiExtendConfigServiceImpl::GetCardInfoListByKey(const QString& key) const
{
    return m_cardItems.value(key.toUpper());
}

// True also for a field without options, which GetCardInfoListByKey can't tell from an unknown
// one.
bool DbUiExtendConfigServiceImpl::IsCardInfoExtByKey(const QString& key) const
{
    return m_cardItems.contains(key.toUpper());
}
