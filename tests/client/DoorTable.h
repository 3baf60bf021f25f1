#pragma once

// Every door of the agent's windows on the demo scenario: each navigation
// button, menu entry and tool-bar button of the main window of editions 1 to 3
// and of edition 4, and of the chat page, with how the agent opens it and what
// it must do. tv_client_doors_probe walks the rows of its window style inside
// the client, in this order, and closes what a door opened before the next;
// DoorsProgram checks that every row was walked and did its part.
//
// `where` names widgets by object name (or class), "outer/inner" when one
// name alone is not unique; " > " leads from a button or a pop-up to its menu
// entry or button, from a tree to its row ("parent/row": under that parent)
// and on to the entry. The rows are walked with the visitor 王先生 (v1001)
// selected.

#include <QString>
#include <QVector>

namespace Doors {

enum class Style { Standard, Merchants };

enum class Open {
    Click,       // a click on the widget, or on the main part of a two-part button
    Arrow,       // a click on the arrow part of a two-part button
    Menu,        // "button > entry [> entry]": the menu the button drops, then its entries
    ArrowMenu,   // the same, the menu dropped by the button's arrow
    Hover,       // the pointer rests on the widget
    HoverClick,  // "widget > button": the pointer rests on the widget, then a click on the pop-up's button
    Tab,         // "tab widget > caption"
    ContextMenu, // "tree > row text > entry": a right click on the row, then the entry
    Row,         // "view > text": a click on the first shown cell of the row whose first cell holds the text
    TrayMenu,    // "entry": the entry of the main frame's tray menu
    Look,        // nothing is done: the agent reads what the widget shows
    ChatRow,     // "list > user id": a click on the chat's row in the chat list
};

enum class Effect {
    Window,    // "title|text|…": a window of that title (or class) opens, drawn, with these texts in it
               // ("@screen": the window covers its screen)
    Page,      // "receiver|address part": the page window program is asked for the page
    Browser,   // "address part": the system browser is asked for the address
    Command,   // "command|text": the service receives the command
    Menu,      // "entry|entry|…": a menu drops with exactly these entries
    Sent,      // "text": the text the agent typed goes to the chat
    Setting,   // "key=value": the agent's setting holds the value ("chat:key=value": the chat-list setting)
    Font,      // "agent|bold" or "visitor|-italic": the stored chat font has (or has lost) the style
    Shows,     // "widget|text|…": the widget is shown and shows these texts
    Lacks,     // "widget|text": the widget is shown without the text
    Hides,     // "widget": the widget is no longer shown
    Clipboard, // "text": the clipboard holds the text
    RowGone,   // "user id": the chat's row leaves the chat list
    Ended,     // "list|user id|…": the list holds these users' rows, each an ended chat
    TreeRow,   // "tree|parent/row": the tree holds the row under that parent
    Counted,   // "label|change|…": the number each label shows moved by its change since the door opened
    Sound,     // "file": the client plays the sound file whose path ends so
    Hidden,    // the door is not shown; `expect` says why
    Nothing,   // the door is shown and does nothing; `expect` says why
};

struct Door
{
    Style style;
    const char* name;
    Open open;
    const char* where;
    Effect effect;
    const char* expect;
    // A second effect of the same door, a setting "key=value" or "", for none.
    const char* also = "";
    // What comes first, steps joined by " + ": "widget=text" the agent types,
    // "fire:event" a scenario event the service plays, "set:key=value" a
    // setting the agent made in another window, or "".
    const char* input = "";
};

inline QString Text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// The chat every row is walked with, and what the demo shows of its visitor.
inline const char* const kChatUser = "v1001";
inline const char* const kFirstMessage = "你好，请问这款产品支持七天无理由退货吗？";

inline const QVector<Door>& Table()
{
    using O = Open;
    using E = Effect;
    const Style S = Style::Standard;
    const Style M = Style::Merchants;
    static const QVector<Door> doors = {
        // ---- editions 1 to 3: the main frame's header and tray ----
        {S, "页眉 · 状态", O::Click, "m_titleWidget/m_stateBtn", E::Menu, "上线|忙碌|离开|退出"},
        {S, "页眉 · 状态 › 忙碌", O::Menu, "m_titleWidget/m_stateBtn > 忙碌", E::Command, "SetUserState|state=2"},
        {S, "页眉 · 状态 › 离开", O::Menu, "m_titleWidget/m_stateBtn > 离开", E::Command, "SetUserState|state=3"},
        {S, "页眉 · 状态 › 上线", O::Menu, "m_titleWidget/m_stateBtn > 上线", E::Command, "SetUserState|state=1"},
        {S, "页眉 · 状态 › 退出", O::Menu, "m_titleWidget/m_stateBtn > 退出", E::Window, "提示|确定退出当前系统。"},
        {S, "托盘 › 打开主窗口", O::TrayMenu, "打开主窗口", E::Shows, "m_chatListView"},
        {S, "托盘 › 忙碌", O::TrayMenu, "忙碌", E::Command, "SetUserState|state=2"},
        {S, "托盘 › 离开", O::TrayMenu, "离开", E::Command, "SetUserState|state=3"},
        {S, "托盘 › 上线", O::TrayMenu, "上线", E::Command, "SetUserState|state=1"},
        {S, "托盘 › 退出", O::TrayMenu, "退出", E::Window, "提示|确定退出当前系统。"},

        // ---- editions 1 to 3: the navigation bar ----
        {S, "导航 · 查看名片", O::Click, "m_btn_view_card", E::Page, "crm_webprocess|url=cardsMan"},
        {S, "导航 · 查看留言", O::Click, "m_btn_view_message", E::Page, "crm_webprocess|url=leaveMsgMan"},
        {S, "导航 · 查看表单", O::Click, "m_btn_view_register", E::Hidden, "the demo agent has no registryForm right"},
        {S, "导航 · 查看对话", O::Click, "m_btn_view_conversation", E::Page, "record_webprocess|url=/ChatInfo/ChatInfo"},
        {S, "导航 · CRM", O::Click, "m_btn_crm", E::Page, "crm_webprocess|url=home"},
        {S, "导航 · 管理中心", O::Click, "m_btn_centerManager", E::Page, "console_webprocess|url=/Console/Index"},
        {S, "导航 · 过程诊断", O::Click, "m_btn_process_diagnosis", E::Page, "webprocess|/visitor/login?"},
        {S, "导航 · 数据分析", O::Click, "m_btn_report_analysis", E::Page, "report_webprocess|/report/login?"},
        {S, "导航 · Tovira客服", O::Click, "m_btn_help", E::Browser, "bzxq.html"},
        {S, "导航 · 机器人", O::Click, "m_btn_robot", E::Window, "Wendel设置|快捷设置机器人|开启机器人|客服手动发送文字后机器人停止发送回复|人工介入后机器人话术中断"},
        {S, "导航 · 个人设置", O::Click, "m_navPersonalSettingBtn", E::Menu,
         "锁屏|密码重置|自动回复|常用语|访客屏蔽|本地设置|提示设置|其他设置"},
        {S, "个人设置 › 锁屏", O::Menu, "m_navPersonalSettingBtn > 锁屏", E::Window, "UILockWnd|解锁"},
        {S, "个人设置 › 密码重置", O::Menu, "m_navPersonalSettingBtn > 密码重置", E::Window, "修改密码|原密码：|新密码：|确认密码："},
        {S, "个人设置 › 自动回复", O::Menu, "m_navPersonalSettingBtn > 自动回复", E::Window,
         "UiCommonApplyWidget|自动回复状态：|访客与客服接通对话时，系统自动回复消息内容设置：|当客服长时间未回复访客时，系统自动回复消息内容设置：|应用"},
        {S, "个人设置 › 常用语", O::Menu, "m_navPersonalSettingBtn > 常用语", E::Window,
         "UISettingCommonWordWnd|常用语设置|新建目录|新建回复|修改|删除|上移|下移|保存|导出|导入"},
        {S, "个人设置 › 访客屏蔽", O::Menu, "m_navPersonalSettingBtn > 访客屏蔽", E::Page,
         "console_webprocess|url=/Visitor/VisitorFilter"},
        {S, "个人设置 › 本地设置", O::Menu, "m_navPersonalSettingBtn > 本地设置", E::Window, "本地设置|系统自动运行|自动登录|保存用户名密码|自动离开"},
        {S, "个人设置 › 提示设置", O::Menu, "m_navPersonalSettingBtn > 提示设置", E::Window,
         "消息通知|页面新到访客|建立一个对话|接收到客服对话转移|当客户端在不激活状态下，提示方式："},
        {S, "个人设置 › 其他设置", O::Menu, "m_navPersonalSettingBtn > 其他设置", E::Window, "其他设置|是否显示未说话的访客：|双击常用语，直接发送|屏蔽访客默认天数:"},
        {S, "导航 · 更多", O::Click, "m_moreBtn", E::Menu, "查看名片|查看留言|工单"},
        {S, "更多 › 查看名片", O::Menu, "m_moreBtn > 查看名片", E::Page, "crm_webprocess|url=cardsMan"},
        {S, "更多 › 查看留言", O::Menu, "m_moreBtn > 查看留言", E::Page, "crm_webprocess|url=leaveMsgMan"},
        {S, "更多 › 工单", O::Menu, "m_moreBtn > 工单", E::Page, "webprocess|/workorder/login?"},
        {S, "导航 · 计费查询", O::Click, "m_WendelAIBtn", E::Hidden,
         "its robot row is shown only while the robot answers (isautoreply, off in the demo), and the demo agent has no AI right"},
        {S, "导航 · 提交问答", O::Click, "m_commitQuestionBtn", E::Hidden,
         "shown only while the robot answers (isautoreply), which is off in the demo"},
        {S, "导航 · 创建工单", O::Click, "widget_3/ExtendToolBtn", E::Window, "创建工单|保存"},
        {S, "创建工单 · 处理人与协办人", O::Click, "widget_3/ExtendToolBtn", E::Window, "创建工单|处理人|周宁|协办人"},
        {S, "窗口标题栏", O::Click, "MedicalMainWnd/m_titleWidget", E::Hidden,
         "the window's own title bar stays hidden: the frame's header carries presence and quitting"},
        {S, "对话操作文字行", O::Click, "MedicalMainWnd/widget_34", E::Hidden,
         "the text row of chat actions stays hidden: the icon row of the tool bar carries them"},

        // ---- editions 1 to 3: contact column and chat list ----
        {S, "联系列表 · 刷新", O::Click, "m_refreshBtn", E::Command, "GetCurrentChat"},
        {S, "联系列表 · 网站访客", O::ContextMenu, "m_contactTreeView > 上海v0901", E::Menu, "邀请对话|直接对话|屏蔽访客"},
        {S, "网站访客 › 屏蔽访客", O::ContextMenu, "m_contactTreeView > 上海v0901 > 屏蔽访客", E::Window,
         "屏蔽访客|192.0.2.15"},
        {S, "网站访客 › 邀请对话", O::ContextMenu, "m_contactTreeView > 上海v0901 > 邀请对话", E::Command,
         "DoExecConversationCmd|command=invite"},
        {S, "网站访客 › 直接对话", O::ContextMenu, "m_contactTreeView > 上海v0901 > 直接对话", E::Command,
         "DoExecConversationCmd|command=forceInvite"},
        {S, "联系列表 · 同事", O::ContextMenu, "m_contactTreeView > 周宁", E::Menu, "内部对话"},
        {S, "同事 › 内部对话", O::ContextMenu, "m_contactTreeView > 周宁 > 内部对话", E::Shows, "m_chatListView|周宁"},
        {S, "联系列表 · 监控对话", O::ContextMenu, "m_contactTreeView > 陈梅(", E::Menu, "监控对话|内部对话"},
        {S, "监控对话 › 监控对话", O::ContextMenu, "m_contactTreeView > 陈梅( > 监控对话", E::Shows,
         "m_chatListView|陈梅"},
        {S, "联系列表 · 我的访客", O::ContextMenu, "m_contactTreeView > 林晓(/王先生", E::Menu, "备注名片|屏蔽访客|对话总结"},
        {S, "我的访客 › 备注名片", O::ContextMenu, "m_contactTreeView > 林晓(/王先生 > 备注名片", E::Shows,
         "m_cardPanel|王先生"},
        {S, "我的访客 › 屏蔽访客", O::ContextMenu, "m_contactTreeView > 林晓(/王先生 > 屏蔽访客", E::Window,
         "屏蔽访客|203.0.113.7"},
        {S, "我的访客 › 对话总结", O::ContextMenu, "m_contactTreeView > 林晓(/王先生 > 对话总结", E::Window,
         "对话总结|售前咨询|售后服务|无效对话"},
        // Ended chats of the agent's own stay while a summary may still be asked
        // for (the demo asks first); an ended monitored chat goes.
        {S, "我的对话 · 清除", O::Click, "m_clearAllBtn", E::RowGone, "v0902", "", "fire:c4001-ends"},

        // ---- editions 1 to 3: the chat area ----
        {S, "对话区 · 历史", O::Tab, "tabWidget > 历史", E::Shows, "m_historyWidgetPanel|你们的退货运费谁承担？"},
        {S, "对话区 · 轨迹", O::Tab, "tabWidget > 轨迹", E::Shows, "m_tarckWidgetPanel|产品列表"},
        {S, "对话区 · 对话", O::Tab, "tabWidget > 对话", E::Shows, "m_chatRecordWidgetPanel|你好，请问这款产品支持七天无理由退货吗？"},
        // The search engine's information of a chat that carries its id, and
        // the answer of the company's chat address the service posted it to.
        {S, "对话 · 百度信息", O::Look, "m_chatRecordWidgetPanel", E::Shows, "m_chatRecordWidgetPanel|百度信息：|蓝牙耳机 退货"},
        {S, "对话 · 对话接口", O::Look, "m_chatRecordWidgetPanel", E::Shows,
         "m_chatRecordWidgetPanel|对话接口数据---返回码：200"},
        {S, "工具栏 · 发送", O::Click, "m_sendBtn", E::Sent, "稍等，我帮您查一下。"},
        {S, "工具栏 · 发送方式", O::Arrow, "m_sendBtn", E::Menu, "按Enter键发送消息|按Ctrl+Enter键发送消息"},
        {S, "发送方式 › Ctrl+Enter", O::ArrowMenu, "m_sendBtn > 按Ctrl+Enter键发送消息", E::Setting, "sendtype=ctrl_enter"},
        {S, "发送方式 › Enter", O::ArrowMenu, "m_sendBtn > 按Enter键发送消息", E::Setting, "sendtype=enter"},
        {S, "工具栏 · 字体", O::Click, "widget_44/m_fontBtn", E::Shows, "m_fontPanel|客服字体：|访客字体："},
        {S, "字体 · 客服加粗", O::Click, "m_fontBoldBtn", E::Font, "agent|bold"},
        {S, "字体 · 客服加粗（取消）", O::Click, "m_fontBoldBtn", E::Font, "agent|-bold"},
        {S, "字体 · 客服斜体", O::Click, "m_fontItalicBtn", E::Font, "agent|italic"},
        {S, "字体 · 客服斜体（取消）", O::Click, "m_fontItalicBtn", E::Font, "agent|-italic"},
        {S, "字体 · 客服下划线", O::Click, "m_fontUnderLineBtn", E::Font, "agent|underline"},
        {S, "字体 · 客服下划线（取消）", O::Click, "m_fontUnderLineBtn", E::Font, "agent|-underline"},
        {S, "字体 · 客服颜色", O::Click, "m_fontColorBtn", E::Window, "QColorDialog|#008000"},
        {S, "字体 · 访客加粗", O::Click, "m_visitor_fontBoldBtn", E::Font, "visitor|bold"},
        {S, "字体 · 访客加粗（取消）", O::Click, "m_visitor_fontBoldBtn", E::Font, "visitor|-bold"},
        {S, "字体 · 访客斜体", O::Click, "m_visitor_fontItalicBtn", E::Font, "visitor|italic"},
        {S, "字体 · 访客斜体（取消）", O::Click, "m_visitor_fontItalicBtn", E::Font, "visitor|-italic"},
        {S, "字体 · 访客下划线", O::Click, "m_visitor_fontUnderLineBtn", E::Font, "visitor|underline"},
        {S, "字体 · 访客下划线（取消）", O::Click, "m_visitor_fontUnderLineBtn", E::Font, "visitor|-underline"},
        {S, "字体 · 访客颜色", O::Click, "m_visitor_fontColorBtn", E::Window, "QColorDialog|#0000ff"},
        {S, "工具栏 · 字体（收起）", O::Click, "widget_44/m_fontBtn", E::Hides, "m_fontPanel"},
        {S, "工具栏 · 表情", O::Click, "widget_44/m_emotionBtn", E::Window, "UIEmotionWnd|微笑|大笑|生气"},
        {S, "工具栏 · 文件", O::Click, "widget_44/m_fileBtn", E::Window, "QFileDialog|打开"},
        {S, "工具栏 · 截图", O::Click, "widget_44/m_screenShotBtn", E::Window, "fullScreenWidget|@screen"},
        {S, "工具栏 · 截图选项", O::Arrow, "widget_44/m_screenShotBtn", E::Menu, "截图时隐藏当前窗口"},
        {S, "截图选项 › 截图时隐藏当前窗口", O::ArrowMenu, "widget_44/m_screenShotBtn > 截图时隐藏当前窗口", E::Window,
         "fullScreenWidget|@screen", "screentype=hide"},
        {S, "截图选项 › 截图时隐藏当前窗口（取消）", O::ArrowMenu, "widget_44/m_screenShotBtn > 截图时隐藏当前窗口",
         E::Window, "fullScreenWidget|@screen", "screentype="},
        {S, "工具栏 · 对话转移", O::Click, "widget_44/m_btn_aa_transfer", E::Window, "对话转移|周宁"},
        {S, "工具栏 · 邀请评价", O::Click, "widget_44/m_btn_aa_invite", E::Command, "DoExecCommChatMessageCmd|action=3"},
        {S, "工具栏 · 总结对话", O::Click, "widget_44/m_btn_aa_summary", E::Window, "对话总结|售前咨询|售后服务|无效对话"},
        {S, "工具栏 · 屏蔽访客", O::Click, "widget_44/m_btn_aa_shield", E::Window, "屏蔽访客|203.0.113.7"},
        {S, "工具栏 · 复制", O::Click, "widget_44/m_btn_aa_copy", E::Clipboard, "你好，请问这款产品支持七天无理由退货吗？"},
        {S, "工具栏 · 启用名片", O::Click, "widget_44/m_checkBox", E::Hidden, "the card panel is always on in this window"},
        {S, "输入区 · 人工接管", O::Click, "m_moreBtnPanel/m_robot_joinInBtn", E::Command, "DoSendRobotStopByChatID|c5001"},

        // ---- editions 1 to 3: phrases and card ----
        {S, "侧栏 · 常用语", O::Tab, "tabWidget_2 > 常用语", E::Shows, "m_commonWordTreeView|公司常用语|问候|售后"},
        {S, "侧栏 · 启用知识库", O::Click, "m_rebotChecked", E::Hidden, "the robot's knowledge-base panel stays hidden in this window"},
        {S, "侧栏 · 名片", O::Tab, "tabWidget_2 > 名片", E::Shows, "m_cardPanel|王先生|138****0000|杭州云帆贸易"},
        {S, "名片 · 保存", O::Click, "m_cardPanel/m_saveBtn", E::Command, "SaveVisitorInfo|st1001"},
        // The company's extensions on the card: the card-order fields and the
        // field the service filled from them, the choices of a field, the
        // match rules' field, and the card post with its answer in the chat.
        {S, "名片 · 扩展查询", O::Click, "m_cardPanel/m_searchBtn", E::Command, "PostHttpCardOrderExtendData|st1001"},
        {S, "名片 · 扩展字段", O::Look, "m_cardPanel", E::Shows, "m_cardPanel|订单号|下单渠道|天猫|CRM等级|A类客户"},
        {S, "名片 · 意向产品", O::Look, "m_cardPanel", E::Window, "QListView|蓝牙耳机|蓝牙音箱", "",
         "m_cardPanel/m_searchCBox=蓝牙"},
        {S, "名片 · 匹配规则", O::Look, "m_cardPanel", E::Shows, "m_cardPanel|匹配规则|搜索引擎访客·售前"},
        {S, "名片 · 名片接口", O::Click, "m_cardPanel/m_saveBtn", E::Command, "PostHttpCardInfoExtendData|/crm/card"},
        {S, "对话 · 名片接口返回", O::Look, "m_chatRecordWidgetPanel", E::Shows,
         "m_chatRecordWidgetPanel|上传访客名片数据---返回码：200"},

        // ---- edition 4: the navigation column ----
        {M, "头像", O::Click, "m_pictureIcon/m_pictureIcon", E::Window, "个人设置|消息通知"},
        {M, "头像 · 状态", O::Click, "m_pictureIcon/m_stateBtn", E::Menu, "上线|忙碌|离开|退出"},
        {M, "状态 › 忙碌", O::Menu, "m_pictureIcon/m_stateBtn > 忙碌", E::Command, "SetUserState|state=2"},
        {M, "状态 › 离开", O::Menu, "m_pictureIcon/m_stateBtn > 离开", E::Command, "SetUserState|state=3"},
        {M, "状态 › 上线", O::Menu, "m_pictureIcon/m_stateBtn > 上线", E::Command, "SetUserState|state=1"},
        {M, "状态 › 退出", O::Menu, "m_pictureIcon/m_stateBtn > 退出", E::Window, "提示|确定退出当前系统。"},
        {M, "导航 · 实时访客", O::Click, "m_monitorVisitorBtn", E::Shows, "m_monitorVisitorPanel|v0901|v1001"},
        {M, "实时访客 · 锁屏", O::Click, "m_mv_userInfoWidget/m_lockBtn", E::Window, "UILockWnd|解锁"},
        {M, "实时访客 · 查询", O::Click, "m_mv_searchBtn", E::Lacks, "m_monitorVisitorPanel|v1001", "", "m_mv_searchLine=v0901"},
        {M, "实时访客 · 查询（全部）", O::Click, "m_mv_searchBtn", E::Shows, "m_monitorVisitorPanel|v0901|v1001", "",
         "m_mv_searchLine="},
        {M, "实时访客 · 更多筛选", O::Click, "m_mv_moreFilterBtn", E::Window,
         "访客监测过滤设置|访客：|新访客|老访客|终端：|入口页：|当前访问页：|记住筛选|开始筛选"},
        {M, "实时访客 · 清除筛选", O::Click, "m_mv_clearFilterBtn", E::Shows, "m_monitorVisitorPanel|v0901|v1001"},
        {M, "实时访客 · 一键邀请", O::Click, "m_mv_inviteBtn", E::Window, "一键邀请|入口页：|当前访问页：|取消"},
        {M, "实时访客 · 一键接受", O::Click, "m_mv_acceptBtn", E::Command, "DoExecRandomSendAcceptActionCmd"},
        {M, "实时访客 · 手动刷新", O::Click, "m_monitorVisitorPanel/m_refreshCheckbox", E::Setting, "monitorvisitor_refresh=0"},
        {M, "实时访客 · 刷新", O::Click, "m_monitorVisitorPanel/m_refreshBtn", E::Shows, "m_monitorVisitorPanel|v1004", "",
         "fire:v1004-arrives"},
        {M, "实时访客 · 自动刷新", O::Click, "m_monitorVisitorPanel/m_refreshCheckbox", E::Setting, "monitorvisitor_refresh=1"},
        {M, "实时访客 · 选中访客", O::Row, "m_mv_tableView > v1001", E::Shows, "m_mv_tabPage|访客名片|访客轨迹|王先生|138****0000"},
        {M, "实时访客 · 访客轨迹", O::Click, "m_mv_trackBtn", E::Shows, "m_mv_tarckWidgetPanel|产品列表"},
        {M, "实时访客 · 访客名片", O::Click, "m_mv_cardBtn", E::Shows, "m_mv_cardPanel|王先生|138****0000|杭州云帆贸易"},
        {M, "实时访客 · 邀请对话", O::Click, "m_mv_inviteChatBtn", E::Command, "DoExecConversationCmd|command=invite"},
        {M, "实时访客 · 直接对话", O::Click, "m_mv_directChatBtn", E::Command, "DoExecConversationCmd|command=forceInvite"},
        {M, "实时访客 · 关闭", O::Click, "m_mv_closeBtn", E::Hides, "m_mv_tabPage"},
        {M, "导航 · 客服监控", O::Click, "m_monitorCustomerBtn", E::Shows, "m_customerMonitorPanel|周宁"},
        {M, "客服监控 · 锁屏", O::Click, "m_customer_userInfoWidget/m_lockBtn", E::Window, "UILockWnd|解锁"},
        {M, "导航 · 对话监控", O::Click, "m_monitorChatBtn", E::Shows, "m_monitorChatPanel|c4001"},
        {M, "对话监控 · 锁屏", O::Click, "m_mc_userInfoWidget/m_lockBtn", E::Window, "UILockWnd|解锁"},
        {M, "对话监控 · 查询", O::Click, "m_mc_searchBtn", E::Lacks, "m_monitorChatPanel|c4001", "", "m_mc_searchLine=v9999"},
        {M, "对话监控 · 查询（全部）", O::Click, "m_mc_searchBtn", E::Shows, "m_monitorChatPanel|c4001", "", "m_mc_searchLine="},
        {M, "对话监控 · 更多筛选", O::Click, "m_mc_moreFilterBtn", E::Window,
         "对话监控过滤设置|咨询页：|关键词：|访客来源：|部门：|客服：|记住筛选|开始筛选"},
        {M, "对话监控 · 清除筛选", O::Click, "m_mc_clearFilterBtn", E::Shows, "m_monitorChatPanel|c4001"},
        {M, "对话监控 · 手动刷新", O::Click, "m_monitorChatPanel/m_refreshCheckbox", E::Setting, "monitorchat_refresh=0"},
        {M, "对话监控 · 刷新", O::Click, "m_monitorChatPanel/m_refreshBtn", E::Shows, "m_monitorChatPanel|c5004", "",
         "fire:c5004-opens"},
        {M, "对话监控 · 自动刷新", O::Click, "m_monitorChatPanel/m_refreshCheckbox", E::Setting, "monitorchat_refresh=1"},
        {M, "对话监控 · 选中对话", O::Row, "m_monitorChatTableView > c4001", E::Shows,
         "m_mc_chatRecordWidgetPanel|你好，我的快递显示已签收但我没收到。|已联系快递员，今天下午重新派送。"},
        {M, "对话监控 · 名片", O::Click, "m_mc_cardBtn", E::Shows, "m_mc_cardPanel|赵先生|0755-88886666|深圳南山科技"},
        {M, "对话监控 · 轨迹", O::Click, "m_mc_trackBtn", E::Shows, "m_mc_tarckWidgetPanel|帮助中心 - 安装指南"},
        {M, "对话监控 · 历史", O::Click, "m_mc_historyBtn", E::Shows, "m_mc_historyWidgetPanel|软件安装到一半报错了。"},
        {M, "对话监控 · 对话", O::Click, "m_mc_chatBtn", E::Shows, "m_mc_chatRecordWidgetPanel|订单号 20261211088。"},
        {M, "对话监控 · 字体", O::Click, "m_mc_toolBarPanel/m_fontBtn", E::Shows, "m_mc_fontPanel|客服字体：|访客字体："},
        {M, "对话监控 · 文本模式", O::Click, "m_mc_txtBtn", E::Setting, "isBubble=0"},
        {M, "对话监控 · 气泡模式", O::Click, "m_mc_bubblebtn", E::Setting, "isBubble=1"},
        {M, "对话监控 · 字体（收起）", O::Click, "m_mc_toolBarPanel/m_fontBtn", E::Hides, "m_mc_fontPanel"},
        {M, "对话监控 · 消息预览（关）", O::Click, "m_mc_checkBox", E::Setting, "composing=0"},
        {M, "对话监控 · 消息预览（开）", O::Click, "m_mc_checkBox", E::Setting, "composing=1"},
        {M, "对话监控 · 发送方式", O::Arrow, "m_mc_sendBtn", E::Menu, "按Enter键发送消息|按Ctrl+Enter键发送消息"},
        {M, "对话监控 · 发送", O::Click, "m_mc_sendBtn", E::Command, "DoExecSendMsgCmd|我来跟进这位访客。", "",
         "m_mc_conversationEdit=我来跟进这位访客。"},
        {M, "对话监控 · 抢接", O::Click, "m_mc_transferMeBtn", E::Window, "提示|确认要抢接吗？"},
        {M, "对话监控 · 关闭", O::Click, "m_mc_closeBtn", E::Hides, "m_mc_panel"},
        {M, "导航 · 访客对话", O::Click, "m_chatBtn", E::Shows, "m_my_chat_chatRecordWidgetPanel|你好，请问这款产品支持七天无理由退货吗？"},
        {M, "导航 · AI机器人", O::Click, "m_settingBtn", E::Window, "Wendel设置|快捷设置机器人|开启机器人|客服手动发送文字后机器人停止发送回复|人工介入后机器人话术中断"},
        {M, "导航 · 数据中心", O::Click, "m_dataCenterBtn", E::Nothing, "a click does nothing: the pointer on it opens the shortcuts"},
        {M, "导航 · 数据中心（指向）", O::Hover, "m_dataCenterBtn", E::Window, "UIWsMoreWnd|查看对话|查看名片|查看留言|数据统计|过程诊断|计费查询"},
        {M, "数据中心 › 查看对话", O::HoverClick, "m_dataCenterBtn > m_viewChatRecordBtn", E::Page,
         "record_webprocess|url=/ChatInfo/ChatInfo"},
        {M, "数据中心 › 查看名片", O::HoverClick, "m_dataCenterBtn > m_viewCardBtn", E::Page, "crm_webprocess|url=cardsMan"},
        {M, "数据中心 › 查看留言", O::HoverClick, "m_dataCenterBtn > m_viewMessageBtn", E::Page,
         "crm_webprocess|url=leaveMsgMan"},
        {M, "数据中心 › 数据统计", O::HoverClick, "m_dataCenterBtn > m_data_report_Btn", E::Page,
         "report_webprocess|/report/login?"},
        {M, "数据中心 › 过程诊断", O::HoverClick, "m_dataCenterBtn > m_process_dianosis_Btn", E::Page,
         "webprocess|/visitor/login?"},
        {M, "数据中心 › 计费查询", O::HoverClick, "m_dataCenterBtn > m_bill_queryBtn", E::Page, "webprocess|/ai/login?"},
        {M, "数据中心 › 查看表单", O::HoverClick, "m_dataCenterBtn > m_registformBtn", E::Hidden,
         "the demo agent has no registryForm right"},
        {M, "数据中心 › 名片分配", O::HoverClick, "m_dataCenterBtn > m_cardAssignBtn", E::Hidden,
         "the demo agent has no CARD_ALLOCATION right"},
        {M, "导航 · 管理中心", O::Click, "m_consoleCenterBtn", E::Page, "console_webprocess|url=/Console/Index"},

        // ---- edition 4: the chat lists ----
        {M, "对话列表 · 历史对话", O::Click, "m_recentListBtn", E::Shows, "m_recentChatPage|王先生"},
        {M, "对话列表 · 访客对话", O::Click, "m_chatListBtn", E::Shows, "m_currentChatPage|王先生"},
        {M, "对话列表 · 选项", O::Arrow, "m_chatListBtn", E::Menu, "对话排序|对话结束|只显示说话的访客|清空已结束的对话"},
        {M, "选项 › 对话排序 › 访客最新消息时间", O::ArrowMenu, "m_chatListBtn > 对话排序 > 访客最新消息时间", E::Setting,
         "chat:sort=2"},
        {M, "选项 › 对话排序 › 最新动作时间", O::ArrowMenu, "m_chatListBtn > 对话排序 > 最新动作时间", E::Setting,
         "chat:sort=3"},
        {M, "选项 › 对话排序 › 建立对话时间", O::ArrowMenu, "m_chatListBtn > 对话排序 > 建立对话时间", E::Setting,
         "chat:sort=1"},
        {M, "选项 › 对话结束 › 自动关闭", O::ArrowMenu, "m_chatListBtn > 对话结束 > 自动关闭", E::Setting, "chat:chatend=2"},
        {M, "选项 › 对话结束 › 自动置后", O::ArrowMenu, "m_chatListBtn > 对话结束 > 自动置后", E::Setting, "chat:chatend=1"},
        {M, "选项 › 只显示说话的访客", O::ArrowMenu, "m_chatListBtn > 只显示说话的访客", E::Setting, "OnlyShowSpeakVisitor=1"},
        {M, "选项 › 只显示说话的访客（取消）", O::ArrowMenu, "m_chatListBtn > 只显示说话的访客", E::Setting,
         "OnlyShowSpeakVisitor=0"},
        {M, "选项 › 清空已结束的对话", O::ArrowMenu, "m_chatListBtn > 清空已结束的对话", E::RowGone, "v1003"},

        // ---- edition 4: the agent's panel on the chat page ----
        {M, "用户栏 · 锁屏", O::Click, "m_my_chat_userInfoWidget/m_lockBtn", E::Window, "UILockWnd|解锁"},
        {M, "用户栏 · 产品帮助文档", O::Click, "m_my_chat_userInfoWidget/m_helpBtn", E::Browser, "bzxq.html"},
        {M, "用户栏 · 获取更多资讯", O::Click, "m_my_chat_userInfoWidget/m_customerHelpBtn", E::Nothing,
         "a click does nothing: the pointer on it opens the pop-up"},
        {M, "用户栏 · 获取更多资讯（指向）", O::Hover, "m_my_chat_userInfoWidget/m_customerHelpBtn", E::Window,
         "UIWSMoreInfoWnd|查看"},
        {M, "更多资讯 › 系统", O::HoverClick, "m_my_chat_userInfoWidget/m_customerHelpBtn > m_systemBtn", E::Browser, "http"},
        {M, "更多资讯 › 机器人", O::HoverClick, "m_my_chat_userInfoWidget/m_customerHelpBtn > m_robotBtn", E::Browser, "http"},
        {M, "更多资讯 › Wendel机器人", O::HoverClick, "m_my_chat_userInfoWidget/m_customerHelpBtn > m_wendelRobotBtn",
         E::Browser, "http"},
        {M, "更多资讯 › Tovira系统", O::HoverClick, "m_my_chat_userInfoWidget/m_customerHelpBtn > m_toviraSystemBtn",
         E::Browser, "http"},
        {M, "更多资讯 › 关于", O::HoverClick, "m_my_chat_userInfoWidget/m_customerHelpBtn > m_aboutBtn", E::Browser, "http"},

        // ---- edition 4: the chat page's tool bar ----
        {M, "工具栏 · 字体", O::Click, "m_my_chat_toolBarPanel/m_fontBtn", E::Shows, "m_my_chat_fontPanel|客服字体：|访客字体："},
        {M, "字体 · 客服加粗", O::Click, "m_my_chat_customerFontPanel/m_fontBoldBtn", E::Font, "agent|bold"},
        {M, "字体 · 客服加粗（取消）", O::Click, "m_my_chat_customerFontPanel/m_fontBoldBtn", E::Font, "agent|-bold"},
        {M, "字体 · 客服斜体", O::Click, "m_my_chat_customerFontPanel/m_fontItalicBtn", E::Font, "agent|italic"},
        {M, "字体 · 客服斜体（取消）", O::Click, "m_my_chat_customerFontPanel/m_fontItalicBtn", E::Font, "agent|-italic"},
        {M, "字体 · 客服下划线", O::Click, "m_my_chat_customerFontPanel/m_fontUnderLineBtn", E::Font, "agent|underline"},
        {M, "字体 · 客服下划线（取消）", O::Click, "m_my_chat_customerFontPanel/m_fontUnderLineBtn", E::Font, "agent|-underline"},
        {M, "字体 · 客服颜色", O::Click, "m_my_chat_customerFontPanel/m_fontColorBtn", E::Window, "QColorDialog|#008000"},
        {M, "字体 · 访客加粗", O::Click, "m_my_chat_visitorFontPanel/m_fontBoldBtn", E::Font, "visitor|bold"},
        {M, "字体 · 访客加粗（取消）", O::Click, "m_my_chat_visitorFontPanel/m_fontBoldBtn", E::Font, "visitor|-bold"},
        {M, "字体 · 访客斜体", O::Click, "m_my_chat_visitorFontPanel/m_fontItalicBtn", E::Font, "visitor|italic"},
        {M, "字体 · 访客斜体（取消）", O::Click, "m_my_chat_visitorFontPanel/m_fontItalicBtn", E::Font, "visitor|-italic"},
        {M, "字体 · 访客下划线", O::Click, "m_my_chat_visitorFontPanel/m_fontUnderLineBtn", E::Font, "visitor|underline"},
        {M, "字体 · 访客下划线（取消）", O::Click, "m_my_chat_visitorFontPanel/m_fontUnderLineBtn", E::Font, "visitor|-underline"},
        {M, "字体 · 访客颜色", O::Click, "m_my_chat_visitorFontPanel/m_fontColorBtn", E::Window, "QColorDialog|#0000ff"},
        {M, "字体 · 文本模式", O::Click, "m_my_chat_txtBtn", E::Setting, "isBubble=0"},
        {M, "字体 · 气泡模式", O::Click, "m_my_chat_bubblebtn", E::Setting, "isBubble=1"},
        {M, "工具栏 · 字体（收起）", O::Click, "m_my_chat_toolBarPanel/m_fontBtn", E::Hides, "m_my_chat_fontPanel"},
        {M, "工具栏 · 表情", O::Click, "m_my_chat_toolBarPanel/m_emotionBtn", E::Window, "UIEmotionWnd|微笑|大笑|生气"},
        {M, "工具栏 · 发送图片", O::Click, "m_my_chat_toolBarPanel/m_pictureBtn", E::Window, "QFileDialog|打开"},
        {M, "工具栏 · 发送文件", O::Click, "m_my_chat_toolBarPanel/m_fileBtn", E::Window, "QFileDialog|打开"},
        {M, "工具栏 · 截图", O::Click, "m_my_chat_toolBarPanel/m_screenShotBtn", E::Window, "fullScreenWidget|@screen"},
        {M, "工具栏 · 截图选项", O::Arrow, "m_my_chat_toolBarPanel/m_screenShotBtn", E::Menu,
         "截图时隐藏当前窗口|双击后直接发送|双击后询问是否发送"},
        {M, "截图选项 › 截图时隐藏当前窗口", O::ArrowMenu, "m_my_chat_toolBarPanel/m_screenShotBtn > 截图时隐藏当前窗口",
         E::Setting, "screentype=hide"},
        {M, "截图选项 › 截图时隐藏当前窗口（取消）", O::ArrowMenu,
         "m_my_chat_toolBarPanel/m_screenShotBtn > 截图时隐藏当前窗口", E::Setting, "screentype="},
        {M, "截图选项 › 双击后直接发送", O::ArrowMenu, "m_my_chat_toolBarPanel/m_screenShotBtn > 双击后直接发送",
         E::Setting, "isasksend=0"},
        {M, "截图选项 › 双击后询问是否发送", O::ArrowMenu, "m_my_chat_toolBarPanel/m_screenShotBtn > 双击后询问是否发送",
         E::Setting, "isasksend=1"},
        {M, "工具栏 · 总结对话", O::Click, "m_my_chat_toolBarPanel/m_btn_aa_summary", E::Window,
         "对话总结|售前咨询|售后服务|无效对话"},
        {M, "工具栏 · 请求评分", O::Click, "m_my_chat_toolBarPanel/m_btn_aa_invite", E::Command, "DoExecCommChatMessageCmd|action=3"},
        {M, "工具栏 · 转移", O::Click, "m_my_chat_toolBarPanel/m_btn_aa_transfer", E::Window, "对话转移|周宁"},
        {M, "工具栏 · 屏蔽访客", O::Click, "m_my_chat_toolBarPanel/m_btn_aa_shield", E::Window, "屏蔽访客|203.0.113.7"},
        {M, "工具栏 · 复制对话", O::Click, "m_my_chat_toolBarPanel/m_btn_aa_copy", E::Clipboard,
         "你好，请问这款产品支持七天无理由退货吗？"},
        {M, "工具栏 · 消息记录", O::Click, "m_my_chat_toolBarPanel/m_btn_aa_history", E::Shows,
         "m_my_chat_widget/m_mc_historyWidgetPanel|你们的退货运费谁承担？"},
        {M, "工具栏 · 消息记录（收起）", O::Click, "m_my_chat_toolBarPanel/m_btn_aa_history", E::Hides,
         "m_my_chat_widget/m_mc_historyWidgetPanel"},

        // ---- edition 4: the rest of the chat page ----
        {M, "发送", O::Click, "m_my_chat_sendBtn", E::Sent, "稍等，我帮您查一下。"},
        {M, "发送方式", O::Arrow, "m_my_chat_sendBtn", E::Menu, "按Enter键发送消息|按Ctrl+Enter键发送消息"},
        {M, "发送方式 › Ctrl+Enter", O::ArrowMenu, "m_my_chat_sendBtn > 按Ctrl+Enter键发送消息", E::Setting,
         "sendtype=ctrl_enter"},
        {M, "发送方式 › Enter", O::ArrowMenu, "m_my_chat_sendBtn > 按Enter键发送消息", E::Setting, "sendtype=enter"},
        {M, "消息预览（关）", O::Click, "m_my_chat_checkBox", E::Setting, "composing=0"},
        {M, "消息预览（开）", O::Click, "m_my_chat_checkBox", E::Setting, "composing=1"},
        {M, "人工接管", O::Click, "m_my_chat_widget/m_robot_joinInBtn", E::Command, "DoSendRobotStopByChatID|c5001"},
        {M, "访客轨迹", O::Click, "m_my_chat_visitorTrackBtn", E::Shows, "m_my_chat_tarckWidgetPanel|产品列表"},
        {M, "访客名片", O::Click, "m_my_chat_visitorCardBtn", E::Shows, "m_my_chat_cardPanel|王先生|138****0000|杭州云帆贸易"},
        {M, "名片 · 保存", O::Click, "m_my_chat_cardPanel/m_saveBtn", E::Command, "SaveVisitorInfo|st1001"},
        {M, "名片 · 扩展查询", O::Click, "m_my_chat_cardPanel/m_searchBtn", E::Command, "PostHttpCardOrderExtendData|st1001"},
        {M, "名片 · 扩展字段", O::Look, "m_my_chat_cardPanel", E::Shows,
         "m_my_chat_cardPanel|订单号|下单渠道|天猫|CRM等级|A类客户"},
        {M, "名片 · 意向产品", O::Look, "m_my_chat_cardPanel", E::Window, "QListView|蓝牙耳机|蓝牙音箱", "",
         "m_my_chat_cardPanel/m_searchCBox=蓝牙"},
        {M, "名片 · 匹配规则", O::Look, "m_my_chat_cardPanel", E::Shows, "m_my_chat_cardPanel|匹配规则|搜索引擎访客·售前"},
        {M, "名片 · 名片接口", O::Click, "m_my_chat_cardPanel/m_saveBtn", E::Command, "PostHttpCardInfoExtendData|/crm/card"},
        {M, "对话 · 名片接口返回", O::Look, "m_my_chat_chatRecordWidgetPanel", E::Shows,
         "m_my_chat_chatRecordWidgetPanel|上传访客名片数据---返回码：200"},
        {M, "常用语", O::Look, "m_my_chat_commonWordTreeWidget", E::Shows, "m_my_chat_commonWordTreeWidget|公司常用语|问候|售后"},
        {M, "常用语 · 编辑", O::Click, "m_my_chat_modifyCommonWordBtn", E::Window,
         "UISettingCommonWordWnd|常用语设置|新建目录|新建回复|修改|删除|上移|下移|保存|导出|导入"},

        // ---- what the service sends beyond the live chats, as the windows show it ----
        // (Edition 4's chat list has rows for visitors' chats only: no notice row there.)
        {S, "对话列表 · 公告", O::Look, "m_chatListView", E::Shows, "m_chatListView|系统公告：12月15日凌晨系统升级"},
        {S, "对话 · 访客搜索词", O::Look, "m_chatRecordWidgetPanel", E::Shows, "m_chatRecordWidgetPanel|搜索: 在线客服"},
        {S, "对话 · 手机号隐藏", O::Look, "m_chatRecordWidgetPanel", E::Shows,
         "m_chatRecordWidgetPanel|139****5678|158****1111", "", "fire:c5001-writes-mobile"},
        {S, "对话 · 手机号不外露", O::Look, "m_chatRecordWidgetPanel", E::Lacks, "m_chatRecordWidgetPanel|13912345678"},
        {S, "个人设置 › 自动回复（服务器设置）", O::Menu, "m_navPersonalSettingBtn > 自动回复", E::Window,
         "UiCommonApplyWidget|您好，示例科技客服很高兴为您服务！|请问您还在吗？有问题随时告诉我。|180"},
        // A visitor off the sites for a while leaves the count of visitors on
        // the sites and moves to the left ones; the frame counts the event.
        {S, "状态栏 · 访客暂时离开", O::Look, "m_lCurrentVisitorCount", E::Counted,
         "m_lCurrentVisitorCount|-1|m_lTodayVisitorNumber|1", "", "fire:v0901-steps-away"},
        {S, "联系列表 · 暂时离开的访客", O::Look, "m_contactTreeView", E::TreeRow, "m_contactTreeView|已离开/上海v0901"},
        // The service's notices, the robot's count, its pushed answer and its
        // hand-over in a chat it answers, a colleague's transfer, and the
        // sounds of a lost and a restored connection.
        {S, "通知 · 服务通知", O::Look, "m_chatListView", E::Window,
         "UINotifyMessageBox|今晚22:00至22:30系统例行维护，期间可能短暂掉线。", "", "fire:service-pop-notice"},
        {S, "通知 · 免费电话", O::Look, "m_chatListView", E::Window, "UINotifyMessageBox|您有一条留电(0571-86001234)未回复！", "",
         "fire:free-phone-call"},
        {S, "通知 · 访客留言", O::Look, "m_chatListView", E::Window, "UINotifyMessageBox|您有客人留言未查看！", "",
         "fire:visitor-leaves-message"},
        {S, "通知 · 未读留言数", O::Look, "m_chatListView", E::Window, "UINotifyMessageBox|您有客人留言未查看！", "",
         "fire:leave-word-count"},
        {S, "机器人 · 接待数", O::Look, "m_chatListView", E::Command, "GetAIChatSize", "", "fire:robot-count-1"},
        {S, "机器人 · 新对话", O::Look, "m_chatListView", E::Command, "DoExecSendRichTextMsgCmd|您好，我是智能助手小T", "",
         "set:isautoreply=1 + fire:v1008-arrives + fire:c5008-opens"},
        {S, "机器人 · 推送回答", O::Look, "m_chatListView", E::Command, "DoExecSendRichTextMsgCmd|耳机整机保修一年，电池保修六个月。", "",
         "fire:c5008-robot-pushes"},
        {S, "机器人 · 转人工", O::Look, "m_chatListView", E::Command, "DoSendRobotStopByChatID|c5008", "",
         "fire:c5008-robot-hands-over"},
        {S, "对话列表 · 同事转来的对话", O::Look, "m_chatListView", E::Shows, "m_chatListView|许女士", "",
         "set:isautoreply=0 + fire:v1009-arrives + fire:c5009-handed-over"},
        {S, "网络 · 断开提示音", O::Look, "m_chatListView", E::Sound, "wav/offline.wav", "", "fire:connection-lost"},
        {S, "网络 · 恢复提示音", O::Look, "m_chatListView", E::Sound, "wav/online.wav", "", "fire:connection-back"},
        {S, "对话列表 · 转来的对话", O::ChatRow, "m_chatListView > v1009", E::Shows, "m_chatRecordWidgetPanel|我想批量采购一批蓝牙音箱"},
        // The chat held at login comes with its records (last: it changes the chat on show).
        {S, "对话列表 · 登录时的对话", O::ChatRow, "m_chatListView > v0903", E::Shows,
         "m_chatRecordWidgetPanel|请问上次预约的安装师傅什么时候到？|已经安排好了，明天上午九点上门。"},

        {M, "对话 · 访客搜索词", O::Look, "m_my_chat_chatRecordWidgetPanel", E::Shows,
         "m_my_chat_chatRecordWidgetPanel|搜索: 在线客服"},
        {M, "对话 · 手机号隐藏", O::Look, "m_my_chat_chatRecordWidgetPanel", E::Shows,
         "m_my_chat_chatRecordWidgetPanel|139****5678|158****1111", "", "fire:c5001-writes-mobile"},
        {M, "对话 · 手机号不外露", O::Look, "m_my_chat_chatRecordWidgetPanel", E::Lacks,
         "m_my_chat_chatRecordWidgetPanel|13912345678"},
        {M, "对话列表 · 消息预览隐藏手机号", O::Look, "m_currentChatPage", E::Shows, "m_currentChatPage|我手机 139*"},
        {M, "对话 · 百度信息", O::Look, "m_my_chat_chatRecordWidgetPanel", E::Shows,
         "m_my_chat_chatRecordWidgetPanel|百度信息：|蓝牙耳机 退货"},
        {M, "对话 · 对话接口", O::Look, "m_my_chat_chatRecordWidgetPanel", E::Shows,
         "m_my_chat_chatRecordWidgetPanel|对话接口数据---返回码：200"},
        // The service's notices, the robot's count, its pushed answer and its
        // hand-over in a chat it answers, a colleague's transfer, and the
        // sounds of a lost and a restored connection.
        {M, "通知 · 服务通知", O::Look, "m_currentChatPage", E::Window,
         "UINotifyMessageBox|今晚22:00至22:30系统例行维护，期间可能短暂掉线。", "", "fire:service-pop-notice"},
        {M, "通知 · 免费电话", O::Look, "m_currentChatPage", E::Window, "UINotifyMessageBox|您有一条留电(0571-86001234)未回复！", "",
         "fire:free-phone-call"},
        {M, "通知 · 访客留言", O::Look, "m_currentChatPage", E::Window, "UINotifyMessageBox|您有客人留言未查看！", "",
         "fire:visitor-leaves-message"},
        {M, "通知 · 未读留言数", O::Look, "m_currentChatPage", E::Window, "UINotifyMessageBox|您有客人留言未查看！", "",
         "fire:leave-word-count"},
        {M, "机器人 · 接待数", O::Look, "m_currentChatPage", E::Command, "GetAIChatSize", "", "fire:robot-count-1"},
        {M, "机器人 · 新对话", O::Look, "m_currentChatPage", E::Command, "DoExecSendRichTextMsgCmd|您好，我是智能助手小T", "",
         "set:isautoreply=1 + fire:v1008-arrives + fire:c5008-opens"},
        {M, "机器人 · 推送回答", O::Look, "m_currentChatPage", E::Command, "DoExecSendRichTextMsgCmd|耳机整机保修一年，电池保修六个月。", "",
         "fire:c5008-robot-pushes"},
        {M, "机器人 · 转人工", O::Look, "m_currentChatPage", E::Command, "DoSendRobotStopByChatID|c5008", "",
         "fire:c5008-robot-hands-over"},
        {M, "对话列表 · 同事转来的对话", O::Look, "m_currentChatPage", E::Shows, "m_currentChatPage|许女士", "",
         "set:isautoreply=0 + fire:v1009-arrives + fire:c5009-handed-over"},
        {M, "网络 · 断开提示音", O::Look, "m_currentChatPage", E::Sound, "wav/offline.wav", "", "fire:connection-lost"},
        {M, "网络 · 恢复提示音", O::Look, "m_currentChatPage", E::Sound, "wav/online.wav", "", "fire:connection-back"},
        {M, "对话列表 · 转来的对话", O::ChatRow, "m_currentChatPage > v1009", E::Shows, "m_my_chat_chatRecordWidgetPanel|我想批量采购一批蓝牙音箱"},
        // The agent's earlier chats, in the recent list as ended chats.
        {M, "历史对话 · 往期对话", O::Click, "m_recentListBtn", E::Shows, "m_recentChatPage|周经理|刘先生"},
        {M, "历史对话 · 往期对话已结束", O::Look, "m_recentChatPage", E::Ended, "m_recentChatPage|v0801|v0802"},
        {M, "对话列表 · 访客对话（回到）", O::Click, "m_chatListBtn", E::Shows, "m_currentChatPage|王先生"},
        {M, "对话列表 · 登录时的对话", O::ChatRow, "m_currentChatPage > v0903", E::Shows,
         "m_my_chat_chatRecordWidgetPanel|请问上次预约的安装师傅什么时候到？|已经安排好了，明天上午九点上门。"},
    };
    return doors;
}

} // namespace Doors
