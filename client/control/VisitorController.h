#pragma once

#include "IVisitorCardSaver.h"
#include "UISingleton.h"

#include <QMap>
#include <QObject>
#include <QString>

#include <memory>

class MChatItemData;
class UICardInfo;
class UISummarizeInfo;

// Loads visitors' cards when their chats are listed, saves the cards the
// agent edits (with the name rules) and adds summary tags.
class VisitorController : public QObject, public UISingleton<VisitorController>, public IVisitorCardSaver
{
    Q_OBJECT

public:
    VisitorController();

    void Init();
    void GetVisitorInfo(const QString& staticId);
    void SaveVisitorCard(const UICardInfo& card, const QString& viewId, bool hasId, const QString& firstFlag,
                         const QString& secondFlag, bool isNew) override;
    // Sends the tag; the store takes it once the server has answered.
    void AddSummaryTag(const UISummarizeInfo& tag);
    // The server's answer to a tag sent under uuid: its own id, empty when
    // it refused the tag.
    void AddTagFinished(const QString& id, const QString& uuid);

    // The name rules of a saved card: a name, at most 50 characters, a cut
    // name kept whole in the note.
    static void ApplyNameRules(UICardInfo& card);

private slots:
    void R_OnAddChatItemData(MChatItemData* row);
    void R_AddSummaryTag(const UISummarizeInfo& tag);

private:
    // Tags sent and not yet answered, by the id they were sent under.
    QMap<QString, std::shared_ptr<UISummarizeInfo>> m_pendingTags;
};
