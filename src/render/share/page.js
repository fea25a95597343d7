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
    var folded = people.map(function (p) { return fold([p.n, p.l || '', p.a || ''].join(' ')); });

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
        var found = 0;
        for (var i = 0; i < people.length && found < 50; i++) {
            var f = folded[i];
            if (words.every(function (w) { return f.indexOf(w) >= 0; })) {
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
        treeView.appendChild(el('p')).appendChild(back);
        var ul = el('ul', 'agac');
        ul.appendChild(branch(i, 0, down, {}));
        treeView.appendChild(ul);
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
})();
