/*
 * Vignora lightbox: shows a picture linked with rel="lightbox" over the page
 * instead of leaving it. Needs no other script. The link's title (or the
 * thumbnail's alt text) becomes the caption.
 *
 * Close with a click outside the picture, the close button or Escape.
 */
(function () {
    'use strict';

    var overlay = null, frame = null, picture = null, caption = null, spinner = null;
    var loading = null;

    function isLightboxLink(a) {
        var rel = a.getAttribute('rel');
        return !!rel && /^lightbox(\[|$)/i.test(rel) && !!a.getAttribute('href');
    }

    function captionOf(a) {
        var text = a.getAttribute('title');
        if (!text) {
            var img = a.getElementsByTagName('img')[0];
            text = img ? img.getAttribute('alt') : '';
        }
        return text || '';
    }

    function build() {
        if (overlay) {
            return;
        }
        overlay = document.createElement('div');
        overlay.id = 'vglb-overlay';
        overlay.setAttribute('role', 'dialog');
        overlay.setAttribute('aria-modal', 'true');

        frame = document.createElement('div');
        frame.id = 'vglb-frame';

        spinner = document.createElement('div');
        spinner.id = 'vglb-loading';

        picture = document.createElement('img');
        picture.id = 'vglb-picture';
        picture.alt = '';

        caption = document.createElement('div');
        caption.id = 'vglb-caption';

        var close = document.createElement('a');
        close.id = 'vglb-close';
        close.href = '#';
        close.setAttribute('aria-label', 'Close');
        close.innerHTML = '&times;';
        close.onclick = function (e) {
            hide();
            return cancel(e);
        };

        frame.appendChild(spinner);
        frame.appendChild(picture);
        frame.appendChild(caption);
        frame.appendChild(close);
        overlay.appendChild(frame);
        document.body.appendChild(overlay);

        overlay.onclick = function (e) {
            e = e || window.event;
            var target = e.target || e.srcElement;
            if (target === overlay) {
                hide();
            }
        };
    }

    function cancel(e) {
        if (e && e.preventDefault) {
            e.preventDefault();
        }
        return false;
    }

    // The picture is shown at its own size, or smaller to fit the window.
    function fit() {
        var maxW = Math.max(80, window.innerWidth - 80);
        var maxH = Math.max(60, window.innerHeight - 120);
        var w = picture.naturalWidth || picture.width, h = picture.naturalHeight || picture.height;
        var scale = Math.min(1, maxW / w, maxH / h);
        picture.style.width = Math.round(w * scale) + 'px';
        picture.style.height = Math.round(h * scale) + 'px';
    }

    function show(a) {
        build();
        overlay.className = 'vglb-open vglb-busy';
        picture.style.display = 'none';
        caption.innerHTML = '';
        caption.appendChild(document.createTextNode(captionOf(a)));

        var img = new Image();
        loading = img;
        img.onload = function () {
            if (loading !== img) {
                return;
            }
            picture.src = img.src;
            picture.style.display = 'block';
            fit();
            overlay.className = 'vglb-open';
        };
        img.onerror = function () {
            if (loading === img) {
                overlay.className = 'vglb-open vglb-failed';
            }
        };
        img.src = a.href;
    }

    function hide() {
        loading = null;
        if (overlay) {
            overlay.className = '';
            picture.removeAttribute('src');
        }
    }

    function onClick(e) {
        e = e || window.event;
        var node = e.target || e.srcElement;
        while (node && node.nodeType === 1 && node.nodeName.toLowerCase() !== 'a') {
            node = node.parentNode;
        }
        if (!node || node.nodeType !== 1 || !isLightboxLink(node)) {
            return true;
        }
        if (e.button > 0 || e.ctrlKey || e.metaKey || e.shiftKey) {
            return true; // let the browser open it in a new tab or window
        }
        show(node);
        return cancel(e);
    }

    function onKey(e) {
        e = e || window.event;
        if (overlay && overlay.className && (e.key === 'Escape' || e.keyCode === 27)) {
            hide();
        }
    }

    if (document.addEventListener) {
        document.addEventListener('click', onClick, false);
        document.addEventListener('keydown', onKey, false);
        window.addEventListener('resize', function () {
            if (overlay && overlay.className && picture.getAttribute('src')) {
                fit();
            }
        }, false);
    }

    window.VignoraLightbox = {show: show, hide: hide};
})();
