/*
 * Drives the shared UI controller through its public calls and checks layered settings, font
 * saving, chat record lookups, notice boxes and sounds. The controller and the database service
 * are reached through singletons, so state can carry over from one test to the next; the fixtures
 * reset the parts they touch in SetUp and TearDown. Notices and sounds go through replaceable
 * hooks: a recording presenter or a factory for fake players is installed before a test and
 * removed after it, because both refer to fixture members. The tests then compare what the fakes
 * logged or what the personal config service returns.
 */
#include "ClientSingletons.h"
#include "AutoReplaySetting.h"
#include "CommInfo.h"
#include "DbUiConversationService.h"
#include "DbUiHistoryService.h"
#include "DbUiPersonalConfigService.h"
#include "DbUiService.h"
#include "DbUiSystemConfigService.h"
#include "GlobalConfig.h"
#include "IUIController.h"
#include "IUINoticePresenter.h"
#include "IUISoundPlayer.h"
#include "MFontData.h"
#include "TestSupport.h"
#include "UIChatInfo.h"
#include "UIHistoryInfo.h"

#include <QCoreApplication>
#include <QEvent>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QStringList>

#include <memory>

namespace {

IUIController* Controller()
{
    return UISingleton<IUIController>::GetInstance();
}

// Sets the agent's and the system's values for one test and puts the
// system settings back afterwards.
class ViewModelsControllerSettings : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // An earlier test may have left the agent's own values.
        Personal()->SetUserOtherSetting(CommInfo());
        // The pointer can be null, and then m_savedSystem stays an empty CommInfo. That copy is
        // both the base for SetSystem and what TearDown writes back.
        if (const CommInfo* system = DbUiService::GetInstance()->SystemConfigService()->SystemConfig())
            m_savedSystem = *system;
    }
    void TearDown() override
    {
        DbUiService::GetInstance()->SystemConfigService()->SystemConfig(m_savedSystem);
        Personal()->SetUserOtherSetting(CommInfo());
    }

    // Builds a fresh CommInfo from just the given pairs. The tests rely on it replacing earlier
    // values, so SetAgent({}) stands for an agent who has set nothing. Values are read as UTF-8
    // because some cases hold Chinese text.
    static void SetAgent(std::initializer_list<std::pair<const char*, const char*>> values)
    {
        CommInfo setting;
        for (const auto& [key, value] : values)
            setting.SetValueByKey(QLatin1String(key), QString::fromUtf8(value));
        Personal()->SetUserOtherSetting(setting);
    }
    // Starts from the saved copy and not from the current settings, so a second call in one test
    // drops the key set by the first. Values are read as Latin-1, unlike those in SetAgent.
    void SetSystem(const char* key, const char* value)
    {
        CommInfo system = m_savedSystem;
        system.SetValueByKey(QLatin1String(key), QLatin1String(value));
        DbUiService::GetInstance()->SystemConfigService()->SystemConfig(system);
    }

    // A fixture member, so it is in place before SetUp runs and goes away only after TearDown has
    // written the settings back.
    TestSupport::ScopedHome m_home;
    CommInfo m_savedSystem;
};

TEST_F(ViewModelsControllerSettings, ConfigValueFallsBackFromAgentToSystemToDefault)
{
    // The layers are peeled off from the top: with both set the agent's value wins, with the
    // agent's emptied the system's does, and a key found in neither gives the caller's default.
    SetSystem("vm-key", "system");
    SetAgent({{"vm-key", "agent"}});
    EXPECT_EQ(Controller()->GetConfigValue(QStringLiteral("vm-key"), QStringLiteral("default")),
              QStringLiteral("agent"));
    SetAgent({{"vm-key", ""}}); // set but empty counts as unset
    EXPECT_EQ(Controller()->GetConfigValue(QStringLiteral("vm-key"), QStringLiteral("default")),
              QStringLiteral("system"));
    EXPECT_EQ(Controller()->GetConfigValue(QStringLiteral("vm-unknown"), QStringLiteral("default")),
              QStringLiteral("default"));
}

TEST_F(ViewModelsControllerSettings, AutoReplyTableFallsBackToTheServer)
{
    // Without a server record (it cannot be taken back, so it is set only here).
    if (!Personal()->GetAutoReplaySetting()) {
        // Runs only while no record is held, so repeating this test in one process skips the step
        // instead of failing it.
        EXPECT_EQ(Controller()->GetAutoReplyConfigValue(QStringLiteral("replyTimerOfVisitor"), QStringLiteral("60")),
                  QStringLiteral("60"));
    }

    // ReplyMsgOfCustomer stays unset, which gives the "##" row below an empty server value to end
    // on.
    AutoReplaySetting server;
    server.ReplyTimerOfVisitor(QStringLiteral("2"));
    server.ReplyTimerOfCustomer(QStringLiteral("soon"));
    server.AutoReplyAtConnected(QStringLiteral("1"));
    server.ReplyMsgAtConnected(QStringLiteral("您好"));
    server.ReplyMsgOfVisitor(QStringLiteral("还在吗？"));
    Personal()->SetAutoReplaySetting(server);

    // Timers and texts end differently. A timer the server does not hold as a number gives the
    // caller's default ("soon" gives "45"), while a text the server holds empty gives the empty
    // string and not the default "默认".
    const struct
    {
        const char* agentValue; // nullptr: the agent has not set it
        const char* key;
        const char* defaultValue;
        const char* expected;
    } cases[] = {
        {nullptr, "replyTimerOfVisitor", "60", "120"}, // minutes to seconds
        {nullptr, "REPLYTIMEROFVISITOR", "60", "120"}, // keys in any case
        {"30", "replyTimerOfVisitor", "60", "30"},     // the agent's seconds as stored
        {nullptr, "replyTimerOfCustomer", "45", "45"}, // no number: the default
        {"0", "replyTimerOfCustomer", "45", "45"},     // never a timer that fires at once
        {"abc", "replyTimerOfVisitor", "60", "120"},   // an unusable own timer: the server's
        {nullptr, "autoReplyAtConnected", "0", "1"},
        {nullptr, "replyMsgAtConnected", "", "您好"},
        {nullptr, "replyMsgOfVisitor", "", "还在吗？"},
        {"##", "replyMsgOfCustomer", "默认", ""},      // "##" is not set; the server's is empty
        {"自己的", "replyMsgOfCustomer", "默认", "自己的"},
        {nullptr, "someOtherKey", "d", "d"},           // outside the table
    };
    for (const auto& c : cases) {
        // The agent's setting is rewritten for each row, also for rows without a value, or a value
        // from an earlier row could still be found.
        if (c.agentValue)
            SetAgent({{c.key, c.agentValue}});
        else
            SetAgent({});
        EXPECT_EQ(Controller()->GetAutoReplyConfigValue(QLatin1String(c.key), QString::fromUtf8(c.defaultValue)),
                  QString::fromUtf8(c.expected))
            << c.key << " agent=" << (c.agentValue ? c.agentValue : "(unset)");
    }
}

TEST_F(ViewModelsControllerSettings, BubbleModeKeepsTheOtherSettings)
{
    // The second key is there to show a loss: SetBubbleMode has to add isBubble to the agent's
    // existing setting, not store a new one with that key alone. The mode is kept as the text "1"
    // or "0".
    SetAgent({{"vm-other", "kept"}});
    Controller()->SetBubbleMode(true);
    EXPECT_EQ(Personal()->GetOtherConfigByKey(QStringLiteral("isBubble"), QString()), QStringLiteral("1"));
    EXPECT_EQ(Personal()->GetOtherConfigByKey(QStringLiteral("vm-other"), QString()), QStringLiteral("kept"));
    Controller()->SetBubbleMode(false);
    EXPECT_EQ(Personal()->GetOtherConfigByKey(QStringLiteral("isBubble"), QString()), QStringLiteral("0"));
}

TEST_F(ViewModelsControllerSettings, EditedFontIsSavedForItsSide)
{
    MFontData visitorFont;
    // Font type 2 is saved as the visitor's colour, as #rrggbb text: 0x12, 0x34 and 0x56 give
    // "#123456".
    visitorFont.SetFontType(2);
    visitorFont.SetColor(QColor(0x12, 0x34, 0x56));
    // Called by name through the meta-object, so a renamed R_OnFontChanged or a changed argument
    // type still compiles but makes invokeMethod return false. When the controller lives in the
    // calling thread the call runs directly, so the colour can be read on the next line and the
    // local font is still alive.
    ASSERT_TRUE(QMetaObject::invokeMethod(Controller(), "R_OnFontChanged", Q_ARG(MFontData*, &visitorFont)));
    EXPECT_EQ(Personal()->GetVisitorColor(), QStringLiteral("#123456"));

    // Type 3 belongs to neither side, so white must reach neither the visitor's nor the agent's
    // colour. The null font after it must be accepted without changing anything either.
    MFontData otherFont;
    otherFont.SetFontType(3);
    otherFont.SetColor(QColor(Qt::white));
    ASSERT_TRUE(QMetaObject::invokeMethod(Controller(), "R_OnFontChanged", Q_ARG(MFontData*, &otherFont)));
    ASSERT_TRUE(QMetaObject::invokeMethod(Controller(), "R_OnFontChanged", Q_ARG(MFontData*, nullptr)));
    EXPECT_EQ(Personal()->GetVisitorColor(), QStringLiteral("#123456"));
    EXPECT_NE(Personal()->GetUserColor(), QStringLiteral("#ffffff"));
}

TEST(ViewModelsController, ChatRecordFromHistoryOrVisitorMessages)
{
    UIHistoryInfo message;
    message.ChatId(QStringLiteral("vm-rec-1"));
    message.From(QStringLiteral("vm-rec-v"));
    // The id vm-rec-1 is put into the history alone, so this lookup passes without help from the
    // chat cache.
    DbUiService::GetInstance()->HistoryService()->AddHistoryMessage(message);
    EXPECT_TRUE(Controller()->HasChatRecord(QStringLiteral("vm-rec-1"), QStringLiteral("vm-rec-v")));

    // The all-chats cache keeps copies of what it is given.
    UIChatInfo chat;
    chat.ChatId(QStringLiteral("vm-rec-2"));
    chat.VisitorMsgCount(QStringLiteral("2"));
    UIChatInfo silent;
    silent.ChatId(QStringLiteral("vm-rec-3"));
    silent.VisitorMsgCount(QStringLiteral("0"));
    // For the next lookups no history is added, so the cached visitor message count decides: "2"
    // counts as a record, "0" does not, and an id that is neither stored nor cached gives false as
    // well.
    QList<UIChatInfo*> cached{&chat, &silent};
    DbUiService::GetInstance()->ConversationService()->TempCacheChatList(cached);
    EXPECT_TRUE(Controller()->HasChatRecord(QStringLiteral("vm-rec-2"), QStringLiteral("someone")));
    EXPECT_FALSE(Controller()->HasChatRecord(QStringLiteral("vm-rec-3"), QStringLiteral("someone")));
    EXPECT_FALSE(Controller()->HasChatRecord(QStringLiteral("vm-rec-none"), QStringLiteral("someone")));
}

// ---- notices ----

class NoticeBox : public QObject
{
    Q_OBJECT
public:
    explicit NoticeBox(QString category)
        : m_category(std::move(category))
    {
    }
    // Tells the controller that the category is free again. The object itself stays alive in the
    // presenter's list.
    void Close() { emit S_GotoUrlBegin(m_category); }

signals:
    // The presenter hands the box out as a plain QObject, so the controller can reach this signal
    // only by its name at run time. A changed name or argument type would still compile.
    void S_GotoUrlBegin(QString category);

private:
    QString m_category;
};

// Takes the place of the notice windows and writes down what it is asked to show. Toasts and tips
// are logged as title|text, the form the expected strings use. Boxes are real QObjects, because
// the caller gets a pointer back whose signal and deletion it has to notice.
class RecordingPresenter : public IUINoticePresenter
{
public:
    void ShowNotifyToast(const QString& title, const QString& text, const QString&, const QString& url) override
    {
        // Both lists grow in the same call, so one index gives a toast and its link.
        toasts << title + QLatin1Char('|') + text;
        urls << url;
    }
    void ShowMessageTip(const QString& title, const QString& text) override { tips << title + QLatin1Char('|') + text; }
    // The returned pointer is borrowed: the box lives until the vector is cleared or the presenter
    // is destroyed. The unnamed strings are ignored.
    QObject* ShowNotifyMessageBox(const QString& title, const QString&, const QString&, const QString&,
                                  const QString& category, bool closeable) override
    {
        shown << title;
        closeables << closeable;
        boxes.emplace_back(std::make_unique<NoticeBox>(category));
        return boxes.back().get();
    }

    QStringList toasts;
    QStringList tips;
    QStringList urls;
    QStringList shown;
    QList<bool> closeables;
    // When the vector grows it moves the unique_ptrs and not the boxes, so pointers already handed
    // out stay valid.
    std::vector<std::unique_ptr<NoticeBox>> boxes;
};

class ViewModelsControllerNotices : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DbUiService::Release(); // no agent or company left by an earlier test in the links
        Controller()->SetNoticePresenter(&m_presenter);
    }
    void TearDown() override
    {
        // The controller outlives the fixture, so the boxes still held report themselves closed to
        // free their categories before the presenter is removed. Without the reset the controller
        // would keep a pointer to m_presenter, which is destroyed with the fixture. A box closed
        // during the test simply reports once more.
        for (auto& box : m_presenter.boxes)
            box->Close();
        Controller()->SetNoticePresenter(nullptr);
    }

    // Builds the second argument of ShowPopMessage. All values are text, so closeable is "1" or
    // "0" here and reaches the presenter as true or false.
    static CommInfo Ex(const char* title, const char* category, const char* closeable = "1")
    {
        CommInfo ex;
        ex.SetValueByKey(QStringLiteral("title"), QLatin1String(title));
        ex.SetValueByKey(QStringLiteral("category"), QLatin1String(category));
        ex.SetValueByKey(QStringLiteral("closeable"), QLatin1String(closeable));
        return ex;
    }

    RecordingPresenter m_presenter;
};

TEST_F(ViewModelsControllerNotices, OneOpenNoticePerCategory)
{
    // The first notice is not closeable and the second would be, so a single false in closeables
    // also shows that the dropped one did not reach the presenter.
    Controller()->ShowPopMessage(CommInfo(), Ex("first", "vm-cat", "0"));
    Controller()->ShowPopMessage(CommInfo(), Ex("dropped", "vm-cat"));
    EXPECT_EQ(m_presenter.shown, QStringList{QStringLiteral("first")});
    EXPECT_EQ(m_presenter.closeables, QList<bool>{false});

    // The signal frees the category, so the next notice of the same category gets a box of its
    // own.
    m_presenter.boxes.front()->Close();
    Controller()->ShowPopMessage(CommInfo(), Ex("after close", "vm-cat"));
    EXPECT_EQ(m_presenter.shown.last(), QStringLiteral("after close"));
    EXPECT_TRUE(m_presenter.closeables.last());
}

TEST_F(ViewModelsControllerNotices, UncategorisedNoticesAlwaysShow)
{
    // An empty category does not take part in the one-at-a-time rule; otherwise "b" would be
    // dropped while "a" is open.
    Controller()->ShowPopMessage(CommInfo(), Ex("a", ""));
    Controller()->ShowPopMessage(CommInfo(), Ex("b", ""));
    EXPECT_EQ(m_presenter.shown, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
}

TEST_F(ViewModelsControllerNotices, CategoryOfAVanishedBoxIsFreed)
{
    Controller()->ShowPopMessage(CommInfo(), Ex("first", "vm-gone"));
    m_presenter.boxes.clear(); // the frame closed it without a word
    // Clearing the vector deleted the box without S_GotoUrlBegin. If the controller waited for
    // that signal alone, "vm-gone" would stay taken and this notice would be dropped.
    Controller()->ShowPopMessage(CommInfo(), Ex("second", "vm-gone"));
    EXPECT_EQ(m_presenter.shown.last(), QStringLiteral("second"));
}

TEST_F(ViewModelsControllerNotices, FreePhoneTextWithAndWithoutNumber)
{
    CommInfo ex;
    ex.SetValueByKey(QStringLiteral("phone"), QStringLiteral("13800000000"));
    // Without a number the brackets disappear along with it, so the second text does not show an
    // empty pair.
    Controller()->ShowFreePhoneNotice(CommInfo(), ex);
    Controller()->ShowFreePhoneNotice(CommInfo(), CommInfo());
    ASSERT_EQ(m_presenter.toasts.size(), 2);
    EXPECT_EQ(m_presenter.toasts.at(0), QStringLiteral("提示|您有一条留电(13800000000)未回复！"));
    EXPECT_EQ(m_presenter.toasts.at(1), QStringLiteral("提示|您有一条留电未回复！"));
    // Without a global config there is no login address to build a link from, so the link is
    // empty. The check is skipped when a config is already held.
    if (!Personal()->GetGlobalConfig()) {
        EXPECT_TRUE(m_presenter.urls.at(0).isEmpty());
    }

    GlobalConfig global;
    global.SetValueByKey(QStringLiteral("crmLoginURL"), QStringLiteral("https://crm.example.com/in"));
    // The link starts with the configured address and ?userName= and ends with the page name and
    // an empty c parameter. What stands between the two is left open by the checks.
    Personal()->CreateGlobalConfig(global);
    Controller()->ShowFreePhoneNotice(CommInfo(), ex);
    EXPECT_TRUE(m_presenter.urls.last().startsWith(QStringLiteral("https://crm.example.com/in?userName=")));
    EXPECT_TRUE(m_presenter.urls.last().endsWith(QStringLiteral("&url=freePhoneMan&c=")));
}

// ---- sounds ----

class FakePlayer : public IUISoundPlayer
{
    Q_OBJECT
public:
    explicit FakePlayer(QStringList* log, QString file)
        : m_log(log)
        , m_file(std::move(file))
    {
    }
    void Play() override { m_log->append(QStringLiteral("play ") + m_file); }
    void Stop() override { m_log->append(QStringLiteral("stop ") + m_file); }
    // Lets the test decide when a sound ends. The tests expect the controller to answer with
    // Stop() and a deferred delete.
    void Finish() { emit S_Finished(); }

private:
    // Borrowed from the fixture, so the player must be gone, or at least not called any more, once
    // the fixture is destroyed.
    QStringList* m_log;
    QString m_file;
};

class ViewModelsControllerSounds : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The player has no parent and is left to the controller to delete; the fixture keeps just
        // a QPointer, which turns null when that happens. The lambda captures this, so the factory
        // must be taken out before the fixture goes.
        Controller()->SetSoundPlayerFactory([this](const QString& file) {
            auto* player = new FakePlayer(&m_log, file);
            m_players.append(player);
            return player;
        });
    }
    void TearDown() override
    {
        // Ends the sounds a test left running so that the controller lets go of them. Players
        // already deleted show up as null and are skipped.
        for (const QPointer<FakePlayer>& player : qAsConst(m_players)) {
            if (player)
                player->Finish();
        }
        // No event loop runs inside a test, so deferred deletes are delivered by hand. Otherwise
        // the players would live on with a pointer to a log that no longer exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Controller()->SetSoundPlayerFactory(nullptr);
    }

    QStringList m_log;
    QList<QPointer<FakePlayer>> m_players;
};

TEST_F(ViewModelsControllerSounds, MessageTipIsSkippedWhileAnotherSoundPlays)
{
    Controller()->PlaySound(QStringLiteral("onlinevoice"), QStringLiteral("online.wav"));
    EXPECT_TRUE(Controller()->IsPlaying());
    // A message tip gives way to the sound that is playing. It is dropped and not queued, so
    // msg.wav does not appear in the log when online.wav ends either.
    Controller()->PlaySound(QStringLiteral("SystemTip"), QStringLiteral("msg.wav"));
    Controller()->PlaySound(QStringLiteral("audition"), QStringLiteral("try.wav")); // other kinds overlap
    EXPECT_EQ(m_log, (QStringList{QStringLiteral("play online.wav"), QStringLiteral("play try.wav")}));

    m_players.first()->Finish();
    // try.wav has not finished at this point, yet nothing counts as playing: a running audition
    // neither shows up here nor holds back the tip played below.
    EXPECT_FALSE(Controller()->IsPlaying());
    EXPECT_EQ(m_log.last(), QStringLiteral("stop online.wav"));
    // Delivers the pending delete, so the null QPointer proves that the controller has given up
    // the finished player.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(m_players.first().isNull());

    Controller()->PlaySound(QStringLiteral("SystemTip"), QStringLiteral("msg.wav"));
    EXPECT_EQ(m_log.last(), QStringLiteral("play msg.wav"));
}

} // namespace

#include "ViewModelsControllerTest.moc"
