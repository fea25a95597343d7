// The shared family page: search, a person's page and a simple tree, all from the data above.
// Every text from the data goes in as text (textContent), never as markup.
(function () {
    'use strict';
    var data = JSON.parse(document.getElementById('aile-verisi').textContent);
    var people = data.p;
    var byKey = {};
    for (var i = 0; i < people.length; i++) byKey[people[i].k] = i;

    // The same comparison form as the program's name folding: lower case, both Turkish i's
    // made "i", accents dropped, blanks and punctuation removed.
    function fold(text) {
        var out = '';
        for (var ch of String(text)) {
            var c = ch.codePointAt(0);
            if (c < 0x80) {
                if ((c >= 97 && c <= 122) || (c >= 48 && c <= 57)) out += ch;
                else if (c >= 65 && c <= 90) out += String.fromCharCode(c + 32);
                continue;
            }
            if (c === 0x131 || c === 0x130 || c === 0xEE || c === 0xCE) { out += 'i'; continue; }
            if (/\p{Nd}/u.test(ch)) { out += ch; continue; }
            if (!/\p{L}/u.test(ch)) continue;
            var base = ch.normalize('NFD').charAt(0);
            out += base === 'I' ? 'i' : base.toLowerCase();
        }
        return out;
    }
    // The program writes each person's folded name beside the data; folding 100,000 names here
    // would hold the page back. An older file without it is folded on the spot.
    var folded = Array.isArray(data.q) && data.q.length === people.length ? data.q
        : people.map(function (p) { return fold([p.n, p.l || '', p.a || ''].join(' ')); });

    function el(tag, className, text) {
        var e = document.createElement(tag);
        if (className) e.className = className;
        if (text !== undefined && text !== null) e.textContent = String(text);
        return e;
    }
    function link(i, text) {
        var a = el('a', null, text === undefined ? people[i].n : text);
        a.href = '#k=' + encodeURIComponent(people[i].k);
        a.setAttribute('data-k', people[i].k);
        return a;
    }
    function years(p) {
        if (!p.b && !p.d) return '';
        return '(' + (p.b ? p.b.slice(-4) : '?') + (p.d ? ' - ' + p.d.slice(-4) : '') + ')';
    }

    var results = document.getElementById('sonuclar');
    var personView = document.getElementById('kisi');
    var treeView = document.getElementById('agac');
    var input = document.getElementById('ara');

    function search(text) {
        var words = String(text).split(/\s+/).map(fold).filter(function (w) { return w.length > 0; });
        results.textContent = '';
        if (words.length === 0) { results.hidden = true; return; }
        var found = 0, n = words.length;
        for (var i = 0; i < people.length && found < 50; i++) {
            var f = folded[i], w = 0;
            while (w < n && f.indexOf(words[w]) >= 0) w++;
            if (w === n) {
                var li = el('li');
                li.appendChild(link(i));
                var y = years(people[i]);
                if (y) li.appendChild(el('span', 'ozet', ' ' + y));
                results.appendChild(li);
                found++;
            }
        }
        if (found === 0) results.appendChild(el('li', 'ozet', 'Bulunamadı.'));
        results.hidden = false;
    }

    function list(title, items, parent) {
        if (items.length === 0) return;
        parent.appendChild(el('h3', null, title));
        var ul = el('ul', 'liste');
        items.forEach(function (item) {
            var li = el('li');
            li.appendChild(link(item.i));
            if (item.note) li.appendChild(el('span', 'ozet', ' ' + item.note));
            ul.appendChild(li);
        });
        parent.appendChild(ul);
    }

    function showPerson(i) {
        var p = people[i];
        treeView.hidden = true;
        personView.hidden = false;
        personView.textContent = '';
        personView.setAttribute('data-k', p.k);
        // Only a picture the program embedded: a JPEG in the file itself.
        if (p.ph && /^data:image\/jpeg;base64,[A-Za-z0-9+\/=]+$/.test(p.ph)) {
            var img = el('img', 'foto');
            img.alt = p.n;
            img.src = p.ph;
            personView.appendChild(img);
        }
        personView.appendChild(el('h2', null, p.n + (p.l ? ' (' + p.l + ')' : '')));
        if (p.rel) personView.appendChild(el('p', 'yakinlik', p.rel));
        else if (i === data.center) personView.appendChild(el('p', 'yakinlik', 'Aile bu kişiye göre paylaşıldı.'));
        if (p.lv) personView.appendChild(el('p', 'yasayan', 'Yaşayan kişi: ayrıntıları paylaşılmadı.'));
        var facts = el('dl');
        function fact(name, value) {
            if (!value) return;
            facts.appendChild(el('dt', null, name));
            facts.appendChild(el('dd', null, value));
        }
        fact('Doğum', [p.b, p.bp].filter(Boolean).join(', '));
        fact('Ölüm', p.d);
        fact('Aile adı (sülale)', p.a);
        (p.r || []).forEach(function (r) { fact(r[0], r[1]); });
        if (facts.firstChild) personView.appendChild(facts);
        var parents = [];
        if (p.f !== undefined) parents.push({ i: p.f, note: 'babası' });
        if (p.m !== undefined) parents.push({ i: p.m, note: 'annesi' });
        list('Anne ve baba', parents, personView);
        list('Eşleri', (p.sp || []).map(function (s) {
            var notes = [];
            if (s.t) notes.push('evlilik ' + s.t);
            if (s.y) notes.push(s.y);
            if (s.x) notes.push('ayrılık ' + s.x);
            if (s.r) notes.push(s.r);
            return { i: s.i, note: notes.join(', ') };
        }), personView);
        list('Çocukları', (p.c || []).map(function (c) { return { i: c, note: years(people[c]) }; }), personView);
        list('Kardeşleri', (p.sb || []).map(function (c) { return { i: c, note: years(people[c]) }; }), personView);
        var nav = el('p', 'gecis');
        [['asagi', 'Torunlarının ağacı'], ['yukari', 'Atalarının ağacı']].forEach(function (t) {
            var a = el('a', null, t[1]);
            a.href = '#agac=' + encodeURIComponent(p.k) + '&yon=' + t[0];
            nav.appendChild(a);
        });
        personView.appendChild(nav);
        document.title = p.n + ' - ' + data.title;
    }

    // Boxes as links, each generation one level further in; deep enough for a phone's screen.
    function box(i, selected) {
        var p = people[i];
        var a = link(i, '');
        a.className = 'kutu' + (p.s ? ' ' + p.s : '') + (selected ? ' secili' : '');
        a.appendChild(document.createTextNode(p.n));
        var y = years(p);
        if (y) a.appendChild(el('small', null, y));
        return a;
    }
    function branch(i, depth, down, seen) {
        var li = el('li');
        li.appendChild(box(i, depth === 0));
        if (depth >= 4 || seen[i]) return li;
        seen[i] = true;
        var next = down ? (people[i].c || []) : [people[i].f, people[i].m].filter(function (x) { return x !== undefined; });
        if (next.length) {
            var ul = el('ul');
            next.forEach(function (n) { ul.appendChild(branch(n, depth + 1, down, seen)); });
            li.appendChild(ul);
        }
        return li;
    }
    function showTree(i, down) {
        personView.hidden = true;
        treeView.hidden = false;
        treeView.textContent = '';
        treeView.setAttribute('data-k', people[i].k);
        treeView.appendChild(el('h2', null, people[i].n + (down ? ': torunları' : ': ataları')));
        var back = link(i, 'Kişinin sayfasına dön');
        var bar = el('p', 'arac');
        bar.appendChild(back);
        treeView.appendChild(bar);
        var area = el('div');
        area.id = 'agac-alan';
        var inner = el('div');
        inner.id = 'agac-ic';
        var ul = el('ul', 'agac');
        ul.appendChild(branch(i, 0, down, {}));
        inner.appendChild(ul);
        area.appendChild(inner);
        treeView.appendChild(area);
        var pan = panZoom(area, inner);
        [['+', 'Yakınlaştır', 1.25], ['\u2212', 'Uzaklaştır', 0.8], ['\u2922', 'Sığdır', 0]].forEach(function (b) {
            var button = el('button', null, b[0]);
            button.type = 'button';
            button.title = b[1];
            button.setAttribute('aria-label', b[1]);
            button.addEventListener('click', function () { if (b[2]) pan.zoomCentre(b[2]); else pan.fit(); });
            bar.appendChild(button);
        });
    }

    // Moving and zooming the tree: one finger or the mouse drags, two fingers pinch, the wheel
    // (and a trackpad's pinch, which arrives as a wheel with ctrlKey) zooms at the pointer. Only
    // the inner element's transform changes; the boxes stay links, and a press that moved more
    // than a few pixels is a drag, so its click is swallowed.
    function panZoom(area, inner) {
        var view = { x: 0, y: 0, s: 1 };
        var pointers = new Map();
        var start = null;
        var dragged = false;
        function apply() {
            inner.style.transform = 'translate(' + view.x.toFixed(1) + 'px, ' + view.y.toFixed(1) + 'px) scale(' +
                view.s.toFixed(3) + ')';
        }
        function zoomAt(factor, px, py) {
            var s = Math.min(4, Math.max(0.15, view.s * factor));
            var f = s / view.s;
            view.x = px - (px - view.x) * f;
            view.y = py - (py - view.y) * f;
            view.s = s;
            apply();
        }
        // Where the fingers are now, inside the area: their middle and their distance apart.
        function spread() {
            var r = area.getBoundingClientRect(), x = 0, y = 0, pts = [];
            pointers.forEach(function (p) { x += p.x; y += p.y; pts.push(p); });
            var d = pts.length > 1 ? Math.hypot(pts[0].x - pts[1].x, pts[0].y - pts[1].y) : 0;
            return { x: x / pts.length - r.left, y: y / pts.length - r.top, d: d };
        }
        function begin() {
            start = pointers.size ? { at: spread(), x: view.x, y: view.y, s: view.s } : null;
        }
        area.addEventListener('pointerdown', function (e) {
            if (e.pointerType === 'mouse' && e.button !== 0) return;
            if (pointers.size === 0) dragged = false;
            pointers.set(e.pointerId, { x: e.clientX, y: e.clientY });
            begin();
        });
        area.addEventListener('pointermove', function (e) {
            if (!pointers.has(e.pointerId) || !start) return;
            pointers.set(e.pointerId, { x: e.clientX, y: e.clientY });
            var now = spread();
            if (!dragged) {
                if (Math.hypot(now.x - start.at.x, now.y - start.at.y) < 6 && Math.abs(now.d - start.at.d) < 6) return;
                dragged = true;
                area.classList.add('suruklen');
                pointers.forEach(function (p, id) { try { area.setPointerCapture(id); } catch (err) { /* gone */ } });
            }
            var s = start.s;
            if (pointers.size > 1 && start.at.d > 0) s = Math.min(4, Math.max(0.15, start.s * now.d / start.at.d));
            // The point under the fingers' middle when they came down stays under it.
            view.x = now.x - (start.at.x - start.x) * s / start.s;
            view.y = now.y - (start.at.y - start.y) * s / start.s;
            view.s = s;
            apply();
        });
        function end(e) {
            if (!pointers.delete(e.pointerId)) return;
            begin();
            if (pointers.size === 0) area.classList.remove('suruklen');
        }
        area.addEventListener('pointerup', end);
        area.addEventListener('pointercancel', end);
        // Let go outside before it became a drag (nothing captured yet): the press is over.
        area.addEventListener('pointerleave', function (e) { if (!area.hasPointerCapture(e.pointerId)) end(e); });
        area.addEventListener('click', function (e) {
            if (dragged) { e.preventDefault(); e.stopPropagation(); }
        }, true);
        // A link would otherwise be picked up and dragged away by the browser itself.
        area.addEventListener('dragstart', function (e) { e.preventDefault(); });
        area.addEventListener('wheel', function (e) {
            e.preventDefault();
            var dy = e.deltaY * (e.deltaMode === 1 ? 16 : e.deltaMode === 2 ? 400 : 1);
            var r = area.getBoundingClientRect();
            zoomAt(Math.exp(-dy * 0.002), e.clientX - r.left, e.clientY - r.top);
        }, { passive: false });
        apply();
        return {
            zoomCentre: function (factor) { zoomAt(factor, area.clientWidth / 2, area.clientHeight / 2); },
            fit: function () {
                var w = inner.offsetWidth, h = inner.offsetHeight;
                view.s = Math.max(0.15, Math.min(1, area.clientWidth / w, area.clientHeight / h));
                view.x = Math.max(0, (area.clientWidth - w * view.s) / 2);
                view.y = 0;
                apply();
            }
        };
    }

    function route() {
        var q = new URLSearchParams(location.hash.replace(/^#/, ''));
        if (q.has('ara')) {
            input.value = q.get('ara');
            search(input.value);
        }
        var key = q.get('agac') || q.get('k');
        var i = key !== null && byKey.hasOwnProperty(key) ? byKey[key] : (data.center >= 0 ? data.center : 0);
        if (q.has('agac')) showTree(i, q.get('yon') !== 'yukari');
        else showPerson(i);
        if (q.has('k') || q.has('agac')) {
            results.hidden = true;
            window.scrollTo(0, 0);
        }
    }

    document.getElementById('baslik').textContent = data.title;
    var footer = [];
    if (data.by) footer.push('Paylaşan: ' + data.by);
    if (data.at) footer.push('Tarih: ' + data.at);
    footer.push(people.length + ' kişi');
    document.getElementById('paylasan').textContent = footer.join(' · ');
    input.addEventListener('input', function () { search(input.value); });
    window.addEventListener('hashchange', route);
    route();
    document.body.setAttribute('data-hazir', '1');

    // Timings for the benchmark, only when the address asks for them (#olc=N&metin=...): the time
    // from the start of the navigation to the first person laid out, then N searches.
    var ask = new URLSearchParams(location.hash.replace(/^#/, ''));
    if (ask.has('olc')) {
        void personView.offsetHeight;
        var opened = performance.now();
        var times = [];
        for (var n = Math.min(1000, Number(ask.get('olc')) || 0); n > 0; n--) {
            var t0 = performance.now();
            search(ask.get('metin') || '');
            void results.offsetHeight;
            times.push(performance.now() - t0);
        }
        var out = el('pre', null, JSON.stringify({ acilis: opened, arama: times, kisi: people.length }));
        out.id = 'olcum';
        out.hidden = true;
        document.body.appendChild(out);
    }
})();
