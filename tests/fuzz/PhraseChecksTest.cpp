// The phrase checks refuse what a broken import or phrase file makes of the
// agent's phrases: the import's own checks, the saved file's read-back, and
// the settings answer's phrases through it.
#include "BrokenReadersTest.h"
#include "CommonWordLimits.h"
#include "DbUiCommonWordService.h"
#include "FuzzPhrases.h"
#include "PhraseImportChecks.h"
#include "ServerSettingsChecks.h"
#include "UICommonWordInfo.h"
#include "UtilsHelper.h"

#include <functional>

namespace {

// The first line names the layout, the second holds the column heads: number, title, parent's
// number and content. Row 1 has neither parent nor content, row 2 names row 1 as its parent, and
// row 3 has content but no parent.
const char kRows[] = "swt\n编号\t标题\t上级编号\t内容\n1\t问候\t\t\n2\t您好\t1\t你好\n3\t电话\t\t13800138000";
// The hot key belongs to phrase b below folder a. It has to sit on a phrase here, since the
// outline leaves out the hot keys of folders below the top, and losing one of those would go
// unnoticed.
const char kSettings[] = "settings\n{\"mainversion\":\"1\",\"subversion\":\"2\",\"commonword\":[{\"id\":\"a\",\"isdir\":\"1\","
                         "\"title\":\"x\",\"children\":[{\"id\":\"b\",\"isdir\":\"0\",\"content\":\"c\",\"hotkey\":\"F1\"}]}]}";

// Folders nested one level deeper than the phrase bounds allow.
QList<UICommonWordInfo*> TooDeep()
{
    QList<UICommonWordInfo*> top;
    UICommonWordInfo* at = nullptr;
    // Counting from 0 up to and including the bound gives one level too many: a bound of 3 would
    // give d0 to d3, four folders. Each folder becomes the child of the one before, so the list
    // returned holds only the outermost.
    for (int level = 0; level <= CommonWordLimits::kMaxDepth; ++level) {
        auto* folder = new UICommonWordInfo;
        folder->Id(QStringLiteral("d%1").arg(level));
        folder->Title(folder->Id());
        folder->IsDir(true);
        if (at)
            at->AddChild(folder);
        else
            top << folder;
        at = folder;
    }
    return top;
}

// Applies change to each node below "-1" in the live store. The nodes are not visited in tree
// order, so change should depend on nothing but the node it gets. A node's children are looked up
// after change has run on it.
void ForEachOwn(const std::function<void(UICommonWordInfo*)>& change)
{
    auto* root = static_cast<UICommonWordInfo*>(
        DbUiService::GetInstance()->CommonWordService()->GetCommonWordInfoById(QStringLiteral("-1"), QString(), nullptr));
    QList<UICommonWordInfo*> open = root ? root->ChildList() : QList<UICommonWordInfo*>();
    while (!open.isEmpty()) {
        UICommonWordInfo* node = open.takeLast();
        if (!node)
            continue;
        change(node);
        open += node->ChildList();
    }
}

// The phrase file read with a field of each phrase and folder left out.
FuzzPhrases::File LeavingOut(std::function<void(UICommonWordInfo*)> leaveOut)
{
    // Only load is replaced. The file itself is written in full, and the loss happens on the way
    // back in, after CheckSaveReadsBack has taken its first outline.
    FuzzPhrases::File file = FuzzPhrases::RealFile();
    file.load = [leaveOut, real = file.load] {
        // The real load has to come first: the store is fresh at this point, and without it there
        // would be no loaded nodes to change.
        real();
        ForEachOwn(leaveOut);
    };
    return file;
}

TV_BROKEN_READERS_SUITE(PhraseChecksRefuse)

INSTANTIATE_TEST_SUITE_P(, PhraseChecksRefuse,
    ::testing::Values(
        BrokenReader{"ImportRecordsWithARefusal", "records handed out with a refusal",
                     [](bool broken) {
                         PhraseImportChecks::Readers readers = PhraseImportChecks::Real();
                         if (broken) {
                             // Hands out a record and refuses at the same time; an import that
                             // refuses must leave the list empty.
                             readers.import = [](int, const QByteArray&, QList<UICommonWordInfo*>* records) {
                                 records->append(new UICommonWordInfo);
                                 return UICommonWordImporter::NothingRead;
                             };
                         }
                         PhraseImportChecks::Check(kRows, readers);
                     }},
        BrokenReader{"ImportBeyondTheBounds", "an import beyond the phrase bounds was read",
                     [](bool broken) {
                         PhraseImportChecks::Readers readers = PhraseImportChecks::Real();
                         if (broken) {
                             readers.import = [](int, const QByteArray&, QList<UICommonWordInfo*>* records) {
                                 *records = TooDeep();
                                 // Claims success for a tree that is too deep, so the refusal has
                                 // to come from measuring the records and not from the outcome.
                                 return UICommonWordImporter::Read;
                             };
                         }
                         PhraseImportChecks::Check(kRows, readers);
                     }},
        BrokenReader{"ImportedTitlesLeftOut", "the saved phrase file does not read back as the same tree",
                     [](bool broken) {
                         // The import stays real here and only the file is broken, so the records
                         // get as far as being stored and saved before the titles go missing.
                         PhraseImportChecks::Readers readers = PhraseImportChecks::Real();
                         if (broken)
                             readers.file = LeavingOut([](UICommonWordInfo* node) { node->Title(QString()); });
                         PhraseImportChecks::Check(kRows, readers);
                     }},
        BrokenReader{"SettingsHotKeysLeftOut", "the saved phrase file does not read back as the same tree",
                     [](bool broken) {
                         ServerSettingsChecks::Check(
                             kSettings, broken ? LeavingOut([](UICommonWordInfo* node) { node->HotKey(QString()); })
                                               : FuzzPhrases::RealFile());
                     }},
        // A file written whatever the tree: one beyond the bounds would read back as nothing.
        BrokenReader{"TreeBeyondTheBoundsSaved", "a phrase tree beyond the bounds was saved",
                     [](bool broken) {
                         // Starts from an empty tree for the agent, so that what is measured is
                         // the tree merged in next and not something left by another case.
                         FuzzPhrases::FreshStore();
                         // Goes in below "-1", the node whose children CheckSaveReadsBack
                         // measures. Going to the store directly leaves the import and its own
                         // check of the bounds out of it.
                         DbUiService::GetInstance()->CommonWordService()->MergeCommonWordList(TooDeep(),
                                                                                              QStringLiteral("-1"));
                         // CheckSaveReadsBack deletes the file before it calls save, so the file's
                         // mere existence gives the broken writer away, whatever it contains. The
                         // real save has to write nothing for this tree, and the check then
                         // returns without loading.
                         FuzzPhrases::File file = FuzzPhrases::RealFile();
                         if (broken)
                             file.save = [] { UtilsHelper::WriteFile(FuzzPhrases::FilePath(), QStringLiteral("[]")); };
                         FuzzPhrases::CheckSaveReadsBack(file);
                     }}),
    BrokenReaderName);

} // namespace
