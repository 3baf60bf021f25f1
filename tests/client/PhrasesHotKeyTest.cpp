/*
 * Drives the hot-key and phrase dialogs by key presses and button clicks, on child widgets found
 * by object name, and checks what they emit. PhrasesHotKeyWnd opens a new capture dialog over the
 * PhrasesTest store, because the dialog compares a combination with the hot keys stored there. The
 * add and modify dialogs are tested after it, and the capture dialog is reached once more through
 * the modify dialog. Closed dialogs can be waiting for deletion in the event loop, so the tests
 * send the DeferredDelete events themselves.
 */
#include "PhrasesFixture.h"

#include "HotKeyCases.h"
#include "HotKeyText.h"
#include "UIAddCommonWord.h"
#include "UIAddCommonWordDir.h"
#include "UIHotkeyWnd.h"
#include "UIMessageTip.h"
#include "UIModifyCommonWord.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

// The hot-key text shared with the send boxes, and the capture dialog.
namespace {

using namespace Phrases;

TEST(PhrasesHotKey, TextOfAKeyPress)
{
    for (const auto& c : HotKeyCasesTable::Cases())
        EXPECT_EQ(HotKeyText::FromKey(c.key, c.modifiers), c.text) << c.text.toStdString() << " key " << c.key;
}

QList<UIMessageTip*> OpenTips()
{
    QList<UIMessageTip*> tips;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        // findChildren does not return top itself, so a tip is found as a child of its window.
        // Tips in a hidden window are left out.
        for (UIMessageTip* tip : top->findChildren<UIMessageTip*>()) {
            if (top->isVisible())
                tips.append(tip);
        }
    }
    return tips;
}

void CloseTips()
{
    for (UIMessageTip* tip : OpenTips())
        tip->window()->close();
    // A closed window may only be queued for deletion; sending these events now keeps it out of
    // the next search.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class PhrasesHotKeyWnd : public PhrasesTest
{
protected:
    void SetUp() override
    {
        PhrasesTest::SetUp();
        m_wnd = new UIHotkeyWnd();
        m_wnd->show();
        m_field = m_wnd->findChild<QLineEdit*>("m_hotkeyLineEdit");
    }
    void TearDown() override
    {
        // The QPointer is null if the dialog was already deleted after closing, and deleting null
        // does nothing.
        delete m_wnd;
        CloseTips();
        PhrasesTest::TearDown();
    }

    QPointer<UIHotkeyWnd> m_wnd;
    QLineEdit* m_field = nullptr;
};

TEST_F(PhrasesHotKeyWnd, AnUnboundCombinationIsHandedOverAndClosesTheDialog)
{
    QSignalSpy keys(m_wnd.data(), &UIHotkeyWnd::S_AddHotKey);
    // A letter without a modifier only appears in the field, and Ctrl with Space hands over
    // nothing either; the dialog stays ready for the next key.
    QTest::keyClick(m_field, Qt::Key_A);
    EXPECT_EQ(keys.count(), 0);
    EXPECT_EQ(m_field->text(), "a");
    QTest::keyClick(m_field, Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(keys.count(), 0);
    // The modifiers are bit flags, so the order Ctrl, Alt, Shift in the text comes from the
    // formatting and not from the order written here.
    QTest::keyClick(m_field, Qt::Key_B, Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier);
    ASSERT_EQ(keys.count(), 1);
    EXPECT_EQ(keys.at(0).at(0).toString(), "Ctrl + Alt + Shift + B");
    EXPECT_FALSE(m_wnd->isVisible());
}

TEST_F(PhrasesHotKeyWnd, ABoundCombinationIsRefusedWithATipAndTheDialogStays)
{
    // Stored after SetUp opened the dialog, so the dialog has to look bindings up at the key press
    // and not when it is created.
    Append(Word("p1", "one", "one text", "Ctrl + A"), kOwn);
    QSignalSpy keys(m_wnd.data(), &UIHotkeyWnd::S_AddHotKey);
    QTest::keyClick(m_field, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(keys.count(), 0);
    EXPECT_TRUE(m_wnd->isVisible());
    const QList<UIMessageTip*> tips = OpenTips();
    ASSERT_EQ(tips.size(), 1);
    EXPECT_EQ(tips[0]->Content(), QStringLiteral("热键已存在，请重新输入!"));
    CloseTips();
    // The refusal leaves the dialog usable: the next free combination is handed over.
    QTest::keyClick(m_field, Qt::Key_F1, Qt::ControlModifier);
    ASSERT_EQ(keys.count(), 1);
    EXPECT_EQ(keys.at(0).at(0).toString(), "Ctrl + 0");
}

TEST_F(PhrasesHotKeyWnd, DeleteClearsTheKeyAndCancelHandsNothingOver)
{
    QSignalSpy keys(m_wnd.data(), &UIHotkeyWnd::S_AddHotKey);
    m_wnd->findChild<QToolButton*>("m_delBtn")->click();
    // Delete does emit, once, with an empty key. That differs from Cancel, which emits nothing.
    ASSERT_EQ(keys.count(), 1);
    EXPECT_TRUE(keys.at(0).at(0).toString().isEmpty());

    auto* other = new UIHotkeyWnd();
    QPointer<UIHotkeyWnd> guard(other);
    // The spy keeps its own list, so the count can still be read after the dialog is deleted.
    QSignalSpy none(other, &UIHotkeyWnd::S_AddHotKey);
    other->show();
    other->findChild<QToolButton*>("m_cancelBtn")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(none.count(), 0);
    EXPECT_TRUE(guard.isNull());
}

} // namespace

namespace {

using namespace Phrases;

using PhrasesPhraseDialogs = PhrasesTest;

// Returns a visible capture dialog, or nullptr when none is open. Closed dialogs still waiting for
// deletion are skipped by the visibility check.
UIHotkeyWnd* OpenCaptureDialog()
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* capture = qobject_cast<UIHotkeyWnd*>(top); capture && capture->isVisible())
            return capture;
    }
    return nullptr;
}

TEST_F(PhrasesPhraseDialogs, AModifiedPhraseCanLoseItsHotKey)
{
    UICommonWordInfo stored = Word("p1", "one", "one text", "Ctrl + A");
    auto* dialog = new UIModifyCommonWord();
    dialog->SetCommonWordInfo(&stored);
    dialog->show();
    QLineEdit* field = dialog->findChild<QLineEdit*>("m_hotkeyLineEdit");
    EXPECT_EQ(field->text(), "Ctrl + A");
    EXPECT_FALSE(field->isEnabled());

    dialog->findChild<QToolButton*>("m_retrySettingBtn")->click();
    UIHotkeyWnd* capture = OpenCaptureDialog();
    ASSERT_NE(capture, nullptr);
    capture->findChild<QToolButton*>("m_delBtn")->click();
    EXPECT_TRUE(field->text().isEmpty());

    // A start value that is not empty, so a signal that did not come is told from an emitted empty
    // key.
    QString emittedKey = "unset";
    QString emittedTitle;
    QObject::connect(dialog, &UIModifyCommonWord::S_OnModifyCommonWord, [&](UICommonWordInfo* info) {
        emittedKey = info->HotKey();
        emittedTitle = info->Title();
    });
    dialog->findChild<QLineEdit*>("m_titleLineEdit")->setText("  renamed  ");
    dialog->findChild<QToolButton*>("m_modifyBtn")->click();
    EXPECT_TRUE(emittedKey.isEmpty());
    EXPECT_EQ(emittedTitle, "renamed");
    EXPECT_EQ(stored.HotKey(), "Ctrl + A"); // the caller's record is not touched
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(PhrasesPhraseDialogs, NewEntriesGetFreshIdsAndTrimmedTexts)
{
    QStringList ids;
    for (int i = 0; i < 2; ++i) {
        auto* dialog = new UIAddCommonWord();
        dialog->findChild<QLineEdit*>("m_titleLineEdit")->setText("  hello ");
        // Whitespace alone: trimming leaves nothing, and the phrase is still accepted with empty
        // content.
        dialog->findChild<QTextEdit*>("m_contentTextEdit")->setPlainText(" \n ");
        QObject::connect(dialog, &UIAddCommonWord::S_OnAddCommonWord, [&](UICommonWordInfo* info) {
            // The id is copied out while the signal is being delivered, so the test does not
            // depend on how long info lives.
            ids.append(info->Id());
            EXPECT_EQ(info->Title(), "hello");
            EXPECT_TRUE(info->Content().isEmpty());
            EXPECT_FALSE(info->IsDir());
        });
        dialog->findChild<QToolButton*>("m_addBtn")->click();
    }
    ASSERT_EQ(ids.size(), 2);
    EXPECT_NE(ids[0], ids[1]);
    for (const QString& id : ids) {
        // A UUID in text form has 38 characters; without its two braces and four dashes 32 remain.
        EXPECT_EQ(id.size(), 32);
        EXPECT_FALSE(id.contains('-') || id.contains('{'));
    }

    auto* folderDialog = new UIAddCommonWordDir();
    QList<bool> topLevel;
    QObject::connect(folderDialog, &UIAddCommonWordDir::S_AddCommonWordDir,
                     [&](UICommonWordInfo* info, bool top) {
                         EXPECT_TRUE(info->IsDir());
                         topLevel.append(top);
                     });
    // The checked button is what the signal's second argument reports.
    folderDialog->findChild<QRadioButton*>("m_topDirRBtn")->setChecked(true);
    folderDialog->findChild<QToolButton*>("m_addBtn")->click();
    EXPECT_EQ(topLevel, QList<bool>{true});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
