#pragma once

#include "ClientEnums.h"
#include "IUIObserverImp.h"

#include <QString>
#include <QWidget>

class BaseJsPageHelper;
class UIWebView;

namespace Ui {
class UIWebPagePanel;
}

// A panel that shows one page of the service in one web view and drives it
// through one bridge object, which it owns.
class UIWebPagePanel : public QWidget, public IUIObserverImp
{
    Q_OBJECT

public:
    explicit UIWebPagePanel(QWidget* parent = nullptr);
    ~UIWebPagePanel() override;

    UIWebView* WebView() const;

    // Case-insensitive, as panels compare command words.

public slots:
    void R_CurrentTabPageChanged(E_TABTYPE oldType, E_TABTYPE curType);

protected:
    // Takes the bridge, publishes it under the name and loads the page of the key.
    void AttachBridge(BaseJsPageHelper* bridge, const QString& jsName, const QString& pageKey);
    void resizeEvent(QResizeEvent* event) override;

private:
    Ui::UIWebPagePanel* m_ui;
    BaseJsPageHelper* m_bridge = nullptr;
};
