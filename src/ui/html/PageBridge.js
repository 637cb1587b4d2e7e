// Injected into every page of the program's HTML views, in the program's own
// script world. It hands link clicks and form submissions to the window and
// offers the DOM operations the windows run ("quizora.*").
(function () {
    'use strict';
    let bridge = null;
    const pending = [];
    function send(call) {
        if (bridge) call(bridge); else pending.push(call);
    }
    new QWebChannel(qt.webChannelTransport, function (channel) {
        bridge = channel.objects.bridge;
        while (pending.length) pending.shift()(bridge);
    });

    function encodeForm(form) {
        return new URLSearchParams(new FormData(form)).toString();
    }

    document.addEventListener('click', function (event) {
        if (event.button !== 0) return;
        const link = event.target.closest ? event.target.closest('a[href]') : null;
        if (!link) return;
        const href = link.getAttribute('href');
        if (href.startsWith('#') || href.toLowerCase().startsWith('javascript:')) return;
        event.preventDefault();
        send(function (b) { b.linkClicked(href); });
    }, true);

    document.addEventListener('submit', function (event) {
        event.preventDefault();
        const form = event.target;
        const data = encodeForm(form);
        send(function (b) { b.formSubmitted(form.getAttribute('action') || '', data); });
    }, true);

    // The values of the ticked options in page order: a choice question's reply.
    function selectedValues() {
        return Array.from(document.getElementsByTagName('INPUT'))
            .filter(e => (e.type === 'radio' || e.type === 'checkbox') && e.checked)
            .map(e => e.value).join('');
    }
    function optionByValue(value) {
        return Array.from(document.getElementsByTagName('INPUT'))
            .find(e => (e.type === 'radio' || e.type === 'checkbox') && e.value === value) || null;
    }

    document.addEventListener('click', function (event) {
        if (event.button !== 0 || !event.target || event.target.tagName !== 'INPUT') return;
        const selected = selectedValues();
        send(function (b) { b.inputClicked(selected); });
    });

    // Whether the reply inputs hold anything the user gave: a tick, a text, a
    // list away from its empty entry. Hidden fields carry the page's own data.
    function inputAnswered(e) {
        const tag = e.tagName, type = (e.type || '').toLowerCase();
        if (tag === 'SELECT') return e.value !== '' && e.value !== '?';
        if (tag === 'TEXTAREA') return e.value.trim() !== '';
        if (type === 'radio' || type === 'checkbox') return e.checked;
        return type.includes('text') && e.value.trim() !== '';
    }
    function replyInputs() {
        return Array.from(document.querySelectorAll('input, select, textarea'));
    }
    function replyState() {
        return JSON.stringify(replyInputs().map(e => (e.type === 'radio' || e.type === 'checkbox') ? e.checked : e.value));
    }
    // The replies as they were graded last; a new page starts ungraded.
    let gradedState = null;

    function byIdPart(tag, idPart) {
        return Array.from(document.getElementsByTagName(tag)).filter(e => e.id.includes(idPart));
    }
    function byIdIgnoringCase(id) {
        const wanted = id.toLowerCase();
        return Array.from(document.querySelectorAll('[id]')).find(e => e.id.toLowerCase() === wanted) || null;
    }
    function nearestEven(x) {
        const lower = Math.floor(x), diff = x - lower;
        if (diff > 0.5) return lower + 1;
        if (diff < 0.5) return lower;
        return lower % 2 === 0 ? lower : lower + 1;
    }

    window.quizora = {
        setDisplay(tag, idPart, visible) {
            for (const e of byIdPart(tag, idPart)) e.style.display = visible ? '' : 'none';
        },
        setText(tag, idPart, text) {
            for (const e of byIdPart(tag, idPart)) e.innerText = text;
        },
        setColor(tag, idPart, color) {
            for (const e of byIdPart(tag, idPart)) e.style.color = color;
        },
        setDisplayById(id, visible) {
            const e = byIdIgnoringCase(id);
            if (e) e.style.display = visible ? '' : 'none';
        },
        toggleAnswer(buttonId, answerId, showText, hideText) {
            const button = byIdIgnoringCase(buttonId), answer = byIdIgnoringCase(answerId);
            if (!button || !answer) return false;
            if (answer.style.display !== 'none') {
                answer.style.display = 'none';
                button.innerText = showText;
            } else {
                answer.style.display = '';
                button.innerText = hideText;
            }
            return true;
        },
        colorMarkers(rightIds, rightColor, wrongIds, wrongColor) {
            for (const id of rightIds) { const e = document.getElementById(id); if (e) e.style.color = rightColor; }
            for (const id of wrongIds) { const e = document.getElementById(id); if (e) e.style.color = wrongColor; }
        },
        resetAnswerSpans(color, showText) {
            for (const e of document.getElementsByTagName('SPAN')) {
                if (e.id.includes('_Color')) e.style.color = color;
                else if (e.id.includes('Answer')) e.style.display = 'none';
                else if (e.id.includes('ShowButton')) e.innerText = showText;
            }
        },
        clearReplies() {
            for (const e of document.getElementsByTagName('INPUT')) {
                const type = (e.type || '').toLowerCase();
                if (type.includes('radio') || type.includes('checkbox')) e.checked = false;
                else if (type.includes('text')) e.value = '';
            }
            for (const e of document.getElementsByTagName('SELECT')) e.value = '?';
            for (const e of document.getElementsByTagName('TEXTAREA')) e.value = '';
        },
        hasReplies() {
            return replyInputs().some(inputAnswered);
        },
        // Replies that were changed since the last grading, or never graded.
        hasUngradedReplies() {
            return replyInputs().some(inputAnswered) && replyState() !== gradedState;
        },
        markRepliesGraded() {
            gradedState = replyState();
        },
        fillReplies(replies) {
            const byName = new Map();
            for (const e of document.querySelectorAll('input[name], select[name], textarea[name]')) {
                if (!Object.prototype.hasOwnProperty.call(replies, e.name)) continue;
                if (!byName.has(e.name)) byName.set(e.name, []);
                byName.get(e.name).push(e);
            }
            for (const [name, inputs] of byName) {
                const reply = String(replies[name]);
                // A multiple choice was posted as its ticked values in page order.
                let at = 0;
                for (const e of inputs) {
                    const type = (e.type || '').toLowerCase();
                    if (type === 'radio' || type === 'checkbox') {
                        e.checked = e.value !== '' && reply.startsWith(e.value, at);
                        if (e.checked) at += e.value.length;
                    } else if (type !== 'hidden') {
                        e.value = reply;
                    }
                }
            }
        },
        scaleFontSizes(factor) {
            for (const sheet of Array.from(document.styleSheets)) {
                for (const rule of Array.from(sheet.cssRules)) {
                    if (!rule.style || !rule.style.fontSize) continue;
                    const number = rule.style.fontSize.slice(0, -2);
                    if (!/^[+-]?\d+$/.test(number)) return "'" + number + "' is not a valid integer value";
                    rule.style.fontSize = nearestEven(parseInt(number, 10) * factor) + 'px';
                }
            }
            return '';
        },
        setBodyStyle(family, size, lineHeight, background, color) {
            const s = document.body.style;
            s.fontFamily = family; s.fontSize = size; s.lineHeight = lineHeight;
            s.backgroundColor = background; s.color = color;
        },
        submitForm(name) {
            const form = document.forms[name] || document.getElementsByName(name)[0];
            if (!form) return false;
            const data = encodeForm(form);
            send(function (b) { b.formSubmitted(form.getAttribute('action') || '', data); });
            return true;
        },
        selectedValues() {
            return selectedValues();
        },
        // Ticks the first option of that value, or toggles it; the reply after.
        selectByValue(value, toggle) {
            const e = optionByValue(value);
            if (e) e.checked = toggle ? !e.checked : true;
            return selectedValues();
        },
        // Ticks, for each character of the reply, the first option of that value.
        selectValues(reply) {
            for (const value of String(reply)) {
                const e = optionByValue(value);
                if (e) e.checked = true;
            }
            return selectedValues();
        },
        applySelection() {
            const id = 'quizora-no-selection';
            let style = document.getElementById(id);
            if (window.quizoraSelectable !== false) { if (style) style.remove(); return; }
            if (style) return;
            style = document.createElement('style');
            style.id = id;
            style.textContent = 'body { user-select: none; -webkit-user-select: none; }'
                + ' input, textarea { user-select: text; -webkit-user-select: text; }';
            (document.head || document.documentElement).appendChild(style);
        },
    };
    document.addEventListener('DOMContentLoaded', function () { window.quizora.applySelection(); });
})();
