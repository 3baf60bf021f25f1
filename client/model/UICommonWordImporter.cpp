/*
 * Turns an import file into a tree of common words and stores it in a group. The kind picks the
 * parser, which reads rows by column position and hangs records under their parents.
 * PrepareForGroup must run before StoreInGroup: it drops the reserved id and replaces empty or
 * taken ids, and storing then uses those ids to link children to parents. The lists hold raw
 * pointers, so records have to be freed by whoever ends up with them.
 */
#include "UICommonWordImporter.h"

#include "UICommonDataModel.h"
#include "UISingleton.h"

#include "DbUiCommonWordService.h"
#include "DbUiService.h"
#include "LogHelper.h"
#include "UICommonWordInfo.h"
#include "UtilsHelper.h"

#include <QStringList>

#include <algorithm>

namespace {

const QString kCompanyId = QStringLiteral("company");
// The parent id under which top-level records are stored.
const QString kRootParent = QStringLiteral("-1");

DbUiCommonWordService* Store()
{
    return DbUiService::GetInstance()->CommonWordService();
}

void Log(int line, const QString& message)
{
    LogHelper::GetInstance()->WriteLog(QStringLiteral("UICommonWordImporter"), line, message);
}

bool InGroup(const QString& groupId, const QString& id)
{
    // The lookup's result is this caller's to free; only whether there was one matters.
    UICommonWordInfo* copy = UISingleton<UICommonDataModel>::GetInstance()->GetCommonWordGroupById(groupId, id);
    delete copy;
    return copy != nullptr;
}

} // namespace

QList<UICommonWordInfo*> UICommonWordImporter::ReadFile(const QString& fileName, const QString& kind)
{
    QList<UICommonWordInfo*> records;
    if (kind == QLatin1String("me")) {
        UICommonDataModel* cache = UISingleton<UICommonDataModel>::GetInstance();
        QList<UICommonWordInfo*> read = cache->InitCommonWordByFileName(fileName);
        // The list just read is released through the cache, so the caller gets copies of its own.
        for (const UICommonWordInfo* word : read)
            records.append(new UICommonWordInfo(word));
        cache->FreeCommonWordInfoList(&read);
        return records;
    }
    if (kind == QLatin1String("swt"))
        return ParseSwtRows(ExcelHelper::ReadExcel(fileName));
    if (kind == QLatin1String("kst"))
        return ParseKstRows(ExcelHelper::ReadExcel(fileName));
    if (kind == QLatin1String("ws"))
        return ParseWsRows(ExcelHelper::ReadExcel(fileName));
    return records;
}

// Every record starts as a plain entry; PlaceRecord turns it into a folder once it gains a child.
UICommonWordInfo* UICommonWordImporter::MakeRecord(const QString& id, const QString& title, const QString& pid,
                                                   const QString& content)
{
    auto* record = new UICommonWordInfo;
    record->IsDir(false);
    record->Id(id);
    record->Title(title);
    record->Pid(pid);
    record->Content(content);
    return record;
}

// Takes the first match in list order, testing each node before its children. Null means the
// parent has not been placed.
UICommonWordInfo* UICommonWordImporter::FindParent(const QList<UICommonWordInfo*>& topLevel, const QString& pid)
{
    for (UICommonWordInfo* node : topLevel) {
        if (node->Id() == pid)
            return node;
        if (UICommonWordInfo* inner = node->GetChildById(pid))
            return inner;
    }
    return nullptr;
}

// Looks only among records already placed, so a parent must come before its children: a record
// with parent 5 that precedes record 5 goes to the top level and stays there.
void UICommonWordImporter::PlaceRecord(QList<UICommonWordInfo*>* topLevel, UICommonWordInfo* record)
{
    UICommonWordInfo* parent = FindParent(*topLevel, record->Pid());
    if (!parent) {
        topLevel->append(record);
        return;
    }
    parent->IsDir(true);
    parent->AddChild(record);
}

QList<UICommonWordInfo*> UICommonWordImporter::ParseSwtRows(const QList<ExcelHelper::Row>& rows)
{
    QList<UICommonWordInfo*> topLevel;
    // Row 0 is skipped as the heading. Columns 0 to 3 are id, title, parent id and content; a
    // missing cell reads as empty text.
    for (int r = 1; r < rows.size(); ++r) {
        const ExcelHelper::Row& row = rows.at(r);
        PlaceRecord(&topLevel, MakeRecord(row.value(0), row.value(1), row.value(2), row.value(3)));
    }
    return topLevel;
}

QList<UICommonWordInfo*> UICommonWordImporter::ParseKstRows(const QList<ExcelHelper::Row>& rows)
{
    QList<UICommonWordInfo*> topLevel;
    // Each row describes both a folder (columns 0 to 2) and an entry in it (columns 3 and 4). All
    // folders are made first, so the entries of the second pass can find them. A row "7,
    // Greetings, (empty), Hello, Hi there" gives folder 7 named Greetings, then an entry Hello
    // under it.
    for (int r = 1; r < rows.size(); ++r) {
        const ExcelHelper::Row& row = rows.at(r);
        const QString id = row.value(0);
        // A folder named on several rows is made once (top-level folders only).
        auto same = std::find_if(topLevel.cbegin(), topLevel.cend(),
                                 [&id](const UICommonWordInfo* node) { return node->Id() == id; });
        if (same != topLevel.cend())
            continue;
        PlaceRecord(&topLevel, MakeRecord(id, row.value(1), row.value(2), QString()));
    }
    for (int r = 1; r < rows.size(); ++r) {
        const ExcelHelper::Row& row = rows.at(r);
        // The entry has no id of its own in the sheet, so it gets a new one; column 0 is its
        // parent here.
        PlaceRecord(&topLevel, MakeRecord(UtilsHelper::CreateUuid(), row.value(3), row.value(0), row.value(4)));
    }
    return topLevel;
}

QList<UICommonWordInfo*> UICommonWordImporter::ParseWsRows(const QList<ExcelHelper::Row>& rows)
{
    QList<UICommonWordInfo*> topLevel;
    for (int r = 1; r < rows.size(); ++r) {
        const ExcelHelper::Row& row = rows.at(r);
        const QString content = row.value(2);
        // A row without a title shows its content as the title.
        const QString title = row.value(1).isEmpty() ? content : row.value(1);
        // These rows carry no tree, so the records go straight into a flat list.
        topLevel.append(MakeRecord(UtilsHelper::CreateUuid(), title, QStringLiteral("personal"), content));
    }
    return topLevel;
}

void UICommonWordImporter::PrepareForGroup(QList<UICommonWordInfo*>* records, const QString& groupId)
{
    // One list serves the whole tree, so an id repeated at different depths is noticed too.
    QStringList seen;
    Prepare(records, groupId, &seen);
}

void UICommonWordImporter::Prepare(QList<UICommonWordInfo*>* records, const QString& groupId, QStringList* seen)
{
    for (auto it = records->begin(); it != records->end();) {
        UICommonWordInfo* record = *it;
        if (record->Id() == kCompanyId) {
            Log(__LINE__, QStringLiteral("导入的常用语使用了保留编号 company, 不导入: %1").arg(record->Title()));
            // Removed from the list as well as deleted, so neither the caller nor the storing step
            // meets it again.
            delete record;
            it = records->erase(it);
            continue;
        }
        // The id must be new both within this import and in the group. Of two records with id "a",
        // the first keeps it if the group has none, and the second gets a new one.
        const bool taken = record->Id().isEmpty() || seen->contains(record->Id()) || InGroup(groupId, record->Id());
        if (taken) {
            Log(__LINE__, QStringLiteral("导入的常用语编号已存在, 换用新编号: %1").arg(record->Id()));
            record->Id(UtilsHelper::CreateUuid());
        }
        seen->append(record->Id());
        QList<UICommonWordInfo*> children = record->ChildList();
        // Works on a copy of the child list, which is why the list is written back below: a child
        // dropped in the recursion would otherwise stay in the record as a dangling pointer.
        Prepare(&children, groupId, seen);
        // Done after the record's id is settled: if "a" was replaced, its children still name "a"
        // as their parent until this step.
        for (UICommonWordInfo* child : children)
            child->Pid(record->Id());
        record->ChildList(children);
        ++it;
    }
}

void UICommonWordImporter::StoreInGroup(const QList<UICommonWordInfo*>& records, const QString& groupId)
{
    // Each insertion goes first, so the last record goes in first.
    for (int i = records.size() - 1; i >= 0; --i)
        StoreUnder(*records.at(i), groupId, kRootParent);
}

void UICommonWordImporter::StoreUnder(const UICommonWordInfo& record, const QString& groupId, const QString& parentId)
{
    // The store binds only the hot key of the record it is given, so the
    // subtree goes in record by record.
    UICommonWordInfo shell;
    shell.Id(record.Id());
    shell.Title(record.Title());
    shell.Content(record.Content());
    shell.HotKey(record.HotKey());
    shell.IsDir(record.IsDir());
    // The parent goes in before its children, which then name its id as theirs.
    Store()->InsertNewCommonWord(shell, groupId, parentId);
    const QList<UICommonWordInfo*> children = record.ChildList();
    for (int i = children.size() - 1; i >= 0; --i)
        StoreUnder(*children.at(i), groupId, record.Id());
}
