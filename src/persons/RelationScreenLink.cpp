/*
 * Keeps one process-wide relationship-screen opener in a function-local static, replaced by each
 * registration and handed out by reference.
 */
#include "persons/RelationScreenLink.h"

namespace {

RelationScreenOpener& opener()
{
    static RelationScreenOpener open;
    return open;
}

} // namespace

void SetRelationScreenOpener(RelationScreenOpener open) { opener() = std::move(open); }

const RelationScreenOpener& CurrentRelationScreenOpener() { return opener(); }
