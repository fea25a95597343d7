#pragma once
// The family as a graph for the relationship between two persons: every person with the
// father and mother links, and spouses from three sources (ES_KOD on either row, the couples of
// EVLILIK, the father and mother of a common child). Built once, then searched many times; the
// shortest chains of links between two persons come out as steps that RelationNames names.
#include "family/relation/RelationNames.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

// One KISI row as the graph needs it. Links are keys; 0 means none.
struct RelationPerson {
    qint64 key = 0;
    QString ad;
    QString soyad;
    RelSex sex = RelSex::Unknown;
    QDate dogTar;
    qint64 baba = 0;
    qint64 anne = 0;
    qint64 es = 0;
};

// CINSIYET "0" man, "1" woman; anything else is not known.
RelSex RelationSexOf(const QString& cinsiyet);

// A stored key or link as a whole number (text "12", 12.0); 0 for null, 0, fractions and garbage.
qint64 RelationKeyOf(const QVariant& value);

class RelationGraph {
public:
    // Persons first (a repeated key keeps its first row), then marriages, then finish().
    void addPerson(const RelationPerson& p);
    void addMarriage(qint64 husband, qint64 wife);
    // Resolves the keys into links; links to unknown keys and to oneself are dropped.
    void finish();

    int size() const { return int(m_people.size()); }
    int indexOf(qint64 key) const { return m_index.value(key, -1); }
    const RelationPerson& person(int i) const { return m_people[size_t(i)]; }
    // First name and surname; "Kişi <key>" when both are empty.
    QString displayName(int i) const;
    int father(int i) const { return m_father[size_t(i)]; }
    int mother(int i) const { return m_mother[size_t(i)]; }
    const std::vector<int>& children(int i) const { return m_children[size_t(i)]; }
    const std::vector<int>& spouses(int i) const { return m_spouses[size_t(i)]; }

private:
    void link(std::vector<int>& list, int other);

    std::vector<RelationPerson> m_people;
    QHash<qint64, int> m_index;
    std::vector<std::pair<qint64, qint64>> m_marriages;
    std::vector<int> m_father, m_mother;
    std::vector<std::vector<int>> m_children, m_spouses;
};

// How one link of a chain goes: to a parent, to a child, to a spouse.
enum class RelLink { Up, Down, Spouse };

// One shortest chain. path holds every person from the first to the second and links the link
// between each two; steps name it, a sibling step standing for an up and a down link, and reached
// gives the person each step reaches.
struct RelationChain {
    std::vector<int> path;
    std::vector<RelLink> links;
    RelationSteps steps;
    std::vector<int> reached;
};

struct RelationResult {
    bool found = false; // a chain exists (two different persons)
    bool samePerson = false;
    int links = 0;                     // length of the shortest chains in links
    bool truncated = false;            // more chains than maxChains exist
    std::vector<RelationChain> chains; // the first is the one the sentence names
};

// The chain along a path of persons each linked to the next (as FindRelation gives them).
RelationChain ChainOfPath(const RelationGraph& g, const std::vector<int>& path);

// Every shortest chain of parent, child and spouse links from a to b (graph indexes), by a
// breadth-first search from both ends; chains that read the same (through the father or the
// mother to a full sibling) are one. Looped links in bad data end the search like any other.
// The searcher keeps its work arrays between questions, so that a question on a large family
// costs only the persons it reaches; it must not outlive the graph.
class RelationSearcher {
public:
    explicit RelationSearcher(const RelationGraph& g);
    ~RelationSearcher();
    RelationSearcher(const RelationSearcher&) = delete;
    RelationSearcher& operator=(const RelationSearcher&) = delete;
    RelationResult find(int a, int b, int maxChains = 64);

    struct Side; // one end's distances and predecessors

    // Many questions from one person: that person's side of the search is grown once, whole,
    // and each question reads as much of it as the search would have grown, so the answers are
    // those of find(a, b). Read only once made: searchers on several threads may share it.
    class From {
    public:
        From(const RelationGraph& g, int a);
        ~From();
        From(const From&) = delete;
        From& operator=(const From&) = delete;
        int person() const { return m_person; }

    private:
        friend class RelationSearcher;
        int m_person;
        std::unique_ptr<Side> m_side;
        std::vector<size_t> m_layers; // where each distance begins in m_order, and the end
        std::vector<int> m_order;     // persons by distance, in the order the search reaches them
    };
    RelationResult find(const From& a, int b, int maxChains = 64);

private:
    template <typename SideA> RelationResult search(SideA& a, int b, int maxChains);

    const RelationGraph& m_graph;
    std::unique_ptr<Side> m_a, m_b;
};

// One question with a searcher of its own.
RelationResult FindRelation(const RelationGraph& g, int a, int b, int maxChains = 64);
