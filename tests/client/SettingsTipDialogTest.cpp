/*
 * Drives the message tip settings dialog through its real widgets and checks what ends up stored.
 * Two lists are in play: the defaults, which SetUp puts into the configuration service, and the
 * agent's custom records, which StoreOnly or the dialog's buttons write. A test opens the dialog
 * by its key, finds child widgets by object name, clicks, and then reads records back through the
 * data model as plain values. The services are singletons, so TearDown empties the defaults and
 * deletes the new windows.
 */
#include "LoginTestSupport.h"
#include "SettingsTestSupport.h"

#include "BaseWnd.h"
#include "EarlierWindows.h"
#include "CommonSignalController.h"
#include "DbUiService.h"
#include "DbUiSystemConfigService.h"
#include "IUIController.h"
#include "UICommonDataModel.h"
#include "UIMessageTipSettingWnd.h"
#include "UISettingsOpener.h"
#include "UISingleton.h"
#include "UISystemTipData.h"
#include "UtilsHelper.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QRadioButton>
#include <QSignalSpy>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

using SettingsTest::Child;

// One stored record, by value, so the test needs no ownership of the model's.
struct Tip
{
    // Tells a missing record from a stored one whose switches are all off.
    bool found = false;
    bool enable = false, bubble = false, showMain = false;
    QString voiceType, fileName;
};

// Null entries are skipped and the first record of the type wins; without a match the returned Tip
// has found == false.
Tip FindIn(const QList<UISystemTipData*>& list, const char* type)
{
    Tip tip;
    for (const UISystemTipData* record : list) {
        if (record && record->GetType() == QLatin1String(type)) {
            // The values are assigned by position, so their order must stay that of Tip's fields.
            tip = {true, record->IsEnable(), record->IsBubbleTip(), record->IsShowMainWndTip(),
                   record->GetVoiceType(), record->GetVoiceFileName()};
            break;
        }
    }
    return tip;
}

class SettingsTipDialog : public LoginTest::LoginFixture
{
protected:
    // The shipped defaults: every type on, with bubbles and no sound.
    void SetUp() override
    {
        LoginFixture::SetUp();
        QList<UISystemTipData*> defaults;
        // This is not the order of the dialog's rows: "creatchat" is third here but sits in row 1
        // of the list.
        for (const char* type : {"visitOnline", "waitQueueVisitor", "creatchat", "receiveMessage",
                                 "receiveTransferMessage", "innerContact"}) {
            auto* tip = new UISystemTipData();
            tip->SetType(QLatin1String(type));
            tip->IsEnable(true);
            tip->IsBubbleTip(true);
            // False for "visitOnline" alone, which is why the first row opens with the flashing
            // icon chosen.
            tip->IsShowMainWndTip(QLatin1String(type) != QLatin1String("visitOnline"));
            tip->SetVoiceType(QStringLiteral("0"));
            // The %1 is stored as it stands; the dialog is expected to show the path with the
            // program folder in its place.
            tip->SetVoiceFileName(QStringLiteral("%1/wav/msg.wav"));
            defaults << tip;
        }
        SystemConfig()->DefaultSystemTipList(defaults);
    }

    static DbUiSystemConfigService* SystemConfig() { return DbUiService::GetInstance()->SystemConfigService(); }

    void TearDown() override
    {
        // The service is shared by the whole process, so the defaults set here would otherwise
        // reach later tests.
        SystemConfig()->DefaultSystemTipList({});
        m_earlierWindows.DeleteLaterTheNewOnes();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        LoginFixture::TearDown();
    }

    // Reads the agent's own list, or the shipped one when defaults is true. The record is copied
    // into a Tip before the list is freed, so the result stays valid after the model's objects are
    // gone.
    static Tip Stored(const char* type, bool defaults = false)
    {
        UICommonDataModel* model = UISingleton<UICommonDataModel>::GetInstance();
        QList<UISystemTipData*> list = defaults ? model->GetDefaultSystemTipList() : model->GetCustomSystemTipList();
        const Tip tip = FindIn(list, type);
        model->FreeSystemTipList(&list);
        return tip;
    }

    static int StoredCount()
    {
        UICommonDataModel* model = UISingleton<UICommonDataModel>::GetInstance();
        QList<UISystemTipData*> list = model->GetCustomSystemTipList();
        const int count = list.size();
        model->FreeSystemTipList(&list);
        return count;
    }

    // Stores one custom record as the agent's only setting.
    static void StoreOnly(const char* type, const QString& voiceType, const QString& fileName)
    {
        UISystemTipData tip;
        tip.SetType(QLatin1String(type));
        tip.IsEnable(true);
        tip.IsBubbleTip(true);
        tip.IsShowMainWndTip(true);
        tip.SetVoiceType(voiceType);
        tip.SetVoiceFileName(fileName);
        // The list points at a local object, so the pointer is good only until this function
        // returns.
        UISingleton<IUIController>::GetInstance()->SetCustomSystemTipList({&tip});
    }

    // Gives null when no frame opens or the frame holds no such dialog, so callers assert on it
    // before use. The frame is kept in m_frame for checks on the window itself.
    UIMessageTipSettingWnd* Open()
    {
        m_frame = UISettingsOpener::OpenByKey(QStringLiteral("tipsetting"));
        return m_frame ? m_frame->findChild<UIMessageTipSettingWnd*>() : nullptr;
    }

    static void ChooseSound(UIMessageTipSettingWnd* dialog, int index)
    {
        auto* box = Child<QComboBox>(dialog, "m_selectTypeCBox");
        box->setCurrentIndex(index);
        // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the
        // user, so the signal is sent by hand to act as that choice.
        emit box->activated(index);
    }

    // Turns null by itself when the frame is deleted; the cancel test uses this to see that the
    // window is gone.
    QPointer<BaseWnd> m_frame;
    EarlierWindows m_earlierWindows;
};

TEST_F(SettingsTipDialog, OpensOnTheFirstRowWithTheDefaultsPutInTheProgramFolder)
{
    UIMessageTipSettingWnd* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(m_frame->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(Child<QListWidget>(dialog, "m_listView")->currentRow(), 0);
    EXPECT_EQ(Child<QListWidget>(dialog, "m_listView")->count(), 6);
    // "visitOnline" by default: on, bubble, flashing icon, no sound.
    EXPECT_TRUE(Child<QRadioButton>(dialog, "m_enableRadioBtn")->isChecked());
    EXPECT_TRUE(Child<QRadioButton>(dialog, "m_bubbleRBtn")->isChecked());
    EXPECT_TRUE(Child<QRadioButton>(dialog, "m_twinkleRBtn")->isChecked());
    EXPECT_EQ(Child<QComboBox>(dialog, "m_selectTypeCBox")->currentIndex(), 0);
    // Without a sound there is nothing to play or browse for, so both buttons are off, while the
    // file box still shows the default path.
    EXPECT_FALSE(Child<QToolButton>(dialog, "m_auditionBtn")->isEnabled());
    EXPECT_FALSE(Child<QToolButton>(dialog, "m_browserBtn")->isEnabled());
    EXPECT_EQ(Child<QLineEdit>(dialog, "m_fileNameLineText")->text(), UIMessageTipSettingWnd::DefaultVoiceFileName());
    EXPECT_EQ(UIMessageTipSettingWnd::DefaultVoiceFileName(), UtilsHelper::GetAppDirPath() + "/wav/msg.wav");

    // Nothing stored yet: OK stores every default type as the agent's own.
    QSignalSpy closed(dialog, &UIMessageTipSettingWnd::S_Closed);
    Child<QToolButton>(dialog, "m_okBtn")->click();
    EXPECT_EQ(closed.count(), 1);
    EXPECT_EQ(StoredCount(), 6);
    // This row was never selected, yet its record is stored too, and with the real folder instead
    // of the %1 from SetUp.
    EXPECT_EQ(Stored("innerContact").fileName, UIMessageTipSettingWnd::DefaultVoiceFileName());
}

TEST_F(SettingsTipDialog, DefaultSoundIsShippedBesideThePrograms)
{
    QFile wav(TestSupport::BinDir() + QStringLiteral("/wav/msg.wav"));
    ASSERT_TRUE(wav.open(QIODevice::ReadOnly));
    // A WAV file starts with the four bytes RIFF, so an empty file or one of another format fails
    // here.
    EXPECT_TRUE(wav.read(4) == "RIFF");
}

TEST_F(SettingsTipDialog, DefaultSoundChoiceReplacesTheCustomFile)
{
    // Voice type "2" goes with a file of the agent's own: its path is shown and the browse button
    // is on. Index 1 of the box is later stored as type "1".
    StoreOnly("visitOnline", QStringLiteral("2"), QStringLiteral("/music/custom.wav"));
    UIMessageTipSettingWnd* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    auto* file = Child<QLineEdit>(dialog, "m_fileNameLineText");
    EXPECT_EQ(file->text(), QStringLiteral("/music/custom.wav"));
    EXPECT_TRUE(Child<QToolButton>(dialog, "m_browserBtn")->isEnabled());

    ChooseSound(dialog, 1);
    EXPECT_EQ(file->text(), UIMessageTipSettingWnd::DefaultVoiceFileName());
    EXPECT_TRUE(Child<QToolButton>(dialog, "m_auditionBtn")->isEnabled());
    EXPECT_FALSE(Child<QToolButton>(dialog, "m_browserBtn")->isEnabled());
    // "无声音提示" keeps the box as it is.
    ChooseSound(dialog, 0);
    EXPECT_EQ(file->text(), UIMessageTipSettingWnd::DefaultVoiceFileName());
    ChooseSound(dialog, 1);
    Child<QToolButton>(dialog, "m_okBtn")->click();

    const Tip stored = Stored("visitOnline");
    EXPECT_EQ(stored.voiceType, QStringLiteral("1"));
    EXPECT_EQ(stored.fileName, UIMessageTipSettingWnd::DefaultVoiceFileName());
}

TEST_F(SettingsTipDialog, EditOfADefaultsOnlyRowIsKeptAndTheDefaultsStay)
{
    // With one custom record stored, the other rows can take their values from the defaults alone.
    StoreOnly("visitOnline", QStringLiteral("0"), QString());
    UIMessageTipSettingWnd* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    auto* list = Child<QListWidget>(dialog, "m_listView");

    // Row 1 ("creatchat") exists only in the defaults; it is left before OK.
    list->setCurrentRow(1);
    EXPECT_TRUE(Child<QRadioButton>(dialog, "m_enableRadioBtn")->isChecked());
    Child<QRadioButton>(dialog, "m_disableRadioBtn")->click();
    EXPECT_FALSE(Child<QGroupBox>(dialog, "m_groupBox")->isEnabled());
    // Leaving the row and coming back makes the dialog load it again, so the choice must have been
    // kept when the row was left.
    list->setCurrentRow(0);
    list->setCurrentRow(1);
    EXPECT_TRUE(Child<QRadioButton>(dialog, "m_disableRadioBtn")->isChecked());
    // OK is then pressed with another row selected, which shows that edits beyond the current row
    // are saved.
    list->setCurrentRow(0);
    Child<QToolButton>(dialog, "m_okBtn")->click();

    const Tip edited = Stored("creatchat");
    ASSERT_TRUE(edited.found);
    EXPECT_FALSE(edited.enable);
    EXPECT_TRUE(Stored("visitOnline").found);
    // An untouched row is not added when the agent already has records, unlike the first test,
    // where nothing was stored and OK saved all six.
    EXPECT_FALSE(Stored("receiveMessage").found);
    // Read from the default list: the edit must have gone to a copy, or the shipped record would
    // be off as well.
    EXPECT_TRUE(Stored("creatchat", true).enable);
}

TEST_F(SettingsTipDialog, DefaultStoresTheUneditedDefaultsAndCancelStoresNothing)
{
    StoreOnly("visitOnline", QStringLiteral("2"), QStringLiteral("/music/custom.wav"));
    {
        UIMessageTipSettingWnd* dialog = Open();
        ASSERT_NE(dialog, nullptr);
        Child<QRadioButton>(dialog, "m_disableRadioBtn")->click();
        // Changing rows makes the dialog take in the edit of row 0, so Cancel has to drop kept
        // edits as well as those on screen.
        Child<QListWidget>(dialog, "m_listView")->setCurrentRow(2);
        Child<QToolButton>(dialog, "m_cancelBtn")->click();
        // The closed frame is deleted at this point, before the next Open() puts another one into
        // m_frame.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(m_frame.isNull());
        // Still the single record from StoreOnly, and it is still enabled.
        EXPECT_EQ(StoredCount(), 1);
        EXPECT_TRUE(Stored("visitOnline").enable);
    }
    UIMessageTipSettingWnd* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    Child<QRadioButton>(dialog, "m_disableRadioBtn")->click();
    Child<QListWidget>(dialog, "m_listView")->setCurrentRow(1);
    Child<QRadioButton>(dialog, "m_disableRadioBtn")->click();
    // Rows 0 and 1 both carry unsaved edits by now. This button stores at once, without OK: six
    // records as shipped, so "visitOnline" goes from voice type "2" back to "0".
    Child<QToolButton>(dialog, "m_defaultBtn")->click();
    EXPECT_EQ(StoredCount(), 6);
    const Tip visit = Stored("visitOnline");
    EXPECT_TRUE(visit.enable);
    EXPECT_EQ(visit.voiceType, QStringLiteral("0"));
    EXPECT_TRUE(Stored("creatchat").enable);
}

} // namespace
