/*
 * Turns a phrase file or a workbook into a tree of records and fits that tree to a group. ReadFile
 * picks the reader by kind: workbook rows come from ExcelHelper and are built into a tree by one
 * of the Parse methods through a Placement, while a phrase file is scanned for size and nesting
 * before the phrase cache reads it. PrepareForGroup comes next, renewing clashing ids and checking
 * entry count and file size together with what the group holds. Only StoreInGroup hands the
 * records to the store.
 */
#include "UICommonWordImporter.h"

#include "UICommonDataModel.h"
#include "UISingleton.h"

#include "CommonWordLimits.h"
#include "CommonWordSnapshot.h"
#include "DbUiCommonWordService.h"
#include "DbUiService.h"
#include "LogHelper.h"
#include "UICommonWordInfo.h"
#include "UtilsHelper.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <memory>
#include <utility>

namespace {

// An imported record with this id is dropped, not renumbered.
const QString kCompanyId = QStringLiteral("company");

void Log(int line, const QString& message)
{
    LogHelper::GetInstance()->WriteLog(QStringLiteral("UICommonWordImporter"), line, message);
}

UICommonWordInfo* MakeRecord(const QString& id, const QString& title, const QString& pid, const QString& content)
{
    auto* record = new UICommonWordInfo;
    record->IsDir(false);
    record->Id(id);
    record->Title(title);
    record->Pid(pid);
    record->Content(content);
    return record;
}

// Records by id, each with its level, for placing later rows under them.
class Placement
{
public:
    // Frees the whole tree after a refusal, and nothing after HandOver, which has emptied
    // m_topLevel by then.
    ~Placement() { qDeleteAll(m_topLevel); }

    // Puts the record under the first record remembered with the id
    // parentId, else at the top level; remember: later rows may name it as
    // their parent. False once the tree grows beyond the limits.
    bool Place(UICommonWordInfo* record, const QString& parentId, bool remember)
    {
        // A top-level record has level 1, its child 2, a grandchild 3. The parent is looked up
        // before the record itself is remembered, so a new id that names itself as parent lands at
        // the top level.
        int level = 1;
        const auto parent = m_byId.constFind(parentId);
        if (parent != m_byId.constEnd()) {
            // MakeRecord starts every record as a phrase; its first child makes it a folder.
            parent->record->IsDir(true);
            parent->record->AddChild(record);
            level = parent->level + 1;
        } else {
            m_topLevel.append(record);
        }
        // The first holder of an id keeps it: rows that name a repeated id as their parent all
        // gather under that first record.
        if (remember && !m_byId.contains(record->Id()))
            m_byId.insert(record->Id(), {record, level});
        // The record is in the tree even when this is false, so Placement frees it and the caller
        // must not.
        return level <= CommonWordLimits::kMaxDepth && ++m_entries <= CommonWordLimits::kMaxEntries;
    }

    bool Knows(const QString& id) const { return m_byId.contains(id); }

    UICommonWordImporter::Outcome HandOver(QList<UICommonWordInfo*>* records)
    {
        *records = std::exchange(m_topLevel, {});
        return records->isEmpty() ? UICommonWordImporter::NothingRead : UICommonWordImporter::Read;
    }

private:
    struct Placed
    {
        // Borrowed: the record is owned through m_topLevel.
        UICommonWordInfo* record;
        int level;
    };
    QList<UICommonWordInfo*> m_topLevel;
    QHash<QString, Placed> m_byId;
    int m_entries = 0;
};

void LogError(int line, const QString& message)
{
    LogHelper::GetInstance()->WriteErrorLog(QStringLiteral("UICommonWordImporter"), line, message);
}

UICommonWordImporter::Outcome Refused(QList<UICommonWordInfo*>* records)
{
    // Nothing needs freeing here: parsed rows still belong to their Placement, and ReadPhraseFile
    // has already given its list back to the cache.
    records->clear();
    LogError(__LINE__, QStringLiteral("导入的常用语超过%1层或%2条, 不导入").arg(CommonWordLimits::kMaxDepth)
                      .arg(CommonWordLimits::kMaxEntries));
    return UICommonWordImporter::TooLarge;
}

// Ids of the whole group, walked without recursion.
QSet<QString> GroupIds(const UICommonWordInfo* root, int* entries)
{
    // The root's own id is left out. A repeated id is in the set once but adds to entries each
    // time, so entries can exceed the size of the set.
    QSet<QString> ids;
    QList<const UICommonWordInfo*> open;
    if (root)
        open.append(root);
    while (!open.isEmpty()) {
        const UICommonWordInfo* node = open.takeLast();
        for (const UICommonWordInfo* child : node->ChildList()) {
            if (!child)
                continue;
            ids.insert(child->Id());
            ++*entries;
            open.append(child);
        }
    }
    return ids;
}

void Prepare(QList<UICommonWordInfo*>* records, const QSet<QString>& groupIds, QSet<QString>* seen)
{
    // Works from parent to child with one shared seen set, so the first record with an id keeps it
    // and a repeat at any level gets a new one. If the group holds "7", an imported "7" becomes a
    // new uuid and its children's Pid follows.
    for (auto it = records->begin(); it != records->end();) {
        UICommonWordInfo* record = *it;
        if (record->Id() == kCompanyId) {
            Log(__LINE__, QStringLiteral("导入的常用语使用了保留编号 company, 不导入: %1").arg(record->Title()));
            delete record;
            it = records->erase(it);
            continue;
        }
        if (record->Id().isEmpty() || seen->contains(record->Id()) || groupIds.contains(record->Id())) {
            Log(__LINE__, QStringLiteral("导入的常用语编号已存在, 换用新编号: %1").arg(record->Id()));
            record->Id(UtilsHelper::CreateUuid());
        }
        seen->insert(record->Id());
        // The levels are bounded, so is this recursion.
        QList<UICommonWordInfo*> children = record->ChildList();
        // The recursion may delete children and erase them from this copy of the list. The Pids
        // are therefore set afterwards, on those that are left, and the list is written back so
        // that the record keeps no deleted pointers.
        Prepare(&children, groupIds, seen);
        for (UICommonWordInfo* child : children)
            child->Pid(record->Id());
        record->ChildList(children);
        ++it;
    }
}

} // namespace

UICommonWordImporter::Outcome UICommonWordImporter::ReadFile(const QString& fileName, const QString& kind,
                                                             QList<UICommonWordInfo*>* records, const QString& reader)
{
    // Emptied without freeing: records still in the list must have another owner.
    records->clear();
    if (kind == QLatin1String("me"))
        return ReadPhraseFile(fileName, records);
    if (kind == QLatin1String("swt") || kind == QLatin1String("kst") || kind == QLatin1String("ws"))
        return ReadWorkbook(fileName, kind, records, reader);
    // An unknown kind reads as an empty import, not as an error.
    return NothingRead;
}

UICommonWordImporter::Outcome UICommonWordImporter::ReadWorkbook(const QString& fileName, const QString& kind,
                                                                 QList<UICommonWordInfo*>* records,
                                                                 const QString& reader)
{
    ExcelHelper::Failure failure = ExcelHelper::Failure::None;
    const QList<ExcelHelper::Row> rows = ExcelHelper::ReadExcel(fileName, reader, ExcelHelper::Limits(), &failure);
    switch (failure) {
    // A sheet without cells arrives here as well; the parsers then return NothingRead.
    case ExcelHelper::Failure::None:
        break;
    case ExcelHelper::Failure::NoWorkbook:
        return NoWorkbook;
    case ExcelHelper::Failure::ReaderMissing:
        return ReaderMissing;
    case ExcelHelper::Failure::ReaderOutOfMemory:
        return ReaderOutOfMemory;
    case ExcelHelper::Failure::ReaderFailed:
        return ReaderFailed;
    }
    if (kind == QLatin1String("swt"))
        return ParseSwtRows(rows, records);
    if (kind == QLatin1String("kst"))
        return ParseKstRows(rows, records);
    // Reached for "ws" alone, because ReadFile lets no other kind through.
    return ParseWsRows(rows, records);
}

UICommonWordImporter::Outcome UICommonWordImporter::PhraseFileWithinLimits(const QString& fileName)
{
    // Checked before the file is loaded, so an oversized one is not read into memory. This outcome
    // is logged here, while TooLarge is left to Refused to log.
    if (QFileInfo(fileName).size() > kMaxPhraseFileBytes) {
        LogError(__LINE__, QStringLiteral("常用语文件超过%1字节, 不导入: %2").arg(kMaxPhraseFileBytes).arg(fileName));
        return TooLargeToSave;
    }
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return Read; // the reader finds nothing in it
    // The values of the document, counted outside its strings: commas and
    // openings. The reader spends memory per value, whatever the file says.
    // The nesting too: an entry of level n is an object n arrays and n
    // objects deep, a folder's children one array more; a document nested
    // deeper than the reader follows would read as nothing at all.
    const QByteArray bytes = file.readAll();
    // Allows ten values per entry on average.
    constexpr qint64 kMaxValues = qint64(CommonWordLimits::kMaxEntries) * 10;
    // With a depth limit of 2 this would be 5: array and object for level 1, the same for level 2,
    // and one empty children array.
    constexpr int kMaxNesting = 2 * CommonWordLimits::kMaxDepth + 1;
    qint64 values = 0;
    int nesting = 0;
    bool inString = false;
    for (int i = 0; i < bytes.size(); ++i) {
        const char c = bytes.at(i);
        if (inString) {
            // Skips the escaped character, so an escaped quote does not end the string and a
            // bracket after it is not counted.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == ']' || c == '}') {
            --nesting;
        } else if ((c == '[' || c == '{') && ++nesting > kMaxNesting) {
            return TooLarge;
        }
        // For example, [{"a":1,"b":2}] counts 3: two openings and one comma.
        if (!inString && (c == ',' || c == '[' || c == '{') && ++values > kMaxValues)
            return TooLarge;
    }
    return Read;
}

UICommonWordImporter::Outcome UICommonWordImporter::ReadPhraseFile(const QString& fileName,
                                                                   QList<UICommonWordInfo*>* records)
{
    const Outcome within = PhraseFileWithinLimits(fileName);
    // Refused writes the log entry for this outcome; TooLargeToSave has been logged already and is
    // passed on as it is.
    if (within == TooLarge)
        return Refused(records);
    if (within != Read)
        return within;
    UICommonDataModel* cache = UISingleton<UICommonDataModel>::GetInstance();
    QList<UICommonWordInfo*> read = cache->InitCommonWordByFileName(fileName);
    // The scan bounds only values and nesting; the real levels and entries are measured here, once
    // the records exist.
    if (!CommonWordLimits::Measure(read).Within()) {
        cache->FreeCommonWordInfoList(&read);
        return Refused(records);
    }
    // The cache's copies go back to it; the caller frees its own with qDeleteAll.
    for (const UICommonWordInfo* word : read)
        records->append(new UICommonWordInfo(word));
    cache->FreeCommonWordInfoList(&read);
    return records->isEmpty() ? NothingRead : Read;
}

UICommonWordImporter::Outcome UICommonWordImporter::ParseSwtRows(const QList<ExcelHelper::Row>& rows,
                                                                 QList<UICommonWordInfo*>* records)
{
    Placement tree;
    // Starts at 1, so the sheet's first row is not imported. Columns 0 to 3 are id, title, parent
    // id and content; a missing cell reads as an empty string. A parent must stand in an earlier
    // row, else the record goes to the top level.
    for (int r = 1; r < rows.size(); ++r) {
        const ExcelHelper::Row& row = rows.at(r);
        if (!tree.Place(MakeRecord(row.value(0), row.value(1), row.value(2), row.value(3)), row.value(2), true))
            return Refused(records);
    }
    return tree.HandOver(records);
}

UICommonWordImporter::Outcome UICommonWordImporter::ParseKstRows(const QList<ExcelHelper::Row>& rows,
                                                                 QList<UICommonWordInfo*>* records)
{
    Placement tree;
    // First pass, folders only: columns 0 to 2 are the folder's id, title and parent id. All
    // folders must exist before the second pass places phrases under them.
    for (int r = 1; r < rows.size(); ++r) {
        const ExcelHelper::Row& row = rows.at(r);
        const QString id = row.value(0);
        // Each phrase row names its folder again: a folder is made once.
        if (tree.Knows(id))
            continue;
        if (!tree.Place(MakeRecord(id, row.value(1), row.value(2), QString()), row.value(2), true))
            return Refused(records);
    }
    // Second pass: every row gives one phrase, with title and content from columns 3 and 4, under
    // the folder of column 0. Phrases get new ids that no row can name, so they are not remembered
    // as parents.
    for (int r = 1; r < rows.size(); ++r) {
        const ExcelHelper::Row& row = rows.at(r);
        if (!tree.Place(MakeRecord(UtilsHelper::CreateUuid(), row.value(3), row.value(0), row.value(4)), row.value(0),
                        false))
            return Refused(records);
    }
    return tree.HandOver(records);
}

UICommonWordImporter::Outcome UICommonWordImporter::ParseWsRows(const QList<ExcelHelper::Row>& rows,
                                                                QList<UICommonWordInfo*>* records)
{
    Placement tree;
    for (int r = 1; r < rows.size(); ++r) {
        const ExcelHelper::Row& row = rows.at(r);
        const QString content = row.value(2);
        // A row without a title shows its content instead. No record is remembered here, so the
        // list stays flat.
        const QString title = row.value(1).isEmpty() ? content : row.value(1);
        if (!tree.Place(MakeRecord(UtilsHelper::CreateUuid(), title, QStringLiteral("personal"), content), QString(),
                        false))
            return Refused(records);
    }
    return tree.HandOver(records);
}

UICommonWordImporter::Outcome UICommonWordImporter::PrepareForGroup(QList<UICommonWordInfo*>* records,
                                                                    const QString& groupId,
                                                                    std::shared_ptr<const CommonWordSnapshot>* copy)
{
    // Held for this call only; when no group comes back, GroupIds gives an empty set and a count
    // of 0.
    std::unique_ptr<UICommonWordInfo> group(UISingleton<UICommonDataModel>::GetInstance()->GetCommonWordInfoById(groupId));
    int entries = 0;
    const QSet<QString> groupIds = GroupIds(group.get(), &entries);
    // Entries that are in both the group and the import count twice, so the sum is an upper bound.
    if (entries + CommonWordLimits::Measure(*records).entries > CommonWordLimits::kMaxEntries) {
        LogError(__LINE__, QStringLiteral("导入后常用语将超过%1条, 不导入").arg(CommonWordLimits::kMaxEntries));
        return TooLarge;
    }
    QSet<QString> seen;
    Prepare(records, groupIds, &seen);
    // Prepare may have dropped every record for its reserved id.
    if (records->isEmpty())
        return NothingRead;
    // Shown and stored, an import the phrase file cannot hold would make
    // every later save fail. The two files' sizes bound the one file's: what
    // the group holds already is left out, never added.
    auto prepared = std::make_shared<const CommonWordSnapshot>(CommonWordSnapshot::Of(*records));
    // Measured after Prepare, so the new ids are part of the size.
    const qint64 bytes = CommonWordSnapshot::OfChildren(group.get(), kCompanyId).StyledSize() + prepared->StyledSize();
    group.reset();
    if (bytes > CommonWordLimits::kMaxFileBytes) {
        LogError(__LINE__, QStringLiteral("导入后常用语文件将超过%1字节(%2), 不导入").arg(CommonWordLimits::kMaxFileBytes)
                               .arg(bytes));
        return TooLargeToSave;
    }
    // Set only on success; the earlier returns leave the caller's pointer as it was.
    if (copy)
        *copy = std::move(prepared);
    return Read;
}

CommonWordMerge::Matches UICommonWordImporter::StoreInGroup(const QList<UICommonWordInfo*>& records,
                                                            const QString& groupId)
{
    // The first step that changes the group: until here it was only read.
    return DbUiService::GetInstance()->CommonWordService()->MergeCommonWordList(records, groupId);
}
