// The font bar: taking the agent's and the visitor's font, and announcing
// each edit exactly once for the settings to save.

#include "PagesTestSupport.h"

#include "CommonSignalController.h"
#include "MFontData.h"
#include "SwitchButton.h"
#include "UIFontModel.h"
#include "UIFontWidgetPanel.h"
#include "WindowAnswerer.h"

#include <QColorDialog>
#include <QComboBox>
#include <QFontComboBox>
#include <QSignalSpy>

namespace {

class PagesFontBar : public PagesTest::PagesFixture
{
protected:
    // The bus and the controller are singletons that outlive each test. Without the unique
    // connection every further test would add another one, and a single edit would be saved
    // several times.
    void SetUp() override
    {
        PagesFixture::SetUp();
        // The settings side of the bus, as the view-services controller wires it.
        QObject::connect(CommonSignalController::GetInstance(), SIGNAL(S_OnFontChanged(MFontData*)),
                         UISingleton<IUIController>::GetInstance(), SLOT(R_OnFontChanged(MFontData*)),
                         Qt::UniqueConnection);
        // The user type decides which font record a bar accepts: type 1 takes the agent's, type 2
        // the visitor's.
        agentBar.SetUserType(1);
        visitorBar.SetUserType(2);
    }

    void TearDown() override
    {
        PagesFixture::TearDown();
    }

    // Writes straight to the settings, past the bars, so the tests know what was stored before
    // anything is loaded.
    static void Store(const QFont& agent, const QFont& visitor)
    {
        Personal()->SetUserFontStyle(agent);
        Personal()->SetUserColor(QStringLiteral("#102030"));
        Personal()->SetVisitorFontStyle(visitor);
        Personal()->SetVisitorColor(QStringLiteral("#405060"));
    }

    // The bars must be attached before InitFont, since that call is what sends them the records.
    // They are detached again because they die with the test while the model lives on.
    void LoadFromModel()
    {
        UIFontModel* model = UIFontModel::GetInstance();
        model->Attach(&agentBar);
        model->Attach(&visitorBar);
        model->InitFont();
        model->Detach(&agentBar);
        model->Detach(&visitorBar);
    }

    template <class Widget>
    Widget* Part(UIFontWidgetPanel& bar, const char* name)
    {
        // Finds a control by its object name. A renamed control gives a null pointer, which the
        // callers use without a check.
        return bar.findChild<Widget*>(QString::fromLatin1(name));
    }

    UIFontWidgetPanel agentBar;
    UIFontWidgetPanel visitorBar;
};

} // namespace

TEST_F(PagesFontBar, EachBarTakesItsOwnFontAndLoadingSavesNothing)
{
    QFont agent(QStringLiteral("Sans"), 12);
    agent.setItalic(true);
    Store(agent, QFont(QStringLiteral("Serif"), 15));
    // Made before loading, so that an announcement caused by merely filling the controls would be
    // counted.
    QSignalSpy changes(CommonSignalController::GetInstance(), &CommonSignalController::S_OnFontChanged);
    LoadFromModel();
    EXPECT_EQ(changes.count(), 0);

    EXPECT_EQ(agentBar.LabelText(), QStringLiteral("客服字体："));
    EXPECT_EQ(visitorBar.LabelText(), QStringLiteral("访客字体："));
    ASSERT_NE(agentBar.GetFontData(), nullptr);
    EXPECT_EQ(agentBar.GetFontData()->GetFontType(), 1);
    EXPECT_EQ(agentBar.SizeText(), QStringLiteral("12"));
    EXPECT_TRUE(Part<SwitchButton>(agentBar, "m_fontItalicBtn")->IsChecked());
    EXPECT_FALSE(Part<SwitchButton>(agentBar, "m_fontBoldBtn")->IsChecked());
    EXPECT_EQ(visitorBar.GetFontData()->GetFontType(), 2);
    EXPECT_EQ(visitorBar.SizeText(), QStringLiteral("15"));
    EXPECT_EQ(visitorBar.GetFontData()->GetColor().name(), QStringLiteral("#405060"));

    // The other order of the notifications ends the same way.
    UIFontWidgetPanel late;
    late.SetUserType(2);
    // The model sends the visitor's record first. This bar gets the agent's record first and must
    // leave it, as its type 1 does not match the bar's type 2.
    late.UpdateObject(QStringLiteral("INITFONT"), agentBar.GetFontData());
    EXPECT_EQ(late.GetFontData(), nullptr);
    // The message is recognised in lower case as well.
    late.UpdateObject(QStringLiteral("initfont"), visitorBar.GetFontData());
    EXPECT_EQ(late.SizeText(), QStringLiteral("15"));
    EXPECT_EQ(changes.count(), 0);
}

TEST_F(PagesFontBar, ASizeOutsideTheListShowsAsTheNearestAndIsNotSavedOnLoad)
{
    // Neither size is in the list, so 24 becomes 22 and 8 becomes 9.
    Store(QFont(QStringLiteral("Sans"), 24), QFont(QStringLiteral("Sans"), 8));
    QSignalSpy changes(CommonSignalController::GetInstance(), &CommonSignalController::S_OnFontChanged);
    LoadFromModel();
    EXPECT_EQ(agentBar.SizeText(), QStringLiteral("22"));
    // The bar's own record follows the size shown, while the stored settings further down keep 24
    // and 8 until someone edits.
    EXPECT_EQ(agentBar.GetFontData()->GetFont().pointSize(), 22);
    EXPECT_EQ(visitorBar.SizeText(), QStringLiteral("9"));
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(Personal()->GetUserFontStyle().pointSize(), 24);
    EXPECT_EQ(Personal()->GetVisitorFontStyle().pointSize(), 8);
}

TEST_F(PagesFontBar, EveryEditIsAnnouncedAndSavedOnce)
{
    Store(QFont(QStringLiteral("Sans"), 12), QFont(QStringLiteral("Sans"), 12));
    LoadFromModel();
    // Made after loading, so it counts edits alone. The signals arrive directly, which is why each
    // count can be read right after the click.
    QSignalSpy changes(CommonSignalController::GetInstance(), &CommonSignalController::S_OnFontChanged);

    Part<QComboBox>(agentBar, "m_sizeCombo")->setCurrentIndex(Part<QComboBox>(agentBar, "m_sizeCombo")->findText("16"));
    EXPECT_EQ(changes.count(), 1);
    // The new size got here over the connection made in SetUp, so this checks the saving as well
    // as the announcement.
    EXPECT_EQ(Personal()->GetUserFontStyle().pointSize(), 16);

    Part<SwitchButton>(agentBar, "m_fontBoldBtn")->click();
    EXPECT_EQ(changes.count(), 2);
    EXPECT_TRUE(Personal()->GetUserFontStyle().bold());
    Part<SwitchButton>(agentBar, "m_fontUnderLineBtn")->click();
    Part<SwitchButton>(agentBar, "m_fontItalicBtn")->click();
    EXPECT_EQ(changes.count(), 4);

    QFontComboBox* families = Part<QFontComboBox>(agentBar, "m_fontCombo");
    // Choosing the current family again would change nothing and send no signal, so another index
    // is taken.
    const int other = families->currentIndex() == 0 ? 1 : 0;
    families->setCurrentIndex(other);
    EXPECT_EQ(changes.count(), 5);
    EXPECT_EQ(Personal()->GetUserFontStyle().family(), agentBar.GetFontData()->GetFont().family());

    {
        // The answerer has to exist before the click that opens the dialog. The inner block ends
        // it, so this rejecting one cannot also answer the second dialog.
        WindowAnswerer<QColorDialog> agent([](QColorDialog* dialog) { dialog->reject(); });
        Part<SwitchButton>(agentBar, "m_fontColorBtn")->click();
        EXPECT_EQ(agent.Answered(), 1);
    }
    // A rejected dialog is not an edit, so the count stays at 5.
    EXPECT_EQ(changes.count(), 5);
    QColor offered;
    WindowAnswerer<QColorDialog> agent([&offered](QColorDialog* dialog) {
        // Read before it is changed, to see that the dialog opens with the stored colour.
        offered = dialog->currentColor();
        dialog->setCurrentColor(QColor(QStringLiteral("#abcdef")));
        dialog->accept();
    });
    Part<SwitchButton>(agentBar, "m_fontColorBtn")->click();
    EXPECT_EQ(offered.name(), QStringLiteral("#102030"));
    EXPECT_EQ(changes.count(), 6);
    EXPECT_EQ(Personal()->GetUserColor(), QStringLiteral("#abcdef"));
    // The visitor's font was never touched.
    EXPECT_EQ(Personal()->GetVisitorFontStyle().pointSize(), 12);
    EXPECT_EQ(Personal()->GetVisitorColor(), QStringLiteral("#405060"));
}

TEST_F(PagesFontBar, ABarOfNoKnownTypeOrWithoutARecordChangesNothing)
{
    UIFontWidgetPanel odd;
    // Type 3 matches neither record. The label falls back to the agent's, but no font data is
    // taken.
    odd.SetUserType(3);
    EXPECT_EQ(odd.LabelText(), QStringLiteral("客服字体："));
    Store(QFont(QStringLiteral("Sans"), 12), QFont(QStringLiteral("Sans"), 12));
    UIFontModel::GetInstance()->Attach(&odd);
    UIFontModel::GetInstance()->InitFont();
    UIFontModel::GetInstance()->Detach(&odd);
    EXPECT_EQ(odd.GetFontData(), nullptr);

    QSignalSpy changes(CommonSignalController::GetInstance(), &CommonSignalController::S_OnFontChanged);
    // Without a record there is nothing to edit: the click announces nothing and the button does
    // not stay pressed.
    Part<SwitchButton>(odd, "m_fontBoldBtn")->click();
    Part<QComboBox>(odd, "m_sizeCombo")->setCurrentIndex(5);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_FALSE(Part<SwitchButton>(odd, "m_fontBoldBtn")->IsChecked());
}
