/*
 * Builds phrase records, puts them into the store, reads store and tree widget back as flat lists
 * of ids, and answers message boxes, so that a test can state a whole tree as one QStringList.
 * Store() goes through DbUiService, so the helpers belong inside a PhrasesTest: SetUp logs the
 * agent in and TearDown releases the service. StoreOutline and TreeOutline use the same format,
 * two spaces per level, so their results can be compared directly.
 */
#pragma once

// Phrase groups and records for the common-phrase tests.

#include "ChatModelsFixture.h"

#include "DbUiCommonWordService.h"
#include "ExcelHelper.h"
#include "MCommonWordData.h"
#include "DbUiService.h"
#include "TestSupport.h"
#include "UICommonDataModel.h"
#include "UICommonWordInfo.h"
#include "UIMessageBox.h"
#include "UISingleton.h"
#include "WindowAnswerer.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

namespace Phrases {

inline const QString kOwn = QStringLiteral("-1");

inline DbUiCommonWordService* Store()
{
    return DbUiService::GetInstance()->CommonWordService();
}

inline UICommonWordInfo Word(const QString& id, const QString& title, const QString& content = QString(),
                             const QString& hotKey = QString())
{
    UICommonWordInfo word;
    word.Id(id);
    word.Title(title);
    // Empty content becomes the title plus " text", so Word("n", "new") holds "new text". A phrase
    // with empty content cannot be made through this helper alone.
    word.Content(content.isEmpty() ? title + QStringLiteral(" text") : content);
    word.HotKey(hotKey);
    return word;
}

inline UICommonWordInfo Folder(const QString& id, const QString& title)
{
    UICommonWordInfo folder;
    folder.Id(id);
    folder.Title(title);
    folder.IsDir(true);
    return folder;
}

// Adds word as the last child of parentId in the agent's own group.
inline void Append(const UICommonWordInfo& word, const QString& parentId)
{
    Store()->InsertNewCommonWord(word, kOwn, parentId);
    int children = 0;
    std::unique_ptr<UICommonWordInfo> parent(
        UISingleton<UICommonDataModel>::GetInstance()->GetCommonWordGroupById(kOwn, parentId));
    if (parent)
        children = parent->ChildList().size();
    // A new entry arrives in front of its siblings, so it takes children - 1 steps down to come
    // last: with 3 children the loop runs twice. If the parent is not found, children stays 0 and
    // nothing moves.
    for (int i = 1; i < children; ++i)
        Store()->MoveCommonWordIndex(kOwn, parentId, word.Id(), false);
}

// "id" per node, depth shown by indentation, pre-order.
inline void Outline(const UICommonWordInfo* node, const QString& indent, QStringList* out)
{
    // The node itself is not listed, only what is below it.
    for (const UICommonWordInfo* child : node->ChildList()) {
        out->append(indent + child->Id());
        Outline(child, indent + QStringLiteral("  "), out);
    }
}

inline QStringList StoreOutline(const QString& groupId = kOwn)
{
    QStringList out;
    std::unique_ptr<UICommonWordInfo> root(UISingleton<UICommonDataModel>::GetInstance()->GetCommonWordInfoById(groupId));
    if (root)
        Outline(root.get(), QString(), &out);
    return out;
}

inline void OutlineItem(const QTreeWidgetItem* item, const QString& indent, QStringList* out)
{
    out->append(indent + item->data(0, Qt::UserRole).toString());
    for (int i = 0; i < item->childCount(); ++i)
        OutlineItem(item->child(i), indent + QStringLiteral("  "), out);
}

inline QStringList TreeOutline(const QTreeWidget* tree)
{
    QStringList out;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        OutlineItem(tree->topLevelItem(i), QString(), &out);
    return out;
}

// Message boxes answer OK at once; their texts are written down.
class BoxRecorder
{
public:
    BoxRecorder()
    {
        AnswerWindows<UIMessageBox>([this](UIMessageBox* box) {
            m_texts.append(box->Content());
            box->R_OKClicked();
        });
    }
    // The handler holds a pointer to this recorder, so it has to be withdrawn before m_texts goes.
    ~BoxRecorder() { AnswerWindows<UIMessageBox>(nullptr); }
    QStringList Texts() const { return m_texts; }

private:
    QStringList m_texts;
};

// A workbook the build wrote for the tests (fixtures/make_phrase_sheets.py).
inline QString Sheet(const QString& name)
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/phrase_sheets/") + name;
}

// A fresh data library with the agent logged in, in a private home folder.
class PhrasesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.IsValid());
        // QSignalSpy keeps arguments as QVariant by meta type; tests read this pointer back with
        // value<MCommonWordData*>().
        qRegisterMetaType<MCommonWordData*>("MCommonWordData*");
        // Released before the login so that nothing loaded by an earlier test is carried over.
        DbUiService::Release();
        ChatModels::LogInAgent();
        ChatModels::SetOtherSettings({});
    }
    void TearDown() override { DbUiService::Release(); }

    TestSupport::ScopedHome m_home;
};

} // namespace Phrases
