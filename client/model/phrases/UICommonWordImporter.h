#pragma once

#include "CommonWordLimits.h"
#include "CommonWordMerge.h"
#include "ExcelHelper.h"

#include <QList>
#include <QString>

#include <memory>

class CommonWordSnapshot;
class UICommonWordInfo;

// Reads phrases and folders from a phrase file or one of three workbook
// layouts and puts them into a phrase group. The records handed out are the
// caller's (free them with qDeleteAll); each owns its subtree. Reading and
// preparing are linear in the rows, hold to CommonWordLimits, touch no window
// and may run on a worker thread (the store is reached through its facade,
// which locks).
//
// Workbook layouts, first row a header that is skipped:
//   "swt": id, title, parent id, content
//   "kst": folder id, folder title, parent folder id, phrase title, phrase content
//   "ws":  (unused), title, content (also the title when the title is empty)
// A row hangs under the first earlier row (folder row for "kst") with the
// id it names as its parent.
class UICommonWordImporter
{
public:
    enum Outcome
    {
        Read,      // records to import
        NothingRead, // no file, no workbook or phrase file, or no records in it
        TooLarge,  // deeper or more entries than CommonWordLimits allow: nothing is taken
        // With the group, more than the phrase file holds (CommonWordLimits::kMaxFileBytes): nothing is taken.
        TooLargeToSave,
        // A workbook that could not be read, and why (ExcelHelper::Failure).
        NoWorkbook,
        ReaderMissing,
        ReaderOutOfMemory,
        ReaderFailed,
    };

    // The largest phrase file read, and how many JSON values it may hold (a
    // phrase takes about nine): the reader's memory stays bounded.
    static constexpr qint64 kMaxPhraseFileBytes = CommonWordLimits::kMaxFileBytes;

    // kind: "me" (the client's own phrase file), "swt", "kst" or "ws"; a
    // workbook is read by the helper program reader.
    static Outcome ReadFile(const QString& fileName, const QString& kind, QList<UICommonWordInfo*>* records,
                            const QString& reader = ExcelHelper::ReaderProgram());

    static Outcome ParseSwtRows(const QList<ExcelHelper::Row>& rows, QList<UICommonWordInfo*>* records);
    static Outcome ParseKstRows(const QList<ExcelHelper::Row>& rows, QList<UICommonWordInfo*>* records);
    static Outcome ParseWsRows(const QList<ExcelHelper::Row>& rows, QList<UICommonWordInfo*>* records);

    // Drops records with the reserved id "company" and gives a new id to
    // every record whose id the group or an earlier record already holds.
    // TooLarge (records untouched) when the group would grow beyond
    // CommonWordLimits; TooLargeToSave when the group's phrase file would,
    // with the records, be larger than any phrase file read (nothing could
    // be saved any more); NothingRead when no record is left. copy, when
    // given, gets a copy of the records as prepared, for the phrase file.
    static Outcome PrepareForGroup(QList<UICommonWordInfo*>* records, const QString& groupId,
                                   std::shared_ptr<const CommonWordSnapshot>* copy = nullptr);
    // Puts the records into the group without what it holds already
    // (CommonWordMerge): what is new goes first, in order, under the root or
    // the folder it belongs in, and every hot key of it (at any depth) that
    // is not bound yet is bound. The store takes them: the caller no longer
    // frees them. Answers which records the group held, with its own ids.
    static CommonWordMerge::Matches StoreInGroup(const QList<UICommonWordInfo*>& records, const QString& groupId);

private:
    static Outcome ReadWorkbook(const QString& fileName, const QString& kind, QList<UICommonWordInfo*>* records,
                                const QString& reader);
    static Outcome ReadPhraseFile(const QString& fileName, QList<UICommonWordInfo*>* records);
    // Read when the file is within the limits, else why not (before it is parsed).
    static Outcome PhraseFileWithinLimits(const QString& fileName);
};
