// Script of the chat transcript page (chat.html). A file of its own, so every
// open chat view shares one cached copy of its text instead of each page
// keeping its own.
(function () {
    "use strict";

    // The client publishes its bridge under this name before the page's scripts run.
    function bridge() { return window.chatHistory || null; }

    var state = {
        chat: { type: "", userid: "", name: "", customerid: "", customername: "", searchengineid: "" },
        pictures: {},        // message id -> picture element still waiting or shown
        names: {},           // sender id -> display name asked of the client once
        sides: {}            // sender id -> side of his lines, asked of the client once
    };

    var records = document.getElementById("records");
    // Lines go into a tree of blocks, each holding at most kFanOut children,
    // kLevels deep: laying out and painting a new line then looks at about the
    // same number of boxes early in a chat and deep into a long one (a flat
    // list of lines or blocks makes each new line cost more the longer the chat).
    // The client puts most visitor lines into the same tree itself, without a
    // script (JsNewChatHelper): both take the last block of each level as the
    // open one.
    var kFanOut = 16;
    var kLevels = 3;
    // Whether the reader is at the end; new lines keep the view there.
    var followBottom = true;
    var scrollQueued = false;
    // Where the page last was, by its own scroll or the reader's.
    var lastOffset = 0;

    function text(value) {
        return (value === undefined || value === null) ? "" : String(value);
    }

    function isObject(value) {
        return value !== null && typeof value === "object";
    }

    function nearBottom() {
        var body = document.body;
        return body.scrollHeight - (window.pageYOffset + window.innerHeight) < 40;
    }

    function scrollBottom() {
        window.scrollTo(0, document.body.scrollHeight);
        lastOffset = window.pageYOffset;
    }

    // One scroll after a run of appended lines, once they are laid out.
    function queueScroll() {
        if (scrollQueued || !followBottom)
            return;
        scrollQueued = true;
        window.setTimeout(function () {
            scrollQueued = false;
            if (followBottom)
                scrollBottom();
            refreshUnread();
        }, 0);
    }

    // The engine sends scroll events later, and also when the page only grew:
    // by then new lines may have made the page taller. Only a scroll to another
    // place than the page's own last one says whether the reader left the end.
    window.addEventListener("scroll", function () {
        if (window.pageYOffset !== lastOffset) {
            lastOffset = window.pageYOffset;
            followBottom = nearBottom();
        }
        refreshUnread();
    });
    window.addEventListener("resize", queueScroll);
    // A picture's height is known only once it has loaded: a followed page
    // then goes on to its new end.
    document.addEventListener("load", function (event) {
        if (event.target && event.target.tagName === "IMG")
            queueScroll();
    }, true);

    function newBlock(parent) {
        var element = document.createElement("div");
        element.className = "block";
        parent.appendChild(element);
        return element;
    }

    // The innermost block with room, opening new blocks where the tree is full.
    function openBlock() {
        var openBlocks = [];   // the last block of each level, outermost first
        for (var parent = records, depth = 0; depth < kLevels && parent; ++depth)
            parent = openBlocks[depth] = parent.lastElementChild;
        var level = kLevels - 1;
        while (level >= 0 && (!openBlocks[level] || openBlocks[level].childElementCount >= kFanOut))
            --level;
        if (level < 0) {
            openBlocks[0] = newBlock(records);
            level = 0;
        }
        for (var inner = level + 1; inner < kLevels; ++inner)
            openBlocks[inner] = newBlock(openBlocks[inner - 1]);
        return openBlocks[kLevels - 1];
    }

    // Lines the client put in itself scroll the page as the page's own do; so
    // do the fonts, the message style and the visitor's details it sets itself
    // (JsChatFontSheet, the body's class, JsVisitorPageInfo::PageText).
    var changes = new MutationObserver(queueScroll);
    changes.observe(records, { childList: true, subtree: true });
    changes.observe(document.getElementById("fontStyle"), { childList: true, characterData: true, subtree: true });
    changes.observe(document.body, { attributes: true, attributeFilter: ["class"] });
    changes.observe(document.getElementById("visitorInfo"),
                    { childList: true, attributes: true, attributeFilter: ["class"] });

    // Appends one element at the end of the transcript; the page is never rebuilt.
    function append(element) {
        openBlock().appendChild(element);
        queueScroll();
    }

    function span(className, value) {
        var element = document.createElement("span");
        element.className = className;
        element.textContent = text(value);
        return element;
    }

    // The agent is the body's: the client writes him there without a script
    // (JsNewChatHelper), as JsSetUserInfo does.
    function agentId() {
        return document.body.getAttribute("data-agentid") || "";
    }

    function displayName(sendId, given) {
        if (given)
            return given;
        var agentName = document.body.getAttribute("data-agentname");
        if (sendId === agentId() && agentName)
            return agentName;
        if (!sendId)
            return "";
        if (!state.names.hasOwnProperty(sendId)) {
            var b = bridge(), name = "";
            if (b && b.GetDisplayNameById)
                name = text(b.GetDisplayNameById(sendId));
            state.names[sendId] = name || sendId;
        }
        return state.names[sendId];
    }

    // The side a sender writes on: "customer" the agent himself, "colleague"
    // another agent in a visitor's chat (who holds the chat the agent watches,
    // who handed it over), else the other party's, "visitor". The client knows
    // who is whom; the page asks it once per sender.
    function sideOfSender(sendId) {
        if (sendId !== "" && sendId === agentId())
            return "customer";
        if (!sendId)
            return "visitor";
        if (!state.sides.hasOwnProperty(sendId)) {
            var b = bridge();
            var side = b && b.LineSide ? text(b.LineSide(sendId)) : "";
            state.sides[sendId] = side === "colleague" ? "colleague" : "visitor";
        }
        return state.sides[sendId];
    }

    // A colleague's line is drawn on the agents' side, marked as his.
    var sideClasses = { customer: "customer", colleague: "customer colleague", visitor: "visitor" };

    function kindOf(msgType) {
        switch (text(msgType)) {
        case "message": case "1": return "message";
        case "file": case "2": return "file";
        case "screenShots": case "3": return "picture";
        default: return "";
        }
    }

    function fileName(url) {
        var plain = text(url).split("?")[0].split("#")[0];
        var parts = plain.split("/");
        return parts[parts.length - 1] || text(url);
    }

    // The agent's own pictures come as local paths: made into file addresses
    // here, so no character of the path is read as part of an address.
    function pictureAddress(src) {
        var value = text(src);
        if (value.charAt(0) !== "/")
            return value;
        return "file://" + value.split("/").map(encodeURIComponent).join("/");
    }

    function pictureElement(messageId, src) {
        var img = document.createElement("img");
        img.className = "picture";
        img.setAttribute("src", pictureAddress(src));
        img.onclick = function () {
            var b = bridge();
            if (b && b.OpenPicture)
                b.OpenPicture(img.getAttribute("src"));
        };
        if (messageId)
            state.pictures[messageId] = img;
        return img;
    }

    // A text as the client shows it: mobile numbers hidden when the company
    // hides them. A file's name is the visitor's text; the address the file
    // is fetched from stays whole.
    function shownText(value) {
        var b = bridge();
        return b && b.ShownText ? text(b.ShownText(text(value))) : text(value);
    }

    function fileElement(url) {
        var link = span("file", shownText(fileName(url)));
        link.title = shownText(url);
        link.onclick = function () {
            var b = bridge();
            if (b && b.DownloadUrl)
                b.DownloadUrl(text(url));
        };
        return link;
    }

    // The empty elements of a line of either side, parsed once. Lines are copies
    // of it: a copy shares its elements' attribute storage with the original
    // instead of each element keeping its own, nearly 1 KB less per line.
    var lineSkeletons = {};
    function lineSkeleton(side) {
        if (!lineSkeletons[side]) {
            var holder = document.createElement("div");
            holder.innerHTML = '<div class="line ' + side + '"><div class="head"></div><div class="content"></div></div>';
            lineSkeletons[side] = holder.firstChild;
        }
        return lineSkeletons[side];
    }

    // The sender and the time share the head's one text: every open chat keeps
    // a page, and elements of their own for the two cost each line about 1 KB.
    var kHeadGap = "  ";

    // A name is one line, and its writing direction stays inside it: one with
    // right-to-left letters or direction marks gets an isolating element of its
    // own, so the time beside it keeps its order. Other heads stay one text.
    var kLineBreaks = /[\n\r\u000b\u000c\u0085\u2028\u2029]/g;
    var kDirectional = /[\u0590-\u08ff\ufb1d-\ufdff\ufe70-\ufeff\u200e\u200f\u061c\u202a-\u202e\u2066-\u2069]|\ud802[\udc00-\udfff]|\ud83a/;
    function setHead(head, name, time) {
        name = name.replace(kLineBreaks, " ");
        if (!kDirectional.test(name)) {
            head.textContent = name + kHeadGap + time;
            return;
        }
        var isolated = document.createElement("span");
        isolated.className = "name";
        isolated.textContent = name;
        head.textContent = "";
        head.appendChild(isolated);
        head.appendChild(document.createTextNode(kHeadGap + time));
    }

    function breakTextNode(node) {
        var pieces = TvTextBreaks.pieces(node.data);
        if (pieces)
            node.parentNode.replaceChild(pieces, node);
    }

    // Break chances in the long runs of every text below the element; the
    // markup itself is left as it is.
    function breakLongRuns(element) {
        if (!TvTextBreaks.hasLongRun(element.textContent))
            return;
        var texts = [];
        var walker = document.createTreeWalker(element, NodeFilter.SHOW_TEXT, null, false);
        for (var node = walker.nextNode(); node; node = walker.nextNode())
            texts.push(node);
        for (var i = 0; i < texts.length; ++i)
            breakTextNode(texts[i]);
    }

    // One transcript line. The body of a text message is markup made by the client
    // (escaped text with emotion pictures); everything else is set as plain text.
    function line(record, trustedBody, side) {
        var sendId = text(record.sendId);
        var element = lineSkeleton(sideClasses[side || sideOfSender(sendId)]).cloneNode(true);
        element.setAttribute("data-msgid", text(record.messageId));
        setHead(element.firstChild, displayName(sendId, text(record.senderDisplayName)), text(record.time));

        var content = element.lastChild;
        switch (kindOf(record.msgType)) {
        case "message":
            if (trustedBody)
                content.innerHTML = text(record.body);
            else
                content.textContent = text(record.body);
            break;
        case "file":
            content.appendChild(fileElement(record.fileUrl));
            break;
        case "picture":
            content.appendChild(pictureElement(text(record.messageId), record.fileUrl));
            break;
        default:
            content.textContent = text(record.body);
            break;
        }
        breakLongRuns(content);
        return element;
    }

    function fontRule(side) {
        var sheet = document.getElementById("fontStyle").sheet;
        var selector = side === "visitor" ? ".line.visitor .content" : ".line.customer .content";
        for (var i = 0; i < sheet.cssRules.length; ++i) {
            if (sheet.cssRules[i].selectorText === selector)
                return sheet.cssRules[i];
        }
        sheet.insertRule(selector + " { }", sheet.cssRules.length);
        return sheet.cssRules[sheet.cssRules.length - 1];
    }

    // Windows' Chinese families by either of their names. Where they are not
    // installed the page's Chinese font draws the whole line, Latin letters
    // too, as these fonts do on Windows; one font a line also spares each
    // page a fallback font of its own.
    var chineseFamilies = [
        "微软雅黑", "microsoft yahei", "微软雅黑 light", "microsoft yahei light", "微软雅黑 ui", "microsoft yahei ui",
        "微软正黑体", "microsoft jhenghei", "黑体", "simhei", "宋体", "simsun", "新宋体", "nsimsun",
        "楷体", "kaiti", "仿宋", "fangsong", "等线", "dengxian"
    ];

    function familyList(family) {
        var name = family.replace(/["\\]/g, "");
        var list = "\"" + name + "\"";
        if (chineseFamilies.indexOf(name.toLowerCase()) >= 0)
            list += ", \"WenQuanYi Micro Hei\", sans-serif";
        return list;
    }

    function sideOf(side) {
        return text(side) === "visitor" ? "visitor" : "customer";
    }

    var visitorLabels = [
        ["cusName", "访客名称"], ["visitorUserId", "访客ID"], ["location", "地区"], ["ip", "IP"],
        ["IPexplain", "IP说明"], ["device", "设备"], ["system", "操作系统"], ["ie", "浏览器"],
        ["baselineSize", "分辨率"], ["colorDepth", "颜色"], ["language", "语言"], ["timeSet", "时区"],
        ["searchEngineId", "搜索引擎"], ["keyWord", "关键词"], ["fromWeb", "来源网页"],
        ["cusSource", "首次访问"], ["lastActiveUrl", "当前页面"], ["lastActiveUrlTitle", "页面标题"],
        ["browserTitle", "浏览标题"], ["visitorTime", "访问时间"], ["stayTime", "停留时间"],
        ["visitorCount", "访问次数"], ["invteChatCount", "邀请次数"], ["denyCount", "拒绝次数"],
        ["cusType", "访客类型"], ["chatType", "对话类型"], ["chatid", "对话ID"]
    ];

    // The service names the visitor's device by a code word.
    var deviceNames = { "pc": "电脑", "phone": "手机", "wx": "微信" };

    function shownValue(key, value) {
        if (key === "device" && deviceNames.hasOwnProperty(value))
            return deviceNames[value];
        return value;
    }

    function infoRow(rows, label, value) {
        rows.push(label + "：" + value);
    }

    // ---- functions the client calls ----

    window.JsSetUserInfo = function (info) {
        if (!isObject(info))
            return;
        document.body.setAttribute("data-agentid", text(info.userid));
        document.body.setAttribute("data-agentname", text(info.name));
    };

    window.jsInit = function (info) {
        if (!isObject(info))
            return;
        for (var key in state.chat) {
            if (state.chat.hasOwnProperty(key))
                state.chat[key] = text(info[key]);
        }
        document.body.setAttribute("data-chattype", state.chat.type);
        document.body.setAttribute("data-chatuserid", state.chat.userid);
    };

    window.JsSetHistoryRecode = function (record) {
        if (!isObject(record))
            return;
        var side = sideOfSender(text(record.sendId));
        var element = line(record, true, side);
        var own = side === "customer";
        // The agent's answer goes to the end of the chat, wherever he had
        // scrolled to, and what was unread has been read.
        if (own)
            followBottom = true;
        append(element);
        if (own)
            clearUnread();
    };

    // The client sets each name of a system line between U+2068 and U+2069
    // where its writing direction could move the text beside it: such a name
    // gets an isolating element of its own, as in a line's head.
    function setSystemText(element, value) {
        if (value.indexOf("\u2068") < 0) {
            element.appendChild(document.createTextNode(value));
            return;
        }
        var start = 0, depth = 0, nameStart = -1;
        for (var i = 0; i < value.length; ++i) {
            var code = value.charCodeAt(i);
            if (code === 0x2068 && depth === 0) {
                if (i > start)
                    element.appendChild(document.createTextNode(value.substring(start, i)));
                nameStart = i + 1;
                depth = 1;
            } else if (code >= 0x2066 && code <= 0x2068 && depth > 0) {
                ++depth;
            } else if (code === 0x2069 && depth > 0 && --depth === 0) {
                var isolated = document.createElement("span");
                isolated.className = "name";
                isolated.textContent = value.substring(nameStart, i);
                element.appendChild(isolated);
                start = i + 1;
            }
        }
        if (depth > 0)
            start = nameStart - 1;
        if (start < value.length)
            element.appendChild(document.createTextNode(value.substring(start)));
    }

    // The client's own system lines break with "</br>" (the Baidu
    // information); every other character of the line stays text.
    var kSystemBreak = "</br>";

    window.AddSystemInfo = function (message) {
        var element = document.createElement("div");
        element.className = "system";
        var parts = text(message).split(kSystemBreak);
        for (var i = 0; i < parts.length; ++i) {
            if (i > 0)
                element.appendChild(document.createElement("br"));
            setSystemText(element, parts[i]);
        }
        breakLongRuns(element);
        append(element);
    };

    window.UpdatePicturePath = function (messageId, path) {
        var img = state.pictures[text(messageId)];
        if (img)
            img.setAttribute("src", pictureAddress(path));
    };

    // The client writes the font style element itself as these two leave it
    // (JsChatFontSheet); they stay for callers that call them.
    window.JsSetFont = function (font, side) {
        if (!isObject(font))
            return;
        var style = fontRule(sideOf(side)).style;
        var family = text(font.family);
        style.fontFamily = family ? familyList(family) : "";
        var size = parseInt(text(font.size), 10);
        style.fontSize = size > 0 && size < 200 ? size + "pt" : "";
        style.fontWeight = text(font.bold) === "1" ? "bold" : "normal";
        style.fontStyle = text(font.italic) === "1" ? "italic" : "normal";
        style.textDecoration = text(font.underline) === "1" ? "underline" : "none";
        queueScroll();
    };

    window.JsSetFontColor = function (color, side) {
        var value = text(color);
        if (!/^#[0-9a-fA-F]{6}$/.test(value))
            return;
        fontRule(sideOf(side)).style.color = value;
    };

    // The details are one text of a row per field: a table of cells costs each
    // open chat's page several times as much memory. The client writes the
    // same text itself (JsVisitorPageInfo::PageText).
    window.JsSetVisitorInfo = function (info, extra) {
        var rows = [];
        if (isObject(info)) {
            for (var i = 0; i < visitorLabels.length; ++i) {
                var value = text(info[visitorLabels[i][0]]);
                if (value)
                    infoRow(rows, visitorLabels[i][1], shownValue(visitorLabels[i][0], value));
            }
        }
        if (isObject(extra)) {
            for (var label in extra) {
                if (extra.hasOwnProperty(label))
                    infoRow(rows, label, text(extra[label]));
            }
        }
        var box = document.getElementById("visitorInfo");
        box.textContent = rows.join("\n");
        box.className = rows.length ? "shown" : "";
        // The details sit above the lines: a followed page keeps its end in view.
        queueScroll();
    };

    window.searchRules = function (track) {
        var box = document.getElementById("searchRules");
        if (!isObject(track) || !(text(track.keyword) || text(track.searching))) {
            box.className = "";
            box.textContent = "";
        } else {
            box.textContent = text(track.createtime) + " 搜索: " + (text(track.keyword) || text(track.searching))
                + (text(track.url) ? " (" + text(track.url) + ")" : "");
            box.className = "shown";
        }
        queueScroll();
    };

    // The record list of the chat so far, as the server keeps it; its texts are shown as text.
    window.jsCurrentChatRecorder = function (list) {
        var items = Array.isArray(list) ? list : (isObject(list) && Array.isArray(list.data) ? list.data : []);
        for (var i = 0; i < items.length; ++i) {
            var item = items[i];
            if (!isObject(item))
                continue;
            append(line({
                messageId: text(item.messageId || item.id),
                msgType: text(item.msgType || item.type || "message"),
                body: text(item.body !== undefined ? item.body : item.content),
                sendId: text(item.sendId || item.from),
                time: text(item.time),
                fileUrl: text(item.fileUrl || item.body),
                senderDisplayName: text(item.senderDisplayName || item.fromName)
            }, false));
        }
    };

    var unreadCount = 0;

    function clearUnread() {
        unreadCount = 0;
        var box = document.getElementById("unread");
        box.className = "";
        box.textContent = "";
    }

    // Whether the first of the last count visitor lines starts above the
    // view: only then is anything unread out of sight.
    function unreadOutOfSight(count) {
        var lines = records.querySelectorAll(".line.visitor");
        // Lines the page does not hold are not in sight either.
        if (lines.length < count)
            return true;
        var first = lines[Math.max(0, lines.length - count)];
        var rect = first.getBoundingClientRect();
        return rect.top < 0 || lines[lines.length - 1].getBoundingClientRect().bottom > window.innerHeight;
    }

    // The count stays only while an unread line is out of sight.
    function refreshUnread() {
        if (unreadCount > 0 && !unreadOutOfSight(unreadCount))
            clearUnread();
    }

    window.JsSetUnread = function (info) {
        var box = document.getElementById("unread");
        var count = isObject(info) ? parseInt(text(info.unreadmsg), 10) : 0;
        if (!(count > 0) || !unreadOutOfSight(count)) {
            clearUnread();
            return;
        }
        unreadCount = count;
        box.textContent = count + " 条未读消息";
        box.className = "shown";
    };

    // Read: the agent clicks the count, or scrolls down to the end of the chat.
    document.getElementById("unread").addEventListener("click", function () {
        clearUnread();
        followBottom = true;
        scrollBottom();
    });
    window.addEventListener("mousewheel", function (event) {
        if (event.wheelDelta < 0 && nearBottom())
            clearUnread();
    });

    window.bubbleFlag = function (on) {
        document.body.className = on === true ? "bubble" : "";
        queueScroll();
    };

    // The page lays itself out by its window: the view's size is not kept.
    window.OnSizeChanged = function () {
    };

    window.scrollBottom = function () {
        followBottom = true;
        scrollBottom();
    };

    function ready() {
        var b = bridge();
        if (b && b.IsLoadFinished)
            b.IsLoadFinished();
    }

    if (document.readyState === "loading")
        document.addEventListener("DOMContentLoaded", ready);
    else
        ready();
})();
