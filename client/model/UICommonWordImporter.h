#pragma once

#include "ExcelHelper.h"

#include <QList>
#include <QString>

class UICommonWordInfo;

// Reads phrases and folders from a phrase file or one of three workbook
// layouts and puts them into a phrase group. The records handed out are the
// caller's (free them with qDeleteAll); each owns its subtree.
//
// Workbook layouts, first row a header that is skipped:
//   "swt": id, title, parent id, content
//   "kst": folder id, folder title, parent folder id, phrase title, phrase content
//   "ws":  (unused), title, content (also the title when the title is empty)
class UICommonWordImporter
{
public:
    // kind: "me" (the client's own phrase file), "swt", "kst" or "ws".
    static QList<UICommonWordInfo*> ReadFile(const QString& fileName, const QString& kind);

    static QList<UICommonWordInfo*> ParseSwtRows(const QList<ExcelHelper::Row>& rows);
    static QList<UICommonWordInfo*> ParseKstRows(const QList<ExcelHelper::Row>& rows);
    static QList<UICommonWordInfo*> ParseWsRows(const QList<ExcelHelper::Row>& rows);

    // Drops records with the reserved id "company" and gives a new id to
    // every record whose id the group or an earlier record already holds.
    static void PrepareForGroup(QList<UICommonWordInfo*>* records, const QString& groupId);
    // Puts the records first under the group's root, in their order, and
    // binds every hot key (at any depth) that is not bound yet.
    static void StoreInGroup(const QList<UICommonWordInfo*>& records, const QString& groupId);

private:
    static UICommonWordInfo* MakeRecord(const QString& id, const QString& title, const QString& pid,
                                        const QString& content);
    // The first top-level record that is, or holds, the parent; null for none.
    static UICommonWordInfo* FindParent(const QList<UICommonWordInfo*>& topLevel, const QString& pid);
    static void PlaceRecord(QList<UICommonWordInfo*>* topLevel, UICommonWordInfo* record);
    static void Prepare(QList<UICommonWordInfo*>* records, const QString& groupId, QStringList* seen);
    static void StoreUnder(const UICommonWordInfo& record, const QString& groupId, const QString& parentId);
};
