// The family graph and the search for the shortest chains between two of its persons.
#include "family/relation/RelationGraph.h"
#include "family/names/PersonName.h"

#include <algorithm>
#include <cmath>
#include <span>

// Blanks around the value are ignored, and any value but "0" or "1" is Unknown.
RelSex RelationSexOf(const QString& cinsiyet)
{
    const QString g = cinsiyet.trimmed();
    if (g == QLatin1String("0"))
        return RelSex::Male;
    if (g == QLatin1String("1"))
        return RelSex::Female;
    return RelSex::Unknown;
}

// Only whole, finite values up to 9e15 in size, whether text or number, become keys. "12.0" gives
// 12, while null, "12.5" or "x" give 0, which finish() reads as no link.
qint64 RelationKeyOf(const QVariant& value)
{
    if (value.isNull())
        return 0;
    bool ok = false;
    const double v =
        value.typeId() == QMetaType::QString ? value.toString().trimmed().toDouble(&ok) : value.toDouble(&ok);
    if (!ok || !std::isfinite(v) || v != std::floor(v) || std::fabs(v) > 9e15)
        return 0;
    return qint64(v);
}

void RelationGraph::addPerson(const RelationPerson& p)
{
    // A repeated key is ignored, so the first row with that key is the one kept.
    if (m_index.contains(p.key))
        return;
    m_index.insert(p.key, int(m_people.size()));
    m_people.push_back(p);
}

void RelationGraph::addMarriage(qint64 husband, qint64 wife) { m_marriages.emplace_back(husband, wife); }

void RelationGraph::link(std::vector<int>& list, int other) { list.push_back(other); }

// Call this after every addPerson and addMarriage. It rebuilds the parent, child and spouse lists
// from the stored keys, and the marriages added so far are used here and then cleared.
void RelationGraph::finish()
{
    const size_t n = m_people.size();
    m_father.assign(n, -1);
    m_mother.assign(n, -1);
    m_children.assign(n, {});
    m_spouses.assign(n, {});
    auto resolve = [this](qint64 key, int self) {
        if (key == 0)
            return -1;
        const int i = indexOf(key);
        // A person naming himself as parent or spouse gets no link, so the graph has no
        // self-loops.
        return i == self ? -1 : i;
    };
    auto marry = [this](int x, int y) {
        if (x < 0 || y < 0 || x == y)
            return;
        link(m_spouses[size_t(x)], y);
        link(m_spouses[size_t(y)], x);
    };
    for (size_t i = 0; i < n; ++i) {
        const RelationPerson& p = m_people[i];
        const int f = resolve(p.baba, int(i));
        const int m = resolve(p.anne, int(i));
        m_father[i] = f;
        m_mother[i] = m;
        if (f >= 0)
            link(m_children[size_t(f)], int(i));
        // A parent recorded as both father and mother lists the child only once.
        if (m >= 0 && m != f)
            link(m_children[size_t(m)], int(i));
        // Parents of a common child are a couple even when nothing else records it.
        marry(f, m);
        marry(int(i), resolve(p.es, int(i)));
    }
    for (const auto& [h, w] : m_marriages)
        marry(indexOf(h), indexOf(w));
    // The same couple can come from common children, from ES on either side and from the marriage
    // list, so the duplicates are removed here.
    for (auto& list : m_spouses) {
        std::sort(list.begin(), list.end());
        list.erase(std::unique(list.begin(), list.end()), list.end());
    }
    m_marriages.clear();
    m_marriages.shrink_to_fit();
}

QString RelationGraph::displayName(int i) const
{
    const RelationPerson& p = person(i);
    const QString name = FullName(p.ad.trimmed(), p.soyad.trimmed());
    return name.isEmpty() ? QStringLiteral("Kişi ") + QString::number(p.key) : name;
}

namespace {

// Neighbours are offered in the order father, mother, children, spouses, and this order decides
// the order in which predecessors are recorded.
template <typename Visit> void forNeighbours(const RelationGraph& g, int x, Visit visit)
{
    if (g.father(x) >= 0)
        visit(g.father(x));
    if (g.mother(x) >= 0)
        visit(g.mother(x));
    for (int c : g.children(x))
        visit(c);
    for (int s : g.spouses(x))
        visit(s);
}

} // namespace

// One side of the search: distances from its end and, for every person reached, the persons one
// link nearer to that end, as lists threaded through one arena. Only the persons a question
// touched are reset after it.
struct RelationSearcher::Side {
    std::vector<int> dist;                  // -1: not reached
    std::vector<int> predHead;              // index into arena, -1: none
    // Each entry holds a predecessor and the index of the next entry for the same person. predHead
    // holds the newest entry, and -1 ends a list.
    std::vector<std::pair<int, int>> arena; // (predecessor, next entry)
    // touched lists every person given a distance since the last start(), so start() resets only
    // those rather than both n-sized arrays.
    std::vector<int> front, next, touched;
    int depth = 0;

    explicit Side(int n) : dist(size_t(n), -1), predHead(size_t(n), -1) {}

    void start(int at)
    {
        for (int t : touched) {
            dist[size_t(t)] = -1;
            predHead[size_t(t)] = -1;
        }
        touched.clear();
        arena.clear();
        front.assign(1, at);
        depth = 0;
        dist[size_t(at)] = 0;
        touched.push_back(at);
    }

    void addPred(int y, int x)
    {
        // x can reach y twice, for instance as a child and as a spouse, so each predecessor is
        // recorded only once.
        for (int e = predHead[size_t(y)]; e >= 0; e = arena[size_t(e)].second)
            if (arena[size_t(e)].first == x)
                return;
        arena.emplace_back(x, predHead[size_t(y)]);
        predHead[size_t(y)] = int(arena.size() - 1);
    }

    void expand(const RelationGraph& g)
    {
        next.clear();
        for (int x : front) {
            forNeighbours(g, x, [&](int y) {
                int& d = dist[size_t(y)];
                // A person first met in this layer gets depth + 1. One met again in the same layer
                // from another x keeps that x as a second predecessor, so every shortest route is
                // kept; a full sibling, for example, gets both the father and the mother. Persons
                // already nearer are left alone.
                if (d == -1) {
                    d = depth + 1;
                    next.push_back(y);
                    touched.push_back(y);
                }
                if (d == depth + 1)
                    addPred(y, x);
            });
        }
        front.swap(next);
        ++depth;
    }
};

namespace {

using Side = RelationSearcher::Side;

// Every path from the side's end to x along the recorded predecessors, each from x outwards.
void pathsTo(const Side& s, int x, std::vector<int>& current, std::vector<std::vector<int>>& out, size_t limit)
{
    // Stops adding paths once out holds limit, because the recursion follows every predecessor and
    // the count can multiply with each layer.
    if (out.size() >= limit)
        return;
    current.push_back(x);
    if (s.dist[size_t(x)] == 0)
        out.push_back(current);
    else
        for (int e = s.predHead[size_t(x)]; e >= 0; e = s.arena[size_t(e)].second)
            pathsTo(s, s.arena[size_t(e)].first, current, out, limit);
    current.pop_back();
}

RelLink linkBetween(const RelationGraph& g, int from, int to)
{
    // Adjacent persons on a path that are neither parent nor child of each other are taken as
    // spouses.
    if (g.father(from) == to || g.mother(from) == to)
        return RelLink::Up;
    if (g.father(to) == from || g.mother(to) == from)
        return RelLink::Down;
    return RelLink::Spouse;
}

SiblingKind siblingKind(const RelationGraph& g, int x, int y)
{
    const int fx = g.father(x), fy = g.father(y), mx = g.mother(x), my = g.mother(y);
    // The result is known only when all four parents are known and at least one of them is shared.
    if (fx < 0 || fy < 0 || mx < 0 || my < 0)
        return SiblingKind::Unknown;
    if (fx == fy && mx == my)
        return SiblingKind::Full;
    if (fx == fy)
        return SiblingKind::SameFather;
    if (mx == my)
        return SiblingKind::SameMother;
    return SiblingKind::Unknown;
}

RelAge ageOf(const RelationGraph& g, int self, int other)
{
    const QDate a = g.person(self).dogTar, b = g.person(other).dogTar;
    if (!a.isValid() || !b.isValid() || a == b)
        return RelAge::Unknown;
    return a < b ? RelAge::Older : RelAge::Younger;
}

} // namespace

RelationChain ChainOfPath(const RelationGraph& g, const std::vector<int>& path)
{
    RelationChain c;
    c.path = path;
    for (size_t i = 0; i + 1 < path.size(); ++i)
        c.links.push_back(linkBetween(g, path[i], path[i + 1]));
    for (size_t i = 0; i < c.links.size(); ++i) {
        const int from = path[i], to = path[i + 1];
        RelationStep s;
        // An Up link followed by a Down link turns at a shared parent and becomes one Sibling step
        // to the person two places on, and i then skips the Down link. For the path me, father,
        // brother, the links are Up and Down, giving one step that reaches the brother.
        if (c.links[i] == RelLink::Up && i + 1 < c.links.size() && c.links[i + 1] == RelLink::Down) {
            const int sib = path[i + 2];
            s.kind = RelStepKind::Sibling;
            s.sex = g.person(sib).sex;
            s.sibling = siblingKind(g, from, sib);
            // The age is the sibling's compared with the person before it: Older when the sibling
            // was born first.
            s.age = ageOf(g, sib, from);
            c.steps.push_back(s);
            c.reached.push_back(sib);
            ++i;
            continue;
        }
        if (c.links[i] == RelLink::Up) {
            // An Up step's sex is given by its kind, so only the other steps read the sex of the
            // person reached.
            s.kind = g.father(from) == to ? RelStepKind::Father : RelStepKind::Mother;
        } else {
            s.kind = c.links[i] == RelLink::Down ? RelStepKind::Child : RelStepKind::Spouse;
            s.sex = g.person(to).sex;
        }
        c.steps.push_back(s);
        c.reached.push_back(to);
    }
    return c;
}

namespace {

int spouseSteps(const RelationChain& c)
{
    return int(std::count_if(c.steps.begin(), c.steps.end(),
                             [](const RelationStep& s) { return s.kind == RelStepKind::Spouse; }));
}

} // namespace

// Both sides are sized to the graph at construction and are reused by every find.
RelationSearcher::RelationSearcher(const RelationGraph& g)
    : m_graph(g), m_a(std::make_unique<Side>(g.size())), m_b(std::make_unique<Side>(g.size()))
{}

RelationSearcher::~RelationSearcher() = default;

// Each call makes a new searcher, so both n-sized sides are allocated for this one question;
// keeping a RelationSearcher reuses them.
RelationResult FindRelation(const RelationGraph& g, int a, int b, int maxChains)
{
    return RelationSearcher(g).find(a, b, maxChains);
}

namespace {

// The searching end of a question, grown a distance at a time.
struct LiveSide {
    Side& side;
    const RelationGraph& g;
    int dist(int y) const { return side.dist[size_t(y)]; }
    std::span<const int> front() const { return side.front; }
    bool done() const { return side.front.empty(); }
    size_t width() const { return side.front.size(); }
    void expand() { side.expand(g); }
    const Side& paths() const { return side; }
};

// An end grown whole beforehand: growing only moves the distance it may be read to.
struct GrownSide {
    const Side& side;
    const std::vector<size_t>& layers;
    const std::vector<int>& order;
    int depth = 0;
    // Distances beyond the current depth are hidden, so the side answers as if it had grown only
    // this far.
    int dist(int y) const
    {
        const int d = side.dist[size_t(y)];
        return d <= depth ? d : -1;
    }
    // layers holds the start of each layer plus one end offset. A person with one neighbour has
    // layers {0, 1, 2} and order {a, n}, and the side is done at depth 2.
    bool done() const { return size_t(depth) + 1 >= layers.size(); }
    size_t width() const { return done() ? 0 : layers[size_t(depth) + 1] - layers[size_t(depth)]; }
    std::span<const int> front() const
    {
        if (done())
            return {};
        return std::span<const int>(order).subspan(layers[size_t(depth)], width());
    }
    void expand() { ++depth; }
    const Side& paths() const { return side; }
};

} // namespace

// Grows the whole breadth-first search from a once, keeping each layer's persons in order, so many
// questions from the same person need not grow it again.
RelationSearcher::From::From(const RelationGraph& g, int a) : m_person(a), m_side(std::make_unique<Side>(g.size()))
{
    if (a < 0 || a >= g.size())
        return;
    Side& s = *m_side;
    s.start(a);
    while (!s.front.empty()) {
        m_layers.push_back(m_order.size());
        m_order.insert(m_order.end(), s.front.begin(), s.front.end());
        s.expand(g);
    }
    m_layers.push_back(m_order.size());
}

RelationSearcher::From::~From() = default;

RelationResult RelationSearcher::find(int a, int b, int maxChains)
{
    if (a < 0 || b < 0 || a >= m_graph.size() || b >= m_graph.size())
        return RelationResult();
    m_a->start(a);
    LiveSide side{*m_a, m_graph};
    return search(side, b, maxChains);
}

RelationResult RelationSearcher::find(const From& a, int b, int maxChains)
{
    if (a.m_person < 0 || b < 0 || a.m_person >= m_graph.size() || b >= m_graph.size())
        return RelationResult();
    GrownSide side{*a.m_side, a.m_layers, a.m_order};
    return search(side, b, maxChains);
}

template <typename SideA> RelationResult RelationSearcher::search(SideA& sa, int b, int maxChains)
{
    const RelationGraph& g = m_graph;
    RelationResult r;
    // At depth 0, either kind of side has only the start person in its front.
    const int a = sa.front().front();
    if (a == b) {
        r.samePerson = true;
        return r;
    }
    Side& sb = *m_b;
    sb.start(b);
    std::vector<int> meet;
    // The nearest persons of the grown end that the other end has reached.
    auto meetIn = [&meet](std::span<const int> front, auto distOther) {
        int best = -1;
        for (int y : front) {
            const int d = distOther(y);
            if (d < 0)
                continue;
            if (best < 0 || d < best) {
                best = d;
                meet.clear();
            }
            if (d == best)
                meet.push_back(y);
        }
    };
    while (meet.empty() && !sa.done() && !sb.front.empty()) {
        // The narrower front grows each round, with ties going to a's side. The loop ends at the
        // first round that finds a meeting, or when either side has nobody left to grow, which
        // leaves found false.
        if (sa.width() <= sb.front.size()) {
            sa.expand();
            meetIn(sa.front(), [&sb](int y) { return sb.dist[size_t(y)]; });
        } else {
            sb.expand(g);
            meetIn(sb.front, [&sa](int y) { return sa.dist(y); });
        }
    }
    if (meet.empty())
        return r;
    r.found = true;
    // When two siblings meet at their common father, 1 link from a plus 1 from b gives 2.
    r.links = sa.dist(meet.front()) + sb.dist[size_t(meet.front())];
    // More raw paths than chains: the ways through the father and the mother to one full sibling
    // are one chain.
    const size_t limit = size_t(std::max(1, maxChains)) * 4;
    std::vector<std::vector<int>> paths;
    for (int m : meet) {
        std::vector<std::vector<int>> fromA, toB;
        std::vector<int> cur;
        // fromA runs from m back to a and is reversed below. toB already runs from m to b, and its
        // first entry, m, is skipped when the two are joined.
        pathsTo(sa.paths(), m, cur, fromA, limit);
        pathsTo(sb, m, cur, toB, limit);
        for (auto& pa : fromA) {
            std::reverse(pa.begin(), pa.end()); // a ... m
            for (const auto& pb : toB) {        // m ... b
                if (paths.size() >= limit) {
                    r.truncated = true;
                    break;
                }
                std::vector<int> p = pa;
                p.insert(p.end(), pb.begin() + 1, pb.end());
                paths.push_back(std::move(p));
            }
        }
    }
    for (const auto& p : paths) {
        RelationChain c = ChainOfPath(g, p);
        // Chains with equal steps and equal persons reached count as one, whatever route the raw
        // path took.
        const bool same = std::any_of(r.chains.begin(), r.chains.end(), [&](const RelationChain& o) {
            return o.steps == c.steps && o.reached == c.reached;
        });
        if (same)
            continue;
        if (int(r.chains.size()) >= maxChains) {
            r.truncated = true;
            break;
        }
        r.chains.push_back(std::move(c));
    }
    // Blood before marriage: the chain with the fewest spouse links is the one the sentence names.
    std::stable_sort(r.chains.begin(), r.chains.end(),
                     [](const RelationChain& x, const RelationChain& y) { return spouseSteps(x) < spouseSteps(y); });
    return r;
}
