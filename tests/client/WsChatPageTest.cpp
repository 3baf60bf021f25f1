// The edition-4 chat page: the tab rule, phrases, send keys and hot keys, the
// typing preview and the drafts kept per chat.
#include "CommonSignalController.h"
#include "HotKeyText.h"
#include "MChatItemData.h"
#include "MCommonWordData.h"
#include "UISettingCommonWordWnd.h"
#include "ChatModelsFixture.h"
#include "UIWSChatTreeItemData.h"
#include "UIWSChatTreeModel.h"
#include "UIWSMyChatWidget.h"
#include "UIWSRecentChatTreeItemData.h"

#include "CommInfo.h"
#include "DbUiCommonWordService.h"
#include "DbUiPersonalConfigService.h"
#include "DbUiService.h"
#include "Im_Message.h"
#include "TestSupport.h"
#include "TvTestTime.h"
#include "UICardInfo.h"
#include "UIDeferredBuilder.h"
#include "UICommonWordInfo.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The tests drive the page through this one signal hub. They check the result right after each
// emit, so the page's slots have to run during the emit and not from a queue.
CommonSignalController* Bus()
{
    return CommonSignalController::GetInstance();
}

// The fixture owns the page, the chat items and the phrases. The page is handed raw pointers to
// items and phrases, so both vectors have to outlive it; TearDown destroys the page first for that
// reason.
class WsChatPage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Qt can carry a pointer type through a queued connection only when it is registered under
        // the name the signal uses.
        qRegisterMetaType<MChatItemData*>("MChatItemData*");
        m_page = std::make_unique<UIWSMyChatWidget>(nullptr);
        // The box is found by its object name, so renaming it in the page breaks the fixture here.
        // A failed assertion in SetUp makes gtest skip the test body, which would otherwise use a
        // null box.
        m_box = m_page->findChild<QPlainTextEdit*>(QStringLiteral("m_my_chat_conversationEdit"));
        ASSERT_NE(m_box, nullptr);
        // The right column and the font strip come on the next turns.
        ASSERT_TRUE(TvTestTime::WaitFor([this] { return m_page->PartBuilder()->IsDone(); }));
    }
    void TearDown() override
    {
        // The page goes before the settings are put back, so the resets below do not reach a page
        // that is being torn down. From here on m_box dangles. The settings belong to a singleton
        // and would otherwise carry over into the next test.
        m_page.reset();
        Personal()->SetUserOtherSetting(CommInfo());
        Personal()->MobileHidden(QStringLiteral("0"));
    }
    static DbUiPersonalConfigService* Personal() { return DbUiService::GetInstance()->PersonalConfigService(); }
    // Reads the stored settings, changes one key and writes the whole set back, so keys set
    // earlier survive. When nothing is stored yet the pointer is null and the change starts from
    // an empty set.
    static void SetOther(const QString& key, const QString& value)
    {
        const CommInfo* current = Personal()->GetUserOtherSetting();
        CommInfo setting = current ? *current : CommInfo();
        setting.SetValueByKey(key, value);
        Personal()->SetUserOtherSetting(setting);
    }
    static void Tab(E_TABTYPE tab) { emit Bus()->S_CurrentTabPageChanged(tab, tab); }

    // Builds an item whose ids derive from one string: "vb" gives chat id "c-vb" and name
    // "vb-name". The vector holds unique_ptrs, so a returned pointer stays valid when a later call
    // makes the vector grow.
    MChatItemData* Item(const QString& userId, ECHATITEMSTATE state = E_CHATITEM_CHAT)
    {
        auto item = std::make_unique<MChatItemData>();
        item->SetBaseInfo(userId, userId, QStringLiteral("c-") + userId, userId + QStringLiteral("-name"), 2, state);
        m_items.push_back(std::move(item));
        return m_items.back().get();
    }
    // The phrase id is taken from the count before the push, so the first phrase is "p0" and the
    // next "p1". The fixture keeps each phrase alive until the test ends.
    MCommonWordData* Phrase(const QString& content)
    {
        auto phrase = std::make_unique<MCommonWordData>();
        phrase->SetWordInfo(QStringLiteral("p%1").arg(m_phrases.size()), QStringLiteral("-1"), content, content,
                            QString(), false);
        m_phrases.push_back(std::move(phrase));
        return m_phrases.back().get();
    }
    // The preview is a QLineEdit although its object name ends in "Label"; asking findChild for a
    // QLabel would give null.
    QString Preview() const
    {
        return m_page->findChild<QLineEdit*>(QStringLiteral("m_my_chat_composingLabel"))->text();
    }
    // Sends a key release without a press. The text edit inserts characters on the press, so
    // whatever appears in the box after this comes from the page's handling of the release.
    void Release(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat = false)
    {
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, QString(), autoRepeat);
        QCoreApplication::sendEvent(m_box, &release);
    }

    // Declared first, so it is in place before the page is built in SetUp and is destroyed after
    // all the other members.
    TestSupport::ScopedHome m_home;
    std::unique_ptr<UIWSMyChatWidget> m_page;
    QPlainTextEdit* m_box = nullptr;
    std::vector<std::unique_ptr<MChatItemData>> m_items;
    std::vector<std::unique_ptr<MCommonWordData>> m_phrases;
};

TEST_F(WsChatPage, ActsOnlyWhileAChatListIsTheCurrentTab)
{
    const struct
    {
        E_TABTYPE tab;
        bool acts;
    } tabs[] = {{E_TAB_NONE, false},          {E_TAB_CHATLIST, true},       {E_TAB_RECENTCHAT, true},
                {E_TAB_MONITORCHAT, false},   {E_TAB_MONITORVISITOR, false}, {E_TAB_MONITORCUSTOMER, false}};
    // The idle tab comes first, then the two lists, then the monitor tabs, so the page has to
    // start acting and also to stop again after it has acted.
    for (const auto& t : tabs) {
        Tab(t.tab);
        // The draft is written again before each signal, so a result belongs to that signal alone
        // and not to the one before it.
        m_box->setPlainText(QStringLiteral("draft"));
        emit Bus()->S_OnCommonWordTreeItemClick(Phrase(QStringLiteral("您好")));
        EXPECT_EQ(m_box->toPlainText(), t.acts ? QStringLiteral("您好") : QStringLiteral("draft")) << t.tab;
        m_box->setPlainText(QStringLiteral("draft"));
        emit Bus()->S_OnCommonWordListItemDoubleClick(Phrase(QStringLiteral("再见")));
        EXPECT_EQ(m_box->toPlainText(), t.acts ? QStringLiteral("再见") : QStringLiteral("draft")) << t.tab;
        // With an empty box the expected text is the same whether the face is inserted at the
        // cursor or replaces what is there.
        m_box->clear();
        emit Bus()->S_OnSelectFace(QStringLiteral("[微笑]"));
        EXPECT_EQ(m_box->toPlainText(), t.acts ? QStringLiteral("[微笑]") : QString()) << t.tab;
    }
    // The window announces tab 1 twice while it is built: the page acts.
    Tab(E_TAB_CHATLIST);
    Tab(E_TAB_CHATLIST);
    m_box->setPlainText(QStringLiteral("draft"));
    // An empty phrase must not wipe the draft. The non-empty phrase sent next does replace it,
    // which shows that the page was acting and that the draft was kept because the phrase was
    // empty.
    emit Bus()->S_OnCommonWordTreeItemClick(Phrase(QString()));
    EXPECT_EQ(m_box->toPlainText(), QStringLiteral("draft"));
    emit Bus()->S_OnCommonWordTreeItemClick(Phrase(QStringLiteral("好的")));
    EXPECT_EQ(m_box->toPlainText(), QStringLiteral("好的"));
}

TEST_F(WsChatPage, RightColumnFollowsItsButtons)
{
    auto* column = m_page->findChild<QStackedWidget*>(QStringLiteral("m_my_chat_chatBaseStackedWidget"));
    auto* cardTrack = m_page->findChild<QStackedWidget*>(QStringLiteral("m_my_chat_baseInfoStackedWidget"));
    auto* phrases = m_page->findChild<QStackedWidget*>(QStringLiteral("m_my_chat_commonWordStackedWidget"));
    // Pins the starting pages. The phrase stack starts on page 1 and the card stack on page 0, so
    // the later checks see real changes.
    EXPECT_EQ(phrases->currentIndex(), 1);
    EXPECT_EQ(cardTrack->currentIndex(), 0);
    // The same signal is sent before and after a tab is announced: without a tab the column stays
    // on page 0, with one it moves to page 1.
    emit Bus()->S_OnHistoryBtnClicked(nullptr, true);
    EXPECT_EQ(column->currentIndex(), 0); // no tab yet
    Tab(E_TAB_RECENTCHAT);
    emit Bus()->S_OnHistoryBtnClicked(nullptr, true);
    EXPECT_EQ(column->currentIndex(), 1);
    emit Bus()->S_OnHistoryBtnClicked(nullptr, false);
    EXPECT_EQ(column->currentIndex(), 0);
    QTest::mouseClick(m_page->findChild<QWidget*>(QStringLiteral("m_my_chat_visitorTrackBtn")), Qt::LeftButton);
    EXPECT_EQ(cardTrack->currentIndex(), 1);
    // Two spaces already count as search text: the phrase stack leaves page 1 for page 0. Clearing
    // the field brings page 1 back.
    m_page->findChild<QLineEdit*>(QStringLiteral("m_my_chat_searchLineEdit"))->setText(QStringLiteral("  "));
    EXPECT_EQ(phrases->currentIndex(), 0);
    m_page->findChild<QLineEdit*>(QStringLiteral("m_my_chat_searchLineEdit"))->clear();
    EXPECT_EQ(phrases->currentIndex(), 1);

    // Each press of the edit button opens one more phrase window.
    auto* edit = m_page->findChild<QWidget*>(QStringLiteral("m_my_chat_modifyCommonWordBtn"));
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::mouseClick(edit, Qt::LeftButton);
    QList<UISettingCommonWordWnd*> windows;
    // The phrase windows are top-level widgets, so they are looked for in the whole application
    // and not among the page's children.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* wnd = qobject_cast<UISettingCommonWordWnd*>(widget))
            windows << wnd;
    }
    EXPECT_EQ(windows.size(), 2);
    // The windows are deleted here because a leftover one would still be among the top-level
    // widgets when a later test looks through them.
    qDeleteAll(windows);
}

TEST_F(WsChatPage, SendKeysFollowTheStoredSendType)
{
    Tab(E_TAB_CHATLIST);
    // "ctrl_enter": Return alone starts a new line in the box.
    SetOther(QStringLiteral("sendtype"), QStringLiteral("ctrl_enter"));
    // The setting was changed after the page had been built, so the page has to follow the stored
    // value and not one read at construction.
    QTest::keyClicks(m_box, QStringLiteral("ab"));
    QTest::keyClick(m_box, Qt::Key_Return);
    EXPECT_EQ(m_box->toPlainText(), QStringLiteral("ab\n"));

    // "enter": Return is swallowed; with no chat to take it the text stays.
    SetOther(QStringLiteral("sendtype"), QStringLiteral("enter"));
    // A Return that got through would leave a line break in the box, and a send that went ahead
    // would empty it. The unchanged text rules out both.
    m_box->setPlainText(QStringLiteral("unsendable"));
    QTest::keyClick(m_box, Qt::Key_Return);
    EXPECT_EQ(m_box->toPlainText(), QStringLiteral("unsendable"));
}

TEST_F(WsChatPage, SendMenuAndModeButtonsStoreTheAgentsChoice)
{
    // findChildren searches the whole tree below the page, so the send entries are picked out by
    // the key stored in their data.
    const auto actions = m_page->findChildren<QAction*>();
    QAction* ctrlEnter = nullptr;
    for (QAction* action : actions) {
        if (action->data().toString() == QLatin1String("ctrl_enter"))
            ctrlEnter = action;
    }
    // The first half guards the second against a null action. The entry must be a direct child of
    // the page, which the recursive search alone does not show.
    ASSERT_TRUE(ctrlEnter && ctrlEnter->parent() == m_page.get());
    ASSERT_NE(ctrlEnter, nullptr);
    EXPECT_TRUE(ctrlEnter->icon().isNull());
    // Triggering replaces the entries. Old ones waiting for deferred deletion are still children
    // of the page and would add to the count of two, so the flush below has to come before the
    // second search. Naming the DeferredDelete type runs those deletions without an event loop.
    ctrlEnter->trigger();
    EXPECT_EQ(UIWSMyChatWidget::GetSendType(), QStringLiteral("ctrl_enter"));
    // The menu is built again with the new choice marked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    int entries = 0;
    for (QAction* action : m_page->findChildren<QAction*>()) {
        const QString key = action->data().toString();
        if (key != QLatin1String("enter") && key != QLatin1String("ctrl_enter"))
            continue;
        ++entries;
        // Both sides are booleans: for "enter" the right side is true and the icon must be null,
        // for "ctrl_enter" it is false and there must be an icon.
        EXPECT_EQ(action->icon().isNull(), key != QLatin1String("ctrl_enter")) << key.toStdString();
    }
    EXPECT_EQ(entries, 2);

    // "0" is stored first and "1" second, so the second check cannot pass on a value left over
    // from the first click.
    QTest::mouseClick(m_page->findChild<QWidget*>(QStringLiteral("m_my_chat_txtBtn")), Qt::LeftButton);
    EXPECT_EQ(Personal()->GetUserOtherSetting()->GetValueByKey(QStringLiteral("isBubble")), QStringLiteral("0"));
    QTest::mouseClick(m_page->findChild<QWidget*>(QStringLiteral("m_my_chat_bubblebtn")), Qt::LeftButton);
    EXPECT_EQ(Personal()->GetUserOtherSetting()->GetValueByKey(QStringLiteral("isBubble")), QStringLiteral("1"));
}

TEST_F(WsChatPage, HotKeysUseTheSharedTextAndPlainKeysLookNothingUp)
{
    // Qt::Key_F1 is 0x01000030, and its low sixteen bits equal Key_0. Both keys share the text
    // "Ctrl + 0", which is why one stored phrase answers to either of them below.
    EXPECT_EQ(HotKeyText::FromKey(Qt::Key_F1, Qt::ControlModifier), QStringLiteral("Ctrl + 0"));
    EXPECT_EQ(HotKeyText::FromKey(Qt::Key_A, Qt::ControlModifier | Qt::AltModifier), QStringLiteral("Ctrl + Alt + A"));
    EXPECT_TRUE(HotKeyText::FromKey(Qt::Key_A, Qt::NoModifier).isEmpty());

    // AddHotKey is given the root of a phrase tree; the hot key that the releases below have to
    // find sits on its child.
    UICommonWordInfo root;
    auto* word = new UICommonWordInfo;
    word->HotKey(QStringLiteral("Ctrl + 0"));
    word->Content(QStringLiteral("欢迎光临"));
    root.AddChild(word);
    DbUiService::GetInstance()->CommonWordService()->AddHotKey(&root);

    Tab(E_TAB_CHATLIST);
    m_box->setPlainText(QStringLiteral("typed"));
    // A key without a modifier has an empty hot-key text, as checked above, so the release must
    // leave the typed text alone.
    Release(Qt::Key_A, Qt::NoModifier);
    EXPECT_EQ(m_box->toPlainText(), QStringLiteral("typed"));
    Release(Qt::Key_F1, Qt::ControlModifier);
    EXPECT_EQ(m_box->toPlainText(), QStringLiteral("欢迎光临"));
    // Emptied first, since the phrase from the previous release would otherwise satisfy the next
    // check by itself.
    m_box->clear();
    Release(Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(m_box->toPlainText(), QStringLiteral("欢迎光临"));
}

TEST_F(WsChatPage, EachChatKeepsItsDraftWhicheverWayTheSelectionChanges)
{
    Tab(E_TAB_CHATLIST);
    MChatItemData* a = Item(QStringLiteral("va"));
    MChatItemData* b = Item(QStringLiteral("vb"));
    emit Bus()->S_OnChatItemSelectChanged(nullptr, a);
    m_box->setPlainText(QStringLiteral("answer for a"));
    // The first argument is the chat being left, the second the one being entered. The text is
    // filed under a, and b has no draft yet, so the box comes up empty.
    emit Bus()->S_OnChatItemSelectChanged(a, b);
    EXPECT_TRUE(m_box->toPlainText().isEmpty());
    m_box->setPlainText(QStringLiteral("answer for b"));
    emit Bus()->S_OnChatItemSelectChanged(b, a);
    EXPECT_EQ(m_box->toPlainText(), QStringLiteral("answer for a"));
    // Selecting the shown chat again must neither clear the box nor bring back an older text.
    emit Bus()->S_OnChatItemSelectChanged(a, a);
    EXPECT_EQ(m_box->toPlainText(), QStringLiteral("answer for a"));

    // Deselecting keeps the draft for the next selection of that chat.
    emit Bus()->S_OnChatItemSelectChanged(a, nullptr);
    EXPECT_TRUE(m_box->toPlainText().isEmpty());
    emit Bus()->S_OnChatItemSelectChanged(nullptr, a);
    EXPECT_EQ(m_box->toPlainText(), QStringLiteral("answer for a"));

    // The list selecting by itself moves the box with the transcript, and
    // each draft stays with its chat on the next click.
    m_box->setPlainText(QStringLiteral("answer for a, longer"));
    // This signal carries only the new item, so the page has to know by itself that a was on show
    // and file the longer text under it.
    emit Bus()->S_OnSelectedChatItemData(b);
    EXPECT_EQ(m_box->toPlainText(), QStringLiteral("answer for b"));
    EXPECT_EQ(m_page->findChild<QLabel*>(QStringLiteral("m_my_chat_visitorNameLabel"))->text(), QStringLiteral("vb-name"));
    m_box->setPlainText(QStringLiteral("answer for b, longer"));
    // If the page had missed the change to b, the text would be filed under the wrong chat and the
    // two longer answers would come back swapped or lost.
    emit Bus()->S_OnChatItemSelectChanged(b, a);
    EXPECT_EQ(m_box->toPlainText(), QStringLiteral("answer for a, longer"));
    emit Bus()->S_OnChatItemSelectChanged(a, b);
    EXPECT_EQ(m_box->toPlainText(), QStringLiteral("answer for b, longer"));
}

// A card name arriving for the chat on show renames it as the lists do: a
// mobile number in it is masked while the company hides them.
TEST_F(WsChatPage, ACardNameArrivingForTheShownChatHidesItsMobileNumber)
{
    // The chat list is a singleton that outlives the test, so its user id is remembered here and
    // put back at the end.
    UIWSChatTreeModel* list = UIWSChatTreeModel::GetInstance();
    const QString listUser = list->GetUserId();
    list->SetUserId(ChatModels::kAgent);
    ChatModels::LogInAgent();
    ChatModels::ChatSeed seed;
    seed.chatId = QStringLiteral("c-card");
    seed.vid = QStringLiteral("v-card");
    seed.visitorMsgCount = QStringLiteral("1");
    // The chat is stored and also built from the same seed, so the stored record and the object
    // added to the list agree.
    ChatModels::StoreChat(seed);
    QScopedPointer<UIChatInfo> chat(ChatModels::MakeChat(seed));
    list->R_AddChat(*chat);
    // The item belongs to the list, not to the fixture, and must not be used once the list has
    // removed it.
    MChatItemData* item = list->GetChatItemByUserId(seed.vid);
    ASSERT_NE(item, nullptr);
    Tab(E_TAB_CHATLIST);
    emit Bus()->S_OnSelectedChatItemData(item);
    const auto* label = m_page->findChild<QLabel*>(QStringLiteral("m_my_chat_visitorNameLabel"));
    const struct
    {
        const char* hidden;
        const char* visits;
        const char* shown;
    } cases[] = {{"1", "0", "王139****5678"}, {"1", "2", "[熟]王139****5678"}, {"0", "0", "王13912345678"}};
    // Masking keeps the first three and last four digits: 13912345678 becomes 139****5678. A visit
    // count of 2 puts "[熟]" in front, a count of 0 does not, and a hidden flag of "0" shows the
    // number whole.
    for (const auto& c : cases) {
        Personal()->MobileHiddenTime(QStringLiteral("0"));
        Personal()->MobileHidden(QString::fromLatin1(c.hidden));
        // The count is set before the card arrives, because the label text is expected to reflect
        // it as soon as the signal returns.
        item->SetValueByKey(QStringLiteral("visitorCount"), QString::fromLatin1(c.visits));
        UICardInfo card;
        card.Name(QStringLiteral("王13912345678"));
        // The card is addressed by the item's static id. It is a local of this round, so its
        // pointer must not be kept after the emit.
        emit Bus()->S_GetVisitorInfoResult(item->GetStaticId(), &card);
        EXPECT_EQ(label->text(), QString::fromUtf8(c.shown)) << c.hidden << c.visits;
    }
    list->R_OnRemoveChatItemData(item);
    EXPECT_EQ(list->GetChatItemByUserId(seed.vid), nullptr);
    list->SetUserId(listUser);
    ChatModels::ForgetChats({seed.chatId});
}

TEST_F(WsChatPage, TypingPreview)
{
    // Forty characters pass unchanged. Forty-one get the dots but lose nothing, because the cut
    // itself comes only at fifty.
    const QString forty(40, QLatin1Char('x'));
    const QString fortyOne(41, QLatin1Char('x'));
    EXPECT_EQ(UIWSMyChatWidget::BuildComposingText(forty), QStringLiteral("正在输入：") + forty);
    EXPECT_EQ(UIWSMyChatWidget::BuildComposingText(fortyOne), QStringLiteral("正在输入：") + fortyOne + "...");
    EXPECT_EQ(UIWSMyChatWidget::BuildComposingText(QString()), QStringLiteral("正在输入："));
    // Seventeen characters come before the forty y's, 57 in all. The number is repeated in masked
    // form in front, and the masked text is cut to 50, which leaves 33 y's before the dots. The
    // short text further down is masked in place, with no bracketed copy.
    const QString longWithNumber = QStringLiteral("我的电话是13800001234，") + QString(40, QLatin1Char('y'));
    Personal()->MobileHiddenTime(QStringLiteral("0"));
    Personal()->MobileHidden(QStringLiteral("1"));
    EXPECT_EQ(UIWSMyChatWidget::BuildComposingText(longWithNumber),
              QStringLiteral("正在输入：[138****1234]") + QString(QStringLiteral("我的电话是138****1234，") + QString(40, 'y')).left(50)
                  + "...");
    EXPECT_EQ(UIWSMyChatWidget::BuildComposingText(QStringLiteral("电话13800001234")),
              QStringLiteral("正在输入：电话138****1234"));

    // A notice for a chat not shown is kept until that chat is selected.
    Tab(E_TAB_CHATLIST);
    MChatItemData* a = Item(QStringLiteral("va"));
    MChatItemData* b = Item(QStringLiteral("vb"));
    emit Bus()->S_OnChatItemSelectChanged(nullptr, a);
    // The sender id matches b while a is on show. The preview must stay empty now and appear when
    // b is selected, without a second notice.
    Im_Message notice;
    notice.SetValueByKey(QStringLiteral("type"), QStringLiteral("composing"));
    notice.SetValueByKey(QStringLiteral("fromUserId"), QStringLiteral("vb"));
    notice.SetValueByKey(QStringLiteral("text"), QStringLiteral("在吗"));
    emit Bus()->S_ReceiveMessage(notice);
    EXPECT_TRUE(Preview().isEmpty());
    emit Bus()->S_OnChatItemSelectChanged(a, b);
    EXPECT_EQ(Preview(), QStringLiteral("正在输入：在吗"));
}

} // namespace

namespace {

// Draws the page with a chat selected and two open-chat rows beside it, for a
// look at the layout on a real X display: TV_WSCHAT_SHOT names the picture.
// Run by hand (--gtest_also_run_disabled_tests), never by ctest.
TEST(WsChatPageShot, DISABLED_PageWithAChat)
{
    const QString shot = qEnvironmentVariable("TV_WSCHAT_SHOT");
    // GTEST_SKIP returns from the test, so no window is built when there is nowhere to save the
    // picture.
    if (shot.isEmpty())
        GTEST_SKIP() << "set TV_WSCHAT_SHOT to a picture file to draw the page";
    TestSupport::ScopedHome home;
    QWidget frame;
    auto* layout = new QHBoxLayout(&frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* rows = new QWidget(&frame);
    rows->setStyleSheet(QStringLiteral("background-color: #ffffff;"));
    auto* rowLayout = new QVBoxLayout(rows);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    MChatItemData running;
    running.SetBaseInfo("v1", "s1", "c1", QStringLiteral("北京访客"), 2, E_CHATITEM_CHAT);
    // The values are set before the item is given to a row. A count of 2 makes this a returning
    // visitor, 600000 ms puts the start ten minutes back, and 3 * 86400000 ms puts the ended chat
    // three days back.
    running.SetValueByKey("visitorCount", "2");
    running.SetValueByKey("Device", "phone");
    running.SetValueByKey("CreateTime", QString::number(QDateTime::currentMSecsSinceEpoch() - 600000));
    MChatItemData ended;
    ended.SetBaseInfo("v2", "s2", "c2", QStringLiteral("上海访客"), 2, E_CHATITEM_CLOSED);
    ended.SetValueByKey("Device", "wx");
    ended.SetValueByKey("CreateTime", QString::number(QDateTime::currentMSecsSinceEpoch() - 3 * 86400000LL));
    // The rows are made without a parent. Adding them to the layout makes them children of the
    // rows widget, so the frame deletes them.
    auto* first = new UIWSChatTreeItemData;
    first->SetChatItemData(&running);
    first->AddUnreadMessage(QStringLiteral("你好，请问支持七天无理由退货吗？"));
    first->SetNoReplyState(true);
    first->SetCloseButtonVisible(false); // the list shows it only under the pointer
    auto* second = new UIWSChatTreeItemData;
    second->SetChatItemData(&ended);
    second->SetLastMessage(QStringLiteral("谢谢"));
    auto* recent = new UIWSRecentChatTreeItemData;
    recent->SetChatItemData(&running);
    rowLayout->addWidget(first);
    rowLayout->addWidget(second);
    rowLayout->addWidget(recent);
    rowLayout->addStretch();
    layout->addWidget(rows);
    auto* page = new UIWSMyChatWidget(&frame);
    // The stretch of 1 gives the page the width that the rows do not need.
    layout->addWidget(page, 1);
    frame.resize(1100, 640);
    frame.show();
    // The tab has to be announced before the notice and the selection, since the page acts on
    // phrases and faces only while a chat list is current.
    emit Bus()->S_CurrentTabPageChanged(E_TAB_CHATLIST, E_TAB_CHATLIST);
    emit Bus()->S_OnChatItemSelectChanged(nullptr, &running);
    page->findChild<QPlainTextEdit*>("m_my_chat_conversationEdit")->setPlainText(QStringLiteral("您好，支持的。"));
    Im_Message notice;
    notice.SetValueByKey("type", "composing");
    notice.SetValueByKey("fromUserId", "v1");
    notice.SetValueByKey("text", QStringLiteral("那运费谁出呢"));
    emit Bus()->S_ReceiveMessage(notice);
    // The picture is taken only after the window is exposed, the page's deferred parts are built
    // and the pending events have run; an earlier grab could miss parts or show an unfinished
    // layout.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame, TvTestTime::Scaled(5000)));
    ASSERT_TRUE(TvTestTime::WaitFor([page] { return page->PartBuilder()->IsDone(); }));
    QCoreApplication::processEvents();
    ASSERT_TRUE(frame.grab().save(shot));
    // The item is a local declared after the frame and so is destroyed before it. Deselecting
    // takes the chat off the page while the item still exists.
    emit Bus()->S_OnChatItemSelectChanged(&running, nullptr);
}

} // namespace
