/*
 * Joins a web view to the bridge object that drives its page. A derived panel calls AttachBridge
 * once from its constructor; from then on resizes are passed to the bridge, and the destructor
 * releases it. Tab changes reach the panel through the shared signal controller.
 */
#include "UIWebPagePanel.h"
#include "ui_UIWebPagePanel.h"

#include "BaseJsPageHelper.h"
#include "CommonSignalController.h"
#include "IUIPageHost.h"

#include <QResizeEvent>

UIWebPagePanel::UIWebPagePanel(QWidget* parent)
    : QWidget(parent)
    , m_ui(new Ui::UIWebPagePanel)
{
    m_ui->setupUi(this);
    connect(CommonSignalController::GetInstance(), &CommonSignalController::S_CurrentTabPageChanged, this,
            &UIWebPagePanel::R_CurrentTabPageChanged);
}

UIWebPagePanel::~UIWebPagePanel()
{
    // Released before the form is deleted, and by Release instead of delete; a panel that never
    // attached a bridge has none.
    if (m_bridge)
        m_bridge->Release();
    delete m_ui;
}

UIWebView* UIWebPagePanel::WebView() const
{
    return m_ui->m_defaultWebView;
}

void UIWebPagePanel::R_CurrentTabPageChanged(E_TABTYPE, E_TABTYPE curType)
{
    SetCurrentTabType(curType);
}

void UIWebPagePanel::AttachBridge(BaseJsPageHelper* bridge, const QString& jsName, const QString& pageKey)
{
    m_bridge = bridge;
    // The bridge is bound to the view before it loads the page. Without a page host it is given an
    // empty path.
    m_bridge->BindWebView(m_ui->m_defaultWebView, jsName);
    IUIPageHost* host = UIServiceSlot<IUIPageHost>::Get();
    m_bridge->Load(host ? host->GetHtmlPagePath(pageKey) : QString());
}

void UIWebPagePanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Qt may send a resize before a bridge is attached.
    if (m_bridge)
        m_bridge->OnSizeChanged(event->size().width(), event->size().height());
}
