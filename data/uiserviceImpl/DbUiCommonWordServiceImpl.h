#pragma once

#include "BaseLazyFree.h"
#include "DbUiStoreBase.h"
#include "SettingsFile.h"

#include <QList>
#include <QMap>
#include <QString>

#include <json/value.h>

#include <memory>
#include <vector>

class UICommonWordInfo;

// Common phrases: trees of folders and phrases under root ids (the agent's
// own tree under "-1"), the company's tree, and the table from hot key to
// phrase text. The own tree is kept in "commonword.conf" of the agent's
// folder and travels to the server with the agent's settings.
class TVDATA_EXPORT DbUiCommonWordServiceImpl : public DbUiStoreBase, public BaseLazyFree
{
public:
    static const char kOwnRootId[];

    explicit DbUiCommonWordServiceImpl(DbUiService* owner);
    ~DbUiCommonWordServiceImpl() override;

    // The caller owns what CreateInfo makes; FreeObj deletes at once.
    UICommonWordInfo* CreateInfo(UICommonWordInfo* source) const;
    void FreeObj(UICommonWordInfo* node) const;

    void SetCommonWordInfo(const UICommonWordInfo& tree, const QString& rootId);
    UICommonWordInfo* GetCommonWordInfoById(const QString& rootId) const;
    UICommonWordInfo* GetCommonWordGroupById(const QString& rootId, const QString& id) const;
    void InsertNewCommonWord(const UICommonWordInfo& word, QString rootId, QString parentId);
    // Puts the words, which the store takes with their subtrees, first under
    // the group's root, in their order; every hot key inside them, at any
    // depth, is bound when it is free. They must belong to the store's thread.
    void InsertCommonWordList(const QList<UICommonWordInfo*>& words, const QString& rootId);
    void ModifyCommonWord(const UICommonWordInfo& word, QString rootId);
    void RemoveCommonWordGroupById(const QString& rootId, const QString& id);
    void MoveCommonWordIndex(const QString& rootId, const QString& parentId, const QString& id, bool up);

    void CompanyCommonWordInfo(UICommonWordInfo* source);
    UICommonWordInfo* CompanyCommonWordInfo() const { return m_companyTree; }
    UICommonWordInfo* GetCompanyCommonWordGroupById(const QString& id) const;

    void AddHotKey(UICommonWordInfo* node);
    bool FindHotkey(QString hotKey) const { return m_hotKeys.contains(hotKey); }
    QString GetContentByHotkey(QString hotKey) const { return m_hotKeys.value(hotKey); }

    bool SaveCommonWordToLocal();
    void InitCommonWordFromLocal();
    // The top-level nodes of a phrase file, each with its subtree. It touches
    // nothing of the store, so the facade calls it without its lock.
    static std::vector<std::unique_ptr<UICommonWordInfo>> InitCommonWordByFileName(QString fileName);
    void SetCommonWordInfoJsonArray(Json::Value& out) const;
    void DoGetSettingFinished(QString code, QString reason, QString body);

private:
    QString LocalFilePath() const;
    void BindHotKey(const UICommonWordInfo& word);
    void StoreOwnTree(const QList<UICommonWordInfo*>& nodes);
    static void AddChildren(const UICommonWordInfo* node, Json::Value& out);
    static Json::Value NodeToJson(const UICommonWordInfo* node);
    static QList<UICommonWordInfo*> ReadTopLevel(const Json::Value& array);
    static void ParseCommonWordInfo(const Json::Value& array, UICommonWordInfo& parent);
    // Logs and answers false for a document beyond CommonWordLimits.
    static bool WithinLimits(const Json::Value& array, const QString& what);
    void RemoveHotKeyById(const UICommonWordInfo* node, const QString& id);
    void RemoveAllHotKey(const UICommonWordInfo* node);
    void RemoveOwnHotKey(const UICommonWordInfo* node);

    QMap<QString, UICommonWordInfo*> m_groups;
    UICommonWordInfo* m_companyTree = nullptr;
    QMap<QString, QString> m_hotKeys;
    mutable SettingsFile m_files;
};
