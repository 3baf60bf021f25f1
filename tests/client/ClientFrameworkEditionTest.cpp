/*
 * Checks two tables of the client's start-up: the setting text that gives an edition number and
 * through it the application name, and the edition number that gives the ordered list of model
 * creation steps. A step pairs a name with a callable. The tests compare the names and check that
 * the callables are set, but they run only steps of their own, so no real model is created here.
 * The application name is shared by the whole process and is put back after each case.
 */
#include "GToviraFramework.h"

#include <QCoreApplication>
#include <QStringList>

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct EditionCase
{
    const char* value;
    // Texts in the table other than exactly "1", "2" and "4" give 3: both "5" and "01" end there,
    // as does the empty one.
    int edition;
    // Editions 3 and 4 share a name, so the name alone cannot tell them apart and the number is
    // compared as well.
    const char* appName;
};

// The quotes keep blanks visible in a failure message: the case "4 " prints as ismedical="4 ".
void PrintTo(const EditionCase& c, std::ostream* os)
{
    *os << "ismedical=\"" << c.value << "\"";
}

class ClientFrameworkEdition : public ::testing::TestWithParam<EditionCase>
{
};

TEST_P(ClientFrameworkEdition, ValueGivesEditionAndApplicationName)
{
    const EditionCase c = GetParam();
    const int edition = GToviraFramework::ParseEdition(QString::fromUtf8(c.value));
    EXPECT_EQ(edition, c.edition);

    // Later tests in this process would otherwise see the changed name. The check before the reset
    // is an EXPECT, not an ASSERT, so the reset also runs when the check fails.
    const QString before = QCoreApplication::applicationName();
    // The parsed number is passed on, not the expected one, so a row covers the whole chain: "5"
    // gives 3, and 3 gives "ToviraIM_EP".
    UISingleton<GToviraFramework>::GetInstance()->SetApplicationNameByEdition(edition);
    EXPECT_EQ(QCoreApplication::applicationName(), QString::fromUtf8(c.appName));
    QCoreApplication::setApplicationName(before);
}

// The comparison is exact: no trimming, no case folding, no numbers.
INSTANTIATE_TEST_SUITE_P(Table, ClientFrameworkEdition,
                         ::testing::Values(EditionCase{"1", 1, "ToviraIM"},
                                           EditionCase{"2", 2, "ToviraIM_Talk"},
                                           EditionCase{"3", 3, "ToviraIM_EP"},
                                           EditionCase{"4", 4, "ToviraIM_EP"},
                                           EditionCase{"5", 3, "ToviraIM_EP"},
                                           EditionCase{"0", 3, "ToviraIM_EP"},
                                           EditionCase{"", 3, "ToviraIM_EP"},
                                           EditionCase{" 1", 3, "ToviraIM_EP"},
                                           EditionCase{"4 ", 3, "ToviraIM_EP"},
                                           EditionCase{"01", 3, "ToviraIM_EP"}));

// Keeps order and duplicates, so comparing the result with a list also catches a step that moved
// or runs twice.
QStringList Names(const QList<GToviraFramework::ModelStep>& steps)
{
    QStringList names;
    for (const GToviraFramework::ModelStep& step : steps)
        names << step.name;
    return names;
}

TEST(ClientFrameworkModels, StandardEditionsCreateTheStandardSetInOrder)
{
    // Order counts in the comparison: UIToolBarModel is eleventh here, while edition 4 creates it
    // first.
    const QStringList expected = {
        "UIRobotModel",     "UIMatchRuleModel",           "UIChatRecordModel", "UICommonWordTreeModel",
        "UICommonWordListModel", "UICardDataModel",        "UIChatHistoryModel", "UICommonDataModel",
        "UIVisitorTrackHistoryModel", "UIFontModel",        "UIToolBarModel",    "UIContactTreeModel",
        "UIChatTreeModel"};
    for (int edition : {1, 2, 3})
        EXPECT_EQ(Names(GToviraFramework::ModelSteps(edition)), expected) << "edition " << edition;
}

TEST(ClientFrameworkModels, EditionFourCreatesItsOwnSetInOrder)
{
    // The first nine names also belong to the standard set, in a different order. Of that set
    // UIRobotModel, UIChatRecordModel, UIContactTreeModel and UIChatTreeModel are absent; the UIWS
    // models, UICustomerMonitorModel and UIChatCommonWordListModel exist only here.
    const QStringList expected = {"UIToolBarModel",
                                  "UIMatchRuleModel",
                                  "UICommonWordTreeModel",
                                  "UICommonWordListModel",
                                  "UICardDataModel",
                                  "UIChatHistoryModel",
                                  "UICommonDataModel",
                                  "UIVisitorTrackHistoryModel",
                                  "UIFontModel",
                                  "UICustomerMonitorModel",
                                  "UIWSRobotModel",
                                  "UIWSChatRecordModel",
                                  "UIWSChatTreeModel",
                                  "UIWSRecentChatTreeModel",
                                  "UIWSMonitorVisitorTableModel",
                                  "UIWSMonitorChatTableModel",
                                  "UIWSMonitorChatRecordModel",
                                  "UIWSMonitorChatCardDataModel",
                                  "UIWSMonitorVisitorCardDataModel",
                                  "UIWSMonitorChatHistoryModel",
                                  "UIWSMonitorVisitorTrackHistoryModel",
                                  "UIWSMonitorChatTrackHistoryModel",
                                  "UIWSToolBarModel",
                                  "UIChatCommonWordListModel"};
    const QStringList names = Names(GToviraFramework::ModelSteps(4));
    EXPECT_EQ(names, expected);
    // Still fails if the expected list above is extended together with the table and
    // UIChatRecordModel slips in beside UIWSChatRecordModel.
    EXPECT_FALSE(names.contains("UIChatRecordModel"));
}

TEST(ClientFrameworkModels, StepsRunInTableOrderAndEveryStepOfBothEditionsInitialisesItsModel)
{
    QStringList ran;
    // The callables hold a reference to ran, which must therefore be declared before them and
    // outlive the run.
    const QList<GToviraFramework::ModelStep> steps = {
        {"First", [&] { ran << "First"; }},
        {"Second", [&] { ran << "Second"; }},
        {"Third", [&] { ran << "Third"; }},
    };
    GToviraFramework::RunModelSteps(steps);
    EXPECT_EQ(ran, (QStringList{"First", "Second", "Third"}));
    // Edition 3 stands for 1 and 2 too, whose step names are the same. The callables are only
    // tested for being set; calling them would bring up the real models in this process.
    for (int edition : {3, 4}) {
        for (const GToviraFramework::ModelStep& step : GToviraFramework::ModelSteps(edition))
            EXPECT_TRUE(bool(step.init)) << step.name.toStdString();
    }
}

} // namespace
