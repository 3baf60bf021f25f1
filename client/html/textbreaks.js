// Break chances in long unbroken runs of text, shared by the transcript and
// the service's pages. An unbroken run of thousands of characters (a pasted
// address or code) is slow for WebKit to break into lines, and a bubble
// cannot break it at all. A break chance every kRunBreak characters inside
// such runs lays it out as ordinary text; <wbr> adds no character, so what
// the agent copies stays the text as written.
var TvTextBreaks = (function () {
    "use strict";

    var kRunBreak = 24;
    // Blanks end a run; so do Chinese, Japanese and Korean letters, between
    // which lines break anyway.
    var kRunEnd = /[\s\u2e80-\u9fff\uac00-\ud7af\uf900-\ufaff\uff00-\uffef]/;
    var kLongRun = /[^\s\u2e80-\u9fff\uac00-\ud7af\uf900-\ufaff\uff00-\uffef]{25,}/;
    function isLowSurrogate(code) { return code >= 0xdc00 && code <= 0xdfff; }
    function isMark(code) { return (code >= 0x0300 && code <= 0x036f) || code === 0x200d || (code >= 0xfe00 && code <= 0xfe0f); }

    function hasLongRun(value) {
        return kLongRun.test(value);
    }

    // The text as text nodes with a <wbr> in its long runs, or null when it
    // has none.
    function pieces(value) {
        if (!hasLongRun(value))
            return null;
        var fragment = document.createDocumentFragment();
        var start = 0, run = 0;
        for (var i = 0; i < value.length; ++i) {
            var code = value.charCodeAt(i);
            if (kRunEnd.test(value.charAt(i))) {
                run = 0;
                continue;
            }
            // Never between the halves of a pair or before a joining mark.
            if (run >= kRunBreak && !isLowSurrogate(code) && !isMark(code)) {
                fragment.appendChild(document.createTextNode(value.substring(start, i)));
                fragment.appendChild(document.createElement("wbr"));
                start = i;
                run = 0;
            }
            ++run;
        }
        fragment.appendChild(document.createTextNode(value.substring(start)));
        return fragment;
    }

    return { hasLongRun: hasLongRun, pieces: pieces };
})();
