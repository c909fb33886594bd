/*
 * Vignora lightbox for sets of pictures, on Prototype and script.aculo.us
 * (effects, builder). A link with rel="lightbox" shows its picture over the
 * page; links that share rel="lightbox[name]" form a set that the viewer
 * walks with next and previous (buttons, the arrow keys, n and p).
 * Escape, x, the close button or a click beside the picture closes it.
 * The link's title (or the thumbnail's alt text) becomes the caption.
 */
var VignoraLightbox = (function () {
    'use strict';

    var RESIZE_SECONDS = 0.35;
    var FADE_SECONDS = 0.25;

    var overlay, box, picture, prevLink, nextLink, bar, caption, counter, spinner;
    var set = [];     // the links of the shown set, in page order
    var current = -1; // position of the shown picture in the set
    var loading = null;
    var resizing = null;

    function isLightboxLink(a) {
        var rel = a.getAttribute('rel');
        return !!rel && /^lightbox(\[|$)/i.test(rel) && !!a.getAttribute('href');
    }

    function captionOf(a) {
        var text = a.getAttribute('title');
        if (!text) {
            var img = a.down('img');
            text = img ? img.readAttribute('alt') : '';
        }
        return text || '';
    }

    function build() {
        if (overlay) {
            return;
        }
        var B = Builder.node.bind(Builder);
        prevLink = B('a', {id: 'vglb2-prev', href: '#', title: 'Previous'}, [B('span', '\u2039')]);
        nextLink = B('a', {id: 'vglb2-next', href: '#', title: 'Next'}, [B('span', '\u203A')]);
        picture = B('img', {id: 'vglb2-picture', alt: ''});
        spinner = B('div', {id: 'vglb2-loading'});
        caption = B('div', {id: 'vglb2-caption'});
        counter = B('div', {id: 'vglb2-counter'});
        var close = B('a', {id: 'vglb2-close', href: '#', title: 'Close'}, '\u00D7');
        bar = B('div', {id: 'vglb2-bar'}, [close, counter, caption]);
        box = B('div', {id: 'vglb2-box'}, [
            B('div', {id: 'vglb2-stage'}, [picture, spinner, prevLink, nextLink]), bar
        ]);
        overlay = B('div', {id: 'vglb2-overlay'}, [box]);
        overlay.hide();
        document.body.appendChild(overlay);

        overlay.observe('click', function (e) {
            if (e.element() === overlay) {
                hide();
            }
        });
        close.observe('click', function (e) {
            e.stop();
            hide();
        });
        prevLink.observe('click', function (e) {
            e.stop();
            go(current - 1);
        });
        nextLink.observe('click', function (e) {
            e.stop();
            go(current + 1);
        });
    }

    // The links of the set that a belongs to; a plain rel="lightbox" link
    // is a set of its own. A picture linked twice in a set is shown once.
    function setOf(a) {
        var rel = a.getAttribute('rel');
        if (!/\[/.test(rel)) {
            return [a];
        }
        var seen = {}, links = [];
        $$('a[rel]').each(function (link) {
            if (isLightboxLink(link) && link.getAttribute('rel').toLowerCase() === rel.toLowerCase()) {
                var href = link.href;
                if (!seen[href]) {
                    seen[href] = true;
                    links.push(link);
                } else if (link === a) {
                    a = links.find(function (l) { return l.href === href; });
                }
            }
        });
        return {links: links, start: links.indexOf(a)};
    }

    function show(a) {
        build();
        var s = setOf(a);
        if (Object.isArray(s)) {
            set = s;
            current = 0;
        } else {
            set = s.links;
            current = Math.max(0, s.start);
        }
        $('vglb2-stage').setStyle({width: '140px', height: '100px'});
        new Effect.Appear(overlay, {duration: FADE_SECONDS, from: 0, to: 1});
        load(current);
    }

    function go(i) {
        if (i < 0 || i >= set.length || i === current) {
            return;
        }
        current = i;
        load(i);
    }

    function load(i) {
        var link = set[i];
        picture.hide();
        prevLink.hide();
        nextLink.hide();
        bar.setStyle({visibility: 'hidden'});
        spinner.show();
        spinner.removeClassName('vglb2-failed');

        var img = new Image();
        loading = img;
        img.onload = function () {
            if (loading === img) {
                shown(link, img);
            }
        };
        img.onerror = function () {
            if (loading === img) {
                spinner.addClassName('vglb2-failed');
            }
        };
        img.src = link.href;
    }

    // The picture at its own size, or smaller to fit the window.
    function fitted(img) {
        var view = document.viewport.getDimensions();
        var maxW = Math.max(80, view.width - 80), maxH = Math.max(60, view.height - 140);
        var scale = Math.min(1, maxW / img.width, maxH / img.height);
        return {width: Math.round(img.width * scale), height: Math.round(img.height * scale)};
    }

    function shown(link, img) {
        var size = fitted(img);
        var stage = $('vglb2-stage');
        picture.src = img.src;
        picture.setStyle({width: size.width + 'px', height: size.height + 'px'});
        caption.update('');
        caption.appendChild(document.createTextNode(captionOf(link)));
        counter.update(set.length > 1 ? (current + 1) + ' / ' + set.length : '');

        if (resizing) {
            resizing.cancel();
        }
        resizing = new Effect.Morph(stage, {
            style: 'width:' + size.width + 'px;height:' + size.height + 'px',
            duration: RESIZE_SECONDS,
            afterFinish: function () {
                resizing = null;
                spinner.hide();
                bar.setStyle({width: size.width + 'px', visibility: 'visible'});
                new Effect.Appear(picture, {duration: FADE_SECONDS});
                if (current > 0) {
                    prevLink.show();
                }
                if (current < set.length - 1) {
                    nextLink.show();
                }
                preload(current - 1);
                preload(current + 1);
            }
        });
    }

    function preload(i) {
        if (i >= 0 && i < set.length) {
            new Image().src = set[i].href;
        }
    }

    function hide() {
        loading = null;
        if (overlay && overlay.visible()) {
            new Effect.Fade(overlay, {duration: FADE_SECONDS});
        }
    }

    function isOpen() {
        return !!overlay && overlay.visible();
    }

    document.observe('click', function (e) {
        var a = e.findElement('a');
        if (!a || !isLightboxLink(a) || (a.up('#vglb2-overlay'))) {
            return;
        }
        if (e.button > 0 || e.ctrlKey || e.metaKey || e.shiftKey) {
            return; // the browser opens it in a new tab or window
        }
        e.stop();
        show(a);
    });

    document.observe('keydown', function (e) {
        if (!isOpen()) {
            return;
        }
        var key = e.keyCode, ch = String.fromCharCode(key).toLowerCase();
        if (key === Event.KEY_ESC || ch === 'x') {
            hide();
        } else if (key === Event.KEY_LEFT || ch === 'p') {
            go(current - 1);
        } else if (key === Event.KEY_RIGHT || ch === 'n') {
            go(current + 1);
        } else {
            return;
        }
        e.stop();
    });

    return {
        show: show,
        hide: hide,
        next: function () { go(current + 1); },
        previous: function () { go(current - 1); },
        position: function () { return current; },
        count: function () { return set.length; },
        isOpen: isOpen
    };
})();
