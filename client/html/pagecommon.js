// Shared by the history, track and colleague-monitor pages: plain-text
// elements, the client API request and the ready handshake with the client.
var TvPage = (function () {
    "use strict";

    function text(value) {
        return (value === undefined || value === null) ? "" : String(value);
    }

    // A text of any length shows at once: beyond kShownLength characters
    // only its head, with a mark that it goes on (the whole stays with the
    // service).
    var kShownLength = 20000;
    function shown(value) {
        if (value.length <= kShownLength)
            return value;
        var length = kShownLength;
        var code = value.charCodeAt(length - 1);
        if (code >= 0xd800 && code <= 0xdbff)
            --length;
        return value.substring(0, length) + "……（消息过长，只显示前 " + length + " 个字，共 " + value.length + " 个字）";
    }

    // A name shows its head: no view shows more of a name than this, and
    // the rest of a name of a million characters would cost every page and
    // call it passes through.
    var kNameLength = 256;
    function nameHead(value) {
        var name = text(value);
        if (name.length <= kNameLength)
            return name;
        var length = kNameLength - 1;
        var code = name.charCodeAt(length - 1);
        if (code >= 0xd800 && code <= 0xdbff)
            --length;
        return name.substring(0, length) + "\u2026";
    }

    // Sets value as the node's text, with break chances in its long runs.
    function setText(node, value) {
        var pieces = TvTextBreaks.pieces(value);
        node.textContent = pieces ? "" : value;
        if (pieces)
            node.appendChild(pieces);
    }

    // Outside text is always set as text, never as markup. An option's text
    // stays one text: a list box shows no markup inside it.
    function el(tag, className, content) {
        var node = document.createElement(tag);
        if (className)
            node.className = className;
        if (content === undefined)
            return node;
        if (tag === "option")
            node.textContent = shown(text(content));
        else
            setText(node, shown(text(content)));
        return node;
    }

    function clear(node) {
        while (node.firstChild)
            node.removeChild(node.firstChild);
    }

    function query(params) {
        var parts = [];
        for (var key in params) {
            if (Object.prototype.hasOwnProperty.call(params, key))
                parts.push(encodeURIComponent(key) + "=" + encodeURIComponent(text(params[key])));
        }
        return parts.join("&");
    }

    // GET of the client API with the agent's token as a header; done(error, data).
    // A later request of the same page replaces an earlier one still running.
    function request(bridge, params, token, done) {
        var api = bridge && bridge.GetClientApiUrl ? text(bridge.GetClientApiUrl()) : "";
        if (!/^https?:\/\//i.test(api)) {
            done("noapi", null);
            return null;
        }
        var xhr = new XMLHttpRequest();
        xhr.open("GET", api + (api.indexOf("?") < 0 ? "?" : "&") + query(params), true);
        if (token)
            xhr.setRequestHeader("token", token);
        xhr.onreadystatechange = function () {
            if (xhr.readyState !== 4)
                return;
            if (xhr.status !== 200) {
                done("http", null);
                return;
            }
            var data = null;
            try {
                data = JSON.parse(xhr.responseText);
            } catch (e) {
                done("json", null);
                return;
            }
            if (!data || typeof data !== "object" || !(data.list instanceof Array)) {
                done("json", null);
                return;
            }
            done(null, data);
        };
        xhr.send(null);
        return xhr;
    }

    // Shows the identifiers in the head line, as "label：value" each.
    function showHead(head, pairs) {
        clear(head);
        for (var i = 0; i < pairs.length; ++i)
            head.appendChild(el("span", "", pairs[i][0] + "：" + text(pairs[i][1])));
    }

    // Fills a list from one request; a newer list replaces the one still loading.
    function ListLoader(list, status, texts) {
        var current = null;
        this.load = function (bridge, params, token, addItem, answered) {
            if (current && current.abort)
                current.abort();
            clear(list);
            status.textContent = "正在加载…";
            current = request(bridge, params, token, function (error, data) {
                current = null;
                if (error) {
                    status.textContent = texts.failed;
                    return;
                }
                if (answered)
                    answered(data);
                status.textContent = data.list.length ? "" : texts.empty;
                for (var i = 0; i < data.list.length; ++i)
                    addItem(data.list[i] || {});
            });
        };
    }

    // The text as the client shows it (mobile numbers hidden when the company
    // hides them), asked of the page's bridge.
    function masked(bridgeName, value) {
        var b = window[bridgeName];
        return b && b.ShownText ? b.ShownText(text(value)) : text(value);
    }

    // A name as the page shows it: its head, mobile numbers hidden.
    function maskedName(bridgeName, value) {
        return masked(bridgeName, nameHead(value));
    }

    // The page's functions exist now: tell the client, which then sends its calls.
    function ready(bridgeName) {
        window.OnSizeChanged = window.OnSizeChanged || function () {};
        window.scrollBottom = window.scrollBottom || function () {
            window.scrollTo(0, document.body.scrollHeight);
        };
        var b = window[bridgeName];
        if (b && b.IsLoadFinished)
            b.IsLoadFinished();
    }

    // The history and track pages of a visitor: the head names him (by his id,
    // mobile numbers hidden, until the service answers with his name) with
    // his address and what page.head adds; the list below holds what the
    // service answers for the values the client hands over (InitData).
    // page: bridge (the name of the client's object), list (the list's
    // element), texts (of the ListLoader), cmd and params (the service's
    // command and the names of the values it takes, in their order), head
    // ([label, value name] pairs after the address) and add (adds an item).
    function visitorPage(page) {
        var head = document.getElementById("head");
        var loader = new ListLoader(page.list, document.getElementById("status"), page.texts);
        function showVisitor(name, info) {
            var pairs = [["访客", name], ["IP", info.ip]];
            for (var i = 0; i < page.head.length; ++i)
                pairs.push([page.head[i][0], info[page.head[i][1]]]);
            showHead(head, pairs);
        }
        window.InitData = function (info) {
            if (!info || typeof info !== "object")
                return;
            showVisitor(maskedName(page.bridge, info.vid), info);
            var params = { cmd: page.cmd };
            for (var i = 0; i < page.params.length; ++i)
                params[page.params[i]] = info[page.params[i]];
            loader.load(window[page.bridge], params, info.token, page.add, function (data) {
                var name = maskedName(page.bridge, data.visitorName);
                if (name)
                    showVisitor(name, info);
            });
        };
        ready(page.bridge);
    }

    return { text: text, el: el, clear: clear, request: request, ready: ready, masked: masked,
             nameHead: nameHead, maskedName: maskedName, visitorPage: visitorPage };
}());
